// Parsing and building level templates: the object tree, component fields, references, and what
// instances share.

#include "PrefabTestSupport.h"

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <glm/gtc/epsilon.hpp>

namespace test::prefab {
namespace {

using engine::GameObject;

// Adds nothing to PrefabTest but a suite name. Googletest constructs the fixture anew for each
// test, so a registry or loader is not carried from one test to the next.
class TemplateBuildTest : public PrefabTest {};

// One level that exercises most of the template format at once. Reference paths start below the
// root, so it is "Thing/Parts/A" and not "Level/Thing/Parts/A". "Thing" refers to objects nested
// inside itself, which are declared after the component that names them, so references cannot be
// resolved while reading straight through.
constexpr std::string_view kSmall = R"({
  "name": "Level",
  "materials": {"Red": "#ff0000", "Blue": {"color": [0, 0, 1, 0.5], "specular": 0.7}},
  "components": [{"type": "Marker", "PlayerStartY": 2.5}],
  "children": [
    {"name": "Floor", "layer": "Floor", "tag": "Obstacle",
     "transform": {"position": [1, -2, 0.5], "rotation": [0, 0, 90], "scale": 2},
     "components": [
       {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [1, 1, 1]}, "material": "Red"},
       {"type": "BoxCollider", "size": [4, 1, 1], "center": [0, 0.5, 0], "isTrigger": true}
     ]},
    {"name": "Thing", "layer": "ObstacleTrigger", "active": false,
     "components": [
       {"type": "Splitter", "HitSound": "hit_fruit", "part1": "Thing/Parts/A", "part2": "Thing/Parts/B"}
     ],
     "children": [
       {"name": "Parts", "children": [
         {"name": "A", "components": [
           {"type": "Rigidbody", "mass": 2, "isKinematic": true,
            "constraints": ["FreezePositionZ", "FreezeRotationX"], "enabled": false},
           {"type": "MeshRenderer", "mesh": {"shape": "box", "size": [1, 1, 1]}, "material": "Blue"}
         ]},
         {"name": "B", "components": [{"type": "Rigidbody", "useGravity": false, "drag": 0.5}]}
       ]}
     ]},
    {"name": "Gem", "components": [{"type": "Pickup", "shouldRotate": true,
                                    "collectParticle": "Gem/Sparkle"}],
     "children": [{"name": "Sparkle", "components": [
       {"type": "ParticleSystem", "bursts": [12, {"time": 0.5, "count": 3, "cycles": 2}],
        "lifetime": [0.2, 0.4], "color": "#ffffff80", "shape": "Sphere", "loop": false}]}]}
  ]
})";

TEST_F(TemplateBuildTest, BuildsTheObjectTreeWithItsComponentsAndFields) {
  const engine::Template tpl = MustParse(kSmall);
  EXPECT_EQ(tpl.name, "Level");
  GameObject* root = engine::Instantiate(tpl);
  ASSERT_NE(root, nullptr);
  // Stops here on a wrong count, since the lines below index the children. Their order must be the
  // order in the file.
  ASSERT_EQ(root->childCount(), 3u);
  EXPECT_EQ(root->GetChild(0)->name(), "Floor");
  EXPECT_EQ(root->GetChild(1)->name(), "Thing");
  EXPECT_EQ(root->GetChild(2)->name(), "Gem");
  EXPECT_FLOAT_EQ(root->GetComponent<TestMarker>()->PlayerStartY, 2.5f);

  GameObject* floor = root->FindChild("Floor");
  // Compared through the layer table, not with a number: the fixture gives "Floor" slot 8 + 4 =
  // 12, and reordering its names would move it.
  EXPECT_EQ(floor->layer(), world.layers().NameToLayer("Floor"));
  EXPECT_EQ(floor->tag(), "Obstacle");
  EXPECT_EQ(floor->transform().localPosition(), glm::vec3(1, -2, 0.5f));
  // Angles get a tolerance because converting a rotation to and from Euler angles rounds; position
  // and scale must match exactly.
  EXPECT_TRUE(glm::all(
      glm::epsilonEqual(floor->transform().localEulerAngles(), glm::vec3(0, 0, 90), 1e-3f)));
  // A single number as scale applies to the three axes alike, so 2 becomes (2, 2, 2).
  EXPECT_EQ(floor->transform().localScale(), glm::vec3(2.0f));
  auto* box = floor->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), glm::vec3(4, 1, 1));
  EXPECT_EQ(box->center(), glm::vec3(0, 0.5f, 0));
  EXPECT_TRUE(box->isTrigger());
  auto* renderer = floor->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh(), nullptr);
  // Six faces with four corners of their own make 24 vertices; a box sharing its corners between
  // faces would have 8.
  EXPECT_EQ(renderer->mesh()->vertexCount(), 24u);
  EXPECT_EQ(renderer->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(renderer->sharedMaterial()->name(), "Red");

  GameObject* thing = root->FindChild("Thing");
  // The object is built and can be found by path although it is inactive, and so can its children.
  EXPECT_FALSE(thing->activeSelf());
  GameObject* a = thing->FindChild("Parts/A");
  auto* bodyA = a->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(bodyA->mass(), 2.0f);
  EXPECT_TRUE(bodyA->isKinematic());
  EXPECT_FALSE(bodyA->enabled());
  // The list of names is combined into one bit mask, so the check fails if a flag is missing or an
  // extra one is set.
  EXPECT_EQ(bodyA->constraints(), engine::RigidbodyConstraints::FreezePositionZ |
                                      engine::RigidbodyConstraints::FreezeRotationX);
  const auto& blue = a->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(blue->color(), glm::vec4(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(blue->specular(), 0.7f);
  // The material entry sets only colour and specular; being transparent follows from them, here
  // with an alpha of 0.5.
  EXPECT_TRUE(blue->transparent());
  auto* bodyB = thing->FindChild("Parts/B")->GetComponent<engine::Rigidbody>();
  EXPECT_FALSE(bodyB->useGravity());
  EXPECT_FLOAT_EQ(bodyB->drag(), 0.5f);
  EXPECT_FLOAT_EQ(bodyB->mass(), 1.0f);  // untouched fields keep the engine's defaults

  auto* breakable = thing->GetComponent<TestSplitter>();
  EXPECT_EQ(breakable->HitSound, "hit_fruit");
  // A path names an object, and the type of the reference decides which component on it is taken.
  // "Thing/Parts/A" also carries a MeshRenderer, yet part1 must hold its Rigidbody.
  EXPECT_EQ(breakable->part1.get(), bodyA);
  EXPECT_EQ(breakable->part2.get(), bodyB);

  auto* particles = root->FindChild("Gem/Sparkle")->GetComponent<engine::ParticleSystem>();
  // Bursts come in two forms: the bare 12 is short for a burst of that count, while an object can
  // also set time and cycles. The size is asserted first because both entries are indexed below.
  ASSERT_EQ(particles->settings.bursts.size(), 2u);
  EXPECT_EQ(particles->settings.bursts[0].count, 12);
  EXPECT_FLOAT_EQ(particles->settings.bursts[1].time, 0.5f);
  EXPECT_EQ(particles->settings.bursts[1].cycles, 2);
  EXPECT_FLOAT_EQ(particles->settings.startLifetime.min, 0.2f);
  EXPECT_FLOAT_EQ(particles->settings.startLifetime.max, 0.4f);
  // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502, so comparing with
  // 0.5 would fail at this tolerance.
  EXPECT_NEAR(particles->settings.startColor.w, 128.0f / 255.0f, 1e-6f);
  // A single colour fills both ends of the start colour range.
  EXPECT_EQ(particles->settings.startColorAlt, particles->settings.startColor);
  EXPECT_EQ(particles->settings.shape, engine::ParticleShape::Sphere);
  EXPECT_FALSE(particles->settings.loop);
  auto* gem = root->FindChild("Gem")->GetComponent<TestPickup>();
  EXPECT_TRUE(gem->shouldRotate);
  EXPECT_EQ(gem->collectParticle.get(), particles);
}

TEST_F(TemplateBuildTest, ReferencesAreSetBeforeAwakeAndPointIntoTheirOwnInstance) {
  const engine::Template tpl = MustParse(R"({
    "name": "Fruit",
    "components": [{"type": "Splitter", "part1": "A", "part2": "B"}],
    "children": [{"name": "A", "components": [{"type": "Rigidbody"}]},
                 {"name": "B", "components": [{"type": "Rigidbody"}]}]
  })");
  GameObject* first = engine::Instantiate(tpl);
  // The second instance is placed inside the first on purpose. Its paths "A" and "B" also exist
  // under the outer object, so resolving them from the top of the scene instead of from the
  // instance's own root would find the first instance's bodies, and the check on two->part1 would
  // fail.
  GameObject* second = engine::Instantiate(tpl, first);
  auto* one = first->GetComponent<TestSplitter>();
  auto* two = second->GetComponent<TestSplitter>();
  // The flag is written only in Awake, so it can be true only if both references were set before
  // that call.
  EXPECT_TRUE(one->refsSetAtAwake);
  EXPECT_TRUE(two->refsSetAtAwake);
  EXPECT_EQ(one->part1.get(), first->FindChild("A")->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(two->part1.get(), second->FindChild("A")->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(second->parent(), first);
}

TEST_F(TemplateBuildTest, InstancesShareMeshesAndMaterialsButNotComponents) {
  const engine::Template tpl = MustParse(R"({
    "name": "Two",
    "materials": {"Wood": "#c8894d"},
    "children": [
      {"name": "A", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.3}, "material": "Wood"},
        {"type": "MeshCollider", "mesh": {"shape": "sphere", "radius": 0.3}}]},
      {"name": "B", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.3}, "material": "#00ff00"}]},
      {"name": "C", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.4}, "material": "#00ff00"}]}
    ]
  })");
  GameObject* x = engine::Instantiate(tpl);
  GameObject* y = engine::Instantiate(tpl);
  auto renderer = [](GameObject* root, const char* path) {
    return root->FindChild(path)->GetComponent<engine::MeshRenderer>();
  };
  EXPECT_NE(renderer(x, "A"), renderer(y, "A"));
  EXPECT_EQ(renderer(x, "A")->mesh(), renderer(y, "A")->mesh());
  // A and B describe their spheres separately but identically, and get one mesh object; C differs
  // only in radius, 0.4 against 0.3, and gets its own.
  EXPECT_EQ(renderer(x, "A")->mesh(), renderer(x, "B")->mesh());  // same description
  EXPECT_NE(renderer(x, "B")->mesh(), renderer(x, "C")->mesh());
  EXPECT_EQ(renderer(x, "A")->sharedMaterial(), renderer(y, "A")->sharedMaterial());
  // A colour written in place of a material name is shared too: two uses of "#00ff00" give one
  // material, with no entry in the materials table.
  EXPECT_EQ(renderer(x, "B")->sharedMaterial(), renderer(x, "C")->sharedMaterial());
  EXPECT_EQ(renderer(x, "B")->sharedMaterial()->color(), glm::vec4(0, 1, 0, 1));
  // The collider's hull is the renderer's mesh.
  EXPECT_EQ(x->FindChild("A")->GetComponent<engine::MeshCollider>()->points(),
            renderer(x, "A")->mesh()->vertices());
}

TEST_F(TemplateBuildTest, ObjectsOfAnInactiveBranchDoNotWakeUntilActivated) {
  const engine::Template tpl = MustParse(R"({
    "name": "Root",
    "children": [{"name": "Off", "active": false, "children": [
      {"name": "Inner", "components": [{"type": "Splitter"}]}]}]
  })");
  GameObject* root = engine::Instantiate(tpl);
  GameObject* inner = root->FindChild("Off/Inner");
  // "Inner" is not marked inactive itself; its parent "Off" is, and that is enough to hold back
  // its components.
  EXPECT_FALSE(inner->activeInHierarchy());
  EXPECT_FALSE(inner->GetComponent<TestSplitter>()->isActiveAndEnabled());
  // Activating the parent alone must reach down to the component. The Splitter has no reference
  // fields here, so leaving them out is not an error.
  root->FindChild("Off")->SetActive(true);
  EXPECT_TRUE(inner->GetComponent<TestSplitter>()->isActiveAndEnabled());
}

}  // namespace
}  // namespace test::prefab
