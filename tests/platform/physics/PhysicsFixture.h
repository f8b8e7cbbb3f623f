#pragma once
// Shared helpers for the physics tests: a fixture that builds boxes and bodies in a fresh world and
// steps its PhysicsWorld, and a test-only component that writes every contact callback it gets
// into a journal as "<label>.<Hook>:<other object>".

#include "support/EngineTest.h"

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

struct ContactJournal {
  std::vector<std::string> calls;
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

class ContactRecorder : public engine::Component {
 public:
  ContactRecorder(ContactJournal& journal, std::string label)
      : journal_(&journal), label_(std::move(label)) {}

  void OnTriggerEnter(engine::Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const engine::Collision& c) override {
    Add("CollisionEnter", *c.collider);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", *c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider); }

  std::function<void(const engine::Collision&)> onCollisionEnter;

 private:
  void Add(const char* hook, engine::Collider& other) {
    journal_->calls.push_back(label_ + "." + hook + ":" + other.gameObject().name());
  }
  ContactJournal* journal_;
  std::string label_;
};

class PhysicsTest : public EngineTest {
 protected:
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world); }

  // Steps the simulation directly, exactly `steps` times 0.02 s.
  void Step(int steps) {
    for (int i = 0; i < steps; ++i) physics().FixedStep(0.02f);
  }

  engine::GameObject* StaticBox(const std::string& name, glm::vec3 position,
                                glm::vec3 size = glm::vec3(1.0f),
                                engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }

  // A dynamic unit box at `position`.
  engine::GameObject* DynamicBox(const std::string& name, glm::vec3 position, float mass = 1.0f) {
    engine::GameObject* go = StaticBox(name, position);
    go->AddComponent<engine::Rigidbody>()->SetMass(mass);
    return go;
  }

  // A 20 x 1 x 20 floor whose top face is at y = 0.
  engine::GameObject* Floor() {
    return StaticBox("floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(20.0f, 1.0f, 20.0f));
  }

  ContactJournal journal;
};

}  // namespace test
