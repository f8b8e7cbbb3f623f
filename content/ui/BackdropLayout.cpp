// What lies behind and in front of the level: the tinted backdrop (a canvas drawn before the
// camera's view, faded between soft colours by BackgroundController) and the confetti the win
// screen bursts in front of the camera.

#include "content/art/ConfettiSprite.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/BackgroundController.h"

#include <cstdint>
#include <vector>

namespace Qivo::layout {

namespace {

// White at the top to a soft grey at the bottom: tinted by the backdrop's colour it becomes a
// sky that deepens towards the ground.
const engine::Sprite& GradientSprite() {
  static const engine::Sprite sprite = [] {
    constexpr int kWidth = 4, kHeight = 256;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
      const float t = static_cast<float>(y) / (kHeight - 1);  // 0 at the top row
      const auto shade = static_cast<uint8_t>(255.0f * (1.0f - 0.30f * t * t));
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        p[0] = p[1] = p[2] = shade;
        p[3] = 255;
      }
    }
    return engine::Sprite::FromTexture(
        engine::Texture::Create(kWidth, kHeight, pixels, {}, "ui/backdrop"));
  }();
  return sprite;
}

// One colour pair of the confetti.
void SetConfetti(engine::ParticleSystem& confetti, glm::vec4 colour, glm::vec4 alternative) {
  engine::ParticleSettings& s = confetti.settings;
  s.duration = 1.0f;
  s.loop = false;
  s.playOnAwake = false;
  s.rateOverTime = 0.0f;
  s.bursts = {{.time = 0.0f, .count = 40, .cycles = 2, .interval = 0.15f}};
  s.startLifetime = {3.0f, 4.2f};
  s.startSpeed = {3.5f, 7.0f};
  s.startSize = {0.10f, 0.20f};
  s.startRotation = {0.0f, 360.0f};
  s.startColor = colour;
  s.startColorAlt = alternative;
  s.gravityModifier = 0.35f;
  s.shape = engine::ParticleShape::Cone;
  s.shapeAngle = 60.0f;
  s.shapeRadius = 1.2f;
  s.colorOverLifetime.keys = {
      {0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
  s.texture = ConfettiSprite().texture;
}

// Another colour pair under the first system, which plays it along.
void AddConfetti(engine::GameObject& parent, const char* name, glm::vec4 colour,
                 glm::vec4 alternative) {
  engine::GameObject* object = engine::GameObject::Create(name, &parent);
  SetConfetti(*object->AddComponent<engine::ParticleSystem>(), colour, alternative);
}

}  // namespace

void BuildBackdrop(engine::Camera& camera) {
  engine::GameObject* root = engine::GameObject::Create("BackgroundCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetDrawsBehindWorld(true);
  engine::GameObject* picture = engine::GameObject::Create("imgBackground", root);
  kit::Fill(*picture);
  auto* image = picture->AddComponent<engine::Image>();
  image->SetSprite(GradientSprite());
  image->SetRaycastTarget(false);
  auto* background = picture->AddComponent<BackgroundController>();
  background->imgBackground = engine::Ref<engine::Image>(image);
  background->normalBackgrounds = {kit::Rgb(0x7fc8f8), kit::Rgb(0xb8a4f4), kit::Rgb(0x86dcc4),
                                   kit::Rgb(0xffbf98)};
  background->fewerBackground = kit::Rgb(0xff8f8f);
  image->SetColor(background->normalBackgrounds.front());
  // The backdrop is the sky now: the camera only clears depth, or it would paint over it.
  camera.SetClearFlags(engine::CameraClearFlags::Depth);
}

engine::ParticleSystem& BuildCelebration(engine::Camera& camera) {
  engine::GameObject* holder = engine::GameObject::Create("winParticle", &camera.gameObject());
  // Near the top of the view, two metres ahead of the level, popping up (+Z turned to +Y) and
  // raining down over the whole screen, so it shows around the win popup's card.
  holder->transform().SetLocalPosition({0.0f, 2.4f, 8.0f});
  holder->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* gold = holder->AddComponent<engine::ParticleSystem>();
  SetConfetti(*gold, kit::Rgb(0xffd23f), kit::Rgb(0xff9f1c));
  AddConfetti(*holder, "pink", kit::Rgb(0xff5d8f), kit::Rgb(0xff2e63));
  AddConfetti(*holder, "blue", kit::Rgb(0x3ec1ff), kit::Rgb(0x4f6dff));
  AddConfetti(*holder, "green", kit::Rgb(0x5be37a), kit::Rgb(0xb4f05a));
  return *gold;
}

}  // namespace Qivo::layout
