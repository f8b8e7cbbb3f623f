#pragma once
// TweenSlot: the pooled record behind every tween handle, one per tweener or sequence. The tween
// engine keeps slots in fixed blocks so a record never moves while its own setter or callback is
// running, even when that code makes new tweens. Internal to the tween module: game code uses
// the Tween and Sequence handles.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine::detail {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

enum class TweenKind : uint8_t { Tweener, Sequence };
// What a tweener drives; every kind keeps its numbers in the x.. lanes of a vec4, and a rotation
// keeps Euler degrees in xyz.
enum class ValueKind : uint8_t { Float, Vec2, Vec3, Vec4, Rotation };

template <class T>
struct Access {
  std::function<T()> get;  // empty for virtual tweens, whose start value is given
  std::function<void(T)> set;
};
using ValueAccess = std::variant<std::monostate, Access<float>, Access<glm::vec2>,
                                 Access<glm::vec3>, Access<glm::vec4>, Access<glm::quat>>;

// Which callbacks are set, so the frame loop tests one byte instead of five std::functions.
enum TweenCallbackBits : uint8_t {
  kOnStart = 1,
  kOnUpdate = 2,
  kOnStepComplete = 4,
  kOnComplete = 8,
  kOnKill = 16,
};

// One element of a sequence: a nested tween (by slot and serial) or a callback.
struct SequenceItem {
  double start = 0.0;
  double end = 0.0;
  uint32_t slot = kNoSlot;  // kNoSlot: a callback
  uint64_t serial = 0;
  std::function<void()> callback;
};

struct TweenSlot {
  // ---- Read every frame, in the order the frame loop reads them (the first three cache lines).
  int64_t bornFrame = 0;
  double position = 0.0;         // within the current loop, 0..duration
  double duration = 0.0;         // one loop
  double inverseDuration = 0.0;  // set at startup; multiplying beats dividing every frame
  glm::vec4 start{0.0f};
  glm::vec4 change{0.0f};
  int32_t completedLoops = 0;
  uint32_t gotoStamp = 0;  // bumped by every move, so a callback that moves the tween is noticed
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  TweenKind kind = TweenKind::Tweener;
  ValueKind valueKind = ValueKind::Float;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  uint8_t callbacks = 0;
  bool alive = false;
  bool playing = false;  // implies alive
  bool steady = false;   // a started top-level tweener: frames inside a loop take the short path
  bool delayComplete = true;
  bool unscaled = false;
  bool hasGuard = false;
  bool locked = false;  // advanced once or nested: delay, loops and nesting are fixed
  bool startupDone = false;
  bool playedOnce = false;
  bool complete = false;
  bool sequenced = false;
  bool autoKill = true;
  bool relative = false;
  bool startSet = false;
  ValueAccess access;

  // ---- Read at loop ends, by handles and group operations.
  uint64_t serial = 0;  // 0 while the slot is free; never reused by another tween
  double elapsedDelay = 0.0;
  double delay = 0.0;
  int32_t loops = 1;  // -1: endless
  uint32_t index = kNoSlot;
  uint32_t parent = kNoSlot;  // the sequence holding this tween
  glm::vec4 end{0.0f};
  const void* target = nullptr;
  Ref<Object> guard;  // when set, the tween dies quietly once this object is destroyed
  int intId = 0;
  bool hasIntId = false;
  std::string stringId;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;
  std::vector<SequenceItem> items;
  double lastInsertTime = 0.0;
};

}  // namespace engine::detail
