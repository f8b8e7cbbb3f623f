#pragma once
// Test sounds: WAV files of an exact length written into a temp folder that serves as the
// resource root for the test's lifetime (the previous root comes back afterwards).

#include "support/TempFolder.h"

#include "platform/io/Resources.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace test {

// A 16-bit PCM WAV of `frames` sample frames of a quiet tone.
inline std::string MakeWav(int frames, int rate = 22050, int channels = 1) {
  std::string bytes;
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const uint32_t dataSize = static_cast<uint32_t>(frames * channels * 2);
  bytes += "RIFF";
  put(36 + dataSize, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * 2), 4);
  put(static_cast<uint32_t>(channels * 2), 2);
  put(16, 2);
  bytes += "data";
  put(dataSize, 4);
  for (int i = 0; i < frames * channels; ++i) put((i % 40 < 20) ? 800u : 0x10000u - 800u, 2);
  return bytes;
}

class SoundFolder {
 public:
  SoundFolder() : previousRoot_(engine::Resources::Root()) {
    engine::Resources::SetRoot(folder_.path());
  }
  ~SoundFolder() { engine::Resources::SetRoot(previousRoot_); }
  SoundFolder(const SoundFolder&) = delete;
  SoundFolder& operator=(const SoundFolder&) = delete;

  // Writes `name` (relative to the resource root, with its extension) and returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
    return folder_.Write(name, bytes);
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::filesystem::path previousRoot_;
};

}  // namespace test
