#include "content/KnifeBuilder.h"

#include "content/ui/UiKit.h"
#include "game/ColliderTrigger.h"
#include "game/KnifeLook.h"
#include "game/Layers.h"
#include "game/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <array>
#include <vector>

namespace Qivo {

namespace {

// The knife's own frame: the root sits at the blade's middle; the tip points down (-y), the
// handle up. Lengths in metres.
constexpr float kBladeLength = 0.6f;
constexpr float kHandleLength = 0.38f;
constexpr float kTipY = KnifeLookSize::kTipY;  // the blade runs from the tip up to the guard
constexpr float kGuardY = kTipY + kBladeLength;

// The look's colours: a bright steel face inside a near-black rim reads against the pale sky
// and the wood alike; the handle is a strong red so the knife's turn shows at a glance.
const glm::vec4 kSteel{0.86f, 0.89f, 0.94f, 1.0f};
const glm::vec4 kRim{0.07f, 0.08f, 0.11f, 1.0f};
const glm::vec4 kGuardColour{0.20f, 0.21f, 0.25f, 1.0f};
const glm::vec4 kHandleColour = kit::Rgb(0xd7263d);
const glm::vec4 kRivet = kit::Rgb(0xf2c14e);
// How far the dark rim shows around the steel and the handle, in the look's units.
constexpr float kRimWidth = 0.022f;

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

// The blade's outline with the tip at the origin and the guard at y = kBladeLength: a straight
// spine on the left, the edge curving up from the point on the right. Counter-clockwise.
std::vector<glm::vec2> BladeOutline() {
  return {{0.0f, 0.0f},           {0.055f, 0.07f},        {0.08f, 0.18f},  {0.085f, 0.32f},
          {0.085f, kBladeLength}, {-0.06f, kBladeLength}, {-0.06f, 0.22f}, {-0.035f, 0.09f}};
}

// The outline grown outwards by `by` along each corner's bisector (mitres kept short at the
// point, so the rim does not spike past the tip).
std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& outline, float by) {
  std::vector<glm::vec2> grown;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 prev = outline[(i + n - 1) % n];
    const glm::vec2 at = outline[i];
    const glm::vec2 next = outline[(i + 1) % n];
    // Outward normals of the two edges of a counter-clockwise outline.
    const glm::vec2 d1 = glm::normalize(at - prev);
    const glm::vec2 d2 = glm::normalize(next - at);
    const glm::vec2 n1(d1.y, -d1.x);
    const glm::vec2 n2(d2.y, -d2.x);
    const glm::vec2 bisector = glm::normalize(n1 + n2);
    const float mitre = std::min(by / std::max(glm::dot(bisector, n1), 0.2f), by * 2.2f);
    grown.push_back(at + bisector * mitre);
  }
  return grown;
}

std::shared_ptr<engine::Mesh> Extruded(const std::vector<glm::vec2>& outline, float depth,
                                       const char* name) {
  engine::MeshBuilder builder;
  builder.AddExtrusion(outline, depth);
  return builder.Build(name);
}

// The model the player sees, under `knife`: grown from the tip by the look's scale. Each part's
// dark rim is a slightly larger copy just behind it (further from the camera, which looks
// along +z), so it shows as an outline from the front.
void BuildModel(engine::GameObject& knife) {
  engine::GameObject& model = Part(knife, "Model", {0.0f, kTipY, 0.0f});
  model.transform().SetLocalScale(glm::vec3(KnifeLookSize::kScale));

  const std::vector<glm::vec2> blade = BladeOutline();
  Look(Part(model, "BladeRim", {0.0f, 0.0f, 0.02f}),
       Extruded(Grown(blade, kRimWidth), 0.02f, "KnifeBladeRim"), kRim, 0.1f);
  Look(Part(model, "Blade", {0.0f, 0.0f, 0.0f}), Extruded(blade, 0.03f, "KnifeBlade"), kSteel,
       0.9f);

  const float guardY = kBladeLength + 0.025f;
  Look(Part(model, "Guard", {0.0f, guardY, -0.005f}),
       engine::MeshPrimitives::RoundedBox({0.24f, 0.05f, 0.07f}, 0.018f), kGuardColour, 0.5f);
  Look(Part(model, "GuardRim", {0.0f, guardY, 0.02f}),
       engine::MeshPrimitives::RoundedBox({0.24f + 2 * kRimWidth, 0.05f + 2 * kRimWidth, 0.02f},
                                          0.02f),
       kRim, 0.1f);

  const float handleY = kBladeLength + 0.05f + kHandleLength * 0.5f;
  Look(Part(model, "Handle", {0.0f, handleY, 0.0f}),
       engine::MeshPrimitives::RoundedBox({0.12f, kHandleLength, 0.07f}, 0.035f), kHandleColour,
       0.3f);
  Look(Part(model, "HandleRim", {0.0f, handleY, 0.03f}),
       engine::MeshPrimitives::RoundedBox(
           {0.12f + 2 * kRimWidth, kHandleLength + 2 * kRimWidth, 0.02f}, 0.04f),
       kRim, 0.1f);
  auto rivet = engine::MeshPrimitives::Sphere(0.02f, 12, 8);
  for (const float at : {0.3f, 0.72f})
    Look(Part(model, "Rivet", {0.0f, handleY + (at - 0.5f) * kHandleLength, -0.035f}), rivet,
         kRivet, 0.6f);
}

}  // namespace

PlayerController& BuildKnife(float x, float y) {
  engine::GameObject* knife = engine::GameObject::Create("Knife");
  knife->transform().SetPosition({x, y, 0.0f});
  knife->SetTag(std::string(Tags::Player));
  knife->SetLayer(engine::LayerMask::NameToLayer(Layers::Player));

  // The blade: its cutting trigger over the lower two thirds, so only the point and the edge
  // stick into wood.
  engine::GameObject& blade = Part(*knife, "Blade", {0.0f, (kTipY + kGuardY) * 0.5f, 0.0f});
  engine::GameObject& edge = Part(blade, "Edge", {0.0f, -kBladeLength * 0.2f, 0.0f});
  auto* cut = edge.AddComponent<engine::BoxCollider>();
  cut->SetSize({0.1f, kBladeLength * 0.6f, 0.1f});
  cut->SetIsTrigger(true);
  auto* cutTrigger = edge.AddComponent<ColliderTrigger>();

  // The handle: the solid body that bounces off wood.
  engine::GameObject& handle =
      Part(*knife, "Handle", {0.0f, kGuardY + 0.04f + kHandleLength * 0.5f, 0.0f});
  auto* body = handle.AddComponent<engine::BoxCollider>();
  body->SetSize({0.1f, kHandleLength, 0.06f});
  auto* bodyTrigger = handle.AddComponent<ColliderTrigger>();

  BuildModel(*knife);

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

  auto* look = knife->AddComponent<KnifeLook>();
  look->body = engine::Ref<engine::Rigidbody>(rb);
  look->blade = engine::Ref<ColliderTrigger>(cutTrigger);
  look->model = engine::Ref<engine::GameObject>(knife->FindChild("Model"));
  look->tipY = kTipY;
  look->guardY = kGuardY;
  return *player;
}

}  // namespace Qivo
