/*
 * Holds the GLSL sources and builds the mesh, billboard and screen programs from them.
 * BuildPrograms compiles and links all three through LinkProgram, then looks up their uniforms and
 * points their samplers at texture unit 0; if one fails, it deletes the rest and returns false.
 * The billboard and screen programs share a fragment shader and differ in their vertex input.
 */
#include "platform/render/GlShaders.h"

#include "platform/core/Log.h"

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

namespace {

// The locations must agree with the gl:: slot constants used for attribute pointers; the i_ inputs
// advance once per instance. The uv rectangle holds two corners, and mix picks between them: with
// (0.5, 0, 1, 0.5), a mesh uv of (0.5, 0.5) becomes (0.75, 0.25).
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_params;
layout(location = 10) in vec3 i_normal0;
layout(location = 11) in vec3 i_normal1;
layout(location = 12) in vec3 i_normal2;
layout(location = 13) in vec4 i_uvRect;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main() {
  vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
  v_uv = mix(i_uvRect.xy, i_uvRect.zw, a_uv);
  v_color = i_color;
  v_params = i_params;
  gl_Position = u_viewProj * world;
}
)";

// Lambert plus a Blinn-Phong highlight from one directional light, over an ambient floor.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform sampler2D u_texture;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
  vec4 base = v_color * texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y));
  if (v_params.z > 0.5) {
    o_color = base;
    return;
  }
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(u_lightDir);
  float diffuse = max(dot(n, l), 0.0);
  vec3 v = normalize(u_cameraPos - v_world);
  vec3 h = normalize(l + v);
  float highlight = diffuse > 0.0 ? v_params.x * pow(max(dot(n, h), 0.0), max(v_params.y, 1.0)) : 0.0;
  vec3 rgb = base.rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * highlight;
  o_color = vec4(rgb, base.a);
}
)";

// Positions arrive in world space, already spread into quads, so the transform is just the
// view-projection matrix.
constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

// Screen positions are pixels from the bottom-left; u_transform maps them to clip space.
constexpr const char* kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_transform * vec4(a_position, 0.0, 1.0);
}
)";

// Texture rows are uploaded top first, and GL puts the first row at v 0. Flipping v makes v 1 the
// top of the image, as the mesh shader also does.
constexpr const char* kFlatFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  o_color = v_color * texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y));
}
)";

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing zero, so the buffer holds that too; the loop below trims it and
  // trailing newlines. At least one character is kept so that data() has room when the log is
  // empty.
  std::string log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns 0 after logging the driver's message, with the failed shader already deleted; on success
// the caller owns the shader.
GLuint CompileStage(const char* program, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    LogError("Render", std::string("the ") + program +
                           (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                           " shader did not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned LinkProgram(const char* name, const char* vertex, const char* fragment) {
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertex);
  GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, fragment);
  // Both stages are compiled before this test, so errors in both reach the log in one run.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader attached to a program is only marked for deletion and goes when the program does, so
  // no shader names need keeping.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    LogError("Render",
             std::string("the ") + name + " shader did not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

namespace {

void SetUpFlat(FlatProgram& p) {
  p.transform = glGetUniformLocation(p.id, "u_transform");
  p.texture = glGetUniformLocation(p.id, "u_texture");
  // glUniform1i writes to the program in use, so it must be made current first. Unit 0 is the one
  // BeginFrame makes active.
  glUseProgram(p.id);
  glUniform1i(p.texture, 0);
}

}  // namespace

bool BuildPrograms(MeshProgram& mesh, FlatProgram& billboard, FlatProgram& screen) {
  mesh.id = LinkProgram("mesh", kMeshVertex, kMeshFragment);
  billboard.id = LinkProgram("billboard", kBillboardVertex, kFlatFragment);
  screen.id = LinkProgram("screen", kScreenVertex, kFlatFragment);
  // Tested after all three links so that each failure is logged. A failed program has id 0, which
  // DeletePrograms skips.
  if (!mesh.id || !billboard.id || !screen.id) {
    DeletePrograms(mesh, billboard, screen);
    return false;
  }
  mesh.viewProj = glGetUniformLocation(mesh.id, "u_viewProj");
  mesh.cameraPos = glGetUniformLocation(mesh.id, "u_cameraPos");
  mesh.lightDir = glGetUniformLocation(mesh.id, "u_lightDir");
  mesh.lightColor = glGetUniformLocation(mesh.id, "u_lightColor");
  mesh.ambient = glGetUniformLocation(mesh.id, "u_ambient");
  mesh.texture = glGetUniformLocation(mesh.id, "u_texture");
  glUseProgram(mesh.id);
  glUniform1i(mesh.texture, 0);
  SetUpFlat(billboard);
  SetUpFlat(screen);
  // Leaves no program in use; the draw calls select their own.
  glUseProgram(0);
  return true;
}

void DeletePrograms(MeshProgram& mesh, FlatProgram& billboard, FlatProgram& screen) {
  // Ids are set to 0 once deleted, so a second call does nothing.
  for (unsigned* id : {&mesh.id, &billboard.id, &screen.id}) {
    if (*id) glDeleteProgram(*id);
    *id = 0;
  }
}

}  // namespace engine::gl
