#pragma once
// UnbuiltScreen: the guard of a screen whose layout lacks the control that ends it (the win
// screen's next-level button, the lose screen's retry). Such a screen would hold the game in its
// state for good, so it logs one warning and ends itself from the next frame's tween step, as a
// tap would: never from inside the state change that opened it.

#include "platform/core/Ref.h"

#include <functional>
#include <string_view>

namespace Qivo {

namespace detail {
// Logs `warning` under `tag` and runs `end` in the next frame's tween step.
void EndInTheNextFrame(std::string_view tag, std::string_view warning, std::function<void()> end);
}  // namespace detail

// Logs `warning` under `tag`, then calls `end` on `screen` in the next frame, unless the screen
// is gone by then.
template <class Screen>
void EndUnbuiltScreen(Screen& screen, std::string_view tag, std::string_view warning,
                      void (Screen::*end)()) {
  const engine::Ref<Screen> self(&screen);
  detail::EndInTheNextFrame(tag, warning, [self, end] {
    if (Screen* live = self.get()) (live->*end)();
  });
}

}  // namespace Qivo
