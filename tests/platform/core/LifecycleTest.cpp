#include <gtest/gtest.h>
#include "platform/core/World.h"
TEST(Smoke, Builds) { engine::World w; EXPECT_TRUE(engine::World::HasCurrent()); }
