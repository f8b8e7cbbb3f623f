#pragma once
// UiTweens: tween shortcuts for UI components, after the tweening library's UI entry points
// (fade a canvas group or a graphic, tween a colour, an anchored position or size, an image's
// fill, a slider's value). Each tween's target is the component it drives (Tweens::Kill with
// that component stops it), and destroying the component kills the tween quietly. Options
// chain on the returned handle as usual (SetEase, SetLoops, OnComplete...).

#include "platform/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

struct UiTweens {
  static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
  static Tween Fade(Graphic& graphic, float endAlpha, float duration);
  static Tween Color(Graphic& graphic, glm::vec4 end, float duration);
  static Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
  static Tween AnchorPosX(RectTransform& rect, float end, float duration);
  static Tween AnchorPosY(RectTransform& rect, float end, float duration);
  static Tween SizeDelta(RectTransform& rect, glm::vec2 end, float duration);
  static Tween FillAmount(Image& image, float end, float duration);
  static Tween Value(Slider& slider, float end, float duration);
};

}  // namespace engine
