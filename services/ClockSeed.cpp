#include "services/ClockSeed.h"

#include "platform/core/World.h"

#include <chrono>

namespace Qivo {

uint32_t ClockSeed() {
  if (engine::World::HasCurrent()) {
    const double seconds = engine::World::Current().clock().realtimeSinceStartup();
    // Rounded so 1/60 s steps land on whole milliseconds the same way on every machine.
    return static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000.0 + 0.5));
  }
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

engine::RandomGenerator NewClockSeededGenerator() {
  return engine::RandomGenerator(ClockSeed());
}

}  // namespace Qivo
