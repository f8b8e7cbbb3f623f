// The touch-gesture library: drag start, drag and drag end with the object picked where the
// touch began, swipes told from slow or short strokes, touch up with what lies under the
// release, the touch-to-world conversion, and touches over the UI in and out of UI
// compatibility mode.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Image.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

class GesturesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    PhysicsWorld::Of(world);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    // A box straight ahead of the camera, covering the middle of the 540 x 960 screen.
    box = GameObject::Create("Crate");
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});

    gestures.dragStart.Subscribe([this](const Gesture& g) { Log("dragStart", g); });
    gestures.drag.Subscribe([this](const Gesture& g) { Log("drag", g); });
    gestures.dragEnd.Subscribe([this](const Gesture& g) { Log("dragEnd", g); });
    gestures.swipe.Subscribe([this](const Gesture& g) {
      Log("swipe", g);
      lastSwipe = g.swipeVector;
    });
    gestures.touchUp.Subscribe([this](const Gesture& g) { Log("touchUp", g); });
  }

  void Log(const std::string& what, const Gesture& g) {
    GameObject* picked = g.pickedObject.get();
    journal.push_back(what + ":" + (picked ? picked->name() : "-"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }
  void Press(glm::vec2 p) {
    pointer.QueuePress(p, PointerSource::Touch);
    StepFrames(1);
  }
  void MoveTo(glm::vec2 p) {
    pointer.QueueMove(p);
    StepFrames(1);
  }
  void Release(glm::vec2 p) {
    pointer.QueueRelease(p, PointerSource::Touch);
    StepFrames(1);
  }

  Pointer& pointer = world.AddSystem<Pointer>(glm::ivec2(540, 960));
  GestureSystem& gestures = GestureSystem::Of(world);
  Camera* camera = nullptr;
  GameObject* box = nullptr;
  std::vector<std::string> journal;
  glm::vec2 lastSwipe{0.0f};
};

TEST_F(GesturesTest, DragRunsStartDragEndWithTheObjectPickedAtTheStart) {
  Press({270, 480});   // on the crate
  MoveTo({272, 481});  // under the 1 % threshold (5.4 px): still a touch
  EXPECT_TRUE(Take().empty());
  MoveTo({290, 480});
  EXPECT_EQ(Take(), (std::vector<std::string>{"dragStart:Crate", "drag:Crate"}));
  StepFrames(2);  // held still: no drags
  EXPECT_TRUE(Take().empty());
  MoveTo({500, 480});  // off the crate: the drag still carries it
  EXPECT_EQ(Take(), (std::vector<std::string>{"drag:Crate"}));
  AdvanceSeconds(1.0);  // too slow for a swipe
  Release({500, 480});
  EXPECT_EQ(Take(), (std::vector<std::string>{"dragEnd:Crate", "touchUp:-"}));
  EXPECT_FALSE(gestures.dragging());
}

TEST_F(GesturesTest, QuickLongStrokeIsASwipeAndSlowOrShortOnesAreNot) {
  Press({100, 100});
  MoveTo({200, 110});
  Release({300, 120});  // 201 px in 2 frames
  EXPECT_EQ(Take(), (std::vector<std::string>{"dragStart:-", "drag:-", "drag:-", "dragEnd:-",
                                              "swipe:-", "touchUp:-"}));
  EXPECT_EQ(lastSwipe, glm::vec2(200, 20));

  // The same stroke held for longer than half a second is only a drag.
  Press({100, 100});
  MoveTo({200, 110});
  AdvanceSeconds(0.6);
  Release({300, 120});
  for (const std::string& e : Take()) EXPECT_NE(e, "swipe:-");

  // Quick but shorter than 5 % of the 540 px side (27 px): a tap with a wobble.
  Press({100, 100});
  Release({120, 100});
  EXPECT_EQ(Take(), (std::vector<std::string>{"touchUp:-"}));
}

TEST_F(GesturesTest, TouchUpPicksWhatIsUnderTheRelease) {
  Press({20, 20});
  Release({20, 20});
  Press({270, 480});
  Release({270, 480});
  EXPECT_EQ(Take(), (std::vector<std::string>{"touchUp:-", "touchUp:Crate"}));
}

TEST_F(GesturesTest, TouchToWorldMapsThroughTheMainCamera) {
  Gesture g;
  g.position = {270, 480};  // the screen's centre
  EXPECT_NEAR(glm::distance(g.TouchToWorld(10.0f), glm::vec3(0, 0, 0)), 0.0f, 1e-4f);
  // At the depth of a point 5 units further: straight ahead of the camera at that depth.
  const glm::vec3 far = g.TouchToWorld(glm::vec3(3, 1, 5));
  EXPECT_NEAR(far.z, 5.0f, 1e-4f);
  EXPECT_NEAR(far.x, 0.0f, 1e-4f);
  // Half way up the screen's upper half at depth 10: a quarter of the view's height up.
  g.position = {270, 720};
  EXPECT_NEAR(g.TouchToWorld(10.0f).y, 10.0f * std::tan(glm::radians(30.0f)) * 0.5f, 1e-3f);
}

TEST_F(GesturesTest, TouchesOverTheUiAreMarkedOrSwallowed) {
  GameObject* root = GameObject::Create("Hud");
  root->AddComponent<Canvas>();
  GameObject* icon = GameObject::Create("Icon", root);
  icon->AddComponent<Image>();  // 100 x 100 units at the centre
  StepFrames(1);                // the event system lends the gestures its UI test

  bool overUi = false;
  gestures.touchUp.Subscribe([&](const Gesture& g) { overUi = g.overUi; });
  Press({270, 480});
  Release({270, 480});
  EXPECT_TRUE(overUi);
  Take();

  GestureSystem::SetUiCompatibility(false);
  Press({270, 480});
  MoveTo({400, 480});
  Release({400, 480});
  EXPECT_TRUE(Take().empty()) << "without UI compatibility a touch on the UI makes no gestures";
  Press({20, 20});
  Release({20, 20});
  EXPECT_EQ(Take(), (std::vector<std::string>{"touchUp:-"}));
  EXPECT_FALSE(overUi);
}

}  // namespace
