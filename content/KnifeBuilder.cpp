#include "content/KnifeBuilder.h"

#include "game/ColliderTrigger.h"
#include "game/Layers.h"
#include "game/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

namespace Qivo {

namespace {

// The knife's own frame: the root sits at the blade's middle; the tip points down (-y), the
// handle up. Lengths in metres.
constexpr float kBladeLength = 0.6f;
constexpr float kHandleLength = 0.38f;
constexpr float kTipY = -0.42f;  // the blade runs from the tip up to the guard
constexpr float kGuardY = kTipY + kBladeLength;

engine::GameObject& Part(engine::GameObject& parent, const char* name, glm::vec3 at) {
  engine::GameObject* part = engine::GameObject::Create(name, &parent);
  part->transform().SetLocalPosition(at);
  part->SetTag(std::string(Tags::Player));
  part->SetLayer(engine::LayerMask::NameToLayer(Layers::Player));
  return *part;
}

void Look(engine::GameObject& object, std::shared_ptr<engine::Mesh> mesh, glm::vec4 colour,
          float specular) {
  auto material = engine::Material::Create(colour, object.name());
  material->SetSpecular(specular);
  object.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

}  // namespace

PlayerController& BuildKnife(float x, float y) {
  engine::GameObject* knife = engine::GameObject::Create("Knife");
  knife->transform().SetPosition({x, y, 0.0f});
  knife->SetTag(std::string(Tags::Player));
  knife->SetLayer(engine::LayerMask::NameToLayer(Layers::Player));

  // The blade: a thin steel wedge with its cutting trigger over the lower two thirds, so only the
  // point and the edge stick into wood.
  engine::GameObject& blade = Part(*knife, "Blade", {0.0f, (kTipY + kGuardY) * 0.5f, 0.0f});
  Look(blade, engine::MeshPrimitives::Wedge({0.11f, kBladeLength, 0.03f}),
       {0.82f, 0.85f, 0.9f, 1.0f}, 0.9f);
  engine::GameObject& edge = Part(blade, "Edge", {0.0f, -kBladeLength * 0.2f, 0.0f});
  auto* cut = edge.AddComponent<engine::BoxCollider>();
  cut->SetSize({0.1f, kBladeLength * 0.6f, 0.1f});
  cut->SetIsTrigger(true);
  auto* cutTrigger = edge.AddComponent<ColliderTrigger>();

  // The guard and the handle: the solid body that bounces off wood.
  engine::GameObject& guard = Part(*knife, "Guard", {0.0f, kGuardY + 0.02f, 0.0f});
  Look(guard, engine::MeshPrimitives::RoundedBox({0.2f, 0.04f, 0.06f}, 0.015f),
       {0.25f, 0.22f, 0.2f, 1.0f}, 0.4f);
  engine::GameObject& handle =
      Part(*knife, "Handle", {0.0f, kGuardY + 0.04f + kHandleLength * 0.5f, 0.0f});
  Look(handle, engine::MeshPrimitives::RoundedBox({0.1f, kHandleLength, 0.06f}, 0.03f),
       {0.45f, 0.22f, 0.12f, 1.0f}, 0.2f);
  auto* body = handle.AddComponent<engine::BoxCollider>();
  body->SetSize({0.1f, kHandleLength, 0.06f});
  auto* bodyTrigger = handle.AddComponent<ColliderTrigger>();

  auto* rb = knife->AddComponent<engine::Rigidbody>();
  rb->SetMass(KnifeTuning::kMass);
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                     engine::RigidbodyConstraints::FreezeRotationX |
                     engine::RigidbodyConstraints::FreezeRotationY);

  auto* player = knife->AddComponent<PlayerController>();
  player->rbBody = engine::Ref<engine::Rigidbody>(rb);
  player->bodyCollider = engine::Ref<ColliderTrigger>(bodyTrigger);
  player->cutCollider = engine::Ref<ColliderTrigger>(cutTrigger);
  player->jumpForce = {KnifeTuning::kJumpForward, KnifeTuning::kJumpUp, 0.0f};
  // Counter-clockwise, so the point swings forward first.
  player->jumpTorque = {0.0f, 0.0f, KnifeTuning::kSpinImpulse};
  return *player;
}

}  // namespace Qivo
