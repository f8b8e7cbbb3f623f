#pragma once
// GlResourceCache: the GL backend's copies of meshes (a vertex array with its buffers) and
// textures, made on first use, refreshed when the resource's version moves on and freed by Sweep
// once nothing holds the resource. Private to the GL backend; needs its context current.

#include "platform/render/GpuCache.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <memory>

namespace engine::gl {

struct MeshGpu {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;  // 0 for a mesh that cannot be drawn
};

struct TextureGpu {
  unsigned id = 0;
  int width = 0, height = 0;
};

class GlResourceCache {
 public:
  // The mesh's vertex array, uploaded now if new or changed (counted in `stats`). Its instance
  // attribute slots are enabled with a divisor of 1; the caller points them per batch.
  const MeshGpu& UseMesh(const std::shared_ptr<const Mesh>& mesh, RenderStats& stats);
  // The texture's GL name, uploaded now if new or changed.
  unsigned UseTexture(const std::shared_ptr<const Texture>& texture, RenderStats& stats);
  // Frees the copies whose resources are gone.
  void Sweep();
  // Frees every copy (shutting down).
  void Clear();
  int meshCount() const { return meshes_.size(); }
  int textureCount() const { return textures_.size(); }

 private:
  GpuCache<Mesh, MeshGpu> meshes_;
  GpuCache<Texture, TextureGpu> textures_;
};

}  // namespace engine::gl
