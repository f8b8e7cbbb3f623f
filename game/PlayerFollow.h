#pragma once
// PlayerFollow: keeps a scene object (a shadow, a marker) right under the target on the
// horizontal plane: it takes the target's x and z each frame and keeps its own height.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Qivo {

class PlayerFollow : public engine::Component {
 public:
  // What is followed, set in the scene (an object: see CameraFollow). Without one nothing moves.
  engine::Ref<engine::GameObject> Target;

  void Update() override;

 private:
  bool warnedNoTarget_ = false;
};

}  // namespace Qivo
