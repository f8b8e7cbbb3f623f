#pragma once
// RatePopup: a two-face satisfaction question (smile or sad) in a PopupAnimation. A smile marks
// this version of the game as rated; a sad face opens the feedback form instead. The rated flag
// is kept per version, so an update asks again. No code path of the game opens it; a scene may
// bind Show to a button (the game's own rating prompt is a separate service).
//
// Scene builders: set the three buttons and PopupAnim before this component wakes; Build makes
// the tree.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Qivo {

class PopupAnimation;

class RatePopup : public engine::Component {
 public:
  // The preference key is this followed directly by the application's version string; its
  // value is "TRUE" once rated, absent otherwise.
  static constexpr std::string_view GAME_IS_RATE_FOR_VERSION = "GAME_IS_RATE_FOR_VERSION";
  static constexpr std::string_view RATED_VALUE = "TRUE";

  // The last one created (null once it is destroyed).
  static RatePopup* Instance();

  engine::Ref<engine::Button> BtnClose;
  engine::Ref<engine::Button> BtnSmile;
  engine::Ref<engine::Button> BtnSad;
  engine::Ref<PopupAnimation> PopupAnim;
  // Set in scenes, read by nothing.
  int NUMBER_OF_STARS_WILL_ENABLE_FEEDBACK = 3;

  // The preference key for the running version ("GAME_IS_RATE_FOR_VERSION1.2").
  static std::string RateKey();
  // True when the running version's key holds "TRUE".
  static bool IsRateForThisVersion();

  void Show();
  // isChooseOk is ignored: the popup only closes.
  void HidePopup(bool isChooseOk);

  void HandleOnButton_CloseClick();
  // Closes the popup and marks this version rated.
  void HandleOnButton_SmileClick();
  // Closes the popup and opens the feedback form.
  void HandleOnButton_SadClick();

  // Becomes the Instance and wires smile, sad and close.
  void Awake() override;
  void OnDestroy() override;

  // A popup object `name` over `parent` with its PopupAnimation (see PopupAnimation::Build) and
  // this component, and under the dialog "BtnSmile", "BtnSad" and "BtnClose". Layout and art
  // (the two faces) are the scene's.
  static RatePopup& Build(engine::GameObject& parent, std::string name);
};

}  // namespace Qivo
