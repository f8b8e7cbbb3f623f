// Saturating arithmetic at the edges of int, where a stored counter may already be.

#include "platform/core/Saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SaturatingAddTest, AddsExactlyInsideIntAndHoldsAtItsEdges) {
  struct Case {
    int a, b, sum;
  };
  // Only the true sum decides whether to clamp, not the size of the operands: kMax + kMin is
  // exactly -1, and kMin + 1 - 1 lands on the edge without passing it.
  for (const Case& c : {Case{2, 3, 5}, Case{-7, 3, -4}, Case{kMax - 1, 1, kMax},
                        Case{kMax, 1, kMax}, Case{kMax, kMax, kMax}, Case{kMin, -1, kMin},
                        Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}, Case{kMin + 1, -1, kMin}})
    EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(SaturatingMulTest, MultipliesExactlyInsideIntAndHoldsAtItsEdges) {
  struct Case {
    int a, b, product;
  };
  // kMin * -1 is 2147483648, one more than int can hold, so it stops at kMax. For -2 * kMax the
  // sign of the product picks the lower edge.
  for (const Case& c : {Case{12, 3, 36}, Case{-4, 5, -20}, Case{kMax, 1, kMax}, Case{kMax, 2, kMax},
                        Case{50, kMax, kMax}, Case{-2, kMax, kMin}, Case{kMin, -1, kMax},
                        Case{kMin, 2, kMin}, Case{0, kMin, 0}})
    EXPECT_EQ(engine::SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
}

TEST(SaturatingIntTest, TruncatesTowardZeroAndHoldsOutOfRangeValuesAtTheEdges) {
  struct Case {
    double value;
    int expected;
  };
  // A float cannot represent kMax and rounds it up to 2147483648, already out of range, so it must
  // clamp like the literal before it. NaN has no nearest edge and gives 0.
  for (const Case& c : {Case{349.94, 349}, Case{-2.7, -2}, Case{2147483648.0, kMax},
                        Case{static_cast<double>(static_cast<float>(kMax)), kMax},
                        Case{-1e30, kMin}, Case{std::nan(""), 0}})
    EXPECT_EQ(engine::SaturatingInt(c.value), c.expected) << c.value;
}

}  // namespace
