/*
 * Runs the trace check on the real source tree, which must give no finding, and then on small
 * trees written into a temporary folder. The small tree starts with code and doc in agreement, so
 * a case that changes one file can be held to exactly one finding. Both kinds of tree go through
 * CheckTraceEvents, and Listing turns its findings into text that can be compared and printed.
 */
#include "support/TempFolder.h"
#include "tests/architecture/TraceEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::trace_events::CheckTraceEvents;

// An empty list gives an empty string, so comparing with "" asks for no finding at all.
std::string Listing(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& f : findings) text += "  " + f + "\n";
  return text;
}

TEST(TraceEvents, EveryKindTheCodeWritesIsDocumentedAndEveryDocumentedOneIsWritten) {
  // The assets folder sits at the top of the source tree.
  const std::filesystem::path root = std::filesystem::path(KNIFE_SOURCE_ASSETS).parent_path();
  // A wrong root stops the test here, before its result could be mistaken for a disagreement.
  ASSERT_TRUE(std::filesystem::is_regular_file(root / "docs" / "trace.md")) << root;
  const test::trace_events::Scan scan = test::trace_events::ScanSources(root);
  // The scan must see the kinds written in each layer, or an empty result would pass.
  for (const char* kind : {"log", "pref", "state", "popup", "analytics"})
    EXPECT_TRUE(scan.written.contains(kind)) << kind;
  const std::vector<std::string> findings = CheckTraceEvents(root);
  EXPECT_TRUE(findings.empty()) << "trace kinds in docs/trace.md and the code disagree:\n"
                                << Listing(findings);
}

// A small tree whose code and doc agree, every way of writing a kind in it once; a case adds
// one file (or replaces the doc) and expects exactly the finding that causes.
class TraceEventsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.Write("platform/core/Log.cpp", "void L() { trace::Emit(\"log\", {{\"msg\", m}}); }\n");
    temp.Write("game/Score.cpp",
               "// trace::Emit(\"commented\") is not a call\n"
               "void S() {\n  engine::trace::Emit(\n      \"score\");\n"
               "  const char* s = \"trace::Emit(\\\"quoted\\\")\";\n}\n");
    temp.Write("platform/sdk/Analytics.cpp",
               "constexpr const char* kEv = \"analytics\";\n"
               "void A() { EventLog::Record(kEv, {{\"type\", \"design\"}}); }\n");
    // The event here is a parameter, neither a literal nor a bound name, yet the agreeing tree
    // must give no finding: this forwarder is not reported the way services/Ads.cpp is below.
    temp.Write("platform/sdk/EventLog.cpp",
               "void EventLog::Record(std::string_view ev, Fields f) { trace::Emit(ev, f); }\n");
    temp.Write("docs/trace.md", kDoc);
  }

  // The fenced heading stands in a code block and click under another section, so neither may
  // count as documented; no code writes them, and each would be a finding.
  static constexpr const char* kDoc =
      "# Trace\n\n## Event kinds\n\n### `log`\n\ntext\n\n### `score` and `analytics`\n\n"
      "```\n### `fenced`\n```\n\n## Input scripts\n\n### `click`\n\nA command, not a kind.\n";

  test::TempFolder temp;
};

TEST_F(TraceEventsFixture, AgreeingCodeAndDocGiveNoFinding) {
  EXPECT_EQ(Listing(CheckTraceEvents(temp.path())), "");
}

TEST_F(TraceEventsFixture, EachDisagreementIsReportedWithItsPlace) {
  struct Case {
    const char* file;
    const char* text;
    std::string finding;
  };
  const std::vector<Case> cases = {
      {"ui/Toast.cpp", "void T() {\n  engine::trace::Emit(\"toast\", {{\"text\", t}});\n}\n",
       "ui/Toast.cpp:2: `toast` is written but has no section in docs/trace.md's Event kinds"},
      {"meta/Shop.cpp",
       "constexpr std::string_view kShop{\"shop\"};\nvoid B() { trace::Emit(kShop); }\n",
       "meta/Shop.cpp:2: `shop` is written but has no section in docs/trace.md's Event kinds"},
      {"services/Ads.cpp", "void A(std::string k) { trace::Emit(k); }\n",
       "services/Ads.cpp:1: trace::Emit is given `k`, not a literal or a name bound to one in the "
       "same file"},
      {"docs/trace.md",
       "## Event kinds\n\n### `log`\n\n### `score`\n\n### `analytics`\n\n### `gem`\n",
       "docs/trace.md:9: `gem` is documented but no code writes it"},
      // A kind documented in the wrong section counts as undocumented.
      {"docs/trace.md",
       "## Event kinds\n\n### `log`\n\n### `score`\n\n## Input scripts\n\n### `analytics`\n",
       "platform/sdk/Analytics.cpp:2: `analytics` is written but has no section in docs/trace.md's "
       "Event kinds"},
  };
  for (const Case& c : cases) {
    // Writes the agreeing files again, as an earlier case may have replaced docs/trace.md.
    SetUp();
    temp.Write(c.file, c.text);
    // The whole listing is compared, so a second finding fails the case as surely as a missing
    // one.
    EXPECT_EQ(Listing(CheckTraceEvents(temp.path())), "  " + c.finding + "\n") << c.file;
    // The doc needs no removal since SetUp rewrites it; remove_all on a folder the case never made
    // does nothing.
    std::filesystem::remove_all(temp.path() / "ui");
    std::filesystem::remove_all(temp.path() / "meta");
    std::filesystem::remove_all(temp.path() / "services");
  }
}

}  // namespace
