// Gems collected by a real knife body flying through their trigger, with the game controller's
// balance, the game screen's gem icon, the sound controller (on a temp "Sounds" folder) and the
// trace that shows sounds and haptics.

#include "support/TempFolder.h"
#include "tests/game/LevelPieceFixture.h"
#include "tests/platform/audio/SoundFiles.h"

#include "game/GameController.h"
#include "game/GemController.h"
#include "game/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "ui/GameScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GemController;

// Tests build only what they need: MakeGameAround for the balance, icon and sounds, MakeGem for
// the target, and Launch for the body that flies through it. Balance changes and trace lines are
// recorded from SetUp on.
class GemControllerTest : public test::LevelPieceTest {
 protected:
  // The sound has to be on disk under the name the collect test looks for, and the trace has to be
  // open before any gem is touched.
  void SetUp() override {
    sounds.Write("Sounds/coin_reward.wav", test::MakeWav(2205));
    ASSERT_TRUE(engine::trace::Open((traceFolder.path() / "trace.jsonl").string()));
    gemChanges =
        GameController::OnGemChanged.Subscribe([this](int gems) { balances.push_back(gems); });
  }
  // The handler points into this fixture, so it must be removed from the static event. Close also
  // runs here when TraceLines has already closed the trace.
  void TearDown() override {
    GameController::OnGemChanged.Unsubscribe(gemChanges);
    engine::trace::Close();
  }

  // The game around the gem: controller, game screen with its gem icon, sounds.
  void MakeGameAround() {
    // The controller is created first, because the next line fetches it through Instance. The icon
    // is then assigned by hand, so the screen needs no other widgets.
    MakeGame(Palette(1));
    game = GameController::Instance();
    engine::GameObject* screen = engine::GameObject::Create("GameScene");
    scene = screen->AddComponent<Qivo::GameScene>();
    scene->imgGem = engine::Ref<engine::Image>(
        engine::GameObject::Create("imgGem", screen)->AddComponent<engine::Image>());
    sound = engine::GameObject::Create("SoundController")->AddComponent<Qivo::SoundController>();
  }

  // A gem inside a level object at the origin, with its collect effect as a child.
  GemController& MakeGem(bool shouldRotate = false) {
    // The gem needs a parent of its own: on collection the effect moves up to that object, and the
    // collect test compares against it.
    level = engine::GameObject::Create("Level");
    engine::GameObject* object = engine::GameObject::Create("Gem", level);
    auto* trigger = object->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    auto* gem = object->AddComponent<GemController>();
    gem->shouldRotate = shouldRotate;
    gem->collectParticle = engine::Ref<engine::ParticleSystem>(&MakeEffect("Collect", object));
    return *gem;
  }

  // A body flying along x through the origin, its own collider and a blade child both tagged
  // `tag`, so both can touch the gem in the same flight.
  engine::Rigidbody& Launch(const std::string& tag) {
    // From x = -3 at 6 units a second and without gravity, the body reaches about x = 3 after one
    // second. That is why the tests check for x beyond 2 as proof that it passed the gem at the
    // origin.
    engine::GameObject* knife = engine::GameObject::Create("Knife");
    knife->SetTag(tag);
    knife->transform().SetPosition({-3.0f, 0.0f, 0.0f});
    knife->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.2f, 0.2f});
    engine::GameObject* blade = engine::GameObject::Create("Blade", knife);
    blade->SetTag(tag);
    blade->transform().SetLocalPosition({0.1f, 0.0f, 0.0f});
    auto* bladeCollider = blade->AddComponent<engine::BoxCollider>();
    bladeCollider->SetSize({0.5f, 0.2f, 0.2f});
    bladeCollider->SetIsTrigger(true);
    auto* body = knife->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({6.0f, 0.0f, 0.0f});
    return *body;
  }

  // The file is closed before it is read, so events after the first call are no longer recorded;
  // call this when the action is over. The fragment is matched as plain text, so its fields must
  // be in the order in which the trace writes them.
  std::vector<std::string> TraceLines(std::string_view fragment) {
    engine::trace::Close();
    std::vector<std::string> found;
    std::istringstream lines(test::ReadBytes(traceFolder.path() / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);)
      if (line.find(fragment) != std::string::npos) found.push_back(line);
    return found;
  }

  test::SoundFolder sounds;
  test::TempFolder traceFolder;
  engine::EventToken gemChanges = 0;
  std::vector<int> balances;
  // These pointers stay null until MakeGameAround or MakeGem fills them. Tests that skip
  // MakeGameAround must use Instance instead of this member.
  GameController* game = nullptr;
  Qivo::GameScene* scene = nullptr;
  Qivo::SoundController* sound = nullptr;
  engine::GameObject* level = nullptr;
};

// The body and the blade both carry the tag and both pass through the trigger, yet the gem may
// count only once: one balance change, one sound and one haptic.
TEST_F(GemControllerTest, KnifeFlyingThroughCollectsItOnceWithEverythingThatGoesWithIt) {
  MakeGameAround();
  GemController& gem = MakeGem();
  engine::ParticleSystem& effect = *gem.collectParticle;
  engine::Rigidbody& knife = Launch("Player");
  StepFrames(1);
  // The size is read before the touch, because the icon pulses on collection and has to return to
  // exactly this value.
  const glm::vec3 iconScale = scene->imgGem->transform().localScale();
  ASSERT_FALSE(effect.isPlaying());

  AdvanceSeconds(1.0);
  ASSERT_GT(knife.position().x, 2.0f) << "the knife did not fly through the gem";
  EXPECT_TRUE(gem.isCollected);
  EXPECT_FALSE(gem.gameObject().activeSelf());
  EXPECT_EQ(game->Gem(), 1);
  EXPECT_EQ(balances, std::vector<int>{1});
  // The effect now lives beside the gem, so it plays on while the gem is gone.
  EXPECT_EQ(effect.gameObject().parent(), level);
  EXPECT_TRUE(effect.gameObject().activeInHierarchy());
  EXPECT_TRUE(effect.isPlaying());

  const auto played = TraceLines(R"("ev":"sound","name":"coin_reward","played":true)");
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(TraceLines(R"("ev":"haptic")").size(), 1u);
  bool foundSource = false;
  // The source is found by the name of its clip, and sources without a clip are skipped. The flag
  // makes the test fail if no source matched, since the checks inside the loop would then never
  // run.
  for (auto* source : sound->gameObject().GetComponents<engine::AudioSource>()) {
    if (!source->clip() || source->clip()->name() != "coin_reward") continue;
    foundSource = true;
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  }
  EXPECT_TRUE(foundSource);
  // The icon pulsed and came back to its size.
  EXPECT_EQ(scene->imgGem->transform().localScale(), iconScale);

  // A late touch of the collected gem counts for nothing.
  gem.OnTriggerEnter(*knife.GetComponent<engine::Collider>());
  // The handler is called by hand because the gem is inactive by now. The balance stays at 1, so
  // the gem itself has to remember that it was collected.
  EXPECT_EQ(game->Gem(), 1);
}

TEST_F(GemControllerTest, ABalanceAtIntMaxStaysThereWhenAGemIsCollected) {
  MakeGameAround();
  game->SetGem(2147483647);
  // Setting the balance raised a change too; clearing it leaves only the one caused by the gem.
  // Even with the value unchanged at the limit, listeners must be told once.
  balances.clear();
  MakeGem();
  Launch("Player");
  AdvanceSeconds(1.0);
  EXPECT_EQ(game->Gem(), 2147483647);
  EXPECT_EQ(balances, std::vector<int>{2147483647});
}

TEST_F(GemControllerTest, GemPulsesTheIconWhenCollected) {
  MakeGameAround();
  GemController& gem = MakeGem();
  engine::Rigidbody& knife = Launch("Player");
  StepFrames(1);
  EXPECT_FALSE(engine::Tweens::IsTweening(&scene->imgGem->transform()));
  while (!gem.isCollected && knife.position().x < 2.0f) StepFrames(1);
  // The loop also ends if the knife gets past the gem without collecting it, so this tells the two
  // apart. Stopping at the moment of collection matters because the pulse is over soon afterwards.
  ASSERT_TRUE(gem.isCollected);
  EXPECT_TRUE(engine::Tweens::IsTweening(&scene->imgGem->transform()));
}

// The tag used here begins with the word Player, so the test also shows that the whole tag must
// match and not just its start.
TEST_F(GemControllerTest, OnlyAColliderTaggedPlayerCollects) {
  MakeGameAround();
  GemController& gem = MakeGem();
  engine::Rigidbody& knife = Launch("PlayerTrigger");
  AdvanceSeconds(1.0);
  ASSERT_GT(knife.position().x, 2.0f);
  EXPECT_FALSE(gem.isCollected);
  EXPECT_TRUE(gem.gameObject().activeSelf());
  EXPECT_EQ(game->Gem(), 0);
  EXPECT_TRUE(balances.empty());
}

// Only the controller exists here, so a missing icon or sound must neither stop the collection nor
// keep the gem from being counted.
TEST_F(GemControllerTest, CollectsWithoutGameSceneOrSoundController) {
  MakeGame(Palette(1));
  GemController& gem = MakeGem();
  Launch("Player");
  AdvanceSeconds(1.0);
  EXPECT_TRUE(gem.isCollected);
  EXPECT_EQ(GameController::Instance()->Gem(), 1);
}

// The name also becomes part of the test's name, so it must be unique and use only letters and
// digits.
struct SpinCase {
  const char* name;
  bool shouldRotate;
  float degrees;  // about y after 0.5 s
  friend void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }
};

class GemSpinTest : public GemControllerTest, public ::testing::WithParamInterface<SpinCase> {};

// Half a turn is 180 degrees a second, so 0.5 s gives 90 about y. The x angle is checked too, to
// show that the gem does not tilt.
TEST_P(GemSpinTest, SpinsHalfATurnPerSecondOnlyWhenAsked) {
  GemController& gem = MakeGem(GetParam().shouldRotate);
  AdvanceSeconds(0.5);
  EXPECT_NEAR(gem.transform().localEulerAngles().y, GetParam().degrees, 0.01f);
  EXPECT_NEAR(gem.transform().localEulerAngles().x, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Spin, GemSpinTest,
                         ::testing::Values(SpinCase{"On", true, 90.0f},
                                           SpinCase{"Off", false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
