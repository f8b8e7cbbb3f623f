#pragma once
// AudioSource: a component that plays one clip at a time, like a speaker on its scene object.
// Play starts the clip from the beginning (restarting it if it plays already); a loop plays until
// Stop; disabling, deactivating or destroying the source stops it. Volume and mute apply at once,
// also to a sound that is playing; mute keeps it running silently, so unmuting resumes it where
// it has got to. A null clip plays nothing.

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops what is playing.
  void SetClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip each time the source becomes enabled (off unless set).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from its beginning. A disabled or inactive source cannot play (a warning).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while it plays (into the current round of a loop), else 0.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem& system() const;
  float gain() const { return mute_ ? 0.0f : volume_; }

  AudioClipPtr clip_;
  VoiceId voice_ = kNoVoice;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
};

}  // namespace engine
