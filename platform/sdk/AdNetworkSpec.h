#pragma once
// AdNetworkSpec: how the desktop test ad network behaves, as given with `--ad-network SPEC`:
// comma-separated `key=value` entries, each key at most once, blanks around them ignored.
//   fill=F        share of loads that fill, 0 to 1 (default 1)
//   latency=S     seconds from a load request to its report (default 1)
//   show=MODE     what a show of a loaded ad does: ok (shown, then closed), silent (nothing is
//                 shown and no report ever comes), fail (show failed); default ok
//   duration=S    seconds a shown ad stays before it can be closed (or closes by itself when
//                 nobody can click it); default 3
//   reward=R      yes (rewarded just before the close, the default), no (never), or a signed
//                 offset in seconds from the close report, e.g. +0.5 or -1
//   banner=MODE   ok (banners load) or fail (every banner load fails); default ok
// An empty SPEC is every default.

#include <string>
#include <string_view>

namespace engine {

enum class AdShowMode { Ok, Silent, Fail };
enum class AdRewardMode { Yes, No, Offset };

struct AdNetworkSpec {
  double fill = 1.0;
  double latency = 1.0;
  AdShowMode show = AdShowMode::Ok;
  double duration = 3.0;
  AdRewardMode reward = AdRewardMode::Yes;
  double rewardOffset = 0.0;  // seconds after the close report (negative: before); Offset only
  bool bannerFills = true;

  bool operator==(const AdNetworkSpec&) const = default;
};

// Either the parsed settings or, when `error` is not empty, what is wrong with the text (one line,
// without the flag's name, e.g. `"fill=2": fill must be a number from 0 to 1`).
struct AdNetworkSpecResult {
  AdNetworkSpec spec;
  std::string error;

  bool ok() const { return error.empty(); }
};

AdNetworkSpecResult ParseAdNetworkSpec(std::string_view text);

// The canonical text of a spec ("fill=1,latency=1,show=ok,duration=3,reward=yes,banner=ok"),
// which parses back to the same spec.
std::string ToText(const AdNetworkSpec& spec);

}  // namespace engine
