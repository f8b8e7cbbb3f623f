#pragma once
// Helpers for the analytics, attribution and social tests: recording doubles of the analytics
// and attribution services that keep every call in order as text (the environment guard, the
// trace capture and the file reads they use are in support/).

#include "support/EnvGuard.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AttributionService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

// An analytics service that records each call as one line of text.
class RecordingAnalytics final : public engine::AnalyticsService {
 public:
  std::vector<std::string> calls;
  bool ready = false;
  engine::RemoteConfig::Values values;
  // Runs inside Initialize, for tests that look at the world at that moment.
  std::function<void()> onInitialize;

  void Initialize() override {
    initialized = true;
    calls.push_back("initialize");
    if (onInitialize) onInitialize();
  }
  bool IsInitialized() const override { return initialized; }
  void SubscribeMediationImpressions() override { calls.push_back("subscribe impressions"); }
  void NewProgressionEvent(engine::ProgressionStatus status, std::string_view p1,
                           std::optional<std::string_view> p2, std::optional<int> score) override {
    std::string call = std::string("progression ") + engine::ToText(status) + " " + std::string(p1);
    if (p2) call += " " + std::string(*p2);
    if (score) call += " score " + std::to_string(*score);
    calls.push_back(call);
  }
  void NewDesignEvent(std::string_view eventName) override {
    calls.push_back("design " + std::string(eventName));
  }
  void NewAdEvent(engine::AdAction action, engine::AdType type, std::string_view network,
                  std::string_view placement) override {
    calls.push_back(std::string("ad ") + engine::ToText(action) + " " + engine::ToText(type) + " " +
                    std::string(network) + " " + std::string(placement));
  }
  void NewErrorEvent(engine::ErrorSeverity severity, std::string_view message) override {
    calls.push_back(std::string("error ") + engine::ToText(severity) + " " + std::string(message));
  }
  bool IsRemoteConfigsReady() const override { return ready; }
  std::string GetRemoteConfigsValueAsString(std::string_view key,
                                            std::string_view defaultValue) const override {
    const auto it = values.find(key);
    return ready && it != values.end() ? it->second : std::string(defaultValue);
  }

 private:
  bool initialized = false;
};

// An attribution service that records each call as one line of text.
class RecordingAttribution final : public engine::AttributionService {
 public:
  std::vector<std::string> calls;

  void Initialize(std::string_view apiKey) override {
    calls.push_back(apiKey.empty() ? "initialize without key" : "initialize with key");
  }
  void Connect() override { calls.push_back("connect"); }
  void OptIn() override { calls.push_back("opt in"); }
  void OptOut() override { calls.push_back("opt out"); }
  void SendEvent(std::string_view eventName) override {
    calls.push_back("event " + std::string(eventName));
  }
};

}  // namespace test
