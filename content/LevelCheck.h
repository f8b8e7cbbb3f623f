#pragma once
// The level checker behind `knife --check-levels`: loads every level template, reports format
// errors, and proves each level winnable by finding a winning input with the headless game
// itself. A stored solution (assets/Levels/solutions/<n>.txt, an input script) is replayed
// first; only when it is missing or no longer wins does the search run and rewrite it. One line
// per level: level, result, taps, score. Non-zero exit when a level is broken or unsolved.

#include "platform/app/App.h"

namespace Qivo {

int CheckLevels(const engine::AppOptions& options, const engine::HeadlessRunFactory& makeRun);

}  // namespace Qivo
