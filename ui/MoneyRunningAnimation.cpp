#include "ui/MoneyRunningAnimation.h"

#include "game/GameController.h"
#include "game/SoundController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"
#include "platform/input/ObjectPool.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CoinSprite.h"

#include <string>
#include <utility>

namespace Qivo {

namespace {

constexpr const char* kTag = "MoneyRunningAnimation";

void ShowMoney(const engine::Ref<engine::Text>& text, int value) {
  if (text) text->SetText(std::to_string(value));
}

}  // namespace

engine::Template MoneyRunningAnimation::DefaultCoinTemplate() {
  return {"Coin", [](engine::GameObject& root) {
            engine::RectTransform::Of(root).SetSizeDelta(glm::vec2(kDefaultCoinSize));
            auto* image = root.AddComponent<engine::Image>();
            image->SetSprite(CoinSprite());
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
          }};
}

engine::Routine MoneyRunningAnimation::Play(int money, glm::vec3 startPos, bool fakeAddMoney,
                                            float duration, int numberOfTemplates, float randomness,
                                            std::function<void()> finishCallback) {
  return PlayRoutine(engine::Ref<MoneyRunningAnimation>(this), money, startPos, fakeAddMoney,
                     duration, numberOfTemplates, randomness, std::move(finishCallback));
}

engine::Routine MoneyRunningAnimation::PlayRoutine(engine::Ref<MoneyRunningAnimation> self,
                                                   int money, glm::vec3 startPos, bool fakeAddMoney,
                                                   float duration, int numberOfTemplates,
                                                   float randomness,
                                                   std::function<void()> finishCallback) {
  if (self && numberOfTemplates > 0) {
    if (!self->gameObject().activeInHierarchy()) {
      // The scheduler would refuse every coin with a line each; one line says it all.
      engine::LogWarning(kTag, "\"" + self->name() + "\" is inactive: no coins fly");
    } else {
      if (!self->MoneyRunEndPos)
        engine::LogWarning(kTag, "no MoneyRunEndPos: the coins shrink where they scattered");
      for (int i = 0; i < numberOfTemplates; ++i)
        self->StartRoutine(self->CoinRoutine(startPos, duration,
                                             static_cast<float>(i) * kCoinInterval, randomness));
    }
  }

  co_await engine::WaitForSeconds(kCounterDelay);

  if (SoundController* sound = SoundController::Instance())
    sound->PlaySound("coin_reward", false, 1.0f, 0.05f);
  // The counter may have gone with its component; the reward is paid and the caller called back
  // all the same, as a screen that waits for the callback must not be left hanging.
  const engine::Ref<engine::Text> text = self ? self->txtMoney : engine::Ref<engine::Text>();
  const int balance = GameController::Instance()->Gem();
  ShowMoney(text, balance);
  engine::Tweens::Virtual(static_cast<float>(balance),
                          static_cast<float>(engine::SaturatingAdd(balance, money)),
                          kCounterSeconds,
                          [text](float value) {
                            // int conversion truncates toward zero, as the counter must.
                            ShowMoney(text, engine::SaturatingInt(value));
                          })
      .OnComplete([text, balance, money, fakeAddMoney, callback = std::move(finishCallback)] {
        GameController* game = GameController::Instance();
        // Read again: another run may have paid in the meantime.
        const int now = game->Gem();
        if (fakeAddMoney) {
          // The caller pays. If it already has (the balance moved while the counter ran), the
          // counter must not add the reward on top of it: it shows what is stored. Otherwise it
          // holds the total, and the payment's own gem change shows the stored balance.
          ShowMoney(text, now != balance ? now : engine::SaturatingAdd(balance, money));
        } else {
          ShowMoney(text, engine::SaturatingAdd(now, money));
          game->SetGem(engine::SaturatingAdd(now, money));
        }
        if (callback) callback();
      });
}

engine::Routine MoneyRunningAnimation::CoinRoutine(glm::vec3 startPos, float duration, float delay,
                                                   float randomness) {
  co_await engine::WaitForSeconds(delay);

  engine::GameObject* spawned = engine::ObjectPool::Spawn(
      MoneyRunTemplate, startPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject());
  const engine::Ref<engine::GameObject> coin(spawned);
  items_.push_back(coin);
  const uint32_t generation = generation_;
  engine::Transform& place = spawned->transform();
  place.SetPosition(startPos);
  // The pool hands every instance out at its template's scale.
  const glm::vec3 reference = place.localScale();

  // In world units: this object's scale carries the canvas's pixels per canvas unit.
  const float spread = randomness * scatterUnit * transform().lossyScale().x;
  const float u1 = engine::Random::Range(-spread, spread);
  const float u2 = engine::Random::Range(-spread, spread);
  engine::Tweens::Move(place, {startPos.x + u1, startPos.y + u2, place.position().z},
                       kScatterSeconds);
  place.SetLocalScale(reference * engine::Random::Range(kSmallest, 1.0f));
  const float turn = engine::Random::Range(-180.0f, 180.0f);
  engine::Tweens::Rotate(place, {0.0f, 0.0f, turn}, kScatterSeconds);

  co_await engine::WaitForSeconds(kScatterSeconds);
  if (!coin || generation != generation_) co_return;

  if (engine::GameObject* target = MoneyRunEndPos.get())
    engine::Tweens::Move(coin->transform(), target->transform().position(), duration);
  engine::Tweens::Scale(coin->transform(), reference * kLanded, kShrinkSeconds);
  engine::Tweens::Rotate(coin->transform(), glm::vec3(0.0f), kTurnBackSeconds);

  co_await engine::WaitForSeconds(duration);
  if (!coin || generation != generation_) co_return;
  coin->SetActive(false);
}

void MoneyRunningAnimation::OnEnable() {
  ++generation_;
  for (const engine::Ref<engine::GameObject>& coin : items_) {
    if (!coin) continue;
    // A coin reclaimed mid-flight must not keep moving once it is parked or handed out again.
    engine::Tweens::Kill(&coin->transform());
    engine::ObjectPool::Despawn(coin.get());
  }
  items_.clear();
}

}  // namespace Qivo
