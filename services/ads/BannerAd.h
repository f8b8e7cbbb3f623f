#pragma once
// BannerAd: the game's handle on the banner. It keeps the game-facing callback lists and whether
// the game wants the banner on screen; a mediation adapter derives from it, turns Show / Hide /
// Destroy into network calls and calls the protected reports when the network reports. There is
// no retry: a failed banner loads again only when the game asks to show it again.
// The process-wide notices OnBannerShowing / OnBannerHiding tell the banner background when a
// banner is really on screen (loaded while wanted) and when it is not. Log tag "BannerAd".

#include "platform/core/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace Qivo::Ads {

class BannerAd {
 public:
  explicit BannerAd(std::string adUnit);
  virtual ~BannerAd() = default;
  BannerAd(const BannerAd&) = delete;
  BannerAd& operator=(const BannerAd&) = delete;

  // Called with the banner's height once it has loaded, then cleared.
  engine::Event<float> OnAdShown;
  engine::Event<> OnAdClicked;
  engine::Event<> OnAdFailed;

  // The game has asked for the banner and not hidden it since.
  bool IsShowing() const { return isShowing_; }
  const std::string& adUnit() const { return _adUnit; }

  static engine::EventToken AddOnBannerShowing(std::function<void()> handler);
  static void RemoveOnBannerShowing(engine::EventToken token);
  static engine::EventToken AddOnBannerHiding(std::function<void()> handler);
  static void RemoveOnBannerHiding(engine::EventToken token);

  virtual void Show();
  virtual void Hide();
  // Hides for good and drops every subscription.
  virtual void Destroy();
  virtual void RegisterEvents();
  virtual void UnregisterEvents();

 protected:
  void OnAdFailedCallback(const std::string& errorMsg);
  void OnAdLoadedCallback(float height);
  void OnAdClickedCallback();

  std::string _adUnit;

 private:
  void DebugLog(std::string_view message) const;

  bool isShowing_ = false;
  inline static engine::Event<> OnBannerShowing;
  inline static engine::Event<> OnBannerHiding;
};

}  // namespace Qivo::Ads
