// PhysicsWorld::Restart: after it, a world that has simulated and dropped other objects runs what
// it holds bit for bit as a world that only ever held those objects, whatever frame it restarts
// in; pairs that still touch go on without a new enter.

#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::GameObject;

class RestartTest : public test::PhysicsTest {
 protected:
  // A floor and a tumbling stack of boxes, like a level's pieces; returns the dynamic ones.
  std::vector<GameObject*> BuildPile(float x, GameObject* parent) {
    StaticBox("floor", {x, -0.5f, 0.0f}, {8.0f, 1.0f, 2.0f}, parent);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 3; ++i) {
      GameObject* box = DynamicBox("box", {x + 0.3f * i, 0.6f + 1.1f * i, 0.1f * i});
      box->SetParent(parent);
      box->transform().SetEulerAngles({0.0f, 0.0f, 17.0f * i});
      box->GetComponent<engine::Rigidbody>()->SetAngularVelocity({0.0f, 0.0f, 2.0f - i});
      boxes.push_back(box);
    }
    return boxes;
  }

  // The persistent body is put back where a level starts it, then `frames` are recorded.
  std::vector<glm::vec3> Record(GameObject& mover, const std::vector<GameObject*>& boxes,
                                int frames) {
    auto* body = mover.GetComponent<engine::Rigidbody>();
    mover.transform().SetPosition({0.0f, 3.0f, 0.0f});
    mover.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    std::vector<glm::vec3> poses;
    for (int f = 0; f < frames; ++f) {
      StepFrames(1);
      for (const GameObject* go : boxes) poses.push_back(go->transform().position());
      poses.push_back(mover.transform().position());
      const glm::quat turn = mover.transform().rotation();
      poses.push_back({turn.x, turn.z, turn.w});
    }
    return poses;
  }
};

class RestartRuns : public RestartTest, public ::testing::WithParamInterface<int> {};

TEST_P(RestartRuns, AWorldWithAPastRunsAsAFreshOne) {
  // Fresh: the persistent body, then the level, restarted as it loads.
  GameObject* mover = DynamicBox("mover", {0.0f, 3.0f, 0.0f});
  StepFrames(2);
  GameObject* level = GameObject::Create("level");
  std::vector<GameObject*> boxes = BuildPile(0.0f, level);
  physics().Restart();
  const std::vector<glm::vec3> fresh = Record(*mover, boxes, 150);

  // With a past: the same persistent body, another level played and dropped, then the level.
  engine::Destroy(level);
  engine::Destroy(mover);
  StepFrames(1);
  mover = DynamicBox("mover", {0.0f, 3.0f, 0.0f});
  StepFrames(2);
  GameObject* first = GameObject::Create("first");
  BuildPile(1.5f, first);
  physics().Restart();
  StepFrames(GetParam());  // the next level loads in each frame of the step grid's cycle
  engine::Destroy(first);
  level = GameObject::Create("level");
  boxes = BuildPile(0.0f, level);
  physics().Restart();
  const std::vector<glm::vec3> later = Record(*mover, boxes, 150);

  ASSERT_EQ(later.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); ++i) ASSERT_EQ(later[i], fresh[i]) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(FramesBefore, RestartRuns, ::testing::Values(90, 91, 92, 93, 94, 95));

TEST_F(RestartTest, PairsThatStillTouchStayWithoutANewEnter) {
  test::ContactJournal journal;
  StaticBox("floor", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 2.0f});
  GameObject* box = DynamicBox("box", {0.0f, 0.6f, 0.0f});
  box->AddComponent<test::ContactRecorder>(journal, "box");
  StepFrames(30);
  ASSERT_EQ(journal.Count("box.CollisionEnter:floor"), 1);
  journal.Take();
  const glm::vec3 push{0.5f, 0.0f, 0.0f};
  box->GetComponent<engine::Rigidbody>()->SetVelocity(push);
  physics().Restart();
  EXPECT_EQ(box->GetComponent<engine::Rigidbody>()->velocity(), push) << "velocities are kept";
  StepFrames(10);
  EXPECT_EQ(journal.Count("box.CollisionEnter:floor"), 0);
  EXPECT_EQ(journal.Count("box.CollisionExit:floor"), 0);
  EXPECT_GT(journal.Count("box.CollisionStay:floor"), 0);
}

TEST_F(RestartTest, TheNextStepComesAWholeStepAfterTheRestart) {
  StepFrames(4);  // 4/60 s: two steps taken, 0.0267 s into the third
  const int64_t before = physics().stepCount();
  physics().Restart();
  EXPECT_DOUBLE_EQ(physics().restartTime(), world.clock().time());
  StepFrames(1);  // 1/60 s: less than a step since the restart
  EXPECT_EQ(physics().stepCount(), before);
  StepFrames(1);
  EXPECT_EQ(physics().stepCount(), before + 1);
}

}  // namespace
