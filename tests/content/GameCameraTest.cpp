// The camera during real play: each level's stored solution is replayed in the whole game scene,
// headless, and every frame of every flight is checked against what the player must see: the
// knife itself and the spot where it lands next, both clear of the banner strip at the bottom
// and of the buttons and counters along the top. At the level's start the knife and the wood it
// rests in must also be clear of the start screen's level markers and start button.

#include "support/GameTest.h"

#include "content/KnifeBuilder.h"
#include "content/LevelSolution.h"
#include "content/RegisterContent.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/app/GameRun.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/NullWindow.h"

#include <fmt/format.h>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Qivo::GameController;
using Qivo::GameState;

constexpr glm::ivec2 kScreen{540, 960};
// Pixels of a 540 x 960 screen the UI keeps for itself while the knife flies: the banner strip
// (50 px) at the bottom, the reset and skip buttons, gem counter and score along the top.
constexpr float kBannerTop = 50.0f;
constexpr float kTopUiBottom = 960.0f - 200.0f;
// The start screen's level markers and start button reach this high above the bottom.
constexpr float kStartScreenTop = 330.0f;
// Seconds the camera may take to bring a new landing spot into view after a tap.
constexpr double kSettleTime = 0.5;

// One frame of a replay: where the knife's ends are and how the camera looks at them.
struct FrameRecord {
  double time = 0.0;
  GameState state = GameState::NONE;
  bool stuck = false;
  glm::vec3 velocity{0.0f};
  glm::vec3 tip{0.0f};
  glm::vec3 pommel{0.0f};
  glm::mat4 viewProjection{1.0f};
  // The middle of the top face of every piece of wood (solid, layer "Default") in the level.
  std::vector<glm::vec3> woodTops;
};

// Pixels from the bottom-left corner of the screen.
glm::vec2 OnScreen(const glm::mat4& viewProjection, glm::vec3 world) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return (ndc * 0.5f + 0.5f) * glm::vec2(kScreen);
}

class GameCameraTest : public ::testing::TestWithParam<int> {
 protected:
  engine::NullWindow window{kScreen};
  std::filesystem::path previousRoot = engine::Resources::Root();

  void TearDown() override { engine::Resources::SetRoot(previousRoot); }

  // Replays the stored solution of `level` to its win and records every frame.
  std::vector<FrameRecord> Replay(int level) {
    const std::filesystem::path assets = KNIFE_SOURCE_ASSETS;
    engine::Resources::SetRoot(assets);
    const std::optional<Qivo::LevelSolution> solution = Qivo::LevelSolution::Load(level);
    if (!solution) {
      ADD_FAILURE() << "level " << level << " has no stored solution";
      return {};
    }
    engine::AppOptions options;
    options.headless = true;
    options.prefs.push_back({std::string(GameController::kLevelKey), level});
    test::LaunchScope launch(options);
    std::vector<engine::ScriptCommand> script;
    for (double t : solution->taps) {
      engine::ScriptCommand tap;
      tap.time = t;
      script.push_back(tap);
    }
    const engine::AppHooks hooks{.registerContent = Qivo::RegisterContent,
                                 .firstScene = Qivo::kFirstScene,
                                 .sourceAssetsDir = {},
                                 .checkLevels = {}};
    std::vector<FrameRecord> frames;
    {
      auto run = engine::GameRun::Create(
          options, hooks, window,
          {.dataFolder = {}, .assetsRoot = assets, .script = std::move(script), .headless = true});
      if (!run) {
        ADD_FAILURE() << "no game run";
        return {};
      }
      while (run->world().clock().time() < solution->winTime + 0.5) {
        run->Frame(engine::GameRun::kHeadlessFrame);
        auto* knife = engine::FindObjectOfType<Qivo::PlayerController>();
        engine::Camera* camera = engine::Camera::main();
        if (knife == nullptr || camera == nullptr || !knife->rbBody) continue;
        const engine::Transform& t = knife->transform();
        std::vector<glm::vec3> woodTops;
        for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>())
          if (c->gameObject().layer() == 0 && !c->isTrigger() && c->enabled()) {
            const engine::Bounds b = c->bounds();
            woodTops.push_back(b.center + glm::vec3(0.0f, b.extents.y, 0.0f));
          }
        frames.push_back(
            {.time = run->world().clock().time(),
             .state = GameController::GameState,
             .stuck = knife->rbBody->isKinematic(),
             .velocity = knife->rbBody->velocity(),
             .tip = t.TransformPoint({0.0f, Qivo::KnifeLookSize::kTipY, 0.0f}),
             .pommel = t.TransformPoint({0.0f, Qivo::KnifeLookSize::kPommelY, 0.0f}),
             .viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix(),
             .woodTops = std::move(woodTops)});
      }
    }
    return frames;
  }
};

// Inside the screen's open area, with a margin, or a message saying where it is.
std::string Outside(const char* what, glm::vec2 p, float bottom, double time) {
  constexpr float kMargin = 4.0f;
  if (p.x >= kMargin && p.x <= kScreen.x - kMargin && p.y >= bottom + kMargin &&
      p.y <= kTopUiBottom - kMargin)
    return {};
  return fmt::format("at {:.3f} s the {} is at ({:.0f}, {:.0f}) px\n", time, what, p.x, p.y);
}

// Gravity alone only ever lowers the vertical speed; anything else is a tap, a bounce or a cut.
bool ChangedCourse(glm::vec3 before, glm::vec3 after) {
  constexpr float kNoise = 0.25f;  // m/s
  return std::abs(after.x - before.x) > kNoise || after.y - before.y > kNoise;
}

TEST_P(GameCameraTest, TheKnifeAndItsNextLandingStayInTheOpenViewThroughEveryFlight) {
  const int level = GetParam();
  const std::vector<FrameRecord> frames = Replay(level);
  ASSERT_FALSE(frames.empty());

  std::string problems;
  int flights = 0;
  size_t flightStart = 0;
  bool flying = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameRecord& f = frames[i];
    if (f.state == GameState::READY && f.stuck) {
      problems += Outside("knife at the start", OnScreen(f.viewProjection, f.pommel),
                          kStartScreenTop, f.time);
      problems += Outside("wood at the start",
                          OnScreen(f.viewProjection, f.tip - glm::vec3(0.0f, 0.3f, 0.0f)),
                          kStartScreenTop, f.time);
    }
    if (f.state != GameState::PLAY) continue;
    if (!flying && !f.stuck) {
      flying = true;
      flightStart = i;
    }
    if (!flying || !f.stuck) continue;
    flying = false;
    ++flights;
    // Landed. Where it comes down is settled by the flight's last change of course (a tap, or a
    // bounce off a block or a saw); from then on, once the camera has had a moment to take it
    // in, that spot must show.
    double settled = frames[flightStart].time;
    for (size_t k = flightStart + 1; k < i; ++k)
      if (ChangedCourse(frames[k - 1].velocity, frames[k].velocity)) settled = frames[k].time;
    const glm::vec3 landing = f.tip;
    for (size_t k = flightStart; k <= i; ++k) {
      const FrameRecord& g = frames[k];
      problems += Outside("knife's tip", OnScreen(g.viewProjection, g.tip), kBannerTop, g.time);
      problems +=
          Outside("knife's pommel", OnScreen(g.viewProjection, g.pommel), kBannerTop, g.time);
      const bool someWood = std::any_of(g.woodTops.begin(), g.woodTops.end(), [&](glm::vec3 top) {
        return Outside("", OnScreen(g.viewProjection, top), kBannerTop, g.time).empty();
      });
      if (!someWood) problems += fmt::format("at {:.3f} s no wood is in view\n", g.time);
      if (g.time < settled + kSettleTime) continue;
      problems += Outside("landing spot", OnScreen(g.viewProjection, landing), kBannerTop, g.time);
      problems += Outside("wood under the landing spot",
                          OnScreen(g.viewProjection, landing - glm::vec3(0.0f, 0.3f, 0.0f)),
                          kBannerTop, g.time);
    }
  }
  EXPECT_GT(flights, 0) << "the replay never flew";
  EXPECT_EQ(problems, "") << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(StoredSolutions, GameCameraTest, ::testing::Range(0, 30));

}  // namespace
