/*
 * Measures a sound file's rate, channels and frame count without opening an audio device.
 * ReadSoundFileInfo picks the reader by extension: WAV is loaded through SDL, while Ogg files are
 * read into memory and parsed here. On failure each reader returns nullopt and fills `why`; on
 * success `why` is left untouched.
 */
#include "platform/audio/SoundFileInfo.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <strings.h>

namespace engine {

namespace {

constexpr size_t kOggHeaderSize = 27;  // fixed part of a page header, before its segment table

// Builds the value from the highest byte down: 44 AC 00 00 reads as 0xAC44 = 44100. The cast stops
// a signed char from spreading its sign bit. The caller must make sure the four bytes exist.
uint32_t ReadLe32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

int64_t ReadLe64(std::string_view bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return static_cast<int64_t>(value);
}

// True only if the whole fixed header fits, so the fields up to offset 26 can then be read without
// further checks.
bool IsPageAt(std::string_view bytes, size_t at) {
  return at + kOggHeaderSize <= bytes.size() && bytes.substr(at, 4) == "OggS";
}

std::optional<SoundFileInfo> ReadWav(const std::filesystem::path& file, std::string& why) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
    why = SDL_GetError();
    return std::nullopt;
  }
  SDL_FreeWAV(buffer);
  // 16-bit stereo has 4 bytes a frame, so 176400 bytes are 44100 frames.
  const int bytesPerFrame = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  if (spec.freq <= 0 || bytesPerFrame <= 0) {
    why = "the WAV header has no sample rate or sample size";
    return std::nullopt;
  }
  return SoundFileInfo{spec.freq, spec.channels, static_cast<int64_t>(length / bytesPerFrame)};
}

std::optional<SoundFileInfo> ReadOgg(std::string_view bytes, std::string& why) {
  if (!IsPageAt(bytes, 0)) {
    why = "not an Ogg stream";
    return std::nullopt;
  }
  // Byte 26 counts the one-byte entries of the segment table; with one entry the first packet
  // starts at 27 + 1 = 28.
  const size_t segments = static_cast<uint8_t>(bytes[26]);
  const size_t packet = kOggHeaderSize + segments;
  const uint32_t serial = ReadLe32(bytes, 14);
  SoundFileInfo info;
  int64_t preSkip = 0;
  if (bytes.size() >= packet + 16 && bytes.substr(packet, 7) == "\x01vorbis") {
    info.channels = static_cast<uint8_t>(bytes[packet + 11]);
    info.frequency = static_cast<int>(ReadLe32(bytes, packet + 12));
  } else if (bytes.size() >= packet + 19 && bytes.substr(packet, 8) == "OpusHead") {
    // Opus always runs at 48 kHz; the first pre-skip samples are decoder warm-up, not sound.
    info.channels = static_cast<uint8_t>(bytes[packet + 9]);
    // Two bytes, low one first: 38 01 is 0x138 = 312 samples.
    preSkip =
        static_cast<uint8_t>(bytes[packet + 10]) | (static_cast<uint8_t>(bytes[packet + 11]) << 8);
    info.frequency = 48000;
  } else {
    why = "an Ogg stream that is neither Vorbis nor Opus";
    return std::nullopt;
  }
  if (info.channels <= 0 || info.frequency <= 0) {
    why = "the Ogg stream header has no channels or sample rate";
    return std::nullopt;
  }
  // The last page of the stream carries the position of its last sample: the length.
  for (size_t at = bytes.size() - kOggHeaderSize + 1; at-- > 0;) {
    // Pages with another serial belong to a different stream in the same file.
    if (!IsPageAt(bytes, at) || ReadLe32(bytes, at + 14) != serial) continue;
    const int64_t granule = ReadLe64(bytes, at + 6);
    if (granule < 0) continue;  // -1: a page on which no packet ends
    // An Opus position of 48312 with a pre-skip of 312 leaves 48000 frames, one second; a position
    // inside the pre-skip counts as 0.
    info.frames = std::max<int64_t>(0, granule - preSkip);
    return info;
  }
  why = "the Ogg stream has no page with a sample position";
  return std::nullopt;
}

// Ignores case, so ".OGG" matches ".ogg". Equal sizes are required first, so a mere prefix does
// not match.
bool HasExtension(const std::filesystem::path& file, std::string_view extension) {
  const std::string ext = file.extension().string();
  return ext.size() == extension.size() &&
         strncasecmp(ext.c_str(), extension.data(), ext.size()) == 0;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file,
                                               std::string& why) {
  if (HasExtension(file, ".wav")) return ReadWav(file, why);
  if (!HasExtension(file, ".ogg") && !HasExtension(file, ".opus")) {
    why = "not a WAV or Ogg file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "cannot open the file";
    return std::nullopt;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadOgg(bytes, why);
}

}  // namespace engine
