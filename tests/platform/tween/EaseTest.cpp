// Eases: every curve starts at 0 and ends at 1, known midpoints of Penner's equations, names.

#include "support/LogCapture.h"
#include "tests/platform/tween/TweenTestSupport.h"

#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using engine::Ease;
using engine::Evaluate;

// Checks the easing functions directly through Evaluate, then through a running tween. The loops
// over kAllEases cover the end points, the midpoint of the InOut curves and the name lookup, so an
// ease added to that list is picked up there, while a known value needs its own row in the table.
// The last test passes ease names as strings to SetEase and tells which curve is in force by the
// value reached halfway.
TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease ease : engine::kAllEases) {
    SCOPED_TRACE(engine::EaseName(ease));
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f);
  }
}

struct Midpoint {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, KnownValuesOfPennersEquations) {
  // Most InOut rows sample 0.25 or 0.75, because at 0.5 these curves all read 0.5 and could not be
  // told apart. InOutQuad at 0.25 is half of InQuad at 0.5, so 0.25 / 2 = 0.125.
  const Midpoint cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, 0.5f - 0.5f * std::sqrt(0.5f)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.25f, 0.5f - 0.5f * std::sqrt(0.75f)},
      // Back with the library's overshoot of 1.70158.
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first bounce touches the end
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Midpoint& c : cases) {
    SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, InOutEasesAreHalfwayAtTheMiddle) {
  for (Ease ease : engine::kAllEases) {
    const std::string name = engine::EaseName(ease);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (name.rfind("InOut", 0) != 0) continue;
    SCOPED_TRACE(name);
    EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(Ease, BackAndElasticOvershootTheirEnds) {
  // OutBack peaks above 1 before settling; the overshoot parameter sets how far.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.05f);
  EXPECT_LT(Evaluate(Ease::OutBack, 0.7f, 0.5f), Evaluate(Ease::OutBack, 0.7f));
  // With an overshoot of 0 the extra Back term vanishes and the plain cubic is left, 0.875 at this
  // point.
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f), 1e-6f);
  float highest = 0.0f;
  float lowest = 0.0f;
  for (int i = 1; i < 100; ++i) {
    highest = std::max(highest, Evaluate(Ease::OutElastic, i / 100.0f));
    lowest = std::min(lowest, Evaluate(Ease::InElastic, i / 100.0f));
  }
  EXPECT_GT(highest, 1.1f);
  EXPECT_LT(lowest, -0.1f);
}

TEST(Ease, NamesRoundTripAndIgnoreCase) {
  std::set<std::string> names;
  for (Ease ease : engine::kAllEases) {
    names.insert(engine::EaseName(ease));
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease) << engine::EaseName(ease);
  }
  // The set drops duplicates, so a shared name would leave it smaller than the list.
  EXPECT_EQ(names.size(), engine::kAllEases.size()) << "two eases share a name";
  EXPECT_EQ(engine::EaseFromName("outquad"), Ease::OutQuad);
  EXPECT_EQ(engine::EaseFromName("INOUTBOUNCE"), Ease::InOutBounce);
  // A valid name followed by more letters must not match on its prefix.
  EXPECT_FALSE(engine::EaseFromName("OutQuadratic").has_value());
  EXPECT_FALSE(engine::EaseFromName("").has_value());
}

class EaseByName : public test::TweenTest {};

TEST_F(EaseByName, SetsTheEaseAndKeepsTheCurrentOneForAnUnknownName) {
  FloatTo(10.0f, 1.0f).SetEase("Linear");
  StepFrames(30);
  EXPECT_NEAR(value, 5.0f, 1e-3f);

  // The first tween is only halfway and would go on writing to value beside the second one.
  engine::Tweens::KillAll();
  value = 0.0f;
  test::LogCapture log;
  FloatTo(10.0f, 1.0f).SetEase("Wobbly");
  // Thirty frames are half of the second: OutQuad gives 0.75 x 10 = 7.5 there, where Linear would
  // give 5.
  StepFrames(30);
  EXPECT_NEAR(value, 7.5f, 1e-3f) << "the default OutQuad stays";
  EXPECT_TRUE(log.Contains("Wobbly"));
}

}  // namespace
