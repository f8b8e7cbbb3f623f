#pragma once
// Renderer: the backend interface the render system drives once per frame. The system does the
// engine-side work (finding what is visible, sorting, batching) and hands over finished views;
// a backend only turns them into pixels. GlRenderer draws with OpenGL 3.3; NullRenderer keeps
// the same books (uploads, batches, draw calls) for headless runs and draws nothing.

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ScreenBatch.h"
#include "platform/render/Texture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct LightSetup {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels
  glm::vec3 color{1.0f};
  glm::vec3 ambient{0.35f};
};

// One drawn object: where it is and how its material colours it.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 params;                          // specular strength, shininess, unlit (0 or 1), unused
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // the mesh's uvs map onto (u0, v0)..(u1, v1)
};

// Instances sharing a mesh, a texture and the same blend and face settings: one draw call.
struct MeshBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Texture> texture;  // never null
  bool blended = false;
  bool doubleSided = false;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

// Camera-facing quads (particles), four vertices each.
struct BillboardVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

struct BillboardBatch {
  std::shared_ptr<const Texture> texture;  // never null
  bool additive = false;
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
};

// Everything one camera sees this frame, ready to draw: opaque batches first, then blended
// ones back to front, then the billboards.
struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::ivec4 viewport{0};  // x, y, width, height in pixels from the bottom-left
  CameraClearFlags clear = CameraClearFlags::SolidColor;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  LightSetup light;
  std::vector<InstanceData> instances;
  std::vector<MeshBatch> batches;
  std::vector<BillboardVertex> billboardVertices;
  std::vector<BillboardBatch> billboards;

  // Empties the lists, keeping their storage for the next frame.
  void Clear() {
    instances.clear();
    batches.clear();
    billboardVertices.clear();
    billboards.clear();
  }
};

struct RenderStats {
  int views = 0;
  int drawCalls = 0;
  int meshBatches = 0;
  int instances = 0;
  int billboardQuads = 0;
  int screenQuads = 0;
  int meshUploads = 0;     // this frame
  int textureUploads = 0;  // this frame
  int residentMeshes = 0;  // GPU copies alive at the end of the frame
  int residentTextures = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual const char* name() const = 0;
  // True when frames become pixels that ReadPixels can return.
  virtual bool drawsPixels() const = 0;

  virtual void BeginFrame(int width, int height) = 0;
  virtual void DrawView(const RenderView& view) = 0;
  virtual void DrawScreen(const ScreenBatch& batch) = 0;
  // Finishes the frame's drawing; presenting it is the window's job.
  virtual void EndFrame() = 0;
  // The frame's pixels as RGBA rows, top row first; false when there are none.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
  // Frees the GPU copies of meshes and textures that nothing holds any more (EndFrame does it
  // too).
  virtual void ReleaseUnused() = 0;

  // The books of the last finished frame.
  const RenderStats& stats() const { return last_; }

 protected:
  RenderStats frame_;
  RenderStats last_;
};

// The GL backend when `wantGpu` and an OpenGL 3.3 context is current on this thread; otherwise
// the null one (with an error line saying why, when the GL one was wanted).
std::unique_ptr<Renderer> CreateRenderer(bool wantGpu);

}  // namespace engine
