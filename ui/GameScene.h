#pragma once
// GameScene: the overlay shown while a level is ready or being played: the level number, the
// best score, the gem icon that pulses when a gem is picked up, two slots for the cheer texts a
// cleared group of obstacles shows, and the reset and skip buttons whose visibility the flow
// controller sets on every state change.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class Text;
class Button;
class Image;
class GameObject;
}  // namespace engine

namespace Qivo {

class GameScene : public engine::Component {
 public:
  static GameScene* Instance();

  engine::Ref<engine::Text> txtPerfect1;
  engine::Ref<engine::Text> txtPerfect2;
  engine::Ref<engine::Text> txtBest;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::Button> btnResetLevel;
  engine::Ref<engine::Button> btnHint;
  engine::Ref<engine::Button> btnSkip;
  engine::Ref<engine::Image> imgGem;

  // "LEVEL " and the level plus one.
  void SetLevel(int currentLevel);
  void SetBestScore(int bestScore);
  void ShowButtonResetLevel(bool show);
  void ShowButtonSkip(bool show);
  // Hides the cheers (a running cheer still plays to its end), hides the hint button and makes
  // the skip button usable again. Run at creation and on every entry into READY.
  void Reset();
  // Shows a cheer in the first free of the two slots; dropped when both are busy.
  void ShowPerfect(const std::string& text);
  // Pulses the gem icon and leaves it at exactly its recorded scale.
  void ShakeGem();

  void HandleOnButton_ResetLevelClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine CheerRoutine(engine::Ref<engine::Text> text, int slot);

  // Which cheer animation holds each slot (0 = free). Reset forgets them; each running cheer
  // still frees its slot when it ends, even one a newer cheer has taken since.
  int slotOwner_[2] = {0, 0};
  int nextCheer_ = 0;
  glm::vec3 gemScale_{1.0f};
};

}  // namespace Qivo
