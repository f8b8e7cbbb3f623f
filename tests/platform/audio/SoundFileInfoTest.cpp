/*
 * Checks that a sound file's rate, channel count and length can be read from its bytes alone, with
 * no audio device. Small builders put together WAV, Ogg Vorbis and Ogg Opus files in memory, and
 * each test writes one to a temporary folder and hands its path to the reader. One table lists
 * files that must be measured exactly, the other files that must be refused with a fitting reason.
 */
#include "support/TempFolder.h"
#include "tests/platform/audio/SoundFiles.h"

#include "platform/audio/SoundFileInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::ReadSoundFileInfo;

// Writes the low `size` bytes of the value, lowest first: Le(44100, 4) gives 44 AC 00 00 in hex.
std::string Le(uint64_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// One Ogg page holding `payload` (under 255 bytes) as a single packet.
std::string OggPage(uint32_t serial, int64_t granule, uint32_t sequence,
                    const std::string& payload) {
  // The fields must stay in this order and width, since a test below overwrites the position at
  // byte 6. A granule of -1 becomes eight FF bytes, Ogg's mark for a page on which no packet ends.
  // The checksum is left at zero. The payload stays under 255 because a length byte of 255 would
  // mean that the packet goes on.
  return "OggS" + std::string(1, '\0') + std::string(1, '\0') +
         Le(static_cast<uint64_t>(granule), 8) + Le(serial, 4) + Le(sequence, 4) + Le(0, 4) +
         std::string(1, '\x01') + std::string(1, static_cast<char>(payload.size())) + payload;
}

std::string VorbisHeader(int channels, uint32_t rate) {
  return std::string("\x01vorbis", 7) + Le(0, 4) + Le(static_cast<uint64_t>(channels), 1) +
         Le(rate, 4) + std::string(14, '\0');
}

// The 44100 is only the rate of the original input. Opus positions count at 48000 Hz, which is the
// rate the test expects back.
std::string OpusHeader(int channels, int preSkip) {
  return std::string("OpusHead") + Le(1, 1) + Le(static_cast<uint64_t>(channels), 1) +
         Le(static_cast<uint64_t>(preSkip), 2) + Le(44100, 4) + Le(0, 2) + Le(0, 1);
}

struct Case {
  const char* label;
  const char* file;
  std::string bytes;
  int frequency;
  int channels;
  double seconds;
};

class SoundFileInfoTest : public ::testing::TestWithParam<Case> {
 protected:
  test::TempFolder folder;
};

TEST_P(SoundFileInfoTest, MeasuresTheSoundWithoutADevice) {
  const Case& c = GetParam();
  std::string why;
  const auto info = ReadSoundFileInfo(folder.Write(c.file, c.bytes), why);
  ASSERT_TRUE(info.has_value()) << why;
  EXPECT_EQ(info->frequency, c.frequency);
  EXPECT_EQ(info->channels, c.channels);
  EXPECT_NEAR(info->lengthSeconds(), c.seconds, 1e-9);
}

// Lengths follow from the last position in the stream. Vorbis gives 66150 / 44100 = 1.5 s, and
// Opus first takes off the pre-skip: (48312 - 312) / 48000 = 1 s. The stereo WAV has 4410 frames
// at 44100 Hz, so 0.1 s whatever its channel count, and its upper-case extension must be accepted
// too.
INSTANTIATE_TEST_SUITE_P(
    Formats, SoundFileInfoTest,
    ::testing::Values(
        Case{"MonoWav", "a.wav", test::MakeWav(11025), 22050, 1, 0.5},
        Case{"StereoWav", "b.WAV", test::MakeWav(4410, 44100, 2), 44100, 2, 0.1},
        Case{"EmptyWav", "c.wav", test::MakeWav(0), 22050, 1, 0.0},
        // The comment page's -1 position and a later page of another stream are both skipped.
        Case{"Vorbis", "d.ogg",
             OggPage(7, 0, 0, VorbisHeader(2, 44100)) + OggPage(7, -1, 1, "comments") +
                 OggPage(7, 66150, 2, "audio") + OggPage(9, 999999, 0, "other"),
             44100, 2, 1.5},
        Case{"Opus", "e.opus", OggPage(3, 0, 0, OpusHeader(1, 312)) + OggPage(3, 48312, 1, "a"),
             48000, 1, 1.0}),
    [](const auto& info) { return std::string(info.param.label); });

struct Broken {
  const char* label;
  const char* file;
  std::string bytes;
  const char* reason;
};

class SoundFileInfoBrokenTest : public ::testing::TestWithParam<Broken> {
 protected:
  test::TempFolder folder;
};

TEST_P(SoundFileInfoBrokenTest, SaysWhyItCannotRead) {
  const Broken& b = GetParam();
  std::string why;
  EXPECT_FALSE(ReadSoundFileInfo(folder.Write(b.file, b.bytes), why).has_value());
  // An empty expected reason is found in any text, so for such a case this is the check that
  // demands an explanation.
  EXPECT_FALSE(why.empty());
  EXPECT_NE(why.find(b.reason), std::string::npos) << why;
}

// The WAV is cut at 30 bytes, inside its format chunk. The replace call fills bytes 6 to 13, the
// page's position, with FF, so the stream's only page has no usable position.
INSTANTIATE_TEST_SUITE_P(
    Formats, SoundFileInfoBrokenTest,
    ::testing::Values(
        Broken{"TruncatedWav", "a.wav", test::MakeWav(100).substr(0, 30), ""},
        Broken{"TextAsOgg", "b.ogg", "just some text, long enough to be a page header",
               "not an Ogg"},
        Broken{"OggOfAnotherCodec", "c.ogg", OggPage(1, 0, 0, "\x01theora-ish header"),
               "neither Vorbis nor Opus"},
        Broken{"OggWithoutPositions", "d.ogg",
               OggPage(1, 0, 0, VorbisHeader(1, 22050)).replace(6, 8, std::string(8, '\xFF')),
               "no page with a sample position"},
        Broken{"Png", "e.png", "\x89PNG", "not a WAV or Ogg file"}),
    [](const auto& info) { return std::string(info.param.label); });

// The folder exists but holds nothing, so opening fails before any format check, and the message
// is compared in full.
TEST(SoundFileInfoMissingTest, AMissingFileIsNotASound) {
  test::TempFolder folder;
  std::string why;
  EXPECT_FALSE(ReadSoundFileInfo(folder / "nothing.ogg", why).has_value());
  EXPECT_EQ(why, "cannot open the file");
}

}  // namespace
