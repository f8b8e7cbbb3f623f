/*
 * Creates RGBA textures, filled at once or on first read, and changes their pixels in place.
 * Create sends its bytes through the same SetPixels that later edits use, so one set of checks
 * covers both. CreatePainted keeps only the size and a painter; Paint swaps in the real pixels,
 * and both SetPixels overloads run it first so that late painting can't overwrite an edit. Each
 * accepted edit raises version_, while Paint leaves it alone.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

uint32_t NextTextureId() {
  static uint32_t next = 0;
  return ++next;
}

bool ValidSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= Texture::kMaxSize && height <= Texture::kMaxSize;
}

}  // namespace

Texture::Texture(int width, int height, TextureSettings settings, std::string name)
    : width_(width),
      height_(height),
      settings_(settings),
      name_(std::move(name)),
      pixels_(static_cast<size_t>(width) * height * 4, 0),
      id_(NextTextureId()) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::span<const uint8_t> rgba,
                                         TextureSettings settings, std::string name) {
  if (!ValidSize(width, height)) {
    LogError("Render", "texture size " + std::to_string(width) + "x" + std::to_string(height) +
                           " is out of range; using 1x1");
    return std::make_shared<Texture>(1, 1, settings, std::move(name));
  }
  auto texture = std::make_shared<Texture>(width, height, settings, std::move(name));
  // An empty span skips this and keeps the constructor's zeroed pixels. The name is read back from
  // the texture because the argument has already been moved from.
  if (!rgba.empty() && !texture->SetPixels(width, height, rgba)) {
    return std::make_shared<Texture>(1, 1, settings, texture->name());
  }
  return texture;
}

std::shared_ptr<Texture> Texture::CreatePainted(int width, int height, Painter paint,
                                                TextureSettings settings, std::string name) {
  // A bad size takes Create's logged 1x1 fallback; a missing painter gives a transparent texture
  // of the size asked for.
  if (!ValidSize(width, height) || !paint) return Create(width, height, {}, settings, name);
  // Built as 1x1 so the full zeroed buffer is not allocated here: 8192x8192 would take 256 MiB.
  auto texture = std::make_shared<Texture>(1, 1, settings, std::move(name));
  texture->width_ = width;
  texture->height_ = height;
  texture->pixels_.clear();
  texture->painter_ = std::move(paint);
  texture->painted_.store(false, std::memory_order_release);
  return texture;
}

void Texture::Paint() const {
  // Threads that arrive together wait here until the one painter call has finished. If the painter
  // throws, the flag stays unset and the next read tries again.
  std::call_once(paintOnce_, [this] {
    std::vector<uint8_t> rgba = painter_();
    const size_t needed = static_cast<size_t>(width_) * height_ * 4;
    if (rgba.size() != needed) {
      LogError("Render", "texture " + name_ + ": its painter made " + std::to_string(rgba.size()) +
                             " bytes for a " + std::to_string(width_) + "x" +
                             std::to_string(height_) + " RGBA image; it stays transparent");
      rgba.assign(needed, 0);
    }
    pixels_ = std::move(rgba);
    painter_ = nullptr;
    // Stored last, with release, so a thread that loads true with acquire also sees the finished
    // pixels_.
    painted_.store(true, std::memory_order_release);
  });
}

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> rgba) {
  if (!painted()) Paint();
  const size_t needed = static_cast<size_t>(width) * height * 4;
  if (!ValidSize(width, height) || rgba.size() < needed) {
    LogError("Render", "texture " + name_ + ": " + std::to_string(rgba.size()) +
                           " bytes do not make a " + std::to_string(width) + "x" +
                           std::to_string(height) + " RGBA image");
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(needed));
  ++version_;
  return true;
}

bool Texture::SetPixels(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
  if (!painted()) Paint();
  const size_t needed = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
  if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > width_ || y + height > height_ ||
      rgba.size() < needed) {
    LogError("Render", "texture " + name_ + ": a " + std::to_string(width) + "x" +
                           std::to_string(height) + " block at " + std::to_string(x) + "," +
                           std::to_string(y) + " does not fit");
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  for (int r = 0; r < height; ++r) {
    // With width_ 64, the first row of a block at (2, 3) starts at byte (3 * 64 + 2) * 4 = 776.
    const size_t dst = (static_cast<size_t>(y + r) * width_ + x) * 4;
    std::memcpy(pixels_.data() + dst, rgba.data() + r * row, row);
  }
  ++version_;
  return true;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = [] {
    const uint8_t px[4] = {255, 255, 255, 255};
    return Create(1, 1, px, {}, "White");
  }();
  return white;
}

const std::shared_ptr<Texture>& Texture::SoftDot() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int kSize = 64;
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Samples pixel centres in -1..1: x = 0 gives about -0.984 and x = 63 about 0.984, so the
        // dot is symmetric.
        const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
        const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Solid middle with a soft rim, so small particles still read as round.
        const float a = std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f);
        uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // Smoothstep eases both ends of the rim: alpha is full up to d = 0.65, about half at 0.825
        // and zero from 1 outwards.
        p[3] = static_cast<uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
      }
    }
    return Create(kSize, kSize, px, {}, "SoftDot");
  }();
  return dot;
}

}  // namespace engine
