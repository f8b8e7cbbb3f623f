#pragma once
// Seeds for the short-lived generators of the list shuffles: like a tick count, the milliseconds
// of real time since start-up. Headless runs feed the clock exactly 1/60 s a frame, so a seeded
// run shuffles the same way every time; two shuffles in the same millisecond (the same frame)
// come out in the same order.

#include "platform/core/Random.h"

#include <cstdint>

namespace Qivo {

// Milliseconds of the current world's real time (the process's steady clock when no world runs).
uint32_t ClockSeed();

// A new generator seeded with ClockSeed(); each call starts over from the clock.
engine::RandomGenerator NewClockSeededGenerator();

}  // namespace Qivo
