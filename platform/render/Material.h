#pragma once
// Material: how a surface looks: colour, optional texture, a little specular. Materials are
// shared (shared_ptr) between renderers; MeshRenderer::material() hands out a per-renderer copy
// so one object can change colour without touching the others.

#include "platform/render/Texture.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

class Material {
 public:
  static std::shared_ptr<Material> Create(glm::vec4 color = glm::vec4(1.0f), std::string name = {});
  // The material renderers fall back to when they have none: plain white.
  static const std::shared_ptr<Material>& Default();

  explicit Material(glm::vec4 color = glm::vec4(1.0f), std::string name = {});
  // A copy is a new material (its own identity) with the same settings.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  glm::vec4 color() const { return color_; }
  void SetColor(glm::vec4 color) { color_ = color; }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }

  // Strength of the highlight (0 = matte) and its tightness.
  float specular() const { return specular_; }
  void SetSpecular(float specular) { specular_ = specular; }
  float shininess() const { return shininess_; }
  void SetShininess(float shininess) { shininess_ = shininess; }

  // Transparent materials blend by the colour's alpha and are drawn after the opaque ones.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // Unlit materials show their colour as is, ignoring the light.
  bool unlit() const { return unlit_; }
  void SetUnlit(bool unlit) { unlit_ = unlit; }
  bool doubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }

  uint32_t id() const { return id_; }

 private:
  std::string name_;
  glm::vec4 color_;
  std::shared_ptr<Texture> mainTexture_;
  float specular_ = 0.2f;
  float shininess_ = 24.0f;
  bool transparent_ = false;
  bool unlit_ = false;
  bool doubleSided_ = false;
  uint32_t id_;
};

}  // namespace engine
