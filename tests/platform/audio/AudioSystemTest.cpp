/*
 * Checks what the audio system does between the sources and the device: the gains it sends, the
 * clips it caches and the folders it lists. The gain tests install a backend that writes each
 * command down as text, then compare the whole list, so an extra, missing or reordered command
 * fails. The cache and folder tests use the silent system that is made on first use, with real WAV
 * files in a temporary resource root.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/audio/SoundFiles.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::VoiceId;
using Calls = std::vector<std::string>;

// Writes down what reaches the device; every clip it "decodes" lasts a second.
class RecordingBackend final : public engine::AudioBackend {
 public:
  const char* name() const override { return "recording"; }
  // The path is ignored, so a clip's length here says nothing about the file on disk.
  AudioClipPtr LoadClip(const std::filesystem::path&, std::string name) override {
    return std::make_shared<AudioClip>(std::move(name), 1.0);
  }
  // The counter is raised before it is used, so the first voice is 1 and 0 is never handed out.
  VoiceId Play(const AudioClipPtr& clip, float gain, bool loop) override {
    calls.push_back(fmt::format("Play {} gain={} loop={}", clip->name(), gain, loop));
    playing.insert(++last);
    return last;
  }
  void Stop(VoiceId voice) override {
    calls.push_back("Stop");
    playing.erase(voice);
  }
  // A gain sent to a voice that was stopped gets the "(stale)" suffix, which makes the comparison
  // with the expected calls fail.
  void SetGain(VoiceId voice, float gain) override {
    calls.push_back(fmt::format("SetGain {}{}", gain, playing.count(voice) ? "" : " (stale)"));
  }
  // No time passes in this backend: a voice plays until Stop removes it, even when it does not
  // loop.
  bool IsPlaying(VoiceId voice) const override { return playing.count(voice) != 0; }
  float Position(VoiceId) const override { return 0.0f; }
  void SetMasterGain(float gain) override { calls.push_back(fmt::format("Master {}", gain)); }
  void ReleaseFinished() override {}

  Calls calls;
  std::set<VoiceId> playing;
  VoiceId last = 0;
};

class AudioSystemTest : public test::EngineTest {
 protected:
  void SetUp() override {
    sounds.Write("Sounds/half.wav", test::MakeWav(11025));
    sounds.Write("Sounds/tick.wav", test::MakeWav(2205));
  }
  // Call this before anything that makes the silent system on first use. The record is cleared
  // after installation, so a test sees only the commands it caused itself. The cast holds because
  // the system was just given this type of backend.
  RecordingBackend& UseRecordingBackend() {
    auto& audio = world.AddSystem<AudioSystem>(std::make_unique<RecordingBackend>());
    auto& backend = static_cast<RecordingBackend&>(audio.backend());
    backend.calls.clear();
    return backend;
  }

  test::SoundFolder sounds;
};

TEST_F(AudioSystemTest, SourceVolumeAndMuteReachThePlayingVoice) {
  RecordingBackend& backend = UseRecordingBackend();
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Sounds/half"));
  // Set before Play, so it arrives as the starting gain of 0.8. Muting then sends 0, and the 0.3
  // set while muted is remembered but still sends 0. Unmuting sends the 0.3, and 7.0 is clamped to
  // 1. The second Play starts at gain 0 because the mute set after Stop still holds.
  source->SetVolume(0.8f);
  source->Play();
  source->SetMute(true);
  source->SetVolume(0.3f);
  source->SetMute(false);
  source->SetVolume(7.0f);
  source->Stop();
  source->SetMute(true);  // nothing is playing: nothing to tell the device

  source->SetLoop(true);
  source->Play();
  EXPECT_EQ(backend.calls,
            (Calls{"Play half gain=0.8 loop=false", "SetGain 0", "SetGain 0", "SetGain 0.3",
                   "SetGain 1", "Stop", "Play half gain=0 loop=true"}));
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSystemTest, ListenerVolumeAndMuteSetTheMasterGain) {
  RecordingBackend& backend = UseRecordingBackend();
  engine::AudioListener::SetVolume(0.5f);
  engine::AudioListener::SetMute(true);
  // While muted the device is sent 0 again, but 0.25 is kept and goes out on unmuting. The later
  // -1 is clamped to 0, both in the command and in the volume read back.
  engine::AudioListener::SetVolume(0.25f);
  EXPECT_TRUE(engine::AudioListener::mute());
  engine::AudioListener::SetMute(false);
  engine::AudioListener::SetVolume(-1.0f);
  EXPECT_EQ(backend.calls,
            (Calls{"Master 0.5", "Master 0", "Master 0", "Master 0.25", "Master 0"}));
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(AudioSystemTest, ASilentSystemIsMadeOnFirstUseAndKept) {
  // GetSystem only looks, whereas Of creates, so this check has to come before the first Of.
  EXPECT_EQ(world.GetSystem<AudioSystem>(), nullptr);
  AudioSystem& first = AudioSystem::Of(world);
  EXPECT_STREQ(first.backend().name(), "null");
  EXPECT_EQ(&AudioSystem::Of(world), &first);
}

TEST_F(AudioSystemTest, ClipsAreSharedUntilNothingHoldsThem) {
  AudioSystem& audio = AudioSystem::Of(world);
  AudioClipPtr half = AudioClip::Load("Sounds/half");
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(AudioClip::Load("Sounds/half"), half);
  EXPECT_EQ(half->name(), "half");
  EXPECT_FLOAT_EQ(half->length(), 0.5f);

  GameObject* speaker = GameObject::Create("speaker");
  auto* source = speaker->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Load("Sounds/tick"));
  source->Play();
  // Weak pointers watch the clips without keeping them alive. After the reset below, "half" is
  // held by the cache alone, while "tick" is also held by the source, so just one clip is
  // unloaded.
  std::weak_ptr<AudioClip> watchHalf = half;
  std::weak_ptr<AudioClip> watchTick = source->clip();
  half.reset();

  EXPECT_EQ(audio.UnloadUnused(), 1u);
  EXPECT_TRUE(watchHalf.expired());
  EXPECT_FALSE(watchTick.expired()) << "the source still holds its clip";
  EXPECT_EQ(audio.cachedClipCount(), 1u);

  // The source lets go of its clip only when its object is gone, so a frame is stepped before
  // unloading again.
  engine::Destroy(speaker);
  StepFrames(1);
  EXPECT_EQ(audio.UnloadUnused(), 1u);
  EXPECT_TRUE(watchTick.expired());
  EXPECT_NE(AudioClip::Load("Sounds/tick"), nullptr) << "an unloaded clip loads again";
}

TEST_F(AudioSystemTest, LoadFolderListsEveryFileInNameOrder) {
  // A file that is not a sound is still listed, with a null clip. The WAV in the subfolder is not
  // listed, which leaves three entries. "tick" has 2205 frames at 22050 Hz, hence 0.1 s.
  sounds.Write("Sounds/notes.txt", "not a sound");
  sounds.Write("Sounds/Nested/deep.wav", test::MakeWav(100));
  const auto clips = AudioSystem::Of(world).LoadFolder("Sounds");
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0].name, "half");
  EXPECT_EQ(clips[1].name, "notes");
  EXPECT_EQ(clips[2].name, "tick");
  EXPECT_EQ(clips[0].clip, AudioClip::Load("Sounds/half")) << "shared with loads by name";
  EXPECT_EQ(clips[1].clip, nullptr);
  ASSERT_NE(clips[2].clip, nullptr);
  EXPECT_FLOAT_EQ(clips[2].clip->length(), 0.1f);
}

TEST_F(AudioSystemTest, LoadFolderOfAMissingFolderIsEmptyWithAWarning) {
  test::LogCapture log;
  EXPECT_TRUE(AudioSystem::Of(world).LoadFolder("Music").empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("no sound folder \"Music\""));
}

}  // namespace
