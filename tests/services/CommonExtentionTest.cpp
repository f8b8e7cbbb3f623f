/*
 * Checks three small helpers: matching an object's layer by name, turning a small number into an
 * English word, and upper-casing the first character of a text. The layer tests need an engine
 * world, because the fixture names a layer in it before each test and the objects are then
 * compared against that name. The other tests call the helpers directly with no set-up. For bad
 * text input the tests look at the error's type, parameter name and message, and they keep null
 * and empty apart as two different errors.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "services/CommonExtention.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Qivo::CommonExtention;

class CommonExtentionTest : public test::EngineTest {
 protected:
  // Layer 9 gets its name here, before an object uses it; without this, the lookup by name in the
  // test would not find layer 9.
  void SetUp() override { world.layers().SetName(9, "ObstacleTrigger"); }
};

TEST_F(CommonExtentionTest, CompareLayerMatchesTheNamedLayerNumber) {
  engine::GameObject* trigger = engine::GameObject::Create("Trigger");
  trigger->SetLayer(9);
  EXPECT_TRUE(CommonExtention::CompareLayer(*trigger, "ObstacleTrigger"));
  EXPECT_FALSE(CommonExtention::CompareLayer(*trigger, "Default"));

  // No layer is set on this one, so it shows that a new object starts on Default.
  engine::GameObject* plain = engine::GameObject::Create("Plain");
  EXPECT_TRUE(CommonExtention::CompareLayer(*plain, "Default"));
  EXPECT_FALSE(CommonExtention::CompareLayer(*plain, "ObstacleTrigger"));
  // An unknown name is layer -1, which no object is on.
  EXPECT_FALSE(CommonExtention::CompareLayer(*plain, "NoSuchLayer"));
  EXPECT_FALSE(CommonExtention::CompareLayer(*plain, ""));
}

struct EngCase {
  int number;
  const char* text;
};

class CommonExtentionEngTest : public ::testing::TestWithParam<EngCase> {};

TEST_P(CommonExtentionEngTest, OnlyOneToThreeHaveWords) {
  EXPECT_EQ(CommonExtention::ToEngString(GetParam().number), GetParam().text);
}

// The values 0 and 4 sit right outside the range 1 to 3 on either side, and -1 covers negative
// numbers.
INSTANTIATE_TEST_SUITE_P(CommonExtention, CommonExtentionEngTest,
                         ::testing::Values(EngCase{1, "One"}, EngCase{2, "Two"},
                                           EngCase{3, "Three"}, EngCase{4, ""}, EngCase{0, ""},
                                           EngCase{-1, ""}));

TEST(CommonExtentionFirstChar, UpperCasesOnlyTheFirstCharacter) {
  EXPECT_EQ(CommonExtention::FirstCharToUpper("shop item"), "Shop item");
  EXPECT_EQ(CommonExtention::FirstCharToUpper("a"), "A");
  EXPECT_EQ(CommonExtention::FirstCharToUpper("Already"), "Already");
  EXPECT_EQ(CommonExtention::FirstCharToUpper("3rd place"), "3rd place");
  EXPECT_EQ(CommonExtention::FirstCharToUpper(std::string("knife")), "Knife");
}

TEST(CommonExtentionFirstChar, NullIsAnArgumentNullErrorNamingInput) {
  // A typed variable makes the argument a const char*, the same type a string literal decays to.
  const char* nothing = nullptr;
  try {
    CommonExtention::FirstCharToUpper(nothing);
    FAIL() << "null input returned";
  } catch (const Qivo::ArgumentNullError& error) {
    EXPECT_EQ(error.paramName(), "input");
    EXPECT_NE(std::string(error.what()).find("input"), std::string::npos) << error.what();
  }
}

TEST(CommonExtentionFirstChar, EmptyIsAnArgumentErrorWithItsMessage) {
  // Two rounds, one for each argument form: std::string first, then a C string. Both must fail in
  // the same way.
  for (const bool asStdString : {false, true}) {
    try {
      if (asStdString) {
        CommonExtention::FirstCharToUpper(std::string());
      } else {
        CommonExtention::FirstCharToUpper("");
      }
      FAIL() << "empty input returned";
    } catch (const Qivo::ArgumentNullError&) {
      // Handlers are tried in order, so the null error has to be listed before the general one to
      // be told apart from it.
      FAIL() << "empty input is not a null input";
    } catch (const Qivo::ArgumentError& error) {
      EXPECT_STREQ(error.what(), "input cannot be empty");
      EXPECT_EQ(error.paramName(), "input");
    }
  }
}

}  // namespace
