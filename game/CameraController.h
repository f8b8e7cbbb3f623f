#pragma once
// CameraController: the camera rig's memory of its start pose. It records where the rig stands
// before the first frame and puts it back there at every level start, so each level opens on the
// same view whatever the follow components did during the last one. The level controller then
// lifts the rig to the new level's start height with its own tween.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

#include <glm/vec3.hpp>

namespace Qivo {

class CameraController : public engine::Component {
 public:
  // The last controller created (set in Awake, never cleared; null once it is destroyed).
  static CameraController* Instance() { return instance_.get(); }

  // The rig's camera, set in the scene.
  engine::Ref<engine::Camera> myCamera;
  // Local position and world Euler angles (degrees) recorded in Start; values set before then
  // are overwritten by the recording.
  glm::vec3 originPosition{0.0f};
  glm::vec3 originRotation{0.0f};

  // Back to the recorded pose at once: local position, then world Euler angles.
  void Reset();

  void Awake() override;
  void Start() override;

 private:
  inline static engine::Ref<CameraController> instance_;
};

}  // namespace Qivo
