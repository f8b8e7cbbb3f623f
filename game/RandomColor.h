#pragma once
// RandomColor: paints the outer surfaces of the breakable obstacles below it with consecutive
// entries of the level palette, starting at matStartIndex and wrapping around, so a level
// designer picks each row's colours by its start index. Despite the name nothing is random.

#include "platform/core/Component.h"

namespace Qivo {

class RandomColor : public engine::Component {
 public:
  // Palette index of the first obstacle's outer material; advanced as obstacles are coloured.
  int matStartIndex = 0;

  void Start() override;
};

}  // namespace Qivo
