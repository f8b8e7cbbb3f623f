// The UI toolkit drawn for real: a rounded, shadowed, two-tone button with its label, a filled
// progress bar and a countdown ring on a card, rendered into an SDL window (Xvfb in CI), read
// back and checked where the shapes must and must not be. Skipped when DISPLAY is unset or no
// OpenGL 3.3 window can be had. Set KNIFE_UI_SCREENSHOT to a path to keep the frame as a PNG.

#include "support/GlTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using test::Pixel;

// A third of the reference layout: 1 canvas unit = 1/3 pixel.
constexpr int kWidth = 360, kHeight = 640;
constexpr glm::vec4 kBackground{0.10f, 0.12f, 0.22f, 1.0f};

class UiGlTest : public test::GlTest {
 protected:
  UiGlTest()
      : GlTest({.title = "knife UI test",
                .size = {kWidth, kHeight},
                .clearColour = glm::vec3(kBackground),
                .cameraBackground = kBackground,
                .seed = 3}) {}

  Image& Rounded(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size,
                 glm::vec4 colour, float radius) {
    Image* image = Rect(parent, name, position, size).gameObject().AddComponent<Image>();
    image->SetColor(colour);
    image->SetCornerRadius(radius);
    return *image;
  }
};

TEST_F(UiGlTest, RoundedButtonWithLabelLooksLikeAGameButton) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();

  // A white card with a soft drop shadow.
  Image& card = Rounded(*root, "Card", {0, 60}, {900, 1100}, {0.97f, 0.97f, 1.0f, 1.0f}, 60);
  Shadow* cardShadow = card.gameObject().AddComponent<Shadow>();
  cardShadow->effectColor = {0.0f, 0.0f, 0.05f, 0.35f};
  cardShadow->effectDistance = {0, -18};
  Text* title =
      Rect(card.gameObject(), "Title", {0, 380}, {800, 160}).gameObject().AddComponent<Text>();
  title->SetText("LEVEL 12");
  title->SetFontSize(96);
  title->SetAlignment(TextAnchor::MiddleCenter);
  title->SetColor({0.16f, 0.18f, 0.32f, 1.0f});

  // Progress bar: a grey track and an orange fill, both pills; the fill is cut at 65 %.
  Rounded(card.gameObject(), "Track", {0, 170}, {720, 64}, {0.86f, 0.87f, 0.92f, 1.0f}, 32);
  Image& fill =
      Rounded(card.gameObject(), "Fill", {0, 170}, {720, 64}, {1.0f, 0.62f, 0.10f, 1.0f}, 32);
  fill.SetType(ImageType::Filled);
  fill.SetFillAmount(0.65f);

  // Countdown ring: a disc filled radially from the top, three quarters left.
  Image& ring =
      Rounded(card.gameObject(), "Ring", {0, -60}, {220, 220}, {0.30f, 0.55f, 1.0f, 1.0f}, 110);
  ring.SetType(ImageType::Filled);
  ring.SetFillMethod(FillMethod::Radial360);
  ring.SetFillAmount(0.75f);

  // The button: a darker lip under a green pill, a light band across its top, a white label
  // with a dark green shadow.
  GameObject& button = Rect(card.gameObject(), "Play", {0, -360}, {640, 190}).gameObject();
  Rounded(button, "Lip", {0, -14}, {640, 190}, {0.10f, 0.50f, 0.20f, 1.0f}, 95);
  Image& face = Rounded(button, "Face", {0, 0}, {640, 190}, {0.24f, 0.80f, 0.36f, 1.0f}, 95);
  Rounded(face.gameObject(), "Shine", {0, 40}, {560, 70}, {1.0f, 1.0f, 1.0f, 0.22f}, 35);
  button.AddComponent<Button>()->SetTargetGraphic(&face);
  Text* label = Rect(button, "Label", {0, 4}, {600, 170}).gameObject().AddComponent<Text>();
  label->SetText("PLAY");
  label->SetFontSize(100);
  label->SetAlignment(TextAnchor::MiddleCenter);
  Shadow* labelShadow = label->gameObject().AddComponent<Shadow>();
  labelShadow->effectColor = {0.05f, 0.35f, 0.12f, 0.9f};
  labelShadow->effectDistance = {0, -8};

  KeepFrameIfAsked();
  {
    test::LogCapture quiet;
    ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  }
  if (!label->renderedTexture()) GTEST_SKIP() << "no font on this machine";

  // In canvas units from the screen's centre (180, 320), three to a pixel. The card sits at
  // (0, 60), so the button's centre is at (0, -300), the bar's at (0, 230) and the ring's at
  // the centre.
  const Pixel green = AtCanvas(-250, -300);  // on the pill, left of the label
  EXPECT_GT(green.g, 170);
  EXPECT_LT(green.r, 110);
  // Inside the pill's bounding box but outside its rounded end: the white card shows.
  const Pixel outside = AtCanvas(-316, -208);
  EXPECT_GT(outside.r, 200);
  EXPECT_GT(outside.b, 200);
  // The lip peeks out below the face: a darker green.
  const Pixel lip = AtCanvas(0, -400);
  EXPECT_LT(lip.g, 150);
  EXPECT_GT(lip.g, 90);
  // The label's white ink crosses the button's middle row.
  int ink = 0;
  for (float ux = -150; ux < 150; ux += 3) {
    const Pixel p = AtCanvas(ux, -296);
    ink += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
  }
  EXPECT_GT(ink, 5);
  // Progress: orange at 30 % along the bar, the grey track at 90 %.
  const Pixel filled = AtCanvas(-360 + 0.3f * 720, 230);
  const Pixel empty = AtCanvas(-360 + 0.9f * 720, 230);
  EXPECT_GT(filled.r, 230);
  EXPECT_LT(filled.b, 80);
  EXPECT_GT(empty.b, 200);
  EXPECT_LT(empty.r, 230);
  // The ring has three quarters left: its top-left quarter (nine to twelve o'clock) is empty.
  EXPECT_GT(AtCanvas(60, -60).b, 230) << "bottom-right: filled";
  EXPECT_LT(AtCanvas(60, -60).r, 120);
  EXPECT_GT(AtCanvas(-60, 60).r, 200) << "top-left: the white card shows through";
  // Outside everything: the background.
  EXPECT_NEAR(At(4, 4).b, static_cast<int>(kBackground.z * 255), 3);
}

TEST_F(UiGlTest, WorldSpaceCanvasDrawsWhereTheCameraSeesIt) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPosition({0, 0, -10});
  GameObject* root = GameObject::Create("Town");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::WorldSpace);
  RectTransform::Of(*root).SetSizeDelta({4, 4});
  root->transform().SetPosition({1, 0, 0});  // one unit right of the camera's axis
  Image* sign = Rect(*root, "Sign", {0, 0}, {2, 2}).gameObject().AddComponent<Image>();
  sign->SetColor({1, 0, 0, 1});
  ASSERT_NO_FATAL_FAILURE(DrawAndRead());
  const glm::vec3 centre = camera->WorldToScreenPoint({1, 0, 0});
  const Pixel on = At(static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(on.r, 230);
  EXPECT_LT(on.b, 30);
  // Two units away in the world is past the sign's edge.
  const glm::vec3 off = camera->WorldToScreenPoint({3, 0, 0});
  EXPECT_LT(At(static_cast<int>(off.x), static_cast<int>(off.y)).r, 60);
  const glm::vec3 mirrored = camera->WorldToScreenPoint({-1, 0, 0});
  EXPECT_LT(At(static_cast<int>(mirrored.x), static_cast<int>(mirrored.y)).r, 60);
}

}  // namespace
