// TweenEngine: the pool and the operations behind the handles and the Tweens facade. The frame
// step and how one tween or sequence moves live in TweenPlayback.cpp.

#include "platform/tween/TweenEngine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cassert>
#include <exception>
#include <string>

namespace engine {

namespace {
// Process-wide, so a handle kept from one world never names a tween of the next one.
uint64_t lastSerial = 0;
}  // namespace

using detail::TweenKind;
using detail::TweenSlot;

TweenEngine::TweenEngine(World& world) : world_(world) {
  SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
}

TweenEngine::~TweenEngine() = default;

// Tweens and sequences share one pool, so the two counts are simply added, negatives as 0. The
// defaults give 550 slots, which Reserve rounds up to 9 blocks of 64, or 576.
void TweenEngine::SetCapacity(int tweens, int sequences) {
  const uint32_t slots = static_cast<uint32_t>(std::max(0, tweens) + std::max(0, sequences));
  Reserve(slots);
  active_.reserve(slots);
  free_.reserve(slots);
  dead_.reserve(slots);
}

// Adds whole blocks until `slots` fit. Growing chunks_ moves the block pointers but not the
// blocks, so references to slots stay valid.
void TweenEngine::Reserve(uint32_t slots) {
  while (chunks_.size() * kChunkSize < slots)
    chunks_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
}

// Takes the most recently released slot first, then a never-used one, adding a block when those
// run out. freshSlot_ is also the upper bound FindSlot checks an index against.
uint32_t TweenEngine::AllocateSlot() {
  if (!free_.empty()) {
    const uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  if (freshSlot_ >= chunks_.size() * kChunkSize) Reserve(freshSlot_ + 1);
  return freshSlot_++;
}

// Sets just the fields that differ from a default TweenSlot. This relies on Collect having swapped
// a default slot into the place of a released one.
TweenSlot& TweenEngine::NewSlot(TweenKind kind) {
  const uint32_t index = AllocateSlot();
  TweenSlot& slot = Slot(index);
  slot.index = index;
  // Incremented before use, so the first serial is 1 and 0 stays reserved for empty handles.
  slot.serial = ++lastSerial;
  slot.bornFrame = world_.clock().frameCount();
  slot.kind = kind;
  slot.alive = true;
  slot.playing = true;
  if (kind == TweenKind::Sequence) slot.ease = Ease::Linear;
  // May reallocate active_, so a loop that runs user code must walk the list by index, as
  // ForEachTopLevel does.
  active_.push_back(index);
  return slot;
}

TweenHandle TweenEngine::CreateTweener(detail::ValueKind kind, detail::ValueAccess access,
                                       glm::vec4 end, float duration) {
  TweenSlot& slot = NewSlot(TweenKind::Tweener);
  slot.valueKind = kind;
  slot.access = std::move(access);
  slot.end = end;
  // A negative or NaN duration becomes 0.
  slot.duration = std::max(0.0f, duration);
  return TweenHandle(slot.index, slot.serial);
}

TweenHandle TweenEngine::CreateSequence() {
  TweenSlot& slot = NewSlot(TweenKind::Sequence);
  return TweenHandle(slot.index, slot.serial);
}

// The bound check comes before Slot() so that no block outside the pool is indexed. The serial
// rejects handles to a slot's earlier tween, and `alive` rejects one that was killed but not yet
// released. Serial 0 covers empty handles and the callback items of a sequence.
TweenSlot* TweenEngine::FindSlot(uint32_t index, uint64_t serial) {
  if (serial == 0 || index >= freshSlot_) return nullptr;
  TweenSlot& slot = Slot(index);
  return slot.serial == serial && slot.alive ? &slot : nullptr;
}

TweenSlot* TweenEngine::Find(const TweenHandle& handle) {
  return FindSlot(handle.slot_, handle.serial_);
}

const TweenSlot* TweenEngine::Find(const TweenHandle& handle) const {
  return const_cast<TweenEngine*>(this)->FindSlot(handle.slot_, handle.serial_);
}

// ---- Frame -------------------------------------------------------------------------------

void TweenEngine::Collect() {
  if (!dirty_) return;
  dirty_ = false;
  // Also drops tweens that were nested since the last pass; their slots stay in use and are
  // reached through the parent's items.
  std::erase_if(active_, [this](uint32_t index) {
    const TweenSlot& slot = Slot(index);
    return !slot.alive || slot.sequenced;
  });
  // Index loop: releasing a callback may run a destructor that kills more tweens.
  for (size_t i = 0; i < dead_.size(); ++i) {
    const uint32_t index = dead_[i];
    // The old contents move into a local that is destroyed at the end of the iteration, after the
    // slot is reset and listed as free. A destructor that makes a tween can therefore reuse this
    // slot without meeting leftovers.
    TweenSlot released;
    std::swap(released, Slot(index));
    free_.push_back(index);
  }
  dead_.clear();
}

// ---- Single-tween operations -------------------------------------------------------------

void TweenEngine::KillSlot(TweenSlot& slot, bool fireOnKill) {
  if (!slot.alive) return;
  slot.alive = false;
  slot.playing = false;
  dead_.push_back(slot.index);
  dirty_ = true;
  if (fireOnKill && (slot.callbacks & detail::kOnKill)) Call(slot.onKill, "OnKill");
  for (size_t i = 0; i < slot.items.size(); ++i) {
    if (TweenSlot* nested = FindSlot(slot.items[i].slot, slot.items[i].serial))
      KillSlot(*nested, fireOnKill);
  }
}

// Skips what is left of the delay and jumps to the end. With a duration of 0.5 and 2 loops the
// target is position 0.5 with 2 loops completed. Endless and already complete tweens are left
// alone.
void TweenEngine::CompleteSlot(TweenSlot& slot) {
  if (slot.loops == -1 || slot.complete) return;
  slot.delayComplete = true;
  slot.elapsedDelay = slot.delay;
  const bool finished = Goto(slot, slot.duration, slot.loops, Mode::Goto);
  // User code run by Goto may have killed the tween; the slot is still readable because release
  // waits for Collect.
  if (!slot.alive) return;
  slot.playing = false;
  // Without auto-kill the tween stays alive, paused at its end, ready for Rewind or Restart.
  if (finished) KillSlot(slot, true);
}

// Leaves the tween paused and returns whether there was anything to rewind, which RewindAll
// counts. A tween that has not started yet also goes through Goto and counts as rewound.
bool TweenEngine::RewindSlot(TweenSlot& slot) {
  slot.playing = false;
  bool rewound = false;
  if (slot.delay > 0.0) {
    rewound = slot.elapsedDelay > 0.0;
    slot.elapsedDelay = 0.0;
    slot.delayComplete = false;
  }
  if (slot.position > 0.0 || slot.completedLoops > 0 || !slot.startupDone) {
    rewound = true;
    Goto(slot, 0.0, 0, Mode::Goto);
  }
  return rewound;
}

void TweenEngine::Kill(const TweenHandle& handle, bool complete) {
  TweenSlot* slot = Find(handle);
  if (!slot || slot->sequenced) return;
  if (complete) CompleteSlot(*slot);
  // Does nothing if CompleteSlot already auto-killed the tween, so OnKill fires once. An endless
  // tween skips completion and is simply killed here.
  KillSlot(*slot, true);
}

void TweenEngine::Complete(const TweenHandle& handle) {
  if (TweenSlot* slot = Find(handle); slot && !slot->sequenced) CompleteSlot(*slot);
}

void TweenEngine::Rewind(const TweenHandle& handle) {
  if (TweenSlot* slot = Find(handle); slot && !slot->sequenced) RewindSlot(*slot);
}

void TweenEngine::Restart(const TweenHandle& handle) {
  TweenSlot* slot = Find(handle);
  if (!slot || slot->sequenced) return;
  RewindSlot(*slot);
  // RewindSlot can end in a kill, for instance when the target's setter throws, and a dead slot
  // must not be set playing.
  if (slot->alive) slot->playing = true;
}

void TweenEngine::Play(const TweenHandle& handle) {
  TweenSlot* slot = Find(handle);
  if (slot && !slot->sequenced && !slot->complete) slot->playing = true;
}

// Swaps the ends using the value read now, not when the tween starts. With a current value of 1
// and a given end of 5 it runs from 5 to 1, or from 6 to 1 when relative.
void TweenEngine::From(const TweenHandle& handle, bool relative) {
  TweenSlot* slot = Find(handle);
  if (!slot || slot->kind != TweenKind::Tweener || slot->locked || slot->startupDone) return;
  glm::vec4 current;
  if (!ReadValue(*slot, current)) return;
  const glm::vec4 given = slot->end;
  slot->end = current;
  slot->start = relative ? current + given : given;
  slot->startSet = true;
  // The offset is already part of `start`, so it must not be applied again.
  slot->relative = false;
  WriteValue(*slot, slot->start);
}

// ---- Sequence building -------------------------------------------------------------------

namespace {
// A sequence takes elements only until it first advances, as the library's do.
TweenSlot* OpenSequence(TweenSlot* sequence) {
  if (!sequence || sequence->kind != TweenKind::Sequence) {
    LogWarning("Tween", "cannot add to a sequence that was killed");
    return nullptr;
  }
  if (sequence->locked || sequence->startupDone) {
    LogWarning("Tween", "a sequence takes no new elements once it has started");
    return nullptr;
  }
  return sequence;
}
}  // namespace

// Checks everything before changing anything, then works out the tween's place and hands control
// of it to the sequence.
void TweenEngine::Insert(const TweenHandle& sequence, const TweenHandle& tween, Placement placement,
                         double atPosition) {
  TweenSlot* s = OpenSequence(Find(sequence));
  if (!s) return;
  TweenSlot* t = Find(tween);
  if (!t) {
    LogWarning("Tween", "cannot add a killed tween to a sequence");
    return;
  }
  assert(t != s && "a sequence cannot hold itself");
  if (t == s) return;
  if (t->sequenced) {
    LogWarning("Tween", "this tween already belongs to a sequence");
    return;
  }
  if (t->locked || t->startupDone) {
    LogWarning("Tween", "a tween that has started cannot join a sequence");
    return;
  }
  // The nested tween's delay becomes part of its place on the sequence's timeline.
  double position = std::max(0.0, atPosition);
  if (placement == Placement::End) position = s->duration;
  if (placement == Placement::WithLast) position = s->lastInsertTime;
  position += t->delay;
  // Includes the delay, so a later WithLast lines up with the delayed start. After a 1 s tween at
  // 0, joining a 2 s tween with a 0.5 s delay puts it at 0.5 to 2.5; the next WithLast starts at
  // 0.5 and the next End at 2.5.
  s->lastInsertTime = position;
  if (t->loops == -1) {
    LogWarning("Tween", "endless loops are not allowed inside a sequence: playing one loop");
    // A count of -1 would put the item's end before its start in the sum below.
    t->loops = 1;
  }
  t->sequenced = true;
  t->locked = true;
  t->playing = false;
  t->parent = s->index;
  t->autoKill = false;
  // The delay now lives in `position`; keeping it here as well would count it twice.
  t->delay = 0.0;
  t->elapsedDelay = 0.0;
  t->delayComplete = true;
  const double end = position + t->duration * t->loops;
  // Stores index and serial instead of a pointer, so FindSlot can tell when the nested tween is
  // gone.
  s->items.push_back({position, end, t->index, t->serial, {}});
  if (end > s->duration) s->duration = end;
  dirty_ = true;  // drops the nested tween from the top-level list
}

// Adds no item, just length. On a 1 s sequence, 0.5 s moves the end to 1.5, while a following
// WithLast starts at 1, where the gap begins.
void TweenEngine::AppendInterval(const TweenHandle& sequence, double seconds) {
  TweenSlot* s = OpenSequence(Find(sequence));
  if (!s) return;
  s->lastInsertTime = s->duration;
  s->duration += std::max(0.0, seconds);
}

void TweenEngine::InsertCallback(const TweenHandle& sequence, double atPosition,
                                 std::function<void()> callback, bool append) {
  TweenSlot* s = OpenSequence(Find(sequence));
  if (!s) return;
  const double position = append ? s->duration : std::max(0.0, atPosition);
  s->lastInsertTime = position;
  // A callback is an item of zero length with no slot and serial 0, which FindSlot never resolves,
  // so KillSlot passes over it.
  s->items.push_back({position, position, detail::kNoSlot, 0, std::move(callback)});
  // A callback placed past the end stretches the sequence to reach it.
  if (position > s->duration) s->duration = position;
}

// ---- Group operations --------------------------------------------------------------------

template <class Match, class Op>
int TweenEngine::ForEachTopLevel(Match&& match, Op&& op) {
  int affected = 0;
  // A snapshot of the count: tweens made by callbacks meanwhile are left alone.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenSlot& slot = Slot(active_[i]);
    // Tested at each step, not up front, because an earlier callback may have killed or nested
    // this tween. Such entries stay listed until Collect.
    if (!slot.alive || slot.sequenced || !match(slot)) continue;
    if (op(slot)) ++affected;
  }
  return affected;
}

int TweenEngine::KillAll(bool complete) {
  // With `all` set the target is not compared, so the null here matches everything at top level.
  return KillTarget(nullptr, complete, /*all=*/true);
}

int TweenEngine::KillTarget(const void* target, bool complete, bool all) {
  return ForEachTopLevel([&](const TweenSlot& s) { return all || s.target == target; },
                         [&](TweenSlot& s) {
                           if (complete) CompleteSlot(s);
                           KillSlot(s, true);
                           return true;
                         });
}

int TweenEngine::KillTarget(const void* target, bool complete) {
  // A null target would match the tweens whose own target is null.
  if (!target) return 0;
  return KillTarget(target, complete, false);
}

int TweenEngine::KillId(int id, bool complete) {
  // hasIntId keeps a search for 0 from matching tweens that were given no id.
  return ForEachTopLevel([&](const TweenSlot& s) { return s.hasIntId && s.intId == id; },
                         [&](TweenSlot& s) {
                           if (complete) CompleteSlot(s);
                           KillSlot(s, true);
                           return true;
                         });
}

int TweenEngine::KillId(std::string_view id, bool complete) {
  // An empty id would match the tweens that have no string id.
  if (id.empty()) return 0;
  return ForEachTopLevel([&](const TweenSlot& s) { return s.stringId == id; },
                         [&](TweenSlot& s) {
                           if (complete) CompleteSlot(s);
                           KillSlot(s, true);
                           return true;
                         });
}

int TweenEngine::CompleteTarget(const void* target) {
  if (!target) return 0;
  return ForEachTopLevel([&](const TweenSlot& s) { return s.target == target; },
                         [&](TweenSlot& s) {
                           // Repeats CompleteSlot's own test, since that returns nothing and
                           // tweens it skips must not be counted.
                           if (s.loops == -1 || s.complete) return false;
                           CompleteSlot(s);
                           return true;
                         });
}

int TweenEngine::RewindAll() {
  return ForEachTopLevel([](const TweenSlot&) { return true; },
                         [&](TweenSlot& s) { return RewindSlot(s); });
}

int TweenEngine::PauseAll() {
  return ForEachTopLevel([](const TweenSlot& s) { return s.playing; },
                         [](TweenSlot& s) {
                           s.playing = false;
                           return true;
                         });
}

int TweenEngine::PlayAll() {
  // Also resumes tweens that were paused one by one, not just those stopped by PauseAll.
  return ForEachTopLevel([](const TweenSlot& s) { return !s.playing && !s.complete; },
                         [](TweenSlot& s) {
                           s.playing = true;
                           return true;
                         });
}

// Paused tweens, and complete ones kept without auto-kill, count too.
bool TweenEngine::IsTweening(const void* target) const {
  if (!target) return false;
  for (uint32_t index : active_) {
    const TweenSlot& s = Slot(index);
    if (s.alive && !s.sequenced && s.target == target) return true;
  }
  return false;
}

// Counts by scanning, because active_ may still hold killed and newly nested tweens until Collect.
int TweenEngine::ActiveCount() const {
  int count = 0;
  for (uint32_t index : active_) {
    const TweenSlot& s = Slot(index);
    if (s.alive && !s.sequenced) ++count;
  }
  return count;
}

int TweenEngine::PlayingCount() const {
  int count = 0;
  // Needs no check for dead or nested entries: KillSlot and Insert both clear `playing`.
  for (uint32_t index : active_)
    if (Slot(index).playing) ++count;
  return count;
}

// Stops exceptions here so that one failing callback cannot cut short the engine's work, such as
// KillSlot going on to the nested tweens. Returns false if the callback threw.
bool TweenEngine::Call(const std::function<void()>& callback, const char* what) {
  try {
    callback();
    return true;
  } catch (const std::exception& e) {
    LogWarning("Tween", std::string(what) + " threw: " + e.what());
  } catch (...) {
    LogWarning("Tween", std::string(what) + " threw");
  }
  return false;
}

}  // namespace engine
