#pragma once
// Camera: a view into the world, perspective or orthographic, looking along its transform's +Z
// with +Y up and +X to the right of the picture. Screen points are in pixels with the origin at
// the bottom-left of the screen; their z is the depth in world units in front of the camera.
// Viewport points are the same with x and y in [0, 1] over the camera's rectangle.

#include "platform/core/Component.h"
#include "platform/render/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // The first live camera tagged "MainCamera", else the first live camera; null when none.
  static Camera* main();
  // Live cameras of the current world in the order they were enabled.
  static std::vector<Camera*> allCameras();

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float orthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }

  glm::vec4 backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(glm::vec4 color) { backgroundColor_ = color; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  // Cameras draw in increasing depth; a later one paints over an earlier one.
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Bit n set: objects on layer n are drawn.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  // The part of the screen drawn into, normalised (x, y, width, height).
  glm::vec4 rect() const { return rect_; }
  void SetRect(glm::vec4 rect) { rect_ = rect; }

  // The camera's rectangle on the screen in pixels (x, y, width, height).
  glm::vec4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to the camera's own space (looking down -Z, the GL convention).
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;

  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 ScreenToWorldPoint(float x, float y, float depth) const {
    return ScreenToWorldPoint(glm::vec3(x, y, depth));
  }
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  // From the near plane through the point; straight ahead for an orthographic camera.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  glm::vec4 backgroundColor_{0.192f, 0.302f, 0.475f, 1.0f};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  float depth_ = 0.0f;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
