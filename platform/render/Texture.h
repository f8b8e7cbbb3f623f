#pragma once
// Texture: RGBA8 pixels kept on the CPU (rows top first) and copied to the GPU by the renderer the
// first time something draws with them, again after every change. Shared through shared_ptr; the
// GPU copy is freed once the last owner lets go. UV (0, 0) is the bottom-left of the image.
// A painted texture has its size at once and its pixels only when first read: the headless
// renderer never reads them, so art drawn in code costs nothing there.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFilter { Linear, Point };
enum class TextureWrap { Clamp, Repeat };

struct TextureSettings {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
};

class Texture {
 public:
  static constexpr int kMaxSize = 8192;

  // `rgba` holds width * height * 4 bytes, rows top first; empty gives transparent black.
  // A bad size or a short buffer logs an error and gives a 1x1 transparent texture.
  static std::shared_ptr<Texture> Create(int width, int height, std::span<const uint8_t> rgba = {},
                                         TextureSettings settings = {}, std::string name = {});
  // Pixels made by `paint` (width * height * 4 bytes, rows top first) the first time anything
  // reads or changes them, once; a wrong-sized result logs an error and reads transparent.
  using Painter = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> CreatePainted(int width, int height, Painter paint,
                                                TextureSettings settings = {},
                                                std::string name = {});
  // One opaque white pixel: what untextured draws sample.
  static const std::shared_ptr<Texture>& White();
  // A soft round spot, the default particle.
  static const std::shared_ptr<Texture>& SoftDot();

  Texture(int width, int height, TextureSettings settings, std::string name);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const {
    if (!painted_.load(std::memory_order_acquire)) Paint();
    return pixels_;
  }
  // False while a painted texture's pixels have not been asked for yet.
  bool painted() const { return painted_.load(std::memory_order_acquire); }
  const TextureSettings& settings() const { return settings_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Replaces size and pixels (same rules as Create); false and a log line when refused.
  bool SetPixels(int width, int height, std::span<const uint8_t> rgba);
  // Overwrites a block whose top-left corner is (x, y); false and a log line when it does not fit.
  bool SetPixels(int x, int y, int width, int height, std::span<const uint8_t> rgba);

  // Unique per process run; the GPU cache keys on it.
  uint32_t id() const { return id_; }
  // Bumped by every change so the GPU copy knows to refresh.
  uint32_t version() const { return version_; }

 private:
  int width_;
  int height_;
  TextureSettings settings_;
  std::string name_;
  void Paint() const;

  mutable std::vector<uint8_t> pixels_;
  // A painted texture's painter runs once, also when several threads ask at the same time.
  mutable Painter painter_;
  mutable std::once_flag paintOnce_;
  mutable std::atomic<bool> painted_{true};
  uint32_t id_;
  uint32_t version_ = 1;
};

}  // namespace engine
