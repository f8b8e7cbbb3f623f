#pragma once
// SoundController: plays every sound of the game by name. At creation it loads each clip of the
// packaged "Sounds" folder; each name gets a pool of audio sources on the controller's own object
// that only grows, so a sound can overlap itself and a finished source is used again. One shared
// minimum gap, chosen by each caller, throttles all sounds together so a burst of cuts does not
// stack a dozen hits in one frame. It also owns the persisted mute switch of the settings screen.
//
// Every PlaySound call is traced as {"ev":"sound","name":...,"played":...}.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Qivo {

class SoundController : public engine::Component {
 public:
  // Preference key of the mute switch: int 1 muted, 0 sound on (the default).
  static constexpr std::string_view SAVE_SOUND_KEY = "SAVE_SOUND_KEY";

  // The controller set in Awake (null before one woke or once it is destroyed).
  static SoundController* Instance() { return instance_.get(); }

  // Starts the clip named `soundName` at `volumn` (0..1), looping until stopped when `isLoop`.
  // False, and nothing plays, when the name has no clip or when less than `delayBetweenSound`
  // seconds of scene time have passed since the last sound of any name started.
  bool PlaySound(const std::string& soundName, bool isLoop, float volumn, float delayBetweenSound);
  // PlaySound for a sound that gives way: it waits for the end of this frame's updates and only
  // then asks as PlaySound does, so any sound started meanwhile in the same frame takes the
  // shared gap first (a knife's thunk into wood never drowns the death it hits in that frame).
  void PlaySoundAtEndOfFrame(const std::string& soundName, bool isLoop, float volumn,
                             float delayBetweenSound);
  // Stops every source of that name's pool; a name never played does nothing.
  void StopSound(const std::string& soundName);

  bool IsMute() const { return isMute_; }
  // Applies the flag to every source made so far (later ones take it when made) and stores it.
  void SetIsMute(bool value);

  // Loads the "Sounds" folder and restores the stored mute switch.
  void Awake() override;
  // Plays the sounds that waited for the end of the frame, in the order they were asked for.
  void LateUpdate() override;

 private:
  // A free source of the name's pool, or a new one added to it.
  engine::AudioSource& FreeSource(std::vector<engine::Ref<engine::AudioSource>>& pool);

  inline static engine::Ref<SoundController> instance_;

  // The loaded clips by name; null for a file of the folder that is not a sound.
  std::map<std::string, engine::AudioClipPtr, std::less<>> originSources_;
  // Each name's pool, made on the name's first play; sources are components of this object.
  std::map<std::string, std::vector<engine::Ref<engine::AudioSource>>, std::less<>>
      instanceSources_;
  struct WaitingSound {
    std::string name;
    bool loop = false;
    float volume = 1.0f;
    float gap = 0.0f;
  };
  std::vector<WaitingSound> waiting_;
  bool isMute_ = false;
  // Scene time (seconds since the scene loaded) when the last sound of any name started.
  float lastTimePlaySound_ = 0.0f;
};

}  // namespace Qivo
