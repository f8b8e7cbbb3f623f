/*
 * Sends custom events to the attribution service, holding them in a queue until InitWithConsent
 * has run. The isInitialized flag steers every path: SetConsent and Connect return early without
 * it, and TrackTenjinCustomEvent queues instead of sending.
 */
#include "services/TenjinWrapper.h"

#include "platform/sdk/AttributionService.h"
#include "platform/sdk/Secrets.h"
#include "services/QivoLog.h"

namespace Qivo {

namespace {
constexpr std::string_view kTag = "TenjinWrapper";
}  // namespace

std::string TenjinWrapper::TenjinApiKey() {
  return engine::Secrets::Current().Get(engine::SecretId::TenjinApiKey);
}

engine::AttributionService& TenjinWrapper::Service() {
  return engine::AttributionService::GetInstance(TenjinApiKey());
}

void TenjinWrapper::InitWithConsent(bool consentValue) {
  QivoLog::Log(kTag, "Initializing TenjinWrapper");
  Service().Initialize(TenjinApiKey());
  // Must be set before the calls below: Connect and SetConsent would do nothing, and the loop
  // would push each event back and never end.
  isInitialized = true;
  Connect();
  SetConsent(consentValue);
  while (!eventsQueue.empty()) {
    // The name is moved out first because pop destroys the front element.
    const std::string eventName = std::move(eventsQueue.front());
    eventsQueue.pop();
    TrackTenjinCustomEvent(eventName);
  }
}

void TenjinWrapper::SetConsent(bool value) {
  // A value given before the start is dropped, not remembered.
  if (!isInitialized) return;
  QivoLog::Log(kTag, std::string("Set Consent: ") + (value ? "True" : "False"));
  if (value)
    Service().OptIn();
  else
    Service().OptOut();
}

void TenjinWrapper::TrackTenjinCustomEvent(const std::string& eventName) {
  QivoLog::Log(kTag, "Track custom event: " + eventName);
  if (isInitialized)
    Service().SendEvent(eventName);
  else
    eventsQueue.push(eventName);
}

void TenjinWrapper::Connect() {
  if (!isInitialized) return;
  QivoLog::Log(kTag, "Connect");
  Service().Connect();
}

void TenjinWrapper::ResetForTesting() {
  isInitialized = false;
  eventsQueue = {};
}

}  // namespace Qivo
