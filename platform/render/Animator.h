#pragma once
// Animator: a small state machine driven by named boolean parameters. Each state has a name, an
// enabled flag, an optional boolean that leads into it, and callbacks that stand in for clip
// playback (on entry, and every frame with the time spent in the state). After the frame's
// updates the animator moves to the first enabled state whose boolean is true. A state reached
// by its boolean is left when the boolean goes false (for the default state, the first one added
// unless set); one reached by Play stays until another state's boolean is set.

#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

struct AnimatorState {
  std::string name{};
  bool enabled = true;
  std::string condition{};  // boolean parameter that leads here; empty: reached only by Play
  std::function<void(Animator&)> onEnter{};
  std::function<void(Animator&, float timeInState)> onUpdate{};
};

class Animator : public Component {
 public:
  void AddBool(std::string name, bool initial = false);
  // Unknown names log a warning and change nothing (reading one gives false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  void AddState(AnimatorState state);
  // The state by name, or null.
  AnimatorState* FindState(std::string_view name);
  // A disabled state is never entered; leaving the current one disabled sends the animator
  // back to its default at the next evaluation.
  void SetStateEnabled(std::string_view name, bool enabled);
  void SetDefaultState(std::string_view name);
  const std::string& defaultState() const { return defaultState_; }

  // Switches now (runs the state's entry callback); unknown or disabled states log a warning.
  void Play(std::string_view name);
  // Empty until the first state is entered.
  const std::string& currentState() const { return current_; }
  float timeInState() const { return timeInState_; }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Parameter {
    std::string name;
    bool value;
  };
  void Enter(AnimatorState& state);
  void Evaluate();

  std::vector<Parameter> parameters_;
  std::vector<AnimatorState> states_;
  std::string defaultState_;
  std::string current_;
  float timeInState_ = 0.0f;
  bool enteredByPlay_ = false;
};

}  // namespace engine
