#pragma once
// RectTransform: the rectangle of a UI object inside its parent's rectangle, with the semantics
// of a component engine's rect transforms: anchors (normalised corners in the parent's rect), a
// pivot (normalised, inside the own rect), the anchored position of the pivot relative to the
// anchors' reference point, and the size delta added to the span between the anchors.
//
// The object's Transform stays the source of rotation, scale and z. Its local x and y are
// written from the rect (the pivot's place in the parent's space, whose origin is the parent's
// pivot), so world positions of UI objects read true: screen pixels under an overlay canvas,
// world units under a world-space one. Moving the Transform directly (a position tween, a
// SetPosition) shifts the anchored position by the same amount, as in that engine.
// Everything here is computed on demand from the parent chain; the event system resolves every
// canvas parent-first (layout groups included) before hit testing and before drawing.

#include "platform/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Canvas;
class GameObject;

// A rectangle in some local space: (x, y) is its bottom-left corner.
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
};

class RectTransform : public Component {
 public:
  // The object's rect transform, added (anchored at the parent's centre, 100 x 100, keeping
  // the object where its Transform put it) when it has none.
  static RectTransform& Of(GameObject& object);

  glm::vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 anchor);
  glm::vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 anchor);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 pivot);
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 size);
  // Lower-left and upper-right corners relative to the lower-left resp. upper-right anchor.
  glm::vec2 offsetMin() const;
  void SetOffsetMin(glm::vec2 offset);
  glm::vec2 offsetMax() const;
  void SetOffsetMax(glm::vec2 offset);

  // Stretches over the whole parent, inset by the given margins.
  void StretchToParent(float left = 0.0f, float bottom = 0.0f, float right = 0.0f,
                       float top = 0.0f);
  // Sets the size delta so that the rect gets this size with the current anchors and parent.
  void SetSize(glm::vec2 size);

  // The rect in the object's own space (origin at the pivot), from the current parent rect.
  Rect rect() const;

  // Corners in world space: bottom-left, top-left, top-right, bottom-right (screen pixels with
  // z under an overlay canvas).
  void GetWorldCorners(glm::vec3 corners[4]) const;
  // The same corners on the screen, in pixels from the bottom-left; false when the object is
  // under no canvas or a world-space canvas whose camera does not see it.
  bool GetScreenCorners(glm::vec2 corners[4]) const;
  // The axis-aligned box around the screen corners (empty when there are none).
  Rect screenRect() const;
  // The screen point in this rect's own space (as rect() is); false when it cannot be mapped.
  bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;

  // The outermost enabled canvas above this object (itself included), or null.
  Canvas* rootCanvas() const;

  // Engine internal (the canvas resolve): folds foreign Transform moves into the anchored
  // position, then writes the pivot's place for `parentRect` into the Transform.
  void Resolve(const Rect& parentRect);
  // Size and pivot position in the parent's space for `parentRect`.
  glm::vec2 SizeIn(const Rect& parentRect) const;
  glm::vec2 PivotPositionIn(const Rect& parentRect) const;
  // Layout groups: sets the four fields without writing the Transform (the resolve that
  // follows does).
  void SetLayoutFields(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 anchoredPosition,
                       glm::vec2 sizeDelta);
  // Visual-only scale around the pivot (a pressed button's shrink); not used by hit tests.
  float displayScale() const { return displayScale_; }
  void SetDisplayScale(float scale) { displayScale_ = scale; }

 private:
  // The rect of the parent object (empty at the origin without a parent rect transform).
  Rect ParentRect() const;
  bool IsCanvasRoot() const;
  void Reconcile() const;
  void Write(const Rect& parentRect);
  void Changed();
  // Brings this object and its ancestors (layouts and the canvas pose included) up to date.
  void SyncChain() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f, 0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  // The local x and y last written into the Transform; a difference is a foreign move.
  mutable glm::vec2 written_{0.0f, 0.0f};
  float displayScale_ = 1.0f;
};

}  // namespace engine
