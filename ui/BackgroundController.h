#pragma once
// BackgroundController: the tint of the game screen's backdrop. At creation it picks one of the
// normal colours at random and fades the image to it; the other operations fade to the next
// normal colour, to the "fewer" colour and back, or to any colour. Every fade takes 1.5 s and
// replaces the one still running.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {
class Image;
}

namespace Qivo {

class BackgroundController : public engine::Component {
 public:
  static constexpr float kFadeDuration = 1.5f;

  engine::Ref<engine::Image> imgBackground;
  // At least one.
  std::vector<glm::vec4> normalBackgrounds;
  glm::vec4 fewerBackground{1.0f};
  // The normal colour now in use.
  int backgroundIndex = 0;

  // Advances to the next normal colour, wrapping to the first.
  void NextColor();
  // True: the "fewer" colour; false: back to the current normal colour.
  void SetFewerBackground(bool fewer);
  void SetBackground(glm::vec4 color);

  void Awake() override;

 private:
  bool HasColors() const;
  // Brings backgroundIndex into [0, number of normal colours); needs at least one colour.
  void WrapIndex();

  engine::Tween fade_;
};

}  // namespace Qivo
