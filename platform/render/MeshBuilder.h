#pragma once
// MeshBuilder: assembles custom meshes (a knife blade, a saw disc with teeth, a fruit half) from
// vertices and faces, flat polygons, extruded outlines and revolved profiles, then builds a Mesh.
// Every face follows the Mesh winding rule (cross(b - a, c - a) points out of the visible side).

#include "platform/render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Ear-clipping triangulation of a simple polygon (either winding, no holes). The triangles index
// `outline` and turn counter-clockwise in its XY plane. Fewer than 3 points give none.
std::vector<uint32_t> TriangulatePolygon(std::span<const glm::vec2> outline);

class MeshBuilder {
 public:
  uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv = glm::vec2(0.0f));
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // a, b, c, d in order around the face.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

  // A flat face through `points` (a simple polygon lying in one plane), with its own vertices,
  // the normal given by the order of the points (counter-clockwise seen from the visible side) and
  // uvs spanning its extent.
  void AddPolygon(std::span<const glm::vec3> points);

  // A prism from `outline` (a simple polygon in the XY plane, either winding) reaching from
  // z = -depth / 2 to z = depth / 2, capped at both ends. `smoothSides` shares side normals
  // between neighbouring edges (a round rim) instead of keeping every edge hard.
  void AddExtrusion(std::span<const glm::vec2> outline, float depth, bool smoothSides = false);

  // Revolves `profile` (x = distance from the Y axis, >= 0; y = height), listed from bottom to
  // top, about the Y axis from `startDegrees` over `sweepDegrees` (360 closes it). Angle 0 is the
  // +Z side, growing towards +X. Repeat a point to keep a hard crease there.
  void AddLathe(std::span<const glm::vec2> profile, int segments, float startDegrees = 0.0f,
                float sweepDegrees = 360.0f);

  // Moves the vertices added so far (normals follow the inverse transpose).
  void Transform(const glm::mat4& m);

  size_t vertexCount() const { return positions_.size(); }
  size_t indexCount() const { return indices_.size(); }
  std::shared_ptr<Mesh> Build(std::string name = {}) const;

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
