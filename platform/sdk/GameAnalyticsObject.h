#pragma once
// GameAnalyticsObject: the analytics service's scene object, the component that marks it. The
// service layer makes it from a template at start-up, and only there: a second one placed in a
// scene by hand is how a developer would end up with two analytics set-ups, so start-up looks
// for this component first and refuses to go on when it finds one. Like the service it stands
// for, the object survives scene changes once it wakes.

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace engine {

class GameAnalyticsObject : public Component {
 public:
  void Awake() override;
};

// The default template: a root named "GameAnalytics" carrying a GameAnalyticsObject, built
// inactive so that it wakes only when start-up activates it, after the service is initialised.
Template GameAnalyticsTemplate();

}  // namespace engine
