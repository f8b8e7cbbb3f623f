#pragma once
// Private to the physics module: turns the touching collider pairs of each step into enter, stay
// and exit events and delivers them. Pairs are collider pairs, not body pairs: a body with several
// colliders reports each one separately. A pair whose collider is disabled or destroyed is dropped
// without an exit event.

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Component;
class GameObject;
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

  bool Qualifies(const Collider& a, const Collider& b, bool& trigger) const;
  void SendTrigger(Phase phase, Collider& self, Collider& other);
  void SendCollision(Phase phase, Collider& self, Collider& other, const Pending& event,
                     float normalSign);
  template <class Call>
  void SendTo(GameObject& target, Call&& call);

  BulletScene* scene_;
  std::vector<Touch> touches_;
  std::vector<Point> points_;
  std::vector<Pair> pairs_;  // sorted by (idA, idB)
  std::vector<Pair> nextPairs_;
  std::vector<Pending> pending_;
  Collision scratch_;
};

}  // namespace engine::detail
