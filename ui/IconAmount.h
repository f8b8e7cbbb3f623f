#pragma once
// IconAmount: an icon and the number beside it, kept centred together as one group whatever the
// number's width, so a long reward never runs into its icon and a short one does not sit off
// to one side. The number's rect is sized to the text (up to maxAmountWidth, where the text's
// best fit shrinks it instead) and placed `gap` canvas units right of the icon.
//
// Scene references, set by the scene builder: `icon` and `amount` share their parent and their
// anchors; `centre` is the group's centre in that anchored space. The group is placed again only
// when the number's text changes (checked in LateUpdate, before the frame is drawn).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Qivo {

class IconAmount : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> icon;
  engine::Ref<engine::Text> amount;
  glm::vec2 centre{0.0f};
  float gap = 16.0f;
  float maxAmountWidth = 300.0f;

  // Places the icon and the number around `centre` for the text the number shows now.
  void Arrange();
  void LateUpdate() override;

 private:
  std::string arrangedFor_;
  bool arranged_ = false;
};

}  // namespace Qivo
