#pragma once
// BannerBackground: put on the scene object that sits behind the banner (a strip the screens lay
// out along the bottom). The object is active exactly while a banner is on screen: hidden before
// the first frame, shown when a banner the game wants has loaded, hidden again when the banner is
// hidden, destroyed or fails to load.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Qivo::Ads {

class BannerBackground : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  void Show();
  void Hide();

 private:
  engine::EventToken showing_ = 0;
  engine::EventToken hiding_ = 0;
  bool subscribed_ = false;
};

}  // namespace Qivo::Ads
