/*
 * Gives tween and sequence handles their behaviour. A handle holds no pointer, so a call first
 * looks its slot up through the current world's engine and quietly does nothing when the tween is
 * gone. Setters write straight into the slot and return the handle either way, so a chain keeps
 * going on a dead tween. Settings that shape the timeline also need the slot to be unlocked. Kill,
 * Complete, Rewind, Restart, Play and From are passed to TweenEngine, which owns the slots.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenEngine.h"

#include <limits>

namespace engine {

namespace {

// Handles act on the current world's engine; with no world, or a dead tween, they do nothing.
TweenEngine* CurrentEngine() {
  return World::HasCurrent() ? &World::Current().tweens() : nullptr;
}

detail::TweenSlot* Lookup(const TweenHandle& handle) {
  TweenEngine* engine = CurrentEngine();
  return engine ? engine->Find(handle) : nullptr;
}

// Settings that fix the shape of the timeline may change only before the tween first advances.
detail::TweenSlot* LookupUnlocked(const TweenHandle& handle) {
  // Insert also sets `locked` when it nests a tween, because the parent sequence has by then
  // worked out its times from this tween's delay, duration and loops.
  detail::TweenSlot* slot = Lookup(handle);
  return slot && !slot->locked ? slot : nullptr;
}

// One setter for all callback kinds: `field` picks the slot member and `bit` records whether it
// holds something to call. KillSlot tests the bit before it calls, so the two must change
// together. A new callback replaces the old one, and an empty one clears it.
void SetCallback(const TweenHandle& handle, std::function<void()> detail::TweenSlot::*field,
                 uint8_t bit, std::function<void()> callback) {
  detail::TweenSlot* slot = Lookup(handle);
  if (!slot) return;
  if (callback) {
    slot->callbacks |= bit;
  } else {
    slot->callbacks &= static_cast<uint8_t>(~bit);
  }
  slot->*field = std::move(callback);
}

}  // namespace

// ---- Read-outs ---------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
  return Lookup(*this) != nullptr;
}

bool TweenHandle::IsPlaying() const {
  const detail::TweenSlot* slot = Lookup(*this);
  return slot && slot->playing;
}

bool TweenHandle::IsComplete() const {
  const detail::TweenSlot* slot = Lookup(*this);
  return slot && slot->complete;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  const detail::TweenSlot* slot = Lookup(*this);
  if (!slot) return 0.0f;
  if (!includeLoops) return static_cast<float>(slot->position);
  // At the very end the position is a whole loop, already counted in completedLoops.
  const int loops = slot->position >= slot->duration && slot->completedLoops > 0
                        ? slot->completedLoops - 1
                        : slot->completedLoops;
  // With a duration of 2 and 3 loops, a finished tween has completedLoops 3 and position 2, so
  // this gives 2 * 2 + 2 = 6 rather than 8. Halfway through the second loop it gives 1 * 2 + 1 =
  // 3.
  return static_cast<float>(loops * slot->duration + slot->position);
}

float TweenHandle::Duration(bool includeLoops) const {
  const detail::TweenSlot* slot = Lookup(*this);
  if (!slot) return 0.0f;
  if (!includeLoops) return static_cast<float>(slot->duration);
  // -1 has to be caught before the multiplication, which would otherwise give a negative length.
  if (slot->loops == -1) return std::numeric_limits<float>::infinity();
  return static_cast<float>(slot->duration * slot->loops);
}

int TweenHandle::CompletedLoops() const {
  const detail::TweenSlot* slot = Lookup(*this);
  return slot ? slot->completedLoops : 0;
}

// ---- Setters -----------------------------------------------------------------------------

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease) {
  if (auto* slot = Lookup(*this)) slot->ease = ease;
  return self();
}

// Overshoot and amplitude share one field; the period keeps its earlier value.
template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
  if (auto* slot = Lookup(*this)) {
    slot->ease = ease;
    slot->overshoot = overshootOrAmplitude;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(Ease ease, float amplitude, float period) {
  if (auto* slot = Lookup(*this)) {
    slot->ease = ease;
    slot->overshoot = amplitude;
    slot->period = period;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetEase(std::string_view name) {
  // A known name goes through the one-argument overload, so overshoot and period stay as they
  // were.
  if (const auto ease = EaseFromName(name)) return SetEase(*ease);
  LogWarning("Tween", "unknown ease \"" + std::string(name) + "\"; keeping the current one");
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetLoops(int loops, LoopType type) {
  if (auto* slot = LookupUnlocked(*this)) {
    // Brings the count to -1 or at least 1: -5 becomes -1, 0 becomes 1 and 3 stays 3. Duration,
    // CompleteSlot and Insert compare with exactly -1 to recognise an endless tween.
    slot->loops = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
    slot->loopType = type;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetDelay(float seconds) {
  if (auto* slot = LookupUnlocked(*this)) {
    // The comparison is written so that a negative or NaN delay ends up as 0, which marks the
    // delay as already over below.
    slot->delay = seconds > 0.0f ? seconds : 0.0;
    slot->elapsedDelay = 0.0;
    slot->delayComplete = slot->delay <= 0.0;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetUpdate(bool unscaled) {
  if (auto* slot = Lookup(*this)) slot->unscaled = unscaled;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetRelative(bool relative) {
  auto* slot = LookupUnlocked(*this);
  // Once From has fixed the start value this is ignored, since From has already added any offset
  // itself; pass the flag to From instead.
  if (slot && !slot->startupDone && !slot->startSet) slot->relative = relative;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetAutoKill(bool autoKill) {
  if (auto* slot = LookupUnlocked(*this)) slot->autoKill = autoKill;
  return self();
}

// The pointer is stored for comparison by the group operations. A guard set earlier stays in
// force.
template <class Self>
Self& BasicTween<Self>::SetTarget(const void* target) {
  if (auto* slot = Lookup(*this)) slot->target = target;
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetTarget(const void* target, Ref<Object> guard) {
  // Read before the call, because the order in which arguments are evaluated is unspecified and
  // the move could empty `guard` first.
  const bool expired = guard.expired();
  return SetGuardedTarget(target, std::move(guard), expired);
}

template <class Self>
Self& BasicTween<Self>::SetGuardedTarget(const void* target, Ref<Object> guard, bool expired) {
  if (auto* slot = Lookup(*this)) {
    slot->target = target;
    // A null guard never dies; one that is gone already kills the tween at its next advance.
    slot->hasGuard = expired || guard.get() != nullptr;
    // Moved last, since hasGuard above is worked out from the same reference.
    slot->guard = std::move(guard);
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetId(int id) {
  if (auto* slot = Lookup(*this)) {
    slot->intId = id;
    // Tells an id of 0 apart from no id at all. The integer and string ids are independent, so a
    // tween can carry both.
    slot->hasIntId = true;
  }
  return self();
}

template <class Self>
Self& BasicTween<Self>::SetId(std::string id) {
  if (auto* slot = Lookup(*this)) slot->stringId = std::move(id);
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnStart(std::function<void()> callback) {
  SetCallback(*this, &detail::TweenSlot::onStart, detail::kOnStart, std::move(callback));
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnUpdate(std::function<void()> callback) {
  SetCallback(*this, &detail::TweenSlot::onUpdate, detail::kOnUpdate, std::move(callback));
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnStepComplete(std::function<void()> callback) {
  SetCallback(*this, &detail::TweenSlot::onStepComplete, detail::kOnStepComplete,
              std::move(callback));
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnComplete(std::function<void()> callback) {
  SetCallback(*this, &detail::TweenSlot::onComplete, detail::kOnComplete, std::move(callback));
  return self();
}

template <class Self>
Self& BasicTween<Self>::OnKill(std::function<void()> callback) {
  SetCallback(*this, &detail::TweenSlot::onKill, detail::kOnKill, std::move(callback));
  return self();
}

// ---- Operations --------------------------------------------------------------------------

template <class Self>
void BasicTween<Self>::Kill(bool complete) {
  if (TweenEngine* engine = CurrentEngine()) engine->Kill(*this, complete);
}

template <class Self>
void BasicTween<Self>::Complete() {
  if (TweenEngine* engine = CurrentEngine()) engine->Complete(*this);
}

template <class Self>
void BasicTween<Self>::Rewind() {
  if (TweenEngine* engine = CurrentEngine()) engine->Rewind(*this);
}

template <class Self>
void BasicTween<Self>::Restart() {
  if (TweenEngine* engine = CurrentEngine()) engine->Restart(*this);
}

template <class Self>
Self& BasicTween<Self>::Pause() {
  auto* slot = Lookup(*this);
  // A nested tween is driven by its sequence, so its own pause is ignored.
  if (slot && !slot->sequenced) slot->playing = false;
  return self();
}

template <class Self>
Self& BasicTween<Self>::Play() {
  if (TweenEngine* engine = CurrentEngine()) engine->Play(*this);
  return self();
}

Tween& Tween::From(bool relative) {
  if (TweenEngine* engine = CurrentEngine()) engine->From(*this, relative);
  return *this;
}

// The template bodies above are visible in this source file alone, so the handle types are
// instantiated here for other files to link against. A further handle type needs its own line.
template class BasicTween<Tween>;
template class BasicTween<Sequence>;

}  // namespace engine
