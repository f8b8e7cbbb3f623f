#pragma once
// GlRenderer: the OpenGL 3.3 core backend. Meshes draw instanced (one call per batch, the
// per-object matrices and colours in an instance buffer), particles as one vertex stream per
// system, the UI as scissored quads. The backdrop and the 3D views draw multisampled into an
// offscreen target that is resolved into the window before the UI. Needs the window's GL
// context current on this thread.

#include "platform/render/Renderer.h"

#include <memory>

namespace engine {

struct GlRendererConfig {
  // Samples a pixel for the backdrop and the 3D views (below 2: none). A driver that offers
  // fewer gives its most; one that offers none draws them unsmoothed.
  int multisamples = 4;
};

class GlRenderer final : public Renderer {
 public:
  // Null after an error line when no OpenGL 3.3 context is current or a shader fails.
  static std::unique_ptr<GlRenderer> Create(const GlRendererConfig& config = {});
  ~GlRenderer() override;

  const char* name() const override { return "gl"; }
  bool drawsPixels() const override { return true; }
  void BeginFrame(int width, int height) override;
  void DrawView(const RenderView& view) override;
  void DrawScreen(const ScreenBatch& batch) override;
  void EndFrame() override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  void ReleaseUnused() override;

  // Waits until the GPU has finished everything issued (benchmarks time whole frames).
  void Finish();
  // Samples a pixel the 3D views are drawn with; 0 when they are not multisampled.
  int multisamples() const;

 private:
  struct State;
  explicit GlRenderer(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace engine
