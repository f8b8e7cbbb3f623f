#pragma once
// LoseScene: the screen of a lost level. It calls its finish callback once, on retry.

#include "platform/core/Component.h"

#include <functional>

namespace Qivo {

class LoseScene : public engine::Component {
 public:
  void Show(std::function<void()> finishCallback);
};

}  // namespace Qivo
