#pragma once
// LoadingPanel: the full-screen loading cover. The game waits behind it while the publisher
// services start, and the car town's scene loads happen behind it. One per scene through
// Singleton. It opens and closes through its PopupContainer; the image on the container's object
// is the backdrop, and the show operations set that image's alpha (not the group's), so a
// half-transparent cover still shows its loading graphic at full strength.
// Two modes: image mode (the loading graphic) and text mode (a message that closes itself after
// some seconds of real time, so it also closes while the game is paused at time scale 0).
//
// Scene builders: put this component on an object that stays active (Singleton finds only
// active ones), with the container's panel below it, and set the fields before it wakes. A
// panel that wakes without a container (the game scene makes it bare; Singleton makes one where
// a scene has none) builds its own: an overlay canvas above every other screen, holding a
// gradient backdrop, the title, a knife that flips onto a plank, a progress bar and a tip in
// image mode, and a message pill in text mode. That look animates itself on real time.

#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"
#include "platform/routine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Qivo {

class PopupContainer;

class LoadingPanel : public engine::Singleton<LoadingPanel> {
 public:
  // The canvas a bare panel makes sorts above every screen of the game.
  static constexpr int kCoverSortingOrder = 1000;

  engine::Ref<PopupContainer> container;
  // The image on the container's object, taken when the panel wakes.
  engine::Ref<engine::Image> containerImage;
  // Shown in image mode: the loading graphic.
  engine::Ref<engine::GameObject> loadingTypeImage;
  // Shown in text mode, holding txtLoading.
  engine::Ref<engine::GameObject> loadingTypeText;
  engine::Ref<engine::Text> txtLoading;

  // The cover on at once in image mode, its backdrop at `alpha` (clamped to 0..1).
  void ShowImmediately(float alpha);
  // The container's immediate hide.
  void HideImmediately();
  // The container's fade in, the backdrop at `alpha` at once, image mode; the callback (may be
  // empty) when the fade ends, or at once when there is no container to fade.
  void Show(float alpha, std::function<void()> finishCallback = {});
  // The container's fade out; the callback (may be empty) once the panel is off, or at once
  // when there is no container.
  void Hide(std::function<void()> finishCallback = {});
  // Text mode showing `text`, faded in; the container's Hide after `duration` seconds of real
  // time. A later show does not cancel that hide, as each request stands on its own.
  void ShowLoadingWithText(std::string text, float duration);

  // True while the cover is up: the container's panel is active (fading out included).
  bool IsShown() const;
  // How opaque the backdrop is drawn: the container's alpha times the backdrop image's.
  float alpha() const;

  // Takes the container's image, or builds the whole cover when the scene gave no container.
  void Awake() override;
  // Animates the built look while its graphic is up; a scene's own graphic animates itself.
  void Update() override;

 private:
  // False, with a warning, when the container is gone.
  bool HasContainer() const;
  void SetImageMode(bool imageMode);
  void SetBackdropAlpha(float alpha);
  engine::Routine HideAfterRealtime(float seconds);
  void Build();

  // Parts of the built look that Update moves; empty for a scene's own graphic.
  engine::Ref<engine::RectTransform> knife_;
  engine::Ref<engine::RectTransform> burst_;
  engine::Ref<engine::RectTransform> barFill_;
  engine::Ref<engine::Text> dots_;
  float barWidth_ = 0.0f;
  // Real time of the last show in image mode: the progress bar and the knife start from it.
  float shownAt_ = 0.0f;
};

}  // namespace Qivo
