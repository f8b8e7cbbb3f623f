#include "platform/device/Haptics.h"

#include "platform/core/Trace.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

// The first attached game controller, opened once and kept open: SDL owns it and closes it at
// SDL_Quit, and reopening it for every pulse would cost a device query each time.
SDL_GameController* AttachedController() {
  static SDL_GameController* controller = nullptr;
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  controller = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller = SDL_GameControllerOpen(i);
    if (controller) break;
  }
  return controller;
}

}  // namespace

HapticPattern Haptics::PatternOf(HapticTypes type) {
  // Lengths and strengths follow the phone patterns: impacts are one tap of rising strength,
  // the notification types a longer buzz.
  switch (type) {
    case HapticTypes::Selection:
      return {0x2000, 0x3000, 20};
    case HapticTypes::Success:
      return {0x5000, 0x7000, 60};
    case HapticTypes::Warning:
      return {0x7000, 0x6000, 80};
    case HapticTypes::Failure:
      return {0x9000, 0x8000, 120};
    case HapticTypes::LightImpact:
      return {0x3000, 0x5000, 30};
    case HapticTypes::MediumImpact:
      return {0x6000, 0xA000, 40};
    case HapticTypes::HeavyImpact:
      return {0xA000, 0xE000, 50};
    case HapticTypes::RigidImpact:
      return {0x4000, 0xFFFF, 25};
    case HapticTypes::SoftImpact:
      return {0x8000, 0x3000, 45};
    case HapticTypes::None:
      break;
  }
  return {};
}

bool Haptics::Play(HapticTypes type) {
  const HapticPattern pattern = PatternOf(type);
  if (pattern.milliseconds == 0) return false;
  trace::Emit("haptic");
  // Headless runs never start SDL, so this is also what keeps them free of device queries.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
  SDL_GameController* controller = AttachedController();
  if (!controller) return false;
  return SDL_GameControllerRumble(controller, pattern.lowFrequency, pattern.highFrequency,
                                  pattern.milliseconds) == 0;
}

}  // namespace engine
