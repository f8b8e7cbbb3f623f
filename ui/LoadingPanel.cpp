// Sections: the look of the built cover (colours, layout, drawn sprites); the cover's
// operations; building the cover; its animation.

#include "ui/LoadingPanel.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "ui/PopupContainer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Qivo {

namespace {

// ---- The look of the built cover -------------------------------------------------------------

// The backdrop runs from a deep violet at the top through plum to a warm coral at the bottom:
// the gold title reads on the dark end, the white tip text on the light one.
constexpr glm::vec3 kSkyTop{0.17f, 0.09f, 0.38f};
constexpr glm::vec3 kSkyMiddle{0.50f, 0.19f, 0.52f};
constexpr glm::vec3 kSkyBottom{0.97f, 0.47f, 0.36f};

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 kTitleShadow{0.16f, 0.04f, 0.28f, 0.65f};
constexpr glm::vec4 kGoldShadow{0.55f, 0.18f, 0.06f, 0.9f};
constexpr glm::vec4 kGlow{1.0f, 0.90f, 0.80f, 0.45f};
constexpr glm::vec4 kWood{0.62f, 0.37f, 0.19f, 1.0f};
constexpr glm::vec4 kWoodTop{0.78f, 0.53f, 0.30f, 1.0f};
constexpr glm::vec4 kWoodSide{0.45f, 0.25f, 0.12f, 1.0f};
constexpr glm::vec4 kTrack{0.12f, 0.04f, 0.20f, 0.45f};
constexpr glm::vec4 kShine{1.0f, 1.0f, 1.0f, 0.35f};
constexpr glm::vec4 kPill{0.10f, 0.04f, 0.20f, 0.62f};
constexpr glm::vec4 kSoftShadow{0.0f, 0.0f, 0.0f, 0.25f};

// Layout on the 1080 x 1920 reference canvas, from its centre.
constexpr float kTitleTilt = 4.0f;  // degrees: a playful lean of the logo
constexpr glm::vec2 kKnifeSize{170.0f, 544.0f};
constexpr glm::vec2 kKnifeRest{0.0f, -120.0f};  // its centre while stuck in the plank
// The knife sprite's point, as a share of its height above its bottom edge.
constexpr float kKnifeTip = 0.03f;
// The point sinks 36 units into the wood.
constexpr float kPlankTop = kKnifeRest.y - kKnifeSize.y * (0.5f - kKnifeTip) + 36.0f;
constexpr glm::vec2 kPlankSize{470.0f, 70.0f};
constexpr glm::vec2 kBarSize{700.0f, 64.0f};
constexpr float kBarInset = 10.0f;
constexpr float kBarY = -610.0f;

// The knife flips once a period: up and over in kFlipSeconds, then it rests, stuck.
constexpr float kFlipPeriod = 1.3f;
constexpr float kFlipSeconds = 0.8f;
constexpr float kHopHeight = 200.0f;
// The bar eases to full in this time: the start-up waits at least 2 s behind the cover, so the
// player always sees it full before the cover leaves. The dots step on their own beat.
constexpr float kProgressSeconds = 1.8f;
constexpr float kDotSeconds = 0.35f;
constexpr float kBurstDegreesPerSecond = 12.0f;

constexpr int kKnifeWidth = 120;
constexpr int kKnifeHeight = 384;
constexpr int kSamples = 4;  // per pixel and axis: smooth edges without distance-field tuning

float RoundBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// One sample of the knife, blade down, in units of its height (y from the tip's end up, x from
// the middle); alpha 0 outside. Lit from the upper left like the coin and the icons.
glm::vec4 KnifeSample(glm::vec2 p) {
  constexpr glm::vec3 kOutline{0.16f, 0.11f, 0.18f};
  constexpr float kLine = 0.012f;
  constexpr float kSpine = -0.075f, kBladeWidth = 0.15f, kTip = kKnifeTip, kHeel = 0.60f;

  // The blade: a straight spine on the left, the edge curving into the point at the spine.
  if (p.y >= kTip && p.y <= kHeel + 0.01f) {
    const float s = (p.y - kTip) / (kHeel - kTip);
    const float edge = kSpine + kBladeWidth * std::sqrt(std::min(1.0f, s / 0.4f));
    if (p.x >= kSpine && p.x <= edge) {
      const bool inner = p.x >= kSpine + kLine && p.x <= edge - kLine && p.y >= kTip + kLine * 2;
      if (!inner) return {kOutline, 1.0f};
      if (edge - p.x < 0.03f) return {0.94f, 0.96f, 0.99f, 1.0f};              // honed bevel
      if (p.x > -0.052f && p.x < -0.038f) return {0.92f, 0.94f, 0.98f, 1.0f};  // shine
      const float across = (p.x - kSpine) / kBladeWidth;
      return {glm::mix(glm::vec3(0.80f, 0.84f, 0.90f), glm::vec3(0.62f, 0.66f, 0.74f), across),
              1.0f};
    }
  }
  // The bolster between blade and handle.
  const float guard = RoundBoxDistance(p, {0.0f, 0.625f}, {0.11f, 0.028f}, 0.02f);
  if (guard <= 0.0f) {
    if (guard > -kLine) return {kOutline, 1.0f};
    return {p.y > 0.628f ? glm::vec3(0.46f, 0.43f, 0.47f) : glm::vec3(0.30f, 0.28f, 0.31f), 1.0f};
  }
  // The wooden handle with three rivets.
  const float handle = RoundBoxDistance(p, {0.0f, 0.815f}, {0.07f, 0.165f}, 0.06f);
  if (handle <= 0.0f) {
    if (handle > -kLine) return {kOutline, 1.0f};
    for (float y : {0.72f, 0.815f, 0.91f}) {
      const float rivet = glm::length(p - glm::vec2(0.0f, y));
      if (rivet < 0.012f) return {0.88f, 0.89f, 0.93f, 1.0f};
      if (rivet < 0.012f + kLine * 0.7f) return {kOutline, 1.0f};
    }
    const float across = (p.x + 0.07f) / 0.14f;
    glm::vec3 wood =
        glm::mix(glm::vec3(0.78f, 0.40f, 0.20f), glm::vec3(0.50f, 0.22f, 0.11f), across);
    if (across < 0.22f && across > 0.12f) wood = glm::vec3(0.88f, 0.55f, 0.32f);  // shine
    return {wood, 1.0f};
  }
  return glm::vec4(0.0f);
}

// The knife as straight-alpha RGBA, rows top first.
std::vector<uint8_t> DrawKnifePixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kKnifeWidth) * kKnifeHeight * 4, 0);
  const float unit = 1.0f / kKnifeHeight;
  for (int row = 0; row < kKnifeHeight; ++row) {
    for (int column = 0; column < kKnifeWidth; ++column) {
      glm::vec4 sum(0.0f);  // premultiplied, so edges do not darken
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (column + (sx + 0.5f) / kSamples) * unit - 0.5f * kKnifeWidth * unit;
          const float y = 1.0f - (row + (sy + 0.5f) / kSamples) * unit;
          const glm::vec4 c = KnifeSample({x, y});
          sum += glm::vec4(glm::vec3(c) * c.w, c.w);
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      const glm::vec3 colour = sum.w > 0.0f ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
      uint8_t* out = &pixels[(static_cast<size_t>(row) * kKnifeWidth + column) * 4];
      for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::lround(colour[i] * 255.0f));
      out[3] = static_cast<uint8_t>(std::lround(sum.w * 255.0f));
    }
  }
  return pixels;
}

const engine::Sprite& KnifeSprite() {
  static const engine::Sprite sprite = engine::Sprite::FromTexture(engine::Texture::Create(
      kKnifeWidth, kKnifeHeight, DrawKnifePixels(), {}, "ui/loading_knife"));
  return sprite;
}

const engine::Sprite& BackdropSprite() {
  static const engine::Sprite sprite = [] {
    constexpr int kRows = 256;
    std::vector<uint8_t> pixels(kRows * 4);
    for (int row = 0; row < kRows; ++row) {
      const float t = row / static_cast<float>(kRows - 1);  // 0 at the top
      const glm::vec3 c = t < 0.55f ? glm::mix(kSkyTop, kSkyMiddle, t / 0.55f)
                                    : glm::mix(kSkyMiddle, kSkyBottom, (t - 0.55f) / 0.45f);
      for (int i = 0; i < 3; ++i)
        pixels[row * 4 + i] = static_cast<uint8_t>(std::lround(c[i] * 255));
      pixels[row * 4 + 3] = 255;
    }
    return engine::Sprite::FromTexture(
        engine::Texture::Create(1, kRows, pixels, {}, "ui/loading_backdrop"));
  }();
  return sprite;
}

// Soft rays around a glow, white (the image tints it), for the spinning burst behind the knife.
const engine::Sprite& SunburstSprite() {
  static const engine::Sprite sprite = [] {
    constexpr int kSize = 256;
    constexpr int kRays = 14;
    constexpr int kRaySamples = 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int row = 0; row < kSize; ++row) {
      for (int column = 0; column < kSize; ++column) {
        float alpha = 0.0f;
        for (int sy = 0; sy < kRaySamples; ++sy) {
          for (int sx = 0; sx < kRaySamples; ++sx) {
            const glm::vec2 p =
                glm::vec2(column + (sx + 0.5f) / kRaySamples, row + (sy + 0.5f) / kRaySamples) /
                    (kSize * 0.5f) -
                glm::vec2(1.0f);
            const float r = glm::length(p);
            if (r >= 1.0f) continue;
            const bool ray = std::cos(kRays * std::atan2(p.y, p.x)) > 0.0f;
            alpha +=
                (ray ? 0.55f * std::pow(1.0f - r, 1.4f) : 0.0f) + 0.45f * (1.0f - r) * (1.0f - r);
          }
        }
        alpha = std::min(1.0f, alpha / (kRaySamples * kRaySamples));
        pixels[(static_cast<size_t>(row) * kSize + column) * 4 + 3] =
            static_cast<uint8_t>(std::lround(alpha * 255.0f));
      }
    }
    return engine::Sprite::FromTexture(
        engine::Texture::Create(kSize, kSize, pixels, {}, "ui/loading_sunburst"));
  }();
  return sprite;
}

engine::RectTransform& Place(engine::GameObject& parent, const char* name, glm::vec2 position,
                             glm::vec2 size) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::GameObject& Stretched(engine::GameObject& parent, const char* name) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  engine::RectTransform::Of(*object).StretchToParent();
  return *object;
}

engine::Image& Panel(engine::RectTransform& rect, glm::vec4 colour, float radius) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->SetColor(colour);
  image->SetCornerRadius(radius);
  image->SetRaycastTarget(false);
  return *image;
}

engine::Text& Label(engine::RectTransform& rect, const std::string& text, int size,
                    glm::vec4 colour, engine::TextAnchor alignment) {
  auto* label = rect.gameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetBold(true);
  label->SetAlignment(alignment);
  label->SetColor(colour);
  label->SetRaycastTarget(false);
  return *label;
}

void DropShadow(engine::Component& graphic, glm::vec4 colour, glm::vec2 distance) {
  auto* shadow = graphic.gameObject().AddComponent<engine::Shadow>();
  shadow->effectColor = colour;
  shadow->effectDistance = distance;
}

}  // namespace

// ---- The cover's operations --------------------------------------------------------------------

bool LoadingPanel::HasContainer() const {
  if (container) return true;
  // Only a scene that destroyed the panel's container gets here (Awake always has one).
  engine::LogWarning("LoadingPanel", "the loading cover has no container: nothing is shown");
  return false;
}

void LoadingPanel::ShowImmediately(float alpha) {
  if (!HasContainer()) return;
  container->ShowImmediately();
  SetBackdropAlpha(alpha);
  SetImageMode(true);
}

void LoadingPanel::HideImmediately() {
  if (HasContainer()) container->HideImmediately();
}

void LoadingPanel::Show(float alpha, std::function<void()> finishCallback) {
  if (!HasContainer()) {
    // The caller waits for this before loading a scene: it must still come, once.
    if (finishCallback) finishCallback();
    return;
  }
  container->Show(std::move(finishCallback));
  SetBackdropAlpha(alpha);
  SetImageMode(true);
}

void LoadingPanel::Hide(std::function<void()> finishCallback) {
  if (HasContainer()) {
    container->Hide(std::move(finishCallback));
  } else if (finishCallback) {
    finishCallback();
  }
}

void LoadingPanel::ShowLoadingWithText(std::string text, float duration) {
  if (!HasContainer()) return;
  if (txtLoading) txtLoading->SetText(std::move(text));
  container->Show();
  SetImageMode(false);
  StartRoutine(HideAfterRealtime(duration));
}

engine::Routine LoadingPanel::HideAfterRealtime(float seconds) {
  co_await engine::WaitForSecondsRealtime(seconds);
  if (container) container->Hide();
}

bool LoadingPanel::IsShown() const {
  return container && container->cvGroup && container->cvGroup->gameObject().activeSelf();
}

float LoadingPanel::alpha() const {
  if (!container || !container->cvGroup) return 0.0f;
  return container->cvGroup->alpha() * (containerImage ? containerImage->alpha() : 1.0f);
}

void LoadingPanel::SetImageMode(bool imageMode) {
  if (loadingTypeImage) loadingTypeImage->SetActive(imageMode);
  if (loadingTypeText) loadingTypeText->SetActive(!imageMode);
  if (imageMode) shownAt_ = engine::Time::realtimeSinceStartup();
}

void LoadingPanel::SetBackdropAlpha(float alpha) {
  if (containerImage) containerImage->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

// ---- Building the cover ------------------------------------------------------------------------

void LoadingPanel::Awake() {
  if (!container) Build();
  // A scene may have put its backdrop elsewhere; only the container's own image replaces it.
  if (auto* image = container->gameObject().GetComponent<engine::Image>())
    containerImage = engine::Ref<engine::Image>(image);
}

void LoadingPanel::Build() {
  engine::World& world = gameObject().world();
  world.BeginBatch();
  engine::GameObject* host = &gameObject();
  if (GetComponentInParent<engine::Canvas>(true) == nullptr) {
    // Its own overlay canvas, so the cover lies over every screen whenever those were made.
    host = engine::GameObject::Create("LoadingCanvas", &gameObject());
    host->AddComponent<engine::Canvas>()->SetSortingOrder(kCoverSortingOrder);
  } else {
    engine::RectTransform::Of(*host).StretchToParent();
  }
  PopupContainer& panel = PopupContainer::Build(*host, "container");
  container = engine::Ref<PopupContainer>(&panel);
  engine::GameObject& root = panel.gameObject();
  // The backdrop catches the pointer: a tap during loading lands on the cover, not the game.
  root.AddComponent<engine::Image>()->SetSprite(BackdropSprite());

  engine::GameObject& graphic = Stretched(root, "loadingTypeImage");
  loadingTypeImage = engine::Ref<engine::GameObject>(&graphic);

  engine::RectTransform& title = Place(graphic, "Title", {0.0f, 560.0f}, {1000.0f, 420.0f});
  title.transform().SetLocalEulerAngles({0.0f, 0.0f, kTitleTilt});
  DropShadow(Label(Place(title.gameObject(), "txtKnife", {0.0f, 95.0f}, {1000.0f, 200.0f}), "KNIFE",
                   190, kWhite, engine::TextAnchor::MiddleCenter),
             kTitleShadow, {0.0f, -10.0f});
  DropShadow(Label(Place(title.gameObject(), "txtFlip", {0.0f, -95.0f}, {1000.0f, 230.0f}), "FLIP",
                   220, kGold, engine::TextAnchor::MiddleCenter),
             kGoldShadow, {0.0f, -12.0f});

  engine::RectTransform& burst = Place(graphic, "Sunburst", kKnifeRest, {1000.0f, 1000.0f});
  Panel(burst, kGlow, 0.0f).SetSprite(SunburstSprite());
  burst_ = engine::Ref<engine::RectTransform>(&burst);

  engine::RectTransform& knife = Place(graphic, "Knife", kKnifeRest, kKnifeSize);
  auto* knifeImage = knife.gameObject().AddComponent<engine::Image>();
  knifeImage->SetSprite(KnifeSprite());
  knifeImage->SetRaycastTarget(false);
  knife_ = engine::Ref<engine::RectTransform>(&knife);

  // Drawn after the knife, so its tip sinks into the wood.
  engine::RectTransform& plank =
      Place(graphic, "Plank", {0.0f, kPlankTop - kPlankSize.y * 0.5f}, kPlankSize);
  DropShadow(Panel(plank, kWood, 24.0f), kSoftShadow, {0.0f, -12.0f});
  engine::RectTransform& grain = Place(plank.gameObject(), "Top", {0.0f, 0.0f}, {0.0f, 0.0f});
  grain.StretchToParent(0.0f, kPlankSize.y - 22.0f, 0.0f, 0.0f);
  Panel(grain, kWoodTop, 11.0f);
  engine::RectTransform& side = Place(plank.gameObject(), "Side", {0.0f, 0.0f}, {0.0f, 0.0f});
  side.StretchToParent(0.0f, 0.0f, 0.0f, kPlankSize.y - 18.0f);
  Panel(side, kWoodSide, 9.0f);

  engine::RectTransform& bar = Place(graphic, "ProgressBar", {0.0f, kBarY}, kBarSize);
  Panel(bar, kTrack, kBarSize.y * 0.5f);
  const float fillHeight = kBarSize.y - 2.0f * kBarInset;
  engine::RectTransform& fill = Place(bar.gameObject(), "Fill", {kBarInset, 0.0f}, {0.0f, 0.0f});
  fill.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  fill.SetPivot({0.0f, 0.5f});
  fill.SetAnchoredPosition({kBarInset, 0.0f});
  fill.SetSizeDelta({fillHeight, fillHeight});
  Panel(fill, kGold, fillHeight * 0.5f);
  engine::RectTransform& shine = Place(fill.gameObject(), "Shine", {0.0f, 0.0f}, {0.0f, 0.0f});
  shine.StretchToParent(10.0f, fillHeight * 0.5f, 10.0f, 5.0f);
  Panel(shine, kShine, 6.0f);
  barFill_ = engine::Ref<engine::RectTransform>(&fill);
  barWidth_ = kBarSize.x - 2.0f * kBarInset;

  // "LOADING" ends where the dots start, so the word stays put while they step.
  Label(Place(graphic, "txtLoadingWord", {-150.0f, kBarY - 90.0f}, {500.0f, 80.0f}), "LOADING", 54,
        kWhite, engine::TextAnchor::MiddleRight);
  dots_ = engine::Ref<engine::Text>(
      &Label(Place(graphic, "txtDots", {160.0f, kBarY - 90.0f}, {120.0f, 80.0f}), ".", 54, kWhite,
             engine::TextAnchor::MiddleLeft));
  engine::Text& tip = Label(Place(graphic, "txtTip", {0.0f, -830.0f}, {900.0f, 110.0f}),
                            "TIP: Stick the blade in the wood and keep clear of the saws!", 38,
                            {1.0f, 1.0f, 1.0f, 0.85f}, engine::TextAnchor::MiddleCenter);
  DropShadow(tip, kTitleShadow, {0.0f, -4.0f});

  engine::GameObject& message = Stretched(root, "loadingTypeText");
  loadingTypeText = engine::Ref<engine::GameObject>(&message);
  engine::RectTransform& pill = Place(message, "Pill", {0.0f, 0.0f}, {900.0f, 260.0f});
  DropShadow(Panel(pill, kPill, 130.0f), kSoftShadow, {0.0f, -10.0f});
  engine::RectTransform& text = Place(pill.gameObject(), "txtLoading", {0.0f, 0.0f}, {0.0f, 0.0f});
  text.StretchToParent(60.0f, 30.0f, 60.0f, 30.0f);
  txtLoading = engine::Ref<engine::Text>(
      &Label(text, "LOADING...", 64, kWhite, engine::TextAnchor::MiddleCenter));
  message.SetActive(false);

  // Hidden, as a scene would hold it, without a traced hide: nothing was shown yet.
  panel.cvGroup->SetAlpha(0.0f);
  root.SetActive(false);
  world.EndBatch();
}

// ---- The animation of the built cover ----------------------------------------------------------

void LoadingPanel::Update() {
  if (!knife_ || !loadingTypeImage || !loadingTypeImage->activeInHierarchy()) return;
  // Real time, so the cover keeps moving while the game is paused at time scale 0.
  const float t = std::max(0.0f, engine::Time::realtimeSinceStartup() - shownAt_);

  const float phase = std::fmod(t, kFlipPeriod);
  float angle = 0.0f, hop = 0.0f;
  if (phase < kFlipSeconds) {
    const float s = phase / kFlipSeconds;
    angle = 360.0f * engine::Evaluate(engine::Ease::InOutQuad, s);
    hop = 4.0f * s * (1.0f - s) * kHopHeight;
  }
  if (burst_)
    burst_->transform().SetLocalEulerAngles(
        {0.0f, 0.0f, std::fmod(-kBurstDegreesPerSecond * t, 360.0f) + 360.0f});
  knife_->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  knife_->SetAnchoredPosition(kKnifeRest + glm::vec2(0.0f, hop));

  if (barFill_) {
    const float height = barFill_->sizeDelta().y;
    const float progress =
        engine::Evaluate(engine::Ease::OutQuad, std::min(1.0f, t / kProgressSeconds));
    barFill_->SetSizeDelta({std::max(height, barWidth_ * progress), height});
  }
  if (dots_) {
    const size_t count = 1 + static_cast<size_t>(t / kDotSeconds) % 3;
    if (dots_->text().size() != count) dots_->SetText(std::string(count, '.'));
  }
}

}  // namespace Qivo
