// TweenEngine playback of sequences, after the library's: ApplySequence plays the timeline
// between the old and the new position, one cycle per loop crossed, with nested tweens moved
// backwards for Yoyo and rewound for Restart; ApplyCycle moves every element the cycle passes;
// GotoNested places a nested tween at a time on its own timeline.

#include "platform/core/Clock.h"
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

using detail::TweenSlot;

namespace {
// Absorbs the rounding of summed frame times, as in TweenPlayback.cpp.
constexpr double kEpsilon = Clock::kEpsilon;
}  // namespace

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
