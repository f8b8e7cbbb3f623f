/*
 * Computes UI rectangles from anchors, pivot, anchored position and size delta, and keeps each
 * object's Transform in step with them. Field setters first fold in moves made directly on the
 * Transform (Reconcile), then change the field and write the pivot's new place back (Changed,
 * Write). Sizes are not cached: rect asks the parent's rect, up to the root canvas. The world and
 * screen queries run SyncChain first, which updates canvas, layouts and ancestors from the top
 * down, since a child's place depends on all of them.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cassert>
#include <cmath>

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

// ---- Fields ---------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
  // Must come before the field changes: Changed overwrites the Transform and written_, so a direct
  // move not yet folded in would be lost.
  Reconcile();
  anchorMin_ = anchor;
  Changed();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
  Reconcile();
  anchorMax_ = anchor;
  Changed();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Reconcile();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  Reconcile();
  pivot_ = pivot;
  Changed();
}

glm::vec2 RectTransform::anchoredPosition() const {
  // Picks up direct Transform moves even in this const getter, which is why the fields it updates
  // are mutable.
  Reconcile();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  Reconcile();
  anchoredPosition_ = position;
  Changed();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  Reconcile();
  sizeDelta_ = size;
  Changed();
}

glm::vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
  Reconcile();
  // Moves the lower-left corner and leaves the upper-right one in place. With size 100, a centred
  // pivot and position 0, changing the offset from -50 to -30 gives size 80 and position 10, so
  // the span is -30 to 50.
  const glm::vec2 delta = offset - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= delta;
  anchoredPosition_ += delta * (glm::vec2(1.0f) - pivot_);
  Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  Reconcile();
  const glm::vec2 delta = offset - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
  sizeDelta_ += delta;
  anchoredPosition_ += delta * pivot_;
  Changed();
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  Reconcile();
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  // With left 10, right 30 and a centred pivot, the size delta is -40 and the position -10; in a
  // parent spanning -100 to 100 the rect spans -90 to 70.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // The pivot sits between the insets in proportion, so the rect spans exactly the inset area.
  anchoredPosition_ = {left * (1.0f - pivot_.x) - right * pivot_.x,
                       bottom * (1.0f - pivot_.y) - top * pivot_.y};
  Changed();
}

void RectTransform::SetSize(glm::vec2 size) {
  Reconcile();
  const Rect parent = ParentRect();
  // The anchors already span part of the parent, so only the difference is stored: size 150
  // stretched over a parent of 200 gives -50.
  sizeDelta_ = size - (anchorMax_ - anchorMin_) * parent.size();
  Changed();
}

void RectTransform::SetLayoutFields(glm::vec2 anchorMin, glm::vec2 anchorMax,
                                    glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  // Marks any direct move as seen before the position is replaced. Otherwise the next Resolve
  // would add that move on top of the layout's position.
  Reconcile();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
}

// ---- Geometry -------------------------------------------------------------------------------

glm::vec2 RectTransform::SizeIn(const Rect& parentRect) const {
  return (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
}

glm::vec2 RectTransform::PivotPositionIn(const Rect& parentRect) const {
  const glm::vec2 lo = parentRect.min() + anchorMin_ * parentRect.size();
  const glm::vec2 hi = parentRect.min() + anchorMax_ * parentRect.size();
  // The reference point lies between the anchors in proportion to the pivot: anchors 0.25 and 0.75
  // in a parent spanning -100 to 100 give -50 and 50, so a pivot of 0 refers to -50 and a pivot of
  // 0.5 to 0.
  return lo + (hi - lo) * pivot_ + anchoredPosition_;
}

Rect RectTransform::rect() const {
  glm::vec2 size, pivot = pivot_;
  if (IsCanvasRoot()) {
    const Canvas* canvas = GetComponent<Canvas>();
    size = canvas->size();
    // An overlay root sits on the screen's centre whatever its pivot field says.
    if (canvas->renderMode() == RenderMode::ScreenSpaceOverlay) pivot = {0.5f, 0.5f};
  } else {
    // Recurses through the parents until a root canvas supplies its own size or a parent has no
    // rect transform.
    size = SizeIn(ParentRect());
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
  const GameObject* parent = gameObject().parent();
  if (!parent) return {};
  const RectTransform* rt = parent->GetComponent<RectTransform>();
  return rt ? rt->rect() : Rect{};
}

bool RectTransform::IsCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->enabled() && canvas->isRootCanvas();
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (const GameObject* go = &gameObject(); go; go = go->parent()) {
    Canvas* canvas = go->GetComponent<Canvas>();
    // Keeps climbing after a match, so the last one found is the outermost.
    if (canvas && canvas->enabled()) found = canvas;
  }
  return found;
}

// ---- Keeping the Transform in step ----------------------------------------------------------

void RectTransform::Reconcile() const {
  // A root is posed by its canvas, so its Transform says nothing about an anchored position.
  if (IsCanvasRoot()) return;
  // Anything that moved the Transform since the last write moved the anchored position too
  // (a Transform offset from before this component existed counts as such a move).
  const glm::vec2 now(transform().localPosition());
  if (now != written_) {
    // If 10 was written and a tween has since set 15, the anchored position grows by 5, and the
    // following Write keeps the object at 15 instead of pulling it back.
    anchoredPosition_ += now - written_;
    written_ = now;
  }
}

void RectTransform::Write(const Rect& parentRect) {
  const glm::vec2 pivot = PivotPositionIn(parentRect);
  const float z = transform().localPosition().z;
  transform().SetLocalPosition({pivot, z});
  // Read back rather than copied from pivot, so the exact comparison in Reconcile uses the value
  // the Transform really returns.
  written_ = glm::vec2(transform().localPosition());
}

void RectTransform::Changed() {
  // A rect moved or resized by its fields may now be under (or away from) a still pointer.
  gameObject().world().NoteSceneChanged();
  if (!IsCanvasRoot()) Write(ParentRect());
}

void RectTransform::Resolve(const Rect& parentRect) {
  Reconcile();
  Write(parentRect);
}

void RectTransform::SyncChain() const {
  constexpr int kMaxDepth = 128;
  GameObject* chain[kMaxDepth];
  int depth = 0;
  for (GameObject* go = &gameObject(); go && depth < kMaxDepth; go = go->parent())
    chain[depth++] = go;
  assert(depth < kMaxDepth && "UI hierarchy deeper than the rect transform chain supports");
  // The chain was gathered from child to root; walking it backwards settles each parent before its
  // children use its rect.
  for (int i = depth - 1; i >= 0; --i) {
    GameObject& go = *chain[i];
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) continue;
    if (rt->IsCanvasRoot()) {
      go.GetComponent<Canvas>()->PlaceOnScreen();
      continue;
    }
    if (GameObject* parent = go.parent()) {
      LayoutGroup* layout = parent->GetComponent<LayoutGroup>();
      // Runs before this object resolves, because the layout rewrites its fields without touching
      // the Transform.
      if (layout && layout->enabled() && parent->activeInHierarchy()) layout->SetLayout();
    }
    rt->Resolve(rt->ParentRect());
  }
}

// ---- Corners and screen points --------------------------------------------------------------

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
  SyncChain();
  const Rect r = rect();
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec2 local[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

bool RectTransform::GetScreenCorners(glm::vec2 corners[4]) const {
  const Canvas* canvas = rootCanvas();
  if (!canvas) return false;
  glm::vec3 world[4];
  GetWorldCorners(world);
  const CanvasProjection projection = canvas->projection();
  if (!projection.valid) return false;
  // A corner that cannot be projected fails the whole query, and the array may then be partly
  // filled.
  for (int i = 0; i < 4; ++i)
    if (!projection.ToScreen(world[i], corners[i])) return false;
  return true;
}

Rect RectTransform::screenRect() const {
  glm::vec2 c[4];
  if (!GetScreenCorners(c)) return {};
  glm::vec2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  const Canvas* canvas = rootCanvas();
  if (!canvas) return false;
  SyncChain();
  const glm::mat4 m = transform().localToWorldMatrix();
  // Outside world space, the world's x and y are screen pixels, so the line runs straight along z
  // through the point. A world-space canvas replaces it with a camera ray.
  glm::vec3 origin(screen, 0.0f), direction(0.0f, 0.0f, 1.0f);
  if (canvas->renderMode() == RenderMode::WorldSpace) {
    const Camera* camera = canvas->eventCamera();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
  }
  // Where the line meets the rect's plane (either side: an overlay's z means nothing).
  const glm::vec3 planePoint(m[3]);
  const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
  const float facing = glm::dot(direction, normal);
  // A plane seen edge-on, or an x or y scale of 0, has no single meeting point, and the division
  // below would blow up.
  if (std::abs(facing) < 1e-12f) return false;
  const float t = glm::dot(planePoint - origin, normal) / facing;
  // Only a camera ray has a behind; for the other modes a negative t just means a negative z.
  if (canvas->renderMode() == RenderMode::WorldSpace && t < 0.0f) return false;
  const glm::vec4 inLocal = glm::inverse(m) * glm::vec4(origin + direction * t, 1.0f);
  local = glm::vec2(inLocal);
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  // The order matters: local is unset when the mapping fails, and the short circuit keeps it from
  // being read. Points on the rect's edge count as inside.
  return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine
