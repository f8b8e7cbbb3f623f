#pragma once
// Private to the physics module: turns the touching collider pairs of each step into enter, stay
// and exit events and delivers them. Pairs are collider pairs, not body pairs: a body with several
// colliders reports each one separately. A pair whose collider is disabled or destroyed is dropped
// without an exit event.

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <vector>

class btManifoldPoint;

namespace engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class BulletScene;

class ContactTracker {
 public:
  explicit ContactTracker(BulletScene& scene) : scene_(&scene) {}

  // Reads the contact manifolds left by the step just taken and works out this step's events.
  void Collect();
  // Calls the contact hooks for what Collect found. Handlers may destroy objects, disable
  // colliders or change bodies; every target is checked again before each call.
  void Deliver();
  // Drops every pair with this collider, silently.
  void Forget(const Collider& collider);
  void Clear();

 private:
  enum class Phase : uint8_t { Enter, Stay, Exit };

  struct Touch {  // one collider pair found this step, before sorting
    uint64_t idA, idB;
    Collider* a;
    Collider* b;
    uint32_t firstContact, contactCount;
    bool trigger;
    bool awake;    // some side was awake this step
    bool swapped;  // a is the manifold's body 1
  };
  struct Point {  // normal points from b toward a
    glm::vec3 point, normal;
    float separation;
  };
  struct Pair {  // a pair that touched at the last step; a has the lower instance id
    uint64_t idA, idB;
    Ref<Collider> a, b;
    bool trigger;
  };
  struct Pending {
    Ref<Collider> a, b;
    uint32_t firstContact, contactCount;
    Phase phase;
    bool trigger;
  };

  static glm::vec3 PreStepVelocity(const Collider& collider);
  static Rigidbody* BodyOf(const Collider& collider);
  // Starts (or continues, when it is the same pair as `current`) the touch of a collider pair;
  // false when the pair does not report.
  bool AddTouch(Collider* c0, Collider* c1, bool awake, size_t& current);
  void AddPoint(const btManifoldPoint& point, Touch& touch);
  bool Qualifies(const Collider& a, const Collider& b, bool& trigger) const;
  void SendTrigger(Phase phase, Collider& self, Collider& other);
  void SendCollision(Phase phase, Collider& self, Collider& other, const Pending& event,
                     float normalSign);
  template <class Call>
  void SendTo(GameObject& target, const Component* self, const Component* body, Call&& call);

  BulletScene* scene_;
  std::vector<Touch> touches_;
  std::vector<Point> points_;
  std::vector<Pair> pairs_;  // sorted by (idA, idB)
  std::vector<Pair> nextPairs_;
  std::vector<Pending> pending_;
  Collision scratch_;
};

}  // namespace engine::detail
