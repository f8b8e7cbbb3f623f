#pragma once
// Shadow: the object's graphic drawn once more underneath, shifted and in one colour: the drop
// shadow under a button, the dark edge that keeps white text readable on bright art. Read by
// Graphic when it draws; no per-frame work of its own.

#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Shadow : public Component {
 public:
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  // In the graphic's local units: right and down by default.
  glm::vec2 effectDistance{1.0f, -1.0f};
  // The shadow's alpha is multiplied by the graphic's own.
  bool useGraphicAlpha = true;
};

}  // namespace engine
