#pragma once
// NullAudioBackend: the silent backend of headless runs and of machines without a sound card.
// It plays nothing but keeps time like a device would: it knows each clip's length from its file
// and a voice reads as playing until that much unscaled time has passed (a loop until stopped),
// so game code that waits for a sound to end behaves the same with and without speakers.

#include "platform/audio/AudioBackend.h"

#include <functional>
#include <vector>

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  // `now` reads the time sounds play against, in seconds: the world's unscaled time, as real
  // sound does not slow down with the game.
  explicit NullAudioBackend(std::function<double()> now);

  const char* name() const override { return "null"; }
  AudioClipPtr LoadClip(const std::filesystem::path& file, std::string name) override;
  VoiceId Play(const AudioClipPtr& clip, float gain, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  float Position(VoiceId voice) const override;
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  void ReleaseFinished() override;

  // What a speaker would get from a voice: its gain times the master gain; 0 once it has ended.
  float OutputGain(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    AudioClipPtr clip;
    double start;
    float gain;
    bool loop;
  };
  const Voice* Find(VoiceId voice) const;
  bool Ended(const Voice& voice) const;

  std::function<double()> now_;
  std::vector<Voice> voices_;
  VoiceId lastId_ = kNoVoice;
  float masterGain_ = 1.0f;
};

}  // namespace engine
