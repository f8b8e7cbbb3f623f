#pragma once
// Tween handles: what the builders in Tweens.h return. A handle names its tween by pool slot and
// a serial that is never reused, so it is safe to keep after the tween died: it then reads as
// inactive and every operation on it does nothing. Setters chain, as in the library:
//   Tweens::To(get, set, 1.0f, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
// Delay, loops, relative and auto-kill are fixed once the tween has advanced (or was nested in a
// sequence); later calls to those setters are ignored.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TweenEngine;

// The identity and read-outs shared by every kind of tween handle.
class TweenHandle {
 public:
  TweenHandle() = default;

  // True until the tween is killed (a complete tween kept with SetAutoKill(false) counts).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played, without the delay; with loops, the completed loops count too.
  float Elapsed(bool includeLoops = true) const;
  // One loop's length, or all loops' (infinity when endless).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  friend class TweenEngine;
  TweenHandle(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}

  uint32_t slot_ = 0xFFFFFFFFu;
  uint64_t serial_ = 0;  // 0: an empty handle
};

// The chained setters and the operations, returning the concrete handle type.
template <class Self>
class BasicTween : public TweenHandle {
 public:
  // Default OutQuad for tweens, Linear for sequences.
  Self& SetEase(Ease ease);
  // Back's overshoot or Elastic's amplitude.
  Self& SetEase(Ease ease, float overshootOrAmplitude);
  Self& SetEase(Ease ease, float amplitude, float period);
  // By name ("InOutSine"); an unknown name keeps the current ease and logs a warning.
  Self& SetEase(std::string_view name);
  // -1 = endless; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds before the tween starts (and reads its start value).
  Self& SetDelay(float seconds);
  // True: advance by unscaled time, so the tween runs while the time scale is 0.
  Self& SetUpdate(bool unscaled);
  // The end value is added to the start value read when the tween starts.
  Self& SetRelative(bool relative = true);
  // False keeps the tween (paused at its end) after it completes, for Rewind or Restart.
  Self& SetAutoKill(bool autoKill = true);
  // Identity for Tweens::Kill(target) and friends.
  Self& SetTarget(const void* target);
  // Identity for kill-by-target, and an object whose destruction kills the tween quietly
  // (no callbacks): the tween notices at its next advance.
  Self& SetTarget(const void* target, Ref<Object> guard);
  template <class T>
  Self& SetTarget(const Ref<T>& object) {
    return SetGuardedTarget(static_cast<const void*>(object.get()), Ref<Object>(object),
                            object.expired());
  }
  Self& SetId(int id);
  Self& SetId(std::string id);

  // When the tween starts, after its delay (once, not again on Restart).
  Self& OnStart(std::function<void()> callback);
  // After every advance that moved it.
  Self& OnUpdate(std::function<void()> callback);
  // After each loop ends (the last one included).
  Self& OnStepComplete(std::function<void()> callback);
  // Once, after the last loop; never for endless tweens.
  Self& OnComplete(std::function<void()> callback);
  // When killed by any means except the death of its guard object.
  Self& OnKill(std::function<void()> callback);

  // `complete` first jumps to the end and fires OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end value of the last loop and fires OnComplete; endless tweens ignore it.
  void Complete();
  // Puts the start value back (and the delay) and pauses, without OnComplete.
  void Rewind();
  // Rewind, then play again.
  void Restart();
  Self& Pause();
  // Resumes a paused tween; a complete one stays complete (use Restart).
  Self& Play();

 protected:
  BasicTween() = default;
  explicit BasicTween(const TweenHandle& handle) : TweenHandle(handle) {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
  // `expired`: the guard was set to an object that is already gone (a converted Ref forgets).
  Self& SetGuardedTarget(const void* target, Ref<Object> guard, bool expired);
};

class Tween final : public BasicTween<Tween> {
 public:
  Tween() = default;
  // Any handle, a sequence's included, seen as a plain tween.
  Tween(const TweenHandle& handle) : BasicTween(handle) {}

  // Turns the tween around before it starts: it now starts at the end value it was given (or,
  // relative, at current + that value) and goes to the current value. The target jumps to the
  // new start at once.
  Tween& From(bool relative = false);
};

}  // namespace engine
