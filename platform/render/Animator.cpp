/*
 * Chooses the current state from boolean parameters once per LateUpdate and runs the states'
 * callbacks. SetBool only stores a value, which the next evaluation acts on, while Play enters a
 * state at once. States are searched in the order they were added, so that order is their
 * priority.
 */
#include "platform/render/Animator.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

// Adding a known name resets its value, which keeps names unique.
void Animator::AddBool(std::string name, bool initial) {
  for (auto& p : parameters_) {
    if (p.name == name) {
      p.value = initial;
      return;
    }
  }
  parameters_.push_back({std::move(name), initial});
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& p : parameters_) {
    if (p.name == name) {
      p.value = value;
      return;
    }
  }
  LogWarning("Animator", gameObject().name() + ": no parameter named " + std::string(name));
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return p.value;
  return false;
}

bool Animator::HasParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return true;
  return false;
}

void Animator::AddState(AnimatorState state) {
  if (defaultState_.empty()) defaultState_ = state.name;
  states_.push_back(std::move(state));
}

// The pointer goes into states_, so a later AddState may invalidate it.
AnimatorState* Animator::FindState(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::SetStateEnabled(std::string_view name, bool enabled) {
  if (AnimatorState* state = FindState(name)) state->enabled = enabled;
}

void Animator::SetDefaultState(std::string_view name) {
  defaultState_ = std::string(name);
}

// Name and time are set before the callback runs, so onEnter already sees the new state at time 0.
void Animator::Enter(AnimatorState& state) {
  current_ = state.name;
  timeInState_ = 0.0f;
  if (state.onEnter) state.onEnter(*this);
}

void Animator::Play(std::string_view name) {
  AnimatorState* state = FindState(name);
  if (!state || !state->enabled) {
    LogWarning("Animator", gameObject().name() + ": no enabled state named " + std::string(name));
    return;
  }
  // There is no check against the current state, so playing it again restarts it.
  Enter(*state);
  enteredByPlay_ = true;
}

void Animator::Evaluate() {
  AnimatorState* target = nullptr;
  for (auto& s : states_) {
    if (s.enabled && !s.condition.empty() && GetBool(s.condition)) {
      target = &s;
      break;
    }
  }
  AnimatorState* current = FindState(current_);
  if (!target) {
    // A state reached by its boolean lasts while the boolean holds; one reached by Play lasts
    // until another state's boolean calls.
    const bool keep = current && current->enabled &&
                      (enteredByPlay_ || current->condition.empty() || GetBool(current->condition));
    if (keep) return;
    AnimatorState* fallback = FindState(defaultState_);
    target = fallback && fallback->enabled ? fallback : nullptr;
  }
  // Without the comparison, a state whose boolean stays true would be entered again every frame
  // and its time would never grow.
  if (target && target != current) {
    Enter(*target);
    enteredByPlay_ = false;
  }
}

void Animator::Start() {
  // Leaves a state alone that Play entered before Start.
  if (current_.empty()) Evaluate();
}

void Animator::LateUpdate() {
  Evaluate();
  if (AnimatorState* state = FindState(current_)) {
    // Time is added before the callback, so the first onUpdate after entry gets one frame's delta,
    // not 0.
    timeInState_ += Time::deltaTime();
    if (state->onUpdate) state->onUpdate(*this, timeInState_);
  }
}

}  // namespace engine
