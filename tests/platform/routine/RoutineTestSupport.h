#pragma once
// Test-only pieces for the routine tests: a journal of what happened in which frame, a component
// that records its per-frame hooks and runs a test's code in its next Update, a render system that
// notes where rendering falls, a sentinel that counts routine frames being destroyed, and a
// fixture holding the journal and the counters.

#include "support/EngineTest.h"

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

// Lines of the form "<frame> <what>", in the order they happened.
struct Journal {
  std::vector<std::string> lines;
  void Note(const std::string& what) {
    lines.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
  }
};

class Probe : public engine::Component {
 public:
  Journal* journal = nullptr;
  bool noteHooks = false;  // note Update and LateUpdate in the journal
  // Runs once, in this component's next Update (frame step 3).
  std::function<void(Probe&)> onNextUpdate;
  // Where a routine can find its own handle.
  engine::RoutineHandle handle;

  void Update() override {
    if (noteHooks && journal) journal->Note("Update");
    if (onNextUpdate) {
      auto run = std::move(onNextUpdate);
      onNextUpdate = nullptr;
      run(*this);
    }
  }
  void LateUpdate() override {
    if (noteHooks && journal) journal->Note("LateUpdate");
  }
};

class RenderNotes : public engine::FrameSystem {
 public:
  explicit RenderNotes(Journal& journal) : journal_(journal) {}
  void Render() override { journal_.Note("Render"); }

 private:
  Journal& journal_;
};

// Lives in a routine's frame; counts how often such frames were destroyed.
struct Sentinel {
  int* destroyed;
  ~Sentinel() { ++*destroyed; }
};

inline Probe* MakeProbe(const std::string& name, engine::GameObject* parent = nullptr) {
  return engine::GameObject::Create(name, parent)->AddComponent<Probe>();
}

// A routine that notes "<label>" every frame in step 4 until stopped.
inline engine::Routine NoteEveryFrame(Journal* journal, std::string label, int* destroyed) {
  Sentinel sentinel{destroyed};
  for (;;) {
    co_await engine::NextFrame();
    journal->Note(label);
  }
}

// Fixture for routine tests: a journal and a destroy counter for sentinels.
class RoutineTest : public EngineTest {
 protected:
  Journal journal;
  int destroyed = 0;
  int survivorDestroyed = 0;

  // Routines still running end here, while the counters their sentinels write to still exist.
  void TearDown() override {
    world.ForEachRoot([](engine::GameObject& root) { root.SetActive(false); });
  }

  // Journal lines noting `label`, in any frame.
  size_t Count(const std::string& label) const {
    size_t n = 0;
    for (const auto& line : journal.lines)
      if (line.ends_with(" " + label)) ++n;
    return n;
  }
};

}  // namespace test
