#include "game/SmoothDamp.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Qivo {

namespace {

// Below this the spring constant blows up; the engines this mirrors clamp the same way.
constexpr float kMinSmoothTime = 0.0001f;

// exp(-x) by the Gems polynomial: accurate for the small x of a frame, never negative for large x.
float Decay(float x) {
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * deltaTime);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 output = target + (change + temp) * decay;
  // The vector form checks the overshoot along the path, not axis by axis.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

}  // namespace Qivo
