/*
 * Checks a camera's conversions between world points, screen pixels and rays, along with its pixel
 * rectangle and the choice of the main camera. The fixture fixes the screen at 540 by 960, and the
 * expected pixels are worked out from that size. Cameras come from one helper, and the tests that
 * loop over several destroy each one and step a frame before making the next.
 */
#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;

class CameraTest : public test::EngineTest {
 protected:
  // The view centre of (270, 480) used throughout follows from this size.
  void SetUp() override { world.AddSystem<RenderSystem>().SetScreenSize({540, 960}); }

  // The last argument is a vertical field of view in degrees for a perspective camera, but half
  // the view's height in world units for an orthographic one.
  Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, bool orthographic, float fovOrSize) {
    GameObject* go = GameObject::Create("Camera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    Camera* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    if (orthographic)
      camera->SetOrthographicSize(fovOrSize);
    else
      camera->SetFieldOfView(fovOrSize);
    return camera;
  }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ScreenPointsOfKnownPlaces) {
  // Half the view's width is half its height times this 0.5625. At 90 degrees and depth 10 the
  // half height is 10 * tan(45) = 10, so the side edges lie at x = 5.625 either way. In the
  // orthographic case right of centre, 2.5 * aspect is half of the half width, giving 270 + 135 =
  // 405 pixels.
  const float aspect = 540.0f / 960.0f;
  struct Case {
    const char* what;
    bool orthographic;
    float fovOrSize;
    glm::vec3 world;
    glm::vec3 screen;
  };
  // Camera at the origin looking along +Z; screen origin at the bottom-left.
  const Case cases[] = {
      {"centre", false, 90.0f, {0, 0, 10}, {270, 480, 10}},
      {"top edge", false, 90.0f, {0, 10, 10}, {270, 960, 10}},
      {"bottom-left corner", false, 90.0f, {-10 * aspect, -10, 10}, {0, 0, 10}},
      {"right edge", false, 90.0f, {10 * aspect, 0, 10}, {540, 480, 10}},
      {"ortho top", true, 5.0f, {0, 5, 3}, {270, 960, 3}},
      {"ortho bottom-left", true, 5.0f, {-5 * aspect, -5, 40}, {0, 0, 40}},
      {"ortho right of centre", true, 5.0f, {2.5f * aspect, 0, 1}, {405, 480, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, c.orthographic, c.fovOrSize);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    // The same row is checked backwards: the screen z is a depth in world units, which is what
    // makes the conversion reversible.
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    world.Destroy(camera->gameObject());
    StepFrames(1);
  }
}

TEST_F(CameraTest, ScreenRoundTripFromPosedCameras) {
  struct Pose {
    bool orthographic;
    float fovOrSize;
    glm::vec3 position, euler;
  };
  // The poses mix both projections with pitch, yaw and roll, so a wrong rotation order or sign
  // can't hide behind an axis-aligned view.
  const Pose poses[] = {
      {false, 60.0f, {0, 3, -12}, {10, 0, 0}},
      {false, 35.0f, {4, -2, 7}, {30, 225, 15}},
      {true, 8.0f, {0, 10, -20}, {0, 0, 0}},
      {true, 2.5f, {-3, 1, 2}, {-20, 90, 45}},
  };
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, 7, 3}, {-2, -1, 9}};
  for (const Pose& pose : poses) {
    Camera* camera = MakeCamera(pose.position, pose.euler, pose.orthographic, pose.fovOrSize);
    for (glm::vec3 p : points) {
      const glm::vec3 screen = camera->WorldToScreenPoint(p);
      // z is the depth along the camera's forward axis.
      EXPECT_NEAR(screen.z, glm::dot(p - pose.position, camera->transform().forward()), 1e-3f);
      ExpectNear(camera->ScreenToWorldPoint(screen), p, 2e-3f);
    }
    world.Destroy(camera->gameObject());
    StepFrames(1);
  }
}

TEST_F(CameraTest, UpAndRightInTheWorldAreUpAndRightOnTheScreen) {
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0}, false, 60.0f);
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  const glm::vec3 upRight = camera->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(upRight.x, centre.x);
  EXPECT_GT(upRight.y, centre.y);
  // Turned round to look back along -Z, world +X is on the left.
  camera->transform().SetEulerAngles({0, 180, 0});
  // Moving to z = 10 keeps the origin 10 units in front after the turn; 270 is the middle column.
  camera->transform().SetPosition({0, 0, 10});
  EXPECT_LT(camera->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxis) {
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera* camera = MakeCamera({1, 2, 3}, {25, 40, 0}, orthographic, orthographic ? 4.0f : 60.0f);
    const glm::vec3 forward = camera->transform().forward();
    const Ray ray = camera->ScreenPointToRay({270, 480});
    ExpectNear(ray.direction, forward, 1e-5f);
    // Rays start on the near plane and not at the camera's position.
    ExpectNear(ray.origin, glm::vec3(1, 2, 3) + forward * camera->nearClipPlane(), 1e-4f);
    // Off-centre: perspective rays fan out, orthographic ones stay parallel.
    const Ray corner = camera->ScreenPointToRay({0, 0});
    if (orthographic) {
      ExpectNear(corner.direction, forward, 1e-5f);
    } else {
      // With a 60 degree view, the corner lies 0.577 down and 0.325 across per unit of depth, so
      // the cosine to the axis is about 1 / 1.2 = 0.83.
      EXPECT_LT(glm::dot(corner.direction, forward), 0.9f);
      // Dividing by the cosine turns a forward distance of 10 into a length along the slanted ray.
      // As the ray begins at the near plane, the matching screen depth is 10 plus the near
      // distance.
      ExpectNear(corner.GetPoint(10.0f / glm::dot(corner.direction, forward)),
                 camera->ScreenToWorldPoint(0, 0, 10.0f + camera->nearClipPlane()), 1e-3f);
    }
    world.Destroy(camera->gameObject());
    StepFrames(1);
  }
}

TEST_F(CameraTest, PixelSizeFollowsTheScreenAndTheRect) {
  Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60.0f);
  EXPECT_EQ(camera->pixelWidth(), 540);
  EXPECT_EQ(camera->pixelHeight(), 960);
  // The rectangle is x, y, width and height as fractions of the screen: 0.5 * 540 = 270 and 0.25 *
  // 960 = 240 pixels. Its centre is therefore at (270 + 135, 0 + 120).
  camera->SetRect({0.5f, 0.0f, 0.5f, 0.25f});
  EXPECT_EQ(camera->pixelWidth(), 270);
  EXPECT_EQ(camera->pixelHeight(), 240);
  // The centre of that rectangle is the centre of the view.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 5}), {405, 120, 5}, 1e-2f);
  // The rectangle stays a fraction, so doubling the screen doubles the camera's pixel width to
  // 540.
  world.GetSystem<RenderSystem>()->SetScreenSize({1080, 1920});
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(camera->pixelWidth(), 540);
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60.0f);
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, false, 60.0f);
  tagged->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // A disabled camera is passed over even when tagged, and below an inactive object rules its
  // camera out in the same way.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  plain->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  // Only the tagged camera counts, as the plain one's object is still inactive.
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

// Uses a bare World instead of the fixture, whose SetUp would add a RenderSystem.
TEST(ScreenTest, DefaultsToPortraitWithoutARenderSystem) {
  World world;
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
}

}  // namespace
