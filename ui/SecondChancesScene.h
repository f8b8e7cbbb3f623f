#pragma once
// SecondChancesScene: the second-chance popup. The level loop holds it but does not open it.

#include "platform/core/Component.h"

namespace Qivo {

class SecondChancesScene : public engine::Component {};

}  // namespace Qivo
