/*
 * Keeps enabled renderers in the LiveList that RenderSystem::Collect walks, and switches between a
 * common material and a private copy. Both live in sharedMaterial_, with ownsMaterial_ telling
 * them apart, so drawing reads one slot either way.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/LiveList.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
  if (!ownsMaterial_) {
    const Material& source = sharedMaterial_ ? *sharedMaterial_ : *Material::Default();
    sharedMaterial_ = std::make_shared<Material>(source);
    sharedMaterial_->SetName(source.name() + " (Instance)");
    ownsMaterial_ = true;
  }
  return sharedMaterial_;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh_) return {transform().position(), glm::vec3(0.0f)};
  return TransformBounds(mesh_->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
  // The list holds a plain pointer to this component, so OnDisable has to take it out again.
  LiveList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
  LiveList<MeshRenderer>::Remove(this);
}

}  // namespace engine
