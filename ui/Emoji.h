#pragma once
// Emoji: the emotion icons above a character. Each entry pairs a type with the object that shows
// it; Show pops that object up from nothing over 0.2 s, holds it for 1 s and shrinks it away
// over 0.2 s, independently of any other emoji already up. Every icon is shown at the local
// scale the first entry's object had before the first frame.
//
// Scene references, set by the scene builder: `emojies`, at least one entry (the first gives the
// scale). The icons are hidden before the first frame.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Qivo {

enum class EmojiType : int { Smile = 0, Cry = 1, Angry = 2, Power = 3 };

struct EmojiPair {
  EmojiType Type = EmojiType::Smile;
  engine::Ref<engine::GameObject> Go;
};

class Emoji : public engine::Component {
 public:
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kHoldSeconds = 1.0f;

  std::vector<EmojiPair> emojies;

  // Pops up the first entry of `type`; nothing when there is none.
  void Show(EmojiType type);
  // Hides every entry at once, each put back at the shared scale.
  void Hide();

  // The scale every icon is shown at (the first entry's, once started).
  glm::vec3 scale() const { return scale_; }

  // Takes the first entry's scale, then hides them all.
  void Start() override;

 private:
  engine::Routine ShowRoutine(engine::Ref<engine::GameObject> go);

  glm::vec3 scale_{1.0f};
};

}  // namespace Qivo
