// NoAdsPanel: the no-video notice, found through Singleton even while hidden, fading in and
// out through its container, closed by its button with the "button" sound.

#include "support/LogCapture.h"
#include "tests/ui/PopupTestSupport.h"

#include "game/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/NoAdsPanel.h"
#include "ui/PopupContainer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Qivo::NoAdsPanel;
using Qivo::PopupContainer;

// Takes a notice from hidden to shown and back through Show and Hide, a click on its close button
// and a direct call of the click handler. The fixture builds the panel under the test canvas and
// steps whole fades of 18 frames, so alpha and active state are checked at exact frames. The click
// test also reads a trace file, which proves the order of sound and hide. The last test stands
// outside the fixture because it needs a world in which no panel was built.
class NoAdsPanelTest : public test::PopupTest {
 protected:
  NoAdsPanel& panel = NoAdsPanel::Build(root(), "NoAdsPanel");
  // Initialised from panel, so it has to stay declared after it.
  engine::GameObject& notice = panel.container->cvGroup->gameObject();
  const int fadeFrames = test::kFrames0_3s;

  void Open() {
    NoAdsPanel::Instance()->Show();
    StepFrames(fadeFrames);
  }
};

TEST_F(NoAdsPanelTest, IsFoundThroughSingletonWhileHidden) {
  EXPECT_FALSE(notice.activeSelf()) << "the notice starts hidden";
  EXPECT_EQ(NoAdsPanel::Instance(), &panel) << "a second, empty panel was made";
}

TEST_F(NoAdsPanelTest, ShowAndHideFadeTheNotice) {
  NoAdsPanel::Instance()->Show();
  EXPECT_TRUE(notice.activeSelf());
  // After 17 of the 18 frames alpha is still short of 1; the next frame completes it.
  StepFrames(fadeFrames - 1);
  EXPECT_LT(panel.container->cvGroup->alpha(), 1.0f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(panel.container->cvGroup->alpha(), 1.0f);

  NoAdsPanel::Instance()->Hide();
  StepFrames(fadeFrames);
  EXPECT_FALSE(notice.activeSelf());
}

TEST_F(NoAdsPanelTest, TheCloseButtonPlaysTheButtonSoundThenHides) {
  // The resource root is a static setting that would outlast this test, so it is put back as soon
  // as the sound controller has been created.
  const std::filesystem::path savedRoot = engine::Resources::Root();
  engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  auto* sound =
      engine::GameObject::Create("SoundController")->AddComponent<Qivo::SoundController>();
  engine::Resources::SetRoot(savedRoot);
  StepFrames(6);  // past the sound controller's minimum gap from the scene's start
  Open();

  // Opened only after the notice is up, so the show event is not recorded and the list below
  // starts with the click.
  test::TempFolder folder;
  const auto traceFile = folder / "trace.jsonl";
  ASSERT_TRUE(engine::trace::Open(traceFile.string()));
  EXPECT_EQ(events().ClickObject(panel.btnClose->gameObject()), &panel.btnClose->gameObject());
  StepFrames(fadeFrames);
  engine::trace::Close();

  std::vector<std::string> seen;
  std::istringstream lines(test::ReadBytes(traceFile));
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    // Events of other kinds are skipped. The played flag is a JSON value, and dump() turns it into
    // text, giving "sound button true".
    if (event["ev"] == "sound")
      seen.push_back("sound " + event["name"].get<std::string>() + " " + event["played"].dump());
    if (event["ev"] == "popup") seen.push_back("popup " + event["action"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"sound button true", "popup hide"}));
  const auto sources = sound->gameObject().GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_FALSE(sources[0]->loop());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 1.0f);
  EXPECT_FALSE(notice.activeSelf());
}

TEST_F(NoAdsPanelTest, ClosingWithoutASoundControllerStillHides) {
  Open();
  panel.HandleOnButton_CloseClick();
  StepFrames(fadeFrames);
  EXPECT_FALSE(notice.activeSelf());
}

TEST(NoAdsPanelWithoutSceneTest, ASceneWithoutTheNoticeWarnsAndShowsNothing) {
  engine::World world;
  test::LogCapture log;
  // Nothing was built in this world, yet Instance still gives a panel. Calling Show and Hide on it
  // must be harmless, and the two calls together leave two log lines.
  NoAdsPanel* made = NoAdsPanel::Instance();
  ASSERT_NE(made, nullptr);
  made->Show();
  made->Hide();
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_TRUE(log.Contains("no-video notice is skipped"));
}

}  // namespace
