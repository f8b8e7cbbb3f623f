/*
 * Checks the product, sum and difference of two vectors; the values are exact in binary (0.5 * -6
 * = -3), so plain equality works.
 */
#include "services/Vector3Extention.h"

#include <gtest/gtest.h>

namespace {

using Qivo::Vector3Extention;

TEST(Vector3Extention, OperatesComponentByComponent) {
  const glm::vec3 a{2.0f, -3.0f, 0.5f};
  const glm::vec3 b{4.0f, 5.0f, -6.0f};
  EXPECT_EQ(Vector3Extention::Multiply(a, b), glm::vec3(8.0f, -15.0f, -3.0f));
  EXPECT_EQ(Vector3Extention::Plus(a, b), glm::vec3(6.0f, 2.0f, -5.5f));
  EXPECT_EQ(Vector3Extention::Minus(a, b), glm::vec3(-2.0f, -8.0f, 6.5f));
}

}  // namespace
