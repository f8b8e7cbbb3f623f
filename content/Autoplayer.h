#pragma once
// Autoplayer (`knife --autoplay N`): plays N levels from the stored level with the solutions the
// level checker found, in a window or headless, printing one line per level, then quits.
//
// Each tap of a solution comes at the same time after the level's load as in the checker's run.
// Headless that is all: a level loaded mid-session runs exactly as the fresh one the checker
// replayed, so every tap lands in the same frame and the level is won as there. In a window the
// solution is played move by move, each once the knife has settled in wood after the last; a
// knife that settles later than it did in the checker's run (uneven frames) shifts the rest of
// the move by as much, so small differences do not add up over a level. A lost or stuck attempt
// is retried twice, then the level is skipped.
//
// Between levels it goes on as a player would: it presses the win screen's next button, the
// lose screen's retry and the close button of an ad in a window (headless ads close by
// themselves). After the Nth level it waits for the next level's start screen (so the last
// level's score is banked and the stored level moves on) and quits: with exit code 0 when every
// level was won, 1 otherwise. A screen that holds the game for a minute ends the run with 1.

#include "platform/core/Component.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace Qivo {

class Autoplayer : public engine::Component {
 public:
  int levelsToPlay = 1;

  void Update() override;

 private:
  // Loads the current level's solution; false when there is none.
  bool BeginLevel();
  // Schedules the next move once the knife rests in wood.
  void ScheduleMoveWhenSettled(double now);
  void Finish(const std::string& result, bool won);
  void FailAttempt(const char* how);
  // Presses whatever leads on from the screen that holds the game now (an ad, the win or the
  // lose screen); false when nothing is there to press yet.
  bool PressTheWayOn(double now);
  // A press at `point` now, its release in the next frame.
  void Click(glm::vec2 point, double now);

  bool armed_ = false;  // this attempt's solution is loaded
  std::vector<std::vector<double>> moves_;
  std::vector<double> plannedTaps_;  // the solution's taps, from this level's load
  size_t nextMove_ = 0;
  std::vector<double> pending_;  // tap times of the running move, in game seconds
  bool releaseNext_ = false;
  glm::vec2 releaseAt_{0.0f, 0.0f};
  int played_ = 0;
  int lost_ = 0;  // levels played but not won
  int attempts_ = 0;
  int taps_ = 0;
  double lastTap_ = 0.0;
  double lastClick_ = -1.0e9;
  double heldSince_ = -1.0;  // since when a screen (or an ad) holds the game; negative: none
};

}  // namespace Qivo
