/*
 * Checks the shared helpers for numbers, random choice, list shuffling and network state. The pure
 * number helpers run through tables of cases, while the random ones use the engine fixture, since
 * the shuffle's order changes as frames are stepped. The network tests drive a process-wide
 * setting and read it back through the helper, so each case has to restore the setting for
 * whatever runs next.
 */
#include "support/EngineTest.h"

#include "platform/device/Reachability.h"
#include "services/CommonUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Qivo::CommonUtils;

struct DigitCase {
  int number, digit;
};

class CommonUtilsUnitDigitTest : public ::testing::TestWithParam<DigitCase> {};

// Numbers up to 10 come back unchanged, negative ones too. Above that the result runs from 1 to
// 10, so 25 gives 5, but 20 and 30 give 10 rather than 0.
TEST_P(CommonUtilsUnitDigitTest, AboveTenCyclesFromOneToTen) {
  EXPECT_EQ(CommonUtils::GetUnitDigit(GetParam().number), GetParam().digit) << GetParam().number;
}

INSTANTIATE_TEST_SUITE_P(CommonUtils, CommonUtilsUnitDigitTest,
                         ::testing::Values(DigitCase{0, 0}, DigitCase{9, 9}, DigitCase{10, 10},
                                           DigitCase{11, 1}, DigitCase{20, 10}, DigitCase{21, 1},
                                           DigitCase{25, 5}, DigitCase{30, 10}, DigitCase{100, 10},
                                           DigitCase{-7, -7}));

// maxIndex is exclusive: with a maximum of 3, index 2 is kept while 3 and 4 become 0. Only the
// upper end is checked, so -1 comes back as -1.
struct ClaimCase {
  int index, maxIndex, claimed;
};

class CommonUtilsClaimIndexTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(CommonUtilsClaimIndexTest, OutOfRangeFallsBackToZero) {
  const ClaimCase& c = GetParam();
  EXPECT_EQ(CommonUtils::ClaimIndex(c.index, c.maxIndex), c.claimed);
}

INSTANTIATE_TEST_SUITE_P(CommonUtils, CommonUtilsClaimIndexTest,
                         ::testing::Values(ClaimCase{3, 3, 0}, ClaimCase{2, 3, 2},
                                           ClaimCase{4, 3, 0}, ClaimCase{0, 0, 0},
                                           ClaimCase{0, 1, 0}, ClaimCase{-1, 3, -1}));

class CommonUtilsTest : public test::EngineTest {};

TEST_F(CommonUtilsTest, RandomWithEqualBoundsAlwaysGivesThatNumber) {
  for (int i = 0; i < 100; ++i) ASSERT_EQ(CommonUtils::Random(1, 1), 1);
}

TEST_F(CommonUtilsTest, RandomIncludesBothBounds) {
  std::set<int> seen;
  // With three equally likely values, 300 draws make missing one of them practically impossible.
  for (int i = 0; i < 300; ++i) seen.insert(CommonUtils::Random(0, 2));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(CommonUtilsTest, RandomizeListReordersACopy) {
  const std::vector<int> source{1, 2, 3, 4, 5, 6};
  const std::vector<int> first = CommonUtils::RandomizeList(source);
  EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Sorting the result must give the source back, which proves that no element was lost or
  // doubled.
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, source);
  // Seeded from the clock: the same frame gives the same order.
  EXPECT_EQ(CommonUtils::RandomizeList(source), first);

  // The set starts with the first order and can grow to 21. Six elements have 720 orders, so a few
  // repeats may happen by chance; the check below allows up to ten.
  std::set<std::vector<int>> orders{first};
  for (int i = 0; i < 20; ++i) {
    StepFrames(1);
    orders.insert(CommonUtils::RandomizeList(source));
  }
  EXPECT_GT(orders.size(), 10u);
  EXPECT_TRUE(CommonUtils::RandomizeList({}).empty());
}

struct ReachabilityCase {
  engine::NetworkReachability reachability;
  bool available;
};

// Reachability is process-wide; put the desktop default back after each case.
class CommonUtilsInternetTest : public ::testing::TestWithParam<ReachabilityCase> {
 protected:
  void TearDown() override {
    engine::Reachability::SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
};

TEST_P(CommonUtilsInternetTest, AnyKindOfNetworkCountsAsAvailable) {
  engine::Reachability::SetInternetReachability(GetParam().reachability);
  EXPECT_EQ(CommonUtils::InternetAvailable(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(
    CommonUtils, CommonUtilsInternetTest,
    ::testing::Values(
        ReachabilityCase{engine::NetworkReachability::NotReachable, false},
        ReachabilityCase{engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
        ReachabilityCase{engine::NetworkReachability::ReachableViaLocalAreaNetwork, true}));

// Nothing is set here, so the test relies on the default, or on the TearDown above having put it
// back.
TEST(CommonUtilsInternet, TheDesktopCountsAsOnline) {
  EXPECT_EQ(engine::Reachability::internetReachability(),
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(CommonUtils::InternetAvailable());
}

}  // namespace
