#pragma once
// AudioSystem: the world's audio. It owns the backend and the clip cache, and keeps the
// listener's master volume and mute that every sound plays under. The app adds one with
// CreateForRun at start-up (real sound for windowed runs); anything that needs audio before
// that, or in a world without an app (tests, tools), gets a silent one made on first use.

#include "platform/audio/AudioBackend.h"
#include "platform/core/World.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // The world's audio system, adding a silent one (null backend) when there is none yet.
  static AudioSystem& Of(World& world);
  // Adds the audio of a run to `world`, which must have none yet: silent when `headless`, else
  // SDL_mixer on the default device, falling back to silence with a warning when no device can
  // be opened (containers, CI, machines without a sound card).
  static AudioSystem& CreateForRun(World& world, bool headless);
  // A silent backend keeping time with `world`'s unscaled clock.
  static std::unique_ptr<AudioBackend> MakeNullBackend(World& world);

  AudioBackend& backend() { return *backend_; }

  // The clip of a resource name ("Sounds/button"), loaded once and then shared. Null, with one
  // warning the first time, when no sound file has that name or it cannot be decoded.
  AudioClipPtr LoadClip(std::string_view resourceName);
  // Every file of a resource folder, sorted by file name, each with its clip: loaded as by
  // LoadClip for sound files (.wav, .ogg), null for any other file. Empty, with a warning, when
  // the folder does not exist.
  std::vector<NamedClip> LoadFolder(std::string_view folder);
  // Forgets cached clips that nothing else holds (no source, no caller); returns how many.
  size_t UnloadUnused();
  size_t cachedClipCount() const;

  // The listener: a master volume (0..1) over every sound, and a mute that silences them all
  // without stopping them.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

 private:
  void ApplyMasterGain();

  // Declared before the cache: clips must be freed while the backend that decoded them is open.
  std::unique_ptr<AudioBackend> backend_;
  // Keyed by resource name; a null clip remembers a name that has no sound, so it warns once.
  std::map<std::string, AudioClipPtr, std::less<>> clips_;
  float volume_ = 1.0f;
  bool mute_ = false;
};

}  // namespace engine
