/*
 * Gives ad kinds and reports their trace names, maps unit names to ad formats, and hands out the
 * current world's network. A network already registered in the world is returned as it is. Only
 * when there is none does the lookup build the test network from the launch options, so a
 * replacement has to be in place before the first lookup.
 */
#include "platform/sdk/MediationNetwork.h"

#include "platform/sdk/TestMediationNetwork.h"

namespace engine {

const char* ToText(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

const char* ToText(AdReport report) {
  switch (report) {
    case AdReport::Ready:
      return "ready";
    case AdReport::LoadFailed:
      return "load_failed";
    case AdReport::ShowSucceeded:
      return "show_succeeded";
    case AdReport::ShowFailed:
      return "show_failed";
    case AdReport::Clicked:
      return "clicked";
    case AdReport::Closed:
      return "closed";
    case AdReport::Rewarded:
      return "rewarded";
    case AdReport::Impression:
      return "impression";
  }
  return "unknown";
}

MediationNetwork& MediationNetwork::Get() {
  World& world = World::Current();
  if (auto* network = world.GetSystem<MediationNetwork>()) return *network;
  return world.AddSystem<TestMediationNetwork>(world, TestMediationOptions::FromLaunchOptions());
}

// Matches the whole name, case included; on false `kind` is left unset, so callers must check the
// result first.
bool MediationNetwork::KindOfUnit(std::string_view adUnit, AdKind& kind) {
  if (adUnit == kBannerUnit) {
    kind = AdKind::Banner;
  } else if (adUnit == kInterstitialUnit) {
    kind = AdKind::Interstitial;
  } else if (adUnit == kRewardedVideoUnit) {
    kind = AdKind::Rewarded;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
