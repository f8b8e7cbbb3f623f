#pragma once
// ScriptPlayer: plays an input script into the world's Pointer. A FrameSystem, so its
// PollInput runs at the top of every frame with that frame's unscaled time; it must be added to
// the world BEFORE the Pointer so the events it queues are latched in the same frame.
// A command runs in the first frame at or after its time. Like the pointer itself it hands over
// at most one press or release per frame, so commands due together run in successive frames and
// each "tap" trace event carries the frame in which the release shows.

#include "platform/app/InputScript.h"
#include "platform/core/World.h"

#include <vector>

namespace engine {

class ScriptPlayer : public FrameSystem {
 public:
  ScriptPlayer(World& world, std::vector<ScriptCommand> commands)
      : world_(world), commands_(std::move(commands)) {}

  void PollInput() override;

  // True from the frame in which a `quit` ran: the app ends after that frame.
  bool quitRequested() const { return quit_; }
  // True when every command has run (a tap's release included).
  bool finished() const { return next_ == commands_.size() && !releasePending_; }

 private:
  void Release(glm::vec2 point);

  World& world_;  // the world owns this system, so it outlives it
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  bool releasePending_ = false;  // a tap pressed last frame releases this frame
  glm::vec2 tapPoint_{0.0f, 0.0f};
  bool quit_ = false;
};

}  // namespace engine
