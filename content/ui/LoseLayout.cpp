// The lose overlay and the second-chance popup: both sit on a dim over the level the player just
// lost, with the way on (retry, or the video) as the big button and the other way smaller.

#include "content/art/RingSprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LoseScene.h"
#include "ui/PopupContainer.h"
#include "ui/SecondChancesScene.h"

namespace Qivo::layout {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec4 kLoseDim{0.18f, 0.02f, 0.08f, 0.62f};

// A card with a ribbon title, drawn under everything the popup already holds.
void CardWithTitle(engine::GameObject& popup, glm::vec2 size, const std::string& title) {
  engine::Image& card =
      kit::Panel(popup, "card", kCentre, {0.0f, 0.0f}, size, kit::kCard, 64.0f, true);
  // The three indices are set from the back forwards, each pushing the popup's older children up
  // by one. A button that was at 0 ends at 3, above card, ribbon and title.
  card.gameObject().SetSiblingIndex(0);
  // The ribbon's centre lies 10 units below the card's top edge. For a card 980 high that is y =
  // 480, so the 160 high ribbon covers 400 to 560 and stands 70 above the card.
  engine::Image& ribbon = kit::Panel(popup, "ribbon", kCentre, {0.0f, 0.5f * size.y - 10.0f},
                                     {size.x - 120.0f, 160.0f}, kit::kCardHeader, 80.0f, true);
  ribbon.gameObject().SetSiblingIndex(1);
  engine::Text& text = kit::Label(popup, "txtTitle", kCentre, {0.0f, 0.5f * size.y - 6.0f},
                                  {size.x - 180.0f, 120.0f}, 72, title);
  text.gameObject().SetSiblingIndex(2);
}

}  // namespace

// LoseScene::Build supplies the container and both buttons; this adds the dim and the two texts
// and gives the buttons their place and look.
LoseScene& BuildLoseScreen(engine::GameObject& canvas) {
  LoseScene& scene = LoseScene::Build(canvas, "LoseScene");
  engine::GameObject& overlay = scene.container->gameObject();
  overlay.AddComponent<engine::Image>()->SetColor(kLoseDim);

  kit::Label(overlay, "txtTitle", kCentre, {0.0f, 330.0f}, {960.0f, 200.0f}, 150, "OUCH!");
  kit::Label(overlay, "txtHint", kCentre, {0.0f, 190.0f}, {900.0f, 80.0f}, 48,
             "Give it another flip!", {1.0f, 0.86f, 0.86f, 1.0f});

  // The retry button covers y from -150 to 30 and the skip button from -365 to -215, which leaves
  // 65 units between them.
  kit::PlaceButton(*scene.btnRetryLevel, kCentre, {0.0f, -60.0f}, {600.0f, 180.0f}, kit::kGreen,
                   "\u21BB RETRY", 76);
  kit::PlaceButton(*scene.btnSkip, kCentre, {0.0f, -290.0f}, {560.0f, 150.0f}, kit::kOrange,
                   "\u25B6 SKIP LEVEL", 56);
  return scene;
}

// Dresses the scene that SecondChancesScene::Build returns. The card goes in before the ring is
// layered, because it shifts the sibling indices that the track and the play mark are then placed
// by.
SecondChancesScene& BuildSecondChance(engine::GameObject& canvas) {
  SecondChancesScene& scene = SecondChancesScene::Build(canvas, "SecondChancesScene");
  engine::GameObject& popup = scene.container->gameObject();
  popup.AddComponent<engine::Image>()->SetColor(kit::kDim);
  CardWithTitle(popup, {860.0f, 980.0f}, "SECOND CHANCE");

  // The countdown ring over a pale track, a play mark in its middle.
  engine::Image& track = kit::Icon(popup, "countdownTrack", kCentre, {0.0f, 150.0f},
                                   {380.0f, 380.0f}, RingSprite(), kit::kTrack);
  // Taking the ring's own index pushes the ring up by one, so the track is drawn right under it.
  // With the ring at 3, the track gets 3, the ring 4 and the play mark, placed at one more than
  // the ring, 5.
  track.gameObject().SetSiblingIndex(scene.imgCountdown->gameObject().siblingIndex());
  kit::Place(scene.imgCountdown->gameObject(), kCentre, {0.0f, 150.0f}, {380.0f, 380.0f});
  // The same sprite and rectangle as the track, so the two bands coincide and the pale one shows
  // wherever the orange one is not drawn.
  scene.imgCountdown->SetSprite(RingSprite());
  scene.imgCountdown->SetColor(kit::kOrange);
  scene.imgCountdown->SetRaycastTarget(false);
  kit::Label(popup, "txtPlay", kCentre, {10.0f, 150.0f}, {200.0f, 200.0f}, 150, "\u25B6",
             kit::kOrange, false)
      .gameObject()
      .SetSiblingIndex(scene.imgCountdown->gameObject().siblingIndex() + 1);

  kit::PlaceButton(*scene.btnWatchRewardVideo, kCentre, {0.0f, -170.0f}, {620.0f, 170.0f},
                   kit::kOrange, "\u25B6 CONTINUE", 64);
  kit::PlaceButton(*scene.btnNothanks, kCentre, {0.0f, -360.0f}, {420.0f, 110.0f}, kit::kInkSoft,
                   "NO THANKS", 44);
  return scene;
}

}  // namespace Qivo::layout
