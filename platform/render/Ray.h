#pragma once
// Ray: a half line from an origin along a unit direction, what a camera gives for a screen point
// and what ray casts take.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  Ray() = default;
  // The direction is normalised; a zero direction is a programming error.
  Ray(glm::vec3 origin_, glm::vec3 direction_)
      : origin(origin_), direction(glm::normalize(direction_)) {}

  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
