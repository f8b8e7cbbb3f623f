// Breakable obstacles, the groups that cheer when cleared and the palette colouring, on real
// physics bodies in a headless world.

#include "support/LogCapture.h"
#include "tests/game/LevelPieceFixture.h"

#include "game/BreakableGroup.h"
#include "game/BreakableObstacle.h"
#include "game/RandomColor.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "ui/GameScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Qivo::BreakableGroup;
using Qivo::BreakableObstacle;
using Qivo::RandomColor;

// Drives obstacles, groups and colourers through real frames and physics steps, then reads back
// velocities, materials, counters and cheer texts. A test builds a game with a palette where
// colours matter, adds its components and obstacles, and steps at least one frame so that they set
// themselves up before anything is exploded. Explosion raises OnBreak, which a group takes over to
// count breaks and show a cheer. Random picks are foretold by drawing from a copy of the world's
// generator, and palette materials are recognised by the number in their name.
class BreakableTest : public test::LevelPieceTest {
 protected:
  // The game screen with both cheer slots, so a test can read which cheers were shown.
  Qivo::GameScene& MakeGameScene() {
    engine::GameObject* root = engine::GameObject::Create("GameScene");
    auto* scene = root->AddComponent<Qivo::GameScene>();
    scene->txtPerfect1 = engine::Ref<engine::Text>(
        engine::GameObject::Create("txtPerfect1", root)->AddComponent<engine::Text>());
    scene->txtPerfect2 = engine::Ref<engine::Text>(
        engine::GameObject::Create("txtPerfect2", root)->AddComponent<engine::Text>());
    return *scene;
  }

  // What the next Range(0, 9) of the world's generator will give, without drawing it.
  int NextCheerIndex() {
    // Drawing from a copy leaves the world's generator where it was, so the group's own draw gives
    // the same number. That holds only while nothing else draws in between, so call this just
    // before the last break. The upper bound is exclusive: nine cheers give 0 to 8.
    engine::RandomGenerator copy = world.random();
    return copy.Range(0, static_cast<int>(BreakableGroup::cheering.size()));
  }

  // One step after the burst: each half going up at 5 m/s less a step of gravity, the first to
  // the right and the second to the left at 3 m/s, and neither towards nor away from the camera.
  static void ExpectFlyingApartSideways(const BreakableObstacle& obstacle) {
    EXPECT_NEAR(obstacle.part1->velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(obstacle.part2->velocity().x, -3.0f, 1e-3f);
    for (const auto& half : {obstacle.part1, obstacle.part2}) {
      // The 250 N upwards gives 5 m/s in one step and gravity takes off 9.81 * 0.02 = 0.196,
      // leaving about 4.80 m/s. This fits only when exactly one step has run since the burst.
      EXPECT_NEAR(half->velocity().y, 5.0f - 9.81f * 0.02f, 1e-3f);
      EXPECT_NEAR(half->velocity().z, 0.0f, 1e-4f);
    }
  }

  // The palette index of a material made by Palette(), or -1 for any other.
  static int PaletteIndex(const std::shared_ptr<engine::Material>& material) {
    // Relies on Palette() naming its materials by index. The null and empty checks come first
    // because stoi throws on text that does not start with a number.
    if (!material || material->name().empty()) return -1;
    return std::stoi(material->name());
  }
};

TEST_F(BreakableTest, ExplosionFreesTheHalvesWithOneStepOfForceAndRaisesOnce) {
  BreakableObstacle& obstacle = MakeObstacle("Obstacle");
  engine::ParticleSystem* burst = &MakeEffect("Burst", &obstacle.gameObject());
  int breaks = 0;
  obstacle.OnBreak.Add([&] { ++breaks; });
  // The frames before the break let the obstacle find its collider and show that the burst does
  // not start by itself.
  StepFrames(3);
  // An ASSERT, because the collider is dereferenced further down.
  ASSERT_TRUE(obstacle.collider);
  EXPECT_EQ(obstacle.breakForce, glm::vec3(150.0f, 250.0f, 0.0f));
  EXPECT_FALSE(burst->isPlaying());

  obstacle.Explosion();
  // The effects are read with no step in between: Explosion disables the collider, frees the
  // halves, starts the burst and raises the event before it returns.
  EXPECT_FALSE(obstacle.collider->enabled());
  EXPECT_FALSE(obstacle.part1->isKinematic());
  EXPECT_FALSE(obstacle.part2->isKinematic());
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_EQ(breaks, 1);
  // The subscribers are dropped once the event has been raised, so a handler meant for a later
  // break has to be added again.
  EXPECT_FALSE(obstacle.OnBreak.HasSubscribers());

  // A force, not an impulse: one 0.02 s step of 150 N on 1 kg is 3 m/s across the screen.
  physics().FixedStep(0.02f);
  ExpectFlyingApartSideways(obstacle);

  // The blade touching it again in the same flight changes nothing.
  obstacle.OnBreak.Add([&] { ++breaks; });
  // A fresh handler was added just above, so a count that stays at 1 shows that the second call is
  // ignored, not merely unheard.
  obstacle.Explosion();
  physics().FixedStep(0.02f);
  EXPECT_EQ(breaks, 1);
  // A second push would have brought this to 6 m/s. Gravity acts on y alone, so x still shows the
  // single push after another step.
  EXPECT_NEAR(obstacle.part1->velocity().x, 3.0f, 1e-3f);
  EXPECT_NEAR(obstacle.part2->velocity().x, -3.0f, 1e-3f);
}

TEST_F(BreakableTest, TheHalvesFlyApartSidewaysAndTumbleTheirCutFacesToTheCamera) {
  BreakableObstacle& obstacle = MakeObstacle("Fruit");
  StepFrames(1);
  obstacle.Explosion();
  physics().FixedStep(0.02f);
  ExpectFlyingApartSideways(obstacle);
  // The first half is the right one: its cut face looks left (-x) and turns towards the camera
  // (-z) as it spins about y; the left half mirrors it.
  EXPECT_LT(obstacle.part1->angularVelocity().y, -1.0f);
  EXPECT_GT(obstacle.part2->angularVelocity().y, 1.0f);
  // Twelve more steps make 0.26 s of flight in all, time enough for the spin to show as a clear
  // turn.
  for (int step = 0; step < 12; ++step) physics().FixedStep(0.02f);
  // Turns the local direction of the cut face into world space. It starts with z = 0, and z below
  // -0.5 means it has swung more than 30 degrees towards the camera.
  const glm::vec3 face1 = obstacle.part1->transform().rotation() * glm::vec3(-1.0f, 0.0f, 0.0f);
  const glm::vec3 face2 = obstacle.part2->transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_LT(face1.z, -0.5f) << "the right half's cut face turns to the camera";
  EXPECT_LT(face2.z, -0.5f) << "so does the left half's";
}

TEST_F(BreakableTest, TheJuiceBurstsInTheColourOfTheFruitsOutside) {
  BreakableObstacle& obstacle = MakeObstacle("Fruit");
  engine::ParticleSystem& juice = MakeEffect("Juice", &obstacle.gameObject());
  const glm::vec4 peel{0.2f, 0.7f, 0.3f, 1.0f};
  // Set before the break, since the juice takes its colour from the outer material the fruit is
  // wearing.
  obstacle.SetOutsideMaterial(engine::Material::Create(peel, "green"));
  StepFrames(1);
  obstacle.Explosion();
  EXPECT_EQ(juice.settings.startColor, peel);
  const glm::vec4 alt = juice.settings.startColorAlt;
  // A shade nearer to white raises red and green together, so both are compared with the peel, and
  // green must still lead for the hue to survive.
  EXPECT_GT(alt.y, peel.y) << "the second colour is a paler shade of the same";
  EXPECT_GT(alt.x, peel.x);
  EXPECT_LT(alt.x, alt.y) << "still green";
}

TEST_F(BreakableTest, MaterialsGoToTheCutFacesOrToTheHalvesThemselves) {
  engine::GameObject* object = engine::GameObject::Create("Obstacle");
  // The first half has a cut-face child and the second has none, so one obstacle covers both
  // situations.
  BreakableObstacle& obstacle = MakeObstacleOn(*object, /*secondHasInside=*/false);
  const auto inside = engine::Material::Create(glm::vec4(1.0f), "inside");
  const auto outside = engine::Material::Create(glm::vec4(1.0f), "outside");

  // Both setters act at once, so no frame is stepped in this test.
  obstacle.SetInsideMaterial(inside);
  EXPECT_EQ(Inside(obstacle.part1).sharedMaterial(), inside);
  EXPECT_EQ(Outside(obstacle.part1).sharedMaterial(), original);
  // A half without a cut-face child keeps what it had.
  EXPECT_EQ(Outside(obstacle.part2).sharedMaterial(), original);

  obstacle.SetOutsideMaterial(outside);
  EXPECT_EQ(Outside(obstacle.part1).sharedMaterial(), outside);
  EXPECT_EQ(Outside(obstacle.part2).sharedMaterial(), outside);
  // Painting the outside must not spill over onto the cut face that was painted before it.
  EXPECT_EQ(Inside(obstacle.part1).sharedMaterial(), inside);
}

TEST_F(BreakableTest, GroupPaintsCutFacesInTurnInHierarchyOrderSkippingInactiveOnes) {
  // Two materials for five active obstacles make the wrap visible: they get 0, 1, 0, 1, 0.
  MakeGame(Palette(2));
  engine::GameObject* root = engine::GameObject::Create("Group");
  // The group's own object counts, nested obstacles come right after their parent, inactive
  // ones are left out.
  BreakableObstacle& own = MakeObstacleOn(*root);
  // Added before most of the obstacles exist, which works because the group gathers them when the
  // first frame runs and not when it is added.
  auto* group = root->AddComponent<BreakableGroup>();
  BreakableObstacle& a = MakeObstacle("A", root);
  BreakableObstacle& nested = MakeObstacle("A1", &a.gameObject());
  BreakableObstacle& inactive = MakeObstacle("Off", root);
  // Must be switched off before the first frame, or the group would gather it.
  inactive.gameObject().SetActive(false);
  BreakableObstacle& b = MakeObstacle("B", root);
  BreakableObstacle& c = MakeObstacle("C", root);

  StepFrames(1);
  const std::vector<BreakableObstacle*> expected = {&own, &a, &nested, &b, &c};
  // An ASSERT, so that a short list cannot be indexed past its end in the loop.
  ASSERT_EQ(group->obstacles.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("obstacle " + std::to_string(k));
    EXPECT_EQ(group->obstacles[k].get(), expected[k]);
    // The inactive obstacle takes no turn: B, which follows it, is fourth in the list and gets 3 %
    // 2 = 1.
    EXPECT_EQ(PaletteIndex(Inside(expected[k]->part1).sharedMaterial()), static_cast<int>(k % 2));
    EXPECT_EQ(PaletteIndex(Inside(expected[k]->part2).sharedMaterial()), static_cast<int>(k % 2));
    EXPECT_EQ(Outside(expected[k]->part1).sharedMaterial(), original);
  }
  EXPECT_EQ(Inside(inactive.part1).sharedMaterial(), original);
}

struct CheerCase {
  const char* name;
  int obstacles;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const CheerCase& c, std::ostream* os) { *os << c.name; }
};

class GroupCheerTest : public BreakableTest, public ::testing::WithParamInterface<CheerCase> {};

TEST_P(GroupCheerTest, CheersOnceWhenTheLastObstacleBreaks) {
  MakeGame(Palette(1));
  Qivo::GameScene& scene = MakeGameScene();
  engine::GameObject* root = engine::GameObject::Create("Group");
  auto* group = root->AddComponent<BreakableGroup>();
  std::vector<BreakableObstacle*> obstacles;
  for (int i = 0; i < GetParam().obstacles; ++i)
    obstacles.push_back(&MakeObstacle("O" + std::to_string(i), root));
  StepFrames(1);

  // Breaks all but the last obstacle. With a single obstacle the body never runs, and the first
  // break is already the one that cheers.
  for (int i = 0; i + 1 < GetParam().obstacles; ++i) {
    obstacles[i]->Explosion();
    obstacles[i]->Explosion();  // a second touch of a broken one is not another break
    StepFrames(2);
    EXPECT_EQ(group->breakCount, i + 1);
    EXPECT_EQ(scene.txtPerfect1->text(), "") << "cheered after break " << i + 1;
  }

  // Taken after the earlier breaks, so that any draw made during them is already behind the
  // generator.
  const int pick = NextCheerIndex();
  obstacles.back()->Explosion();
  StepFrames(2);
  EXPECT_EQ(group->breakCount, GetParam().obstacles);
  EXPECT_EQ(scene.txtPerfect1->text(), BreakableGroup::cheering[pick]);
  EXPECT_TRUE(scene.txtPerfect1->gameObject().activeSelf());
  // The second slot stays empty, so one cleared group shows one cheer and not two.
  EXPECT_EQ(scene.txtPerfect2->text(), "");
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, GroupCheerTest,
                         ::testing::Values(CheerCase{"OfThree", 3}, CheerCase{"OfOne", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BreakableTest, CheerIsDrawnUniformlyFromTheNineInTheirOrder) {
  const std::vector<std::string_view> texts(BreakableGroup::cheering.begin(),
                                            BreakableGroup::cheering.end());
  // The order is checked as well as the words, because the drawn index picks by position: swapping
  // two entries would change which cheer a given draw shows.
  EXPECT_EQ(texts, (std::vector<std::string_view>{"Epic!", "Impressive!", "Awesome!", "Beautiful!",
                                                  "Incredible!", "Wonderful!", "Marvelous!",
                                                  "Fantastic!", "Brilliant!"}));
  MakeGame(Palette(1));
  Qivo::GameScene& scene = MakeGameScene();
  // Many one-obstacle groups: each cheer is the generator's next index into the list, and the
  // whole range, both ends included, comes up.
  std::vector<int> seen(BreakableGroup::cheering.size(), 0);
  // Sixty rounds give each of the nine cheers between six and seven turns on average. Each round
  // has its own one-obstacle group, so every explosion clears a group.
  for (int round = 0; round < 60; ++round) {
    engine::GameObject* root = engine::GameObject::Create("Group");
    root->AddComponent<BreakableGroup>();
    BreakableObstacle& obstacle = MakeObstacle("O", root);
    StepFrames(1);
    const int pick = NextCheerIndex();
    scene.Reset();
    // Emptied so that the cheer of the round before cannot pass for this one when the same index
    // comes up twice.
    scene.txtPerfect1->SetText("");
    obstacle.Explosion();
    // Read with no frame in between: the cheer is shown within the Explosion call itself.
    ASSERT_EQ(scene.txtPerfect1->text(), BreakableGroup::cheering[pick]) << "round " << round;
    ++seen[pick];
    engine::Destroy(root);
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 0) << BreakableGroup::cheering[i];
}

TEST_F(BreakableTest, GroupTakesTheBreakEventOverFromEarlierHandlers) {
  MakeGame(Palette(1));
  engine::GameObject* root = engine::GameObject::Create("Group");
  auto* group = root->AddComponent<BreakableGroup>();
  BreakableObstacle& obstacle = MakeObstacle("O", root);
  int earlier = 0;
  // Added before the first frame, in which the group replaces the handlers with its own. That
  // order is what this test is about.
  obstacle.OnBreak.Add([&] { ++earlier; });
  StepFrames(1);

  obstacle.Explosion();
  EXPECT_EQ(earlier, 0);
  EXPECT_EQ(group->breakCount, 1);
}

TEST_F(BreakableTest, GroupWithoutAPaletteStillCountsBreaksAndLogsOnce) {
  // Started before the game is made, so that messages logged during setup are caught too.
  test::LogCapture log;
  MakeGame({});
  engine::GameObject* root = engine::GameObject::Create("Group");
  auto* group = root->AddComponent<BreakableGroup>();
  BreakableObstacle& obstacle = MakeObstacle("O", root);
  StepFrames(1);

  // Counted before the break, so this covers the painting alone: one message, and the cut faces
  // keep the material they had.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("palette"));
  EXPECT_EQ(Inside(obstacle.part1).sharedMaterial(), original);
  obstacle.Explosion();
  EXPECT_EQ(group->breakCount, 1);
}

// One row of the table: a palette size and a start index go in, the painted indices and the index
// left behind come out. The length of `expected` also sets how many obstacles are built.
struct OutsideCase {
  const char* name;
  int paletteSize;
  int matStartIndex;
  std::vector<int> expected;  // palette index of each obstacle's outer material
  // The index after the last one used, wrapped: starting at 1 with three obstacles and two
  // materials gives (1 + 3) % 2 = 0.
  int endIndex;
  bool warns;
  friend void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }
};

class RandomColorTest : public BreakableTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(RandomColorTest, PaintsOuterMaterialsFromTheStartIndexWrapping) {
  const OutsideCase& c = GetParam();
  test::LogCapture log;
  MakeGame(Palette(c.paletteSize));
  engine::GameObject* root = engine::GameObject::Create("Row");
  auto* colour = root->AddComponent<RandomColor>();
  // Set before the first frame, since that is when the row is painted.
  colour->matStartIndex = c.matStartIndex;
  std::vector<BreakableObstacle*> obstacles;
  for (size_t i = 0; i < c.expected.size(); ++i)
    obstacles.push_back(&MakeObstacle("O" + std::to_string(i), root));
  // An inactive obstacle at the end of the row. If it took a turn, the end index would be one
  // further on: 1 instead of 0 for FromOneOverThree.
  MakeObstacle("Off", root).gameObject().SetActive(false);
  StepFrames(1);

  for (size_t k = 0; k < obstacles.size(); ++k) {
    SCOPED_TRACE("obstacle " + std::to_string(k));
    EXPECT_EQ(PaletteIndex(Outside(obstacles[k]->part1).sharedMaterial()), c.expected[k]);
    EXPECT_EQ(PaletteIndex(Outside(obstacles[k]->part2).sharedMaterial()), c.expected[k]);
    EXPECT_EQ(Inside(obstacles[k]->part1).sharedMaterial(), original);
  }
  EXPECT_EQ(colour->matStartIndex, c.endIndex);
  // A start index within the palette must log nothing at all, and one beyond it logs a single
  // line.
  EXPECT_EQ(log.lines.size(), c.warns ? 1u : 0u);
}

// The last row starts at 5 with only two materials: it paints 1 then 0, as 5 % 2 and 6 % 2 give,
// and leaves 7 % 2 = 1 behind along with a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, RandomColorTest,
    ::testing::Values(OutsideCase{"FromOneOverThree", 2, 1, {1, 0, 1}, 0, false},
                      OutsideCase{"FromZeroOverFive", 3, 0, {0, 1, 2, 0, 1}, 2, false},
                      OutsideCase{"StartBeyondThePalette", 2, 5, {1, 0}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
