#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. The material is shared
// by default; material() gives this renderer its own copy (made on first access) so that one
// object can change colour alone, while sharedMaterial() stays the common one.

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), sharedMaterial_(std::move(material)) {}

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // What is drawn; null draws with Material::Default().
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: on first access a copy of the shared one (of the default
  // material when there is none) replaces it; later calls return that copy until a material is
  // set again.
  const std::shared_ptr<Material>& material();
  // Same as SetSharedMaterial: the next material() call copies `material` again.
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  bool hasOwnMaterial() const { return ownsMaterial_; }

  // The mesh's bounds in world space (empty at the object's position without a mesh).
  Bounds bounds() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> sharedMaterial_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
