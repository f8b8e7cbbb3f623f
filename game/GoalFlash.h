#pragma once
// GoalFlash: the blink of a goal the knife has reached. The knife adds it to the goal's object;
// from before its first frame on, the goal's own copy of its material alternates between its
// colour and white every 0.15 s until the level is destroyed. The goal's colour shows first, at
// the moment of contact, so other goals sharing the material keep theirs.

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

#include <memory>

namespace engine {
class Material;
}

namespace Qivo {

class GoalFlash : public engine::Component {
 public:
  static constexpr float kFlashInterval = 0.15f;

  void Start() override;

 private:
  engine::Routine FlashRoutine(std::shared_ptr<engine::Material> material);
};

}  // namespace Qivo
