#pragma once
// LevelMission: sits at the root of every level template and tells the level loop where the
// knife and the camera start in that level.

#include "platform/core/Component.h"

namespace Qivo {

class LevelMission : public engine::Component {
 public:
  // World height of the knife's and the camera's start in this level.
  float PlayerStartY = 0.0f;
};

}  // namespace Qivo
