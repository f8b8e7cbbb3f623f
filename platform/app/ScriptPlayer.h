#pragma once
// ScriptPlayer: plays an input script into the world's Pointer. A FrameSystem, so its
// PollInput runs at the top of every frame with that frame's unscaled time; it must be added to
// the world BEFORE the Pointer so the events it queues are latched in the same frame.
// Commands run in order, each in the first frame at or after its time. Like the pointer itself
// it hands over at most one press or release per frame, so pointer commands due together run in
// successive frames and each "tap" trace event carries the frame in which the release shows;
// a `ui` command takes no pointer turn and runs in the frame it is due once the commands before
// it have run.
//
// A `click` looks its scene path up when it is due (the scene exists by then): the press goes to
// the centre of the object's rect on the screen, whatever lies there, and the release follows in
// the next frame at the same point. A path that names no UI object stops the run: error() holds
// "FILE:LINE: no UI object at PATH", the same line is logged, and quitRequested() turns true, so
// that frame is the last one.

#include "platform/app/InputScript.h"
#include "platform/core/World.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptPlayer : public FrameSystem {
 public:
  // `scriptName` labels errors; empty takes the command line's --script path.
  ScriptPlayer(World& world, std::vector<ScriptCommand> commands, std::string scriptName = {});

  void PollInput() override;

  // True from the frame in which a `quit` ran or a command failed: the app ends after that
  // frame.
  bool quitRequested() const { return quit_; }
  // True when every command has run (a tap's or click's release included).
  bool finished() const { return next_ == commands_.size() && !releasePending_; }
  // Empty unless a command could not run; then the one line to show the user.
  const std::string& error() const { return error_; }

  // Where a click on `path` presses: the centre of the object's rect in screen pixels from the
  // bottom-left; empty when no object under a canvas is at that path (inactive ones count).
  static std::optional<glm::vec2> ClickPoint(World& world, std::string_view path);

 private:
  void Release(glm::vec2 point, const std::string& path);
  void Fail(const ScriptCommand& command, std::string_view what);

  World& world_;  // the world owns this system, so it outlives it
  std::vector<ScriptCommand> commands_;
  std::string scriptName_;
  size_t next_ = 0;
  bool releasePending_ = false;  // a tap or click pressed last frame releases this frame
  glm::vec2 tapPoint_{0.0f, 0.0f};
  std::string tapPath_;  // the pending release's click path (empty for a tap)
  bool quit_ = false;
  std::string error_;
};

}  // namespace engine
