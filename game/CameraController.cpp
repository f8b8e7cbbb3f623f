/*
 * Records the rig's pose once in Start for Reset to restore; an earlier Reset applies whatever the
 * fields then hold.
 */
#include "game/CameraController.h"

#include "platform/core/GameObject.h"

namespace Qivo {

void CameraController::Awake() {
  instance_ = this;
}

void CameraController::Start() {
  originPosition = transform().localPosition();
  originRotation = transform().eulerAngles();
}

void CameraController::Reset() {
  transform().SetLocalPosition(originPosition);
  transform().SetEulerAngles(originRotation);
}

}  // namespace Qivo
