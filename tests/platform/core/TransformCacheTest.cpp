// The cached world figures of transforms against the same figures computed from scratch from the
// local values up the chain: after every kind of change to a hierarchy whose caches were all
// filled first, every node must read exactly (bit for bit) what a fresh computation gives.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;

// The world matrix as the uncached engine computed it: parent's matrix times local TRS.
glm::mat4 FreshMatrix(const GameObject& go) {
  const engine::Transform& t = go.transform();
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return go.parent() ? FreshMatrix(*go.parent()) * local : local;
}

glm::quat FreshRotation(const GameObject& go) {
  const glm::quat local = go.transform().localRotation();
  return go.parent() ? FreshRotation(*go.parent()) * local : local;
}

glm::vec3 FreshScale(const GameObject& go) {
  const glm::vec3 local = go.transform().localScale();
  return go.parent() ? FreshScale(*go.parent()) * local : local;
}

glm::vec3 FreshPosition(const GameObject& go) {
  const glm::vec3 local = go.transform().localPosition();
  return go.parent() ? glm::vec3(FreshMatrix(*go.parent()) * glm::vec4(local, 1.0f)) : local;
}

// root -> a -> a1 -> a11, and root -> b -> b1, plus a loose root `other`; all posed off the
// identity so that every figure depends on every level.
class TransformCacheTest : public test::EngineTest {
 protected:
  void SetUp() override {
    root = GameObject::Create("root");
    a = GameObject::Create("a", root);
    a1 = GameObject::Create("a1", a);
    a11 = GameObject::Create("a11", a1);
    b = GameObject::Create("b", root);
    b1 = GameObject::Create("b1", b);
    other = GameObject::Create("other");
    float k = 1.0f;
    for (GameObject* go : all()) {
      go->transform().SetLocalPosition({0.5f * k, -0.25f * k, 0.125f + k});
      go->transform().SetLocalEulerAngles({7.0f * k, 11.0f * k, 13.0f * k});
      go->transform().SetLocalScale({1.0f + 0.1f * k, 1.0f, 1.0f - 0.05f * k});
      k += 1.0f;
    }
    ReadAll();
  }

  std::vector<GameObject*> all() const { return {root, a, a1, a11, b, b1, other}; }

  // Fills every cache (a stale entry can only show once something was cached).
  void ReadAll() const {
    for (GameObject* go : all()) {
      (void)go->transform().localToWorldMatrix();
      (void)go->transform().worldToLocalMatrix();
      (void)go->transform().rotation();
      (void)go->transform().lossyScale();
    }
  }

  void ExpectAllFresh(const std::string& after) const {
    for (GameObject* go : all()) {
      const engine::Transform& t = go->transform();
      const std::string where = go->name() + " after " + after;
      EXPECT_EQ(t.localToWorldMatrix(), FreshMatrix(*go)) << where;
      EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(FreshMatrix(*go))) << where;
      EXPECT_EQ(t.rotation(), FreshRotation(*go)) << where;
      EXPECT_EQ(t.lossyScale(), FreshScale(*go)) << where;
      EXPECT_EQ(t.position(), FreshPosition(*go)) << where;
    }
  }

 public:
  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* a1 = nullptr;
  GameObject* a11 = nullptr;
  GameObject* b = nullptr;
  GameObject* b1 = nullptr;
  GameObject* other = nullptr;
};

struct Change {
  const char* name;
  std::function<void(TransformCacheTest&)> apply;
};

TEST_F(TransformCacheTest, EveryChangeReachesEveryCachedFigureBelowIt) {
  const std::vector<Change> changes = {
      {"the root moves",
       [](auto& f) {
         f.root->transform().SetLocalPosition({3, 4, 5});
       }},
      {"the root turns",
       [](auto& f) {
         f.root->transform().SetLocalEulerAngles({0, 0, 90});
       }},
      {"the root scales",
       [](auto& f) {
         f.root->transform().SetLocalScale({2, 3, 0.5f});
       }},
      {"the middle level moves",
       [](auto& f) {
         f.a1->transform().SetPosition({-1, 2, 0});
       }},
      {"the middle level turns in world space",
       [](auto& f) {
         f.a->transform().SetEulerAngles({10, 20, 30});
       }},
      {"a leaf translates",
       [](auto& f) {
         f.a11->transform().Translate({1, 0, 0});
       }},
      {"the root rotates about itself",
       [](auto& f) {
         f.root->transform().Rotate({0, 45, 0}, engine::Space::Self);
       }},
      {"a branch moves under another branch keeping its world pose",
       [](auto& f) { f.a1->SetParent(f.b1, true); }},
      {"the new parent moves",
       [](auto& f) {
         f.b1->transform().SetLocalPosition({0, 9, 0});
       }},
      {"the old parent moves",
       [](auto& f) {
         f.a->transform().SetLocalPosition({0, -9, 0});
       }},
      {"a branch moves to another root keeping its local pose",
       [](auto& f) { f.a1->SetParent(f.other, false); }},
      {"the new root scales",
       [](auto& f) {
         f.other->transform().SetLocalScale({0.5f, 2, 1});
       }},
      {"a branch becomes a root", [](auto& f) { f.b->SetParent(nullptr, true); }},
      {"the old root moves again", [](auto& f) { f.root->transform().SetLocalPosition({}); }},
  };
  for (const Change& change : changes) {
    change.apply(*this);
    ExpectAllFresh(change.name);
  }
}

// A change marks the subtree stale and a later read refreshes only the path it needs; a second
// change before the rest was read must still reach the parts nobody read in between.
TEST_F(TransformCacheTest, PartlyReadSubtreesStillSeeLaterChanges) {
  root->transform().SetLocalPosition({1, 1, 1});
  (void)a11->transform().localToWorldMatrix();  // refreshes root, a, a1, a11 only
  root->transform().SetLocalScale({2, 2, 2});
  (void)b->transform().rotation();  // one figure of one branch
  root->transform().SetLocalEulerAngles({0, 30, 0});
  a->transform().SetLocalPosition({5, 0, 0});
  ExpectAllFresh("changes interleaved with partial reads");
}

TEST_F(TransformCacheTest, ChildWorldPoseFollowsItsParentExactly) {
  // The plain case spelled out: a child one unit along x of a parent that then moves, turns a
  // quarter about z and doubles in size sits at the parent's place plus two units along y.
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  child->transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 0, 0));
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 2});
  const glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_EQ(child->transform().lossyScale(), glm::vec3(2, 2, 2));
  EXPECT_NEAR(child->transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TransformCacheTest, ANegativeZeroReplacingAPositiveOneIsStored) {
  // Equal as numbers, not as bits: a skipped store would change what later figures round to.
  other->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  other->transform().SetLocalPosition({-0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(std::signbit(other->transform().localPosition().x));
  EXPECT_TRUE(std::signbit(other->transform().position().x));
}

}  // namespace
