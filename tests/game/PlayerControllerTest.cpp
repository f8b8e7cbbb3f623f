// The knife: which taps launch it, the launch itself and its sound cycle, the spin brake, and
// what its blade and body do on contact (stick, cut, die, goal, bump), with the sounds, haptics
// and trace events each contact gives. Contacts whose exact geometry would make a test fragile
// are handed to the knife's public handlers with real colliders.

#include "support/GameTest.h"

#include "game/GoalFlash.h"
#include "platform/core/Clock.h"
#include "platform/physics/Collision.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GameState;
using Qivo::PlayerController;

// The exact text of a sound's trace event. `played` is false when the sound was asked for but the
// sound controller held it back, so the tests can tell a refused sound from one never requested.
std::string Sound(const std::string& name, bool played) {
  return R"({"ev":"sound","name":")" + name + R"(","played":)" + (played ? "true" : "false") + "}";
}

// Most tests launch the knife, then call its contact handlers directly with pieces placed at y =
// 9, so that the order and the frame of each contact are chosen by the test and not by the
// physics.
class PlayerControllerTest : public test::LevelLoopTest {
 protected:
  // The loop started and READY, the knife resting in the first level's plank.
  void StartReady() {
    // The 40 frames give the knife time to drop and stick. Tests that start from here rely on a
    // kinematic body in state READY.
    BuildLoop();
    StepFrames(1);
    RaiseGameReady();
    StepFrames(40);
    ASSERT_TRUE(body().isKinematic()) << "the knife should rest in the plank";
  }
  // READY, then one tap: PLAY and the knife in the air, `frames` after the tap.
  void LaunchAndWait(int frames) {
    // A frame is 1/60 s, so 15 frames put the knife 0.25 s after its launch, past the 0.2 s in
    // which it ignores wood. Tests that expect a stick need at least that much.
    StartReady();
    Tap();
    ASSERT_EQ(state(), GameState::PLAY);
    StepFrames(frames);
  }
  engine::Collider& Plank() const {
    return *levels->lv->gameObject().FindChild("Plank")->GetComponent<engine::Collider>();
  }
  // Matches a plain substring of the event text and keeps the order, so "hit_" catches several
  // sounds at once and "launch" one kind of knife event.
  static std::vector<std::string> Filter(const std::vector<std::string>& events,
                                         std::string_view fragment) {
    std::vector<std::string> found;
    for (const std::string& e : events)
      if (e.find(fragment) != std::string::npos) found.push_back(e);
    return found;
  }
};

class PlayerControllerRefusedTapTest : public PlayerControllerTest,
                                       public ::testing::WithParamInterface<GameState> {};

TEST_P(PlayerControllerRefusedTapTest, ATapOutsideReadyAndPlayNeitherLaunchesNorChangesTheState) {
  StartLoop();
  // NONE is the state the loop starts in, so nothing is raised for it. WIN and LOSE are reached by
  // way of READY and PLAY, as in a real game.
  if (GetParam() != GameState::NONE) {
    RaiseGameReady();
    game->SetState(GameState::PLAY);
    game->SetState(GetParam());
  }
  // With the knife itself ready, the state is the only thing left that can refuse the tap.
  ASSERT_TRUE(knife->isPlayerReady());
  test::TraceCapture trace;
  // Press and release are queued in separate frames because the knife acts on the release; the
  // drag can then be set just before that frame.
  pointer.QueuePress(pointer.screenCentre(), engine::PointerSource::Touch);
  StepFrames(1);
  // The refused release ends the knife's frame: the spin rule does not run either.
  body().SetAngularDrag(1.5f);
  pointer.QueueRelease(pointer.screenCentre(), engine::PointerSource::Touch);
  StepFrames(1);
  // The spin rule sets the drag to either 0.05 or 6, so 1.5 survives only if the rule did not run
  // at all.
  EXPECT_FLOAT_EQ(body().angularDrag(), 1.5f);
  // A few more frames, so that a launch or spin arriving late would still be noticed.
  StepFrames(3);
  EXPECT_EQ(state(), GetParam());
  EXPECT_TRUE(body().isKinematic());
  EXPECT_EQ(knife->jumpCount(), 0);
  EXPECT_TRUE(trace.Events("state").empty());
  EXPECT_TRUE(Filter(trace.Events("knife"), "launch").empty());
}

INSTANTIATE_TEST_SUITE_P(States, PlayerControllerRefusedTapTest,
                         ::testing::Values(GameState::NONE, GameState::WIN, GameState::LOSE),
                         [](const auto& info) {
                           // Names each case after its state, so a failure reads as WIN or LOSE
                           // instead of an index.
                           return std::string(Qivo::GameStateName(info.param));
                         });

// One tap must do both things, move the state to PLAY and launch, without a second tap in between.
// Two frames later, about 0.033 s, the delayed spin has been applied and turns the knife towards
// positive z.
TEST_F(PlayerControllerTest, TheFirstTapInReadyStartsTheLevelAndLaunchesTheKnife) {
  StartReady();
  test::TraceCapture trace;
  Tap();
  EXPECT_EQ(state(), GameState::PLAY);
  EXPECT_FALSE(start->isShown());
  EXPECT_FALSE(body().isKinematic());
  // The velocity change is the launch's own; the spin follows 0.02 s later.
  EXPECT_EQ(body().velocity(), knife->jumpForce);
  EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f));
  StepFrames(2);
  EXPECT_GT(body().angularVelocity().z, 0.0f);
  EXPECT_EQ(trace.Events("knife"),
            std::vector<std::string>{R"({"ev":"knife","what":"launch","object":"Knife"})"});
}

// The cycle is five launches long: whoosh_0 twice, then 1, 2 and 3. Seven taps show one full round
// and the start of the next, and `jumpCount` wraps with it, ending at 7 - 5 = 2 and not at 7.
TEST_F(PlayerControllerTest, LaunchSoundsCycleWithTheFirstWhooshTwice) {
  bare = {0};
  BuildLoop();
  StepFrames(10);
  RaiseGameReady();
  test::TraceCapture trace;
  for (int i = 0; i < 7; ++i) {
    Tap();
    StepFrames(4);  // past the sound controller's gap
  }
  std::vector<std::string> expected;
  for (const char* name :
       {"whoosh_0", "whoosh_0", "whoosh_1", "whoosh_2", "whoosh_3", "whoosh_0", "whoosh_0"})
    expected.push_back(Sound(name, true));
  EXPECT_EQ(Filter(trace.Events("sound"), "whoosh"), expected);
  EXPECT_EQ(knife->jumpCount(), 2);
}

// The same contact is tried three times: at 0.15 s it is ignored, at 0.25 s it sticks, and
// straight after that it is ignored again. So the trace must hold a single stick.
TEST_F(PlayerControllerTest, WoodIsIgnoredForTwoTenthsOfASecondAfterALaunch) {
  LaunchAndWait(9);  // 0.15 s after the launch
  test::TraceCapture trace;
  knife->HandleOn_CutTriggerEnter(Plank());
  EXPECT_FALSE(body().isKinematic());
  StepFrames(6);  // 0.25 s
  knife->HandleOn_CutTriggerEnter(Plank());
  EXPECT_TRUE(body().isKinematic());
  EXPECT_EQ(body().velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f));
  // The stick restarts the 0.2 s: touching the same wood again at once does nothing more.
  knife->HandleOn_CutTriggerEnter(Plank());
  StepFrames(1);  // the thunk sounds at the end of its frame
  EXPECT_EQ(trace.Events("knife"),
            std::vector<std::string>{R"({"ev":"knife","what":"stick","object":"Plank"})"});
  EXPECT_EQ(Filter(trace.Events("sound"), "hit_brick"),
            std::vector<std::string>{Sound("hit_brick", true)});
}

// The trace starts before the knife first comes to rest, so it records both sticks: the silent one
// in READY and the landing in PLAY.
TEST_F(PlayerControllerTest, StickingIsSilentInReadyAndSoundsInPlay) {
  test::TraceCapture trace;
  StartReady();
  Tap();
  // The body is kinematic both before the launch and after the landing; only a kinematic frame
  // after a free one counts as a landing. The loop gives up after 240 frames, 4 s.
  bool left = false;
  for (int frame = 0; frame < 240; ++frame) {
    StepFrames(1);
    left = left || !body().isKinematic();
    if (left && body().isKinematic()) break;
  }
  ASSERT_TRUE(left && body().isKinematic()) << "the knife never landed";
  EXPECT_EQ(Filter(trace.Events("knife"), "stick"),
            (std::vector<std::string>{R"({"ev":"knife","what":"stick","object":"Plank"})",
                                      R"({"ev":"knife","what":"stick","object":"Plank"})"}));
  EXPECT_EQ(Filter(trace.Events("sound"), "hit_brick"),
            std::vector<std::string>{Sound("hit_brick", true)})
      << "only the landing in PLAY sounds";
}

TEST_F(PlayerControllerTest, CutsScoreAndSlowTheKnifeAndOnlyASoundThatPlayedGivesAHaptic) {
  LaunchAndWait(6);
  test::TraceCapture trace;
  // Taken before the cuts, as each one scales the velocity the one before it left.
  const glm::vec3 v = body().velocity();
  ASSERT_GT(v.x, 0.0f);
  std::vector<engine::Collider*> cut;
  for (const char* name : {"A", "B", "C"}) cut.push_back(&Breakable(name, {0, 9, 0}));
  // Three in one frame: the sound controller's gap lets only the first sound through.
  for (engine::Collider* obstacle : cut) knife->HandleOn_CutTriggerEnter(*obstacle);
  EXPECT_EQ(game->Score(), 3);
  const glm::vec3 after = body().velocity();
  // Every cut keeps 0.9 of x and 0.95 of y, so three leave about 0.729 and 0.857 of them. The
  // nested products repeat the knife's own order of multiplication and so its rounding.
  EXPECT_FLOAT_EQ(after.x, 0.9f * (0.9f * (0.9f * v.x)));
  EXPECT_FLOAT_EQ(after.y, 0.95f * (0.95f * (0.95f * v.y)));
  for (engine::Collider* obstacle : cut)
    EXPECT_TRUE(obstacle->GetComponent<Qivo::BreakableObstacle>()->isBroken());
  EXPECT_FALSE(body().isKinematic()) << "the blade passes through";
  EXPECT_EQ(trace.Events("sound"),
            (std::vector<std::string>{Sound("hit_slice", true), Sound("hit_slice", false),
                                      Sound("hit_slice", false)}));
  // Three cuts but one haptic: it depends on the sound having played, not on the cut.
  EXPECT_EQ(trace.Events("haptic").size(), 1u);
  EXPECT_EQ(trace.Events("knife"),
            (std::vector<std::string>{R"({"ev":"knife","what":"cut","object":"A"})",
                                      R"({"ev":"knife","what":"cut","object":"B"})",
                                      R"({"ev":"knife","what":"cut","object":"C"})"}));
}

TEST_F(PlayerControllerTest, OnlyBreakablesOnTheirLayerAndWoodCountForTheBlade) {
  LaunchAndWait(15);
  engine::Collider& plain = Breakable("NotBreakable", {0, 9, 0});
  Qivo::BreakableObstacle* breakable = plain.GetComponent<Qivo::BreakableObstacle>();
  // Leaves an object that is set up like a breakable but lacks the component. The destruction
  // takes effect at the end of the frame, so a frame has to pass before the contact.
  engine::Destroy(breakable);
  // Untagged like the wood pieces, but on the player's layer, so it must not count as wood. At
  // 0.25 s after the launch real wood would stick, which gives the check for a free body its
  // meaning.
  engine::Collider& player = Piece("OtherKnife", "Untagged", {0, 9, 0});
  player.gameObject().SetLayer(engine::LayerMask::NameToLayer(Qivo::Layers::Player));
  StepFrames(1);
  knife->HandleOn_CutTriggerEnter(plain);
  knife->HandleOn_CutTriggerEnter(player);
  EXPECT_EQ(game->Score(), 0);
  EXPECT_FALSE(body().isKinematic());
  EXPECT_EQ(state(), GameState::PLAY);
}

// `name` is the goal object's name, which the knife reads as a multiplier, and `score` is what 12
// points must become.
struct GoalCase {
  const char* name;
  int score;
};
std::ostream& operator<<(std::ostream& out, const GoalCase& c) {
  return out << '"' << c.name << '"';
}
class PlayerControllerGoalTest : public PlayerControllerTest,
                                 public ::testing::WithParamInterface<GoalCase> {};

TEST_P(PlayerControllerGoalTest, AGoalMultipliesByItsNameAndWinsSixTenthsLaterEvenWhilePaused) {
  LaunchAndWait(15);
  game->SetScore(12);
  engine::Collider& goal = Piece(GetParam().name, "Goal", {0, 9, 0});
  test::TraceCapture trace;
  // The score is multiplied at once and the knife stops being ready, while the state stays PLAY
  // until the delayed win.
  knife->HandleOn_CutTriggerEnter(goal);
  EXPECT_EQ(game->Score(), GetParam().score);
  EXPECT_FALSE(knife->isPlayerReady());
  EXPECT_NE(goal.GetComponent<Qivo::GoalFlash>(), nullptr);
  EXPECT_EQ(state(), GameState::PLAY);

  // The win must run on unscaled time: with the scale at zero, a delay in game time would never
  // end. The steps add up to 0.55 s, still PLAY, and then 0.65 s, past the 0.6 s.
  engine::Time::SetTimeScale(0.0f);
  AdvanceSeconds(0.1);
  // Dead or not, the knife has finished: a deadly touch now changes nothing.
  knife->HandleOn_CutTriggerEnter(Piece("Saw", "DieObstacle", {0, 9, 0}));
  AdvanceSeconds(0.45);
  EXPECT_EQ(state(), GameState::PLAY);
  AdvanceSeconds(0.1);
  EXPECT_EQ(state(), GameState::WIN);
  EXPECT_EQ(game->Score(), GetParam().score);
  EXPECT_TRUE(Filter(trace.Events("sound"), "hit_die_obstacle").empty());
  const std::string name = GetParam().name;
  EXPECT_EQ(trace.Events("knife"),
            (std::vector<std::string>{R"({"ev":"knife","what":"stick","object":")" + name + "\"}",
                                      R"({"ev":"knife","what":"goal","object":")" + name + "\"}"}))
      << "the goal is wood too; the deadly touch after it left no trace";
}

// A sign and surrounding spaces are accepted, so " 3 " gives 36 and "-2" gives -24. "3.0", a word,
// or a number too large for an int counts as no multiplier and leaves 12. At the edges 12 times
// the largest int must stop there and not wrap round.
INSTANTIATE_TEST_SUITE_P(Names, PlayerControllerGoalTest,
                         ::testing::Values(GoalCase{"3", 36}, GoalCase{"+3", 36},
                                           GoalCase{" 3 ", 36}, GoalCase{"-2", -24},
                                           GoalCase{"3.0", 12}, GoalCase{"Goal", 12},
                                           GoalCase{"", 12}, GoalCase{"99999999999", 12},
                                           // A hostile level's goal holds the score at int's edge.
                                           GoalCase{"2147483647", 2147483647},
                                           GoalCase{"-2147483648", -2147483647 - 1}));

// Losing is immediate, unlike the win, which waits 0.6 s.
TEST_F(PlayerControllerTest, ADeadlyObstacleLosesTheLevelOnceAndEndsTheKnife) {
  LaunchAndWait(15);
  test::TraceCapture trace;
  knife->HandleOn_CutTriggerEnter(Piece("Saw", "DieObstacle", {0, 9, 0}));
  EXPECT_EQ(state(), GameState::LOSE);
  EXPECT_FALSE(knife->isPlayerReady());
  EXPECT_TRUE(body().isKinematic()) << "deadly pieces are wood too";
  // A goal reached after that is ignored: no score, no win.
  game->SetScore(4);
  engine::Collider& goal = Piece("10", "Goal", {0, 9, 0});
  knife->HandleOn_CutTriggerEnter(goal);
  AdvanceSeconds(0.7);
  EXPECT_EQ(game->Score(), 4);
  EXPECT_EQ(goal.GetComponent<Qivo::GoalFlash>(), nullptr);
  EXPECT_EQ(state(), GameState::LOSE);
  EXPECT_EQ(trace.Events("knife"),
            (std::vector<std::string>{R"({"ev":"knife","what":"stick","object":"Saw"})",
                                      R"({"ev":"knife","what":"die","object":"Saw"})"}));
  // The stick into the saw's wood gives way: the death is what the player hears.
  EXPECT_EQ(Filter(trace.Events("sound"), "hit_"),
            (std::vector<std::string>{Sound("hit_die_obstacle", true), Sound("hit_brick", false)}));
}

TEST_F(PlayerControllerTest, WoodAndADeadlyPieceInOneFrameSoundTheDeathNotTheThunk) {
  // The end screens are needed here, since the lose screen brings the "level_failed" sound that
  // competes with the others.
  StartLoop(/*withEndScreens=*/true);
  RaiseGameReady();
  Tap();
  ASSERT_EQ(state(), GameState::PLAY);
  StepFrames(15);
  test::TraceCapture trace;
  engine::Collider& wood = Piece("Block", "Untagged", {0, 9, 0});
  engine::Collider& saw = Piece("Saw", "DieObstacle", {0, 9, 0});
  // Contacts of one physics step, the wood's reported first.
  knife->HandleOn_CutTriggerEnter(wood);
  knife->HandleOn_CutTriggerEnter(saw);
  ASSERT_EQ(state(), GameState::LOSE);
  // Lets the frame end, which is when the wood's thunk is asked for and refused. Without this step
  // there would be no "hit_brick" event to check.
  StepFrames(1);
  std::vector<std::string> played;
  for (const std::string& e : trace.Events("sound"))
    if (e.find(R"("played":true)") != std::string::npos) played.push_back(e);
  // The lose screen's "level_failed" opens the death; the thunk and the hit wait their gap out.
  EXPECT_EQ(played, std::vector<std::string>{Sound("level_failed", true)});
  EXPECT_EQ(Filter(trace.Events("sound"), "hit_brick"),
            std::vector<std::string>{Sound("hit_brick", false)});
}

// The body, unlike the blade, does not stick: wood stops its spin and leaves x and y of its
// velocity as they were. Both collisions are built by hand, with the spin set to 5 before each so
// that a change shows.
TEST_F(PlayerControllerTest, TheBodyBouncesOffWoodWithoutSpinAndNothingElse) {
  LaunchAndWait(15);
  test::TraceCapture trace;
  body().SetAngularVelocity({0.0f, 0.0f, 5.0f});
  const glm::vec3 v = body().velocity();
  engine::Collision wood;
  wood.gameObject = &Plank().gameObject();
  wood.collider = &Plank();
  knife->HandleOn_BodyCollisionEnter(wood);
  EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(body().velocity(), glm::vec3(v.x, v.y, 0.0f));

  body().SetAngularVelocity({0.0f, 0.0f, 5.0f});
  engine::Collider& obstacle = Breakable("Melon", {0, 9, 0});
  engine::Collision other;
  other.gameObject = &obstacle.gameObject();
  other.collider = &obstacle;
  knife->HandleOn_BodyCollisionEnter(other);
  EXPECT_EQ(body().angularVelocity().z, 5.0f) << "only wood stops the spin";
  EXPECT_EQ(trace.Events("knife"),
            std::vector<std::string>{R"({"ev":"knife","what":"bump","object":"Plank"})"});
  EXPECT_EQ(Filter(trace.Events("sound"), "hit_wood"),
            std::vector<std::string>{Sound("hit_wood", true)});
}

// Angle and spin are set to values a launch would not leave by chance, so that each has to be
// cleared by `Reset`. The state is not part of it: the game is still in PLAY afterwards.
TEST_F(PlayerControllerTest, ResetPutsTheKnifeBackUnreadyAndDynamicAndItIgnoresContactsThen) {
  LaunchAndWait(15);
  knife->transform().SetEulerAngles({0.0f, 0.0f, 123.0f});
  body().SetAngularVelocity({0.0f, 0.0f, 3.0f});
  knife->Reset();
  EXPECT_FALSE(knife->isPlayerReady());
  EXPECT_FALSE(body().isKinematic());
  EXPECT_EQ(body().velocity(), glm::vec3(0.0f));
  EXPECT_EQ(knife->transform().position(), kKnifeOrigin);
  EXPECT_NEAR(knife->transform().eulerAngles().z, 0.0f, 1e-3f);
  EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f)) << "the spin is cleared";

  // Either contact would leave a mark on a ready knife, the first a point and the second a lost
  // level.
  knife->HandleOn_CutTriggerEnter(Breakable("Melon", {0, 9, 0}));
  knife->HandleOn_CutTriggerEnter(Piece("Saw", "DieObstacle", {0, 9, 0}));
  EXPECT_EQ(game->Score(), 0);
  EXPECT_EQ(state(), GameState::PLAY);
  Tap();
  // The 1 is from the launch before the reset, which leaves the count alone; a tap that got
  // through would make it 2.
  EXPECT_EQ(knife->jumpCount(), 1) << "an unready knife takes no taps";
}

TEST_F(PlayerControllerTest, AResetRightAfterATapStandsTheKnifeUprightWithoutTheLateSpin) {
  StartReady();
  // The tap's spin impulse is due 0.02 s after the launch; the reset comes before it.
  pointer.QueuePress(pointer.screenCentre(), engine::PointerSource::Touch);
  // Press and release take a frame each, and the launch comes with the release, so `Reset` runs
  // before the 0.02 s are over.
  StepFrames(1);
  pointer.QueueRelease(pointer.screenCentre(), engine::PointerSource::Touch);
  StepFrames(1);
  ASSERT_EQ(knife->jumpCount(), 1) << "the tap launched the knife";
  knife->Reset();
  // Four frames are about 0.067 s, well past the moment the spin was due. If `Reset` did not
  // cancel it, the knife would be turning by now.
  StepFrames(4);
  EXPECT_EQ(body().angularVelocity(), glm::vec3(0.0f));
  const float z = knife->transform().eulerAngles().z;
  // Measures the distance from upright either way round, as an angle just below zero reads as
  // nearly 360.
  EXPECT_LT(std::min(z, 360.0f - z), 1e-3f) << "it stands as at the level's start, at " << z;
}

// An angle to turn the knife to, and the angular drag expected one frame later: 0.05 when free, 6
// when braked.
struct SpinStep {
  float z;
  float drag;
};
// The order of the steps matters, because the brake remembers. The first 300 degrees is not
// braked, since the knife has not yet been through the lower half; 180 takes it there, and the
// same 300 is then braked. The pairs 249 and 251, and 349 and 352, pin the two ends of the window.
TEST_F(PlayerControllerTest, TheSpinIsBrakedInItsWindowOnlyAfterTheLowerHalfTurn) {
  StartReady();
  // The knife rests kinematic, so the angle set here still holds when the spin rule looks at it in
  // the next frame.
  auto turnTo = [&](float z) {
    knife->transform().SetEulerAngles({0.0f, 0.0f, z});
    StepFrames(1);
    return body().angularDrag();
  };
  // Resting upright since start-up: no launch has reached the lower half yet.
  for (const SpinStep step :
       {SpinStep{300.0f, 0.05f}, SpinStep{180.0f, 0.05f}, SpinStep{300.0f, 6.0f},
        SpinStep{249.0f, 0.05f}, SpinStep{251.0f, 6.0f}, SpinStep{349.0f, 6.0f},
        SpinStep{352.0f, 0.05f}, SpinStep{20.0f, 0.05f}})
    EXPECT_FLOAT_EQ(turnTo(step.z), step.drag) << "at " << step.z;
}

}  // namespace
