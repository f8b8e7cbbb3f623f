#pragma once
// Helpers on Bounds (platform/core/Bounds.h), the engine's one axis-aligned box type, for meshes
// and renderers.

#include "platform/core/Bounds.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

Bounds BoundsFromMinMax(glm::vec3 min, glm::vec3 max);
// The box around `bounds` after `m` (any affine transform).
Bounds TransformBounds(const Bounds& bounds, const glm::mat4& m);

}  // namespace engine
