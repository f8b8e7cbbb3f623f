#pragma once
// The ads manager as the game runs it: the service object with test settings (its start-up
// chain calls QivoAds::Init in the first frame), a recording analytics service and the scripted
// test ad network with a chosen spec. Every service static starts fresh and is reset after.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/TestMediationNetwork.h"
#include "services/QivoABTest.h"
#include "services/QivoAnalytics.h"
#include "services/QivoBehaviour.h"
#include "services/QivoLog.h"
#include "services/TenjinWrapper.h"
#include "services/ads/QivoAds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace test {

class AdsTest : public EngineTest {
 protected:
  void SetUp() override {
    ResetStatics();
    analytics = &world.AddSystem<RecordingAnalytics>();
  }
  void TearDown() override {
    ResetStatics();
    Qivo::QivoLog::SetLogLevel(savedLevel_);
  }

  // Installs the network and the service object; Init runs in the next frame, the banner,
  // interstitial and rewarded-video placements appear in the three frames after it.
  void StartServices(engine::AdNetworkSpec spec) {
    network = &engine::TestMediationNetwork::Install(world, spec);
    auto* services =
        engine::GameObject::Create("QivoBehaviour")->AddComponent<Qivo::QivoBehaviour>();
    services->SetConfig(Qivo::QivoGameConfig{});
  }
  // Starts the services and steps until every placement exists and an interstitial is loaded
  // (with the default latency that is a little over 1 s after start-up).
  void StartWithLoadedAds(engine::AdNetworkSpec spec) {
    StartServices(spec);
    StepFrames(4);
    for (int i = 0; i < 600 && !Qivo::QivoAds::IsInterstitialAvailable(); ++i) StepFrames(1);
    ASSERT_TRUE(Qivo::QivoAds::IsInterstitialAvailable());
  }

  // The messages logged under `tag`, in order.
  std::vector<std::string> Messages(std::string_view tag) const { return log.Messages(tag); }
  bool Logged(std::string_view tag, std::string_view message) const {
    return log.Logged(tag, message);
  }
  // The analytics calls about ads ("ad show interstitial none NextLevel").
  std::vector<std::string> AdEvents() const {
    std::vector<std::string> found;
    for (const std::string& call : analytics->calls)
      if (call.rfind("ad ", 0) == 0) found.push_back(call);
    return found;
  }

  LogCapture log;
  RecordingAnalytics* analytics = nullptr;
  engine::TestMediationNetwork* network = nullptr;

 private:
  static void ResetStatics() {
    Qivo::QivoABTest::IsInitialized = false;
    Qivo::TenjinWrapper::ResetForTesting();
    Qivo::QivoAnalytics::ResetForTesting();
    Qivo::QivoAds::ResetForTesting();
  }
  Qivo::QivoLogLevel savedLevel_ = Qivo::QivoLog::LogLevel();
};

}  // namespace test
