#pragma once
// WinScene: the screen of a won level. It calls its finish callback once, when it closes.

#include "platform/core/Component.h"

#include <functional>

namespace Qivo {

class WinScene : public engine::Component {
 public:
  void Show(std::function<void()> finishCallback);
};

}  // namespace Qivo
