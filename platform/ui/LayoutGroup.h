#pragma once
// Layout groups: components that place the active children of their object, applied by the
// canvas resolve every frame before those children resolve (so the values are always current,
// also for on-demand rect queries). Like a component engine's layout groups they anchor each
// child at the group's top-left corner and write its anchored position and, where the group
// controls it, its size.
//   HorizontalLayoutGroup / VerticalLayoutGroup: a row or column with spacing, padding and a
//   child alignment; optionally sizing the children (control) and sharing the free space
//   (force expand).
//   GridLayoutGroup (GridLayoutGroup.h): fixed-size cells in rows.

#include "platform/core/Component.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Engine internal: places the active children inside this object's rect (`rect`, when the
  // caller already knows it).
  void SetLayout();
  virtual void SetLayout(const Rect& rect) = 0;

 protected:
  // The active children in hierarchy order, each with its rect transform (reused storage).
  const std::vector<RectTransform*>& CollectChildren();
  // Anchors `child` at the parent's top-left corner and puts its rect's top-left corner at
  // `fromTopLeft` (x right, y down from the parent's top-left) with `size`.
  static void PlaceChild(RectTransform& child, glm::vec2 fromTopLeft, glm::vec2 size);
  // Child alignment as fractions: x from the left, y from the top.
  glm::vec2 AlignmentFraction() const;

 private:
  std::vector<RectTransform*> children_;
};

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  // Control: the group sets the children's size on that axis (to an equal share of the free
  // length when force expand is on, else to their current size). Without control, force
  // expand spreads the free length between the children as equal slots.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  using LayoutGroup::SetLayout;
  void SetLayout(const Rect& rect) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
