/*
 * Checks in-place shuffling, random picking and removal, and an inclusive range test. The list
 * operations draw on two separate sources of chance: a shuffle takes its seed from the engine
 * clock, while picks follow the shared generator, which a test can seed itself. Tests that want a
 * different shuffle therefore step a frame between calls, and tests that want the same one make
 * their calls within a single frame.
 */
#include "support/EngineTest.h"

#include "services/ListExtention.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Qivo::ListExtention;

class ListExtentionTest : public test::EngineTest {};

TEST_F(ListExtentionTest, ShuffleOfTwoReachesBothOrdersAboutEvenly) {
  int swapped = 0;
  const int kRuns = 200;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<int> list{1, 2};
    ListExtention::Shuffle(list);
    ASSERT_TRUE(list == std::vector<int>({1, 2}) || list == std::vector<int>({2, 1}));
    if (list[0] == 2) ++swapped;
    StepFrames(1);  // a new clock reading, so a new seed
  }
  // Two equally likely orders give about 100 swaps in 200 runs. The open limits of 50 and 150
  // allow for chance but catch a shuffle that favours one order.
  EXPECT_GT(swapped, kRuns / 4);
  EXPECT_LT(swapped, kRuns * 3 / 4);
}

TEST_F(ListExtentionTest, ShuffleOfThreeReachesEveryPermutation) {
  std::set<std::vector<int>> seen;
  // Three elements have 3! = 6 orders. The loop stops as soon as all six have turned up; 300 tries
  // is only the upper limit.
  for (int i = 0; i < 300 && seen.size() < 6; ++i) {
    std::vector<int> list{1, 2, 3};
    ListExtention::Shuffle(list);
    seen.insert(list);
    StepFrames(1);
  }
  EXPECT_EQ(seen.size(), 6u);
}

// Unlike picking and removing, shuffling accepts an empty list and simply has nothing to swap.
TEST_F(ListExtentionTest, ShuffleLeavesShortListsUnchanged) {
  std::vector<std::string> one{"only"};
  ListExtention::Shuffle(one);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  std::vector<int> empty;
  ListExtention::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(ListExtentionTest, ShuffleIsSeededFromTheClock) {
  const std::vector<int> source{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> first = source;
  std::vector<int> second = source;
  ListExtention::Shuffle(first);
  ListExtention::Shuffle(second);
  // Same clock reading, same seed, same order; and it does not touch the shared generator.
  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, source);

  bool changed = false;
  // A new seed may by chance give the same order again, so up to five later frames are tried
  // before the test fails.
  for (int i = 0; i < 5 && !changed; ++i) {
    StepFrames(1);
    std::vector<int> later = source;
    ListExtention::Shuffle(later);
    changed = later != first;
  }
  EXPECT_TRUE(changed);
}

TEST_F(ListExtentionTest, ShuffleTimesRepeatsTheSingleShuffle) {
  const std::vector<int> source{0, 1, 2, 3, 4, 5, 6, 7};
  std::vector<int> twice = source;
  ListExtention::Shuffle(twice);
  // No frame is stepped between these calls, so they share one seed with the counted shuffle
  // below. Stepping the clock in between would make the two results incomparable.
  ListExtention::Shuffle(twice);
  std::vector<int> counted = source;
  ListExtention::Shuffle(counted, 2);
  EXPECT_EQ(counted, twice);

  // A count of zero or less means no pass at all, not an error.
  for (int times : {0, -3}) {
    std::vector<int> untouched = source;
    ListExtention::Shuffle(untouched, times);
    EXPECT_EQ(untouched, source) << times;
  }
}

TEST_F(ListExtentionTest, EmptyListsThrowWithTheirMessages) {
  std::vector<int> empty;
  try {
    ListExtention::RandomItem(empty);
    FAIL() << "RandomItem of an empty list returned";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Cannot select a random item from an empty list");
  }
  try {
    ListExtention::RemoveRandom(empty);
    FAIL() << "RemoveRandom of an empty list returned";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Cannot remove a random item from an empty list");
  }
}

TEST_F(ListExtentionTest, RemoveRandomOfOneElementEmptiesTheList) {
  std::vector<std::string> list{"knife"};
  EXPECT_EQ(ListExtention::RemoveRandom(list), "knife");
  EXPECT_TRUE(list.empty());
}

TEST_F(ListExtentionTest, RemoveRandomKeepsTheOthersInOrder) {
  std::vector<int> list{10, 20, 30, 40, 50};
  const int removed = ListExtention::RemoveRandom(list);
  std::vector<int> expected{10, 20, 30, 40, 50};
  // The values are distinct, so the returned value identifies the one removed position: taking out
  // 30 must leave 10, 20, 40, 50.
  expected.erase(std::find(expected.begin(), expected.end(), removed));
  EXPECT_EQ(list, expected);
}

TEST_F(ListExtentionTest, RandomPicksFollowTheSharedGenerator) {
  const std::vector<int> list{0, 1, 2, 3};
  const auto draw = [&] {
    std::vector<int> picks;
    for (int i = 0; i < 40; ++i) picks.push_back(ListExtention::RandomItem(list));
    return picks;
  };
  engine::Random::InitState(7);
  const std::vector<int> first = draw();
  engine::Random::InitState(7);
  EXPECT_EQ(draw(), first);
  // Forty picks from four values must hit every index, so an off-by-one that skips the first or
  // last element shows up here.
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2, 3}));
}

struct IsInCase {
  int value, minimum, maximum;
  bool inside;
};

class ListExtentionIsInTest : public ::testing::TestWithParam<IsInCase> {};

TEST_P(ListExtentionIsInTest, BothEndsAreInclusive) {
  const IsInCase& c = GetParam();
  EXPECT_EQ(ListExtention::IsIn(c.value, c.minimum, c.maximum), c.inside);
}

// The first case is a range of one value. The last has its bounds reversed: they are not swapped,
// so 3 is not in 5 to 1.
INSTANTIATE_TEST_SUITE_P(ListExtention, ListExtentionIsInTest,
                         ::testing::Values(IsInCase{5, 5, 5, true}, IsInCase{6, 1, 5, false},
                                           IsInCase{1, 1, 5, true}, IsInCase{5, 1, 5, true},
                                           IsInCase{0, 1, 5, false}, IsInCase{3, 5, 1, false}));

TEST(ListExtentionIsIn, WorksForAnyOrderedType) {
  EXPECT_TRUE(ListExtention::IsIn(std::string("b"), std::string("a"), std::string("c")));
  EXPECT_FALSE(ListExtention::IsIn(2.5f, 0.0f, 2.0f));
}

}  // namespace
