#pragma once
// Tweens: the static facade game code uses to make and control tweens of the current world,
// after the tweening library's entry points:
//   Tweens::To(getter, setter, end, duration)      float, vec2, vec3, vec4 (colour RGBA) and
//                                                  rotation (a quaternion driven by Euler degrees)
//   Tweens::Virtual(from, to, duration, onValue)   a float that only reports its value
//   Tweens::DelayedCall(seconds, callback)         unscaled time unless told otherwise
//   Tweens::NewSequence()                          see Sequence.h
//   Tweens::Move / LocalMove / Scale / Rotate / LocalRotate of a Transform: the transform is the
//   kill-by-target identity, and destroying its object kills the tween quietly.
// Every tween starts playing, eases OutQuad, and is killed when complete unless told otherwise.

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string_view>

namespace engine {

class Transform;

struct Tweens {
  // From the getter's value when the tween starts, to `end`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                  glm::vec2 end, float duration);
  static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                  glm::vec3 end, float duration);
  static Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                  glm::vec4 end, float duration);
  // Turns from the getter's Euler angles (degrees, read when the tween starts) to `endEuler`.
  static Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                  glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Calls `onValue` with a value going from `from` to `to`.
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `callback` once `seconds` have passed (a looping delayed call calls it every loop).
  static Tween DelayedCall(float seconds, std::function<void()> callback,
                           bool ignoreTimeScale = true);
  static Sequence NewSequence();

  // World position, local position, local scale.
  static Tween Move(Transform& transform, glm::vec3 end, float duration);
  static Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
  // World height only: x and z are read each advance, so other moves in between are kept.
  static Tween MoveY(Transform& transform, float endY, float duration);
  static Tween Scale(Transform& transform, glm::vec3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  // World and local rotation, to Euler angles in degrees.
  static Tween Rotate(Transform& transform, glm::vec3 endEuler, float duration,
                      RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& transform, glm::vec3 endEuler, float duration,
                           RotateMode mode = RotateMode::Fast);

  // Group operations on every top-level tween (nested ones go with their sequence). Each
  // returns how many tweens it affected; `complete` jumps to the end and fires OnComplete first.
  static int KillAll(bool complete = false);
  static int Kill(const void* target, bool complete = false);
  static int Kill(int id, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const char* id, bool complete = false) {
    return Kill(std::string_view(id), complete);
  }
  static int Complete(const void* target);
  // Puts every tween back at its start and pauses it.
  static int RewindAll();
  static int PauseAll();
  static int PlayAll();
  // True while a live tween has this target.
  static bool IsTweening(const void* target);
  static int TotalActiveTweens();
  static int TotalPlayingTweens();
  // A starting size for the pool (default 500 tweens and 50 sequences); more just grows it.
  static void SetCapacity(int tweens, int sequences);
};

}  // namespace engine
