#pragma once
// PLACEHOLDER until the tween module lands: the interface the frame loop calls.

namespace engine {

class World;

class TweenEngine {
 public:
  explicit TweenEngine(World& world) : world_(world) {}
  void Advance(float, float) {}

 private:
  [[maybe_unused]] World& world_;
};

}  // namespace engine
