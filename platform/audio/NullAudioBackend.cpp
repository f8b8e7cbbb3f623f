/*
 * Simulates playback with a list of voices, each storing its start time on the clock passed in.
 * Nothing runs in the background: whether a voice has ended, and its position, are worked out from
 * the elapsed time when asked. Ended voices stay listed, holding their clips, until
 * ReleaseFinished or Stop removes them; Play clears them out first.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/SoundFileInfo.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend(std::function<double()> now) : now_(std::move(now)) {}

AudioClipPtr NullAudioBackend::LoadClip(const std::filesystem::path& file, std::string name) {
  std::string why;
  const auto info = ReadSoundFileInfo(file, why);
  if (!info) {
    LogWarning("Audio", "cannot read the sound " + file.string() + ": " + why);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), info->lengthSeconds());
}

VoiceId NullAudioBackend::Play(const AudioClipPtr& clip, float gain, bool loop) {
  if (!clip) return kNoVoice;
  ReleaseFinished();
  // Each voice gets a higher id than the one before, so a stale id cannot match a newer voice.
  voices_.push_back({++lastId_, clip, now_(), gain, loop});
  return lastId_;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  for (auto& v : voices_)
    if (v.id == voice) v.gain = gain;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !Ended(*v);
}

float NullAudioBackend::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || Ended(*v)) return 0.0f;
  const double elapsed = now_() - v->start;
  const double length = v->clip->lengthSeconds();
  // A 2 s loop asked 5 s after its start is at 1 s. The length is not 0 here, since Ended already
  // counts an empty loop as over.
  return static_cast<float>(v->loop ? std::fmod(elapsed, length) : elapsed);
}

float NullAudioBackend::OutputGain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !Ended(*v) ? v->gain * masterGain_ : 0.0f;
}

void NullAudioBackend::ReleaseFinished() {
  std::erase_if(voices_, [this](const Voice& v) { return Ended(v); });
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  for (const auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

bool NullAudioBackend::Ended(const Voice& voice) const {
  const double length = voice.clip->lengthSeconds();
  // A loop of nothing has nothing to repeat: it ends at once like any empty clip.
  if (voice.loop && length > 0.0) return false;
  // A reading that falls short of the clip's length by no more than kEpsilon already counts as the
  // end.
  return now_() - voice.start >= length - Clock::kEpsilon;
}

}  // namespace engine
