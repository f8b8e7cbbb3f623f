#include "platform/render/Bounds.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(glm::vec3 p) const {
  const glm::vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Bounds::Encapsulate(glm::vec3 p) {
  *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Arvo's method: the new half size is the absolute linear part applied to the old one.
  const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
  glm::vec3 e{0.0f};
  for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * extents[col];
  return {c, e};
}

}  // namespace engine
