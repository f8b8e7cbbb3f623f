/*
 * Checks when an audio source starts, stops and reports itself as playing, by stepping the test
 * world's frames instead of waiting for real sound. The shared fixture writes a short WAV, puts it
 * on a source and steps one frame before each test begins. One parameterised suite repeats the
 * timing test at several time scales. Another feeds in sound names that cannot be loaded and
 * counts the warnings in a captured log.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/audio/SoundFiles.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// Sources on the silent backend, which keeps time like a sound card: "half" lasts 0.5 s.
class AudioSourceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // 11025 frames at MakeWav's default rate of 22050 Hz give the 0.5 s. The file has to exist
    // before Load looks for it under the resource root, which the SoundFolder member has already
    // redirected.
    sounds.Write("Sounds/half.wav", test::MakeWav(11025));
    go = GameObject::Create("speaker");
    source = go->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load("Sounds/half"));
    StepFrames(1);
  }

  test::SoundFolder sounds;
  GameObject* go = nullptr;
  AudioSource* source = nullptr;
};

class AudioSourceTimeScaleTest : public AudioSourceTest,
                                 public ::testing::WithParamInterface<float> {};

TEST_P(AudioSourceTimeScaleTest, PlaysForExactlyTheClipsLengthOfUnscaledTime) {
  world.clock().SetTimeScale(GetParam());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 29 frames of 1/60 s come to about 0.483 s, one frame short of the end. At a time scale of 0
  // the game clock stands still, yet the position must still reach this value.
  StepFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0 / 60.0, 1e-4);
  StepFrames(1);  // 30 frames of 1/60 s: the half second is over
  EXPECT_FALSE(source->isPlaying());
  // The position goes back to zero at the end instead of resting at 0.5.
  EXPECT_EQ(source->time(), 0.0f);
}

// Sound runs in real time: pausing or speeding up the game neither stretches nor shortens it.
INSTANTIATE_TEST_SUITE_P(TimeScales, AudioSourceTimeScaleTest, ::testing::Values(1.0f, 0.0f, 3.0f));

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
  source->SetLoop(true);
  source->Play();
  // Three full rounds take 1.5 s, which leaves 0.2 s of the 1.7 in the next one.
  AdvanceSeconds(1.7);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-3) << "the fourth round, 0.2 s in";
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // A further frame shows that the loop does not start up again after Stop.
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheBeginning) {
  source->Play();
  AdvanceSeconds(0.3);
  source->Play();
  EXPECT_NEAR(source->time(), 0.0, 1e-6);
  AdvanceSeconds(0.3);
  EXPECT_TRUE(source->isPlaying()) << "0.6 s after the first start, 0.3 s into the second";
  // 0.3 + 0.2 s reaches the clip's full length, counted from the second Play.
  AdvanceSeconds(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysOnEachEnable) {
  source->Play();
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  go->SetActive(true);
  EXPECT_FALSE(source->isPlaying()) << "an ordinary source stays silent when enabled";

  // The flag is set on a source that is already enabled, so the source is switched off and on to
  // give it an enable to act on.
  source->SetPlayOnAwake(true);
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  sounds.Write("Sounds/other.wav", test::MakeWav(22050));
  source->Play();
  source->SetClip(AudioClip::Load("Sounds/other"));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // 0.75 s lies past the old clip's 0.5 s and short of the new clip's 22050 / 22050 = 1 s, so only
  // a source playing the new clip is still going.
  AdvanceSeconds(0.75);
  EXPECT_TRUE(source->isPlaying()) << "the new clip lasts a whole second";
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
  test::LogCapture log;
  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("cannot play the disabled audio source on \"speaker\""));
}

struct BadSound {
  const char* label;
  const char* file;  // written under the resource root, or null for no file at all
  const char* bytes;
  const char* warning;
};

class AudioSourceBadSoundTest : public AudioSourceTest,
                                public ::testing::WithParamInterface<BadSound> {};

TEST_P(AudioSourceBadSoundTest, WarnsOnceAndPlaysNothing) {
  const BadSound& bad = GetParam();
  // With no file written, the name leads to nothing and the load fails at the lookup rather than
  // at decoding.
  if (bad.file) sounds.Write(bad.file, bad.bytes);
  test::LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/bad"), nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/bad"), nullptr);
  ASSERT_EQ(log.lines.size(), 1u) << "one warning however often the name is asked for";
  EXPECT_EQ(log.lines[0].severity, engine::LogSeverity::Warning);
  EXPECT_TRUE(log.Contains(bad.warning)) << log.lines[0].line;

  // Playing with a null clip is silently ignored: the log must still hold only the load warning at
  // the end.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.lines.size(), 1u);
}

// The labels become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sounds, AudioSourceBadSoundTest,
    ::testing::Values(BadSound{"Missing", nullptr, "", "no sound \"Sounds/bad\""},
                      BadSound{"NotAWav", "Sounds/bad.wav", "hello", "cannot read the sound"},
                      BadSound{"NotASound", "Sounds/bad.txt", "hello", "not a WAV or Ogg file"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
