#pragma once
// SoundFileInfo: a sound file's format and length, read without an audio device, so the silent
// backend knows how long each clip would play. WAV goes through SDL's reader (every WAV flavour
// SDL knows); Ogg Vorbis and Ogg Opus are measured from their stream headers and the granule
// position of the last page, without decoding.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct SoundFileInfo {
  int frequency = 0;  // sample frames per second
  int channels = 0;
  int64_t frames = 0;  // sample frames in the whole file
  double lengthSeconds() const { return frequency > 0 ? double(frames) / frequency : 0.0; }
};

// The file's sound format, or nullopt with the reason in `why` when it is not a sound this can
// read (missing, unreadable, not WAV or Ogg, or damaged).
std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string& why);

}  // namespace engine
