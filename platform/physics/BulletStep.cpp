// The per-step half of BulletScene: transforms, layers and scales into Bullet before each step or
// query, then the step itself, drag and the poses written back.

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <glm/common.hpp>

#include <chrono>

namespace engine::detail {

PoseStamp PoseStamp::Of(const Transform& t) {
  PoseStamp stamp;
  stamp.version = t.version();
  if (t.parent()) {
    stamp.value = t.localToWorldMatrix();  // its last row is (0, 0, 0, 1), unlike a root's
  } else {
    const glm::quat r = t.localRotation();
    stamp.value[0] = glm::vec4(t.localPosition(), 0.0f);
    stamp.value[1] = glm::vec4(r.x, r.y, r.z, r.w);
    stamp.value[2] = glm::vec4(t.localScale(), 0.0f);
  }
  return stamp;
}

bool PoseStamp::MayHaveMoved(const Transform& t) const {
  return t.version() != version;
}

// ---- Per step ------------------------------------------------------------------------------

void BulletScene::DropDestroyed() {
  // A destroy request takes effect at the end of the frame; the simulation lets go at once so
  // that later steps of this frame neither collide with the object nor report it.
  doomedBodies_.clear();
  doomedColliders_.clear();
  for (BodyState* b : bodies_)
    if (b->self->isDestroyRequested()) doomedBodies_.push_back(b);
  for (ColliderState* c : colliders_)
    if (c->self->isDestroyRequested()) doomedColliders_.push_back(c);
  for (BodyState* b : doomedBodies_) RemoveBody(*b);
  for (ColliderState* c : doomedColliders_) RemoveCollider(*c);
}

void BulletScene::CheckColliders() {
  for (ColliderState* c : colliders_) {
    if (!c->attached) continue;
    const GameObject& go = c->self->gameObject();
    if (go.layer() != c->layer) {
      c->layer = go.layer();
      if (c->body && !c->attachedAsTrigger) {
        PullBody(*c->body);
      } else if (c->objectInWorld) {
        RemoveOwnObject(*c);  // re-added below so that the pair filter sees the new layer
        PlaceOwnObject(*c);
      }
    }
    // Only a transform that changed since the last look can have a new scale or pose: the
    // colliders of a resting level cost a compare each.
    const uint32_t version = go.transform().version();
    if (c->checked && version == c->checkedVersion) continue;
    c->checked = true;
    c->checkedVersion = version;
    if (glm::abs(go.transform().lossyScale()) != c->shapeScale) c->shapeDirty = true;
    if (c->body) {
      const auto relative = RelativePose(*c->self, *c->body);
      if (!relative) {
        attachmentsDirty_ = true;  // moved out from under its body
      } else if (!(*relative == c->localInBody)) {
        c->localInBody = *relative;
        if (c->attachedAsTrigger) {
          c->body->triggersPlaced = false;
        } else {
          c->body->dirty = true;
        }
      }
    } else if (c->objectInWorld) {
      const PoseStamp world = PoseStamp::Of(go.transform());
      if (!(world == c->lastWorld)) {
        c->lastWorld = world;
        WakeTouching(*c->object);
        SetPose(*c->object, ShapeWorldPose(*c));
        world_->updateSingleAabb(c->object.get());
      }
    }
  }
}

void BulletScene::ResolveAttachments() {
  attachmentsDirty_ = false;
  for (ColliderState* c : colliders_) {
    BodyState* wanted = FindBody(*c->self);
    if (c->attached && c->body == wanted && c->attachedAsTrigger == c->self->isTrigger()) continue;
    Detach(*c);
    Attach(*c, wanted);
  }
}

void BulletScene::ReAddAll() {
  for (ColliderState* c : colliders_) {
    if (!c->objectInWorld) continue;
    RemoveOwnObject(*c);
    PlaceOwnObject(*c);
  }
  for (BodyState* b : bodies_)
    if (b->inWorld) PullBody(*b);
}

void BulletScene::Flush() {
  DropDestroyed();
  if (restartPending_) Restart();
  if (attachmentsDirty_) ResolveAttachments();
  for (ColliderState* c : colliders_)
    if (c->attached && c->shapeDirty) RebuildShape(*c);
  for (BodyState* b : bodies_)
    if (b->dirty) BuildBody(*b);
}

void BulletScene::Sync() {
  DropDestroyed();
  CheckColliders();
  if (refilter_) {
    refilter_ = false;
    ReAddAll();
  }
  Flush();
  SyncBodies();
}

void BulletScene::SyncBodies() {
  for (BodyState* b : bodies_) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    const Transform& t = b->self->transform();
    bool moved = false;
    if (b->lastWorld.MayHaveMoved(t)) {
      const PoseStamp world = PoseStamp::Of(t);
      const bool teleported = !(world == b->lastWorld);
      b->lastWorld = world;
      if (teleported) {  // moved by code
        SetPose(body, ObjectPose(t) * b->principal);
        if (!b->kinematicInWorld) body.activate(true);
        moved = true;
      }
    }
    if (b->movePosition || b->moveRotation) {
      btTransform target = body.getWorldTransform() * b->principalInv;
      if (b->movePosition) target.setOrigin(ToBt(*b->movePosition));
      if (b->moveRotation) target.setRotation(ToBt(*b->moveRotation));
      if (b->kinematicInWorld) {
        // Only the target: Bullet turns the way from the last pose into the body's velocity.
        body.setWorldTransform(target * b->principal);
        b->movedByCode = true;
      } else {
        SetPose(body, target * b->principal);
        body.activate(true);
      }
      b->movePosition.reset();
      b->moveRotation.reset();
      moved = true;
    }
    if (moved) {
      body.updateInertiaTensor();
      world_->updateSingleAabb(&body);
    }
    if (b->triggers.empty()) continue;
    // A resting body's triggers stand where they were placed; Bullet keeps their boxes itself.
    const btTransform& pose = body.getWorldTransform();
    if (b->triggersPlaced && pose == b->triggersPlacedAt) continue;
    b->triggersPlaced = true;
    b->triggersPlacedAt = pose;
    const btTransform objectPose = pose * b->principalInv;
    for (Collider* collider : b->triggers) {
      ColliderState& c = *collider->state_;
      if (!c.objectInWorld) continue;
      SetPose(*c.object, objectPose * c.localInBody);
      world_->updateSingleAabb(c.object.get());
    }
  }
}

void BulletScene::Simulate(float dt) {
  const btScalar step = dt;
  for (BodyState* b : bodies_) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    if (!b->kinematicInWorld) {
      btVector3 v = body.getLinearVelocity();
      btVector3 w = body.getAngularVelocity();
      v += (ToBt(b->pendingForce) * body.getInvMass() + ToBt(b->pendingAcceleration)) * step;
      w += (body.getInvInertiaTensorWorld() * ToBt(b->pendingTorque) +
            ToBt(b->pendingAngularAcceleration)) *
           step;
      // Bullet masks forces with the factors but integrates velocities as they stand.
      body.setLinearVelocity(v * body.getLinearFactor());
      body.setAngularVelocity(w * body.getAngularFactor());
    }
    b->pendingForce = b->pendingAcceleration = glm::vec3(0.0f);
    b->pendingTorque = b->pendingAngularAcceleration = glm::vec3(0.0f);
    b->preStepVelocity = ToGlm(body.getLinearVelocity());
    b->preStepOrigin = body.getWorldTransform().getOrigin();
  }

  const auto stepBegin = std::chrono::steady_clock::now();
  world_->stepSimulation(step, 0);
  bulletStepSeconds_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - stepBegin).count();

  for (BodyState* b : bodies_) {
    if (!b->inWorld) continue;
    btRigidBody& body = *b->body;
    if (b->kinematicInWorld) {
      if (b->movedByCode) WriteBack(*b);
      b->movedByCode = false;
      continue;
    }
    if (!body.isActive()) continue;
    const Rigidbody& rb = *b->self;
    const btVector3 w =
        body.getAngularVelocity() * (btScalar(1) / (btScalar(1) + step * rb.angularDrag()));
    const btScalar maxSpin = rb.maxAngularVelocity();
    const btScalar spin = w.length();
    body.setLinearVelocity(body.getLinearVelocity() *
                           (btScalar(1) / (btScalar(1) + step * rb.drag())));
    body.setAngularVelocity(spin > maxSpin ? w * (maxSpin / spin) : w);
    const btVector3& free = body.getLinearFactor();
    if (free.x() == 0 || free.y() == 0 || free.z() == 0) {
      // Solver position corrections must not creep along a frozen axis either.
      btTransform pose = body.getWorldTransform();
      btVector3 origin = pose.getOrigin();
      for (int axis = 0; axis < 3; ++axis)
        if (free[axis] == 0) origin[axis] = b->preStepOrigin[axis];
      pose.setOrigin(origin);
      SetPose(body, pose);
    }
    WriteBack(*b);
  }
}

void BulletScene::WriteBack(BodyState& b) {
  const btTransform pose = b.body->getWorldTransform() * b.principalInv;
  Transform& t = b.self->transform();
  t.SetPosition(ToGlm(pose.getOrigin()));
  t.SetRotation(ToGlm(pose.getRotation()));
  b.lastWorld = PoseStamp::Of(t);
}

}  // namespace engine::detail
