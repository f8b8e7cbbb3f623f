#pragma once
// The level checker behind `knife --check-levels`: loads every level template, reports format
// errors, and proves each level winnable by finding a winning input with the headless game
// itself. A stored solution (assets/Levels/solutions/<n>.txt, an input script) is replayed
// first; only when it is missing or no longer wins does the search run and rewrite it. One line
// per level: level, result, taps, score. Non-zero exit when a level is broken or unsolved.
//
// Levels are checked side by side (`--jobs N`, one per core by default), each in a worker process
// of its own forked from the checker before any level ran: the engine's global state allows one
// game per process, and a fresh fork per level makes its search, its line and its stored
// solution the same whatever ran beside or before it. The lines come out in level order; a
// worker that crashes fails its level with an error line.

#include "platform/app/App.h"

namespace Qivo {

int CheckLevels(const engine::AppOptions& options, const engine::HeadlessRunFactory& makeRun);

}  // namespace Qivo
