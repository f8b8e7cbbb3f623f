#include "services/QivoABTest.h"

#include "platform/sdk/AnalyticsService.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/QivoSauce.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>

namespace Qivo {

namespace {

constexpr std::string_view kTag = "QivoABTest";
constexpr float kPollSeconds = 0.2f;

// The white space the classic number format skips around a number.
bool IsNumberSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimNumberSpace(std::string_view text) {
  while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The out-of-range "delay_next" text last warned about: the value is read on every screen that
// shows a continue button, and one warning a run says it.
std::string& WarnedDelayText() {
  static std::string text;
  return text;
}

// Asks the service; a service that fails counts as having no value.
std::string RemoteText(std::string_view key, const std::string& defaultText) {
  try {
    return engine::GameAnalytics::GetRemoteConfigsValueAsString(key, defaultText);
  } catch (const std::exception& error) {
    QivoLog::LogW(kTag, "Remote value " + std::string(key) + " unavailable: " + error.what());
    return defaultText;
  }
}

}  // namespace

bool QivoABTest::TryParseInt(std::string_view text, int& out) {
  text = TrimNumberSpace(text);
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !IsDigit(digits.front())) return false;
  // from_chars takes '-' but not '+': hand it the digits, keeping a minus sign.
  const char* first = text.front() == '-' ? text.data() : digits.data();
  const char* last = text.data() + text.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return false;
  out = value;
  return true;
}

bool QivoABTest::TryParseFloat(std::string_view text, float& out) {
  text = TrimNumberSpace(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  // Only decimal notation: digits with an optional point and exponent. from_chars would also
  // take "inf", "nan" and hex floats, none of which a remote delay may be.
  if (body.empty() || !(IsDigit(body.front()) || body.front() == '.')) return false;
  const char* first = text.front() == '-' ? text.data() : body.data();
  const char* last = text.data() + text.size();
  float value = 0.0f;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

int QivoABTest::ReadInt(std::string_view key, int defaultValue) {
  int value = defaultValue;
  if (!TryParseInt(RemoteText(key, std::to_string(defaultValue)), value)) return defaultValue;
  return value;
}

int QivoABTest::Difficulty() {
  return ReadInt(kDifficultyKey, _difficultyDefault);
}

int QivoABTest::LevelsPlayedToShowShopOffer() {
  return ReadInt(kShopOfferKey, _levelsPlayedToShowShopOfferDefault);
}

int QivoABTest::LevelsPlayedToShowOneTimeOffer() {
  return ReadInt(kOneTimeOfferKey, _levelsPlayedToShowOneTimeOfferDefault);
}

int QivoABTest::LevelsPlayedToShowChestTreasure() {
  return ReadInt(kChestTreasureKey, _levelsPlayedToShowChestTreasureDefault);
}

int QivoABTest::InterstitialAfterLevel() {
  return ReadInt(kInterstitialAfterLevelKey, _interstitialAfterLevelDefault);
}

std::string QivoABTest::InterstitialAdsDisplayConditions() {
  return RemoteText(kDisplayConditionsKey, std::string(_interstitialAdsDisplayConditionsDefault));
}

float QivoABTest::DelayShowButtonContinue() {
  // fmt's shortest form writes 2 as "2" and 1.5 as "1.5", as the classic format does.
  float value = _delayShowButtonContinueDefault;
  const std::string text =
      RemoteText(kDelayNextKey, fmt::format("{}", _delayShowButtonContinueDefault));
  if (!TryParseFloat(text, value)) return _delayShowButtonContinueDefault;
  const float held = std::clamp(value, 0.0f, kMaxDelayShowButtonContinue);
  if (held != value && WarnedDelayText() != text) {
    WarnedDelayText() = text;
    QivoLog::LogW(kTag, fmt::format("Remote value {} of \"{}\" is out of range (0-{} s): using {}",
                                    kDelayNextKey, text, kMaxDelayShowButtonContinue, held));
  }
  return held;
}

void QivoABTest::ResetForTesting() {
  IsInitialized = false;
  WarnedDelayText().clear();
}

void QivoABTest::InitABTest() {
  WarnedDelayText().clear();
  QivoLog::Log(kTag, "Initializing A/B test default values");
  QivoBehaviour::InvokeRoutine(WaitForRemoteConfig());
}

engine::Routine QivoABTest::WaitForRemoteConfig() {
  // No time limit: a configuration that arrives late still sets the pacing rules when it comes.
  while (!engine::GameAnalytics::IsRemoteConfigsReady())
    co_await engine::WaitForSeconds(kPollSeconds);
  QivoSauce::SetInterstitialAdsDisplayConditions(InterstitialAdsDisplayConditions());
  IsInitialized = true;
  QivoLog::Log(kTag, "Firebase fetch async finished");
}

}  // namespace Qivo
