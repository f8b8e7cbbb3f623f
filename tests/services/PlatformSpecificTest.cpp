/*
 * Checks a value that is chosen by the running platform, and the JSON form of its Android and iOS
 * pair. The choice is made from the platform set on the test world and is read both through the
 * base class and through the typed getter, which must agree.
 */
#include "support/EngineTest.h"

#include "services/JsonUtils.h"
#include "services/PlatformSpecific.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using engine::RuntimePlatform;
using Qivo::PlatformSpecificString;
using Qivo::PlatformSpecificStrings;

struct PlatformCase {
  RuntimePlatform platform;
  const char* expected;
};

class PlatformSpecificTest : public test::EngineTest,
                             public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(PlatformSpecificTest, AndroidGetsItsOwnValueEveryOtherPlatformTheIosOne) {
  world.app().platform = GetParam().platform;
  PlatformSpecificString key;
  key.android = "android-key";
  key.ios = "ios-key";
  const Qivo::Wrapper& wrapped = key;
  // The any_cast throws if the wrapper holds any type other than std::string, such as a plain
  // character pointer, so the stored type is checked too.
  EXPECT_EQ(std::any_cast<std::string>(wrapped.value()), GetParam().expected);
  EXPECT_EQ(key.Get(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PlatformSpecific, PlatformSpecificTest,
                         ::testing::Values(PlatformCase{RuntimePlatform::Android, "android-key"},
                                           PlatformCase{RuntimePlatform::IPhonePlayer, "ios-key"},
                                           PlatformCase{RuntimePlatform::LinuxPlayer, "ios-key"}));

TEST(PlatformSpecificJson, ReadsBothMembersAndKeepsDefaultsForMissingOnes) {
  // A JSON null counts like a missing member: the list stays empty and nothing throws.
  const auto keys = Qivo::JsonUtils::DeserializeObject<PlatformSpecificStrings>(
      R"({"android":["a1","a2"],"ios":null})");
  EXPECT_EQ(keys.android, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_TRUE(keys.ios.empty());

  PlatformSpecificString key;
  key.android = "a";
  key.ios = "i";
  EXPECT_EQ(Qivo::JsonUtils::SerializeObject(key), R"({"android":"a","ios":"i"})");
  const auto read = Qivo::JsonUtils::DeserializeObject<PlatformSpecificString>(R"({"ios":"only"})");
  EXPECT_EQ(read.android, "");
  EXPECT_EQ(read.ios, "only");
}

}  // namespace
