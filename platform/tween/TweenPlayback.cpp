// TweenEngine playback: how one tween or sequence moves. The rules are the tweening library's:
//   Step          the frame's delta through the delay, then into loops and a position
//   Startup       reads the start value (after the delay) and works out the change
//   Goto          sets loop and position, applies the value, then OnStart / OnUpdate /
//                 OnStepComplete / OnComplete; true when the tween completed and auto-kills
//   ApplySequence plays the sequence's timeline between the old and the new position, one
//                 cycle per loop crossed, with nested tweens moved backwards for Yoyo and
//                 rewound for Restart
// User code (setters, callbacks) may kill, complete or rewind the tween it belongs to; every
// move bumps gotoStamp, so the outer call notices and stops instead of firing stale callbacks.

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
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
  if (t.kind == TweenKind::Tweener && t.startupDone && t.playedOnce) {
    const double reached = t.position + dt;
    if (reached + kEpsilon < t.duration) {
      // The common frame: still inside the current loop, so no start, loop end or completion
      // to handle; the same as Goto's path for it, without the bookkeeping.
      if (t.hasGuard && !t.guard) {
        KillSlot(t, false);
        return;
      }
      ++t.gotoStamp;
      t.position = reached;
      const bool inverse = t.loopType == LoopType::Yoyo && t.completedLoops % 2 != 0;
      if (ApplyTweener(t, inverse) && t.alive && (t.callbacks & detail::kOnUpdate))
        Call(t.onUpdate, "OnUpdate");
      return;
    }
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
    eased = Evaluate(t.ease, static_cast<float>(at / t.duration), t.overshoot, t.period);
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
  return WriteValue(t, t.start + t.change * progress);
}

void TweenEngine::GotoNested(TweenSlot& t, double to, bool forward, Mode mode) {
  t.playing = false;
  t.delayComplete = true;
  t.elapsedDelay = t.delay;
  int toLoops;
  double toPosition;
  if (t.duration <= 0.0) {
    toLoops = forward ? t.loops : 0;
    toPosition = 0.0;
  } else {
    const double loops = std::floor((to + kEpsilon) / t.duration);
    toLoops = static_cast<int>(std::clamp(loops, 0.0, static_cast<double>(t.loops)));
    toPosition = std::max(0.0, to - toLoops * t.duration);
    if (toLoops >= t.loops) {
      toLoops = t.loops;
      toPosition = t.duration;
    }
  }
  Goto(t, toPosition, toLoops, mode);  // nested tweens never auto-kill
}

bool TweenEngine::ApplySequence(TweenSlot& s, double prevPosition, int prevLoops, int steps,
                                bool inverse, Mode mode) {
  const double d = s.duration;
  const uint32_t stamp = s.gotoStamp;
  double prevPos = prevPosition;
  double newPos = s.position;
  if (s.ease != Ease::Linear && d > 0.0) {
    prevPos = d * Evaluate(s.ease, static_cast<float>(prevPos / d), s.overshoot, s.period);
    newPos = d * Evaluate(s.ease, static_cast<float>(newPos / d), s.overshoot, s.period);
  }
  bool prevInverse =
      s.loopType == LoopType::Yoyo && (prevPos < d ? prevLoops % 2 != 0 : prevLoops % 2 == 0);
  double from;
  if (steps > 0 && mode == Mode::Update) {
    // Finish every loop crossed since the last advance, firing what lies on the way.
    double to = 0.0;
    from = prevPos;
    for (int cycle = 0; cycle < steps; ++cycle) {
      if (cycle > 0) {
        from = to;
      } else if (prevInverse) {
        from = d - from;
      }
      to = prevInverse ? 0.0 : d;
      if (!ApplyCycle(s, from, to, mode, inverse, prevInverse)) return false;
      if (s.gotoStamp != stamp) return s.alive;  // a callback moved the sequence itself
      if (s.loopType == LoopType::Yoyo) prevInverse = !prevInverse;
    }
    if (s.complete) return true;
    from = inverse ? d : 0.0;
    // A Restart loop puts every nested tween back at its start before playing on.
    if (s.loopType == LoopType::Restart && to > 0.0) {
      if (!ApplyCycle(s, d, 0.0, Mode::Goto, false, false)) return false;
      if (s.gotoStamp != stamp) return s.alive;
    }
  } else {
    if (steps > 0 && s.loopType == LoopType::Yoyo && steps % 2 != 0) {
      prevInverse = !prevInverse;
      prevPos = d - prevPos;
    }
    from = inverse ? d - prevPos : prevPos;
  }
  return ApplyCycle(s, from, inverse ? d - newPos : newPos, mode, inverse, prevInverse);
}

bool TweenEngine::ApplyCycle(TweenSlot& s, double from, double to, Mode mode, bool inverse,
                             bool prevInverse) {
  const uint32_t stamp = s.gotoStamp;
  auto moved = [&] { return !s.alive || s.gotoStamp != stamp; };
  const size_t count = s.items.size();
  if (to < from) {
    for (size_t k = count; k-- > 0;) {
      if (moved()) return s.alive;
      const detail::SequenceItem& item = s.items[k];
      if (item.end < to || item.start > from) continue;
      if (item.slot == detail::kNoSlot) {
        if (mode == Mode::Update && prevInverse && item.callback)
          Call(item.callback, "a sequence callback");
        continue;
      }
      TweenSlot* nested = FindSlot(item.slot, item.serial);
      if (!nested || !nested->startupDone) continue;  // never started: nothing to take back
      GotoNested(*nested, std::max(0.0, to - item.start), false, mode);
      if (!nested->alive) OnNestedFailed(s);
    }
  } else {
    for (size_t k = 0; k < count; ++k) {
      if (moved()) return s.alive;
      const detail::SequenceItem& item = s.items[k];
      if (item.start > to || (item.start > 0.0 && item.end <= from) ||
          (item.start <= 0.0 && item.end < from))
        continue;
      if (item.slot == detail::kNoSlot) {
        if (mode == Mode::Update && !inverse && !prevInverse && item.callback)
          Call(item.callback, "a sequence callback");
        continue;
      }
      TweenSlot* nested = FindSlot(item.slot, item.serial);
      if (!nested) continue;
      double gotoPos = std::max(0.0, to - item.start);
      // Passing a tween's end always lands it exactly there, so its OnComplete fires.
      if (to >= item.end) gotoPos = std::max(gotoPos, item.end - item.start);
      GotoNested(*nested, gotoPos, true, mode);
      if (!nested->alive) OnNestedFailed(s);
    }
  }
  return s.alive;
}

void TweenEngine::OnNestedFailed(TweenSlot& s) {
  // Like the library: a sequence goes on without a failed tween unless nothing is left.
  if (!s.alive) return;
  for (const auto& item : s.items) {
    if (item.slot == detail::kNoSlot || FindSlot(item.slot, item.serial)) return;
  }
  KillSlot(s, false);
}

}  // namespace engine
