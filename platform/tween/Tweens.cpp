/*
 * Turns getter and setter pairs, and Transform properties, into tweens run by the current world's
 * tween engine. The To overloads pack the end value into vec4 lanes and go through Make. The
 * Transform helpers wrap a property in lambdas, pass it through the same route, then attach a
 * target and guard. Options that creation does not take are written straight into the new slot,
 * which must happen before the engine's Startup reads them. No state is kept here; the group
 * operations just forward to the engine.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"

#include <cassert>

namespace engine {

using detail::Access;
using detail::ValueKind;

namespace {

// Looked up on each call instead of cached, so a tween belongs to whichever world is current when
// it is made.
TweenEngine& Engine() {
  return World::Current().tweens();
}

// `kind` and T must agree: the engine's float path takes the Access<float> alternative without
// checking it is there. Rotation pairs with glm::quat, although its end value is Euler degrees.
template <class T>
Tween Make(ValueKind kind, std::function<T()> getter, std::function<void(T)> setter, glm::vec4 end,
           float duration) {
  // The getter may be empty when the start value is given. With asserts compiled out, an empty
  // setter throws on the first write and the engine kills the tween.
  assert(setter && "a tween needs a setter");
  return Tween(
      Engine().CreateTweener(kind, Access<T>{std::move(getter), std::move(setter)}, end, duration));
}

// The getter and setter hold the object by Ref; the guard kills the tween once it is gone.
template <class Get, class Set>
Tween TransformTween(Transform& transform, glm::vec3 end, float duration, Get get, Set set) {
  // The lambdas capture this Ref, not the Transform reference, which would dangle once the object
  // is destroyed; they fetch the transform through it on every call.
  const Ref<GameObject> owner(&transform.gameObject());
  Tween tween = Make<glm::vec3>(
      ValueKind::Vec3, [owner, get]() { return owner ? get(owner->transform()) : glm::vec3(0.0f); },
      [owner, set](glm::vec3 v) {
        if (owner) set(owner->transform(), v);
      },
      glm::vec4(end, 0.0f), duration);
  // The target is the transform's address, so group calls must pass that pointer, not the game
  // object's. The guard is a separate Ref that the engine tests before it moves the tween.
  return tween.SetTarget(&transform, Ref<Object>(owner));
}

// The quaternion twin of TransformTween. It goes through the public To overload because that is
// where the rotate mode reaches the slot.
template <class Get, class Set>
Tween RotationTween(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode,
                    Get get, Set set) {
  const Ref<GameObject> owner(&transform.gameObject());
  Tween tween =
      Tweens::To([owner, get]() { return owner ? get(owner->transform()) : glm::quat(1, 0, 0, 0); },
                 [owner, set](glm::quat q) {
                   if (owner) set(owner->transform(), q);
                 },
                 endEuler, duration, mode);
  return tween.SetTarget(&transform, Ref<Object>(owner));
}

}  // namespace

// Only the x lane carries a float; the engine's float path ignores the other three.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return Make<float>(ValueKind::Float, std::move(getter), std::move(setter),
                     glm::vec4(end, 0.0f, 0.0f, 0.0f), duration);
}

Tween Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                 glm::vec2 end, float duration) {
  return Make<glm::vec2>(ValueKind::Vec2, std::move(getter), std::move(setter),
                         glm::vec4(end, 0.0f, 0.0f), duration);
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                 glm::vec3 end, float duration) {
  return Make<glm::vec3>(ValueKind::Vec3, std::move(getter), std::move(setter),
                         glm::vec4(end, 0.0f), duration);
}

Tween Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                 glm::vec4 end, float duration) {
  return Make<glm::vec4>(ValueKind::Vec4, std::move(getter), std::move(setter), end, duration);
}

// Getter and setter speak quaternions, but the engine interpolates Euler degrees per axis and
// converts at each end.
Tween Tweens::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                 glm::vec3 endEuler, float duration, RotateMode mode) {
  Tween tween = Make<glm::quat>(ValueKind::Rotation, std::move(getter), std::move(setter),
                                glm::vec4(endEuler, 0.0f), duration);
  // Startup picks the change from this mode. From 350 to 10 degrees, Fast turns +20 through 360,
  // while FastBeyond360 turns -340.
  if (detail::TweenSlot* slot = Engine().Find(tween)) slot->rotateMode = mode;
  return tween;
}

// There is nothing to read a start from, so the getter is null and the start goes into the slot.
// From 10 to 4 the change is -6, and `onValue` gets 7 when the eased progress is 0.5.
Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  Tween tween = Make<float>(ValueKind::Float, nullptr, std::move(onValue),
                            glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
  if (detail::TweenSlot* slot = Engine().Find(tween)) {
    slot->start = glm::vec4(from, 0.0f, 0.0f, 0.0f);
    // Without this flag Startup would try the empty getter, fail, and the tween would die without
    // callbacks.
    slot->startSet = true;
  }
  return tween;
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  // A sequence holding only an interval, as the library builds it: OnStepComplete makes a looped
  // delayed call fire every loop.
  Sequence call = NewSequence();
  // A frame that crosses several loop ends calls back once for each: a looping 0.1 s call gets two
  // calls from a 0.25 s frame.
  call.AppendInterval(seconds).OnStepComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
  return call;
}

Sequence Tweens::NewSequence() {
  return Sequence(Engine().CreateSequence());
}

// World position is written on every advance, so a parent that moves meanwhile does not carry the
// object along; LocalMove leaves that motion in.
Tween Tweens::Move(Transform& transform, glm::vec3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.position(); },
      [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

// A float tween instead of a TransformTween, because a vec3 tween would write its own x and z as
// well. Target and guard are therefore attached by hand below.
Tween Tweens::MoveY(Transform& transform, float endY, float duration) {
  const Ref<GameObject> owner(&transform.gameObject());
  Tween tween = To([owner]() { return owner ? owner->transform().position().y : 0.0f; },
                   [owner](float y) {
                     if (!owner) return;
                     // Read afresh here, not captured at creation: if other code slides x from 0
                     // to 3 during the lift, 3 is written back.
                     glm::vec3 p = owner->transform().position();
                     p.y = y;
                     owner->transform().SetPosition(p);
                   },
                   endY, duration);
  return tween.SetTarget(&transform, Ref<Object>(owner));
}

Tween Tweens::LocalMove(Transform& transform, glm::vec3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

Tween Tweens::Scale(Transform& transform, glm::vec3 end, float duration) {
  return TransformTween(
      transform, end, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

// Each axis runs from its own start to the same end: (1, 2, 1) scaled to 2 changes by (1, 0, 1).
Tween Tweens::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, glm::vec3(end), duration);
}

Tween Tweens::Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode) {
  return RotationTween(
      transform, endEuler, duration, mode, [](Transform& t) { return t.rotation(); },
      [](Transform& t, glm::quat q) { t.SetRotation(q); });
}

// Angles are relative to the parent, so a turning parent still turns the object while this runs.
Tween Tweens::LocalRotate(Transform& transform, glm::vec3 endEuler, float duration,
                          RotateMode mode) {
  return RotationTween(
      transform, endEuler, duration, mode, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, glm::quat q) { t.SetLocalRotation(q); });
}

int Tweens::KillAll(bool complete) {
  return Engine().KillAll(complete);
}
int Tweens::Kill(const void* target, bool complete) {
  return Engine().KillTarget(target, complete);
}
int Tweens::Kill(int id, bool complete) {
  return Engine().KillId(id, complete);
}
// String literals arrive through the header's const char* overload. Without it they would convert
// to const void* and be taken for a target address.
int Tweens::Kill(std::string_view id, bool complete) {
  return Engine().KillId(id, complete);
}
int Tweens::Complete(const void* target) {
  return Engine().CompleteTarget(target);
}
int Tweens::RewindAll() {
  return Engine().RewindAll();
}
int Tweens::PauseAll() {
  return Engine().PauseAll();
}
int Tweens::PlayAll() {
  return Engine().PlayAll();
}
// The pointer serves as an identity only and is not dereferenced here.
bool Tweens::IsTweening(const void* target) {
  return Engine().IsTweening(target);
}
int Tweens::TotalActiveTweens() {
  return Engine().ActiveCount();
}
int Tweens::TotalPlayingTweens() {
  return Engine().PlayingCount();
}
void Tweens::SetCapacity(int tweens, int sequences) {
  Engine().SetCapacity(tweens, sequences);
}

}  // namespace engine
