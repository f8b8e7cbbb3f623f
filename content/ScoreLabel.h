#pragma once
// ScoreLabel: shows the current level's score in a UI text while a level is played.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

namespace Qivo {

class ScoreLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace Qivo
