#include "platform/render/Bounds.h"

#include <glm/common.hpp>

namespace engine {

Bounds BoundsFromMinMax(glm::vec3 min, glm::vec3 max) {
  return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

Bounds TransformBounds(const Bounds& bounds, const glm::mat4& m) {
  // Arvo's method: the new half size is the absolute linear part applied to the old one.
  const glm::vec3 c = glm::vec3(m * glm::vec4(bounds.center, 1.0f));
  glm::vec3 e{0.0f};
  for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * bounds.extents[col];
  return Bounds{c, e};
}

}  // namespace engine
