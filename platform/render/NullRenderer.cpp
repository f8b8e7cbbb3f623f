/*
 * Counts what a frame would cost without drawing it. BeginFrame clears the counters, the draw
 * calls add to them and mark meshes and textures as used through Touch, and EndFrame sweeps the
 * caches and publishes the result in last_.
 */
#include "platform/render/NullRenderer.h"

namespace engine {

void NullRenderer::BeginFrame(int /*width*/, int /*height*/) {
  frame_ = {};
}

void NullRenderer::Touch(const std::shared_ptr<const Mesh>& mesh) {
  auto& entry = meshes_.Acquire(mesh);
  // Once version 3 is recorded, more draws at version 3 add nothing; a change to version 4 counts
  // one more upload.
  if (entry.version != mesh->version()) {
    entry.version = mesh->version();
    ++frame_.meshUploads;
  }
}

void NullRenderer::Touch(const std::shared_ptr<const Texture>& texture) {
  auto& entry = textures_.Acquire(texture);
  if (entry.version != texture->version()) {
    entry.version = texture->version();
    ++frame_.textureUploads;
  }
}

void NullRenderer::DrawView(const RenderView& view) {
  ++frame_.views;
  for (const MeshBatch& batch : view.batches) {
    Touch(batch.mesh);
    Touch(batch.texture);
    // A batch is one draw call however many instances it holds: 50 equal boxes add 1 here and 50
    // to instances.
    ++frame_.drawCalls;
    ++frame_.meshBatches;
    frame_.instances += static_cast<int>(batch.instanceCount);
  }
  for (const BillboardBatch& batch : view.billboards) {
    Touch(batch.texture);
    ++frame_.drawCalls;
    frame_.billboardQuads += static_cast<int>(batch.quadCount);
  }
}

void NullRenderer::DrawScreen(const ScreenBatch& batch) {
  for (const ScreenCommand& command : batch.commands()) {
    Touch(command.texture);
    ++frame_.drawCalls;
  }
  frame_.screenQuads += static_cast<int>(batch.quadCount());
}

void NullRenderer::EndFrame() {
  // Sweeping comes before the sizes are read, so the resident counts describe what is left after
  // the frame.
  ReleaseUnused();
  frame_.residentMeshes = meshes_.size();
  frame_.residentTextures = textures_.size();
  last_ = frame_;
}

bool NullRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = height = 0;
  rgba.clear();
  return false;
}

void NullRenderer::ReleaseUnused() {
  // The callback is empty because a Nothing entry owns no GPU object to delete.
  meshes_.Sweep([](Nothing&) {});
  textures_.Sweep([](Nothing&) {});
}

}  // namespace engine
