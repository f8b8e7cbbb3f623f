#pragma once
// MoneyRunningAnimation: the coin flight that pays a reward. Play bursts coins out of a point,
// flies them into the gem counter's icon and, once they have landed, runs the counter up to the
// new balance and (unless the caller keeps the gems to itself) adds the reward to
// GameController's Gem when the counter finishes.
//
// The returned routine is the caller's to run on its own component, so a screen that closes
// early takes the payment with it; the coins themselves fly on this component. Coins come from
// the object pool and stay listed (parked inactive once landed) until this component is next
// enabled, which hands them all back to the pool at once.
//
// Scene references, set by the scene builder:
//   MoneyRunTemplate  one coin; its root's local scale is every coin's reference scale. The
//                     default is the game's gold coin image (DefaultCoinTemplate).
//   MoneyRunEndPos    the object the coins fly to (the gem counter's icon). Without it the coins
//                     shrink where they scattered.
//   txtMoney          the gem counter that runs up. Without it nothing is shown, but the reward
//                     is paid all the same.
// The coins are children of this object: put it on a canvas (or in the world) whose units suit
// the flight's scatter, which is in world units (screen pixels under an overlay canvas).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Text;
}

namespace Qivo {

class MoneyRunningAnimation : public engine::Component {
 public:
  // Coins leave this far apart, in seconds.
  static constexpr float kCoinInterval = 0.02f;
  // Seconds from Play to the counter, whatever the flight's duration: the callers' flights land
  // around then.
  static constexpr float kCounterDelay = 1.5f;
  static constexpr float kCounterSeconds = 0.7f;
  // The burst: each coin scatters and turns for this long before it flies.
  static constexpr float kScatterSeconds = 0.5f;
  // A coin's scale is the template's times a draw from [kSmallest, 1]; in flight it shrinks to
  // kLanded of the template's over kShrinkSeconds, and turns upright over kTurnBackSeconds.
  static constexpr float kSmallest = 0.6f;
  static constexpr float kLanded = 0.3f;
  static constexpr float kShrinkSeconds = 0.3f;
  static constexpr float kTurnBackSeconds = 0.5f;
  // Side of the default coin, in canvas units of the 1080 x 1920 reference layout.
  static constexpr float kDefaultCoinSize = 96.0f;

  // A gold coin image (CoinSprite) that does not catch the pointer, so a burst over a button
  // never swallows a tap.
  static engine::Template DefaultCoinTemplate();

  engine::Template MoneyRunTemplate = DefaultCoinTemplate();
  engine::Ref<engine::GameObject> MoneyRunEndPos;
  engine::Ref<engine::Text> txtMoney;
  // Local units of this object per unit of a flight's scatter. The callers' scatters are tuned
  // for the game camera's world (a unit is about a sixth of the screen's width); a flight on an
  // overlay canvas, where a world unit is a pixel, sets this in canvas units so the burst keeps
  // its size in any window. 1 leaves the scatter in world units.
  float scatterUnit = 1.0f;

  // The flight of `numberOfTemplates` coins from `startPos` (world space), scattered up to
  // `randomness` scatter units (see scatterUnit), each flying `duration` seconds to
  // MoneyRunEndPos. 1.5 s after the routine starts: the "coin_reward" sound, then the counter runs
  // from the balance to balance + `money` over 0.7 s; at its end the counter shows the balance read
  // again + `money` and the balance gets `money` added. A display-only run (`fakeAddMoney`) leaves
  // the paying to its caller: it ends on balance + `money` while the balance has not moved, and on
  // the stored balance once the caller has paid, never on both added up. Then `finishCallback`
  // (may be empty) runs. Nothing happens until the returned routine is started; run it on the
  // caller's component.
  engine::Routine Play(int money, glm::vec3 startPos, bool fakeAddMoney, float duration,
                       int numberOfTemplates, float randomness,
                       std::function<void()> finishCallback = nullptr);

  // Every coin spawned since this component was last enabled, flying or landed (oldest first).
  const std::vector<engine::Ref<engine::GameObject>>& items() const { return items_; }

  // Hands every listed coin back to the pool and empties the list.
  void OnEnable() override;

 private:
  // Runs on the caller's component; `self` may die meanwhile (the payment still goes through).
  static engine::Routine PlayRoutine(engine::Ref<MoneyRunningAnimation> self, int money,
                                     glm::vec3 startPos, bool fakeAddMoney, float duration,
                                     int numberOfTemplates, float randomness,
                                     std::function<void()> finishCallback);
  engine::Routine CoinRoutine(glm::vec3 startPos, float duration, float delay, float randomness);

  std::vector<engine::Ref<engine::GameObject>> items_;
  // Bumped when the coins are reclaimed, so a coin routine still running (the component was
  // only disabled, which leaves routines running) lets go of a coin that is no longer its own.
  uint32_t generation_ = 0;
};

}  // namespace Qivo
