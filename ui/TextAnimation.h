#pragma once
// TextAnimation: the pop-up text where the knife cuts an obstacle. Each ShowText takes a text
// from the object pool, puts it just in front of the cut, grows it from nothing for 0.5 s and
// shrinks it back for 0.5 s, then hands it back to the pool by itself. One per scene; the knife
// reaches it through Instance().

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <glm/vec3.hpp>

namespace Qivo {

class TextAnimation : public engine::Component {
 public:
  // Seconds the pop-up grows, and again shrinks: a text is out for twice this.
  static constexpr float kPopSeconds = 0.5f;
  // Towards the camera, so the text is never hidden inside the obstacle it came from.
  static constexpr float kTowardsCamera = 0.15f;

  // The last instance created (set in Awake, never cleared; null once it is destroyed).
  static TextAnimation* Instance() { return instance_.get(); }

  // The game's own pop-up: a bold "+1" with a dark outline that fades in and out with its scale.
  static engine::Template DefaultTextTemplate();

  // The main camera, set in the scene; the camera found as main is used when it is not.
  engine::Ref<engine::GameObject> mainCameraTF;
  // What is spawned; the scene may swap in its own look.
  engine::Template txtTemplate = DefaultTextTemplate();

  // Pops a text up at `worldPosition` (world space), as a child of this object.
  void ShowText(glm::vec3 worldPosition);

  void Awake() override;
  // Turns to the camera's heading (keeping its own x and z angles).
  void Start() override;

 private:
  inline static engine::Ref<TextAnimation> instance_;
};

}  // namespace Qivo
