// RatePopup: the smile marks the running version rated under its own key, the sad face opens
// the feedback form, and close only closes.

#include "support/LogCapture.h"
#include "tests/ui/PopupTestSupport.h"

#include "platform/io/PlayerPrefs.h"
#include "ui/FeedbackPopupManager.h"
#include "ui/PopupAnimation.h"
#include "ui/RatePopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::PlayerPrefs;
using Qivo::FeedbackPopupManager;
using Qivo::PopupAnimation;
using Qivo::RatePopup;

// Opens a rating dialog, taps each of its buttons and checks what is left in PlayerPrefs and
// whether the dialog closes after 18 frames. The stored mark depends on the running version, so
// the tests change world.app().version to act out an update. Only the smile may write the key; the
// sad face and the two plain ways of closing are checked to leave it absent. Open goes through
// Instance, so it also relies on the fixture's popup being the current one.
class RatePopupTest : public test::PopupTest {
 protected:
  // This body runs after the members below are initialised, so the popup is built before the
  // version is set. That works because the key is formed from the version at the time it is asked
  // for.
  RatePopupTest() { world.app().version = "1.2"; }

  RatePopup& rate = RatePopup::Build(root(), "RatePopup");
  engine::GameObject& dialog = rate.PopupAnim->popupPanel->gameObject();
  const int transitionFrames = test::kFrames0_3s;

  void Open() {
    RatePopup::Instance()->Show();
    StepFrames(transitionFrames);
    ASSERT_TRUE(dialog.activeSelf());
  }
  void Tap(engine::Button& button) {
    EXPECT_EQ(events().ClickObject(button.gameObject()), &button.gameObject());
  }
  void ExpectClosedAfterTransition() {
    StepFrames(transitionFrames);
    EXPECT_FALSE(dialog.activeSelf());
  }
};

TEST_F(RatePopupTest, TheKeyIsThePrefixFollowedByTheVersion) {
  EXPECT_EQ(RatePopup::RateKey(), "GAME_IS_RATE_FOR_VERSION1.2");
}

TEST_F(RatePopupTest, SmileClosesAndMarksThisVersionRated) {
  Open();
  EXPECT_FALSE(RatePopup::IsRateForThisVersion());
  Tap(*rate.BtnSmile);
  // The key is written out rather than taken from RateKey, so a changed prefix, which would lose
  // the marks already stored, fails here. The mark is there right after the tap, before the dialog
  // has closed.
  EXPECT_EQ(PlayerPrefs::GetString("GAME_IS_RATE_FOR_VERSION1.2"), "TRUE");
  EXPECT_TRUE(RatePopup::IsRateForThisVersion());
  ExpectClosedAfterTransition();
}

TEST_F(RatePopupTest, AnUpdateCountsAsNotRatedAgain) {
  Open();
  Tap(*rate.BtnSmile);
  // Only the version changes, not the stored data. The mark for 1.2 stays under its own key and
  // counts again when that version is back.
  world.app().version = "1.3";
  EXPECT_FALSE(RatePopup::IsRateForThisVersion());
  world.app().version = "1.2";
  EXPECT_TRUE(RatePopup::IsRateForThisVersion());
}

TEST_F(RatePopupTest, OnlyTheExactStoredTextCountsAsRated) {
  struct Case {
    std::optional<std::string> stored;
    bool rated;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{"TRUE", true}, Case{"FALSE", false},
                        Case{"true", false}, Case{"", false}}) {
    // Clears what the previous case stored, so that the absent case really has no key and a "TRUE"
    // cannot carry over.
    PlayerPrefs::DeleteKey(RatePopup::RateKey());
    if (c.stored) PlayerPrefs::SetString(RatePopup::RateKey(), *c.stored);
    EXPECT_EQ(RatePopup::IsRateForThisVersion(), c.rated) << c.stored.value_or("(absent)");
  }
}

TEST_F(RatePopupTest, SadClosesAndOpensTheFeedbackFormWithoutRating) {
  FeedbackPopupManager& form = FeedbackPopupManager::Build(root(), "FeedbackPopup");
  Open();
  Tap(*rate.BtnSad);
  // The form starts to open while the rating dialog is still shrinking, so both move during the
  // same 18 frames.
  EXPECT_TRUE(form.PopupAnimation->IsAnimating()) << "the form opens at once";
  ExpectClosedAfterTransition();
  EXPECT_TRUE(form.PopupAnimation->popupPanel->gameObject().activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey(RatePopup::RateKey()));
}

TEST_F(RatePopupTest, SadWithoutAFeedbackFormOnlyCloses) {
  test::LogCapture log;
  Open();
  Tap(*rate.BtnSad);
  // Without a form the tap only logs a message, and the dialog must still close.
  EXPECT_TRUE(log.Contains("no feedback form"));
  ExpectClosedAfterTransition();
}

TEST_F(RatePopupTest, CloseAndHidePopupOnlyClose) {
  Open();
  Tap(*rate.BtnClose);
  ExpectClosedAfterTransition();
  Open();
  // Passing true does not count as a rating here; the key stays absent.
  rate.HidePopup(true);
  ExpectClosedAfterTransition();
  EXPECT_FALSE(PlayerPrefs::HasKey(RatePopup::RateKey()));
}

}  // namespace
