#include "platform/app/ScriptPlayer.h"

#include "platform/app/CommandLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSnapshot.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Pixel positions are floats; 3 decimals keep "100.1" from reading back as 100.09999847.
double TracePixel(float value) {
  return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// The object at `path` in the loaded scenes, then the persistent one. Unlike FindUiObject it
// also walks inactive objects: a click on a hidden button is still a press where it would be.
GameObject* FindByPath(World& world, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  GameObject* found = nullptr;
  world.ForEachRoot([&](GameObject& root) {
    if (found || root.name() != rootName) return;
    found = rest.empty() ? &root : root.FindChild(rest);
  });
  return found;
}

}  // namespace

ScriptPlayer::ScriptPlayer(World& world, std::vector<ScriptCommand> commands,
                           std::string scriptName)
    : world_(world), commands_(std::move(commands)), scriptName_(std::move(scriptName)) {
  if (scriptName_.empty()) scriptName_ = LaunchOptions().scriptPath;
  if (scriptName_.empty()) scriptName_ = "script";
}

std::optional<glm::vec2> ScriptPlayer::ClickPoint(World& world, std::string_view path) {
  GameObject* object = FindByPath(world, path);
  // Only what sits under a canvas has a place on the screen. The canvas walk gives every
  // object under one a rect transform; one made since the last walk gets it here instead.
  if (!object || !object->GetComponentInParent<Canvas>(/*includeInactive=*/true))
    return std::nullopt;
  glm::vec2 corners[4];
  if (!RectTransform::Of(*object).GetScreenCorners(corners)) return std::nullopt;
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

void ScriptPlayer::Release(glm::vec2 point, const std::string& path) {
  world_.GetSystem<Pointer>()->QueueRelease(point, PointerSource::Script);
  if (path.empty())
    trace::Emit("tap", {{"x", TracePixel(point.x)}, {"y", TracePixel(point.y)}});
  else
    trace::Emit("tap", {{"x", TracePixel(point.x)}, {"y", TracePixel(point.y)}, {"path", path}});
}

void ScriptPlayer::Fail(const ScriptCommand& command, std::string_view what) {
  error_ = EscapeControlCharacters(fmt::format("{}:{}: {}", scriptName_, command.line, what));
  LogError("Script", error_);
  quit_ = true;
}

void ScriptPlayer::PollInput() {
  Pointer* pointer = world_.GetSystem<Pointer>();
  assert(pointer && "ScriptPlayer needs a Pointer in the world");
  if (quit_) return;

  bool transitioned = false;
  if (releasePending_) {
    releasePending_ = false;
    Release(tapPoint_, tapPath_);
    transitioned = true;
  }
  const double now = world_.clock().unscaledTime() + Clock::kEpsilon;
  while (next_ < commands_.size() && commands_[next_].time <= now) {
    const ScriptCommand& command = commands_[next_];
    if (command.action == ScriptAction::Quit) {
      if (releasePending_) return;  // a tap due with the quit still gets its release
      quit_ = true;
      ++next_;
      return;
    }
    if (command.action == ScriptAction::Ui) {
      // The UI as the frames before left it: this frame's input has not reached it yet.
      if (trace::IsOpen())
        trace::Emit("ui", {{"objects", trace::RawJson{UiSnapshotJson(SnapshotUi(world_))}}});
      ++next_;
      continue;
    }
    if (command.action == ScriptAction::Screenshot) {
      // The frame this update belongs to, once drawn; a headless run says it has no pixels.
      if (RenderSystem* render = world_.GetSystem<RenderSystem>())
        render->RequestScreenshot(command.target);
      else
        LogWarning("Script",
                   fmt::format("line {}: no renderer to take a screenshot with", command.line));
      ++next_;
      continue;
    }
    if (transitioned) return;  // one press or release a frame: the rest waits its turn
    switch (command.action) {
      case ScriptAction::Tap:
      case ScriptAction::Click: {
        glm::vec2 point = command.point.value_or(pointer->screenCentre());
        if (command.action == ScriptAction::Click) {
          const std::optional<glm::vec2> centre = ClickPoint(world_, command.target);
          if (!centre) {
            Fail(command, "no UI object at " + command.target);
            ++next_;
            return;
          }
          point = *centre;
        }
        pointer->QueuePress(point, PointerSource::Script);
        tapPoint_ = point;
        tapPath_ = command.target;
        releasePending_ = true;
        break;
      }
      case ScriptAction::Press:
        pointer->QueuePress(command.point.value_or(pointer->screenCentre()), PointerSource::Script);
        break;
      case ScriptAction::Release:
        Release(command.point.value_or(pointer->screenCentre()), {});
        break;
      case ScriptAction::Ui:
      case ScriptAction::Screenshot:
      case ScriptAction::Quit:
        break;
    }
    transitioned = true;
    ++next_;
  }
}

}  // namespace engine
