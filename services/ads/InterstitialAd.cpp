#include "services/ads/InterstitialAd.h"

#include "services/QivoLog.h"

#include <fmt/format.h>

#include <utility>

namespace Qivo::Ads {

namespace {
constexpr std::string_view kTag = "InterstitialAd";
}

InterstitialAd::InterstitialAd(std::string adUnit, bool autofetch)
    : _adUnit(std::move(adUnit)), _autofetch(autofetch) {
  DebugLog("Creating an interstitial for ad unit " + _adUnit);
  // The virtual Fetch, so the adapter's network load runs too. The timer is ours: it stops its
  // wait when we go, so `this` never outlives the callback.
  _backoff = ExponentialBackoff::CreateExpBackoff([this] { Fetch(); }, "InterstitialAd");
}

void InterstitialAd::DebugLog(std::string_view message) const {
  QivoLog::Log(kTag, fmt::format("InterstitialAd - AdUnit: {} - {}", _adUnit, message));
}

void InterstitialAd::Fetch() {
  DebugLog("Fetch");
  _loaded = false;
}

void InterstitialAd::AutoFetch() {
  if (_autofetch) {
    _backoff->Start();
  } else {
    DebugLog("AUTOFETCH IS DISABLED. IF THIS IS FOR TEST PURPOSES, IGNORE THIS MESSAGE");
  }
}

void InterstitialAd::Show() {
  DebugLog("Show");
}

bool InterstitialAd::IsLoaded() {
  return _loaded;
}

void InterstitialAd::Complete() {
  _loaded = false;
  // Taken out before the calls: a completion that asks for the next ad adds to a fresh list.
  engine::Event<> complete = OnComplete;
  OnComplete.Clear();
  complete.Invoke();
  AutoFetch();
}

void InterstitialAd::Destroy() {
  DebugLog("Destroy");
  UnregisterEvents();
}

void InterstitialAd::RegisterEvents() {
  DebugLog("RegisterEvents");
}

void InterstitialAd::UnregisterEvents() {
  DebugLog("UnregisterEvents");
  OnComplete.Clear();
  OnAdClicked.Clear();
  OnAdLoaded.Clear();
  OnAdFailed.Clear();
}

void InterstitialAd::OnAdLoadedCallback() {
  DebugLog("OnAdLoadedCallback");
  _backoff->Reset();
  _loaded = true;
  OnAdLoaded.Invoke();
}

void InterstitialAd::OnAdClickedCallback() {
  DebugLog("OnAdClickedCallback");
  OnAdClicked.Invoke();
}

void InterstitialAd::OnAdClosedCallback() {
  DebugLog("OnAdClosedCallback");
  Complete();
}

void InterstitialAd::OnAdExpiredCallback() {
  DebugLog("OnAdExpiredCallback");
  AutoFetch();
}

void InterstitialAd::OnAdFailedCallback() {
  DebugLog("OnAdFailedCallback");
  AutoFetch();
  OnAdFailed.Invoke();
}

}  // namespace Qivo::Ads
