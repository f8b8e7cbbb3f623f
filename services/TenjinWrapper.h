#pragma once
// TenjinWrapper: the game's side of the attribution service. Custom events tracked before
// attribution has started wait in a queue, oldest first, and go out right after the start and the
// consent call; in development mode attribution never starts, so they simply accumulate for the
// run. Every line is logged with the tag "TenjinWrapper". Main thread only.

#include <queue>
#include <string>

namespace engine {
class AttributionService;
}

namespace Qivo {

class TenjinWrapper {
 public:
  TenjinWrapper() = delete;

  // The publisher's attribution API key: 32 upper-case letters and digits, from the environment
  // (KNIFE_TENJIN_API_KEY) or the data folder's secrets.json. Empty when missing; never logged.
  static std::string TenjinApiKey();

  // Starts attribution, connects, applies the consent, then sends the queued events in order.
  static void InitWithConsent(bool consentValue);
  // Opts in or out; does nothing before InitWithConsent (whose consent applies then).
  static void SetConsent(bool value);
  // Sends the event once attribution has started, else queues it.
  static void TrackTenjinCustomEvent(const std::string& eventName);
  // Reconnects (on start and every resume); does nothing before InitWithConsent.
  static void Connect();

  static bool IsInitialized() { return isInitialized; }
  // Back to a fresh process: not started, nothing queued.
  static void ResetForTesting();

 private:
  static engine::AttributionService& Service();

  inline static bool isInitialized = false;
  inline static std::queue<std::string> eventsQueue;
};

}  // namespace Qivo
