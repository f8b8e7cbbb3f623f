#include "ui/LoadingPanel.h"

#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenBatch.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace Qivo {

namespace {
// Title height as a share of the screen's shorter side.
constexpr float kTitleShare = 0.08f;
}  // namespace

void LoadingPanel::OnEnable() {
  if (auto* render = gameObject().world().GetSystem<engine::RenderSystem>()) AddPass(*render);
}

void LoadingPanel::OnDisable() {
  RemovePass();
}

void LoadingPanel::AddPass(engine::RenderSystem& render) {
  RemovePass();
  passOwner_ = &render;
  uiPass_ = render.AddUiPass([this](engine::ScreenBatch& batch) { Draw(batch); });
}

void LoadingPanel::RemovePass() {
  if (uiPass_ && passOwner_) passOwner_->RemoveUiPass(*uiPass_);
  uiPass_.reset();
  passOwner_ = nullptr;
}

void LoadingPanel::ShowImmediately(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  shown_ = true;
  // Screens made after this panel woke drew above it until now; a cover must hide them.
  if (passOwner_) AddPass(*passOwner_);
}

void LoadingPanel::HideImmediately() {
  alpha_ = 0.0f;
  shown_ = false;
}

void LoadingPanel::Draw(engine::ScreenBatch& batch) {
  if (!shown_ || alpha_ <= 0.0f) return;
  const auto width = static_cast<float>(batch.width());
  const auto height = static_cast<float>(batch.height());
  glm::vec4 cover = coverColor;
  cover.w *= alpha_;
  batch.DrawRect({0.0f, 0.0f, width, height}, cover);

  // Text costs a font and a texture: only worth it when the frame becomes pixels.
  if (!passOwner_ || !passOwner_->drawsPixels() || title.empty()) return;
  if (!titleTried_) {
    titleTried_ = true;
    const int pixelSize = std::max(12, static_cast<int>(std::min(width, height) * kTitleShare));
    if (auto font = engine::Font::Default(pixelSize)) {
      const engine::TextBitmap bitmap = font->Render(title, engine::TextAlignment::Center);
      if (bitmap.width > 0 && bitmap.height > 0)
        titleTexture_ = engine::Texture::Create(bitmap.width, bitmap.height, bitmap.rgba, {},
                                                "LoadingPanel title");
    }
  }
  if (!titleTexture_) return;
  const auto textWidth = static_cast<float>(titleTexture_->width());
  const auto textHeight = static_cast<float>(titleTexture_->height());
  glm::vec4 tint = titleColor;
  tint.w *= alpha_;
  batch.DrawTexture(
      {(width - textWidth) * 0.5f, (height - textHeight) * 0.5f, textWidth, textHeight},
      titleTexture_, tint);
}

}  // namespace Qivo
