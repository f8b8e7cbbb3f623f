// The cut pop-up: spawned from the pool in front of the cut, grown and shrunk back, and handed
// back to the pool by itself after 1 s.

#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "platform/core/GameObject.h"
#include "platform/input/ObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "ui/TextAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;
using engine::TextMesh;
using Qivo::TextAnimation;

// The pop-ups sit under the component, which is turned to the camera: poses come back through a
// rotation and its inverse, a rounding away from the values put in.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  // Each axis is compared on its own, so a failure names the axis that is off. The tolerance of
  // 1e-5 is far below the 0.15 that the tests look for along z.
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TextAnimationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // Pitch and yaw differ, so a test can tell which angle the component took over. The
    // expectations below find the yaw of 30 again, but not the pitch of 15.
    camera->transform().SetEulerAngles({15.0f, 30.0f, 0.0f});
    popups = GameObject::Create("TextAnimation")->AddComponent<TextAnimation>();
    // Set before the frame below runs, because the component's turn to the camera is in place once
    // that frame is over.
    popups->mainCameraTF = camera;
    StepFrames(1);
  }

  // The pop-ups under the component that are out in use.
  std::vector<GameObject*> Shown() const {
    // The pool is asked whether a child is in use, so a parked pop-up that is still a child is not
    // counted. The pointers are raw: a test that looks again later wraps them in a Ref.
    std::vector<GameObject*> shown;
    for (const auto& child : popups->gameObject().children())
      if (ObjectPool::IsSpawned(child.get())) shown.push_back(child.get());
    return shown;
  }

  // Made by its initialiser, so it exists when SetUp turns it. It has neither tag nor Camera
  // component here; the test of the main-camera fallback adds both.
  GameObject* camera = GameObject::Create("Main Camera");
  TextAnimation* popups = nullptr;
};

TEST_F(TextAnimationTest, APopUpGrowsInFrontOfTheCutShrinksAndGoesBackAfterOneSecond) {
  EXPECT_EQ(TextAnimation::Instance(), popups);
  const glm::vec3 cut(2.0f, 5.0f, 1.0f);
  popups->ShowText(cut);
  const std::vector<GameObject*> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  // A Ref turns empty when its object is destroyed, so the check after the hand-back can tell a
  // pooled object from a destroyed one. A raw pointer could not.
  Ref<GameObject> text(shown[0]);
  // The pop-up moves 0.15 towards lower world z, 1.0 - 0.15 = 0.85, with x and y untouched
  // although its parent is turned by 30 degrees.
  ExpectNear(text->transform().position(), {2.0f, 5.0f, 0.85f});
  // w is the cosine of half the turn, and its sign carries no meaning, hence the abs. Had the
  // pop-up kept its parent's 30 degrees, w would be cos 15 = 0.966 and fail.
  EXPECT_GT(std::abs(text->transform().rotation().w), 1.0f - 1e-6f) << "no turn in the world";
  EXPECT_EQ(text->transform().localScale(), glm::vec3(0.0f));

  // Half of the 0.5 s growth: out-quad gives 1 - (1 - 0.5)^2 = 0.75, where a linear growth would
  // give 0.5 and fail.
  AdvanceSeconds(0.25);
  const float growing = text->transform().localScale().x;
  EXPECT_GT(growing, 0.5f) << "out-quad is past half-way at half the time";
  EXPECT_LT(growing, 1.0f);
  AdvanceSeconds(0.25);
  EXPECT_NEAR(text->transform().localScale().x, 1.0f, 0.01f);
  AdvanceSeconds(0.45);
  EXPECT_LT(text->transform().localScale().x, 0.3f) << "on its way back down";
  EXPECT_TRUE(ObjectPool::IsSpawned(text.get()));

  // 1.05 s in all, just past the 1 s after which the pop-up goes back.
  AdvanceSeconds(0.1);
  ASSERT_TRUE(text) << "pooled, not destroyed";
  EXPECT_FALSE(ObjectPool::IsSpawned(text.get()));
  EXPECT_FALSE(text->activeSelf());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TextAnimationTest, OverlappingPopUpsAreSeparateAndAReturnedOneIsUsedAgain) {
  popups->ShowText({0.0f, 0.0f, 0.0f});
  AdvanceSeconds(0.3);
  // The first runs from 0 to 1.0 s and the second from 0.3 to 1.3 s, so at 1.1 s exactly one of
  // them is still out.
  popups->ShowText({1.0f, 0.0f, 0.0f});
  std::vector<GameObject*> shown = Shown();
  ASSERT_EQ(shown.size(), 2u);
  Ref<GameObject> first(shown[0]);
  EXPECT_NE(shown[0], shown[1]);

  AdvanceSeconds(0.8);  // the first is back in the pool, the second still out
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_FALSE(ObjectPool::IsSpawned(first.get()));

  popups->ShowText({4.0f, 4.0f, 4.0f});
  EXPECT_TRUE(ObjectPool::IsSpawned(first.get())) << "the parked pop-up is handed out again";
  EXPECT_EQ(first->parent(), &popups->gameObject());
  ExpectNear(first->transform().position(), {4.0f, 4.0f, 3.85f});
  EXPECT_EQ(first->transform().localScale(), glm::vec3(0.0f)) << "it pops from nothing again";
  // The third pop-up started at 1.1 s and ends at 2.1 s; this reaches 2.15 s, when the second is
  // long back too.
  AdvanceSeconds(1.05);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TextAnimationTest, TurnsToTheCamerasHeadingBeforeTheFirstFrame) {
  auto* turned = GameObject::Create("Turned")->AddComponent<TextAnimation>();
  // Three different angles, so a wrong axis shows: 10 and 5 must survive, and 200 must become the
  // camera's 30.
  turned->transform().SetEulerAngles({10.0f, 200.0f, 5.0f});
  turned->mainCameraTF = camera;
  EXPECT_EQ(TextAnimation::Instance(), turned) << "the last one created";
  StepFrames(1);
  const glm::vec3 angles = turned->transform().eulerAngles();
  EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
  EXPECT_NEAR(angles.y, 30.0f, 1e-3f);
  EXPECT_NEAR(angles.z, 5.0f, 1e-3f);
}

TEST_F(TextAnimationTest, WithoutACameraReferenceTheMainCameraIsFaced) {
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  auto* turned = GameObject::Create("Turned")->AddComponent<TextAnimation>();
  StepFrames(1);
  EXPECT_NEAR(turned->transform().eulerAngles().y, 30.0f, 1e-3f);

  // The frame after Destroy lets the camera go before the next component looks for one. The log is
  // captured from then on, and the yaw of 45 must stay as it was set.
  engine::Destroy(camera);
  StepFrames(1);
  test::LogCapture log;
  auto* alone = GameObject::Create("Alone")->AddComponent<TextAnimation>();
  alone->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  StepFrames(1);
  EXPECT_NEAR(alone->transform().eulerAngles().y, 45.0f, 1e-3f);
  EXPECT_TRUE(log.Contains("no camera to face"));
}

TEST_F(TextAnimationTest, TheSceneCanSwapInItsOwnText) {
  // The template is a name and a function that fills the new object. It is swapped before the
  // first ShowText, so no default pop-up is in the pool yet.
  popups->txtTemplate = {
      "Combo", [](GameObject& root) { root.AddComponent<TextMesh>()->SetText("Combo!"); }};
  popups->ShowText({0.0f, 0.0f, 0.0f});
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0]->name(), "Combo");
  EXPECT_EQ(Shown()[0]->GetComponent<TextMesh>()->text(), "Combo!");
}

TEST_F(TextAnimationTest, TheDefaultPopUpIsABoldPlusOneThatFadesWithItsScale) {
  popups->ShowText({0.0f, 0.0f, 0.0f});
  GameObject* text = Shown().at(0);
  const std::vector<TextMesh*> texts = text->GetComponentsInChildren<TextMesh>(true);
  ASSERT_EQ(texts.size(), 5u) << "the face and its outline";
  for (TextMesh* t : texts) EXPECT_EQ(t->text(), "+1");
  TextMesh* face = text->GetComponent<TextMesh>();
  constexpr float kFaceAlpha = 1.0f;  // the face's own colour is opaque

  // One frame into the 0.5 s growth the scale is about 1 - (1 - 1/30)^2 = 0.07.
  StepFrames(1);
  EXPECT_LT(face->color().w, 0.2f) << "barely there while it is still tiny";
  AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(face->color().w, kFaceAlpha) << "fully opaque at full size";
  AdvanceSeconds(0.45);
  EXPECT_LT(face->color().w, 0.3f) << "melting away as it shrinks";

  // A reused pop-up starts from its full colour again, not from where the fade left it.
  AdvanceSeconds(0.1);
  popups->ShowText({0.0f, 0.0f, 0.0f});
  // The colour check below proves a reset only if this is the same object; it also keeps the face
  // pointer valid.
  ASSERT_EQ(Shown().at(0), text);
  AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(face->color().w, kFaceAlpha);
}

}  // namespace
