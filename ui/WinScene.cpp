/*
 * Runs the popup of a won level from opening to close. Show resets the controls, starts the offer
 * sequence and the celebration, and sets a timer for the next-level button. The offers are chained
 * by callbacks, while the buttons work independently of them. Either way on goes through Leave,
 * which starts the coin flight and schedules Hide, and Hide hands control back through
 * finishCallback_. That callback doubles as the open flag, so Close can tell an open popup from
 * one already leaving. The level counters that pace the offers live in GameController and are set
 * to -1 here when an offer has had its turn.
 */
#include "ui/WinScene.h"

#include "game/GameController.h"
#include "meta/ChestTreasureController.h"
#include "meta/ChestTreasureRoom.h"
#include "meta/OneTimeOfferController.h"
#include "meta/ShopCatalogue.h"
#include "meta/ShopItem.h"
#include "meta/ShopOfferController.h"
#include "platform/core/GameObject.h"
#include "platform/core/IfAlive.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routine/RoutineWaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/JsonUtils.h"
#include "services/QivoABTest.h"
#include "services/QivoBehaviour.h"
#include "services/QivoGameConfig.h"
#include "services/QivoSauce.h"
#include "ui/MoneyRunningAnimation.h"
#include "ui/NoAdsPanel.h"
#include "ui/PopupContainer.h"
#include "ui/ScreenControls.h"
#include "ui/Toast.h"
#include "ui/UnbuiltScreen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Qivo {

namespace {

constexpr const char* kTag = "WinScene";
// Names the timed call. Invoke and each CancelInvoke must use the same string, or the timer would
// not be found and the button could appear at the wrong moment.
constexpr const char* kEnableButtonContinue = "EnableButtonContinue";

}  // namespace

void WinScene::Awake() {
  WireClick(btnNextLevel, *this, &WinScene::HandleOnButton_NextLevelClick);
  WireClick(btnWatchRewardVideo, *this, &WinScene::HandleOnButton_WatchRewardVideoClick);
  Reset();
}

// Leaves the video button's visibility alone: Show decides that from the build mode.
void WinScene::Reset() {
  SetShown(btnNextLevel, false);
  SetInteractable(btnWatchRewardVideo, true);
  if (giftProgress) giftProgress->SetFillAmount(0.0f);
  if (txtUnlockShopItemPercent) txtUnlockShopItemPercent->SetText("0%");
}

void WinScene::Show(std::function<void()> finishCallback) {
  PlayUiSound("level_win");
  Reset();
  RestoreLook();
  // Stored before anything below can close the screen, because Hide and Close both look at it.
  finishCallback_ = std::move(finishCallback);
  // Drawn whether or not there is a text to show it, so a seeded run's numbers do not depend
  // on the layout.
  const char* cheer = cheering[engine::Random::Range(0, static_cast<int>(cheering.size()))];
  if (TxtCheering) TxtCheering->SetText(cheer);
  const int score = GameController::Instance()->Score();
  if (txtRewardPerLevel) txtRewardPerLevel->SetText(std::to_string(score));
  if (txtRewardMultiply)
    txtRewardMultiply->SetText(std::to_string(score * QivoGameConfig::RewardedVideoMultiply));
  // An earlier leave by the next-level button may have hidden this button, so its visibility is
  // set anew on each opening.
  SetShown(btnWatchRewardVideo, QivoBehaviour::Config().DevMode == DevelopmentMode::RELEASE);
  SetShown(btnNextLevel, false);

  ShowChestTreasure();
  ShowWinGameAnim();
  // A timer left from an earlier opening would bring the button in before this opening's delay is
  // over.
  CancelInvoke(kEnableButtonContinue);
  Invoke(kEnableButtonContinue, QivoABTest::DelayShowButtonContinue(),
         [this] { EnableButtonContinue(); });
  if (container) container->Show();
  if (!btnNextLevel) {
    // Without the way on the game would stay in WIN.
    EndUnbuiltScreen(*this, kTag, "no next-level button in this scene: the screen closes at once",
                     &WinScene::Hide);
  }
}

void WinScene::EnableButtonContinue() {
  SetShown(btnNextLevel, true);
  if (!btnNextLevel) return;
  engine::Transform& place = btnNextLevel->transform();
  // An older scale tween on the same transform would fight the new one. OutBack carries the button
  // a little past full size before it settles at 1.
  engine::Tweens::Kill(&place);
  place.SetLocalScale(glm::vec3(kPopFrom));
  engine::Tweens::Scale(place, 1.0f, kPopSeconds).SetEase(engine::Ease::OutBack);
}

void WinScene::RestoreLook() {
  for (const engine::Ref<engine::Button>& button : {btnNextLevel, btnWatchRewardVideo}) {
    if (!button) continue;
    engine::Tweens::Kill(&button->transform());
    button->transform().SetLocalScale(glm::vec3(1.0f));
  }
  if (dim) {
    // Read once, since Leave fades the dim to 0 and a later reading would take that for the
    // layout's value. With a layout alpha of 0.7, the second opening finds 0 and puts 0.7 back.
    if (dimAlpha_ < 0.0f) dimAlpha_ = dim->color().w;
    // The fade has to stop before the colour is set, or its next step would overwrite the restored
    // alpha.
    engine::Tweens::Kill(static_cast<engine::Graphic*>(dim.get()));
    glm::vec4 colour = dim->color();
    colour.w = dimAlpha_;
    dim->SetColor(colour);
  }
}

void WinScene::ShowWinGameAnim() {
  StartRoutine(Celebration());
}

// Suspends at each wait, so Show carries on without it. The pulses come at 0.3 s and 0.8 s after
// the start.
engine::Routine WinScene::Celebration() {
  co_await engine::WaitForSeconds(0.3f);
  if (winParticle) winParticle->Play();
  QivoSauce::PlayHaptic();
  co_await engine::WaitForSeconds(0.5f);
  QivoSauce::PlayHaptic();
}

// --- The offer sequence -------------------------------------------------------------------

void WinScene::ShowChestTreasure() {
  if (QivoBehaviour::Config().EnableChestTreasure &&
      GameController::Instance()->ChestTreasureKeys() >= ChestTreasureController::kKeysToOpen) {
    // The decision waits for the room's callback, and the bound true keeps the one-time offer out
    // of this win. If this component is gone by then, nothing follows.
    ChestTreasureRoom::Instance()->Show(engine::IfAlive(this, &WinScene::DecideOffers, true));
    return;
  }
  DecideOffers(false);
}

// Picks one of three orders. A due shop offer comes after the bar has filled, so the player sees
// it reach the end first. After the treasure room the bar fills with nothing behind it. Otherwise
// the one-time offer goes first and the bar fills when it closes.
void WinScene::DecideOffers(bool chestTreasureShown) {
  const engine::Ref<WinScene> self(this);
  if (ShouldShowShopOffer()) {
    ShowGiftProgress(engine::IfAlive(this, &WinScene::ShowShopOffer));
  } else if (chestTreasureShown) {
    ShowGiftProgress({});
  } else {
    ShowOneTimeOffer([self] {
      if (self) self->ShowGiftProgress({});
    });
  }
}

// The + 1 counts the win at hand: with a threshold of 3, a counter of 1 gives 2 and no offer, a
// counter of 2 gives 3 and the offer is due. Asking can write to the store, because GetShopItem
// may clear the declined list.
bool WinScene::ShouldShowShopOffer() {
  return QivoBehaviour::Config().EnableShopOffer && GetShopItem() != nullptr &&
         GameController::Instance()->TrackLevelShowUnlockShopItem() + 1 >=
             QivoABTest::LevelsPlayedToShowShopOffer();
}

void WinScene::ShowOneTimeOffer(std::function<void()> then) {
  GameController* game = GameController::Instance();
  // Unlike the shop offer's test there is no + 1 here: a threshold of 4 needs a stored counter of
  // 4.
  if (QivoBehaviour::Config().EnableOneTimeOffer &&
      game->TrackLevelShowOneTimeOffer() >= QivoABTest::LevelsPlayedToShowOneTimeOffer()) {
    // Set back as the offer opens, whatever the player then does with it. From here the offer owns
    // the continuation, and the return keeps it from running twice.
    game->SetTrackLevelShowOneTimeOffer(-1);
    OneTimeOfferController::Instance()->Show(std::move(then));
    return;
  }
  if (then) then();
}

// Animates from t / levels to (t + 1) / levels: with t = 2 and 4 levels the bar goes from 0.5 to
// 0.75. The end is capped at 1, so t = 4 aims at 1 and not 1.25. The continuation runs after the
// fill, or at once when there is no offer to fill towards.
void WinScene::ShowGiftProgress(std::function<void()> then) {
  if (!QivoBehaviour::Config().EnableShopOffer || GetShopItem() == nullptr) {
    if (giftProgress) giftProgress->SetFillAmount(0.0f);
    if (then) then();
    return;
  }
  const int t = GameController::Instance()->TrackLevelShowUnlockShopItem();
  int levels = QivoABTest::LevelsPlayedToShowShopOffer();
  if (levels < 1) {
    // A remote value of 0 or less makes every win bring the offer; fill the bar as for 1.
    engine::LogWarning(kTag, "LevelsPlayedToShowShopOffer is " + std::to_string(levels) +
                                 ": the gift bar fills as for 1");
    levels = 1;
  }
  // Single precision, and the start is not clamped: the bar the player has seen fill so far.
  const float from = static_cast<float>(t) / static_cast<float>(levels);
  const float to =
      std::min(static_cast<float>(engine::SaturatingAdd(t, 1)) / static_cast<float>(levels), 1.0f);
  const engine::Ref<WinScene> self(this);
  // Shared by the tween's steps and its completion, and captured by value because both run after
  // this method has returned.
  auto show = [self](float value) {
    if (!self) return;
    if (self->giftProgress) self->giftProgress->SetFillAmount(value);
    if (self->txtUnlockShopItemPercent) {
      // In float, as the bar has always counted: 0.6 shows "61%".
      const float percent = value * 100.0f;
      self->txtUnlockShopItemPercent->SetText(std::to_string(static_cast<int>(std::ceil(percent))) +
                                              "%");
    }
  };
  // Targeting this component lets Close stop the bar together with its continuation, so no offer
  // opens after the popup has been closed.
  engine::Tweens::Virtual(from, to, kGiftProgressSeconds, show)
      .SetTarget(self)
      .OnComplete([show, to, then = std::move(then)] {
        // Sets the exact end value, so bar and label agree with the target before the continuation
        // opens anything over them.
        show(to);
        if (then) then();
      });
}

void WinScene::ShowShopOffer() {
  // Asked again because the bar took a second to fill and the counter or the locked items may have
  // changed since DecideOffers.
  if (!ShouldShowShopOffer()) return;
  ShopItem* item = GetShopItem();
  if (item == nullptr) return;
  const int index = item->Index();
  // Captures just the index and uses static helpers, so the answer is recorded even if this screen
  // is gone. The counter restarts on either answer; a refusal also adds the item, turning [2] into
  // [2,7] for item 7.
  ShopOfferController::Instance()->Show(*item, [index](bool unlocked) {
    GameController::Instance()->SetTrackLevelShowUnlockShopItem(-1);
    if (unlocked) return;
    std::vector<int> declined = IgnoreShopItems();
    declined.push_back(index);
    SetIgnoreShopItems(declined);
  });
}

// With items 3, 5 and 7 locked and [3] declined, the result is 5. With [3,5,7] declined, the list
// is cleared in the store and 3 is offered again.
ShopItem* WinScene::GetShopItem() {
  if (ShopCatalogue::Shop() == nullptr) return nullptr;
  const std::vector<ShopItem*> locked = ShopCatalogue::GetNotUnlockedShopItems();
  if (locked.empty()) return nullptr;
  const std::vector<int> declined = IgnoreShopItems();
  if (declined.empty()) return locked.front();
  // Fewer declined entries than locked items means at least one locked index is not on the list,
  // as long as indices are distinct, so the loop finds an item.
  if (declined.size() < locked.size()) {
    for (ShopItem* item : locked)
      if (std::find(declined.begin(), declined.end(), item->Index()) == declined.end()) return item;
    return nullptr;
  }
  // Every locked item has been turned down: start over from the first.
  SetIgnoreShopItems({});
  return locked.front();
}

// A key not yet stored reads as "[]", and text that does not parse also gives an empty list, so
// callers need no error path.
std::vector<int> WinScene::IgnoreShopItems() {
  return JsonUtils::TryDeserializeObject<std::vector<int>>(
             engine::PlayerPrefs::GetString(IGNORE_SHOP_ITEMS_KEY, "[]"))
      .value_or(std::vector<int>{});
}

void WinScene::SetIgnoreShopItems(const std::vector<int>& items) {
  engine::PlayerPrefs::SetString(IGNORE_SHOP_ITEMS_KEY, JsonUtils::SerializeObject(items));
}

// --- Leaving ------------------------------------------------------------------------------

void WinScene::HandleOnButton_NextLevelClick() {
  PlayUiSound("button");
  // Both ways on are closed before Leave, so a second tap cannot start another flight and another
  // close.
  SetShown(btnNextLevel, false);
  SetInteractable(btnWatchRewardVideo, false);
  // The offer is gone with the choice: the video button shrinks off the card.
  if (btnWatchRewardVideo && btnWatchRewardVideo->gameObject().activeSelf()) {
    const engine::Ref<engine::Button> video = btnWatchRewardVideo;
    engine::Tweens::Scale(video->transform(), 0.0f, kLeaveButtonSeconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([video] { SetShown(video, false); });
  }
  // The counter runs up by what the flow controller really pays when the next level loads (the
  // score), never by a reward nobody pays.
  Leave(GameController::Instance()->Score(), /*fakeAddMoney=*/true, kNextLevelCoins);
}

void WinScene::HandleOnButton_WatchRewardVideoClick() {
  PlayUiSound("button");
  if (!QivoSauce::IsRewardedVideoAvailable()) {
    // Nothing has been disabled yet at this point, so the player returns to a working screen and
    // the button's timer keeps running.
    NoAdsPanel::Instance()->Show();
    return;
  }
  SetInteractable(btnWatchRewardVideo, false);
  SetShown(btnNextLevel, false);
  // Otherwise the timer could show the next-level button while the video is still up.
  CancelInvoke(kEnableButtonContinue);
  const engine::Ref<WinScene> self(this);
  QivoSauce::ShowRewardedVideo(kPlacement, [self](bool success) {
    // Comes before the check on the screen, so the player is told the outcome even if the popup
    // has been destroyed meanwhile.
    Toast::SayRewardedVideoOutcome(success);
    if (!self) return;
    if (success) {
      self->Leave(GameController::Instance()->Score() * QivoGameConfig::RewardedVideoMultiply,
                  /*fakeAddMoney=*/false, kVideoCoins);
      return;
    }
    // The timer was cancelled above, so the next-level button has to be shown here, at once and
    // without its pop. The video can be tried again.
    SetInteractable(self->btnWatchRewardVideo, true);
    SetShown(self->btnNextLevel, true);
  });
}

// fakeAddMoney tells who pays: true only runs the counter up, since the flow controller pays the
// score later; false means the reward is paid from here. The coin count is capped by the reward:
// 12 with a limit of 50 sends 12 coins, 120 sends 50.
void WinScene::Leave(int money, bool fakeAddMoney, int coins) {
  // Each gem in flight is one of the reward, up to the burst's size: a small reward is a few
  // gems, no reward none.
  coins = std::clamp(money, 0, coins);
  if (moneyRunAnim) {
    glm::vec3 start = moneyRunAnim->transform().position();
    if (txtRewardPerLevel) {
      const glm::vec3 reward = txtRewardPerLevel->transform().position();
      start.x = reward.x;
      start.y = reward.y;
    }
    StartRoutine(moneyRunAnim->Play(money, start, fakeAddMoney, kFlightSeconds, coins, kScatter));
  } else {
    // A scene without the flight still pays what the player earned.
    engine::LogWarning(kTag, "no moneyRunAnim: the reward is paid without the coin flight");
    if (!fakeAddMoney) {
      GameController* game = GameController::Instance();
      // The saturating add keeps a very large balance from overflowing.
      game->SetGem(engine::SaturatingAdd(game->Gem(), money));
    }
  }
  // The gems land in the in-game counter behind the dim: it clears as they fly.
  if (dim) engine::UiTweens::Fade(*dim, 0.0f, kDimFadeSeconds);
  const engine::Ref<WinScene> self(this);
  // The 2.2 s leave room for the 0.8 s flight. The target lets Close cancel this pending Hide.
  engine::Tweens::DelayedCall(kLeaveDelay, engine::IfAlive(this, &WinScene::Hide)).SetTarget(self);
}

// The callback is moved out of the member before it is called, so a second Hide finds nothing to
// run, and a callback that opens the screen again can store a new one.
void WinScene::Hide() {
  if (container) container->Hide();
  // Once: the flow controller moves on to the next level from here.
  if (std::function<void()> callback = std::exchange(finishCallback_, nullptr)) callback();
}

void WinScene::Close() {
  // Open from Show until Hide takes the callback.
  if (!finishCallback_) return;
  finishCallback_ = nullptr;
  CancelInvoke(kEnableButtonContinue);
  // Ends the gift bar and a pending Hide, both of which are targeted at this component.
  engine::Tweens::Kill(this);
  SetShown(btnNextLevel, false);
  if (container) container->Hide();
}

// --- Scene building -----------------------------------------------------------------------

WinScene& WinScene::Build(engine::GameObject& parent, std::string name) {
  engine::World& world = parent.world();
  // Awake wires the two buttons, so the batch is held open until every reference below is set.
  world.BeginBatch();
  engine::GameObject* holder = engine::GameObject::Create(std::move(name), &parent);
  engine::RectTransform::Of(*holder).StretchToParent();
  auto* scene = holder->AddComponent<WinScene>();
  PopupContainer& popup = PopupContainer::Build(*holder, "popup");
  scene->container = engine::Ref<PopupContainer>(&popup);
  engine::GameObject& panel = popup.gameObject();

  // Elements are created straight under the popup's panel, in the order of the calls below. No dim
  // or burst is made here, which is why the code that uses them checks for null.
  auto element = [&panel](const char* elementName) -> engine::GameObject& {
    engine::GameObject* object = engine::GameObject::Create(elementName, &panel);
    engine::RectTransform::Of(*object);
    return *object;
  };
  auto text = [&element](const char* elementName) {
    return engine::Ref<engine::Text>(element(elementName).AddComponent<engine::Text>());
  };
  auto button = [&element](const char* elementName) {
    engine::GameObject& object = element(elementName);
    object.AddComponent<engine::Image>();
    return engine::Ref<engine::Button>(object.AddComponent<engine::Button>());
  };
  scene->TxtCheering = text("TxtCheering");
  scene->txtRewardPerLevel = text("txtRewardPerLevel");
  scene->txtRewardMultiply = text("txtRewardMultiply");
  auto* bar = element("giftProgress").AddComponent<engine::Image>();
  // ShowGiftProgress changes nothing but the fill amount, so the image has to be of the filled
  // type for progress to show.
  bar->SetType(engine::ImageType::Filled);
  bar->SetFillMethod(engine::FillMethod::Horizontal);
  scene->giftProgress = engine::Ref<engine::Image>(bar);
  scene->txtUnlockShopItemPercent = text("txtUnlockShopItemPercent");
  scene->btnNextLevel = button("btnNextLevel");
  scene->btnWatchRewardVideo = button("btnWatchRewardVideo");
  engine::GameObject& flight = element("moneyRunAnim");
  engine::RectTransform::Of(flight).StretchToParent();
  scene->moneyRunAnim =
      engine::Ref<MoneyRunningAnimation>(flight.AddComponent<MoneyRunningAnimation>());

  // Closed as a scene would save it, without a traced hide: nothing was shown yet.
  popup.cvGroup->SetAlpha(0.0f);
  panel.SetActive(false);
  world.EndBatch();
  return *scene;
}

}  // namespace Qivo
