/*
 * Checks the ranges and the repeatability of the seeded generator, then that the shared Random
 * facade can be reseeded. Seeds are fixed, so the statistical checks give the same result on each
 * run.
 */
#include "support/EngineTest.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomGenerator, IntegerRangeExcludesTheUpperBound) {
  engine::RandomGenerator rng(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(rng.Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(rng.Range(4, 4), 4);
  EXPECT_EQ(rng.Range(9, 2), 9);
}

TEST(RandomGenerator, FloatRangeStaysWithinBothEnds) {
  engine::RandomGenerator rng(3);
  // Each starts at the opposite end of the range, so the draws have to pull them apart to pass the
  // checks below.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = rng.Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomGenerator, SameSeedSameSequence) {
  engine::RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    const int x = a.Range(0, 1000000);
    EXPECT_EQ(x, b.Range(0, 1000000));
    differs |= x != c.Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
}

class RandomFacade : public test::EngineTest {};

TEST_F(RandomFacade, InitStateReseedsTheSharedGenerator) {
  engine::Random::InitState(5);
  // The wide range makes it very unlikely that two unrelated draws match by chance.
  const int first = engine::Random::Range(0, 1 << 30);
  engine::Random::InitState(5);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), first);
}

}  // namespace
