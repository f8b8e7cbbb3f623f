#pragma once
// TweenEngine: the world's tweens, sequences and delayed calls, advanced in frame step 5 (after
// Update and the routines, before LateUpdate). Game code reaches it through the Tweens facade
// and the handles; this interface is for them and the frame loop.
//
// Storage: a pool of slots in fixed blocks of 64, grown a block at a time and never moved, so a
// tween's setter or callback may make, kill or complete tweens (itself included) while it runs.
// Killed slots are released at the end of the next Advance, never while user code runs. The
// capacity (500 tweens and 50 sequences to start with) is a reserve, not a limit.
//
// Timing follows the library the game was tuned with: a tween made in frame N first advances in
// frame N+1 (so a zero-length tween completes there, after that frame's Update); the start value
// is read when the tween starts, after its delay; scaled tweens stand still while the time scale
// is 0, unscaled ones (and delayed calls, by default) keep going.

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSlot.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class World;

class TweenEngine {
 public:
  static constexpr int kDefaultTweenCapacity = 500;
  static constexpr int kDefaultSequenceCapacity = 50;

  explicit TweenEngine(World& world);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Frame step 5: moves every playing tween by its delta (scaled or unscaled).
  void Advance(float scaledDelta, float unscaledDelta);
  // Reserves room; never shrinks, and going past it only grows the pool.
  void SetCapacity(int tweens, int sequences);

  // A new playing tweener that will drive `access` towards `end` (vec4 lanes as ValueKind says).
  TweenHandle CreateTweener(detail::ValueKind kind, detail::ValueAccess access, glm::vec4 end,
                            float duration);
  TweenHandle CreateSequence();

  // The live slot a handle names, or null once its tween was killed.
  detail::TweenSlot* Find(const TweenHandle& handle);
  const detail::TweenSlot* Find(const TweenHandle& handle) const;

  // Operations behind the handles. Nested tweens ignore them: only their sequence is controlled.
  void Kill(const TweenHandle& handle, bool complete);
  void Complete(const TweenHandle& handle);
  void Rewind(const TweenHandle& handle);
  void Restart(const TweenHandle& handle);
  void Play(const TweenHandle& handle);
  void From(const TweenHandle& handle, bool relative);

  // Sequence building; misuse (a started sequence, a dead or already nested tween) logs a
  // warning and changes nothing.
  enum class Placement { At, End, WithLast };
  void Insert(const TweenHandle& sequence, const TweenHandle& tween, Placement placement,
              double atPosition = 0.0);
  void AppendInterval(const TweenHandle& sequence, double seconds);
  void InsertCallback(const TweenHandle& sequence, double atPosition,
                      std::function<void()> callback, bool append);

  // Group operations on top-level tweens; each returns how many tweens it affected.
  int KillAll(bool complete);
  int KillTarget(const void* target, bool complete);
  int KillId(int id, bool complete);
  int KillId(std::string_view id, bool complete);
  int CompleteTarget(const void* target);
  int RewindAll();
  int PauseAll();
  int PlayAll();
  bool IsTweening(const void* target) const;
  // Live tweens and sequences that are not nested in a sequence.
  int ActiveCount() const;
  int PlayingCount() const;

 private:
  enum class Mode { Update, Goto };

  detail::TweenSlot& Slot(uint32_t index) {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  const detail::TweenSlot& Slot(uint32_t index) const {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  detail::TweenSlot* FindSlot(uint32_t index, uint64_t serial);
  uint32_t AllocateSlot();
  void Reserve(uint32_t slots);
  detail::TweenSlot& NewSlot(detail::TweenKind kind);
  void KillSlot(detail::TweenSlot& slot, bool fireOnKill);
  void CompleteSlot(detail::TweenSlot& slot);
  bool RewindSlot(detail::TweenSlot& slot);
  void Collect();
  template <class Match, class Op>
  int ForEachTopLevel(Match&& match, Op&& op);
  int KillTarget(const void* target, bool complete, bool all);

  // Playback (TweenPlayback.cpp).
  bool StepWithinLoop(detail::TweenSlot& t, double dt);
  void Step(detail::TweenSlot& t, double dt);
  bool Startup(detail::TweenSlot& t);
  // Moves `t` to a loop and position; true when it completed and should auto-kill.
  bool Goto(detail::TweenSlot& t, double toPosition, int toLoops, Mode mode);
  void GotoNested(detail::TweenSlot& t, double to, bool forward, Mode mode);
  bool ApplyTweener(detail::TweenSlot& t, bool inverse);
  bool ApplySequence(detail::TweenSlot& s, double prevPosition, int prevLoops, int steps,
                     bool inverse, Mode mode);
  bool ApplyCycle(detail::TweenSlot& s, double from, double to, Mode mode, bool inverse,
                  bool prevInverse);
  void OnNestedFailed(detail::TweenSlot& s);
  // The target's current value, or false (logged) when it cannot be read.
  bool ReadValue(detail::TweenSlot& t, glm::vec4& out);
  // False (logged, tween killed quietly) when the setter threw.
  bool WriteValue(detail::TweenSlot& t, const glm::vec4& value);
  // Calls user code; an exception becomes a log line (the library's safe mode).
  static bool Call(const std::function<void()>& callback, const char* what);

  static constexpr uint32_t kChunkShift = 6;
  static constexpr uint32_t kChunkSize = 1u << kChunkShift;

  World& world_;
  std::vector<std::unique_ptr<detail::TweenSlot[]>> chunks_;
  uint32_t freshSlot_ = 0;        // the next never-used slot
  std::vector<uint32_t> free_;    // released slots, reused first
  std::vector<uint32_t> active_;  // top-level tweens in creation order (killed ones until Collect)
  std::vector<uint32_t> dead_;    // killed, released at the end of Advance
  bool dirty_ = false;
  bool advancing_ = false;
};

}  // namespace engine
