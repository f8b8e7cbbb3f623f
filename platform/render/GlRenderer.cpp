// GlRenderer. Sections: start-up; frame and 3D views; screen quads; end of frame and read-back.
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/GlMultisampleTarget.h"
#include "platform/render/GlResourceCache.h"
#include "platform/render/GlShaders.h"
#include "platform/render/NullRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <cstddef>
#include <cstring>
#include <string>

namespace engine {

namespace {

// What the instance buffer holds per object; normal matrix columns padded to vec4.
struct GpuInstance {
  // The attribute pointers in DrawView read this layout by byte offset: model at 0, color at 64,
  // params at 80, uvRect at 96 and normal at 112, 160 bytes in all. A change here must be matched
  // there and in the mesh vertex shader.
  glm::mat4 model;
  glm::vec4 color;
  // The mesh fragment shader takes x as highlight strength, y as its exponent (raised to at least
  // 1) and z above 0.5 as unlit.
  glm::vec4 params;
  glm::vec4 uvRect;
  glm::vec4 normal[3];
};

// With a buffer bound, GL reads the pointer argument of attribute and draw calls as a byte offset
// into that buffer; this makes the cast.
void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Grows (orphaning) a stream buffer to hold `bytes` and fills it.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  // `capacity` is in bytes and belongs to this one buffer. A first fill of 1000 bytes allocates
  // 1500; a later one of 1200 keeps the size but still gets new storage. An index buffer binds
  // into the current vertex array, so the caller binds the right one first.
  glBindBuffer(target, buffer);
  if (bytes > capacity) capacity = bytes + bytes / 2;
  // Orphaning the old storage lets the driver keep drawing from it while we refill.
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

struct GlRenderer::State {
  gl::MeshProgram mesh;
  gl::FlatProgram billboard, screen;
  gl::GlResourceCache resources;
  std::vector<GpuInstance> staging;
  GLuint instanceVbo = 0;
  // Capacities are bytes of GL storage and are updated by Stream; quadIboQuads counts quads
  // instead.
  size_t instanceCapacity = 0;
  GLuint billboardVao = 0, billboardVbo = 0, quadIbo = 0;
  size_t billboardCapacity = 0;
  uint32_t quadIboQuads = 0;
  GLuint screenVao = 0, screenVbo = 0, screenIbo = 0;
  size_t screenVboCapacity = 0, screenIboCapacity = 0;
  // Window size in pixels from the latest BeginFrame, used for the screen projection and for
  // read-back.
  int width = 0, height = 0;
  GLenum lastError = GL_NO_ERROR;
  std::unique_ptr<GlMultisampleTarget> multisample;
  bool viewDrawn = false;  // this frame: the UI that follows goes to the window itself

  void EnsureQuadIndices(uint32_t quads);
};

// ---- Start-up ------------------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererConfig& config) {
  if (!SDL_GL_GetCurrentContext()) {
    LogError("Render", "no OpenGL context is current; drawing nothing (null renderer)");
    return nullptr;
  }
  // epoxy packs the version as ten times the major plus the minor, so 3.3 is 33 and a 2.1 context
  // is reported as "2.1".
  const int version = epoxy_gl_version();
  if (version < 33) {
    LogError("Render", "OpenGL 3.3 is needed, the context offers " + std::to_string(version / 10) +
                           "." + std::to_string(version % 10) +
                           "; drawing nothing (null renderer)");
    return nullptr;
  }
  auto s = std::make_unique<State>();
  if (!gl::BuildPrograms(s->mesh, s->billboard, s->screen)) return nullptr;

  glGenBuffers(1, &s->instanceVbo);
  glGenVertexArrays(1, &s->billboardVao);
  glGenBuffers(1, &s->billboardVbo);
  glGenBuffers(1, &s->quadIbo);
  // The vertex array records the index buffer binding and, at each glVertexAttribPointer, the
  // array buffer bound at that moment. The buffers have no storage yet, which is fine: Stream and
  // EnsureQuadIndices later give storage to the same names, so this set-up stays valid.
  glBindVertexArray(s->billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, s->billboardVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->quadIbo);
  const GLsizei bs = sizeof(BillboardVertex);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, bs,
                        Offset(offsetof(BillboardVertex, position)));
  glEnableVertexAttribArray(gl::kUv);
  glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, bs, Offset(offsetof(BillboardVertex, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, bs,
                        Offset(offsetof(BillboardVertex, color)));

  glGenVertexArrays(1, &s->screenVao);
  glGenBuffers(1, &s->screenVbo);
  glGenBuffers(1, &s->screenIbo);
  glBindVertexArray(s->screenVao);
  glBindBuffer(GL_ARRAY_BUFFER, s->screenVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->screenIbo);
  const GLsizei ss = sizeof(ScreenVertex);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, ss,
                        Offset(offsetof(ScreenVertex, position)));
  glEnableVertexAttribArray(gl::kUv);
  glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, ss, Offset(offsetof(ScreenVertex, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, ss,
                        Offset(offsetof(ScreenVertex, color)));
  // Unbinding keeps a later index buffer bind from replacing the one recorded in the screen vertex
  // array.
  glBindVertexArray(0);

  s->multisample = std::make_unique<GlMultisampleTarget>(config.multisamples);

  // One check covers the whole set-up above, since GL holds an error until it is asked for.
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    LogError("Render", "OpenGL failed while starting (error " + std::to_string(error) +
                           "); drawing nothing (null renderer)");
    gl::DeletePrograms(s->mesh, s->billboard, s->screen);
    return nullptr;
  }
  LogInfo("Render", std::string("OpenGL renderer: ") +
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                        std::to_string(s->multisample->samples()) + "x multisampling");
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(s)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : s_(std::move(state)) {}

GlRenderer::~GlRenderer() {
  // The context may already be gone at exit; GL calls without one would crash.
  if (!SDL_GL_GetCurrentContext()) return;
  // The target and the cached copies free GL objects of their own, so they go while the context is
  // known to be current.
  s_->multisample.reset();
  s_->resources.Clear();
  const GLuint buffers[] = {s_->instanceVbo, s_->billboardVbo, s_->quadIbo, s_->screenVbo,
                            s_->screenIbo};
  glDeleteBuffers(5, buffers);
  const GLuint arrays[] = {s_->billboardVao, s_->screenVao};
  glDeleteVertexArrays(2, arrays);
  gl::DeletePrograms(s_->mesh, s_->billboard, s_->screen);
}

// Quads share one index pattern, so the buffer is filled once and rewritten only to grow. Asking
// for 100 quads makes room for 100 + 50 + 64 = 214, or 1284 indices. Quad 1 starts at vertex 4 and
// becomes 4, 5, 6 and 4, 6, 7, so the four corners must come in order around the quad.
void GlRenderer::State::EnsureQuadIndices(uint32_t quads) {
  if (quads <= quadIboQuads) return;
  quadIboQuads = quads + quads / 2 + 64;
  std::vector<uint32_t> indices(static_cast<size_t>(quadIboQuads) * 6);
  for (uint32_t q = 0; q < quadIboQuads; ++q) {
    const uint32_t b = q * 4;
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(&indices[q * 6], quad, sizeof quad);
  }
  // The index buffer binding is vertex array state; binding the array first keeps this upload from
  // changing another one. The array is left unbound, so callers bind theirs afterwards.
  glBindVertexArray(billboardVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

// ---- Frame and 3D views --------------------------------------------------------------------

void GlRenderer::BeginFrame(int width, int height) {
  frame_ = {};
  s_->width = width;
  s_->height = height;
  // Begin clears its target, and a clear obeys the scissor test and the depth mask. Both are reset
  // first, or state left by the last frame could leave part of the target or its depth uncleared.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  s_->viewDrawn = false;
  // The result needs no check: on false the window's framebuffer is bound and the same draw calls
  // go there.
  s_->multisample->Begin(width, height);
  glViewport(0, 0, width, height);
  // No clear here: the window cleared the back buffer, and each camera clears its own view.
  glActiveTexture(GL_TEXTURE0);
  // Views look along +Z with +X on the right: the world-to-view step mirrors, so faces that
  // follow the mesh winding rule reach the screen clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

// Draws one camera: an optional clear of its rectangle, then the mesh batches, then the
// billboards, which test against the meshes' depth. Batches are drawn in the order given, so any
// sorting for blending must be done by the caller. The depth mask and blending are put back at the
// end for the next view.
void GlRenderer::DrawView(const RenderView& view) {
  State& s = *s_;
  const glm::ivec4 vp = view.viewport;
  // An empty viewport returns before viewDrawn is set, so it neither counts as a view nor causes
  // DrawScreen to resolve.
  if (vp.z <= 0 || vp.w <= 0) return;
  ++frame_.views;
  s.viewDrawn = true;
  glViewport(vp.x, vp.y, vp.z, vp.w);
  if (view.clear != CameraClearFlags::Nothing) {
    // glClear ignores the viewport but obeys the scissor; without it, a small view in a corner
    // would wipe the views drawn before it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    // Depth is cleared for each mode but Nothing, so such a view draws over the colours already
    // there without being hidden by earlier geometry.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (view.clear == CameraClearFlags::SolidColor) {
      const glm::vec4 c = view.clearColor;
      glClearColor(c.x, c.y, c.z, c.w);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const glm::mat4 viewProj = view.projection * view.view;

  if (!view.batches.empty()) {
    // The vector keeps its allocation between views and frames, so steady scenes do not allocate
    // here.
    s.staging.resize(view.instances.size());
    for (size_t i = 0; i < view.instances.size(); ++i) {
      const InstanceData& in = view.instances[i];
      GpuInstance& out = s.staging[i];
      out.model = in.model;
      out.color = in.color;
      out.params = in.params;
      out.uvRect = in.uvRect;
      // The inverse transpose keeps normals at right angles to the surface under uneven scale.
      // With scale (2, 1, 1), the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0)
      // becomes (0.5, 1, 0): their dot product is still 0. The shader normalises the length.
      const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(in.model)));
      for (int c = 0; c < 3; ++c) out.normal[c] = glm::vec4(n[c], 0.0f);
    }
    Stream(GL_ARRAY_BUFFER, s.instanceVbo, s.instanceCapacity, s.staging.data(),
           s.staging.size() * sizeof(GpuInstance));
    glUseProgram(s.mesh.id);
    glUniformMatrix4fv(s.mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(s.mesh.cameraPos, 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(s.mesh.lightDir, 1, glm::value_ptr(view.light.direction));
    glUniform3fv(s.mesh.lightColor, 1, glm::value_ptr(view.light.color));
    glUniform3fv(s.mesh.ambient, 1, glm::value_ptr(view.light.ambient));
    const GLsizei stride = sizeof(GpuInstance);
    for (const MeshBatch& batch : view.batches) {
      // Both lookups may upload and change bindings: UseTexture binds its texture, UseMesh its
      // vertex buffer and then no vertex array. The binds for drawing must therefore follow them.
      const GLuint texture = s.resources.UseTexture(batch.texture, frame_);
      const gl::MeshGpu& m = s.resources.UseMesh(batch.mesh, frame_);
      if (m.indexCount == 0 || batch.instanceCount == 0) continue;
      glBindVertexArray(m.vao);
      // The pointers below record whichever array buffer is bound now, and an upload in UseMesh
      // leaves the mesh's own vertex buffer there.
      glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
      // The batch's first instance is reached by shifting the pointers: firstInstance 10 gives a
      // base of 1600 bytes, so its color starts at 1664.
      const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(GpuInstance);
      for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(gl::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(GpuInstance, model) + c * sizeof(glm::vec4)));
      glVertexAttribPointer(gl::kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(GpuInstance, color)));
      glVertexAttribPointer(gl::kParams, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(GpuInstance, params)));
      glVertexAttribPointer(gl::kUvRect, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(GpuInstance, uvRect)));
      for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(gl::kNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(GpuInstance, normal) + c * sizeof(glm::vec4)));
      if (batch.doubleSided)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
      // Blended surfaces still test depth but do not write it, so they do not hide what is drawn
      // behind them later. Opaque batches turn writing back on, since either kind may come first.
      if (batch.blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.instanceCount));
      ++frame_.drawCalls;
      ++frame_.meshBatches;
      frame_.instances += static_cast<int>(batch.instanceCount);
    }
  }

  if (!view.billboards.empty()) {
    const uint32_t quads = static_cast<uint32_t>(view.billboardVertices.size() / 4);
    // This must come before the bind below, as growing the indices leaves no vertex array bound.
    s.EnsureQuadIndices(quads);
    Stream(GL_ARRAY_BUFFER, s.billboardVbo, s.billboardCapacity, view.billboardVertices.data(),
           view.billboardVertices.size() * sizeof(BillboardVertex));
    glUseProgram(s.billboard.id);
    glUniformMatrix4fv(s.billboard.transform, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(s.billboardVao);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const BillboardBatch& batch : view.billboards) {
      if (batch.quadCount == 0) continue;
      glBindTexture(GL_TEXTURE_2D, s.resources.UseTexture(batch.texture, frame_));
      glBindVertexArray(s.billboardVao);
      // Additive batches add their colour times alpha to what is there, so they only brighten; the
      // others fade towards their own colour.
      glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      // Six indices a quad, four bytes each: firstQuad 3 starts at index 18, byte 72.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                     Offset(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
      ++frame_.drawCalls;
      frame_.billboardQuads += static_cast<int>(batch.quadCount);
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// ---- Screen quads ---------------------------------------------------------------------------

void GlRenderer::DrawScreen(const ScreenBatch& batch) {
  State& s = *s_;
  if (batch.commands().empty()) return;
  // The backdrop before the views is part of the smoothed picture; the UI after them is not.
  if (s.viewDrawn) s.multisample->Resolve();
  // The last view may have left a smaller viewport.
  glViewport(0, 0, s.width, s.height);
  // Bound before streaming because the index buffer bind in Stream is recorded in the current
  // vertex array.
  glBindVertexArray(s.screenVao);
  Stream(GL_ARRAY_BUFFER, s.screenVbo, s.screenVboCapacity, batch.vertices().data(),
         batch.vertices().size() * sizeof(ScreenVertex));
  Stream(GL_ELEMENT_ARRAY_BUFFER, s.screenIbo, s.screenIboCapacity, batch.indices().data(),
         batch.indices().size() * sizeof(uint32_t));
  glUseProgram(s.screen.id);
  // Pixels from the bottom-left become clip space: at width 800, x 0 maps to -1, 400 to 0 and 800
  // to 1.
  const glm::mat4 toClip = glm::ortho(0.0f, static_cast<float>(s.width), 0.0f,
                                      static_cast<float>(s.height), -1.0f, 1.0f);
  glUniformMatrix4fv(s.screen.transform, 1, GL_FALSE, glm::value_ptr(toClip));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // With no depth test, command order is the layering: later commands cover earlier ones.
  for (const ScreenCommand& command : batch.commands()) {
    if (command.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // The rectangle is widened to whole pixels so partly covered edges stay visible. A clip from
      // 10.4 to 20.3 gives x 10 and x1 21, 11 pixels wide; an edge at exactly 20 stays 20.
      const GLint x = static_cast<GLint>(command.clip.x), y = static_cast<GLint>(command.clip.y);
      const GLint x1 = static_cast<GLint>(command.clip.xMax() + 0.999f);
      const GLint y1 = static_cast<GLint>(command.clip.yMax() + 0.999f);
      glScissor(x, y, x1 - x, y1 - y);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, s.resources.UseTexture(command.texture, frame_));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                   Offset(static_cast<size_t>(command.firstIndex) * sizeof(uint32_t)));
    ++frame_.drawCalls;
  }
  frame_.screenQuads += static_cast<int>(batch.quadCount());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// ---- End of frame and read-back --------------------------------------------------------------

void GlRenderer::EndFrame() {
  // Covers frames where no screen batch followed the views; after an earlier resolve it does
  // nothing.
  s_->multisample->Resolve();
  // Sweeping before the counts are taken leaves freed copies out of the resident figures.
  ReleaseUnused();
  frame_.residentMeshes = s_->resources.meshCount();
  frame_.residentTextures = s_->resources.textureCount();
  last_ = frame_;
  const GLenum error = glGetError();
  // An error that repeats frame after frame is logged once; a different one, or the same one after
  // a frame without error, is logged again.
  if (error != GL_NO_ERROR && error != s_->lastError)
    LogError("Render", "OpenGL reported error " + std::to_string(error) + " this frame");
  s_->lastError = error;
}

void GlRenderer::ReleaseUnused() {
  s_->resources.Sweep();
}

// Returns the back buffer as RGBA with the top row first. It fails before any GL call when no
// frame size is set, and also when GL holds an error, even one raised earlier in the frame.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  width = s_->width;
  height = s_->height;
  if (width <= 0 || height <= 0) return false;
  // The samples must reach the window before it is read; drawing that follows in this frame is no
  // longer multisampled.
  s_->multisample->Resolve();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL returns the bottom row first. With height 3, output row 0 comes from row 2 and output row 2
  // from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
  return glGetError() == GL_NO_ERROR;
}

void GlRenderer::Finish() {
  glFinish();
}

int GlRenderer::multisamples() const {
  return s_->multisample->samples();
}

// ---- Choosing a backend -----------------------------------------------------------------------

std::unique_ptr<Renderer> CreateRenderer(bool wantGpu) {
  // A failed GL start falls back to the null renderer, so the caller gets a usable object either
  // way. The GL one is made with the default config, which asks for 4 samples.
  if (wantGpu) {
    if (auto gl = GlRenderer::Create()) return gl;
  }
  return std::make_unique<NullRenderer>();
}

}  // namespace engine
