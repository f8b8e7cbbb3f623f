#pragma once
// RenderSystem: the frame's render step. For every live camera (in depth order) it gathers the
// live mesh renderers, sprites, world texts and particle systems of the loaded scenes, drops
// what the camera cannot see, sorts the rest by mesh and texture (blended things back to
// front), packs them into instanced batches and hands the views to the backend. Then the UI
// passes draw into a ScreenBatch, a requested screenshot is read back, and the frame ends;
// presenting it is the window's job. The cost follows what is on screen, not the scene's size.

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBatch.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class ParticleSystem;
class Window;

struct RenderSettings {
  glm::vec3 ambientLight{0.38f, 0.40f, 0.45f};
  // The sun used while no Light component is live: from the upper right, behind a camera
  // that looks along +Z.
  glm::vec3 defaultLightDirection{-0.32f, -0.766f, 0.557f};
  glm::vec3 defaultLightColor{1.0f, 0.957f, 0.839f};
};

class RenderSystem : public FrameSystem {
 public:
  // A null renderer argument means the null backend. The window, when given, supplies the
  // screen size each frame; the app keeps it alive longer than the world.
  explicit RenderSystem(std::unique_ptr<Renderer> renderer = nullptr,
                        const Window* window = nullptr);
  ~RenderSystem() override;

  // The current world's render system, or null.
  static RenderSystem* Find();

  void Render() override;

  Renderer& renderer() { return *renderer_; }
  bool drawsPixels() const { return renderer_->drawsPixels(); }
  glm::ivec2 screenSize() const;
  // The screen size while no window is attached (tests, headless runs).
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

  // UI passes run after every camera's 3D view, in the order added, each frame.
  using UiPass = std::function<void(ScreenBatch&)>;
  EventToken AddUiPass(UiPass pass) { return uiPasses_.Subscribe(std::move(pass)); }
  void RemoveUiPass(EventToken token) { uiPasses_.Unsubscribe(token); }
  // Backdrop passes run before the first camera's view, into their own screen batch.
  EventToken AddBackdropPass(UiPass pass) { return backdropPasses_.Subscribe(std::move(pass)); }
  void RemoveBackdropPass(EventToken token) { backdropPasses_.Unsubscribe(token); }

  // Writes the next finished frame (3D and UI, before it is presented) to a PNG at `path`;
  // every request made before that frame is drawn gets its own file of the same pixels.
  // Without a window (headless) there are no pixels: a warning says so and nothing is written.
  void RequestScreenshot(std::string path);
  bool screenshotPending() const { return !screenshotPaths_.empty(); }

  RenderSettings settings;

  // The books and the views of the last frame drawn.
  const RenderStats& stats() const { return renderer_->stats(); }
  // With a renderer that draws no pixels the per-camera views are still built (tests read them)
  // unless this is turned off, as headless game runs do: then a frame skips culling and
  // batching altogether.
  void SetBuildsViewsWithoutPixels(bool build) { buildsViewsWithoutPixels_ = build; }
  size_t viewCount() const { return viewCount_; }
  const RenderView& view(size_t index) const { return views_.at(index); }

 private:
  struct Candidate;
  struct Sortable {
    uint32_t index;
    float depth;
  };

  void Collect(const World& world);
  void BuildView(const Camera& camera, const World& world, RenderView& view);
  void AddParticles(const Camera& camera, const World& world, RenderView& view);
  void TakeScreenshots();

  std::unique_ptr<Renderer> renderer_;
  const Window* window_;
  glm::ivec2 screenSize_;
  std::shared_ptr<Mesh> quad_;
  std::vector<Candidate> candidates_;
  std::vector<Sortable> opaque_;
  std::vector<Sortable> blended_;
  std::vector<Camera*> cameras_;
  std::vector<RenderView> views_;
  size_t viewCount_ = 0;
  bool buildsViewsWithoutPixels_ = true;
  std::vector<std::pair<float, const ParticleSystem*>> particleOrder_;
  ScreenBatch screen_;
  Event<ScreenBatch&> uiPasses_;
  Event<ScreenBatch&> backdropPasses_;
  std::vector<std::string> screenshotPaths_;
};

}  // namespace engine
