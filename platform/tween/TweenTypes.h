#pragma once
// The options a tween is configured with, shared by the handles and the tween engine.

#include <cstdint>

namespace engine {

// How a tween with several loops goes round: back to the start, there and back, or on from
// where the last loop ended (adding the same change again).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Rotation tweens: Fast takes the shortest way to the end angles (end angles above 360 are
// wrapped first); FastBeyond360 turns through the full difference of the Euler angles.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

}  // namespace engine
