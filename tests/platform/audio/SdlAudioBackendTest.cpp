/*
 * Covers the choice between a real SDL device and the silent backend, then playback through SDL's
 * dummy driver. The driver is picked through an environment variable, which has to be set before
 * the audio system is created. Tests on the silent backend advance time by stepping frames, while
 * the clip-length test on the dummy device has to sleep, because there a mixing thread consumes
 * the sound.
 */
#include "support/EngineTest.h"
#include "support/EnvGuard.h"
#include "support/LogCapture.h"
#include "tests/platform/audio/SoundFiles.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;

using test::ScopedEnv;

class SdlAudioBackendTest : public test::EngineTest {
 protected:
  test::SoundFolder sounds;
  test::LogCapture log;
};

TEST_F(SdlAudioBackendTest, FallsBackToSilenceWhenNoDeviceOpens) {
  // SDL knows no driver of this name, so opening the device fails and the fallback is taken. The
  // failure must be logged along with its consequence.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  AudioSystem& audio = AudioSystem::CreateForRun(world, /*headless=*/false);
  EXPECT_STREQ(audio.backend().name(), "null");
  EXPECT_TRUE(log.Contains("no audio driver"));
  EXPECT_TRUE(log.Contains("no sound device: the game runs silent"));

  // Silent, but it still keeps time.
  sounds.Write("Sounds/tick.wav", test::MakeWav(2205));
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Sounds/tick"));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 2205 frames at 22050 Hz last 0.1 s, so stepping that much frame time ends the clip without any
  // sleeping.
  AdvanceSeconds(0.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlAudioBackendTest, HeadlessRunsNeverOpenADevice) {
  // This driver would open without trouble, so getting the "null" backend shows that the headless
  // flag decided. The empty log shows that silence was chosen and not fallen back to.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioSystem& audio = AudioSystem::CreateForRun(world, /*headless=*/true);
  EXPECT_STREQ(audio.backend().name(), "null");
  EXPECT_TRUE(log.lines.empty());
}

// The dummy driver consumes sound in real time without hardware, so the real mixing path runs.
class SdlDummyDeviceTest : public SdlAudioBackendTest {
 protected:
  void SetUp() override {
    sounds.Write("Sounds/tick.wav", test::MakeWav(2205));
    sounds.Write("Sounds/half.wav", test::MakeWav(11025));
    audio = &AudioSystem::CreateForRun(world, /*headless=*/false);
    // The tests cast the backend to SdlAudioBackend, so a fallback to silence must stop them here.
    ASSERT_STREQ(audio->backend().name(), "sdl");
  }
  AudioSource* NewSource(const char* clip) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load(clip));
    return source;
  }

  // Set as a member, the variable is in place before SetUp opens the device and stays set for the
  // whole test.
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  AudioSystem* audio = nullptr;
};

TEST_F(SdlDummyDeviceTest, AClipPlaysForItsLengthInRealTime) {
  AudioSource* source = NewSource("Sounds/tick");
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_NEAR(source->clip()->length(), 0.1, 1e-3) << "measured after conversion to the device";

  // The clock is read before Play, so the measured time cannot miss the beginning of the sound.
  const auto start = std::chrono::steady_clock::now();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Generous: a loaded machine (CI under the sanitizers) may starve the mixing thread a while.
  while (source->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const double played =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(source->isPlaying()) << "still playing after " << played << " s";
  // The bound sits a little below the clip's 0.1 s to leave room for timing slack, yet a device
  // that swallowed the clip at once would still fail.
  EXPECT_GE(played, 0.08) << "the device takes the clip in real time, not at once";
}

TEST_F(SdlDummyDeviceTest, ChannelsGrowWhenMoreSoundsPlayThanThereAreChannels) {
  const int initial = static_cast<engine::SdlAudioBackend&>(audio->backend()).channelCount();
  std::vector<AudioSource*> sources;
  // Three more sources than there are channels force the backend to add some. The sounds loop so
  // that none ends by itself and frees a channel before the checks. Starting from 8 channels, for
  // example, 11 sources would play and at least 11 channels would be expected.
  for (int i = 0; i < initial + 3; ++i) {
    sources.push_back(NewSource("Sounds/half"));
    sources.back()->SetLoop(true);
    sources.back()->Play();
  }
  for (auto* source : sources) EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(static_cast<engine::SdlAudioBackend&>(audio->backend()).channelCount(), initial + 3);

  sources[0]->Stop();
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying()) << "stopping one voice leaves the others";
  // The freed channel goes to the next sound; the old source must not think it is its own.
  AudioSource* next = NewSource("Sounds/half");
  next->Play();
  EXPECT_TRUE(next->isPlaying());
  EXPECT_FALSE(sources[0]->isPlaying());
  sources[0]->SetVolume(0.2f);  // a stale voice: must not touch the new sound's channel
  EXPECT_TRUE(next->isPlaying());
}

}  // namespace
