#pragma once
// Sequence: a tween made of other tweens and callbacks laid out on one timeline, as the
// library's sequences. Elements are added before the sequence first advances; a nested tween
// then belongs to the sequence (its delay becomes part of its place, endless loops become one,
// and only the sequence can be controlled). Each nested tween reads its start value when the
// sequence reaches it. Sequences ease linearly unless told otherwise.

#include "platform/tween/Tween.h"

#include <functional>

namespace engine {

struct Tweens;

class Sequence final : public BasicTween<Sequence> {
 public:
  Sequence() = default;

  // Places the tween at the current end of the sequence.
  Sequence& Append(const TweenHandle& tween);
  // Places the tween at the same time as the element added last.
  Sequence& Join(const TweenHandle& tween);
  // Places the tween at `atPosition` seconds; the sequence grows to hold it.
  Sequence& Insert(float atPosition, const TweenHandle& tween);
  // Lengthens the sequence by an empty stretch.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Fires when the sequence passes `atPosition` going forward.
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

 private:
  friend struct Tweens;
  explicit Sequence(const TweenHandle& handle) : BasicTween(handle) {}
};

}  // namespace engine
