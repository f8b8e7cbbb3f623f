#include "platform/sdk/GameAnalyticsObject.h"

#include "platform/core/GameObject.h"

namespace engine {

void GameAnalyticsObject::Awake() {
  // Only a root can move to the persistent scene; a child goes with its parent anyway.
  if (!gameObject().parent()) gameObject().world().DontDestroyOnLoad(gameObject());
}

Template GameAnalyticsTemplate() {
  return Template{.name = "GameAnalytics", .build = [](GameObject& root) {
                    root.AddComponent<GameAnalyticsObject>();
                    root.SetActive(false);
                  }};
}

}  // namespace engine
