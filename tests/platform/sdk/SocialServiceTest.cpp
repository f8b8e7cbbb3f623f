/*
 * Checks that Social::Init completes on a later frame and never within the call, by recording the
 * frame in which each completion runs. Completions run once, and one made from inside another
 * waits a further frame.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/sdk/AnalyticsTestSupport.h"

#include "platform/sdk/SocialService.h"

#include <gtest/gtest.h>

namespace {

class DesktopSocialTest : public test::EngineTest {
 protected:
  test::LogCapture log;
};

TEST_F(DesktopSocialTest, InitCompletesInTheNextFrameNeverInsideTheCall) {
  test::TraceCapture trace;
  StepFrames(3);
  std::vector<int64_t> completedIn;
  engine::Social::Init([&] { completedIn.push_back(frame()); });
  EXPECT_TRUE(completedIn.empty());
  EXPECT_FALSE(engine::Social::IsInitialized());
  StepFrames(1);
  // Asked in frame 3 after three steps, so it completes in frame 4.
  EXPECT_EQ(completedIn, std::vector<int64_t>{4});
  EXPECT_TRUE(engine::Social::IsInitialized());
  StepFrames(3);
  EXPECT_EQ(completedIn.size(), 1u);
  EXPECT_EQ(trace.Events("social"),
            std::vector<std::string>{R"({"ev":"social","event":"initialized"})"});
}

TEST_F(DesktopSocialTest, AnInitFromACompletionWaitsForTheFrameAfter) {
  test::TraceCapture trace;
  std::vector<std::string> order;
  engine::Social::Init([&] {
    order.push_back("first in " + std::to_string(frame()));
    engine::Social::Init([&] { order.push_back("second in " + std::to_string(frame())); });
  });
  engine::Social::Init(nullptr);  // an empty completion is allowed
  StepFrames(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first in 1", "second in 2"}));
  // Three calls of Init, one of them with an empty completion, leave a single trace event.
  EXPECT_EQ(trace.Events("social").size(), 1u);
}

}  // namespace
