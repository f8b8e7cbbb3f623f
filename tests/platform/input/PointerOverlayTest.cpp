// A full-window overlay taking the pointer from the game (Pointer::SetOverlayUp): what the game
// reads (Input and the Pointer's own read-outs) against what the overlay's owner reads (raw).

#include "support/EngineTest.h"

#include "platform/input/Pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using engine::Input;
using engine::PointerSource;

class PointerOverlayTest : public test::EngineTest {
 protected:
  engine::Pointer& pointer = world.AddSystem<engine::Pointer>();

  // One letter a frame, D pressed, H held, U released, . nothing: what the game saw and what
  // the overlay's owner saw. `duringFrame` runs after the pointer was polled (as a component's
  // Update would), before the letters are read.
  struct Seen {
    std::string game;
    std::string raw;
  };
  Seen Frames(int count, const std::function<void(int)>& duringFrame = {}) {
    Seen seen;
    for (int i = 0; i < count; ++i) {
      StepFrames(1);
      if (duringFrame) duringFrame(i);
      EXPECT_EQ(Input::GetMouseButtonDown(0), pointer.pressedThisFrame());
      EXPECT_EQ(Input::GetMouseButton(0), pointer.held());
      EXPECT_EQ(Input::GetMouseButtonUp(0), pointer.releasedThisFrame());
      seen.game += Letter(pointer.pressedThisFrame(), pointer.held(), pointer.releasedThisFrame());
      seen.raw +=
          Letter(pointer.rawPressedThisFrame(), pointer.rawHeld(), pointer.rawReleasedThisFrame());
    }
    return seen;
  }
  void Press() { pointer.QueuePress({100, 100}, PointerSource::Touch); }
  void Release() { pointer.QueueRelease({100, 100}, PointerSource::Touch); }

 private:
  static char Letter(bool down, bool held, bool up) {
    return down ? 'D' : up ? 'U' : held ? 'H' : '.';
  }
};

TEST_F(PointerOverlayTest, ATapOnTheOverlayIsTheOwnersAlone) {
  pointer.SetOverlayUp(true);
  Press();
  Release();
  const Seen seen = Frames(3);
  EXPECT_EQ(seen.game, "...");
  EXPECT_EQ(seen.raw, "DU.");
  EXPECT_TRUE(pointer.takenByOverlay());
}

TEST_F(PointerOverlayTest, TheTapThatClosesTheOverlayStaysHidden) {
  pointer.SetOverlayUp(true);
  Press();
  Release();
  // The owner closes the overlay on the release it reads, after the pointer was polled.
  const Seen seen = Frames(2, [&](int i) {
    if (i == 1) pointer.SetOverlayUp(false);
  });
  EXPECT_EQ(seen.game, "..");
  EXPECT_EQ(seen.raw, "DU");
  // The next tap is the game's again.
  Press();
  Release();
  EXPECT_EQ(Frames(2).game, "DU");
}

TEST_F(PointerOverlayTest, ATouchDownWhenTheOverlayRisesIsTakenAtOnce) {
  Press();
  // Up in the middle of the press frame (a button handler showing an ad): the press already
  // latched this frame is hidden from the rest of the frame.
  Seen seen = Frames(1, [&](int) { pointer.SetOverlayUp(true); });
  EXPECT_EQ(seen.game, ".");
  EXPECT_EQ(seen.raw, "D");

  // Lowered while the finger is still down: the touch stays the overlay's to its release.
  pointer.SetOverlayUp(false);
  seen = Frames(1);
  Release();
  seen = Frames(2);
  EXPECT_EQ(seen.game, "..");
  EXPECT_EQ(seen.raw, "U.");
}

TEST_F(PointerOverlayTest, ATouchTheGameSawGoesToTheOverlayWhenItRises) {
  Press();
  Seen seen = Frames(2);
  EXPECT_EQ(seen.game, "DH");
  pointer.SetOverlayUp(true);
  EXPECT_FALSE(pointer.held()) << "the game loses the touch the moment the overlay is up";
  Release();
  seen = Frames(2);
  EXPECT_EQ(seen.game, "..");
  EXPECT_EQ(seen.raw, "U.");
}

TEST_F(PointerOverlayTest, WithoutAnOverlayBothViewsAgree) {
  Press();
  Release();
  const Seen seen = Frames(3);
  EXPECT_EQ(seen.game, "DU.");
  EXPECT_EQ(seen.raw, "DU.");
  EXPECT_FALSE(pointer.takenByOverlay());
}

// A strip drawn over the game (the banner) takes the touches that go down on it, and only those.
struct CoveredCase {
  const char* name;
  glm::vec2 at;
  bool coverWhileDown;  // the strip appears only once the touch is down
  std::string game;
};

void PrintTo(const CoveredCase& c, std::ostream* out) {
  *out << c.name;
}

class PointerCoveredAreaTest : public PointerOverlayTest,
                               public ::testing::WithParamInterface<CoveredCase> {};

TEST_P(PointerCoveredAreaTest, ATouchBelongsToWhatItWentDownOn) {
  const CoveredCase& c = GetParam();
  if (!c.coverWhileDown) pointer.SetCoveredArea({0.0f, 0.0f}, {540.0f, 50.0f});
  pointer.QueuePress(c.at, PointerSource::Touch);
  pointer.QueueRelease(c.at, PointerSource::Touch);
  const Seen seen = Frames(3, [&](int frame) {
    if (c.coverWhileDown && frame == 0) pointer.SetCoveredArea({0.0f, 0.0f}, {540.0f, 50.0f});
  });
  EXPECT_EQ(seen.game, c.game);
  EXPECT_EQ(seen.raw, "DU.") << "the strip's owner sees every touch";
}

INSTANTIATE_TEST_SUITE_P(
    Touches, PointerCoveredAreaTest,
    ::testing::Values(CoveredCase{"OnTheStrip", {270.0f, 25.0f}, false, "..."},
                      CoveredCase{"AboveTheStrip", {270.0f, 50.0f}, false, "DU."},
                      CoveredCase{"DownBeforeTheStripCame", {270.0f, 25.0f}, true, "DU."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
