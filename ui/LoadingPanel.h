#pragma once
// LoadingPanel: the full-screen cover the game sits behind while the publisher services start
// (and, later, around scene loads). One per scene through Singleton. Until the popup container
// of the screens exists the cover is drawn by a UI pass of its world's render system: a dark
// full-window rect at the panel's alpha, with the game's name on it when the renderer draws
// pixels. Showing it puts its pass above every other one, so it hides the screens whenever they
// were made. Runs without a render system too (headless tests): the cover then only keeps its
// state.

#include "game/Singleton.h"
#include "platform/core/Event.h"

#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>

namespace engine {
class RenderSystem;
class ScreenBatch;
class Texture;
}  // namespace engine

namespace Qivo {

class LoadingPanel : public Singleton<LoadingPanel> {
 public:
  // The cover's colour (its alpha is multiplied by the panel's) and the title drawn on it.
  glm::vec4 coverColor{0.078f, 0.086f, 0.122f, 1.0f};
  glm::vec4 titleColor{0.93f, 0.94f, 0.97f, 1.0f};
  std::string title = "Knife Flip";

  void OnEnable() override;
  void OnDisable() override;

  // Cover on at once, at `alpha` (clamped to 0..1), showing the loading graphic above
  // everything else drawn in the UI passes.
  void ShowImmediately(float alpha);
  // The container's immediate hide: cover off at once, alpha 0.
  void HideImmediately();

  // True while the cover is up (its container is active).
  bool IsShown() const { return shown_; }
  float alpha() const { return alpha_; }

 private:
  void Draw(engine::ScreenBatch& batch);
  // (Re)adds the pass as the last one of `render`; RemovePass takes it off the same system.
  void AddPass(engine::RenderSystem& render);
  void RemovePass();

  bool shown_ = false;
  float alpha_ = 0.0f;
  // The UI pass drawing the cover, held while this component is enabled, and the render system
  // of this panel's own world that holds it (never another world's that happens to be current;
  // the world destroys its objects before its systems).
  std::optional<engine::EventToken> uiPass_;
  engine::RenderSystem* passOwner_ = nullptr;
  // The title rendered once, on the first frame that draws pixels.
  std::shared_ptr<engine::Texture> titleTexture_;
  bool titleTried_ = false;
};

}  // namespace Qivo
