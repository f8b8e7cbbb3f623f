// TweenEngine playback: the frame step and how one tween or sequence moves. The rules are the
// tweening library's:
//   Advance       every playing top-level tween, in creation order; most take StepWithinLoop
//   Step          the frame's delta through the delay, then into loops and a position
//   Startup       reads the start value (after the delay) and works out the change
//   Goto          sets loop and position, applies the value, then OnStart / OnUpdate /
//                 OnStepComplete / OnComplete; true when the tween completed and auto-kills
// Sequences play their timelines in SequencePlayback.cpp.
// User code (setters, callbacks) may kill, complete or rewind the tween it belongs to; every
// move bumps gotoStamp, so the outer call notices and stops instead of firing stale callbacks.

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

namespace engine {

using detail::Access;
using detail::TweenKind;
using detail::TweenSlot;
using detail::ValueKind;

namespace {

// Absorbs the rounding of summed frame times, as timed waits do: a 0.5 s tween at 60 fps ends
// on frame 30, not 31.
constexpr double kEpsilon = Clock::kEpsilon;
// Loops crossed in one advance are counted one by one; beyond this a tiny endless loop just wraps.
constexpr int64_t kMaxWrapsPerStep = 1 << 16;

glm::vec4 ToLanes(float v) {
  return {v, 0.0f, 0.0f, 0.0f};
}
glm::vec4 ToLanes(glm::vec2 v) {
  return {v, 0.0f, 0.0f};
}
glm::vec4 ToLanes(glm::vec3 v) {
  return {v, 0.0f};
}
glm::vec4 ToLanes(glm::vec4 v) {
  return v;
}
glm::vec4 ToLanes(glm::quat q) {
  return {EulerFromQuat(q), 0.0f};
}

template <class T>
T FromLanes(const glm::vec4& v);
template <>
float FromLanes<float>(const glm::vec4& v) {
  return v.x;
}
template <>
glm::vec2 FromLanes<glm::vec2>(const glm::vec4& v) {
  return glm::vec2(v);
}
template <>
glm::vec3 FromLanes<glm::vec3>(const glm::vec4& v) {
  return glm::vec3(v);
}
template <>
glm::vec4 FromLanes<glm::vec4>(const glm::vec4& v) {
  return v;
}
template <>
glm::quat FromLanes<glm::quat>(const glm::vec4& v) {
  return QuatFromEuler(glm::vec3(v));
}

void LogThrow(const char* what, const std::exception* e) {
  LogWarning("Tween", std::string(what) + " threw" + (e ? std::string(": ") + e->what() : "") +
                          "; the tween was killed");
}

// The shortest way round on each axis; end angles above 360 wrap first, as the library does.
glm::vec4 ShortestChange(glm::vec4 start, glm::vec4 end) {
  glm::vec4 change(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    float e = end[axis];
    if (e > 360.0f) e = std::fmod(e, 360.0f);
    float c = e - start[axis];
    const float magnitude = std::abs(c);
    if (magnitude > 180.0f) c = c > 0.0f ? -(360.0f - magnitude) : 360.0f - magnitude;
    change[axis] = c;
  }
  return change;
}

// Where the current loop starts: Incremental loops stack whole changes on the start. Computed in
// double, and for rotations wrapped to a turn, so an endless incremental spin keeps its precision.
glm::vec4 LoopStart(const TweenSlot& t, int increments) {
  if (increments == 0) return t.start;
  glm::vec4 base;
  for (int lane = 0; lane < 4; ++lane) {
    double v =
        static_cast<double>(t.start[lane]) + static_cast<double>(t.change[lane]) * increments;
    if (t.valueKind == ValueKind::Rotation) v = std::fmod(v, 360.0);
    base[lane] = static_cast<float>(v);
  }
  return base;
}

}  // namespace

bool TweenEngine::ReadValue(TweenSlot& t, glm::vec4& out) {
  try {
    return std::visit(
        [&](auto& access) {
          using A = std::decay_t<decltype(access)>;
          if constexpr (std::is_same_v<A, std::monostate>) {
            return false;
          } else {
            if (!access.get) return false;
            out = ToLanes(access.get());
            return true;
          }
        },
        t.access);
  } catch (const std::exception& e) {
    LogThrow("a tween getter", &e);
  } catch (...) {
    LogThrow("a tween getter", nullptr);
  }
  return false;
}

bool TweenEngine::WriteValue(TweenSlot& t, const glm::vec4& value) {
  try {
    // Float first: the common case skips the visit.
    if (t.valueKind == ValueKind::Float) {
      std::get_if<Access<float>>(&t.access)->set(value.x);
      return true;
    }
    std::visit(
        [&](auto& access) {
          using A = std::decay_t<decltype(access)>;
          if constexpr (!std::is_same_v<A, std::monostate>) {
            using T = std::decay_t<decltype(access.get())>;
            access.set(FromLanes<T>(value));
          }
        },
        t.access);
    return true;
  } catch (const std::exception& e) {
    LogThrow("a tween setter", &e);
  } catch (...) {
    LogThrow("a tween setter", nullptr);
  }
  KillSlot(t, false);
  return false;
}

void TweenEngine::Advance(float scaledDelta, float unscaledDelta) {
  const int64_t frame = world_.clock().frameCount();
  // Tweens made from here on (by callbacks) land past `count` and wait for the next frame.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenSlot& t = Slot(active_[i]);
    if (!t.playing || t.bornFrame == frame) continue;
    const float dt = t.unscaled ? unscaledDelta : scaledDelta;
    if (dt <= 0.0f) continue;
    if (!StepWithinLoop(t, dt)) Step(t, dt);
  }
  Collect();
}

// Most frames of a running tween stay inside its current loop: no start, loop end or completion
// to handle. This is Goto's path for that case without the bookkeeping, kept small so the frame
// loop costs about an ease and a setter call per tween. False: the frame needs the full Step.
inline bool TweenEngine::StepWithinLoop(TweenSlot& t, double dt) {
  if (!t.steady || !t.delayComplete) return false;
  const double reached = t.position + dt;
  if (reached + kEpsilon >= t.duration || (t.hasGuard && !t.guard)) return false;
  t.position = reached;
  const uint32_t stamp = ++t.gotoStamp;
  const bool inverse = t.loopType == LoopType::Yoyo && (t.completedLoops & 1) != 0;
  const double at = inverse ? t.duration - reached : reached;
  const float eased =
      Evaluate(t.ease, static_cast<float>(at * t.inverseDuration), t.overshoot, t.period);
  const int increments = t.loopType == LoopType::Incremental ? t.completedLoops : 0;
  if (t.valueKind == ValueKind::Float) {
    try {
      std::get_if<Access<float>>(&t.access)->set(
          t.start.x + t.change.x * (static_cast<float>(increments) + eased));
    } catch (const std::exception& e) {
      LogThrow("a tween setter", &e);
      KillSlot(t, false);
      return true;
    } catch (...) {
      LogThrow("a tween setter", nullptr);
      KillSlot(t, false);
      return true;
    }
  } else if (!WriteValue(t, LoopStart(t, increments) + t.change * eased)) {
    return true;
  }
  // Not when the setter killed or moved its own tween: that move had its own callbacks.
  if (t.alive && t.gotoStamp == stamp && (t.callbacks & detail::kOnUpdate))
    Call(t.onUpdate, "OnUpdate");
  return true;
}

void TweenEngine::Step(TweenSlot& t, double dt) {
  t.locked = true;
  if (!t.delayComplete) {
    const double elapsed = t.elapsedDelay + dt;
    if (elapsed + kEpsilon < t.delay) {
      t.elapsedDelay = elapsed;
      return;
    }
    // What is left of the frame after the delay already counts towards the tween.
    t.elapsedDelay = t.delay;
    t.delayComplete = true;
    dt = std::max(0.0, elapsed - t.delay);
  }
  int toLoops = t.completedLoops;
  double toPosition = 0.0;
  if (t.duration <= 0.0) {
    toLoops = t.loops == -1 ? t.completedLoops + 1 : t.loops;
  } else {
    const double reached = t.position + dt;
    int64_t wraps = static_cast<int64_t>(std::floor((reached + kEpsilon) / t.duration));
    wraps = std::clamp<int64_t>(wraps, 0, kMaxWrapsPerStep);
    if (t.loops != -1) wraps = std::min<int64_t>(wraps, t.loops - toLoops);
    toLoops += static_cast<int>(wraps);
    toPosition = std::max(0.0, reached - static_cast<double>(wraps) * t.duration);
    if (t.loops != -1 && toLoops >= t.loops) {
      toLoops = t.loops;
      toPosition = t.duration;
    } else if (toPosition >= t.duration) {
      toPosition = 0.0;
    }
  }
  if (Goto(t, toPosition, toLoops, Mode::Update) && t.alive) KillSlot(t, true);
}

bool TweenEngine::Startup(TweenSlot& t) {
  if (t.hasGuard && !t.guard) return false;
  if (t.kind == TweenKind::Sequence) {
    // An empty sequence with nothing to call back is pointless; the library kills it.
    if (t.items.empty() && t.callbacks == 0) return false;
    // Stable insertion sort by start: few elements, and no allocation.
    for (size_t i = 1; i < t.items.size(); ++i) {
      for (size_t j = i; j > 0 && t.items[j - 1].start > t.items[j].start; --j)
        std::swap(t.items[j - 1], t.items[j]);
    }
    if (t.relative) {
      for (const auto& item : t.items)
        if (TweenSlot* nested = FindSlot(item.slot, item.serial)) nested->relative = true;
    }
    t.startupDone = true;
    return true;
  }
  if (!t.startSet && !ReadValue(t, t.start)) return false;
  t.inverseDuration = t.duration > 0.0 ? 1.0 / t.duration : 0.0;
  if (t.relative) t.end += t.start;
  if (t.valueKind == ValueKind::Rotation && t.rotateMode == RotateMode::Fast && !t.relative) {
    t.change = ShortestChange(t.start, t.end);
  } else {
    t.change = t.end - t.start;
  }
  t.startupDone = true;
  return true;
}

bool TweenEngine::Goto(TweenSlot& t, double toPosition, int toLoops, Mode mode) {
  if ((t.hasGuard && !t.guard) || (!t.startupDone && !Startup(t))) {
    KillSlot(t, false);  // the target is gone (or unreadable): die without callbacks
    return false;
  }
  const uint32_t stamp = ++t.gotoStamp;
  auto stillHere = [&] { return t.alive && t.gotoStamp == stamp; };
  if (!t.playedOnce && mode == Mode::Update) {
    t.playedOnce = true;
    if (t.callbacks & detail::kOnStart) {
      Call(t.onStart, "OnStart");
      if (!stillHere()) return false;
    }
  }

  // Top-level tweeners that have started may take the short path from now on.
  t.steady = t.kind == TweenKind::Tweener && t.playedOnce && t.parent == detail::kNoSlot &&
             t.duration > 0.0;
  const double prevPosition = t.position;
  const int prevLoops = t.completedLoops;
  const bool wasComplete = t.complete;
  t.completedLoops = toLoops;
  if (t.loops != -1) t.complete = toLoops >= t.loops;
  int steps = 0;
  if (mode == Mode::Update) {
    steps = toLoops > prevLoops ? toLoops - prevLoops : 0;
  } else if (t.kind == TweenKind::Sequence) {
    steps = std::abs(prevLoops - toLoops);
  }
  t.position = std::clamp(toPosition, 0.0, t.duration);
  if (t.complete) t.playing = false;
  // Odd loops of a Yoyo run backwards; at the very end an even count ends back at the start.
  const bool inverse =
      t.loopType == LoopType::Yoyo &&
      (t.position < t.duration ? t.completedLoops % 2 != 0 : t.completedLoops % 2 == 0);

  if (t.kind == TweenKind::Tweener) {
    if (!ApplyTweener(t, inverse)) return false;
  } else if (!ApplySequence(t, prevPosition, prevLoops, steps, inverse, mode)) {
    return false;
  }
  if (!stillHere()) return false;

  if (t.callbacks & detail::kOnUpdate) {
    Call(t.onUpdate, "OnUpdate");
    if (!stillHere()) return false;
  }
  if (mode == Mode::Update && (t.callbacks & detail::kOnStepComplete)) {
    for (int i = 0; i < steps; ++i) {
      Call(t.onStepComplete, "OnStepComplete");
      if (!stillHere()) return false;
    }
  }
  if (t.complete && !wasComplete && (t.callbacks & detail::kOnComplete)) {
    Call(t.onComplete, "OnComplete");
    if (!stillHere()) return false;
  }
  return t.autoKill && t.complete;
}

bool TweenEngine::ApplyTweener(TweenSlot& t, bool inverse) {
  float eased;
  if (t.duration > 0.0) {
    const double at = inverse ? t.duration - t.position : t.position;
    eased = Evaluate(t.ease, static_cast<float>(at * t.inverseDuration), t.overshoot, t.period);
  } else {
    eased = t.complete || t.completedLoops > 0 ? 1.0f : 0.0f;
  }
  // Incremental loops stack whole changes: the loops done so far, and the enclosing sequence's.
  int increments = 0;
  if (t.loopType == LoopType::Incremental) increments = t.complete ? t.loops - 1 : t.completedLoops;
  if (t.parent != detail::kNoSlot) {
    const TweenSlot& parent = Slot(t.parent);
    if (parent.loopType == LoopType::Incremental) {
      const int parentLoops = parent.complete ? parent.completedLoops - 1 : parent.completedLoops;
      increments += (t.loopType == LoopType::Incremental ? t.loops : 1) * parentLoops;
    }
  }
  const float progress = static_cast<float>(increments) + eased;
  if (t.valueKind == ValueKind::Float) {
    // The common case without vector work.
    return WriteValue(t, glm::vec4(t.start.x + t.change.x * progress, 0.0f, 0.0f, 0.0f));
  }
  return WriteValue(t, LoopStart(t, increments) + t.change * eased);
}

}  // namespace engine
