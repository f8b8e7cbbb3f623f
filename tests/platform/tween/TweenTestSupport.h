#pragma once
// Shared by the tween tests: a fixture with a float the tweens drive, and a component that
// writes its Update and LateUpdate into a journal so a test can see where in the frame a tween
// callback lands.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

class FrameJournalComponent : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  // Runs inside Update, after the journal line, with the frame number.
  std::function<void(int64_t)> onUpdate;
  std::function<void(int64_t)> onLateUpdate;

  void Update() override {
    const int64_t f = engine::Time::frameCount();
    journal->push_back("Update " + std::to_string(f));
    if (onUpdate) onUpdate(f);
  }
  void LateUpdate() override {
    const int64_t f = engine::Time::frameCount();
    journal->push_back("LateUpdate " + std::to_string(f));
    if (onLateUpdate) onLateUpdate(f);
  }
};

class TweenTest : public EngineTest {
 protected:
  float value = 0.0f;

  // A tween of `value` to `end`.
  engine::Tween FloatTo(float end, float duration) {
    return engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, end,
                              duration);
  }
  std::function<void()> Count(int& counter) {
    return [&counter] { ++counter; };
  }
  std::string FrameLine(const char* what) { return what + (" " + std::to_string(frame())); }
};

// Same orientation, whatever the sign of the quaternion.
inline bool SameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
  return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < tolerance;
}

}  // namespace test
