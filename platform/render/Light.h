#pragma once
// Light: the scene's directional light, shining along its transform's +Z. The render system
// uses the first live one (or its own default sun when there is none) plus its ambient level.

#include "platform/core/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Light : public Component {
 public:
  // The light the render pass uses: the first live one of the current world, or null.
  static Light* active();

  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  glm::vec3 direction() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  glm::vec4 color_{1.0f, 0.957f, 0.839f, 1.0f};
  float intensity_ = 1.0f;
};

}  // namespace engine
