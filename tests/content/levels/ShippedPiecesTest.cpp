// The pieces under assets/Pieces and the example level of docs/level-format.md: they load, and
// they have what the game's code expects of them (layers, tags, halves, references).

#include "LevelTestSupport.h"

#include "platform/io/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace test::levels {
namespace {

using engine::GameObject;

class TemplateShippedPiecesTest : public LevelTest {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  }
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  GameObject* Load(const char* piece) {
    const auto result = loader.LoadTemplate(std::string("Pieces/") + piece);
    std::string all;
    for (const auto& e : result.errors) all += e.ToString() + "\n";
    EXPECT_EQ(result.status, Qivo::levels::LoadStatus::Loaded) << piece << "\n" << all;
    return result.value ? engine::Instantiate(*result.value) : nullptr;
  }
  int Layer(const char* name) { return world.layers().NameToLayer(name); }

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(TemplateShippedPiecesTest, EveryPieceLoads) {
  int count = 0;
  for (const auto& file : std::filesystem::directory_iterator(KNIFE_SOURCE_ASSETS "/Pieces")) {
    if (file.path().extension() != ".json") continue;
    ++count;
    EXPECT_NE(Load(file.path().stem().c_str()), nullptr) << file.path();
  }
  EXPECT_GE(count, 9);
}

TEST_F(TemplateShippedPiecesTest, TheFruitBurstsIntoTwoKinematicHalvesWithCutFaces) {
  GameObject* fruit = Load("Fruit");
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->layer(), Layer("ObstacleTrigger"));
  EXPECT_TRUE(fruit->GetComponent<engine::SphereCollider>()->isTrigger());
  auto* breakable = fruit->GetComponent<FakeBreakable>();
  EXPECT_EQ(breakable->HitSound, "hit_fruit");
  for (auto* half : {breakable->part1.get(), breakable->part2.get()}) {
    ASSERT_NE(half, nullptr);
    EXPECT_TRUE(half->isKinematic());
    GameObject& object = half->gameObject();
    ASSERT_GE(object.childCount(), 1u);
    auto* outer = object.GetComponent<engine::MeshRenderer>();
    auto* inner = object.GetChild(0)->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(outer->sharedMaterial()->color(), inner->sharedMaterial()->color());
  }
  EXPECT_NE(breakable->part1.get(), breakable->part2.get());
  // The first half is the right one and the second the left (they fly apart that way), meeting
  // back to back at the y-z plane, each cut face looking at the other half.
  EXPECT_GT(breakable->part1->transform().forward().x, 0.99f);
  EXPECT_LT(breakable->part2->transform().forward().x, -0.99f);
  for (auto* half : {breakable->part1.get(), breakable->part2.get()}) {
    const glm::vec3 cutFace = half->transform().rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    EXPECT_LT(glm::dot(cutFace, half->transform().forward()), -0.99f);
    EXPECT_NEAR(cutFace.z, 0.0f, 1e-4f) << "edge-on to the camera until it is cut";
  }
  auto* juice = fruit->GetComponentInChildren<engine::ParticleSystem>();
  ASSERT_NE(juice, nullptr);
  EXPECT_FALSE(juice->settings.playOnAwake);
  EXPECT_FALSE(juice->settings.bursts.empty());
}

TEST_F(TemplateShippedPiecesTest, DeadlyPiecesAndGoalsAreWoodWithTheirTags) {
  for (const char* piece : {"Spikes", "Saw"}) {
    GameObject* object = Load(piece);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->layer(), Layer("Default")) << piece;
    EXPECT_EQ(object->tag(), "DieObstacle") << piece;
  }
  EXPECT_FALSE(Load("Saw")->GetComponent<engine::MeshCollider>()->points().empty());

  GameObject* goal = Load("Goal");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->layer(), Layer("Default"));
  EXPECT_EQ(goal->tag(), "Goal");
  EXPECT_EQ(goal->name(), "10");
  EXPECT_NE(goal->GetComponent<engine::MeshRenderer>(), nullptr);  // what the goal flash tints
  EXPECT_FALSE(goal->GetComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_EQ(goal->FindChild("Sign")->GetComponent<engine::TextMesh>()->text(), "x10");

  GameObject* wood = Load("Wood");
  EXPECT_EQ(wood->layer(), Layer("Default"));
  const glm::vec3 drawn = wood->GetComponent<engine::MeshRenderer>()->mesh()->bounds().size();
  const glm::vec3 solid = wood->GetComponent<engine::BoxCollider>()->size();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(drawn[axis], solid[axis], 1e-4f) << axis;
}

TEST_F(TemplateShippedPiecesTest, PickupsAndMoversCarryTheirGameComponents) {
  GameObject* gem = Load("Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_TRUE(gem->GetComponent<engine::SphereCollider>()->isTrigger());
  auto* controller = gem->GetComponent<FakeGem>();
  EXPECT_TRUE(controller->shouldRotate);
  EXPECT_EQ(controller->collectParticle.get(),
            gem->FindChild("Sparkle")->GetComponent<engine::ParticleSystem>());

  GameObject* key = Load("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key->GetComponent<FakeKey>(), nullptr);
  EXPECT_TRUE(key->GetComponent<engine::BoxCollider>()->isTrigger());

  GameObject* pusher = Load("Pusher");
  ASSERT_NE(pusher, nullptr);
  EXPECT_EQ(pusher->name(), "Pusher");
  auto* body = pusher->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_NE(pusher->GetComponent<FakeAddForce>()->Force, glm::vec3(0.0f));
  EXPECT_NE(pusher->GetComponent<FakeBreakable>(), nullptr);

  GameObject* group = Load("Group");
  ASSERT_NE(group, nullptr);
  EXPECT_NE(group->GetComponent<FakeEmpty>(), nullptr);
  EXPECT_EQ(group->GetComponentsInChildren<FakeBreakable>().size(), 3u);
}

// The JSON block that follows "<!-- example level -->" in the format's documentation.
std::string ExampleFromDocs() {
  std::ifstream in(std::filesystem::path(KNIFE_SOURCE_ASSETS) / "../docs/level-format.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const size_t marker = doc.find("<!-- example level -->");
  const size_t open = doc.find("```json\n", marker);
  const size_t close = doc.find("\n```", open + 8);
  if (marker == std::string::npos || open == std::string::npos || close == std::string::npos)
    return {};
  return doc.substr(open + 8, close - open - 8);
}

TEST_F(TemplateShippedPiecesTest, TheDocumentedExampleLevelLoads) {
  const std::string example = ExampleFromDocs();
  ASSERT_FALSE(example.empty()) << "docs/level-format.md has no example level";
  const engine::Template tpl = MustParse(example, "Levels/example.json");
  GameObject* level = engine::Instantiate(tpl);
  ASSERT_NE(level, nullptr);
  auto* mission = level->GetComponent<FakeMission>();
  ASSERT_NE(mission, nullptr);
  EXPECT_GT(mission->PlayerStartY, 0.0f);
  // A safe near goal and a risky far one, wood to start in, something to cut and something deadly.
  std::vector<int> goals;
  int deadly = 0;
  level->ForEachInHierarchy([&](GameObject& object) {
    if (object.CompareTag("Goal")) goals.push_back(std::stoi(object.name()));
    if (object.CompareTag("DieObstacle") && object.GetComponent<engine::Collider>()) ++deadly;
  });
  EXPECT_EQ(goals, (std::vector<int>{2, 10}));
  EXPECT_GE(deadly, 1);
  EXPECT_FALSE(level->GetComponentsInChildren<FakeBreakable>().empty());
  EXPECT_NE(level->GetComponentInChildren<FakeGem>(), nullptr);

  // Built, it runs: nothing waiting for the knife moves by itself (the stand-in pusher never
  // pushes), kinematic halves without colliders included.
  GameObject* half = level->FindChild("Fruit1/HalfA");
  GameObject* pusher = level->FindChild("Pusher");
  ASSERT_NE(half, nullptr);
  ASSERT_NE(pusher, nullptr);
  const glm::vec3 halfAt = half->transform().position();
  const glm::vec3 pusherAt = pusher->transform().position();
  StepFrames(30);
  EXPECT_EQ(half->transform().position(), halfAt);
  EXPECT_NEAR(glm::distance(pusher->transform().position(), pusherAt), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace test::levels
