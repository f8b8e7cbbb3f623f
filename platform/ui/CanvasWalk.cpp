/*
 * Descends a canvas tree once, parent before child, in one of two modes chosen by whether a
 * visitor is given. With one, a matrix, group state and clip travel down, and the visitor receives
 * graphics and clip pushes and pops. Without one, only poses, layouts and rect transforms are
 * brought up to date. Root starts the descent; Child then prepares an object's rect and matrix,
 * and Node handles its components before calling Child for its children.
 */
#include "platform/ui/CanvasWalk.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

namespace {

// When visiting, Child copies this for each object, so what a group or mask adds reaches its own
// subtree but no sibling.
struct Inherited {
  glm::mat4 matrix{1.0f};
  CanvasGroupState groups;
  bool clipped = false;
  Rect clip;
};

class Walker {
 public:
  Walker(bool forDrawing, const CanvasProjection& projection, UiVisitor* visitor)
      : forDrawing_(forDrawing), projection_(projection), visitor_(visitor) {}

  void Root(Canvas& canvas) {
    GameObject& go = canvas.gameObject();
    // Must come before the world matrix is read below, since it sets an overlay root's pose.
    canvas.PlaceOnScreen();
    RectTransform& rt = RectTransform::Of(go);
    Inherited state;
    if (visitor_) state.matrix = go.transform().localToWorldMatrix();
    Node(go, rt, rt.rect(), state);
  }

 private:
  void Child(GameObject& go, const Rect& parentRect, const Inherited& parent) {
    if (!go.activeSelf()) return;
    RectTransform& rt = RectTransform::Of(go);
    // Brings the Transform up to date, so it has to run before the matrix below reads it.
    rt.Resolve(parentRect);
    const glm::vec2 size = rt.SizeIn(parentRect);
    // The local origin is the pivot: a 200 x 100 rect with pivot (0.5, 0.5) starts at (-100, -50).
    const Rect rect{-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y};
    if (!visitor_) {
      Node(go, rt, rect, scratch_);
      return;
    }
    const Transform& t = go.transform();
    // The shrink goes into the matrix handed on to the children, so the whole subtree draws
    // smaller while the Transform stays untouched.
    const float shrink = forDrawing_ ? rt.displayScale() : 1.0f;
    Inherited state = parent;
    state.matrix = parent.matrix * glm::translate(glm::mat4(1.0f), t.localPosition()) *
                   glm::mat4_cast(t.localRotation()) *
                   glm::scale(glm::mat4(1.0f), t.localScale() * glm::vec3(shrink, shrink, 1.0f));
    Node(go, rt, rect, state);
  }

  void Node(GameObject& go, RectTransform& /*rt*/, const Rect& rect, Inherited& state) {
    Graphic* graphic = nullptr;
    bool masks = false;
    LayoutGroup* layout = nullptr;
    for (const auto& component : go.components()) {
      Component* c = component.get();
      if (!c->enabled()) continue;
      if (!visitor_) {
        // Resolving only needs the layout: the first enabled one that the chain below would
        // take as a layout (a class that is also a group, graphic or mask never is).
        if (auto* l = ComponentCast<LayoutGroup>(c);
            l && !layout && !ComponentCast<CanvasGroup>(c) && !ComponentCast<Graphic>(c) &&
            !ComponentCast<RectMask2D>(c))
          layout = l;
        continue;
      }
      if (auto* group = ComponentCast<CanvasGroup>(c)) {
        // Runs before the visit below, so a group also affects the graphic on its own object.
        state.groups.Apply(*group);
      } else if (auto* g = ComponentCast<Graphic>(c)) {
        if (!graphic) graphic = g;
      } else if (ComponentCast<RectMask2D>(c)) {
        masks = true;
      } else if (auto* l = ComponentCast<LayoutGroup>(c)) {
        if (!layout) layout = l;
      }
    }

    if (!visitor_) {
      if (layout) {
        metLayout_ = true;
        layout->SetLayout(rect);
      }
      for (size_t i = 0; i < go.childCount(); ++i) Child(*go.GetChild(i), rect, state);
      return;
    }
    UiVisit visit;
    visit.matrix = state.matrix;
    visit.rect = rect;
    visit.projection = &projection_;
    const glm::vec2 local[4] = {
        rect.min(), {rect.x, rect.y + rect.height}, rect.max(), {rect.x + rect.width, rect.y}};
    // ToScreen stands left of the && so that it runs for all four corners even after one fails. A
    // single corner behind the camera withholds this graphic, but the children are still walked.
    bool onScreen = true;
    for (int i = 0; i < 4; ++i)
      onScreen = projection_.ToScreen(glm::vec3(state.matrix * glm::vec4(local[i], 0.0f, 1.0f)),
                                      visit.corners[i]) &&
                 onScreen;

    if (graphic && onScreen) {
      visit.graphic = graphic;
      visit.alpha = state.groups.alpha;
      visit.blocksRaycasts = state.groups.blocksRaycasts;
      visit.clipped = state.clipped;
      visit.clip = state.clip;
      visitor_->VisitGraphic(visit);
    }
    if (masks) {
      // Stays empty when a corner could not be projected, which clips the subtree to nothing.
      Rect box{0.0f, 0.0f, 0.0f, 0.0f};
      if (onScreen) {
        glm::vec2 lo = visit.corners[0], hi = visit.corners[0];
        for (int i = 1; i < 4; ++i) {
          lo = glm::min(lo, visit.corners[i]);
          hi = glm::max(hi, visit.corners[i]);
        }
        box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      }
      if (state.clipped) {
        // Intersects with the outer clip: x spans 0..100 and 60..200 leave x 60, width 40. Spans
        // that do not meet would give a negative width, which becomes 0.
        const float x0 = std::max(box.x, state.clip.x), y0 = std::max(box.y, state.clip.y);
        const float x1 = std::min(box.x + box.width, state.clip.x + state.clip.width);
        const float y1 = std::min(box.y + box.height, state.clip.y + state.clip.height);
        box = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      state.clipped = true;
      state.clip = box;
      // Pushed after this object's own graphic was visited, so a mask does not clip that graphic;
      // only masks further out do.
      visitor_->PushClip(box);
    }
    if (layout) layout->SetLayout(rect);
    // Index loop: resolving may add rect transforms (components), never children.
    for (size_t i = 0; i < go.childCount(); ++i) Child(*go.GetChild(i), rect, state);
    if (masks) visitor_->PopClip();
  }

  bool forDrawing_;
  const CanvasProjection& projection_;
  UiVisitor* visitor_;  // null: resolving only
  Inherited scratch_;   // the unused state of a resolve-only walk

 public:
  bool metLayout_ = false;
};

}  // namespace

void WalkCanvas(Canvas& canvas, bool forDrawing, UiVisitor& visitor) {
  if (!canvas.gameObject().activeInHierarchy()) return;
  const CanvasProjection projection = canvas.projection();
  if (!projection.valid) return;
  Walker(forDrawing, projection, &visitor).Root(canvas);
}

bool ResolveCanvas(Canvas& canvas) {
  if (!canvas.gameObject().activeInHierarchy()) return false;
  const CanvasProjection projection = canvas.projection();
  // A world canvas without a camera is skipped whole, so its layouts are not resolved either.
  if (!projection.valid) return false;
  Walker walker(false, projection, nullptr);
  walker.Root(canvas);
  return walker.metLayout_;
}

}  // namespace engine
