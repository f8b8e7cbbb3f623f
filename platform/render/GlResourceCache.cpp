/*
 * Turns meshes and textures into GL objects and returns them to the renderer. Each lookup fetches
 * the cache entry and compares its stored version with the resource's: when equal it returns
 * without a GL call, otherwise it records the new version and uploads into the same GL names.
 * Sweep and Clear hand entries to the Release overloads, which delete those names.
 */
#include "platform/render/GlResourceCache.h"

#include "platform/core/Log.h"
#include "platform/render/GlShaders.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace engine::gl {

namespace {

// One interleaved vertex; the attribute pointers in UseMesh use its size as stride and its member
// offsets.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

void* Offset(size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

void Release(MeshGpu& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

void Release(TextureGpu& t) {
  glDeleteTextures(1, &t.id);
}

}  // namespace

const MeshGpu& GlResourceCache::UseMesh(const std::shared_ptr<const Mesh>& mesh,
                                        RenderStats& stats) {
  auto& entry = meshes_.Acquire(mesh);
  MeshGpu& m = entry.handle;
  // Changes are noticed through the version alone, so edited mesh data whose version stays the
  // same is not uploaded.
  if (entry.version == mesh->version()) return m;
  // Recorded before the validity check, so a bad mesh warns once per version instead of at each
  // use.
  entry.version = mesh->version();
  ++stats.meshUploads;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const GLsizei vs = sizeof(MeshVertex);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, vs,
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, vs,
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, vs, Offset(offsetof(MeshVertex, uv)));
    // Instance slots: pointers are set per batch (GL 3.3 has no base instance).
    for (unsigned a = gl::kModel0; a <= gl::kUvRect; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  } else {
    // Binding the vertex array brings back its index buffer but not the array buffer, which is not
    // part of its state and must be bound by hand.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  }
  const auto& positions = mesh->vertices();
  const auto& normals = mesh->normals();
  const auto& uvs = mesh->uv();
  // Positions set the vertex count. Missing or short normals and uvs are filled with zeros, so a
  // mesh with 4 positions and 2 uvs gets (0, 0) for the last two.
  std::vector<MeshVertex> vertices(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    vertices[i].position = positions[i];
    vertices[i].normal = i < normals.size() ? normals[i] : glm::vec3(0.0f);
    vertices[i].uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  if (mesh->IsValid()) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->triangles().size() * sizeof(uint32_t)),
                 mesh->triangles().data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<int>(mesh->triangles().size());
  } else {
    LogWarning("Render", "mesh " + mesh->name() + " has bad indices or attributes; not drawn");
    // With no indices the renderer skips the mesh; a later valid version sets the count again.
    m.indexCount = 0;
  }
  glBindVertexArray(0);
  return m;
}

// The texture is bound only on the upload path, so callers bind the returned name themselves.
// Filter and wrap are also applied just there, and a change to them needs a new version to take
// effect.
unsigned GlResourceCache::UseTexture(const std::shared_ptr<const Texture>& texture,
                                     RenderStats& stats) {
  auto& entry = textures_.Acquire(texture);
  TextureGpu& t = entry.handle;
  if (entry.version == texture->version()) return t.id;
  entry.version = texture->version();
  ++stats.textureUploads;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  const GLint filter = texture->settings().filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture->settings().wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
  // texture incomplete, so this must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An unchanged size rewrites the existing storage; a new entry, with size 0 by 0, or a resized
  // texture gets new storage.
  if (t.width == texture->width() && t.height == texture->height()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture->pixels().data());
  } else {
    t.width = texture->width();
    t.height = texture->height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
  }
  return t.id;
}

void GlResourceCache::Sweep() {
  meshes_.Sweep([](MeshGpu& m) { Release(m); });
  textures_.Sweep([](TextureGpu& t) { Release(t); });
}

void GlResourceCache::Clear() {
  meshes_.Clear([](MeshGpu& m) { Release(m); });
  textures_.Clear([](TextureGpu& t) { Release(t); });
}

}  // namespace engine::gl
