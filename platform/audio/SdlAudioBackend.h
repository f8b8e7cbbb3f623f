#pragma once
// SdlAudioBackend: real sound through SDL_mixer on the default audio device (44.1 kHz stereo).
// Every clip is decoded whole into a mixer chunk (WAV, and Ogg where the mixer was built with it);
// a voice holds one mixer channel while it plays, and the channel count doubles whenever every
// channel is busy, so overlapping sounds are never dropped. Only one can be open at a time, as
// the mixer is one per process.

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default device (SDL_AUDIODRIVER picks the driver); null, with one warning line,
  // when there is no driver or device.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* name() const override { return "sdl"; }
  AudioClipPtr LoadClip(const std::filesystem::path& file, std::string name) override;
  VoiceId Play(const AudioClipPtr& clip, float gain, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void SetMasterGain(float gain) override;
  void ReleaseFinished() override;

  // Mixer channels allocated so far.
  int channelCount() const;

 private:
  struct Channel {
    VoiceId voice = kNoVoice;
    AudioClipPtr clip;  // kept alive while its chunk may be mixed
    uint64_t startTicks = 0;
  };
  SdlAudioBackend(int frequency, int bytesPerFrame);
  // The channel a live voice plays on, or -1.
  int ChannelOf(VoiceId voice) const;

  int frequency_;
  int bytesPerFrame_;
  uint64_t lastSerial_ = 0;
  std::vector<Channel> channels_;
};

}  // namespace engine
