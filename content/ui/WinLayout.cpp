// The win popup: a card on a light dim with the cheer on a ribbon, the level's reward next to a
// gem on a sunburst, the bar towards the next gift, the video button offering the tripled
// reward and, after the tuned delay, the next-level button (in the video button's place when a
// build offers no video). Gems fly from the reward to the in-game gem counter above everything
// else on the popup.

#include "content/art/GemSprite.h"
#include "content/art/GlowSprite.h"
#include "content/art/SunburstSprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GapCloser.h"
#include "ui/IconAmount.h"
#include "ui/MoneyRunningAnimation.h"
#include "ui/PopupContainer.h"
#include "ui/WinScene.h"

namespace Qivo::layout {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The win screen's scatter is tuned for the game camera's world; on this canvas one of its
// units spreads the burst by this many canvas units.
constexpr float kCoinScatterUnit = 60.0f;
// The video button and, under it, the next-level button.
constexpr float kVideoY = -210.0f;
constexpr float kNextY = -420.0f;
// The tripled reward's gem and number, centred in the video button's right half.
constexpr float kVideoAmountX = 165.0f;
constexpr float kFlyingGemSize = 110.0f;

// One gem of the reward in flight; it lets taps through, like the default coin.
engine::Template FlyingGem() {
  return {"RewardGem", [](engine::GameObject& root) {
            engine::RectTransform::Of(root).SetSizeDelta(glm::vec2(kFlyingGemSize));
            auto* image = root.AddComponent<engine::Image>();
            image->SetSprite(GemSprite());
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
          }};
}

}  // namespace

WinScene& BuildWinScreen(engine::GameObject& canvas, const Hud& hud,
                         engine::ParticleSystem* celebration) {
  WinScene& scene = WinScene::Build(canvas, "WinScene");
  engine::GameObject& popup = scene.container->gameObject();
  // The dim is the popup's own image: it also keeps taps off the level while the popup is up.
  // Light, so the confetti bursting behind the card shows through.
  auto* dim = popup.AddComponent<engine::Image>();
  dim->SetColor({0.06f, 0.03f, 0.14f, 0.45f});
  scene.dim = engine::Ref<engine::Image>(dim);

  engine::Image& card = kit::Panel(popup, "card", kCentre, {0.0f, -10.0f}, {900.0f, 1080.0f},
                                   kit::kCard, 64.0f, true);
  card.gameObject().SetSiblingIndex(0);
  engine::Image& ribbon = kit::Panel(popup, "ribbon", kCentre, {0.0f, 520.0f}, {780.0f, 170.0f},
                                     kit::kCardHeader, 85.0f, true);
  ribbon.gameObject().SetSiblingIndex(1);
  engine::Image& burst = kit::Icon(popup, "sunburst", kCentre, {0.0f, 250.0f}, {620.0f, 620.0f},
                                   SunburstSprite(), {1.0f, 0.78f, 0.25f, 0.55f});
  burst.gameObject().SetSiblingIndex(2);
  kit::Icon(popup, "glow", kCentre, {0.0f, 250.0f}, {420.0f, 420.0f}, GlowSprite(),
            {1.0f, 0.93f, 0.70f, 0.9f})
      .gameObject()
      .SetSiblingIndex(3);
  engine::Text& caption = kit::Label(popup, "txtReward", kCentre, {0.0f, 390.0f}, {600.0f, 60.0f},
                                     44, "REWARD", kit::kInkSoft, false);
  caption.gameObject().SetSiblingIndex(4);

  kit::Place(scene.TxtCheering->gameObject(), kCentre, {0.0f, 525.0f}, {720.0f, 140.0f});
  kit::StyleText(*scene.TxtCheering, 96, kit::kWhite);

  // The reward: a gem and the number beside it, centred together; the gems start from the
  // number.
  engine::Image& gem =
      kit::Icon(popup, "imgRewardGem", kCentre, {-110.0f, 250.0f}, {170.0f, 170.0f}, GemSprite());
  gem.gameObject().SetSiblingIndex(5);
  kit::Place(scene.txtRewardPerLevel->gameObject(), kCentre, {80.0f, 250.0f}, {300.0f, 170.0f});
  kit::StyleText(*scene.txtRewardPerLevel, 130, kit::kInk, false);
  kit::FitOneLine(*scene.txtRewardPerLevel);
  IconAmount& reward = *popup.AddComponent<IconAmount>();
  reward.icon = engine::Ref<engine::RectTransform>(&engine::RectTransform::Of(gem.gameObject()));
  reward.amount = scene.txtRewardPerLevel;
  reward.centre = {0.0f, 250.0f};
  reward.gap = 24.0f;
  reward.maxAmountWidth = 560.0f;

  // The gift bar: a track under the filled bar, its percentage on top.
  engine::Text& giftCaption = kit::Label(popup, "txtGift", kCentre, {0.0f, 90.0f}, {640.0f, 56.0f},
                                         40, "NEXT KNIFE", kit::kInkSoft, false);
  engine::Image& track =
      kit::Panel(popup, "giftTrack", kCentre, {0.0f, 20.0f}, {660.0f, 64.0f}, kit::kTrack, 32.0f);
  const int giftAt = scene.giftProgress->gameObject().siblingIndex();
  giftCaption.gameObject().SetSiblingIndex(giftAt);
  track.gameObject().SetSiblingIndex(giftAt + 1);
  kit::Place(scene.giftProgress->gameObject(), kCentre, {0.0f, 20.0f}, {660.0f, 64.0f});
  kit::StylePanel(*scene.giftProgress, kit::kGreen, 32.0f);
  kit::Place(scene.txtUnlockShopItemPercent->gameObject(), kCentre, {0.0f, 20.0f}, {300.0f, 60.0f});
  kit::StyleText(*scene.txtUnlockShopItemPercent, 40, kit::kInk, false);

  // The video button carries the tripled reward: it shows and hides with the button.
  engine::Button& video = *scene.btnWatchRewardVideo;
  kit::Place(video.gameObject(), kCentre, {0.0f, kVideoY}, {680.0f, 180.0f});
  engine::Text* watch = kit::StyleButton(video, kit::kOrange, "\u25B6 CLAIM", 60);
  kit::Place(watch->gameObject(), {0.0f, 0.5f}, {180.0f, 4.0f}, {300.0f, 120.0f});
  engine::Image& videoGem = kit::Icon(video.gameObject(), "imgGem", kCentre, {110.0f, 4.0f},
                                      {110.0f, 110.0f}, GemSprite());
  engine::GameObject& tripled = scene.txtRewardMultiply->gameObject();
  tripled.SetParent(&video.gameObject(), false);
  kit::Place(tripled, kCentre, {240.0f, 4.0f}, {180.0f, 120.0f});
  kit::StyleText(*scene.txtRewardMultiply, 76, kit::kWhite);
  kit::FitOneLine(*scene.txtRewardMultiply);
  // In the button's right half, clear of the caption.
  IconAmount& offer = *video.gameObject().AddComponent<IconAmount>();
  offer.icon =
      engine::Ref<engine::RectTransform>(&engine::RectTransform::Of(videoGem.gameObject()));
  offer.amount = scene.txtRewardMultiply;
  offer.centre = {kVideoAmountX, 4.0f};
  offer.gap = 12.0f;
  offer.maxAmountWidth = 200.0f;

  kit::PlaceButton(*scene.btnNextLevel, kCentre, {0.0f, kNextY}, {480.0f, 150.0f}, kit::kGreen,
                   "NEXT", 64);

  // A build without the video (development) moves the next-level button up into its place and
  // shortens the card by as much, keeping its top.
  GapCloser& closer = *popup.AddComponent<GapCloser>();
  closer.slot = engine::Ref<engine::GameObject>(&video.gameObject());
  closer.gap = kVideoY - kNextY;
  closer.below.emplace_back(&engine::RectTransform::Of(scene.btnNextLevel->gameObject()));
  closer.shorten.emplace_back(&engine::RectTransform::Of(card.gameObject()));

  MoneyRunningAnimation& flight = *scene.moneyRunAnim;
  flight.MoneyRunEndPos = engine::Ref<engine::GameObject>(hud.gemIcon);
  flight.txtMoney = engine::Ref<engine::Text>(hud.gemCounter);
  flight.scatterUnit = kCoinScatterUnit;
  // The reward is gems, so gems fly.
  flight.MoneyRunTemplate = FlyingGem();
  flight.gameObject().SetSiblingIndex(static_cast<int>(popup.childCount()));

  if (celebration) scene.winParticle = engine::Ref<engine::ParticleSystem>(celebration);
  return scene;
}

}  // namespace Qivo::layout
