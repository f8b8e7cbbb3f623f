#pragma once
// SmoothDamp: the critically damped spring that eases the camera rig after the knife. It is the
// Game Programming Gems 4 (1.10) form that game engines ship as SmoothDamp: a cheap polynomial
// stand-in for exp(-omega * dt) that stays stable at any frame time, with overshoot prevention so
// the follower settles on the goal instead of swinging past it. There is no speed limit.

#include <glm/vec3.hpp>

namespace Qivo {

// One step of `current` towards `target`. `velocity` is the spring's state, carried from call to
// call by the caller (start it at zero); `smoothTime` is roughly the time to reach the target
// (clamped to at least 0.0001 s); `deltaTime` is the step in seconds (0 leaves everything still).
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace Qivo
