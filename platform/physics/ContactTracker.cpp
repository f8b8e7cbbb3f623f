/*
 * Turns Bullet's contact manifolds into enter, stay and exit events. Collect must run after the
 * step: it gathers touching collider pairs and their points, sorts them and compares them with the
 * pairs remembered from the previous call, which fills the event queue. Deliver then walks that
 * queue and tells both sides of each pair. Events refer to points by index, so points_ has to stay
 * unchanged from Collect until Deliver is done.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <tuple>

namespace engine::detail {

namespace {

// Points further apart than this no longer count as touching. Bullet keeps manifold points up to
// its breaking threshold (2 cm) so that a resting contact does not flicker.
constexpr btScalar kContactOffset = 0.01f;

bool Live(const Collider& c) {
  return c.isActiveAndEnabled();
}

}  // namespace

// A collider without a body counts as standing still.
glm::vec3 ContactTracker::PreStepVelocity(const Collider& c) {
  const BodyState* body = c.state_->body;
  return body ? body->preStepVelocity : glm::vec3(0.0f);
}

Rigidbody* ContactTracker::BodyOf(const Collider& c) {
  const BodyState* body = c.state_->body;
  return body ? body->self : nullptr;
}

// Decides whether a pair reports at all, and as which kind. Triggers need a body on at least one
// side, and a kinematic one is enough; collisions need a body that is not kinematic. A kinematic
// body against a static collider therefore reports as a trigger but not as a collision. The layers
// have the last word in both cases.
bool ContactTracker::Qualifies(const Collider& a, const Collider& b, bool& trigger) const {
  const ColliderState& sa = *a.state_;
  const ColliderState& sb = *b.state_;
  trigger = sa.attachedAsTrigger || sb.attachedAsTrigger;
  if (trigger) {
    if (!sa.body && !sb.body) return false;
  } else {
    const bool aDynamic = sa.body && !sa.body->kinematicInWorld;
    const bool bDynamic = sb.body && !sb.body->kinematicInWorld;
    if (!aDynamic && !bDynamic) return false;
  }
  return scene_->GetLayerCollision(sa.layer, sb.layer);
}

// On success `current` indexes the last entry of touches_. Only that entry receives points, so
// each touch owns one unbroken run in points_ starting at firstContact.
bool ContactTracker::AddTouch(Collider* c0, Collider* c1, bool awake, size_t& current) {
  if (!c0 || !c1 || c0 == c1) return false;
  // Ordering by instance id gives a pair the same key whichever way round Bullet lists it: ids 7
  // and 4 become (4, 7) with swapped set.
  const bool swapped = c0->instanceId() > c1->instanceId();
  Collider* a = swapped ? c1 : c0;
  Collider* b = swapped ? c0 : c1;
  if (current < touches_.size() && touches_[current].a == a && touches_[current].b == b)
    return true;
  bool trigger = false;
  if (!Qualifies(*a, *b, trigger)) return false;
  current = touches_.size();
  touches_.push_back({a->instanceId(), b->instanceId(), a, b, static_cast<uint32_t>(points_.size()),
                      0, trigger, awake, swapped});
  return true;
}

void ContactTracker::AddPoint(const btManifoldPoint& point, Touch& touch) {
  // Bullet's normal points from body 1 toward body 0; ours from b toward a.
  const btVector3 normal = touch.swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
  points_.push_back({ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                     ToGlm(normal), static_cast<float>(point.getDistance())});
  ++touch.contactCount;
}

// Works in two passes: first the manifolds become touches, then the sorted touches are merged with
// the sorted pairs_ of the previous call.
void ContactTracker::Collect() {
  touches_.clear();
  points_.clear();
  btCollisionDispatcher& dispatcher = scene_->dispatcher();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // A pair where nothing is awake keeps touching but hears no stays until it wakes.
    const bool awake = o0->isActive() || o1->isActive();
    size_t current = touches_.size();  // the touch this manifold's points go to, if any
    if (!scene_->IsCompound(o0) && !scene_->IsCompound(o1)) {
      // One collider on each side: the whole manifold is one pair.
      int j = 0;
      while (j < count && manifold->getContactPoint(j).getDistance() > kContactOffset) ++j;
      // Every point is beyond the contact offset, so the manifold exists but the pair does not
      // count as touching.
      if (j == count) continue;
      if (!AddTouch(scene_->ColliderOf(o0, -1), scene_->ColliderOf(o1, -1), awake, current))
        continue;
      Touch& touch = touches_[current];
      // Trigger hooks receive only the other collider, and a sleeping pair gets no stay, so their
      // points are not gathered.
      if (touch.trigger || !awake) continue;
      for (; j < count; ++j) {
        const btManifoldPoint& point = manifold->getContactPoint(j);
        if (point.getDistance() <= kContactOffset) AddPoint(point, touch);
      }
      continue;
    }
    // With a compound on either side, neighbouring points may belong to different collider pairs.
    // Points running A, A, B, A open three touches; the two for A are joined after the sort.
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > kContactOffset) continue;
      // Child indices name the compound child, so a body's colliders are told apart.
      if (!AddTouch(scene_->ColliderOf(o0, point.m_index0), scene_->ColliderOf(o1, point.m_index1),
                    awake, current))
        continue;
      Touch& touch = touches_[current];
      if (!touch.trigger && awake) AddPoint(point, touch);
    }
  }

  // The merge below needs touches in the same key order as pairs_, with equal keys side by side.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    return std::tie(x.idA, x.idB, x.firstContact) < std::tie(y.idA, y.idB, y.firstContact);
  });

  nextPairs_.clear();
  pending_.clear();
  size_t i = 0;
  size_t j = 0;
  auto key = [](const auto& p) { return std::make_pair(p.idA, p.idB); };
  // With old pairs (1,2), (1,3) and touches (1,3), (2,4), the walk yields an exit for (1,2), a
  // stay for (1,3) if awake, and an enter for (2,4).
  while (i < touches_.size() || j < pairs_.size()) {
    if (i == touches_.size() || (j < pairs_.size() && key(pairs_[j]) < key(touches_[i]))) {
      Pair& ended = pairs_[j++];
      // A pair whose collider is gone ends without an event.
      if (ended.a && ended.b)
        pending_.push_back({ended.a, ended.b, 0, 0, Phase::Exit, ended.trigger});
      continue;
    }
    const Touch& touch = touches_[i];
    uint32_t first = touch.firstContact;
    uint32_t count = touch.contactCount;
    bool awake = touch.awake;
    size_t last = i + 1;
    while (last < touches_.size() && key(touches_[last]) == key(touch))
      awake |= touches_[last++].awake;
    if (last > i + 1) {
      // Several manifolds for one collider pair: gather their points in one run.
      first = static_cast<uint32_t>(points_.size());
      count = 0;
      for (size_t k = i; k < last; ++k) {
        for (uint32_t p = 0; p < touches_[k].contactCount; ++p) {
          const Point copy = points_[touches_[k].firstContact + p];
          points_.push_back(copy);
        }
        count += touches_[k].contactCount;
      }
    }
    bool known = j < pairs_.size() && key(pairs_[j]) == key(touch);
    Ref<Collider> a = known ? pairs_[j].a : Ref<Collider>(touch.a);
    Ref<Collider> b = known ? pairs_[j].b : Ref<Collider>(touch.b);
    if (known && pairs_[j].trigger != touch.trigger) {
      // A collider turned into a trigger (or back) mid-contact: the old kind of contact ends.
      pending_.push_back({a, b, 0, 0, Phase::Exit, pairs_[j].trigger});
      // Makes the new kind of contact start with an enter in the same step, queued after the exit.
      known = false;
    }
    // Compares the keys again because `known` may just have been cleared, and the old pair must be
    // consumed either way.
    if (j < pairs_.size() && key(pairs_[j]) == key(touch)) ++j;
    // A known sleeping pair is silent but still goes into nextPairs_, so waking brings a stay, not
    // a second enter, and parting still brings an exit. The queue copies a and b here, before they
    // are moved below.
    if (awake || !known)
      pending_.push_back({a, b, first, count, known ? Phase::Stay : Phase::Enter, touch.trigger});
    nextPairs_.push_back({touch.idA, touch.idB, std::move(a), std::move(b), touch.trigger});
    i = last;
  }
  // The walk appended in key order, so pairs_ is sorted for the next call.
  pairs_.swap(nextPairs_);
}

void ContactTracker::Deliver() {
  for (size_t e = 0; e < pending_.size(); ++e) {
    const Pending& event = pending_[e];
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    // Handlers of earlier events may have destroyed or disabled either collider since Collect
    // queued this one.
    if (!a || !b || !Live(*a) || !Live(*b)) continue;
    if (event.trigger) {
      SendTrigger(event.phase, *a, *b);
      if (Live(*a) && Live(*b)) SendTrigger(event.phase, *b, *a);
    } else {
      SendCollision(event.phase, *a, *b, event, 1.0f);
      // Stored normals point from b toward a, which suits a as the receiver; for b they are
      // flipped.
      if (Live(*a) && Live(*b)) SendCollision(event.phase, *b, *a, event, -1.0f);
    }
  }
}

template <class Call>
void ContactTracker::SendTo(GameObject& target, const Component* self, const Component* body,
                            Call&& call) {
  if (target.isDestroyRequested() || !target.activeInHierarchy()) return;
  const auto& components = target.components();
  // Components added by a handler wait for the next event; removals are deferred to the end of
  // the frame, so indices stay put while we walk.
  const size_t count = components.size();
  for (size_t k = 0; k < count && k < components.size(); ++k) {
    Component& component = *components[k];
    // The collider and its body have no contact hooks of their own.
    if (&component == self || &component == body) continue;
    if (!component.isActiveAndEnabled() || component.isDestroyRequested()) continue;
    call(component);
  }
}

void ContactTracker::SendTrigger(Phase phase, Collider& self, Collider& other) {
  auto call = [&](Component& c) {
    switch (phase) {
      case Phase::Enter:
        c.OnTriggerEnter(other);
        break;
      case Phase::Stay:
        c.OnTriggerStay(other);
        break;
      case Phase::Exit:
        c.OnTriggerExit(other);
        break;
    }
  };
  GameObject& own = self.gameObject();
  Rigidbody* body = BodyOf(self);
  SendTo(own, &self, body, call);
  // A body on the collider's own object has been covered by the first call. The colliders are
  // tested again because those handlers may have disabled one.
  if (body && &body->gameObject() != &own && Live(self) && Live(other))
    SendTo(body->gameObject(), &self, body, call);
}

// The Collision record is filled at the first component that will receive it, then reused for the
// rest of the collider's object and for the body's object.
void ContactTracker::SendCollision(Phase phase, Collider& self, Collider& other,
                                   const Pending& event, float normalSign) {
  bool built = false;
  auto call = [&](Component& c) {
    if (!built) {
      // Only once someone is there to read it.
      built = true;
      scratch_.collider = &other;
      scratch_.rigidbody = other.attachedRigidbody();
      scratch_.gameObject = &other.gameObject();
      scratch_.contacts.clear();
      for (uint32_t k = 0; k < event.contactCount; ++k) {
        const Point& p = points_[event.firstContact + k];
        scratch_.contacts.push_back({p.point, p.normal * normalSign, p.separation, &self, &other});
      }
      // A body moving at (3, 0, 0) into a static collider sees (-3, 0, 0), and the static side
      // sees (3, 0, 0).
      scratch_.relativeVelocity = PreStepVelocity(other) - PreStepVelocity(self);
    }
    switch (phase) {
      case Phase::Enter:
        c.OnCollisionEnter(scratch_);
        break;
      case Phase::Stay:
        c.OnCollisionStay(scratch_);
        break;
      case Phase::Exit:
        c.OnCollisionExit(scratch_);
        break;
    }
  };
  GameObject& own = self.gameObject();
  Rigidbody* body = BodyOf(self);
  SendTo(own, &self, body, call);
  if (body && &body->gameObject() != &own && Live(self) && Live(other))
    SendTo(body->gameObject(), &self, body, call);
}

// Only the remembered pairs go; events already queued stay and face the checks in Deliver. If the
// collider touches again later, the pair starts over with an enter.
void ContactTracker::Forget(const Collider& collider) {
  const uint64_t id = collider.instanceId();
  std::erase_if(pairs_, [id](const Pair& p) { return p.idA == id || p.idB == id; });
}

// With pairs_ empty no exits follow, and whatever still touches at the next Collect enters anew.
void ContactTracker::Clear() {
  touches_.clear();
  points_.clear();
  pairs_.clear();
  nextPairs_.clear();
  pending_.clear();
}

}  // namespace engine::detail
