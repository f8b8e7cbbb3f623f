// The script player: when pointer commands run and what they trace, clicks by scene path on a
// real UI (one click and one button event; a missing path stops the run; inert and hidden
// buttons just get the press), the `ui` snapshot, and both in the built program's sandbox.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/app/KnifeProcess.h"

#include "platform/app/ScriptPlayer.h"
#include "platform/core/Trace.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Input;
using nlohmann::json;

// A trace file for one test: open while the object lives, read back (closed first) by kind.
class TraceFile {
 public:
  // The process id keeps parallel test processes (ctest -j) out of each other's files.
  explicit TraceFile(const std::string& name)
      : path_(fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)) {
    EXPECT_TRUE(engine::trace::Open(path_.string()));
  }
  ~TraceFile() {
    engine::trace::Close();
    fs::remove(path_);
  }
  std::vector<json> Events(std::string_view kind) const {
    engine::trace::Close();
    std::ifstream file(path_);
    std::vector<json> found;
    for (std::string line; std::getline(file, line);) {
      json event = json::parse(line);
      if (event["ev"] == kind) found.push_back(std::move(event));
    }
    return found;
  }

 private:
  fs::path path_;
};

class ScriptPlayerTest : public test::EngineTest {
 protected:
  // Frames are recorded from 1: entry i describes frame i + 1 (D, U, H or .).
  std::string Play(const std::string& script, int frames) {
    const engine::InputScript parsed = engine::ParseInputScript(script, "test.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    player = &world.AddSystem<engine::ScriptPlayer>(world, parsed.commands);
    world.AddSystem<engine::Pointer>();
    std::string seen;
    for (int i = 0; i < frames && !player->quitRequested(); ++i) {
      StepFrames(1);
      seen += Input::GetMouseButtonDown(0) ? 'D'
              : Input::GetMouseButtonUp(0) ? 'U'
              : Input::GetMouseButton(0)   ? 'H'
                                           : '.';
      positions.push_back(Input::mousePosition());
    }
    return seen;
  }

  engine::ScriptPlayer* player = nullptr;
  std::vector<glm::vec3> positions;
};

TEST_F(ScriptPlayerTest, TapPressesInTheFirstFrameAtOrAfterItsTimeAndReleasesInTheNext) {
  // Frame 30 is the first whose unscaled time (30/60 s) reaches 0.5 s.
  const std::string seen = Play("0.5 tap\n", 33);
  EXPECT_EQ(seen, std::string(29, '.') + "DU..");
  EXPECT_EQ(positions[29], glm::vec3(270, 480, 0));  // the centre of the 540x960 screen
  EXPECT_TRUE(player->finished());
}

TEST_F(ScriptPlayerTest, TimeBetweenFramesRunsInTheNextFrame) {
  // 0.51 s falls between frame 30 (0.5 s) and frame 31 (0.5167 s).
  EXPECT_EQ(Play("0.51 tap 10 20\n", 32), std::string(30, '.') + "DU");
  EXPECT_EQ(positions[30], glm::vec3(10, 20, 0));
}

TEST_F(ScriptPlayerTest, CommandsDueTogetherRunInSuccessiveFrames) {
  EXPECT_EQ(Play("0 tap\n0 tap\n0 press 5 6\n0 release 7 8\n", 6), "DUDUDU");
  EXPECT_EQ(positions[4], glm::vec3(5, 6, 0));
  EXPECT_EQ(positions[5], glm::vec3(7, 8, 0));
}

TEST_F(ScriptPlayerTest, PressHoldsUntilRelease) {
  EXPECT_EQ(Play("0 press 1 2\n0.05 release 3 4\n", 5), "DHU..");
}

TEST_F(ScriptPlayerTest, QuitEndsTheRunButLetsATapDueWithItRelease) {
  const std::string seen = Play("0 tap\n0 quit\n", 10);
  EXPECT_EQ(seen, "DU");
  EXPECT_TRUE(player->quitRequested());
}

TEST_F(ScriptPlayerTest, QuitAtItsTime) {
  EXPECT_EQ(Play("0.1 quit\n", 100).size(), 6u);  // frame 6 reaches 0.1 s
}

TEST_F(ScriptPlayerTest, TimeIsUnscaled) {
  engine::Time::SetTimeScale(0.0f);  // a paused game still gets its taps
  EXPECT_EQ(Play("0.5 tap\n", 31), std::string(29, '.') + "DU");
}

TEST_F(ScriptPlayerTest, EveryScriptedReleaseIsTracedInTheFrameItShows) {
  const TraceFile trace("script_player_trace.jsonl");
  Play("0 tap\n0.1 press 1.5 2\n0.2 release 100.1 3\n", 20);
  const std::vector<json> taps = trace.Events("tap");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["f"], 2);  // the tap pressed in frame 1 releases in frame 2
  EXPECT_EQ(taps[0]["x"], 270.0);
  EXPECT_EQ(taps[0]["y"], 480.0);
  EXPECT_EQ(taps[1]["f"], 12);  // 0.2 s is frame 12
  EXPECT_EQ(taps[1]["x"], 100.1);
  EXPECT_EQ(taps[1]["y"], 3.0);
  EXPECT_FALSE(taps[0].contains("path"));  // only a click's release names what it clicked
}

// A world set up for the UI the way a run's is: the script player polls first, then the pointer,
// and a null render system gives the default 540 x 960 screen, so the canvas scales the 1080 x
// 1920 reference layout by 0.5 (two canvas units a pixel). The scene has one root "Canvas".
class ScriptedUiTest : public ScriptPlayerTest {
 protected:
  void Load(const std::string& script) {
    const engine::InputScript parsed = engine::ParseInputScript(script, "ui.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    player = &world.AddSystem<engine::ScriptPlayer>(world, parsed.commands, "ui.txt");
    world.AddSystem<engine::Pointer>();
    world.AddSystem<engine::RenderSystem>();
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // Frames until the script quits or `frames` have run, recorded as Play records them.
  std::string Run(int frames) {
    std::string seen;
    for (int i = 0; i < frames && !player->quitRequested(); ++i) {
      StepFrames(1);
      seen += Input::GetMouseButtonDown(0) ? 'D' : Input::GetMouseButtonUp(0) ? 'U' : '.';
      positions.push_back(Input::mousePosition());
    }
    return seen;
  }

  // A rect under `parent` whose pivot (its centre) sits at `position` canvas units from the
  // anchor point `anchor` of the parent's rect.
  engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size) {
    engine::RectTransform& rt =
        engine::RectTransform::Of(*engine::GameObject::Create(name, &parent));
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  // A button with an image, counting its clicks into `clicks`.
  engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                             glm::vec2 position, int& clicks) {
    engine::GameObject& go = Rect(parent, name, {0.5f, 0.5f}, position, {200, 100}).gameObject();
    go.AddComponent<engine::Image>();
    auto* button = go.AddComponent<engine::Button>();
    button->onClick.Subscribe([&clicks] { ++clicks; });
    return *button;
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(ScriptedUiTest, ClickPressesTheCentreOfTheObjectOnTheScreenAndClicksItOnce) {
  const TraceFile trace("script_click.jsonl");
  Load("0.5 click Canvas/Bottom Bar/Play Button\n");
  // The bar's centre is 300 x 200 canvas units from the canvas's bottom-left corner, the
  // button's 100 x 50 from the bar's centre: (400, 250) units, (200, 125) pixels.
  engine::GameObject& bar =
      Rect(*canvas, "Bottom Bar", {0, 0}, {300, 200}, {400, 200}).gameObject();
  int clicks = 0;
  engine::Button& button = MakeButton(bar, "Play Button", {100, 50}, clicks);
  // A label on top takes the hit; the press still reaches the button through it.
  Rect(button.gameObject(), "Label", {0.5f, 0.5f}, {0, 0}, {150, 60})
      .gameObject()
      .AddComponent<engine::Text>()
      ->SetText("PLAY");

  EXPECT_EQ(Run(33), std::string(29, '.') + "DU..");
  EXPECT_EQ(positions[29], glm::vec3(200, 125, 0));
  EXPECT_EQ(positions[30], glm::vec3(200, 125, 0));  // released where it pressed
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(player->finished());
  EXPECT_TRUE(player->error().empty());

  const std::vector<json> buttons = trace.Events("button");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]["path"], "Canvas/Bottom Bar/Play Button");
  EXPECT_EQ(buttons[0]["f"], 31);  // the click comes with the release
  const std::vector<json> taps = trace.Events("tap");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], json::parse(R"({"t":0.517,"f":31,"ev":"tap","x":200.0,"y":125.0,
                                    "path":"Canvas/Bottom Bar/Play Button"})"));
}

// Paths that name no UI object: a missing child, a missing root, an object outside any
// canvas, a path that runs on below a leaf.
class ScriptedUiMissingPathTest : public ScriptedUiTest,
                                  public testing::WithParamInterface<const char*> {};

TEST_P(ScriptedUiMissingPathTest, StopsTheRunInTheFrameItIsDueWithALineNamingIt) {
  const std::string path = GetParam();
  test::LogCapture log;
  Load("0.1 tap 10 10\n0.5 click " + path + "\n1 tap\n");
  int clicks = 0;
  MakeButton(*canvas, "Play", {0, 0}, clicks);
  engine::GameObject::Create("Floor");

  // The tap at 0.1 s runs; frame 30 is the last, with no press; the tap at 1 s never comes.
  EXPECT_EQ(Run(100), std::string(5, '.') + "DU" + std::string(23, '.'));
  EXPECT_TRUE(player->quitRequested());
  EXPECT_FALSE(player->finished());
  const std::string line = "ui.txt:2: no UI object at " + path;
  EXPECT_EQ(player->error(), line);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Error);
  EXPECT_EQ(log.lines[0].message, line);
  EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScriptedUiMissingPathTest,
                         testing::Values("Canvas/Missing", "Nowhere/Play", "Floor",
                                         "Canvas/Play/Label", "canvas/Play"));

TEST_F(ScriptedUiTest, AMissingPathIsQuotedWithItsControlCharactersEscaped) {
  test::LogCapture log;
  Load("0.1 click Canvas/\x1b[31mPlay\n");
  Run(30);
  EXPECT_EQ(player->error(), "ui.txt:1: no UI object at Canvas/\\x1b[31mPlay");
}

// A button that cannot click, or is not there to be hit, still gets the press at its centre:
// an inert one takes it and does nothing, a hidden one lets it land on what lies beneath.
struct PressCase {
  const char* name;
  void (*makeUnclickable)(engine::Button& button);
  bool reachesTheButtonBelow;
};

class ScriptedUiPressTest : public ScriptedUiTest, public testing::WithParamInterface<PressCase> {};

TEST_P(ScriptedUiPressTest, ClickOnAButtonThatCannotClickStillPresses) {
  const TraceFile trace("script_press.jsonl");
  Load("0.5 click Canvas/Panel/Target\n");
  int belowClicks = 0, targetClicks = 0;
  MakeButton(*canvas, "Below", {0, 0}, belowClicks);
  engine::GameObject& panel = Rect(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 600}).gameObject();
  engine::Button& target = MakeButton(panel, "Target", {0, 0}, targetClicks);
  GetParam().makeUnclickable(target);

  EXPECT_EQ(Run(32), std::string(29, '.') + "DU.");
  EXPECT_EQ(positions[29], glm::vec3(270, 480, 0));
  EXPECT_EQ(targetClicks, 0);
  EXPECT_EQ(belowClicks, GetParam().reachesTheButtonBelow ? 1 : 0);
  EXPECT_TRUE(player->error().empty());
  const std::vector<json> buttons = trace.Events("button");
  ASSERT_EQ(buttons.size(), GetParam().reachesTheButtonBelow ? 1u : 0u);
  if (!buttons.empty()) {
    EXPECT_EQ(buttons[0]["path"], "Canvas/Below");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ScriptedUiPressTest,
    testing::Values(
        PressCase{"NotInteractable", [](engine::Button& b) { b.SetInteractable(false); }, false},
        PressCase{"InAnInertGroup",
                  [](engine::Button& b) {
                    b.gameObject().parent()->AddComponent<engine::CanvasGroup>()->SetInteractable(
                        false);
                  },
                  false},
        PressCase{"ComponentDisabled", [](engine::Button& b) { b.SetEnabled(false); }, false},
        PressCase{"Hidden", [](engine::Button& b) { b.gameObject().SetActive(false); }, true},
        PressCase{"HiddenScreen",
                  [](engine::Button& b) { b.gameObject().parent()->SetActive(false); }, true}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptedUiTest, UiWritesWhatEveryActiveUiObjectShowsWithoutTakingAPointerTurn) {
  const TraceFile trace("script_ui.jsonl");
  Load("0.5 tap 5 5\n0.5 ui\n0.5 tap 5 5\n");
  engine::GameObject& panel = Rect(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 600}).gameObject();
  panel.AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* title = Rect(panel, "Title", {0.5f, 1.0f}, {0, -50}, {500, 80})
                    .gameObject()
                    .AddComponent<engine::Text>();
  title->SetText("LEVEL 3");
  title->SetAlpha(0.8f);
  int clicks = 0;
  MakeButton(panel, "Play", {0, 0}, clicks);
  MakeButton(panel, "Locked", {0, -150}, clicks).SetInteractable(false);
  engine::GameObject& gone = Rect(panel, "Gone", {0.5f, 0.5f}, {0, 0}, {10, 10}).gameObject();
  Rect(gone, "Child", {0.5f, 0.5f}, {0, 0}, {10, 10});
  gone.SetActive(false);
  engine::GameObject::Create("Loose");  // outside every canvas

  EXPECT_EQ(Run(34), std::string(29, '.') + "DUDU.");
  const std::vector<json> snapshots = trace.Events("ui");
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0]["f"], 30);  // with the first tap's press, before the release
  EXPECT_EQ(snapshots[0]["objects"], json::parse(R"([
      {"path":"Canvas","alpha":1.0},
      {"path":"Canvas/Panel","alpha":0.5},
      {"path":"Canvas/Panel/Title","text":"LEVEL 3","alpha":0.4},
      {"path":"Canvas/Panel/Play","alpha":0.5,"interactable":true},
      {"path":"Canvas/Panel/Locked","alpha":0.5,"interactable":false}])"));
}

// The built program: its sandbox's button clicked by path, and a path that is not there.
class ScriptPlayerBinaryTest : public ::testing::Test {
 protected:
  // Runs the sandbox headless with `script` for up to `frames`; returns the exit code.
  int RunSandbox(const std::string& script, int frames) {
    scriptPath = dir / "script.txt";
    std::ofstream(scriptPath) << script;
    return test::RunKnife({"--headless", "--sandbox", "--frames", std::to_string(frames),
                           "--script", scriptPath.string(), "--trace", (dir / "t.jsonl").string(),
                           "--data-dir", (dir / "data").string()},
                          dir / "stdout", dir / "stderr");
  }
  std::vector<json> Events() const {
    std::vector<json> events;
    std::istringstream text(test::ReadWholeFile(dir / "t.jsonl"));
    for (std::string line; std::getline(text, line);) events.push_back(json::parse(line));
    return events;
  }
  std::string Stderr() const { return test::ReadWholeFile(dir / "stderr"); }

  test::TempFolder temp;
  const fs::path dir = temp.path();
  fs::path scriptPath;
};

TEST_F(ScriptPlayerBinaryTest, SandboxButtonClickedByItsPathDropsOneBox) {
  ASSERT_EQ(RunSandbox("0.5 click Canvas/DropButton\n0.6 ui\n", 60), 0) << Stderr();
  int buttons = 0;
  std::vector<std::string> sandbox;
  json count;
  for (const json& e : Events()) {
    if (e["ev"] == "button") {
      EXPECT_EQ(e["path"], "Canvas/DropButton");
      ++buttons;
    }
    if (e["ev"] == "log" && e["tag"] == "Sandbox") sandbox.push_back(e["msg"]);
    if (e["ev"] == "ui")
      for (const json& object : e["objects"])
        if (object["path"] == "Canvas/Count") count = object;
  }
  EXPECT_EQ(buttons, 1);
  ASSERT_FALSE(sandbox.empty());
  EXPECT_EQ(sandbox.back(), "box 6 dropped");  // five at the start, one for the click
  EXPECT_EQ(count, json::parse(R"({"path":"Canvas/Count","text":"6 boxes","alpha":1.0})"));
}

TEST_F(ScriptPlayerBinaryTest, ClickOnAMissingPathExitsWithCodeTwoAndTheLine) {
  EXPECT_EQ(RunSandbox("0.2 tap 10 900\n0.5 click Canvas/Nowhere\n", 600), 2);
  const std::string line = scriptPath.string() + ":2: no UI object at Canvas/Nowhere\n";
  const std::string err = Stderr();
  // The program's own line stands alone (the log's copy carries a date and a tag).
  EXPECT_TRUE(err.rfind(line, 0) == 0 || err.find("\n" + line) != std::string::npos) << err;
  const std::vector<json> events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["f"], 30);  // the run ends with the frame the click was due in
}

}  // namespace
