// ColliderTrigger: the physics contacts of its object's collider come out as events with the
// engine's own arguments, and pointer presses on the collider (never through the UI) as pointer
// events carrying the component.

#include "support/GameTest.h"

#include "game/ColliderTrigger.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qivo::ColliderTrigger;

// Turns the events of a ColliderTrigger into lines of text and compares the list with the expected
// sequence. Record subscribes the handlers, which append to `seen` in the order the events arrive.
// Contact tests drop a box on a static floor, let time run and fold repeated lines with Runs.
// Pointer tests set up a camera, then queue a press or a release and step a frame to deliver it.
class ColliderTriggerTest : public test::GameTest {
 protected:
  // A dynamic box at `y` above a static floor, its ColliderTrigger recording every event.
  ColliderTrigger& Drop(bool trigger, float y) {
    Wood("Floor", 0.0f, 0.0f, {4.0f, 0.2f, 4.0f});
    engine::GameObject* probe = engine::GameObject::Create("Probe");
    probe->transform().SetPosition({0.0f, y, 0.0f});
    probe->AddComponent<engine::BoxCollider>()->SetIsTrigger(trigger);
    probe->AddComponent<engine::Rigidbody>();
    auto* forwarder = probe->AddComponent<ColliderTrigger>();
    // Subscribed before any frame runs, so the first contact cannot be missed.
    Record(*forwarder);
    return *forwarder;
  }
  // The handlers keep `this` and a reference to `t`, so the fixture and the component must both
  // outlive the last event.
  void Record(ColliderTrigger& t) {
    // Takes a label and returns a handler that carries it. Only the pointer is kept, which is
    // enough because the labels are string literals.
    auto other = [this](const char* what) {
      return [this, what](engine::Collider& c) {
        // The inner brackets build a std::string first; adding two plain literals would not
        // compile.
        seen.push_back(what + (" " + c.gameObject().name()));
      };
    };
    auto contact = [this](const char* what) {
      return [this, what](const engine::Collision& c) {
        // The other object can be null in a collision, and is then written as "?".
        seen.push_back(what + (" " + (c.gameObject ? c.gameObject->name() : std::string("?"))));
      };
    };
    t.TriggerEnterEvent.Subscribe(other("trigger enter"));
    t.TriggerStayEvent.Subscribe(other("trigger stay"));
    t.TriggerExitEvent.Subscribe(other("trigger exit"));
    t.CollisionEnterEvent.Subscribe(contact("collision enter"));
    t.CollisionStayEvent.Subscribe(contact("collision stay"));
    t.CollisionExitEvent.Subscribe(contact("collision exit"));
    t.PointerDownEvent.Subscribe([this, &t](ColliderTrigger& self) {
      // Compares addresses, so the event must carry this very component and not just one of the
      // same type.
      seen.push_back(&self == &t ? "down self" : "down ?");
    });
    t.PointerUpEvent.Subscribe(
        [this, &t](ColliderTrigger& self) { seen.push_back(&self == &t ? "up self" : "up ?"); });
  }
  // The recorded events without repeats in a row ("stay" comes every step).
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    // Only neighbours are folded: enter, stay, stay, exit becomes enter, stay, exit, while an
    // enter that came again later would still show.
    for (const std::string& e : seen)
      if (runs.empty() || runs.back() != e) runs.push_back(e);
    return runs;
  }

  // A main camera ten metres in front of the origin, looking at it.
  void MainCamera() {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    // The camera is not turned, so it looks along +z and the origin falls in the centre of the
    // screen.
    eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
    eye->AddComponent<engine::Camera>();
  }
  void Press(glm::vec2 at) {
    pointer.QueuePress(at, engine::PointerSource::Touch);
    // A queued press is delivered when the next frame runs.
    StepFrames(1);
  }
  void Release(glm::vec2 at) {
    pointer.QueueRelease(at, engine::PointerSource::Touch);
    StepFrames(1);
  }

  std::vector<std::string> seen;
};

TEST_F(ColliderTriggerTest, ATriggerFallingThroughTheFloorReportsEnterStayAndExit) {
  Drop(true, 1.0f);
  // In 1.5 s of free fall the box drops about 11 m, far enough to enter the floor and leave it on
  // the other side.
  AdvanceSeconds(1.5);
  EXPECT_EQ(Runs(), (std::vector<std::string>{"trigger enter Floor", "trigger stay Floor",
                                              "trigger exit Floor"}));
}

TEST_F(ColliderTriggerTest, ASolidBoxLandingAndLiftedReportsItsCollisions) {
  ColliderTrigger& probe = Drop(false, 1.0f);
  AdvanceSeconds(1.0);
  // Made kinematic first, so that gravity does not pull the box back down after it is lifted.
  probe.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  probe.transform().SetPosition({0.0f, 3.0f, 0.0f});
  // The exit is reported by a physics step that finds the contact gone, so a few frames must pass
  // after the move.
  StepFrames(3);
  EXPECT_EQ(Runs(), (std::vector<std::string>{"collision enter Floor", "collision stay Floor",
                                              "collision exit Floor"}));
}

TEST_F(ColliderTriggerTest, PointerEventsComeFromPressesOnTheColliderOnly) {
  MainCamera();
  engine::GameObject* target = engine::GameObject::Create("Target");
  // A collider with no Rigidbody is enough for pointer events. It stands at the origin, under the
  // centre of the screen.
  target->AddComponent<engine::BoxCollider>();
  Record(*target->AddComponent<ColliderTrigger>());
  const glm::vec2 on = pointer.screenCentre();
  const glm::vec2 off{20.0f, 20.0f};

  Press(off);
  Release(on);
  EXPECT_TRUE(seen.empty()) << "a press elsewhere does not make the release ours";
  Press(on);
  EXPECT_EQ(seen, std::vector<std::string>{"down self"});
  Release(off);
  // The list is compared whole, so it also proves that the earlier pair of presses added nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"down self", "up self"}))
      << "the release after our press is ours wherever it lands";
}

TEST_F(ColliderTriggerTest, NothingComesThroughTheUserInterface) {
  MainCamera();
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->AddComponent<engine::BoxCollider>();
  Record(*target->AddComponent<ColliderTrigger>());
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* cover = engine::GameObject::Create("Cover", canvas);
  engine::RectTransform& rect = engine::RectTransform::Of(*cover);
  // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so the
  // press at the centre has to meet it.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  cover->AddComponent<engine::Image>();

  Press(pointer.screenCentre());
  Release(pointer.screenCentre());
  EXPECT_TRUE(seen.empty());
  // The same press now gets through, which shows that the silence before came from the cover and
  // not from a badly placed target.
  cover->SetActive(false);
  Press(pointer.screenCentre());
  Release(pointer.screenCentre());
  EXPECT_EQ(seen, (std::vector<std::string>{"down self", "up self"}));
}

}  // namespace
