#include "content/Autoplayer.h"

#include "content/LevelSolution.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/PlayerController.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Rigidbody.h"

#include <cstdio>
#include <optional>

namespace Qivo {

namespace {
constexpr int kAttemptsPerLevel = 3;
// A level that goes on this long after a tap without a next move or an end is stuck.
constexpr double kGiveUpSeconds = 6.0;
// The checker counts the knife as settled this long after a tap at the earliest.
constexpr double kSettleAfterTap = 0.3;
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
  for (const auto& move : moves_) taps_ += static_cast<int>(move.size());
  lastTap_ = engine::World::Current().clock().time();
  armed_ = true;
  return true;
}

void Autoplayer::ScheduleMoveWhenSettled(double now) {
  if (!pending_.empty() || nextMove_ >= moves_.size()) return;
  if (now <= lastTap_ + kSettleAfterTap || !KnifeAtRest()) return;
  double t = now;
  for (double gap : moves_[nextMove_]) {
    t += gap;
    pending_.push_back(t);
  }
  ++nextMove_;
}

void Autoplayer::Finish(const std::string& result) {
  GameController* game = GameController::Instance();
  std::printf("level %d (template %d): %s\n", game->Level(), LoadedTemplate(), result.c_str());
  std::fflush(stdout);
  ++played_;
  attempts_ = 0;
  if (played_ >= levelsToPlay) engine::Application::Quit();
}

void Autoplayer::FailAttempt(const char* how) {
  armed_ = false;
  pending_.clear();
  if (++attempts_ < kAttemptsPerLevel) return;  // the next READY tries again
  Finish(std::string(how) + " " + std::to_string(attempts_) + " times, skipped");
  GameController::Instance()->NextLevel();
}

void Autoplayer::Update() {
  engine::World& world = engine::World::Current();
  engine::Pointer* pointer = world.GetSystem<engine::Pointer>();
  if (pointer == nullptr || played_ >= levelsToPlay) return;
  if (releaseNext_) {
    pointer->QueueRelease(pointer->screenCentre(), engine::PointerSource::Touch);
    releaseNext_ = false;
  }
  GameController* game = GameController::Instance();
  const double now = world.clock().time();
  switch (GameController::GameState) {
    case GameState::READY:
      if (!armed_ && !BeginLevel()) {
        Finish("no stored solution, skipped");
        game->NextLevel();
        return;
      }
      break;
    case GameState::PLAY:
      break;
    case GameState::WIN:
      if (armed_) {
        armed_ = false;
        Finish("won, " + std::to_string(taps_) + " taps, score " + std::to_string(game->Score()));
      }
      return;
    case GameState::LOSE:
      if (armed_) FailAttempt("lost");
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
  if (!pending_.empty() && now + kFrame + engine::Clock::kEpsilon >= pending_.front()) {
    lastTap_ = pending_.front();
    pending_.erase(pending_.begin());
    pointer->QueuePress(pointer->screenCentre(), engine::PointerSource::Touch);
    releaseNext_ = true;
  }
}

}  // namespace Qivo
