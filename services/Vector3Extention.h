#pragma once
// Vector3Extention: component-wise arithmetic on 3-vectors, named as the gameplay code reads it.

#include <glm/vec3.hpp>

namespace Qivo {

struct Vector3Extention {
  // (a.x * b.x, a.y * b.y, a.z * b.z).
  static glm::vec3 Multiply(const glm::vec3& a, const glm::vec3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static glm::vec3 Plus(const glm::vec3& a, const glm::vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  static glm::vec3 Minus(const glm::vec3& a, const glm::vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
};

}  // namespace Qivo
