// Transform versions: a reader that kept a version must see a new one after any change that
// moves the transform (its own, an ancestor's, a new parent), however the caches were read in
// between, and the same one while nothing above it changed.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::GameObject;

// root -> mid -> leaf, and a loose root `other`; nothing read yet, so every cache starts stale.
class TransformVersionTest : public test::EngineTest {
 public:
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  GameObject* other = GameObject::Create("other");
};

struct Step {
  const char* name;
  std::function<void(TransformVersionTest&)> apply;
  bool moves;  // whether the leaf's world pose changes
};

TEST_F(TransformVersionTest, EveryChangeAboveOrAtTheLeafGivesItANewVersion) {
  const std::vector<Step> steps = {
      {"the root moves while the whole chain is stale",
       [](auto& f) {
         f.root->transform().SetLocalPosition({1, 0, 0});
       },
       true},
      {"the root moves again, nothing read in between but the version",
       [](auto& f) {
         f.root->transform().SetLocalPosition({2, 0, 0});
       },
       true},
      {"the middle turns after only the root's matrix was read",
       [](auto& f) {
         (void)f.root->transform().localToWorldMatrix();
         f.mid->transform().SetLocalEulerAngles({0, 0, 30});
       },
       true},
      {"the root scales after the leaf's rotation alone was read",
       [](auto& f) {
         (void)f.leaf->transform().rotation();
         f.root->transform().SetLocalScale({2, 2, 2});
       },
       true},
      {"the leaf itself moves",
       [](auto& f) {
         f.leaf->transform().Translate({0, 1, 0});
       },
       true},
      {"the leaf moves under another root", [](auto& f) { f.leaf->SetParent(f.other, true); },
       true},
      {"the new root moves",
       [](auto& f) {
         f.other->transform().SetLocalPosition({0, 5, 0});
       },
       true},
      {"the old chain moves",
       [](auto& f) {
         f.root->transform().SetLocalPosition({9, 9, 9});
       },
       false},
      {"the leaf's figures are read", [](auto& f) { (void)f.leaf->transform().position(); }, false},
      {"a value is written back unchanged",
       [](auto& f) { f.other->transform().SetLocalPosition(f.other->transform().localPosition()); },
       false},
  };
  uint32_t seen = leaf->transform().version();
  for (const Step& step : steps) {
    step.apply(*this);
    const uint32_t now = leaf->transform().version();
    if (step.moves) {
      EXPECT_NE(now, seen) << step.name;
    } else {
      EXPECT_EQ(now, seen) << step.name;
    }
    seen = now;
  }
}

TEST_F(TransformVersionTest, TwoReadersEachSeeAChangeMadeAfterTheirRead) {
  const uint32_t early = leaf->transform().version();
  mid->transform().SetLocalPosition({1, 0, 0});
  const uint32_t late = leaf->transform().version();
  EXPECT_NE(late, early);
  root->transform().SetLocalPosition({0, 1, 0});
  root->transform().SetLocalPosition({0, 2, 0});
  EXPECT_NE(leaf->transform().version(), late);
  EXPECT_NE(leaf->transform().version(), early);
}

}  // namespace
