/*
 * Copies the current score into the label, setting the text only when the number has changed.
 */
#include "content/ScoreLabel.h"

#include "game/GameController.h"
#include "platform/ui/Text.h"

#include <string>

namespace Qivo {

void ScoreLabel::Update() {
  if (!label) return;
  const int score = GameController::Instance()->Score();
  if (score == shown_) return;
  shown_ = score;
  label->SetText(std::to_string(score));
}

}  // namespace Qivo
