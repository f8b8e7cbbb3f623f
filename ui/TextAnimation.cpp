#include "ui/TextAnimation.h"

#include "platform/core/Log.h"
#include "platform/input/ObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <vector>

namespace Qivo {

namespace {

constexpr const char* kDefaultText = "+1";
constexpr glm::vec4 kFaceColor{1.0f, 0.84f, 0.16f, 1.0f};
constexpr glm::vec4 kOutlineColor{0.30f, 0.10f, 0.02f, 1.0f};
// The outline is the text again in dark, nudged to the four diagonals a little behind the face
// (world units), which reads as a cut-out sticker over any background.
constexpr float kOutline = 0.03f;
constexpr float kBehind = 0.01f;
constexpr glm::vec3 kOutlineOffsets[] = {{kOutline, kOutline, kBehind},
                                         {-kOutline, kOutline, kBehind},
                                         {kOutline, -kOutline, kBehind},
                                         {-kOutline, -kOutline, kBehind}};
constexpr float kLineHeight = 0.6f;
constexpr int kFontPixels = 96;
// Below this share of its size the text fades; above it, it is fully opaque and easy to read.
constexpr float kOpaqueFromScale = 0.6f;

// The default pop-up's fade: its texts' opacity follows the pop's scale, so the "+1" melts away
// as it shrinks rather than ending as a hard speck. Only the default look carries it.
class PopupTextFade final : public engine::Component {
 public:
  void Awake() override {
    for (engine::TextMesh* text : gameObject().GetComponentsInChildren<engine::TextMesh>(true))
      texts_.push_back({text, text->color().w});
  }

  void LateUpdate() override {
    const float scale = transform().localScale().x;
    const float fade = std::clamp(scale / kOpaqueFromScale, 0.0f, 1.0f);
    for (auto& [text, alpha] : texts_) {
      if (!text) continue;
      glm::vec4 color = text->color();
      color.w = alpha * fade;
      text->SetColor(color);
    }
  }

 private:
  struct Faded {
    engine::Ref<engine::TextMesh> text;
    float alpha;
  };
  std::vector<Faded> texts_;
};

engine::TextMesh& AddText(engine::GameObject& object, glm::vec4 color) {
  auto* text = object.AddComponent<engine::TextMesh>();
  text->SetText(kDefaultText);
  text->SetFontSize(kFontPixels);
  text->SetCharacterSize(kLineHeight);
  text->SetColor(color);
  return *text;
}

}  // namespace

engine::Template TextAnimation::DefaultTextTemplate() {
  return {"PopupText", [](engine::GameObject& root) {
            for (const glm::vec3& offset : kOutlineOffsets) {
              engine::GameObject* outline = engine::GameObject::Create("Outline", &root);
              outline->transform().SetLocalPosition(offset);
              AddText(*outline, kOutlineColor);
            }
            AddText(root, kFaceColor);
            root.AddComponent<PopupTextFade>();
          }};
}

void TextAnimation::Awake() {
  instance_ = this;
}

void TextAnimation::Start() {
  engine::GameObject* camera = mainCameraTF.get();
  if (!camera) {
    if (engine::Camera* main = engine::Camera::main()) camera = &main->gameObject();
  }
  if (!camera) {
    engine::LogWarning("TextAnimation", "no camera to face: the pop-up texts keep their heading");
    return;
  }
  const glm::vec3 own = transform().eulerAngles();
  transform().SetEulerAngles({own.x, camera->transform().eulerAngles().y, own.z});
}

void TextAnimation::ShowText(glm::vec3 worldPosition) {
  engine::GameObject* text = engine::ObjectPool::Spawn(
      txtTemplate, worldPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &gameObject());
  engine::Transform& place = text->transform();
  place.SetPosition({worldPosition.x, worldPosition.y, worldPosition.z - kTowardsCamera});
  place.SetLocalScale(glm::vec3(0.0f));
  engine::Ref<engine::GameObject> handle(text);
  engine::Tweens::Scale(place, 1.0f, kPopSeconds)
      .SetEase(engine::Ease::OutQuad)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([handle] { engine::ObjectPool::Despawn(handle.get()); });
}

}  // namespace Qivo
