#pragma once
// QivoAnalytics: turns the game's moments into events for the analytics service (level
// progression, design events, ad shows and clicks, error events) and the attribution service
// (games-played milestones, through TenjinWrapper). It also keeps the device's count of started
// levels and the best score, and raises OnGamePlayed at the end of every finished level, which
// the rating prompt listens to. Log lines use the tag "QivoAnalytics". Main thread only.
//
// Stored: "QivoSauce_GameCount" (int, levels started on this device, ever) and
// "QivoSauce_HighScore" (float, the best score passed to OnGameFinished).

#include "platform/core/Event.h"
#include "platform/core/World.h"

#include <string>
#include <string_view>

namespace Qivo {

// A promotion shown by the cross-promotion square; defined by the cross-promotion display.
// Analytics only takes it to match that caller: the events do not use it.
struct CrossPromoAsset;

class QivoAnalytics {
 public:
  QivoAnalytics() = delete;

  static constexpr std::string_view kTag = "QivoAnalytics";
  static constexpr std::string_view kGameCountKey = "QivoSauce_GameCount";
  static constexpr std::string_view kHighScoreKey = "QivoSauce_HighScore";

  // Raised at the end of every finished level with the game count and whether the score beat the
  // stored best.
  inline static engine::Event<int, bool> OnGamePlayed;

  // True from a level start to its end.
  static bool HasGameStarted() { return hasGameStarted; }

  // Starts attribution with the consent when `shouldInitTenjin` (release builds).
  static void InitQivoAnalytics(bool consent, bool shouldInitTenjin);
  // Creates the analytics service's object from `gameAnalyticsTemplate` (the default template
  // when it has no build step), fills in the per-platform keys, starts the service and activates
  // the object. False, with one error line, when an analytics object is already in the scene:
  // start-up must stop there.
  static bool InitGameAnalytics(const engine::Template& gameAnalyticsTemplate);
  // The attribution consent.
  static void SetConsent(bool consent);
  // A design event named `eventName`.
  static void TrackCustomEvent(const std::string& eventName);

  // Counts the level and sends its start event (version, then the level as "00000").
  static void OnGameStarted(int levelNumber);
  // Keeps the best score, sends the complete or fail event with the score cut to an integer,
  // sends the games-played milestone to attribution (2, 10, 100, 1000), raises OnGamePlayed.
  static void OnGameFinished(int levelNumber, bool levelComplete, float score);

  // Ad events, network "none": shows when a show is requested, clicks from the placements.
  static void OnFsShown();
  static void OnRvShown();
  static void OnFSClicked();
  static void OnRVClicked();
  static void OnBNClicked();

  static void OnCrossPromoShown(const CrossPromoAsset& asset);
  static void OnCrossPromoClick(const CrossPromoAsset& asset);
  static void OnCrossPromoError(std::string_view errMessage);

  // The level as the analytics levels write it: at least five digits, zero-padded ("00007").
  static std::string LevelText(int levelNumber);
  // The score as the analytics score takes it: cut toward zero, held to the int range (NaN: 0).
  static int ScoreValue(float score);

  // Back to a fresh process (no level running); the stored values are the store's.
  static void ResetForTesting() { hasGameStarted = false; }

 private:
  static void SetHasGameStarted(bool value) { hasGameStarted = value; }

  static constexpr int GameCountsToTrackOnTenjin[] = {2, 10, 100, 1000};
  inline static bool hasGameStarted = false;
};

}  // namespace Qivo
