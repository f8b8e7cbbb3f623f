#pragma once
// The GL backend's shader programs: lit meshes (instanced), billboards and screen quads, compiled
// at start-up. Private to GlRenderer.cpp; GL names are plain unsigned ints here so no GL header
// leaks out of the .cpp files.

namespace engine::gl {

// Attribute slots shared by the programs and the vertex arrays.
enum Attribute : unsigned {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kColor = 3,
  kModel0 = 4,  // 4 columns: 4..7
  kInstanceColor = 8,
  kParams = 9,
  kNormal0 = 10,  // 3 columns: 10..12
  kUvRect = 13,
};

struct MeshProgram {
  unsigned id = 0;
  int viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, texture = -1;
};

struct FlatProgram {  // billboards and screen quads: colour times texture
  unsigned id = 0;
  int transform = -1, texture = -1;
};

// Compiles and links all three; false (after an error line with the info log) when any fails.
bool BuildPrograms(MeshProgram& mesh, FlatProgram& billboard, FlatProgram& screen);
void DeletePrograms(MeshProgram& mesh, FlatProgram& billboard, FlatProgram& screen);
// Compiles and links one program; 0 after an error line carrying the driver's info log.
unsigned LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::gl
