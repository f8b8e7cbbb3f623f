/*
 * Passes each building call on a Sequence to the current world's TweenEngine, with the sequence
 * itself as the handle of what to extend. Every call returns the same object for chaining, even
 * when there is no current world and nothing was added.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"

namespace engine {

namespace {
// Looked up anew on each call, so the world current at that moment receives the element.
TweenEngine* CurrentEngine() {
  return World::HasCurrent() ? &World::Current().tweens() : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (TweenEngine* engine = CurrentEngine())
    engine->Insert(*this, tween, TweenEngine::Placement::End);
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  if (TweenEngine* engine = CurrentEngine())
    engine->Insert(*this, tween, TweenEngine::Placement::WithLast);
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const TweenHandle& tween) {
  if (TweenEngine* engine = CurrentEngine())
    engine->Insert(*this, tween, TweenEngine::Placement::At, atPosition);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenEngine* engine = CurrentEngine()) engine->AppendInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Without an engine the callback is dropped unrun when the parameter goes out of scope.
  if (TweenEngine* engine = CurrentEngine())
    engine->InsertCallback(*this, 0.0, std::move(callback), /*append=*/true);
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (TweenEngine* engine = CurrentEngine())
    engine->InsertCallback(*this, atPosition, std::move(callback), /*append=*/false);
  return *this;
}

}  // namespace engine
