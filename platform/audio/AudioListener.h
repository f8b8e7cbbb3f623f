#pragma once
// AudioListener: the static read-out of the current world's listener, for the game's sound
// setting: a master volume over every sound and a mute that silences them all.

namespace engine {

struct AudioListener {
  static float volume();
  // Clamped to 0..1; applies at once to every playing sound.
  static void SetVolume(float volume);
  static bool mute();
  static void SetMute(bool mute);
};

}  // namespace engine
