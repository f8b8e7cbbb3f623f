/*
 * Builds tweens that each drive one property of a UI component. Every function gives Tweens::To a
 * getter, a setter, an end value and a duration, then sets the component as the tween's target. No
 * start value is passed; the getter is the only source for it. Single floats go through
 * FloatTween, while vectors and colours repeat the same pattern with their own type.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {

// A float tween over one property of `target`, read and written only while it lives.
template <class T, class Get, class Set>
Tween FloatTween(T& target, float end, float duration, Get get, Set set) {
  // Both lambdas copy this Ref, since they outlive the call and the component may be destroyed
  // before they run; each tests it before use.
  const Ref<T> ref(&target);
  // The 0 only gives the getter something to return once the target is gone; the setter then
  // writes nothing.
  return Tweens::To([ref, get]() { return ref ? get(*ref) : 0.0f; },
                    [ref, set](float v) {
                      if (ref) set(*ref, v);
                    },
                    end, duration)
      .SetTarget(ref);
}

}  // namespace

Tween UiTweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
  return FloatTween(
      group, endAlpha, duration, [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

// Changes this graphic's own alpha only, whereas fading a group also affects the objects below it.
Tween UiTweens::Fade(Graphic& graphic, float endAlpha, float duration) {
  return FloatTween(
      graphic, endAlpha, duration, [](Graphic& g) { return g.alpha(); },
      [](Graphic& g, float v) { g.SetAlpha(v); });
}

// Drives all four channels, alpha included, so running it together with Fade on the same graphic
// makes both write the alpha.
Tween UiTweens::Color(Graphic& graphic, glm::vec4 end, float duration) {
  const Ref<Graphic> ref(&graphic);
  return Tweens::To([ref]() { return ref ? ref->color() : glm::vec4(0.0f); },
                    [ref](glm::vec4 v) {
                      if (ref) ref->SetColor(v);
                    },
                    end, duration)
      .SetTarget(ref);
}

Tween UiTweens::AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
  const Ref<RectTransform> ref(&rect);
  return Tweens::To([ref]() { return ref ? ref->anchoredPosition() : glm::vec2(0.0f); },
                    [ref](glm::vec2 v) {
                      if (ref) ref->SetAnchoredPosition(v);
                    },
                    end, duration)
      .SetTarget(ref);
}

Tween UiTweens::AnchorPosX(RectTransform& rect, float end, float duration) {
  return FloatTween(
      rect, end, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float v) {
        // The other axis is read again at every step, so an X and a Y tween can run on one rect
        // together. At (10, 40), a step to 15 writes (15, 40). AnchorPos writes both axes and
        // would overwrite either.
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
      });
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float end, float duration) {
  return FloatTween(
      rect, end, duration, [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float v) {
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
      });
}

Tween UiTweens::SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
  const Ref<RectTransform> ref(&rect);
  return Tweens::To([ref]() { return ref ? ref->sizeDelta() : glm::vec2(0.0f); },
                    [ref](glm::vec2 v) {
                      if (ref) ref->SetSizeDelta(v);
                    },
                    end, duration)
      .SetTarget(ref);
}

// `end` is not range-checked here; the tweened values go to SetFillAmount as they come.
Tween UiTweens::FillAmount(Image& image, float end, float duration) {
  return FloatTween(
      image, end, duration, [](Image& i) { return i.fillAmount(); },
      [](Image& i, float v) { i.SetFillAmount(v); });
}

Tween UiTweens::Value(Slider& slider, float end, float duration) {
  return FloatTween(
      slider, end, duration, [](Slider& s) { return s.value(); },
      [](Slider& s, float v) { s.SetValue(v); });
}

}  // namespace engine
