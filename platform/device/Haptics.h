#pragma once
// Haptics: the short vibration pulses a phone's haptics library plays. The desktop has no
// vibration motor, so a pulse becomes a rumble of the first attached game controller when SDL's
// game controller subsystem is up; with no controller (headless runs, most desktops) it is only
// written to the trace as {"ev":"haptic"}. Every pulse is traced either way, so a trace shows
// what the player would have felt. Main thread only.

#include <cstdint>

namespace engine {

// The pulse shapes of the haptics library, named as it names them.
enum class HapticTypes {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// One pulse as a controller plays it: motor strengths (0..65535) and length.
struct HapticPattern {
  uint16_t lowFrequency = 0;
  uint16_t highFrequency = 0;
  uint32_t milliseconds = 0;
};

struct Haptics {
  // The rumble that stands in for `type`; None is silent (zero length).
  static HapticPattern PatternOf(HapticTypes type);
  // Plays one pulse of `type` (None plays nothing and traces nothing). Returns true when a
  // controller rumbled, false when the pulse was only traced.
  static bool Play(HapticTypes type);
};

}  // namespace engine
