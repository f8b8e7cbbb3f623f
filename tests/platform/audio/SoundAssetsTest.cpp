// The shipped clips (made by tools/make_sounds.py): every sound the game asks for by name is there,
// in the format the tool promises, with a length that fits its use.

#include "support/EngineTest.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundFileInfo.h"
#include "platform/io/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(KNIFE_SOURCE_ASSETS) / "Sounds";

struct Expected {
  const char* name;
  double shortest;
  double longest;
};

// Effects must be short enough to overlap without muddying; the music long enough not to nag.
constexpr Expected kGameSounds[] = {
    {"bg", 8.0, 16.0},       {"button", 0.03, 0.2},          {"whoosh_0", 0.1, 0.6},
    {"whoosh_1", 0.1, 0.6},  {"whoosh_2", 0.1, 0.6},         {"whoosh_3", 0.1, 0.6},
    {"hit_brick", 0.1, 0.8}, {"hit_die_obstacle", 0.1, 1.0}, {"hit_wood", 0.05, 0.6},
    {"hit_fruit", 0.1, 0.8}, {"hit_slice", 0.05, 0.6},       {"coin_reward", 0.2, 1.5},
    {"level_win", 0.8, 3.0}, {"level_failed", 0.8, 3.0},     {"treasure_found", 0.5, 2.5},
    {"explosion", 0.4, 2.0},
};

TEST(SoundAssetsTest, EverySoundTheGamePlaysIsShippedAsMono22kWav) {
  for (const Expected& e : kGameSounds) {
    SCOPED_TRACE(e.name);
    std::string why;
    const auto info = engine::ReadSoundFileInfo(kSounds / (std::string(e.name) + ".wav"), why);
    ASSERT_TRUE(info.has_value()) << why;
    EXPECT_EQ(info->frequency, 22050);
    EXPECT_EQ(info->channels, 1);
    EXPECT_GE(info->lengthSeconds(), e.shortest);
    EXPECT_LE(info->lengthSeconds(), e.longest);
  }
}

TEST(SoundAssetsTest, TheFolderStaysSmall) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) total += entry.file_size();
  EXPECT_LT(total, 3u * 1024 * 1024);
}

class SoundAssetsLoadTest : public test::EngineTest {
 protected:
  void SetUp() override {
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(KNIFE_SOURCE_ASSETS);
  }
  void TearDown() override { engine::Resources::SetRoot(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(SoundAssetsLoadTest, TheSoundsFolderLoadsWholeAsClips) {
  std::set<std::string> loaded;
  for (const auto& entry : engine::AudioSystem::Of(world).LoadFolder("Sounds")) {
    EXPECT_NE(entry.clip, nullptr) << entry.name << " is in the folder but is not a sound";
    loaded.insert(entry.name);
  }
  for (const Expected& e : kGameSounds) EXPECT_EQ(loaded.count(e.name), 1u) << e.name;
}

}  // namespace
