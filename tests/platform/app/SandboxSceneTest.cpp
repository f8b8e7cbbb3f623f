// The sandbox scene run headless with the systems the app gives every run (pointer, null
// render system, the UI's event system, gestures): what it sets up, boxes that fall onto the
// floor and stay there, the button that drops another box, the swipe that pushes them all and
// the cap on how many there are.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/app/SandboxScene.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace engine;

class SandboxSceneTest : public test::EngineTest {
 protected:
  static constexpr glm::ivec2 kScreen{540, 960};

  void SetUp() override {
    // The order the app adds them in: the pointer polls before the UI and the gestures.
    pointer = &world.AddSystem<Pointer>(kScreen);
    world.AddSystem<RenderSystem>().SetScreenSize(kScreen);
    EventSystem::Of(world);
    GestureSystem::Of(world);
    RegisterSandboxScene(world);
    world.LoadSceneAsync(kSandboxScene, LoadSceneMode::Single);
    StepFrames(2);  // the load happens at the end of the first frame, Start in the second
    GameObject* holder = GameObject::Find("Sandbox");
    ASSERT_NE(holder, nullptr);
    dropper = holder->GetComponent<SandboxDropper>();
    ASSERT_NE(dropper, nullptr);
  }

  std::vector<GameObject*> Boxes() const {
    std::vector<GameObject*> boxes;
    for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) boxes.push_back(&body->gameObject());
    return boxes;
  }
  glm::vec2 ScreenCentreOf(const char* path) const {
    GameObject* object = FindUiObject(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? RectTransform::Of(*object).screenRect().center() : glm::vec2(-1.0f);
  }
  // A press and a release at two points, a frame each.
  void Stroke(glm::vec2 from, glm::vec2 to) {
    pointer->QueuePress(from, PointerSource::Touch);
    StepFrames(1);
    pointer->QueueRelease(to, PointerSource::Touch);
    StepFrames(1);
  }

  test::LogCapture log;  // every drop logs a line
  Pointer* pointer = nullptr;
  SandboxDropper* dropper = nullptr;
};

TEST_F(SandboxSceneTest, BoxesOfDifferentColoursFallOntoTheFloorInFrontOfALitCamera) {
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->orthographic());
  ASSERT_NE(Light::active(), nullptr);
  EXPECT_NE(GameObject::Find("Floor"), nullptr);

  const std::vector<GameObject*> boxes = Boxes();
  ASSERT_EQ(boxes.size(), static_cast<size_t>(SandboxDropper::kFirstBoxes));
  std::set<std::tuple<float, float, float>> colours;
  for (GameObject* box : boxes) {
    const glm::vec4 c = box->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    colours.insert({c.x, c.y, c.z});
    EXPECT_GT(box->transform().position().y, 2.0f) << box->name() << " starts in the air";
  }
  EXPECT_EQ(colours.size(), boxes.size()) << "every first box has its own colour";

  AdvanceSeconds(3.0);
  for (GameObject* box : Boxes()) {
    const glm::vec3 p = box->transform().position();
    // A unit box resting on the floor (top at y = 0) or on another box; never through it.
    EXPECT_GT(p.y, 0.4f) << box->name();
    EXPECT_LT(p.y, 2.0f) << box->name() << " came down";
    EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.3f) << box->name();
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    EXPECT_GT(screen.z, 0.0f) << box->name() << " in front of the camera";
    EXPECT_TRUE(screen.x > 0 && screen.x < kScreen.x && screen.y > 0 && screen.y < kScreen.y)
        << box->name() << " on screen";
  }
}

TEST_F(SandboxSceneTest, TappingTheButtonDropsAnotherBoxAndCountsIt) {
  const Text* count = FindUiObject("Canvas/Count")->GetComponent<Text>();
  EXPECT_EQ(count->text(), "5 boxes");
  const glm::vec2 button = ScreenCentreOf("Canvas/DropButton");
  pointer->QueuePress(button, PointerSource::Touch);
  StepFrames(1);
  pointer->QueueRelease(button, PointerSource::Touch);
  StepFrames(1);
  EXPECT_EQ(dropper->boxCount(), 6);
  EXPECT_EQ(Boxes().size(), 6u);
  EXPECT_EQ(count->text(), "6 boxes");
  EXPECT_TRUE(log.Contains("box 6 dropped"));

  // A press on the button that slides off before the release is no click.
  Stroke(button, button + glm::vec2(0.0f, 300.0f));
  EXPECT_EQ(dropper->boxCount(), 6);
}

TEST_F(SandboxSceneTest, SwipeOffTheUiPushesEveryBoxAlongIt) {
  AdvanceSeconds(3.0);  // let them settle first, so any speed comes from the push
  Stroke({100.0f, 600.0f}, {400.0f, 600.0f});  // quick and to the right
  EXPECT_TRUE(log.Contains("a swipe pushed 5 boxes"));
  for (GameObject* box : Boxes()) {
    const glm::vec3 v = box->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.x, 1.0f) << box->name() << " goes right, as the swipe did";
    EXPECT_LT(std::abs(v.z), 1.0f) << box->name();
  }

  // A swipe that begins on the button belongs to the UI.
  AdvanceSeconds(4.0);
  log.lines.clear();
  const glm::vec2 button = ScreenCentreOf("Canvas/DropButton");
  Stroke(button, button + glm::vec2(250.0f, 0.0f));
  EXPECT_FALSE(log.Contains("a swipe pushed"));
}

TEST_F(SandboxSceneTest, BeyondTheCapTheOldestBoxMakesRoom) {
  for (int i = SandboxDropper::kFirstBoxes; i < SandboxDropper::kMaxBoxes + 3; ++i)
    dropper->DropBox();
  EXPECT_EQ(dropper->boxCount(), SandboxDropper::kMaxBoxes);
  EXPECT_EQ(dropper->droppedCount(), SandboxDropper::kMaxBoxes + 3);
  StepFrames(1);  // the destroys are deferred to the end of the frame
  EXPECT_EQ(Boxes().size(), static_cast<size_t>(SandboxDropper::kMaxBoxes));
  EXPECT_EQ(GameObject::Find("Box 3"), nullptr) << "the three oldest are gone";
  EXPECT_NE(GameObject::Find("Box 4"), nullptr);
  EXPECT_EQ(FindUiObject("Canvas/Count")->GetComponent<Text>()->text(), "40 boxes");
}

}  // namespace
