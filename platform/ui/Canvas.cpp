/*
 * Maps canvas units to screen pixels and keeps the canvas known to the world's event system while
 * enabled. An overlay canvas is centred and scaled through its own transform by PlaceOnScreen; in
 * other modes points are projected through the event camera. The scaler's factor feeds size,
 * projection and placement alike, so the three agree. Size and projection read the screen on each
 * call, but placement is a snapshot that must be taken again when the screen or a parent's scale
 * changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shared by all canvases and raised on every enable, so a canvas that is switched off and on gets
// the newest number. The first one handed out is 1.
uint64_t nextEnableSerial = 0;

glm::vec2 ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

// Gives pixels per canvas unit. The result must stay above zero because size() divides by it.
float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A zero-sized screen or reference would divide by zero or take the log of zero below.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  const float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio keeps the whole reference area visible: 1600x600 against 800x600 gives
      // 1, a canvas of 1600x600 units.
      return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
      // The larger ratio keeps the canvas within the reference: the same screen gives 2, a canvas
      // of 800x300 units.
      return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space keeps a half-way match symmetric between halving and doubling.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With ratios 2 and 0.5 and a match of 0.5 the logs cancel and the scale is 1; a plain average
  // would give 1.25.
  return std::exp2(std::log2(rx) * (1.0f - m) + std::log2(ry) * m);
}

// Overlay points are already in pixels and pass through. On false, `screen` is left untouched.
bool CanvasProjection::ToScreen(glm::vec3 point, glm::vec2& screen) const {
  if (!world) {
    screen = glm::vec2(point);
    return true;
  }
  const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
  // At or behind the camera plane the divide would blow up or mirror the point.
  if (clip.w <= 1e-6f) return false;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  screen =
      glm::vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
  return true;
}

float Canvas::scaleFactor() const {
  return renderMode_ == RenderMode::ScreenSpaceOverlay ? scaler.ScaleFor(ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::size() const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) return ScreenSize() / scaleFactor();
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->sizeDelta() : glm::vec2(0.0f);
}

// Disabled canvases above do not count, so the answer can change whenever an ancestor is toggled.
bool Canvas::isRootCanvas() const {
  for (const GameObject* go = gameObject().parent(); go; go = go->parent()) {
    const Canvas* above = go->GetComponent<Canvas>();
    if (above && above->enabled()) return false;
  }
  return true;
}

void Canvas::SetRenderMode(RenderMode mode) {
  // Leaving overlay undoes what PlaceOnScreen wrote; otherwise the canvas would sit in the world
  // at pixel coordinates such as (960, 540). The pose from before overlay is not restored.
  if (renderMode_ == RenderMode::ScreenSpaceOverlay && mode != RenderMode::ScreenSpaceOverlay) {
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale(glm::vec3(1.0f));
  }
  renderMode_ = mode;
  gameObject().world().NoteSceneChanged();
  // Must follow the mode change, since it does nothing unless the mode is already overlay.
  PlaceOnScreen();
}

// The settings that order canvases or place them are reported to the world: the event system
// hit-tests again when they change under a still pointer.
void Canvas::SetSortingOrder(int order) {
  if (sortingOrder_ == order) return;
  sortingOrder_ = order;
  gameObject().world().NoteSceneChanged();
}

void Canvas::SetDrawsBehindWorld(bool behind) {
  if (drawsBehindWorld_ == behind) return;
  drawsBehindWorld_ = behind;
  gameObject().world().NoteSceneChanged();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  gameObject().world().NoteSceneChanged();
}

// Null for overlay, which needs no camera, and also when neither an own nor a main camera exists.
Camera* Canvas::eventCamera() const {
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* own = worldCamera_.get()) return own;
  return Camera::main();
}

CanvasProjection Canvas::projection() const {
  CanvasProjection p;
  if (renderMode_ == RenderMode::ScreenSpaceOverlay) {
    const glm::vec2 screen = ScreenSize();
    p.viewport = {0.0f, 0.0f, screen.x, screen.y};
    p.pixelsPerUnit = scaleFactor();
    return p;
  }
  const Camera* camera = eventCamera();
  if (!camera) {
    // Callers must check `valid` before using the rest: no matrix or viewport has been filled in.
    p.valid = false;
    return p;
  }
  p.world = true;
  p.viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  p.viewport = camera->pixelRect();
  // Text and corner rasters follow how big one canvas unit looks from the camera, in quarter
  // octaves so a moving camera re-renders text only now and then.
  const glm::mat4 m = transform().localToWorldMatrix();
  glm::vec2 a, b;
  p.pixelsPerUnit = 1.0f;
  // ToScreen uses the world flag, matrix and viewport, so they are set first. If the origin or the
  // point one unit along x cannot be projected, the scale stays 1.
  if (p.ToScreen(glm::vec3(m[3]), a) && p.ToScreen(glm::vec3(m * glm::vec4(1, 0, 0, 1)), b)) {
    const float measured = std::clamp(glm::length(b - a), 1.0f / 64.0f, 64.0f);
    // A measured 3 has log2 1.585, rounds to 1.5 and gives about 2.83. The clamp above keeps zero
    // out of the log.
    p.pixelsPerUnit = std::exp2(std::round(std::log2(measured) * 4.0f) / 4.0f);
  }
  return p;
}

void Canvas::PlaceOnScreen() {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay) return;
  const glm::vec2 screen = ScreenSize();
  const float s = scaleFactor();
  Transform& t = transform();
  t.SetPosition({screen * 0.5f, 0.0f});
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  glm::vec3 above(1.0f);
  if (const Transform* parent = t.parent()) above = parent->lossyScale();
  // Divides out the parent's scale so the world scale comes to `s`: 2 under a parent of 4 gives
  // 0.5. A parent axis near zero cannot be divided out, so `s` is used as it is.
  auto share = [s](float p) { return std::abs(p) > 1e-12f ? s / p : s; };
  t.SetLocalScale({share(above.x), share(above.y), share(above.z)});
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
  // Set before registering, so the event system never sees the previous serial.
  enableSerial_ = ++nextEnableSerial;
  EventSystem::Of(gameObject().world()).AddCanvas(*this);
  PlaceOnScreen();
}

void Canvas::OnDisable() {
  // The system may be absent here, and then there is nothing to unregister from.
  if (EventSystem* events = gameObject().world().GetSystem<EventSystem>())
    events->RemoveCanvas(*this);
}

}  // namespace engine
