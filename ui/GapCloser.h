#pragma once
// GapCloser: gives back the room of an element a screen leaves out. Each time its object is
// enabled (the screen opens) it looks at `slot`: while the slot is hidden, the rects in `below`
// sit `gap` canvas units higher and those in `shorten` are `gap` shorter with their top edge
// kept, so a card closes up around the missing element; while it is shown, everything stands
// where the layout put it. Later changes to the slot while the screen is open move nothing, so
// an element that leaves during the screen's life leaves its place empty rather than making the
// rest jump.
//
// Scene references, set by the scene builder after it has placed every rect.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Qivo {

class GapCloser : public engine::Component {
 public:
  engine::Ref<engine::GameObject> slot;
  float gap = 0.0f;
  std::vector<engine::Ref<engine::RectTransform>> below;
  std::vector<engine::Ref<engine::RectTransform>> shorten;

  // True when the last opening closed the gap.
  bool closed() const { return closed_; }

  void OnEnable() override;

 private:
  struct Placed {
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
  };
  // Where the layout put each rect (below, then shorten), read at the first opening.
  std::vector<Placed> placed_;
  bool closed_ = false;
};

}  // namespace Qivo
