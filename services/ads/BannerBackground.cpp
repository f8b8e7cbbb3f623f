/*
 * Ties the scene object's active flag to the two static banner notices, from Start until
 * OnDestroy.
 */
#include "services/ads/BannerBackground.h"

#include "platform/core/GameObject.h"
#include "services/ads/BannerAd.h"

namespace Qivo::Ads {

void BannerBackground::Start() {
  // The notices outlive this component; OnDestroy removes both before it goes.
  showing_ = BannerAd::AddOnBannerShowing([this] { Show(); });
  hiding_ = BannerAd::AddOnBannerHiding([this] { Hide(); });
  subscribed_ = true;
  // The handlers are plain callbacks, so a showing notice still reaches this component while its
  // object is inactive.
  Hide();
}

void BannerBackground::OnDestroy() {
  if (!subscribed_) return;
  BannerAd::RemoveOnBannerShowing(showing_);
  BannerAd::RemoveOnBannerHiding(hiding_);
  subscribed_ = false;
}

void BannerBackground::Show() {
  gameObject().SetActive(true);
}

void BannerBackground::Hide() {
  gameObject().SetActive(false);
}

}  // namespace Qivo::Ads
