#pragma once
// AudioBackend: what plays the sounds. SdlAudioBackend mixes them on the sound card through
// SDL_mixer; NullAudioBackend plays nothing but keeps time like a real device, for headless runs
// and machines without one. The AudioSystem owns exactly one and talks to it in voices: one
// playing of one clip, named by an id that simply stops reading as playing once it is over, so a
// source holding a stale id can never stop or change someone else's sound.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A short name for logs and traces ("sdl", "null").
  virtual const char* name() const = 0;

  // Decodes a sound file into a clip called `name`; null with one warning line when it cannot.
  virtual AudioClipPtr LoadClip(const std::filesystem::path& file, std::string name) = 0;

  // Starts `clip` at `gain` (0..1) on a new voice, looping until stopped when `loop`. kNoVoice
  // (logged) when it cannot play.
  virtual VoiceId Play(const AudioClipPtr& clip, float gain, bool loop) = 0;
  // Stopping a voice that has ended, or kNoVoice, does nothing; so does changing its gain.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Seconds into the clip (into the current round for a loop); 0 once the voice has ended.
  virtual float Position(VoiceId voice) const = 0;

  // Gain (0..1) applied on top of every voice: the listener's volume, 0 when all is muted.
  virtual void SetMasterGain(float gain) = 0;

  // Lets go of the clips of voices that have ended, so they can be unloaded.
  virtual void ReleaseFinished() = 0;
};

}  // namespace engine
