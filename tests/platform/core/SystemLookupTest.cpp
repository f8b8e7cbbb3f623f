// World::GetSystem keeps its answers per class: they must follow systems added later, including
// a class asked for before it existed and a base class answered by a later, derived system.

#include "support/EngineTest.h"

#include "platform/core/World.h"

namespace {

struct Ticker : engine::FrameSystem {};
struct FastTicker : Ticker {};
struct Clocky : engine::FrameSystem {};

class SystemLookupTest : public test::EngineTest {};

TEST_F(SystemLookupTest, AnswersFollowSystemsAddedLater) {
  EXPECT_EQ(world.GetSystem<Ticker>(), nullptr);
  EXPECT_EQ(world.GetSystem<Ticker>(), nullptr) << "the remembered miss";
  FastTicker& fast = world.AddSystem<FastTicker>();
  EXPECT_EQ(world.GetSystem<Ticker>(), &fast) << "a base class finds the derived system";
  EXPECT_EQ(world.GetSystem<FastTicker>(), &fast);
  EXPECT_EQ(world.GetSystem<Clocky>(), nullptr);
  Clocky& clocky = world.AddSystem<Clocky>();
  EXPECT_EQ(world.GetSystem<Clocky>(), &clocky);
  Ticker& plain = world.AddSystem<Ticker>();
  EXPECT_EQ(world.GetSystem<Ticker>(), &fast) << "the first system of the class, as before";
  EXPECT_NE(&plain, &fast);
}

}  // namespace
