/*
 * Checks the parser that turns a comma-separated key=value text into an ad network spec. Good
 * texts are held against a spec built from the defaults plus the named changes, then written back
 * as text and parsed again, so parser and writer are tested against each other. Bad texts must
 * fail with a one-line message that names the fault, and one last case fixes the exact form of
 * that message.
 */
#include "platform/sdk/AdNetworkSpec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AdNetworkSpec;
using engine::AdRewardMode;
using engine::AdShowMode;
using engine::ParseAdNetworkSpec;

struct GoodCase {
  const char* text;
  AdNetworkSpec expected;
};

// Starts from a default spec, so a case states only what its text changes and the comparison also
// proves that the other values kept their defaults. A plain function pointer is enough because the
// lambdas capture nothing.
AdNetworkSpec With(void (*change)(AdNetworkSpec&)) {
  AdNetworkSpec spec;
  change(spec);
  return spec;
}

TEST(AdNetworkSpecTest, GoodSpecsGiveTheirValuesAndDefaultsForTheRest) {
  const GoodCase cases[] = {
      {"", AdNetworkSpec{}},
      {"   ", AdNetworkSpec{}},
      {"fill=0.25", With([](AdNetworkSpec& s) { s.fill = 0.25; })},
      {"fill=0", With([](AdNetworkSpec& s) { s.fill = 0.0; })},
      {"fill=1", AdNetworkSpec{}},
      {"latency=0", With([](AdNetworkSpec& s) { s.latency = 0.0; })},
      {"latency=2.5", With([](AdNetworkSpec& s) { s.latency = 2.5; })},
      {"show=silent", With([](AdNetworkSpec& s) { s.show = AdShowMode::Silent; })},
      {"show=fail", With([](AdNetworkSpec& s) { s.show = AdShowMode::Fail; })},
      {"show=ok", AdNetworkSpec{}},
      {"duration=30", With([](AdNetworkSpec& s) { s.duration = 30.0; })},
      {"reward=no", With([](AdNetworkSpec& s) { s.reward = AdRewardMode::No; })},
      {"reward=yes", AdNetworkSpec{}},
      {"reward=+0.5", With([](AdNetworkSpec& s) {
         // The leading sign is what selects an offset: "+0.5" sets both the mode and the amount,
         // so both have to be expected here.
         s.reward = AdRewardMode::Offset;
         s.rewardOffset = 0.5;
       })},
      {"reward=-1", With([](AdNetworkSpec& s) {
         s.reward = AdRewardMode::Offset;
         s.rewardOffset = -1.0;
       })},
      {"banner=fail", With([](AdNetworkSpec& s) { s.bannerFills = false; })},
      {"fill=0.5, latency=0.1 ,show=fail,duration=0,reward=+1.5,banner=fail",
       With([](AdNetworkSpec& s) {
         s.fill = 0.5;
         s.latency = 0.1;
         s.show = AdShowMode::Fail;
         s.duration = 0.0;
         s.reward = AdRewardMode::Offset;
         s.rewardOffset = 1.5;
         s.bannerFills = false;
       })},
  };
  for (const GoodCase& c : cases) {
    const engine::AdNetworkSpecResult result = ParseAdNetworkSpec(c.text);
    EXPECT_TRUE(result.ok()) << c.text << ": " << result.error;
    // Texts that spell out a default, such as "fill=1" or "show=ok", must equal an untouched spec.
    EXPECT_EQ(result.spec, c.expected) << c.text;
    // The canonical text reads back as the same spec.
    const engine::AdNetworkSpecResult again = ParseAdNetworkSpec(engine::ToText(result.spec));
    EXPECT_TRUE(again.ok()) << engine::ToText(result.spec) << ": " << again.error;
    EXPECT_EQ(again.spec, c.expected) << engine::ToText(result.spec);
  }
}

struct BadCase {
  const char* text;
  const char* errorPart;  // a piece of the message that tells what is wrong
};

TEST(AdNetworkSpecTest, BadSpecsAreRejectedSayingWhy) {
  const BadCase cases[] = {
      {"fill=2", "fill must be a number from 0 to 1"},
      {"fill=-0.1", "fill must be a number from 0 to 1"},
      {"fill=half", "fill must be a number from 0 to 1"},
      {"fill=", "fill must be a number from 0 to 1"},
      {"latency=-1", "latency must be a number of seconds"},
      {"latency=1s", "latency must be a number of seconds"},
      {"duration=nan", "duration must be a number of seconds"},
      {"show=maybe", "show must be ok, silent or fail"},
      {"reward=sometimes", "reward must be yes, no or an offset"},
      {"banner=yes", "banner must be ok or fail"},
      {"colour=red", "unknown key"},
      {"fill", "is not key=value"},
      {"fill=1,,latency=1", "an empty entry"},
      {"fill=1,", "an empty entry"},
      {"fill=1,fill=0", "fill is given twice"},
      {"Fill=1", "unknown key"},
  };
  for (const BadCase& c : cases) {
    const engine::AdNetworkSpecResult result = ParseAdNetworkSpec(c.text);
    EXPECT_FALSE(result.ok()) << c.text;
    // Only a piece is searched for, since the full message also quotes the offending entry.
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
        << c.text << " gave: " << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
}

TEST(AdNetworkSpecTest, TheMessageQuotesTheEntryAtFault) {
  // The valid "latency=2" in front shows that the quote holds just the failing entry and not the
  // whole text.
  EXPECT_EQ(ParseAdNetworkSpec("latency=2,fill=2").error,
            "\"fill=2\": fill must be a number from 0 to 1");
}

}  // namespace
