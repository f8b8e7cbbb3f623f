// The pieces under assets/Pieces and the example level of docs/level-format.md, loaded the way
// the game loads them (its registrations, layers and tags): they load, and they have what the
// game's code expects of them (layers, tags, halves, references).

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/game/LevelPieceFixture.h"

#include "content/LevelTemplates.h"
#include "game/AddForce.h"
#include "game/BreakableGroup.h"
#include "game/BreakableObstacle.h"
#include "game/GemController.h"
#include "game/Layers.h"
#include "game/LevelMission.h"
#include "platform/io/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefab/TemplateLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace test::levels {
namespace {

using engine::GameObject;

// Pieces in assets/Pieces that the game cannot load yet, with the one error that stops each. No
// level may use them; once the component a piece names is registered it loads, and the test
// below fails until the piece is taken off this list.
const std::map<std::string, std::string> kNotYetBuilt = {
    // The treasure room's key: its component comes with the treasure room.
    {"Key", R"(Pieces/Key.json: Key: unknown component "ChestTreasureKey")"},
};

class TemplateShippedPiecesTest : public LevelPieceTest {
 protected:
  TemplateShippedPiecesTest() {
    Qivo::LevelTemplates::Install();
    Qivo::RegisterGameLayers(world.layers());
  }
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  }
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  GameObject* Load(const std::string& piece) {
    const auto result = loader.LoadTemplate("Pieces/" + piece);
    std::string all;
    for (const auto& e : result.errors) all += e.ToString() + "\n";
    EXPECT_EQ(result.status, engine::LoadStatus::Loaded) << piece << "\n" << all;
    return result.value ? engine::Instantiate(*result.value) : nullptr;
  }
  // Parses `json` as `file`; fails the test with every error when it does not parse.
  engine::Template MustParse(std::string_view json, std::string_view file) {
    auto result = loader.Parse(json, file);
    std::string all;
    for (const auto& e : result.errors) all += e.ToString() + "\n";
    EXPECT_TRUE(result.ok()) << all;
    return result.ok() ? *result.value : engine::Template{};
  }
  int Layer(std::string_view name) { return world.layers().NameToLayer(std::string(name)); }

  engine::TemplateLoader loader{Qivo::LevelTemplates::LoaderConfig()};

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(TemplateShippedPiecesTest, EveryPieceLoadsButTheOnesListedAsNotYetBuilt) {
  LogCapture log;  // a refused piece is logged as broken; that is expected here
  int count = 0;
  for (const auto& file : std::filesystem::directory_iterator(KNIFE_SOURCE_ASSETS "/Pieces")) {
    if (file.path().extension() != ".json") continue;
    ++count;
    const std::string piece = file.path().stem().string();
    if (const auto unbuilt = kNotYetBuilt.find(piece); unbuilt != kNotYetBuilt.end()) {
      const auto result = loader.LoadTemplate("Pieces/" + piece);
      ASSERT_NE(result.status, engine::LoadStatus::Loaded)
          << piece << " loads now: take it off kNotYetBuilt";
      ASSERT_EQ(result.errors.size(), 1u) << piece;
      EXPECT_EQ(result.errors[0].ToString(), unbuilt->second);
      continue;
    }
    EXPECT_NE(Load(piece), nullptr) << file.path();
  }
  EXPECT_GE(count, 9);
}

TEST_F(TemplateShippedPiecesTest, NoLevelUsesAPieceThatIsNotYetBuilt) {
  for (const auto& file : std::filesystem::directory_iterator(KNIFE_SOURCE_ASSETS "/Levels")) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& [piece, error] : kNotYetBuilt)
      EXPECT_EQ(text.str().find("\"piece\": \"" + piece + "\""), std::string::npos)
          << file.path() << " uses " << piece;
  }
}

TEST_F(TemplateShippedPiecesTest, OnlyTheGamesTagsAreAccepted) {
  std::vector<std::string> tags(Qivo::Tags::All.begin(), Qivo::Tags::All.end());
  EXPECT_EQ(Qivo::LevelTemplates::LoaderConfig().tags, tags);
  const auto result = loader.Parse(R"({"name": "L", "tag": "Deadly"})", "Levels/7.json");
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].ToString(), R"(Levels/7.json: L: unknown tag "Deadly")");
  EXPECT_TRUE(loader.Parse(R"({"name": "L", "tag": "DieObstacle"})", "Levels/7.json").ok());
}

TEST_F(TemplateShippedPiecesTest, TheFruitBurstsIntoTwoKinematicHalvesWithCutFaces) {
  GameObject* fruit = Load("Fruit");
  ASSERT_NE(fruit, nullptr);
  EXPECT_EQ(fruit->layer(), Layer(Qivo::Layers::ObstacleTrigger));
  EXPECT_TRUE(fruit->GetComponent<engine::SphereCollider>()->isTrigger());
  auto* breakable = fruit->GetComponent<Qivo::BreakableObstacle>();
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
    EXPECT_EQ(object->layer(), Layer(Qivo::Layers::Default)) << piece;
    EXPECT_EQ(object->tag(), Qivo::Tags::DieObstacle) << piece;
  }
  EXPECT_FALSE(Load("Saw")->GetComponent<engine::MeshCollider>()->points().empty());

  GameObject* goal = Load("Goal");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->layer(), Layer(Qivo::Layers::Default));
  EXPECT_EQ(goal->tag(), Qivo::Tags::Goal);
  EXPECT_EQ(goal->name(), "10");
  EXPECT_NE(goal->GetComponent<engine::MeshRenderer>(), nullptr);  // what the goal flash tints
  EXPECT_FALSE(goal->GetComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_EQ(goal->FindChild("Sign")->GetComponent<engine::TextMesh>()->text(), "x10");

  GameObject* wood = Load("Wood");
  EXPECT_EQ(wood->layer(), Layer(Qivo::Layers::Default));
  const glm::vec3 drawn = wood->GetComponent<engine::MeshRenderer>()->mesh()->bounds().size();
  const glm::vec3 solid = wood->GetComponent<engine::BoxCollider>()->size();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(drawn[axis], solid[axis], 1e-4f) << axis;
}

TEST_F(TemplateShippedPiecesTest, PickupsAndMoversCarryTheirGameComponents) {
  GameObject* gem = Load("Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_TRUE(gem->GetComponent<engine::SphereCollider>()->isTrigger());
  auto* controller = gem->GetComponent<Qivo::GemController>();
  EXPECT_TRUE(controller->shouldRotate);
  EXPECT_EQ(controller->collectParticle.get(),
            gem->FindChild("Sparkle")->GetComponent<engine::ParticleSystem>());

  GameObject* pusher = Load("Pusher");
  ASSERT_NE(pusher, nullptr);
  EXPECT_EQ(pusher->name(), "Pusher");
  auto* body = pusher->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_NE(pusher->GetComponent<Qivo::AddForce>()->Force, glm::vec3(0.0f));
  EXPECT_NE(pusher->GetComponent<Qivo::BreakableObstacle>(), nullptr);

  GameObject* group = Load("Group");
  ASSERT_NE(group, nullptr);
  EXPECT_NE(group->GetComponent<Qivo::BreakableGroup>(), nullptr);
  EXPECT_EQ(group->GetComponentsInChildren<Qivo::BreakableObstacle>().size(), 3u);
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
  MakeGame(Palette(3));  // what the groups and breakables colour themselves from
  GameObject* level = engine::Instantiate(tpl);
  ASSERT_NE(level, nullptr);
  auto* mission = level->GetComponent<Qivo::LevelMission>();
  ASSERT_NE(mission, nullptr);
  EXPECT_GT(mission->PlayerStartY, 0.0f);
  // A safe near goal and a risky far one, wood to start in, something to cut and something deadly.
  std::vector<int> goals;
  int deadly = 0;
  level->ForEachInHierarchy([&](GameObject& object) {
    if (object.CompareTag(Qivo::Tags::Goal)) goals.push_back(std::stoi(object.name()));
    if (object.CompareTag(Qivo::Tags::DieObstacle) && object.GetComponent<engine::Collider>())
      ++deadly;
  });
  EXPECT_EQ(goals, (std::vector<int>{2, 10}));
  EXPECT_GE(deadly, 1);
  EXPECT_FALSE(level->GetComponentsInChildren<Qivo::BreakableObstacle>().empty());
  EXPECT_NE(level->GetComponentInChildren<Qivo::GemController>(), nullptr);

  // Built, it runs: the kinematic halves wait for the knife, and the pusher stays put until its
  // delay is over, then rises.
  GameObject* half = level->FindChild("Fruit1/HalfA");
  GameObject* pusher = level->FindChild("Pusher");
  ASSERT_NE(half, nullptr);
  ASSERT_NE(pusher, nullptr);
  const glm::vec3 halfAt = half->transform().position();
  const glm::vec3 pusherAt = pusher->transform().position();
  AdvanceSeconds(0.4);  // its delay is 0.5 s
  EXPECT_NEAR(glm::distance(pusher->transform().position(), pusherAt), 0.0f, 1e-4f);
  AdvanceSeconds(0.6);
  EXPECT_EQ(half->transform().position(), halfAt);
  EXPECT_GT(pusher->transform().position().y, pusherAt.y + 0.01f);
}

}  // namespace
}  // namespace test::levels
