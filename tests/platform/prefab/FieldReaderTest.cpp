// The value conversions templates are written with.

#include "platform/prefab/FieldReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace test::prefab {
namespace {

using engine::FieldReader;
using Json = nlohmann::json;

TEST(TemplateFieldTest, ColoursReadAsHexOrChannelLists) {
  struct Case {
    const char* json;
    bool ok;
    glm::vec4 colour;
  };
  // A missing alpha reads as 1. The hex byte 80 is 128 / 255, about 0.50196, which the tolerance
  // of 1e-6 keeps apart from the 0.5 of the list form.
  const Case cases[] = {
      {R"("#ff8000")", true, {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {R"("#FF800040")", true, {1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}},
      {"[1, 0.5, 0]", true, {1.0f, 0.5f, 0.0f, 1.0f}},
      {"[1, 0.5, 0, 0.25]", true, {1.0f, 0.5f, 0.0f, 0.25f}},
      {R"("#ff80")", false, {}},
      {R"("ff8000")", false, {}},
      {R"("#gg8000")", false, {}},
      {"[255, 128, 0]", false, {}},  // channels run from 0 to 1
      {"[1, 0]", false, {}},
      {"16711680", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Starting from -1, which no valid colour holds, shows up a channel that Convert left
    // unwritten.
    glm::vec4 out(-1.0f);
    std::string error;
    EXPECT_EQ(FieldReader::Convert(Json::parse(c.json), out, error), c.ok) << error;
    if (c.ok) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.colour[i], 1e-6f);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(TemplateFieldTest, NumbersKeepTheirKinds) {
  std::string error;
  int whole = 0;
  EXPECT_TRUE(FieldReader::Convert(Json(-3), whole, error));
  EXPECT_EQ(whole, -3);
  EXPECT_FALSE(FieldReader::Convert(Json(2.0), whole, error));  // a float is not a count
  // 2 to the power 40 does not fit an int and must be refused rather than cut down to its low
  // bits.
  EXPECT_FALSE(FieldReader::Convert(Json(int64_t{1} << 40), whole, error));
  EXPECT_FALSE(FieldReader::Convert(Json(true), whole, error));
  float real = 0.0f;
  // Whole numbers may widen to float, though a float is refused as an int even when it is 2.0.
  EXPECT_TRUE(FieldReader::Convert(Json(7), real, error));
  EXPECT_FLOAT_EQ(real, 7.0f);
  // 1e300 is a valid double but far beyond the largest float, about 3.4e38.
  EXPECT_FALSE(FieldReader::Convert(Json(1e300), real, error));
  EXPECT_FALSE(FieldReader::Convert(Json("1"), real, error));
  bool flag = false;
  EXPECT_FALSE(FieldReader::Convert(Json(1), flag, error));
  std::vector<std::string> names;
  EXPECT_TRUE(FieldReader::Convert(Json::parse(R"(["a", "b"])"), names, error));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  // One element of the wrong kind fails the whole list.
  EXPECT_FALSE(FieldReader::Convert(Json::parse(R"(["a", 1])"), names, error));
}

}  // namespace
}  // namespace test::prefab
