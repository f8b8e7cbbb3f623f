// The start screen's level markers: which group of levels they show, which markers read passed
// and playing, and the current one's larger scale.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/LevelProgress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Qivo::LevelProgress;

// A row of `count` markers, each with both icons shown and a stale number, as a scene might
// leave them before the first Show.
LevelProgress& MakeRow(int count) {
  // Woken once every marker is in place, as a scene builder's batch does.
  engine::World& world = engine::World::Current();
  world.BeginBatch();
  auto* row = engine::GameObject::Create("levelProgress")->AddComponent<LevelProgress>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* marker =
        engine::GameObject::Create("Item" + std::to_string(i), &row->gameObject());
    auto* number = engine::GameObject::Create("TextLevel", marker)->AddComponent<engine::Text>();
    number->SetText("?");
    row->items.push_back({
        .Item = marker,
        .IconPassed = engine::GameObject::Create("IconPassed", marker),
        .IconPlaying = engine::GameObject::Create("IconPlaying", marker),
        .TextLevel = number,
    });
  }
  world.EndBatch();
  return *row;
}

// What a row shows, marker by marker: its number, 'P' passed, '>' playing, '.' neither.
struct RowView {
  std::vector<std::string> numbers;
  std::string icons;
  std::vector<float> scales;
};

RowView Read(const LevelProgress& row) {
  RowView view;
  for (const LevelProgress::LevelItem& item : row.items) {
    view.numbers.push_back(item.TextLevel->text());
    const bool passed = item.IconPassed->activeSelf();
    const bool playing = item.IconPlaying->activeSelf();
    EXPECT_FALSE(passed && playing) << "a marker shows both icons";
    view.icons += passed ? 'P' : playing ? '>' : '.';
    const glm::vec3 scale = item.Item->transform().localScale();
    EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z) << "the scale is not uniform";
    view.scales.push_back(scale.x);
  }
  return view;
}

struct MarkerCase {
  int markers;
  int level;
  std::vector<std::string> numbers;
  std::string icons;
};
std::ostream& operator<<(std::ostream& out, const MarkerCase& c) {
  return out << c.markers << " markers, level " << c.level;
}

class LevelMarkersTest : public test::EngineTest,
                         public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(LevelMarkersTest, ShowTheCurrentGroupWithItsPassedAndPlayingLevels) {
  const MarkerCase& c = GetParam();
  LevelProgress& row = MakeRow(c.markers);
  row.Show(c.level);
  const RowView view = Read(row);
  EXPECT_EQ(view.numbers, c.numbers);
  EXPECT_EQ(view.icons, c.icons);
  for (size_t i = 0; i < view.scales.size(); ++i)
    EXPECT_FLOAT_EQ(view.scales[i], c.icons[i] == '>' ? 1.2f : 1.0f) << "marker " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, LevelMarkersTest,
    ::testing::Values(
        // Stored level 7 with five markers: the second group, two passed, the third playing.
        MarkerCase{5, 7, {"6", "7", "8", "9", "10"}, "PP>.."},
        // The first level of a group: nothing passed yet.
        MarkerCase{5, 5, {"6", "7", "8", "9", "10"}, ">...."},
        // The last level of a group: every other marker passed.
        MarkerCase{5, 9, {"6", "7", "8", "9", "10"}, "PPPP>"},
        MarkerCase{3, 0, {"1", "2", "3"}, ">.."}, MarkerCase{3, 41, {"40", "41", "42"}, "PP>"},
        // One marker: every level is a group of its own.
        MarkerCase{1, 12, {"13"}, ">"},
        // A stored level at INT_MAX: the group's last numbers stay at INT_MAX.
        MarkerCase{5,
                   2147483647,
                   {"2147483646", "2147483647", "2147483647", "2147483647", "2147483647"},
                   "PP>.."}));

class LevelProgressTest : public test::EngineTest {};

TEST_F(LevelProgressTest, AtCreationNoMarkerShowsAnIcon) {
  const RowView view = Read(MakeRow(4));
  EXPECT_EQ(view.icons, "....");
  EXPECT_EQ(view.numbers, (std::vector<std::string>{"?", "?", "?", "?"}))
      << "only Show writes the numbers";
}

TEST_F(LevelProgressTest, MovingToTheNextGroupClearsTheLastOne) {
  LevelProgress& row = MakeRow(5);
  row.Show(4);
  ASSERT_EQ(Read(row).icons, "PPPP>");
  row.Show(5);
  const RowView view = Read(row);
  EXPECT_EQ(view.icons, ">....");
  EXPECT_EQ(view.scales, (std::vector<float>{1.2f, 1.0f, 1.0f, 1.0f, 1.0f}))
      << "the marker that was playing is back at scale 1";
}

TEST_F(LevelProgressTest, AnEmptyRowOrAMarkerWithoutPartsIsSkipped) {
  MakeRow(0).Show(7);  // nothing to show, nothing to divide by
  auto* row = engine::GameObject::Create("bare")->AddComponent<LevelProgress>();
  engine::GameObject* marker = engine::GameObject::Create("Item", &row->gameObject());
  row->items.push_back({.Item = marker});
  row->items.push_back({});
  row->Show(1);
  EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.0f) << "the first marker is passed";
  row->Show(2);
  EXPECT_FLOAT_EQ(marker->transform().localScale().x, 1.2f);
}

}  // namespace
