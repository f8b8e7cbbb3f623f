#pragma once
// Procedural meshes for the level's pieces: boxes for wood, rounded boxes, cylinders, spheres,
// wedges (spikes) and quads (sprites, text). All are centred on the origin and follow the Mesh
// winding rule. Each call makes a new mesh; share the result rather than rebuilding per object.

#include "platform/render/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {

struct MeshPrimitives {
  // 24 vertices (4 per face, hard edges), 36 indices.
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
  // A box whose edges and corners are rounded with `radius` (clamped below half the smallest
  // side) over `segments` steps; a radius of 0 gives Box.
  static std::shared_ptr<Mesh> RoundedBox(glm::vec3 size, float radius, int segments = 4);
  // Upright along Y, capped; `segments` around (at least 3).
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                        int segments = 24);
  // `segments` around (at least 3), `rings` from pole to pole (at least 2).
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // A triangular prism: base on the bottom (y = -size.y / 2), ridge on top along Z; a spike.
  static std::shared_ptr<Mesh> Wedge(glm::vec3 size = glm::vec3(1.0f));
  // A flat rectangle in the XY plane facing -Z (towards a camera looking along +Z).
  static std::shared_ptr<Mesh> Quad(glm::vec2 size = glm::vec2(1.0f));
};

}  // namespace engine
