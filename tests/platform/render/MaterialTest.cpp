/*
 * Checks when a MeshRenderer shares a material and when it gets a copy of its own, and that its
 * bounds follow the transform. Two renderers start on one palette material, so a change that leaks
 * through the shared object would be visible in the other renderer or in the palette.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class MaterialInstanceTest : public test::EngineTest {
 protected:
  // Members initialise in declaration order, so the palette and box must stay above the renderers
  // that are built from them.
  std::shared_ptr<Material> palette = Material::Create({0.2f, 0.6f, 0.9f, 1.0f}, "Blue");
  std::shared_ptr<Mesh> box = MeshPrimitives::Box();
  MeshRenderer* a = GameObject::Create("A")->AddComponent<MeshRenderer>(box, palette);
  MeshRenderer* b = GameObject::Create("B")->AddComponent<MeshRenderer>(box, palette);
};

TEST_F(MaterialInstanceTest, MaterialCopiesOnFirstAccessAndSharedStays) {
  const std::shared_ptr<Material> own = a->material();
  EXPECT_NE(own, palette);
  EXPECT_NE(own->id(), palette->id());
  EXPECT_EQ(own->color(), palette->color());
  EXPECT_EQ(own->name(), "Blue (Instance)");
  EXPECT_EQ(a->material(), own) << "later calls return the same copy";
  EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws its own copy";

  own->SetColor({1, 1, 1, 1});
  EXPECT_EQ(palette->color(), glm::vec4(0.2f, 0.6f, 0.9f, 1.0f));
  EXPECT_EQ(b->sharedMaterial(), palette);
  EXPECT_FALSE(b->hasOwnMaterial());
}

TEST_F(MaterialInstanceTest, SettingAMaterialAgainStartsAFreshCopy) {
  const auto first = a->material();
  auto other = Material::Create({1, 0, 0, 1}, "Red");
  // Assigning a material drops the earlier copy; the next material() call copies the new one, red
  // included.
  a->SetMaterial(other);
  EXPECT_EQ(a->sharedMaterial(), other);
  EXPECT_FALSE(a->hasOwnMaterial());
  const auto second = a->material();
  EXPECT_NE(second, other);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->color(), glm::vec4(1, 0, 0, 1));
}

TEST_F(MaterialInstanceTest, NoMaterialCopiesTheDefaultWithoutChangingIt) {
  // With no material given, the copy is taken from the shared default, which must stay white for
  // its other users.
  MeshRenderer* bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  bare->material()->SetColor({0, 0, 0, 1});
  EXPECT_EQ(Material::Default()->color(), glm::vec4(1.0f));
  EXPECT_NE(bare->sharedMaterial(), Material::Default());
}

TEST_F(MaterialInstanceTest, BoundsFollowTheTransform) {
  a->transform().SetPosition({3, 0, 0});
  a->transform().SetLocalScale({2, 1, 1});
  const Bounds bounds = a->bounds();
  EXPECT_EQ(bounds.center, glm::vec3(3, 0, 0));
  // The half size of 0.5 is doubled along x only by the scale.
  EXPECT_EQ(bounds.extents, glm::vec3(1, 0.5f, 0.5f));
}

}  // namespace
