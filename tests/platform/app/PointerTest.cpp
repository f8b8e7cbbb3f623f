// The primary pointer's latching (platform/input/Pointer.h). It lives with the app's tests
// because the app is what feeds it.

#include "support/EngineTest.h"

#include "platform/input/Pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::PointerSource;

// One letter a frame: D = pressed this frame, H = held (not pressed this frame), U = released
// this frame, . = nothing.
class PointerTest : public test::EngineTest {
 protected:
  // The base fixture is constructed before this member, so world exists by the time the
  // initialiser uses it; gtest builds a new fixture for each test, so no queued input carries
  // over.
  engine::Pointer& pointer = world.AddSystem<engine::Pointer>();

  // Steps the world count times and returns one letter per frame. Input queued before the call is
  // seen from the first step on, and each frame also checks that Input and the pointer agree on
  // the transitions.
  std::string Frames(int count) {
    std::string seen;
    for (int i = 0; i < count; ++i) {
      StepFrames(1);
      const bool down = Input::GetMouseButtonDown(0);
      const bool held = Input::GetMouseButton(0);
      const bool up = Input::GetMouseButtonUp(0);
      EXPECT_FALSE(down && up) << "frame " << frame();
      EXPECT_EQ(down, pointer.pressedThisFrame());
      EXPECT_EQ(up, pointer.releasedThisFrame());
      // Down and up are tested before held, so a press frame that also reads as held still gives
      // D.
      seen += down ? 'D' : up ? 'U' : held ? 'H' : '.';
    }
    return seen;
  }
};

TEST_F(PointerTest, PressAndReleaseInOneFrameShowInTwoFrames) {
  pointer.QueuePress({10, 20}, PointerSource::Mouse);
  pointer.QueueRelease({12, 22}, PointerSource::Mouse);
  EXPECT_EQ(Frames(3), "DU.");
}

TEST_F(PointerTest, HeldBetweenPressAndRelease) {
  pointer.QueuePress({10, 20}, PointerSource::Mouse);
  EXPECT_EQ(Frames(3), "DHH");
  pointer.QueueRelease({10, 20}, PointerSource::Mouse);
  EXPECT_EQ(Frames(2), "U.");
}

TEST_F(PointerTest, ManyTapsQueuedTogetherEachGetTheirFrames) {
  for (int i = 0; i < 3; ++i) {
    pointer.QueuePress({1, 1}, PointerSource::Script);
    pointer.QueueRelease({1, 1}, PointerSource::Script);
  }
  // Three press and release pairs take six frames, one transition each; the seventh shows that
  // nothing is left queued.
  EXPECT_EQ(Frames(7), "DUDUDU.");
}

TEST_F(PointerTest, OnlyTheSourceThatPressedCanRelease) {
  pointer.QueuePress({5, 5}, PointerSource::Touch);
  pointer.QueuePress({6, 6}, PointerSource::Mouse);  // same pointer: already down
  // Touch holds the pointer, so this release is dropped: the second frame reads H, and the
  // position stays at the touch's (5, 5).
  pointer.QueueRelease({6, 6}, PointerSource::Mouse);
  EXPECT_EQ(Frames(2), "DH");
  EXPECT_EQ(pointer.position(), glm::vec2(5, 5));
  pointer.QueueRelease({7, 7}, PointerSource::Touch);
  EXPECT_EQ(Frames(1), "U");
  EXPECT_EQ(pointer.position(), glm::vec2(7, 7));
}

TEST_F(PointerTest, MovesKeepTheirOrderAroundDeferredTransitions) {
  pointer.QueueMove({1, 1});
  pointer.QueuePress({2, 2}, PointerSource::Mouse);
  pointer.QueueRelease({3, 3}, PointerSource::Mouse);
  pointer.QueueMove({4, 4});
  // This frame applies the move to (1, 1) and the press at (2, 2), then stops at the release,
  // since a second transition has to wait.
  StepFrames(1);
  // The move after the release belongs to the frame of the release, not to this one.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(2, 2, 0));
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The release at (3, 3) is applied first and the queued move after it, so the frame ends at (4,
  // 4).
  EXPECT_EQ(Input::mousePosition(), glm::vec3(4, 4, 0));
}

TEST_F(PointerTest, OnlyButtonZeroExists) {
  pointer.QueuePress({1, 1}, PointerSource::Mouse);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(PointerTest, CentreFollowsTheScreenSize) {
  pointer.SetScreenSize({800, 600});
  EXPECT_EQ(pointer.screenCentre(), glm::vec2(400, 300));
}

// Uses plain TEST because the fixture would add a pointer to the world.
TEST(PointerAbsent, ReadOutsAreNeutralWithoutAPointer) {
  engine::World world;
  world.Frame(1.0 / 60.0);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(0.0f));
}

}  // namespace
