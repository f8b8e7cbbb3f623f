#pragma once
// Helpers for the analytics, attribution and social tests: a scoped environment variable, a
// trace written to a temp file and read back, a file's lines, and recording doubles of the
// analytics and attribution services that keep every call in order as text.

#include "platform/core/Trace.h"
#include "platform/io/TempFolder.h"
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

// Sets (or, with nullopt, unsets) an environment variable and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(previous_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> previous_;
};

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The whole file as one text ("" when absent).
inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records the trace of a test into a temp file; Lines() closes it and reads it back.
class TraceCapture {
 public:
  TraceCapture() { EXPECT_TRUE(engine::trace::Open(path().string())); }
  ~TraceCapture() { engine::trace::Close(); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> Lines() {
    engine::trace::Close();
    return ReadLines(path());
  }
  // The lines whose "ev" is `ev`, with the leading "t" and "f" members cut off, so a test can
  // compare the event's own members: {"ev":"analytics","type":"design","name":"X"}.
  std::vector<std::string> Events(std::string_view ev) {
    std::vector<std::string> found;
    const std::string marker = "\"ev\":\"" + std::string(ev) + "\"";
    for (const std::string& line : Lines()) {
      const size_t at = line.find(marker);
      if (at != std::string::npos) found.push_back("{" + line.substr(at));
    }
    return found;
  }

 private:
  std::filesystem::path path() const { return folder_ / "trace.jsonl"; }
  TempFolder folder_;
};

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
