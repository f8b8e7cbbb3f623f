/*
 * Drives one backend voice per source through the AudioSystem of its object's world. voice_ is
 * kNoVoice before Play and after Stop but keeps its id when a clip runs out by itself, so whether
 * it still plays is asked of the backend.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSource::system() const {
  return AudioSystem::Of(gameObject().world());
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves a running sound alone.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != kNoVoice) system().backend().SetGain(voice_, gain());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_ != kNoVoice) system().backend().SetGain(voice_, gain());
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    LogWarning("Audio", "cannot play the disabled audio source on \"" + name() + "\"");
    return;
  }
  // Comes before the clip check, so Play without a clip still ends the previous voice.
  Stop();
  if (!clip_) return;
  voice_ = system().backend().Play(clip_, gain(), loop_);
}

void AudioSource::Stop() {
  if (voice_ == kNoVoice) return;
  system().backend().Stop(voice_);
  voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
  return voice_ != kNoVoice && system().backend().IsPlaying(voice_);
}

float AudioSource::time() const {
  return voice_ != kNoVoice ? system().backend().Position(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

}  // namespace engine
