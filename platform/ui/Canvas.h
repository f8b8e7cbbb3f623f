#pragma once
// Canvas: the root of a UI tree. A screen-space overlay canvas covers the window: its rect is
// the screen measured in canvas units, where the scaler maps the 1080 x 1920 reference layout
// onto the window's pixels (like a component engine's canvas scaler). A world-space canvas
// stands in the world where its Transform puts it, sized by its rect transform, and draws
// through its camera (the main camera unless told) after the 3D pass.
//
// Overlay canvases draw over world-space ones; among each kind a higher sorting order draws on
// top (ties: the canvas enabled later). A Canvas below another canvas is part of that one and its
// own settings are not used. The first canvas of a world adds the EventSystem that resolves,
// hit-tests and draws every canvas.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// MatchWidthOrHeight blends the width and height ratios (0 width .. 1 height, logarithmically);
// Expand takes the smaller ratio, so the whole reference layout fits in any window; Shrink the
// larger one, so it fills the window and may be cut.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

struct CanvasScaler {
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // Expand keeps a portrait layout inside the window whatever its shape (a landscape desktop
  // window gets wider margins instead of a cut-off layout).
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only

  // Screen pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFor(glm::vec2 screen) const;
};

// Maps a canvas's world space to screen pixels for one frame.
struct CanvasProjection {
  bool world = false;  // false: world space is already screen pixels
  glm::mat4 viewProjection{1.0f};
  glm::vec4 viewport{0.0f};    // x, y, width, height in pixels
  float pixelsPerUnit = 1.0f;  // screen pixels per canvas unit, for text and corner rasters
  bool valid = true;           // false: a world canvas without a camera

  // False for a point behind the camera.
  bool ToScreen(glm::vec3 world, glm::vec2& screen) const;
};

class Canvas : public Component {
 public:
  RenderMode renderMode() const { return renderMode_; }
  // Leaving overlay mode puts the canvas at its parent's origin, unrotated and unscaled (the
  // overlay pose is the screen's); place it in the world after this.
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // An overlay backdrop: drawn before the cameras' views, so the world shows over it (a sky or
  // a tinted backdrop behind the level). Cameras over it must clear depth only, or their clear
  // wipes it. It sits below every other canvas for hit tests too. Overlays only.
  bool drawsBehindWorld() const {
    return drawsBehindWorld_ && renderMode_ == RenderMode::ScreenSpaceOverlay;
  }
  void SetDrawsBehindWorld(bool behind);
  // The camera of a world-space canvas; null means the main camera.
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera);

  CanvasScaler scaler;

  // Screen pixels per canvas unit: the scaler's answer for the current screen (overlay), 1 for
  // world-space canvases (their Transform scales them).
  float scaleFactor() const;
  // The root rect's size in canvas units: the screen divided by scaleFactor for an overlay,
  // the rect transform's size delta for a world-space canvas.
  glm::vec2 size() const;
  // True when no enabled canvas sits above this one.
  bool isRootCanvas() const;
  // The camera a world-space canvas is seen through (null for overlays or when there is none).
  Camera* eventCamera() const;
  CanvasProjection projection() const;

  // Engine internal: puts an overlay root's Transform over the screen's centre at the scale
  // factor, so its descendants' world positions are screen pixels.
  void PlaceOnScreen();
  // Order of enabling, the tie-break between canvases of equal sorting order.
  uint64_t enableSerial() const { return enableSerial_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool drawsBehindWorld_ = false;
  Ref<Camera> worldCamera_;
  uint64_t enableSerial_ = 0;
};

}  // namespace engine
