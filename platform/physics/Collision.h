#pragma once
// The contact record handed to OnCollisionEnter / Stay / Exit: which collider was touched, where,
// and how fast the two were moving into each other. Everything it points at is valid for the
// duration of the callback only; keep a Ref to hold on to an object.

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.0f};    // world space, halfway between the two surfaces
  glm::vec3 normal{0.0f};   // world space, pointing from the other collider toward this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, or null when it is static
  GameObject* gameObject = nullptr;  // the other collider's object
  // The touching points this step; empty in OnCollisionExit.
  std::vector<ContactPoint> contacts;
  // The other body's velocity minus this one's, both as they were going into the step.
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
