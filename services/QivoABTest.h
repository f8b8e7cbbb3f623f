#pragma once
// QivoABTest: the game parameters the publisher tunes remotely (difficulty label, levels between
// offers, the first level with interstitials, the interstitial pacing text, the delay before the
// continue buttons). Each read asks the analytics service's remote configuration anew and falls
// back to the built-in default when it has no value, is not ready, or the value does not parse;
// nothing is cached. At start-up a routine waits for the configuration, hands the remote pacing
// rules to the ads manager and raises IsInitialized, which the start-up chain waits for.
//
// Numbers are read in the classic number format: integers allow surrounding white space and a
// sign but no decimals or separators ("7", " 7 ", "+3" read; "5.0", "1,000", "x" do not); floats
// use the point as the decimal separator ("1.5").

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

#include <string>
#include <string_view>

namespace Qivo {

class QivoABTest : public engine::Component {
 public:
  // Remote keys.
  static constexpr std::string_view kDifficultyKey = "difficulty";
  static constexpr std::string_view kShopOfferKey = "lvp_s_offer";
  static constexpr std::string_view kOneTimeOfferKey = "lvp_1t_offer";
  static constexpr std::string_view kChestTreasureKey = "lvp_chest";
  static constexpr std::string_view kInterstitialAfterLevelKey = "fs_after_lv";
  static constexpr std::string_view kDisplayConditionsKey = "fs_conds";
  static constexpr std::string_view kDelayNextKey = "delay_next";

  // False until the remote configuration was seen ready once, then true for the process.
  inline static bool IsInitialized = false;

  static int Difficulty();
  static int LevelsPlayedToShowShopOffer();
  static int LevelsPlayedToShowOneTimeOffer();
  static int LevelsPlayedToShowChestTreasure();
  // Interstitials are requested only from this zero-based level on.
  static int InterstitialAfterLevel();
  // "first;between;games" seconds and games for the interstitial pacing; not parsed here.
  static std::string InterstitialAdsDisplayConditions();
  // Seconds before the continue / next buttons appear, held to 0 to kMaxDelayShowButtonContinue:
  // a remote "1e30" or "3600" would keep the button away for good. A value out of range costs
  // one warning per run, however often it is read.
  static float DelayShowButtonContinue();
  static constexpr float kMaxDelayShowButtonContinue = 10.0f;

  // Logs, then starts the readiness routine on the service object. Called once at start-up.
  static void InitABTest();
  // IsInitialized false and the warnings of the run forgotten, as at a fresh start.
  static void ResetForTesting();

  // The number rules above. False (and `out` untouched) when the text is not such a number.
  static bool TryParseInt(std::string_view text, int& out);
  static bool TryParseFloat(std::string_view text, float& out);

 private:
  static int ReadInt(std::string_view key, int defaultValue);
  static engine::Routine WaitForRemoteConfig();

  static constexpr int _difficultyDefault = 0;
  static constexpr int _levelsPlayedToShowShopOfferDefault = 5;
  static constexpr int _levelsPlayedToShowOneTimeOfferDefault = 3;
  static constexpr int _levelsPlayedToShowChestTreasureDefault = 2;
  static constexpr int _interstitialAfterLevelDefault = 0;
  static constexpr std::string_view _interstitialAdsDisplayConditionsDefault = "30;30;2";
  static constexpr float _delayShowButtonContinueDefault = 2.0f;
};

}  // namespace Qivo
