#pragma once
// CanvasWalk: the one traversal behind drawing and hit testing. It resolves a root canvas's
// tree parent-first (the overlay pose, each layout group before its children, each rect
// transform into its Transform), keeps the canvas groups' alpha and flags and the RectMask2D
// clips as it goes down, and reports every live graphic in drawing order (later siblings after,
// so on top of, earlier ones). Inactive objects and their subtrees are skipped.

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

class Graphic;

struct UiVisit {
  Graphic* graphic = nullptr;
  glm::mat4 matrix{1.0f};  // local rect space to the canvas's world space
  Rect rect;               // the graphic's rect in its local space
  float alpha = 1.0f;      // product of the canvas groups above
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;             // screen pixels, while clipped
  glm::vec2 corners[4];  // screen pixels: bottom-left, top-left, top-right, bottom-right
  const CanvasProjection* projection = nullptr;
};

class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  virtual void VisitGraphic(const UiVisit& visit) = 0;
  virtual void PushClip(const Rect& /*screen*/) {}
  virtual void PopClip() {}
};

// Walks one root canvas. `forDrawing` adds the pressed controls' drawn shrink to the matrices
// (hit tests use the true rects).
void WalkCanvas(Canvas& canvas, bool forDrawing, UiVisitor& visitor);
// The same traversal for its side effects only (the canvas pose, layouts, rect transforms into
// their Transforms), without matrices, screen corners or visits: what every frame needs even
// when nothing is hit-tested or drawn.
// Returns true when it met an enabled layout group, whose fields may change unreported.
bool ResolveCanvas(Canvas& canvas);

}  // namespace engine
