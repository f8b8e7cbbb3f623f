/*
 * Converts points between world, viewport and screen, builds the view and projection matrices, and
 * finds the live cameras of the current world. Cameras enter and leave the shared live list as
 * they are enabled and disabled. Screen conversions go through viewport space, with pixelRect
 * supplying the pixel area. Nothing is cached, so each result follows the present transform,
 * settings and screen size.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/LiveList.h"
#include "platform/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  const World& world = World::Current();
  Camera* first = nullptr;
  for (Camera* camera : LiveList<Camera>::All()) {
    if (!LiveList<Camera>::InWorld(camera, world)) continue;
    if (camera->CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  if (!World::HasCurrent()) return cameras;
  for (Camera* camera : LiveList<Camera>::All())
    if (LiveList<Camera>::InWorld(camera, World::Current())) cameras.push_back(camera);
  return cameras;
}

void Camera::OnEnable() {
  LiveList<Camera>::Add(this);
}
void Camera::OnDisable() {
  LiveList<Camera>::Remove(this);
}

// The size is cut so the rectangle ends at the screen's edge: rect (0.5, 0, 1, 1) on an 800x600
// screen gives (400, 0, 400, 600).
glm::vec4 Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const glm::vec4 r = glm::clamp(rect_, glm::vec4(0.0f), glm::vec4(1.0f));
  return {r.x * w, r.y * h, std::min(r.z, 1.0f - r.x) * w, std::min(r.w, 1.0f - r.y) * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().z));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().w));
}

float Camera::aspect() const {
  const glm::vec4 r = pixelRect();
  // A rectangle without height would divide by zero, so it counts as square.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The camera's own pose without scale, then z flipped: it looks along +Z in the world and
  // down -Z in GL's camera space, which keeps +X on the right of the picture.
  const Transform& t = transform();
  // For an unrotated camera at the origin, a point 5 units ahead has z 5 after the inverse and -5
  // after the flip.
  glm::mat4 pose = glm::mat4_cast(t.rotation());
  pose[3] = glm::vec4(t.position(), 1.0f);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic_) {
    // Size 5 with aspect 2 spans -10 to 10 across and -5 to 5 upwards.
    const float h = orthographicSize_, w = h * aspect();
    return glm::ortho(-w, w, -h, h, near_, far_);
  }
  return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  // Straight from the frustum's shape rather than an inverted matrix: exact at any depth.
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f, depth = viewport.z;
  float halfH = orthographicSize_;
  // With a 90 degree view and depth 10, halfH is 10, so viewport (1, 0.5) at aspect 1 becomes
  // local (10, 0, 10). An orthographic view keeps the same half height at every depth.
  if (!orthographic_) halfH = depth * std::tan(glm::radians(fieldOfView_) * 0.5f);
  const glm::vec3 local(nx * halfH * aspect(), ny * halfH, depth);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
  const glm::vec4 r = pixelRect();
  // For the rectangle (400, 0, 400, 600), screen x 600 gives 0.5. An empty side gives 0 instead of
  // a division by zero.
  return {r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (screen.y - r.y) / r.w : 0.0f,
          screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
  const glm::vec4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
  const glm::vec3 origin = ViewportToWorldPoint({viewport, near_});
  if (orthographic_) return Ray(origin, transform().forward());
  // In perspective, all depths of one viewport point lie on a line through the camera's position,
  // so the point at depth 1 minus that position gives the direction.
  return Ray(origin, ViewportToWorldPoint({viewport, 1.0f}) - transform().position());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

}  // namespace engine
