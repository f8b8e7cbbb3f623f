/*
 * Keeps what the game wants apart from what the network delivers. Show only records the wish; a
 * later load report passes the height to the waiting callbacks and raises the showing notice if
 * the wish still stands. Hide, Destroy and a failed load raise the hiding notice. Both notices are
 * static, so their handlers hear every banner and stay subscribed when one is destroyed.
 */
#include "services/ads/BannerAd.h"

#include "services/QivoLog.h"

#include <fmt/format.h>

#include <utility>

namespace Qivo::Ads {

namespace {
constexpr std::string_view kTag = "BannerAd";
}

BannerAd::BannerAd(std::string adUnit) : _adUnit(std::move(adUnit)) {
  QivoLog::Log(kTag, "Creating banner for ad unit " + _adUnit);
}

void BannerAd::DebugLog(std::string_view message) const {
  QivoLog::Log(kTag, fmt::format("BannerAd - AdUnit: {} - {}", _adUnit, message));
}

engine::EventToken BannerAd::AddOnBannerShowing(std::function<void()> handler) {
  return OnBannerShowing.Subscribe(std::move(handler));
}

void BannerAd::RemoveOnBannerShowing(engine::EventToken token) {
  OnBannerShowing.Unsubscribe(token);
}

engine::EventToken BannerAd::AddOnBannerHiding(std::function<void()> handler) {
  return OnBannerHiding.Subscribe(std::move(handler));
}

void BannerAd::RemoveOnBannerHiding(engine::EventToken token) {
  OnBannerHiding.Unsubscribe(token);
}

void BannerAd::Show() {
  DebugLog("Show");
  isShowing_ = true;
}

void BannerAd::Hide() {
  DebugLog("Hide");
  isShowing_ = false;
  OnBannerHiding.Invoke();
}

void BannerAd::Destroy() {
  DebugLog("Destroy");
  isShowing_ = false;
  // Virtual, so an adapter's override also drops its network subscriptions before the hiding
  // notice runs.
  UnregisterEvents();
  OnBannerHiding.Invoke();
}

void BannerAd::RegisterEvents() {
  DebugLog("RegisterEvents");
}

void BannerAd::UnregisterEvents() {
  DebugLog("UnregisterEvents");
  OnAdShown.Clear();
  OnAdClicked.Clear();
  OnAdFailed.Clear();
}

void BannerAd::OnAdLoadedCallback(float height) {
  DebugLog(fmt::format("OnAdLoadedCallback, height: {}", height));
  // Taken out before the call: a callback may ask for the banner again and add a new one.
  engine::Event<float> shown = OnAdShown;
  OnAdShown.Clear();
  shown.Invoke(height);
  // Tested after the callbacks, so one that hides the banner also stops this notice.
  if (isShowing_) OnBannerShowing.Invoke();
}

void BannerAd::OnAdFailedCallback(const std::string& errorMsg) {
  DebugLog("OnAdFailedCallback, error: " + errorMsg);
  // isShowing_ stays set, so a later load report can still raise the showing notice.
  OnAdFailed.Invoke();
  OnBannerHiding.Invoke();
}

void BannerAd::OnAdClickedCallback() {
  DebugLog("OnAdClickedCallback");
  OnAdClicked.Invoke();
}

}  // namespace Qivo::Ads
