#pragma once
// Helpers on Bounds, the engine's one axis-aligned box type (centre and half size), for meshes
// and renderers. The struct itself is shared with physics and lives beside Collider for now.

#include "platform/physics/Collider.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

Bounds BoundsFromMinMax(glm::vec3 min, glm::vec3 max);
// The box around `bounds` after `m` (any affine transform).
Bounds TransformBounds(const Bounds& bounds, const glm::mat4& m);

}  // namespace engine
