#pragma once
// LevelCalls: the delayed calls that belong to the level being played (the knife's win 0.6 s
// after it reaches a goal). They die with their level: loading, replaying or skipping a level
// cancels every one still pending, so a call scheduled on one level never acts on the next.

#include "platform/tween/Tween.h"

#include <functional>

namespace Qivo::LevelCalls {

// Calls `action` once after `seconds` of real time (the game's time scale does not stretch it),
// unless the level is gone first.
engine::Tween After(float seconds, std::function<void()> action);
// Drops every pending call of the level without running it; returns how many there were.
int CancelAll();

}  // namespace Qivo::LevelCalls
