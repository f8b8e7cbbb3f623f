#pragma once
// Autoplayer (`knife --autoplay N`): plays N levels from the stored level with the solutions the
// level checker found, in a window or headless, printing one line per level, then quits.
//
// A solution is played move by move: each time the knife has settled in wood, the next move's
// taps follow at the same distances from that moment as in the run the solution was found in.
// Timing each move from where the knife really is keeps small differences (a window's real frame
// times, a level started mid-session) from adding up over a level. A lost or stuck attempt is
// retried twice, then the level is skipped.

#include "platform/core/Component.h"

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
  void Finish(const std::string& result);
  void FailAttempt(const char* how);

  bool armed_ = false;  // this attempt's solution is loaded
  std::vector<std::vector<double>> moves_;
  size_t nextMove_ = 0;
  std::vector<double> pending_;  // tap times of the running move, in game seconds
  bool releaseNext_ = false;
  int played_ = 0;
  int attempts_ = 0;
  int taps_ = 0;
  double lastTap_ = 0.0;
};

}  // namespace Qivo
