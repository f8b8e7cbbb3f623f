/*
 * Exercises the static PlayerPrefs calls, which work on the PreferenceStore belonging to the
 * current world. The tests register a store themselves or let the first call create one in memory,
 * then compare what the facade and the store report. The later tests nest and rebuild worlds, to
 * show that no call reaches a store of another world.
 */
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include "platform/io/PlayerPrefs.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::PlayerPrefs;
using engine::PreferenceStore;

class PlayerPrefsTest : public test::EngineTest {};

TEST_F(PlayerPrefsTest, UsesTheStoreRegisteredOnTheWorld) {
  test::TempFolder folder;
  const auto file = PreferenceStore::FileIn(folder.path());
  auto& store = world.AddSystem<PreferenceStore>(file);
  PlayerPrefs::SetInt("coins", 12);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString("name", "Qivo");
  PlayerPrefs::Save();
  EXPECT_EQ(&PlayerPrefs::Store(), &store);
  EXPECT_EQ(store.GetInt("coins"), 12);

  // The first store is still open here, so the values must already be in the file and not wait for
  // its destructor.
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.GetInt("coins"), 12);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.25f);
  EXPECT_EQ(reopened.GetString("name"), "Qivo");
}

TEST_F(PlayerPrefsTest, ReadsWritesAndDeletesWithTheEnginesDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  PlayerPrefs::SetInt("a", 3);
  PlayerPrefs::SetString("b", "x");
  EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 3);
  // A caller's default replaces the built-in 0 only for an absent key; "a" above returns its
  // stored 3 and not the 9.
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", 9.0f), 9.0f);
  EXPECT_EQ(PlayerPrefs::GetString("b", "d"), "x");
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, AWorldWithoutAStoreGetsAnInMemoryOneOnFirstUse) {
  // Looking up the system does not create it, so the store found further down comes from the
  // SetInt call.
  ASSERT_EQ(world.GetSystem<PreferenceStore>(), nullptr);
  test::LogCapture log;
  PlayerPrefs::SetInt("k", 1);
  auto* store = world.GetSystem<PreferenceStore>();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->inMemory());
  EXPECT_EQ(store->GetInt("k"), 1);
  // Falling back to memory is normal for a world without a store, unlike a file that cannot be
  // opened, so nothing is logged.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(PlayerPrefsTest, FollowsTheCurrentWorld) {
  PlayerPrefs::SetInt("outer", 1);
  {
    // Constructing a world makes it the current one, and the outer world is current again once
    // this scope ends.
    engine::World inner;
    EXPECT_FALSE(PlayerPrefs::HasKey("outer")) << "a new world must not see the old one's store";
    PlayerPrefs::SetInt("inner", 2);
    EXPECT_EQ(&PlayerPrefs::Store(), inner.GetSystem<PreferenceStore>());
  }
  EXPECT_EQ(PlayerPrefs::GetInt("outer"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("inner"));
}

TEST_F(PlayerPrefsTest, AWorldRebuiltInTheSamePlaceStartsWithItsOwnStore) {
  // The second world lands at the first one's address, so only the store's own goodbye can
  // keep the facade from using the destroyed store.
  std::optional<engine::World> scoped;
  // An optional keeps its value inside itself, which is why both emplace calls build at one
  // address.
  scoped.emplace();
  PlayerPrefs::SetInt("first", 1);
  scoped.reset();
  scoped.emplace();
  EXPECT_FALSE(PlayerPrefs::HasKey("first"));
  PlayerPrefs::SetInt("second", 2);
  // Reading through the world's own store proves that the write landed there and not merely
  // somewhere the facade can see.
  EXPECT_EQ(scoped->GetSystem<PreferenceStore>()->GetInt("second"), 2);
}

}  // namespace
