/*
 * Gives materials ids from one counter that starts at 1, and a copy draws a fresh id too, so it is
 * told apart from its source.
 */
#include "platform/render/Material.h"

namespace engine {

namespace {
uint32_t NextMaterialId() {
  static uint32_t next = 0;
  return ++next;
}
}  // namespace

std::shared_ptr<Material> Material::Create(glm::vec4 color, std::string name) {
  return std::make_shared<Material>(color, std::move(name));
}

// Built on first use and shared by all callers, so a setter called through it shows wherever the
// fallback is used.
const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> fallback = Create(glm::vec4(1.0f), "Default");
  return fallback;
}

Material::Material(glm::vec4 color, std::string name)
    : name_(std::move(name)), color_(color), id_(NextMaterialId()) {}

Material::Material(const Material& other)
    : name_(other.name_),
      color_(other.color_),
      mainTexture_(other.mainTexture_),
      specular_(other.specular_),
      shininess_(other.shininess_),
      transparent_(other.transparent_),
      unlit_(other.unlit_),
      doubleSided_(other.doubleSided_),
      id_(NextMaterialId()) {}

}  // namespace engine
