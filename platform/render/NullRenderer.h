#pragma once
// NullRenderer: the headless backend. It takes the same views and keeps the same books as the
// GL backend (uploads, resident copies, batches, draw calls) without any pixels.

#include "platform/render/GpuCache.h"
#include "platform/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  const char* name() const override { return "null"; }
  bool drawsPixels() const override { return false; }
  void BeginFrame(int width, int height) override;
  void DrawView(const RenderView& view) override;
  void DrawScreen(const ScreenBatch& batch) override;
  void EndFrame() override;
  bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
  void ReleaseUnused() override;

 private:
  struct Nothing {};
  void Touch(const std::shared_ptr<const Mesh>& mesh);
  void Touch(const std::shared_ptr<const Texture>& texture);

  GpuCache<Mesh, Nothing> meshes_;
  GpuCache<Texture, Nothing> textures_;
};

}  // namespace engine
