#pragma once
// PLACEHOLDER until the routine module lands: the interface the frame loop calls.

#include <string>

namespace engine {

class World;
class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  void ResumeFrame() {}
  void AdvanceInvokes() {}
  void ResumeEndOfFrame() {}
  void StopAll(Component&) {}
  void CancelInvokes(Component&) {}

 private:
  [[maybe_unused]] World& world_;
};

}  // namespace engine
