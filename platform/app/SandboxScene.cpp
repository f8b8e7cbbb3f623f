// SandboxScene. Sections: the dropper; the 3D set (camera, light, floor); the canvas; the
// registration.
#include "platform/app/SandboxScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <iterator>
#include <string>

namespace engine {

namespace {

constexpr glm::vec4 kSky{0.55f, 0.72f, 0.90f, 1.0f};
// Wide enough to run past the picture's sides in any window shape and under the camera; its
// far edge is the horizon under the sky strip that holds the title. Its top face is at y = 0.
constexpr glm::vec3 kFloorSize{160.0f, 0.4f, 40.0f};
constexpr float kBoxSize = 1.0f;
// Drop heights in metres: from the highest a box falls in 1.1 s, well under the two seconds a
// screenshot usually waits, so the picture shows boxes at rest.
constexpr float kLowestDrop = 2.5f, kHighestDrop = 6.0f;
// Later drops land anywhere within this box around the floor's centre, all in view of a
// portrait window.
constexpr float kSpread = 1.2f;  // left and right
constexpr float kNearestDrop = -0.5f, kFarthestDrop = 2.5f;
// The first boxes fall on the spots of a die's five (x, z), a little jittered: apart, so none
// lands on another and skids away out of the picture.
constexpr glm::vec2 kFirstSpots[] = {
    {-1.3f, 0.0f}, {1.3f, 0.0f}, {0.0f, 1.2f}, {-1.3f, 2.4f}, {1.3f, 2.4f}};
constexpr float kJitter = 0.2f;
static_assert(std::size(kFirstSpots) == SandboxDropper::kFirstBoxes);
constexpr float kTip = 15.0f;           // degrees
constexpr float kPushSpeed = 4.0f;      // metres per second a swipe gives each box
constexpr float kPushHop = 2.5f;        // and this upwards, so boxes tumble over each other
constexpr float kFullSwipe = 300.0f;    // screen pixels of a swipe that pushes at full speed
constexpr float kMinSwipeShare = 0.2f;  // a shorter swipe still pushes this share of it

constexpr glm::vec4 kPalette[] = {
    {0.90f, 0.24f, 0.22f, 1.0f},  // red
    {0.98f, 0.62f, 0.12f, 1.0f},  // orange
    {0.97f, 0.84f, 0.20f, 1.0f},  // yellow
    {0.30f, 0.74f, 0.36f, 1.0f},  // green
    {0.24f, 0.52f, 0.92f, 1.0f},  // blue
    {0.62f, 0.36f, 0.86f, 1.0f},  // purple
};

}  // namespace

// ---- The dropper --------------------------------------------------------------------------------

void SandboxDropper::Awake() {
  // One mesh and one material per colour for every box: they batch into a few instanced draws.
  mesh_ = MeshPrimitives::RoundedBox(glm::vec3(kBoxSize), 0.08f, 3);
  for (const glm::vec4& colour : kPalette) palette_.push_back(Material::Create(colour, "Box"));
}

void SandboxDropper::OnEnable() {
  const Ref<SandboxDropper> self = this;
  swipeToken_ = GestureSystem::Of(gameObject().world()).swipe.Subscribe([self](const Gesture& g) {
    // Swipes that start on the button or the texts belong to the UI.
    if (self && !g.overUi) self->Push(g.swipeVector);
  });
}

void SandboxDropper::OnDisable() {
  if (GestureSystem* gestures = gameObject().world().GetSystem<GestureSystem>())
    gestures->swipe.Unsubscribe(swipeToken_);
  swipeToken_ = 0;
}

void SandboxDropper::Start() {
  for (int i = 0; i < kFirstBoxes; ++i) DropBox();
}

void SandboxDropper::Prune() {
  std::erase_if(boxes_, [](const Ref<GameObject>& box) { return !box; });
}

int SandboxDropper::boxCount() const {
  return static_cast<int>(std::count_if(boxes_.begin(), boxes_.end(),
                                        [](const Ref<GameObject>& box) { return bool(box); }));
}

void SandboxDropper::DropBox() {
  Prune();
  if (static_cast<int>(boxes_.size()) >= kMaxBoxes) {
    Destroy(boxes_.front().get());
    boxes_.erase(boxes_.begin());
  }
  RandomGenerator& random = gameObject().world().random();
  GameObject* box = GameObject::Create(fmt::format("Box {}", dropped_ + 1));
  // Each box is a little higher than the last of its group, so they land one after another
  // instead of meeting in the air.
  const float height = kLowestDrop + (kHighestDrop - kLowestDrop) *
                                         static_cast<float>(dropped_ % kFirstBoxes) /
                                         static_cast<float>(kFirstBoxes - 1);
  glm::vec2 spot;
  if (dropped_ < static_cast<int>(std::size(kFirstSpots)))
    spot = kFirstSpots[dropped_] +
           glm::vec2(random.Range(-kJitter, kJitter), random.Range(-kJitter, kJitter));
  else
    spot = {random.Range(-kSpread, kSpread), random.Range(kNearestDrop, kFarthestDrop)};
  box->transform().SetPosition({spot.x, height, spot.y});
  // Tipped a little, so each lands on an edge and rocks flat rather than tumbling out of view.
  box->transform().SetEulerAngles(
      {random.Range(-kTip, kTip), random.Range(0.0f, 360.0f), random.Range(-kTip, kTip)});
  box->AddComponent<MeshRenderer>(mesh_, palette_[dropped_ % palette_.size()]);
  box->AddComponent<BoxCollider>()->SetSize(glm::vec3(kBoxSize));
  box->AddComponent<Rigidbody>();
  boxes_.emplace_back(box);
  ++dropped_;
  UpdateLabel();
  LogInfo("Sandbox", fmt::format("box {} dropped", dropped_));
}

void SandboxDropper::Push(glm::vec2 screenVector) {
  const float length = glm::length(screenVector);
  if (length <= 0.0f) return;
  const glm::vec2 direction = screenVector / length;
  const float strength = std::clamp(length / kFullSwipe, kMinSwipeShare, 1.0f);
  const glm::vec3 push =
      glm::vec3(direction.x * kPushSpeed, kPushHop, direction.y * kPushSpeed) * strength;
  int pushed = 0;
  for (const Ref<GameObject>& box : boxes_) {
    if (!box) continue;
    if (Rigidbody* body = box->GetComponent<Rigidbody>()) {
      body->AddForce(push, ForceMode::VelocityChange);
      ++pushed;
    }
  }
  LogInfo("Sandbox", fmt::format("a swipe pushed {} boxes", pushed));
}

void SandboxDropper::UpdateLabel() {
  if (Text* text = label.get()) {
    const int count = boxCount();
    text->SetText(fmt::format("{} {}", count, count == 1 ? "box" : "boxes"));
  }
}

// ---- The 3D set ---------------------------------------------------------------------------------

namespace {

void BuildSet() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Above and in front of the floor, looking down at it, so the boxes stand out against it.
  cameraObject->transform().SetPosition({0.0f, 5.0f, -9.0f});
  cameraObject->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(55.0f);
  camera->SetBackgroundColor(kSky);

  // The sun from the upper right behind the camera: tops brightest, fronts and right sides
  // in between, left sides in the ambient light only.
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->SetColor({1.0f, 0.96f, 0.88f, 1.0f});

  GameObject* floor = GameObject::Create("Floor");
  floor->transform().SetPosition({0.0f, -kFloorSize.y * 0.5f, 0.0f});
  // Sand, darker than it looks: the full sun on a lighter floor washes out to white.
  auto floorMaterial = Material::Create({0.78f, 0.68f, 0.54f, 1.0f}, "Floor");
  floorMaterial->SetSpecular(0.05f);
  floor->AddComponent<MeshRenderer>(MeshPrimitives::Box(kFloorSize), floorMaterial);
  floor->AddComponent<BoxCollider>()->SetSize(kFloorSize);
}

// ---- The canvas ---------------------------------------------------------------------------------

// A UI element under `parent`, placed relative to an anchor point of the parent's rect
// (canvas units of the 1080 x 1920 reference layout).
RectTransform& Place(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
  RectTransform& rt = RectTransform::Of(*GameObject::Create(name, &parent));
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

Text& AddText(GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
              glm::vec2 size, int fontSize, std::string text) {
  Text* t = Place(parent, name, anchor, position, size).gameObject().AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetRaycastTarget(false);  // labels never take the pointer from what is under them
  return *t;
}

Image& AddRounded(GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size,
                  glm::vec4 colour, float radius) {
  Image* image =
      Place(parent, name, {0.5f, 0.5f}, position, size).gameObject().AddComponent<Image>();
  image->SetColor(colour);
  image->SetCornerRadius(radius);
  return *image;
}

void BuildCanvas(SandboxDropper& dropper) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();

  Text& title = AddText(*root, "Title", {0.5f, 1.0f}, {0.0f, -150.0f}, {1000.0f, 120.0f}, 80,
                        "Engine sandbox");
  Shadow* titleShadow = title.gameObject().AddComponent<Shadow>();
  titleShadow->effectColor = {0.05f, 0.10f, 0.25f, 0.6f};
  titleShadow->effectDistance = {0.0f, -6.0f};
  Text& count = AddText(*root, "Count", {0.5f, 1.0f}, {0.0f, -260.0f}, {1000.0f, 90.0f}, 56, "");
  count.SetColor({0.10f, 0.16f, 0.32f, 1.0f});
  dropper.label = &count;

  // The button: a dark lip under an orange pill with a light band, and a white label.
  constexpr glm::vec2 kButtonSize{640.0f, 170.0f};
  GameObject& button =
      Place(*root, "DropButton", {0.5f, 0.0f}, {0.0f, 230.0f}, kButtonSize).gameObject();
  AddRounded(button, "Lip", {0.0f, -14.0f}, kButtonSize, {0.72f, 0.36f, 0.06f, 1.0f}, 85.0f);
  Image& face =
      AddRounded(button, "Face", {0.0f, 0.0f}, kButtonSize, {0.98f, 0.58f, 0.14f, 1.0f}, 85.0f);
  Image& shine = AddRounded(face.gameObject(), "Shine", {0.0f, 38.0f}, {560.0f, 60.0f},
                            {1.0f, 1.0f, 1.0f, 0.25f}, 30.0f);
  shine.SetRaycastTarget(false);
  Button* drop = button.AddComponent<Button>();
  drop->SetTargetGraphic(&face);
  const Ref<SandboxDropper> target = &dropper;
  drop->onClick.Subscribe([target] {
    if (target) target->DropBox();
  });
  Text& label =
      AddText(button, "Label", {0.5f, 0.5f}, {0.0f, 4.0f}, {600.0f, 150.0f}, 64, "DROP A BOX");
  Shadow* labelShadow = label.gameObject().AddComponent<Shadow>();
  labelShadow->effectColor = {0.55f, 0.25f, 0.02f, 0.9f};
  labelShadow->effectDistance = {0.0f, -6.0f};

  Text& hint = AddText(*root, "Hint", {0.5f, 0.0f}, {0.0f, 400.0f}, {1000.0f, 80.0f}, 44,
                       "Swipe to push the boxes");
  hint.SetColor({0.10f, 0.16f, 0.32f, 0.85f});
  hint.SetBold(false);
}

void BuildSandbox(Scene&) {
  BuildSet();
  auto* dropper = GameObject::Create("Sandbox")->AddComponent<SandboxDropper>();
  BuildCanvas(*dropper);
}

}  // namespace

// ---- The registration ---------------------------------------------------------------------------

void RegisterSandboxScene(World& world) {
  world.RegisterScene(kSandboxScene, BuildSandbox);
}

}  // namespace engine
