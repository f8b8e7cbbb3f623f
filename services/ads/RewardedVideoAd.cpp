/*
 * Keeps the state and listener lists of a rewarded video and turns an adapter's reports into one
 * completion. Failed, closed and rewarded shows all end in Complete, which empties the list, calls
 * the completions and then asks for the next load. Load results instead move _loaded and
 * IsFetching and drive the retry timer. AutoFetch is the one place that starts that timer; with
 * _autofetch off it just logs.
 */
#include "services/ads/RewardedVideoAd.h"

#include "services/QivoLog.h"

#include <fmt/format.h>

#include <utility>

namespace Qivo::Ads {

namespace {
constexpr std::string_view kTag = "RewardedVideoAd";
}

RewardedVideoAd::RewardedVideoAd(std::string adUnit, bool autofetch)
    : _autofetch(autofetch), _adUnit(std::move(adUnit)) {
  DebugLog("Creating an rewarded video for ad unit " + _adUnit);
  // Fetch is virtual, so a retry reaches an adapter's own version.
  _backoff = ExponentialBackoff::CreateExpBackoff([this] { Fetch(); }, "RewardedVideoAd");
}

void RewardedVideoAd::DebugLog(std::string_view message) const {
  QivoLog::Log(kTag, fmt::format("RewardedVideoAd - AdUnit: {} - {}", _adUnit, message));
}

void RewardedVideoAd::Fetch() {
  DebugLog("Fetch");
  _loaded = false;
  IsFetching = true;
}

void RewardedVideoAd::AutoFetch() {
  if (_autofetch) {
    _backoff->Start();
  } else {
    DebugLog("AUTOFETCH IS DISABLED. IF THIS IS FOR TEST PURPOSES, IGNORE THIS MESSAGE");
  }
}

void RewardedVideoAd::Show() {
  DebugLog("Show");
  _loaded = false;
  // Cleared for the new show, so an earlier failure is not read as this one's.
  _lastShowFailed = false;
}

bool RewardedVideoAd::IsLoaded() {
  return _loaded;
}

void RewardedVideoAd::Complete(bool complete) {
  _loaded = false;
  // Taken out before the calls: a completion that asks for the next video adds to a fresh list.
  engine::Event<bool> callbacks = OnComplete;
  OnComplete.Clear();
  callbacks.Invoke(complete);
  AutoFetch();
}

void RewardedVideoAd::Destroy() {
  DebugLog("Destroy");
  UnregisterEvents();
}

void RewardedVideoAd::RegisterEvents() {
  DebugLog("RegisterEvents");
}

void RewardedVideoAd::UnregisterEvents() {
  DebugLog("UnregisterEvents");
  // Completions still waiting are removed without being called.
  OnComplete.Clear();
  OnAdLoaded.Clear();
  OnAdFailed.Clear();
  OnAdClicked.Clear();
}

void RewardedVideoAd::OnAdLoadedCallback() {
  DebugLog("OnAdLoadedCallback");
  _loaded = true;
  _backoff->Reset();
  IsFetching = false;
  OnAdLoaded.Invoke();
}

void RewardedVideoAd::OnAdFailedCallback(const std::string& errorMsg) {
  DebugLog("OnAdFailedCallback, error: " + errorMsg);
  IsFetching = false;
  // The retry is asked for before listeners hear of the failure.
  AutoFetch();
  OnAdFailed.Invoke();
}

void RewardedVideoAd::OnAdFailedToPlayCallback(const std::string& errorMsg) {
  DebugLog("OnAdFailedToPlayCallback, error: " + errorMsg);
  // Set before Complete, whose callbacks may ask LastShowFailed.
  _lastShowFailed = true;
  Complete(false);
}

void RewardedVideoAd::OnAdExpiredCallback() {
  DebugLog("OnAdExpiredCallback");
  AutoFetch();
}

void RewardedVideoAd::OnAdClosedCallback() {
  DebugLog("OnAdClosedCallback");
  Complete(false);
}

void RewardedVideoAd::OnAdReceivedRewardCallback() {
  DebugLog("OnAdReceivedRewardCallback");
  Complete(true);
}

void RewardedVideoAd::OnAdClickedCallback() {
  DebugLog("OnAdClickedCallback");
  OnAdClicked.Invoke();
}

}  // namespace Qivo::Ads
