// The sound controller on the silent backend, which keeps time like a sound card, with clips of
// exact lengths written into a temp resource folder: "short" lasts 0.1 s, "long" 0.5 s, "bg" 1 s.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/platform/audio/SoundFiles.h"

#include "game/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::PlayerPrefs;
using Qivo::SoundController;

// Game time moves in frames of about 1/60 s here, so 2 frames (0.033 s) fall inside this gap and 4
// frames (0.067 s) fall outside it.
constexpr float kGap = 0.05f;  // what every caller but the music asks for
// The tests read and write the preference through the controller's own key, so they check the very
// entry it stores.
const std::string kMuteKey(SoundController::SAVE_SOUND_KEY);

class SoundControllerTest : public test::EngineTest {
 protected:
  // The numbers are sample counts at 22050 a second: 2205 / 22050 = 0.1 s, 11025 gives 0.5 s and
  // 22050 gives 1 s. The files have to be there before a test makes its controller, since that is
  // when the folder is read.
  void SetUp() override {
    sounds.Write("Sounds/short.wav", test::MakeWav(2205));
    sounds.Write("Sounds/long.wav", test::MakeWav(11025));
    sounds.Write("Sounds/bg.wav", test::MakeWav(22050));
  }

  SoundController& MakeController() {
    return *GameObject::Create("SoundController")->AddComponent<SoundController>();
  }
  // The sources the controller made, in the order it made them.
  std::vector<AudioSource*> Sources(const SoundController& controller) const {
    // The controller puts its sources on its own game object, so they can be counted from outside.
    // A test takes an index here as a source's identity: the first one made stays at 0. The vector
    // is a snapshot and has to be fetched again after a play that may add a source.
    return controller.gameObject().GetComponents<AudioSource>();
  }
  // Play as the game's effects do: unlooped, full volume, the usual gap.
  static bool Effect(SoundController& controller, const std::string& name) {
    // Returns whether the sound was played, so a refusal by the gap and a name without a clip both
    // come back as false.
    return controller.PlaySound(name, false, 1.0f, kGap);
  }

  test::SoundFolder sounds;
};

TEST_F(SoundControllerTest, OneGapThrottlesEveryNameAndARefusedPlayDoesNotRestartIt) {
  SoundController& sound = MakeController();
  EXPECT_EQ(SoundController::Instance(), &sound);
  // The gap also runs from the scene start, so without this wait the first effect would be
  // refused.
  AdvanceSeconds(1.0);

  EXPECT_TRUE(Effect(sound, "short"));
  StepFrames(2);  // 0.033 s later: inside the gap, although it is another name
  EXPECT_FALSE(Effect(sound, "long"));
  StepFrames(2);  // 0.067 s after "short", so the refused "long" did not count as a play
  EXPECT_TRUE(Effect(sound, "long"));
  EXPECT_FALSE(Effect(sound, "long")) << "the same frame again is inside the gap";
  // "long" played in this same frame, so 0 s have passed. The gap is the caller's, not the
  // controller's: 0 s is too little for 0.05 but enough for 0, so an elapsed time equal to the gap
  // has to pass.
  EXPECT_TRUE(sound.PlaySound("bg", true, 0.1f, 0.0f)) << "gap 0 plays whatever came just before";
  EXPECT_TRUE(sound.PlaySound("bg", true, 0.1f, 0.0f));
}

// Asks for its sounds in its Update, as the knife does from its contacts: first one that gives
// way, then (when `other` is set) another in the same frame.
class AskInUpdate : public engine::Component {
 public:
  // An empty name asks for nothing. A test fills these between frames and the next Update takes
  // them.
  std::string yielding, other;
  void Update() override {
    SoundController* sound = SoundController::Instance();
    // This has to come before the plain PlaySound: the case under test is a request that is
    // already waiting when another one arrives in the same frame.
    if (!yielding.empty()) sound->PlaySoundAtEndOfFrame(yielding, false, 1.0f, kGap);
    if (!other.empty()) sound->PlaySound(other, false, 1.0f, kGap);
    // Clearing makes each request a single one. Otherwise the ten frames the test steps afterwards
    // would go on asking, and a later play could not be told from a repeated request.
    yielding.clear();
    other.clear();
  }
};

TEST_F(SoundControllerTest, ASoundAtTheEndOfTheFrameGivesWayToOneAskedLaterInThatFrame) {
  struct Case {
    const char* other;
    const char* heard;
  };
  // With "long" asked as well, only "long" is heard. With no second request the waiting "short" is
  // heard, which shows that it gives way only to a real rival.
  for (const Case c : {Case{"long", "long"}, Case{"", "short"}}) {
    SCOPED_TRACE(c.heard);
    SoundController& sound = MakeController();
    auto* asker = GameObject::Create("Knife")->AddComponent<AskInUpdate>();
    AdvanceSeconds(1.0);
    asker->yielding = "short";
    asker->other = c.other;
    // One frame covers both the Update that asks and the end of the frame that plays, so the
    // result can be read straight after it.
    StepFrames(1);
    std::vector<std::string> heard;
    for (AudioSource* source : Sources(sound))
      if (source->isPlaying()) heard.push_back(source->clip()->name());
    EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << "in the frame it was asked for";
    StepFrames(10);
    // Sources are counted rather than playing ones, because ten frames (0.167 s) outlast the 0.1 s
    // clip. A late "short" could be over by now, but it would have left a second source behind.
    EXPECT_EQ(Sources(sound).size(), 1u) << "the sound that gave way never plays later";
    engine::Destroy(&asker->gameObject());
    engine::Destroy(&sound.gameObject());
    // The next round makes its own controller, and AskInUpdate finds it through Instance(), so the
    // old pair is destroyed and a frame run first.
    StepFrames(1);
  }
}

TEST_F(SoundControllerTest, TheGapAlsoCountsFromTheSceneStart) {
  SoundController& sound = MakeController();
  EXPECT_FALSE(Effect(sound, "short")) << "no sound yet still means 0 s since the last one";
  EXPECT_TRUE(sound.PlaySound("bg", true, 0.1f, 0.0f));
  const std::vector<AudioSource*> sources = Sources(sound);
  // The refused "short" made no source, so the music is the only one and sits at index 0.
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->clip()->name(), "bg");
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_FLOAT_EQ(sources[0]->volume(), 0.1f);
  EXPECT_FALSE(sources[0]->playOnAwake());
  AdvanceSeconds(2.5);
  EXPECT_TRUE(sources[0]->isPlaying()) << "the looped music outlasts its 1 s clip";
}

TEST_F(SoundControllerTest, OverlappingPlaysGrowThePoolAndFinishedSourcesAreReused) {
  SoundController& sound = MakeController();
  AdvanceSeconds(1.0);
  // The plays start 0.1 s apart: past the 0.05 s gap, yet well within the 0.5 s clip. After the
  // loop the first is 0.3 s old, so all three still sound and none could be reused.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Effect(sound, "long")) << i;
    AdvanceSeconds(0.1);
  }
  std::vector<AudioSource*> sources = Sources(sound);
  ASSERT_EQ(sources.size(), 3u) << "each play came while the earlier ones still sounded";
  for (AudioSource* source : sources) EXPECT_TRUE(source->isPlaying());

  AdvanceSeconds(0.5);  // the last one started 0.6 s ago: all three are over
  for (AudioSource* source : sources) EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Effect(sound, "long"));
  ASSERT_EQ(Sources(sound).size(), 3u);
  EXPECT_TRUE(sources[0]->isPlaying()) << "the first free source is taken";
  EXPECT_FALSE(sources[1]->isPlaying());

  AdvanceSeconds(0.1);
  EXPECT_TRUE(Effect(sound, "short")) << "another name has a pool of its own";
  // Two "long" sources are free at this moment, yet "short" gets a fourth one: a free source is
  // looked for only among those of the same name.
  sources = Sources(sound);
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_EQ(sources[3]->clip()->name(), "short");
}

TEST_F(SoundControllerTest, ALoopedSourceIsNeverFreeUntilItsNameIsStopped) {
  SoundController& sound = MakeController();
  AdvanceSeconds(1.0);
  ASSERT_TRUE(sound.PlaySound("short", true, 1.0f, kGap));
  AdvanceSeconds(0.5);  // five lengths of the clip
  // The looped source still plays after 0.5 s, so this unlooped play cannot take it and needs a
  // second source.
  ASSERT_TRUE(sound.PlaySound("short", false, 1.0f, kGap));
  std::vector<AudioSource*> sources = Sources(sound);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_TRUE(sources[0]->isPlaying());

  sound.StopSound("long");  // a name with no pool yet: nothing happens
  // Stops every source of the name, looped or not. The second one started in this same frame and
  // has 0.1 s to run, so only this call can have silenced it.
  sound.StopSound("short");
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  AdvanceSeconds(0.1);
  ASSERT_TRUE(Effect(sound, "short"));
  EXPECT_EQ(Sources(sound).size(), 2u);
  EXPECT_TRUE(sources[0]->isPlaying());
  // A reused source that kept its old loop flag would repeat this effect and stay busy until the
  // name was stopped.
  EXPECT_FALSE(sources[0]->loop()) << "looping is set again on every play";
}

TEST_F(SoundControllerTest, MuteIsStoredAndReachesSourcesMadeBeforeAndAfter) {
  SoundController& sound = MakeController();
  // With nothing stored under the key, sound is on.
  EXPECT_FALSE(sound.IsMute());
  AdvanceSeconds(1.0);
  ASSERT_TRUE(sound.PlaySound("bg", true, 0.1f, 0.0f));
  AudioSource* music = Sources(sound).at(0);

  sound.SetIsMute(true);
  EXPECT_TRUE(sound.IsMute());
  EXPECT_EQ(PlayerPrefs::GetInt(kMuteKey), 1);
  EXPECT_TRUE(music->mute());
  EXPECT_TRUE(music->isPlaying()) << "muting silences the music without stopping it";
  AdvanceSeconds(0.1);
  // Mute does not refuse a play: the request still returns true and takes a source, which starts
  // out muted.
  ASSERT_TRUE(Effect(sound, "short"));
  EXPECT_TRUE(Sources(sound).at(1)->mute());

  sound.SetIsMute(false);
  EXPECT_EQ(PlayerPrefs::GetInt(kMuteKey), 0);
  for (AudioSource* source : Sources(sound)) EXPECT_FALSE(source->mute());
  EXPECT_FLOAT_EQ(music->volume(), 0.1f) << "unmuting keeps the volume it was played at";
}

TEST_F(SoundControllerTest, AStoredMuteSilencesTheSoundsOfTheNextRun) {
  struct Case {
    int stored;
    bool muted;
  };
  // Only a stored 1 means muted. A stored 2 reads as not muted and is then written back as 0, so
  // the preference holds 0 or 1 once a controller exists.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    // Stored before the component is added, because the controller reads the preference as it is
    // set up.
    PlayerPrefs::SetInt(kMuteKey, c.stored);
    GameObject* holder = GameObject::Create("SoundController");
    SoundController& sound = *holder->AddComponent<SoundController>();
    EXPECT_EQ(sound.IsMute(), c.muted);
    EXPECT_EQ(PlayerPrefs::GetInt(kMuteKey), c.muted ? 1 : 0) << "written back through the setter";
    // Gap 0 is needed here, since no time has passed since the scene start and the usual gap would
    // refuse the sound.
    ASSERT_TRUE(sound.PlaySound("bg", true, 0.1f, 0.0f));
    EXPECT_EQ(Sources(sound).at(0)->mute(), c.muted);
    engine::Destroy(holder);
    StepFrames(1);
  }
}

TEST_F(SoundControllerTest, ANameWithoutASoundNeverPlaysAndLeavesTheGapAlone) {
  sounds.Write("Sounds/notes.txt", "not a sound");
  // Files come by name: "both.json" is met before "both.wav", and the first of a name wins.
  sounds.Write("Sounds/both.json", "{}");
  sounds.Write("Sounds/both.wav", test::MakeWav(2205));
  // Capturing starts before the controller is made, as the message about "both.json" is logged
  // while it loads the folder.
  test::LogCapture log;
  SoundController& sound = MakeController();
  EXPECT_TRUE(log.Contains("both.json")) << "the audio system says why it is no sound";
  AdvanceSeconds(1.0);
  ASSERT_TRUE(Effect(sound, "short"));
  StepFrames(4);  // 0.067 s: past the gap

  for (const char* name : {"missing", "notes", "both", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Effect(sound, name));
    // With gap 0 the throttle cannot be the cause, so this false comes from the missing clip
    // alone.
    EXPECT_FALSE(sound.PlaySound(name, false, 1.0f, 0.0f)) << "not even without a gap";
  }
  EXPECT_EQ(Sources(sound).size(), 1u) << "no source is made for a name without a clip";
  // No frame has passed since the refused names, so had one of them counted, 0 s would have gone
  // by and "long" would be refused. Counted from "short" it is 0.067 s.
  EXPECT_TRUE(Effect(sound, "long")) << "the refused names did not count as the last sound";
}

// A plain TEST, because the fixture would write the "Sounds" folder in its SetUp. The world the
// fixture would otherwise bring is therefore made by hand.
TEST(SoundControllerFolderTest, WithoutASoundsFolderEverySoundReportsItDidNotPlay) {
  test::SoundFolder empty;
  engine::World world;
  test::LogCapture log;
  auto* sound = GameObject::Create("SoundController")->AddComponent<SoundController>();
  EXPECT_TRUE(log.Contains("no sound folder \"Sounds\""));
  EXPECT_FALSE(sound->PlaySound("bg", true, 0.1f, 0.0f));
  EXPECT_FALSE(sound->PlaySound("button", false, 1.0f, kGap));
}

// ---- Trace ----------------------------------------------------------------------------------

struct TraceCloser {
  // Closing in a destructor ends the trace even when a failed ASSERT leaves the test early, so
  // later tests do not go on writing to this file.
  ~TraceCloser() { engine::trace::Close(); }
};

TEST_F(SoundControllerTest, EveryRequestIsTracedWithItsResult) {
  test::TempFolder folder;
  const auto traceFile = folder / "trace.jsonl";
  SoundController& sound = MakeController();
  AdvanceSeconds(1.0);
  {
    TraceCloser closer;
    ASSERT_TRUE(engine::trace::Open(traceFile.string()));
    Effect(sound, "short");
    Effect(sound, "long");  // inside the gap
    Effect(sound, "missing");
    sound.PlaySound("bg", true, 0.1f, 0.0f);
  }
  std::vector<std::string> events;
  // Read only after the block above has closed the trace, so that all its lines are in the file.
  std::istringstream lines(test::ReadBytes(traceFile));
  for (std::string line; std::getline(lines, line);) {
    // Parsing also proves that each line is valid JSON on its own, since parse throws on anything
    // else.
    const auto event = nlohmann::json::parse(line);
    if (event["ev"] != "sound") continue;
    // The event's own members follow "t", "f" and "ev" in this order.
    events.push_back(line.substr(line.find("\"ev\"")));
  }
  const std::vector<std::string> expected = {
      R"("ev":"sound","name":"short","played":true})",
      R"("ev":"sound","name":"long","played":false})",
      R"("ev":"sound","name":"missing","played":false})",
      R"("ev":"sound","name":"bg","played":true})",
  };
  // Order and number both count: each request gives exactly one event, refused ones included.
  EXPECT_EQ(events, expected);
}

}  // namespace
