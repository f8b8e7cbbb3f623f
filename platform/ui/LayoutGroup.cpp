/*
 * Places the active children of an object in a row or column. SetLayout collects them, works out
 * sizes and a running position measured from the top-left corner, and hands each child to
 * PlaceChild. That only sets rect fields; the children's Transforms follow when they are next
 * resolved.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace engine {

void LayoutGroup::SetLayout() {
  SetLayout(RectTransform::Of(gameObject()).rect());
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
  children_.clear();
  GameObject& go = gameObject();
  for (size_t i = 0; i < go.childCount(); ++i) {
    GameObject* child = go.GetChild(i);
    if (child->activeSelf()) children_.push_back(&RectTransform::Of(*child));
  }
  // The list is shared storage, refilled by the next call on this group.
  return children_;
}

void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 fromTopLeft, glm::vec2 size) {
  const glm::vec2 pivot = child.pivot();
  // Converts a y-down corner into the y-up pivot position: corner (10, 5), size (40, 20) and a
  // centred pivot give (30, -15).
  const glm::vec2 anchored(fromTopLeft.x + size.x * pivot.x,
                           -(fromTopLeft.y + size.y * (1.0f - pivot.y)));
  // Both anchors sit on one point, so the size delta is the child's full size.
  child.SetLayoutFields({0.0f, 1.0f}, {0.0f, 1.0f}, anchored, size);
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
  const int index = static_cast<int>(childAlignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void LinearLayoutGroup::SetLayout(const Rect& rect) {
  const std::vector<RectTransform*>& children = CollectChildren();
  if (children.empty()) return;
  const int along = vertical_ ? 1 : 0, across = 1 - along;
  const glm::vec2 inner(rect.width - padding.horizontal(), rect.height - padding.vertical());
  const glm::vec2 start(padding.left, padding.top);
  const glm::vec2 align = AlignmentFraction();
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const float count = static_cast<float>(children.size());

  // Sizes along the row: controlled and expanding children share the free length equally.
  const float share = (inner[along] - spacing * (count - 1.0f)) / count;
  float used = spacing * (count - 1.0f);
  for (RectTransform* child : children) {
    const float own = child->rect().size()[along];
    used += control[along] && expand[along] ? share : own;
  }
  const float leftover = std::max(0.0f, inner[along] - used);
  // Without control, force expand turns the leftover into equal slots around the children.
  const bool slots = expand[along] && !control[along];
  float pos = start[along] + (slots ? 0.0f : leftover * align[along]);
  for (RectTransform* child : children) {
    glm::vec2 size = child->rect().size();
    if (control[along] && expand[along]) size[along] = share;
    if (control[across] && expand[across]) size[across] = inner[across];
    glm::vec2 at;
    const float slot = slots ? leftover / count : 0.0f;
    // Each child is aligned inside its own extra slot. Two children of 100 in a length of 300 with
    // spacing 20 leave 80, so slots of 40; centred, they start at 20 and 180.
    at[along] = pos + slot * align[along];
    at[across] = start[across] + (inner[across] - size[across]) * align[across];
    PlaceChild(*child, at, size);
    pos += size[along] + slot + spacing;
  }
}

}  // namespace engine
