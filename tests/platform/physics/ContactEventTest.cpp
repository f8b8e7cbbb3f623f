/*
 * Checks which contact callbacks reach which objects, and in what order, when boxes land on,
 * overlap or leave one another. A typical test builds its objects, attaches recorders, runs a
 * fixed number of 0.02 s steps and compares the strings the recorders wrote into the fixture's
 * shared journal. Taking the journal also empties it, so a test splits its story into phases by
 * taking it between steps. Heights back up the callbacks: a unit box on the floor settles with its
 * centre at 0.5, and one that lost its support drops below that. Parameterized fixtures repeat one
 * story for several ways of lifting, removing or changing an object.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::Rigidbody;
using Calls = std::vector<std::string>;

class PhysicsContactTest : public test::PhysicsTest {
 protected:
  // Matches whole entries in a list already taken from the journal; journal.Count does the same
  // for entries still in it.
  static int Count(const Calls& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // Matches the start of an entry, so "blade.Collision" covers enter, stay and exit with whatever
  // object. Where a whole label is meant, keep the dot after it, or a longer label with the same
  // beginning is counted too.
  static int CountPrefix(const Calls& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
  }
};

// ---- Collision enter / stay / exit ---------------------------------------------------------

enum class Lift { KinematicAndMoved, UpwardVelocity };

// GetParam comes from WithParamInterface. Keeping it in a subclass lets the plain TEST_F tests use
// PhysicsContactTest without a parameter.
class PhysicsLiftTest : public PhysicsContactTest, public ::testing::WithParamInterface<Lift> {};

TEST_P(PhysicsLiftTest, BodyLandingOnABoxEntersOnceStaysAndExitsOnceWhenLifted) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 2.0f, 0.0f));
  box->AddComponent<test::ContactRecorder>(journal, "box");

  // The bottom of the box starts 1.5 above the floor and needs about 0.55 s, or 28 steps, to land.
  // About 72 steps remain for the stays. The check below asks only for more than 50, because a
  // sleeping body gets no stays and the exact count would depend on when it falls asleep.
  Step(100);
  Calls landed = journal.Take();
  EXPECT_EQ(Count(landed, "box.CollisionEnter:floor"), 1);
  EXPECT_EQ(Count(landed, "floor.CollisionEnter:box"), 1);
  EXPECT_EQ(CountPrefix(landed, "box.CollisionExit"), 0);
  // Both sides hear the enter first, then a stay on every later step while it rests.
  ASSERT_GE(landed.size(), 2u);
  // Looks at the first two entries only and accepts either side first. A stay between the two
  // enters would fail one of these checks.
  EXPECT_EQ(CountPrefix(Calls(landed.begin(), landed.begin() + 2), "box.CollisionEnter"), 1);
  EXPECT_EQ(CountPrefix(Calls(landed.begin(), landed.begin() + 2), "floor.CollisionEnter"), 1);
  EXPECT_GT(Count(landed, "box.CollisionStay:floor"), 50);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);

  auto* body = box->GetComponent<Rigidbody>();
  if (GetParam() == Lift::KinematicAndMoved) {
    // A kinematic body isn't pulled down by gravity, so the box stays at 3 for the whole phase and
    // can't land a second time.
    body->SetIsKinematic(true);
    box->transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  } else {
    // At 8 m/s the box would need about 1.6 s to come back down. The 30 steps cover 0.6 s, so it
    // is still in the air when the test checks that no new enter came.
    body->SetVelocity(glm::vec3(0.0f, 8.0f, 0.0f));
  }
  Step(30);
  Calls lifted = journal.Take();
  EXPECT_EQ(Count(lifted, "box.CollisionExit:floor"), 1);
  EXPECT_EQ(Count(lifted, "floor.CollisionExit:box"), 1);
  EXPECT_EQ(CountPrefix(lifted, "box.CollisionEnter"), 0);
  // The two exits end the story.
  ASSERT_GE(lifted.size(), 2u);
  // With one exit per side in the last two places, no stay can follow an exit.
  EXPECT_EQ(CountPrefix(Calls(lifted.end() - 2, lifted.end()), "box.CollisionExit"), 1);
  EXPECT_EQ(CountPrefix(Calls(lifted.end() - 2, lifted.end()), "floor.CollisionExit"), 1);
}

// A new Lift value has to be listed here as well, or the test never runs with it.
INSTANTIATE_TEST_SUITE_P(Ways, PhysicsLiftTest,
                         ::testing::Values(Lift::KinematicAndMoved, Lift::UpwardVelocity));

TEST_F(PhysicsContactTest, CollisionRecordNamesTheOtherSideAndPointsItsNormalAtTheReceiver) {
  GameObject* floor = Floor();
  auto* floorRecorder = floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 1.5f, 0.0f));
  auto* boxRecorder = box->AddComponent<test::ContactRecorder>(journal, "box");
  Collision seenByBox;
  Collision seenByFloor;
  // The handlers copy the record so it can be checked after the steps. A resting box enters only
  // once, so the copies keep the values of the impact and aren't overwritten by later stays.
  boxRecorder->onCollisionEnter = [&](const Collision& c) { seenByBox = c; };
  floorRecorder->onCollisionEnter = [&](const Collision& c) { seenByFloor = c; };

  // The fall of 1 m takes about 0.45 s, or 23 steps, so 40 steps are enough to land.
  Step(40);
  // Stops the test if no landing was recorded, since the checks below would then read a default
  // record.
  ASSERT_EQ(seenByBox.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBox.gameObject, floor);
  // The floor has a collider but no Rigidbody, so this field is null while the collider and object
  // are still set.
  EXPECT_EQ(seenByBox.rigidbody, nullptr);
  ASSERT_FALSE(seenByBox.contacts.empty());
  for (const auto& contact : seenByBox.contacts) {
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);
    // At 4.4 m/s a step of 0.02 s covers 0.088, which is why the tolerance is 0.1 and not the
    // 0.001 used for the normal.
    EXPECT_NEAR(contact.point.y, 0.0f, 0.1f);  // up to one step's travel deep
    EXPECT_EQ(contact.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(contact.otherCollider, floor->GetComponent<BoxCollider>());
  }
  // Falling 1 m reaches about 4.4 m/s; the floor sees it coming up from below.
  EXPECT_NEAR(seenByBox.relativeVelocity.y, 4.4f, 0.3f);

  // The same contact told to the floor: the other side is now the box, which has a Rigidbody, and
  // both the normal and the relative velocity change sign.
  ASSERT_EQ(seenByFloor.collider, box->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByFloor.rigidbody, box->GetComponent<Rigidbody>());
  ASSERT_FALSE(seenByFloor.contacts.empty());
  EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, -seenByBox.relativeVelocity.y, 1e-5f);
}

// ---- Triggers ------------------------------------------------------------------------------

class PhysicsKnifeTest : public PhysicsContactTest {
 protected:
  // A body with a solid handle and a trigger blade below it, falling onto a wooden block.
  void SetUp() override {
    // The block is 1 high and centred on the origin, so its top is at y = 0.5.
    wood = StaticBox("wood", glm::vec3(0.0f), glm::vec3(4.0f, 1.0f, 4.0f));
    wood->AddComponent<test::ContactRecorder>(journal, "wood");
    knife = GameObject::Create("knife");
    knife->transform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
    body = knife->AddComponent<Rigidbody>();
    // Without rotation the blade keeps pointing straight down, so the heights the tests expect
    // follow from the local offsets alone.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // This recorder sits on the object with the Rigidbody and hears the contacts of both child
    // colliders. The handle has no recorder of its own.
    knife->AddComponent<test::ContactRecorder>(journal, "knife");
    GameObject* handle = GameObject::Create("handle", knife);
    // The handle reaches from 0.1 to 0.7 above the knife's origin, so it meets the wood when the
    // knife is at 0.5 - 0.1 = 0.4.
    handle->transform().SetLocalPosition(glm::vec3(0.0f, 0.4f, 0.0f));
    handle->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.2f, 0.6f, 0.2f));
    blade = GameObject::Create("blade", knife);
    // The blade reaches from 0.6 below the knife's origin up to the origin itself. Its tip meets
    // the wood when the knife is at 0.5 + 0.6 = 1.1, well before the handle lands.
    blade->transform().SetLocalPosition(glm::vec3(0.0f, -0.3f, 0.0f));
    auto* cut = blade->AddComponent<BoxCollider>();
    cut->SetSize(glm::vec3(0.1f, 0.6f, 0.1f));
    cut->SetIsTrigger(true);
    blade->AddComponent<test::ContactRecorder>(journal, "blade");
  }
  // SetUp fills these pointers before each test body runs.
  GameObject* wood = nullptr;
  GameObject* knife = nullptr;
  GameObject* blade = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(PhysicsKnifeTest, TriggerChildReportsToItsOwnObjectAndItsBodyWithTheStaticBoxAsOther) {
  // The tip enters the wood after about 21 steps and the handle lands after about 29, so 60 steps
  // cover both events and leave time for stays.
  Step(60);
  Calls calls = journal.Take();
  EXPECT_EQ(Count(calls, "blade.TriggerEnter:wood"), 1);
  EXPECT_EQ(Count(calls, "knife.TriggerEnter:wood"), 1);
  // The wood is told the child that owns the collider, not the knife that owns the body. The same
  // holds for the handle in the collision below.
  EXPECT_EQ(Count(calls, "wood.TriggerEnter:blade"), 1);
  EXPECT_GT(Count(calls, "blade.TriggerStay:wood"), 10);
  // The blade never pushes: the solid handle is what comes to rest on the wood.
  EXPECT_EQ(Count(calls, "knife.CollisionEnter:wood"), 1);
  EXPECT_EQ(Count(calls, "wood.CollisionEnter:handle"), 1);
  EXPECT_EQ(CountPrefix(calls, "blade.Collision"), 0);
  EXPECT_NEAR(knife->transform().position().y, 0.4f, 0.03f);  // handle bottom on the top
}

TEST_F(PhysicsKnifeTest, StuckKinematicKnifeKeepsItsTriggerButGetsNoCollisions) {
  // Like the game: the blade entering wood makes the body kinematic on the spot.
  struct Sticker : engine::Component {
    explicit Sticker(Rigidbody& b) : body(&b) {}
    void OnTriggerEnter(Collider&) override {
      // This changes the body from inside a callback, while the step is still reporting contacts.
      // The body must stop at once, or the handle would go on to hit the wood.
      body->SetIsKinematic(true);
      body->SetVelocity(glm::vec3(0.0f));
    }
    Rigidbody* body;
  };
  blade->AddComponent<Sticker>(*body);

  Step(80);
  const float stuckAt = knife->transform().position().y;
  Calls calls = journal.Take();
  EXPECT_EQ(Count(calls, "blade.TriggerEnter:wood"), 1);
  EXPECT_EQ(CountPrefix(calls, "knife.Collision"), 0);
  EXPECT_EQ(CountPrefix(calls, "wood.Collision"), 0);
  // The knife sticks at about 1.0 to 1.1, just after the tip enters. With the handle on the wood
  // it would be at 0.4, so 0.6 separates the two outcomes clearly.
  EXPECT_GT(stuckAt, 0.6f);  // held in the wood above where the handle would have landed
  Step(20);
  calls = journal.Take();
  // Exactly one stay per step: unlike a sleeping body, the stuck knife keeps reporting its
  // overlap.
  EXPECT_EQ(Count(calls, "blade.TriggerStay:wood"), 20);
  // Exact equality is intended, because a kinematic body with no velocity must not drift at all.
  EXPECT_EQ(knife->transform().position().y, stuckAt);

  // Dynamic again: it falls on until the handle rests on the wood, and the blade stays inside.
  body->SetIsKinematic(false);
  // The blade never left the wood, so it gets no new TriggerEnter. If it did, Sticker would freeze
  // the body again and the handle would never land. The remaining fall of about 0.7 takes roughly
  // 19 steps.
  Step(40);
  calls = journal.Take();
  EXPECT_EQ(CountPrefix(calls, "blade.TriggerExit"), 0);
  EXPECT_EQ(Count(calls, "knife.CollisionEnter:wood"), 1);
  EXPECT_LT(knife->transform().position().y, stuckAt);
}

TEST_F(PhysicsContactTest, TurningAFloorIntoATriggerEndsTheCollisionAndStartsAnOverlap) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.6f, 0.0f));
  Step(10);
  // Drops the landing and its stays, so the exact list below holds a single step.
  journal.Take();
  floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Step(1);
  // Both changes arrive in the same step, with the exit before the enter. Only the floor has a
  // recorder, so the box's side doesn't show up.
  EXPECT_EQ(journal.Take(), (Calls{"floor.CollisionExit:box", "floor.TriggerEnter:box"}));
  Step(30);
  EXPECT_LT(box->transform().position().y, 0.0f);  // nothing holds it up any more
}

TEST_F(PhysicsContactTest, StaticTriggerOverStaticBoxReportsNothing) {
  StaticBox("block", glm::vec3(0.0f))->AddComponent<test::ContactRecorder>(journal, "block");
  // The two boxes overlap by 0.8 along x, but neither has a Rigidbody, so the pair is never
  // reported.
  GameObject* zone = StaticBox("zone", glm::vec3(0.2f, 0.0f, 0.0f));
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  zone->AddComponent<test::ContactRecorder>(journal, "zone");
  Step(10);
  EXPECT_TRUE(journal.calls.empty());
}

// ---- Which collider ------------------------------------------------------------------------

TEST_F(PhysicsContactTest, EachChildColliderOfABodyIsReportedAsItself) {
  StaticBox("padA", glm::vec3(-1.0f, -0.5f, 0.0f))
      ->AddComponent<test::ContactRecorder>(journal, "padA");
  StaticBox("padB", glm::vec3(1.0f, -0.5f, 0.0f))
      ->AddComponent<test::ContactRecorder>(journal, "padB");
  GameObject* pair = GameObject::Create("pair");
  pair->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  pair->AddComponent<Rigidbody>();
  pair->AddComponent<test::ContactRecorder>(journal, "pair");
  // StaticBox adds no Rigidbody, so under this parent the collider becomes part of the pair's
  // body. StaticBox places it in world space; the local position set afterwards is the one that
  // counts.
  StaticBox("left", glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.5f), pair)
      ->transform()
      .SetLocalPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
  StaticBox("right", glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.5f), pair)
      ->transform()
      .SetLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));

  // The children are 0.5 high and start with their bottoms at 0.75, so they reach the pads at y =
  // 0 after about 20 steps. Each is 0.5 wide and centred over its own pad, so neither can touch
  // the other one.
  Step(50);
  Calls calls = journal.Take();
  EXPECT_EQ(Count(calls, "padA.CollisionEnter:left"), 1);
  EXPECT_EQ(Count(calls, "padB.CollisionEnter:right"), 1);
  EXPECT_EQ(CountPrefix(calls, "padA.CollisionEnter:right"), 0);
  EXPECT_EQ(CountPrefix(calls, "padB.CollisionEnter:left"), 0);
  EXPECT_EQ(Count(calls, "pair.CollisionEnter:padA"), 1);
  EXPECT_EQ(Count(calls, "pair.CollisionEnter:padB"), 1);
}

TEST_F(PhysicsContactTest, AColliderDisabledByAHandlerHearsNothingMoreInThatStep) {
  StaticBox("padA", glm::vec3(-1.0f, -0.5f, 0.0f))
      ->AddComponent<test::ContactRecorder>(journal, "padA");
  StaticBox("padB", glm::vec3(1.0f, -0.5f, 0.0f))
      ->AddComponent<test::ContactRecorder>(journal, "padB");
  GameObject* pair = GameObject::Create("pair");
  pair->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  pair->AddComponent<Rigidbody>();
  auto* recorder = pair->AddComponent<test::ContactRecorder>(journal, "pair");
  StaticBox("left", glm::vec3(0.0f), glm::vec3(0.5f), pair)
      ->transform()
      .SetLocalPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
  GameObject* right = StaticBox("right", glm::vec3(0.0f), glm::vec3(0.5f), pair);
  right->transform().SetLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));
  // Both children land in the same step; the first landing switches the right one off.
  recorder->onCollisionEnter = [right](const Collision&) {
    // By now the right child's landing has been found in the same step but not yet told. Switching
    // the collider off must cancel that report for both sides.
    right->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Step(50);
  Calls calls = journal.Take();
  EXPECT_EQ(Count(calls, "padA.CollisionEnter:left"), 1);
  EXPECT_EQ(Count(calls, "pair.CollisionEnter:padA"), 1);
  // The prefix ends at the dot, so it rules out every kind of callback on padB, not just the
  // enter.
  EXPECT_EQ(CountPrefix(calls, "padB."), 0);
  EXPECT_EQ(Count(calls, "pair.CollisionEnter:padB"), 0);
}

TEST_F(PhysicsContactTest, MovingAChildColliderMovesTheBodysShape) {
  Floor();
  GameObject* body = GameObject::Create("body");
  body->transform().SetPosition(glm::vec3(0.0f, 0.6f, 0.0f));
  body->AddComponent<Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  GameObject* child = StaticBox("child", glm::vec3(0.0f), glm::vec3(1.0f), body);
  child->transform().SetLocalPosition(glm::vec3(0.0f));
  Step(20);
  ASSERT_NEAR(body->transform().position().y, 0.5f, 0.02f);
  // Moves only the child. The bottom of the box is now 0.5 above the body's origin instead of 0.5
  // below, so the body has to sink by 1 to -0.5 before the box rests on the floor again.
  child->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  Step(40);
  EXPECT_NEAR(body->transform().position().y, -0.5f, 0.02f);
  EXPECT_NEAR(child->transform().position().y, 0.5f, 0.02f);
}

// ---- Leaving the world ---------------------------------------------------------------------

TEST_F(PhysicsContactTest, ADestroyRequestTakesTheObjectOutOfLaterStepsOfTheSameFrame) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.6f, 0.0f));
  Step(10);
  ASSERT_EQ(journal.Count("floor.CollisionEnter:box"), 1);
  journal.Take();
  engine::Destroy(box);  // gone at the end of the frame; catch-up steps may come first
  // Step drives the physics directly and never ends a frame, so the destroy itself hasn't run yet.
  // The request alone must already keep the box out of these steps.
  Step(3);
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_FALSE(physics().Raycast(glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(0, -1, 0), 2.0f));
}

enum class Removal { DisableCollider, DeactivateObject };

class PhysicsRemovalTest : public PhysicsContactTest,
                           public ::testing::WithParamInterface<Removal> {
 protected:
  // Both ways leave the floor object alive. They differ in whether just its collider or the whole
  // object is switched off.
  void Remove(GameObject& go) {
    if (GetParam() == Removal::DisableCollider) {
      go.GetComponent<BoxCollider>()->SetEnabled(false);
    } else {
      go.SetActive(false);
    }
  }
};

TEST_P(PhysicsRemovalTest, ARemovedFloorReportsNothingAndLetsTheBodyFallThrough) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  Remove(*floor);
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 1.0f, 0.0f));
  box->AddComponent<test::ContactRecorder>(journal, "box");
  // One second of free fall covers about 4.9, which takes the box from 1 to about -3.9, far below
  // the limit of -2.
  Step(50);
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_LT(box->transform().position().y, -2.0f);
}

TEST_P(PhysicsRemovalTest, RemovingTheFloorUnderASleepingBodyDropsThePairWithoutAnExit) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.6f, 0.0f));
  box->AddComponent<test::ContactRecorder>(journal, "box");
  // Three seconds give the box time to land and fall asleep, which the assertion on IsSleeping
  // confirms before the test goes on.
  Step(150);
  ASSERT_EQ(journal.Count("box.CollisionEnter:floor"), 1);
  ASSERT_TRUE(box->GetComponent<Rigidbody>()->IsSleeping());
  journal.Take();
  Step(5);  // asleep: still touching, but no stays
  EXPECT_TRUE(journal.Take().empty());

  Remove(*floor);
  // The removal has to wake the box, since a sleeping body would stay hanging at 0.5. Neither side
  // is told an exit.
  Step(30);
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_LT(box->transform().position().y, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject));

TEST_F(PhysicsContactTest, ReenabledFloorCatchesTheBodyAndEntersAgain) {
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  auto* collider = floor->GetComponent<BoxCollider>();
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.6f, 0.0f));
  Step(10);
  // No step runs between the two calls, yet the old pair must be forgotten. The floor therefore
  // hears a second enter, and the journal isn't taken in between so that both are counted.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Step(10);
  EXPECT_EQ(journal.Count("floor.CollisionEnter:box"), 2);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

// ---- Layers --------------------------------------------------------------------------------

TEST_F(PhysicsContactTest, LayerMatrixStopsAPairAndTheBodyFallsThrough) {
  GameObject* floor = Floor();
  floor->SetLayer(8);
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 1.0f, 0.0f));
  box->SetLayer(9);
  // Set as (9, 8) and read back as (8, 9), because the order of the layers must not matter. Layer
  // 8 against itself stays on.
  physics().SetLayerCollision(9, 8, false);
  EXPECT_FALSE(physics().GetLayerCollision(8, 9));
  EXPECT_TRUE(physics().GetLayerCollision(8, 8));
  Step(50);
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_LT(box->transform().position().y, -2.0f);
}

TEST_F(PhysicsContactTest, LayerChangesReachPairsThatAlreadyTouch) {
  GameObject* floor = Floor();
  floor->SetLayer(8);
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 0.6f, 0.0f));
  Step(20);
  ASSERT_NEAR(box->transform().position().y, 0.5f, 0.02f);

  // The box was never given a layer and is on layer 0. The change must also reach a contact that
  // already exists, not only pairs found later.
  physics().SetLayerCollision(0, 8, false);
  Step(20);
  EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsContactTest, ChildCollidersOfOneBodyFilterOnTheirOwnLayers) {
  GameObject* floor = Floor();
  floor->SetLayer(8);
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  physics().SetLayerCollision(8, 9, false);
  GameObject* pair = GameObject::Create("pair");
  pair->transform().SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  // The body is held up on one side only, so without the frozen rotation it would tip over.
  pair->AddComponent<Rigidbody>()->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  StaticBox("solid", glm::vec3(0.0f), glm::vec3(0.5f), pair)
      ->transform()
      .SetLocalPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
  GameObject* ghost = StaticBox("ghost", glm::vec3(0.0f), glm::vec3(0.5f), pair);
  // At rest the body is at 0.25, which puts the ghost's centre at -0.25 and its whole height, from
  // -0.5 to 0, inside the floor. If its layer were ignored, it would hold the body higher.
  ghost->transform().SetLocalPosition(glm::vec3(1.0f, -0.5f, 0.0f));
  ghost->SetLayer(9);

  Step(50);
  EXPECT_EQ(journal.Count("floor.CollisionEnter:solid"), 1);
  EXPECT_EQ(journal.Count("floor.CollisionEnter:ghost"), 0);
  // Held up by the solid child alone, while the ghost child hangs into the floor.
  EXPECT_NEAR(pair->transform().position().y, 0.25f, 0.02f);
}

// ---- Handlers that change the world --------------------------------------------------------

enum class HandlerAction { DestroyOther, DestroySelf, DeactivateOther, DisableOwnCollider };

class PhysicsHandlerTest : public PhysicsContactTest,
                           public ::testing::WithParamInterface<HandlerAction> {};

TEST_P(PhysicsHandlerTest, ChangingTheWorldInsideOnCollisionEnterIsSafe) {
  // The box is made first, so its side of the pair is told first.
  GameObject* box = DynamicBox("box", glm::vec3(0.0f, 1.0f, 0.0f));
  auto* recorder = box->AddComponent<test::ContactRecorder>(journal, "box");
  GameObject* floor = Floor();
  floor->AddComponent<test::ContactRecorder>(journal, "floor");
  // The box touches nothing but the floor, so c.gameObject is the floor here. Each action is taken
  // before the floor has been told of the landing.
  recorder->onCollisionEnter = [&, box](const Collision& c) {
    switch (GetParam()) {
      case HandlerAction::DestroyOther:
        engine::Destroy(c.gameObject);
        break;
      case HandlerAction::DestroySelf:
        engine::Destroy(box);
        break;
      case HandlerAction::DeactivateOther:
        c.gameObject->SetActive(false);
        break;
      case HandlerAction::DisableOwnCollider:
        box->GetComponent<BoxCollider>()->SetEnabled(false);
        break;
    }
  };
  // Whole frames, so deferred destroys run between the steps.
  StepFrames(90);
  Calls calls = journal.Take();
  // Whoever the handler removed hears nothing more, not even an exit.
  if (GetParam() == HandlerAction::DestroySelf) {
    // A destroyed object is gone at the end of the frame; the floor still heard of the landing.
    EXPECT_EQ(calls, (Calls{"box.CollisionEnter:floor", "floor.CollisionEnter:box"}));
    EXPECT_EQ(GameObject::Find("box"), nullptr);
  } else {
    EXPECT_EQ(calls, (Calls{"box.CollisionEnter:floor"}));
    EXPECT_LT(box->transform().position().y, -1.0f);  // nothing holds it up any more
  }
}

// A new action needs an entry here and a case in the handler. Without a branch of its own it is
// held to the expectations of the else branch.
INSTANTIATE_TEST_SUITE_P(Actions, PhysicsHandlerTest,
                         ::testing::Values(HandlerAction::DestroyOther, HandlerAction::DestroySelf,
                                           HandlerAction::DeactivateOther,
                                           HandlerAction::DisableOwnCollider));

}  // namespace
