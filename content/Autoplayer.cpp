#include "content/Autoplayer.h"

#include "content/LevelSolution.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/PlayerController.h"
#include "platform/app/CommandLine.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/LoseScene.h"
#include "ui/WinScene.h"

#include <cstdio>
#include <optional>

namespace Qivo {

namespace {
constexpr int kAttemptsPerLevel = 3;
// A level that goes on this long after a tap without a next move or an end is stuck.
constexpr double kGiveUpSeconds = 6.0;
// The checker counts the knife as settled this long after a tap at the earliest.
constexpr double kSettleAfterTap = 0.3;
// A button that did not take a press (still fading in) is pressed again after this long.
constexpr double kClickEvery = 0.5;
// No screen of the level loop (an ad included) holds the game this long.
constexpr double kHeldLimit = 60.0;
constexpr double kFrame = 1.0 / 60.0;

int LoadedTemplate() {
  GameController* game = GameController::Instance();
  return game->LevelController ? game->LevelController->loadedTemplate() : -1;
}

bool KnifeAtRest() {
  GameController* game = GameController::Instance();
  const PlayerController* knife = game->PlayerController.get();
  return knife != nullptr && knife->rbBody && knife->rbBody->isKinematic() &&
         knife->isPlayerReady();
}
}  // namespace

bool Autoplayer::BeginLevel() {
  pending_.clear();
  nextMove_ = 0;
  taps_ = 0;
  const std::optional<LevelSolution> solution = LevelSolution::Load(LoadedTemplate());
  if (!solution || solution->moves.empty()) return false;
  moves_ = solution->moves;
  // Each tap at its time from the level's load in the checker's run, from this load.
  engine::World& world = engine::World::Current();
  const double loadedAt = engine::PhysicsWorld::Of(world).restartTime();
  plannedTaps_.clear();
  for (double t : solution->taps) plannedTaps_.push_back(loadedAt + (t - solution->loadTime));
  for (const auto& move : moves_) taps_ += static_cast<int>(move.size());
  if (static_cast<size_t>(taps_) != plannedTaps_.size()) return false;
  // The knife rests on its start block: the first move needs no wait after a tap.
  lastTap_ = world.clock().time() - kSettleAfterTap;
  armed_ = true;
  if (engine::LaunchOptions().headless) {
    // Frames of exactly 1/60 s: the level runs as in the checker's replay, tap for tap.
    pending_ = plannedTaps_;
    nextMove_ = moves_.size();
  }
  return true;
}

void Autoplayer::ScheduleMoveWhenSettled(double now) {
  if (!pending_.empty() || nextMove_ >= moves_.size()) return;
  if (now <= lastTap_ + kSettleAfterTap || !KnifeAtRest()) return;
  size_t first = 0;
  for (size_t k = 0; k < nextMove_; ++k) first += moves_[k].size();
  // Where the move began in the checker's run: its first tap less the wait before it. A knife
  // that settles later than that (a window's uneven frames) shifts the move by as much; within
  // a frame of it is the same moment (the stored taps are rounded to milliseconds).
  const double plannedStart = plannedTaps_[first] - moves_[nextMove_].front();
  const double late = now - plannedStart > kFrame ? now - plannedStart : 0.0;
  for (size_t j = 0; j < moves_[nextMove_].size(); ++j)
    pending_.push_back(plannedTaps_[first + j] + late);
  ++nextMove_;
}

void Autoplayer::Finish(const std::string& result, bool won) {
  GameController* game = GameController::Instance();
  std::printf("level %d (template %d): %s\n", game->Level(), LoadedTemplate(), result.c_str());
  std::fflush(stdout);
  ++played_;
  if (!won) ++lost_;
  attempts_ = 0;
}

void Autoplayer::FailAttempt(const char* how) {
  armed_ = false;
  pending_.clear();
  if (++attempts_ < kAttemptsPerLevel) return;  // the next READY tries again
  Finish(std::string(how) + " " + std::to_string(attempts_) + " times, skipped", false);
  GameController::Instance()->NextLevel();
}

void Autoplayer::Click(glm::vec2 point, double now) {
  engine::Pointer* pointer = engine::World::Current().GetSystem<engine::Pointer>();
  pointer->QueuePress(point, engine::PointerSource::Touch);
  releaseNext_ = true;
  releaseAt_ = point;
  lastClick_ = now;
}

bool Autoplayer::PressTheWayOn(double now) {
  if (releaseNext_ || now < lastClick_ + kClickEvery) return false;
  engine::World& world = engine::World::Current();
  const engine::Pointer* pointer = world.GetSystem<engine::Pointer>();
  if (pointer->overlayUp()) {
    // An ad covers the game; its close button only works once the ad may be closed.
    const engine::ScreenRect close =
        engine::AdOverlay::CloseButtonRect({engine::Screen::width(), engine::Screen::height()});
    Click({close.x + close.width * 0.5f, close.y + close.height * 0.5f}, now);
    return true;
  }
  GameController* game = GameController::Instance();
  engine::Button* button = nullptr;
  if (GameController::GameState == GameState::WIN && game->WinScene)
    button = game->WinScene->btnNextLevel.get();
  else if (GameController::GameState == GameState::LOSE && game->LoseScene)
    button = game->LoseScene->btnRetryLevel.get();
  glm::vec2 corners[4];
  if (button == nullptr || !button->isActiveAndEnabled() || !button->IsInteractable() ||
      !engine::RectTransform::Of(button->gameObject()).GetScreenCorners(corners))
    return false;
  Click((corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f, now);
  return true;
}

void Autoplayer::Update() {
  engine::World& world = engine::World::Current();
  engine::Pointer* pointer = world.GetSystem<engine::Pointer>();
  if (pointer == nullptr) return;
  if (releaseNext_) {
    pointer->QueueRelease(releaseAt_, engine::PointerSource::Touch);
    releaseNext_ = false;
  }
  GameController* game = GameController::Instance();
  const double now = world.clock().time();

  const bool held = pointer->overlayUp() || GameController::GameState == GameState::WIN ||
                    GameController::GameState == GameState::LOSE;
  if (!held) {
    heldSince_ = -1.0;
  } else if (heldSince_ < 0.0) {
    heldSince_ = now;
  } else if (now > heldSince_ + kHeldLimit) {
    std::printf("level %d (template %d): the game stays on a screen with no way on, stopped\n",
                game->Level(), LoadedTemplate());
    std::fflush(stdout);
    engine::Application::Quit(1);
    return;
  }
  if (pointer->overlayUp()) {
    PressTheWayOn(now);
    return;
  }

  switch (GameController::GameState) {
    case GameState::READY:
      if (played_ >= levelsToPlay) {
        // The last level's score is banked and the stored level has moved on.
        engine::Application::Quit(lost_ == 0 ? 0 : 1);
        return;
      }
      if (!armed_ && !BeginLevel()) {
        Finish("no stored solution, skipped", false);
        game->NextLevel();
        return;
      }
      break;
    case GameState::PLAY:
      break;
    case GameState::WIN:
      if (armed_) {
        armed_ = false;
        Finish("won, " + std::to_string(taps_) + " taps, score " + std::to_string(game->Score()),
               true);
      }
      PressTheWayOn(now);
      return;
    case GameState::LOSE:
      if (armed_) FailAttempt("lost");
      if (GameController::GameState == GameState::LOSE) PressTheWayOn(now);
      return;
    default:
      return;
  }
  if (!armed_) return;
  ScheduleMoveWhenSettled(now);
  // Long after the last tap and neither won nor lost: the knife is stuck short of a goal, or
  // fell and will never settle.
  if (pending_.empty() && now > lastTap_ + kGiveUpSeconds) {
    FailAttempt("stuck");
    if (attempts_ != 0) game->ReplayLevel();
    return;
  }
  // A press queued now shows in the next frame, where the script player would have pressed for
  // a tap due by then; its release follows a frame later, as a finger's would.
  if (!pending_.empty() && !releaseNext_ &&
      now + kFrame + engine::Clock::kEpsilon >= pending_.front()) {
    lastTap_ = pending_.front();
    pending_.erase(pending_.begin());
    pointer->QueuePress(pointer->screenCentre(), engine::PointerSource::Touch);
    releaseNext_ = true;
    releaseAt_ = pointer->screenCentre();
  }
}

}  // namespace Qivo
