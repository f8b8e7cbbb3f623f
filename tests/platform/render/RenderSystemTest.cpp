// The render pass with the null backend: what gets drawn, how it is batched and culled, the
// GPU copies' lifetime, the UI hook and the headless screenshot.

#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "tests/platform/io/TempFolder.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;

// Gives every test a world with a render system and one camera at z = -20 that looks towards
// positive z, so pieces near the origin are in view. The world owns the system, the objects and
// their components; the raw pointers kept here are only borrowed. Tests add pieces, step a frame
// and then read the stats and views that this frame produced.
class RenderSystemTest : public test::EngineTest {
 protected:
  void SetUp() override {
    render = &world.AddSystem<RenderSystem>();
    GameObject* go = GameObject::Create("Main Camera");
    go->transform().SetPosition({0, 0, -20});
    camera = go->AddComponent<Camera>();
  }

  // Each call makes a separate object, but mesh and material stay shared with the caller, and that
  // sharing is what lets pieces fall into one batch. The mesh may be null.
  MeshRenderer* AddRenderer(glm::vec3 position, std::shared_ptr<Mesh> mesh,
                            std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create("Piece");
    go->transform().SetPosition(position);
    return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  }

  RenderSystem* render = nullptr;
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> box = MeshPrimitives::Box();
};

TEST_F(RenderSystemTest, ThreeHundredBoxesAreOneDrawCall) {
  // Three palette colours over one mesh: colour travels per instance, so one batch.
  const std::shared_ptr<Material> palette[] = {Material::Create({1, 0, 0, 1}),
                                               Material::Create({0, 1, 0, 1}),
                                               Material::Create({0, 0, 1, 1})};
  // A grid of 20 columns and 15 rows, x from -5 to 4.5 and y from -4 to 3, so that culling removes
  // none of the 300.
  for (int i = 0; i < 300; ++i)
    AddRenderer({(i % 20) * 0.5f - 5.0f, (i / 20) * 0.5f - 4.0f, 0.0f}, box, palette[i % 3]);
  StepFrames(1);
  EXPECT_EQ(render->stats().drawCalls, 1);
  EXPECT_EQ(render->stats().instances, 300);
  ASSERT_EQ(render->viewCount(), 1u);
  const RenderView& view = render->view(0);
  ASSERT_EQ(view.batches.size(), 1u);
  // Within the batch the instances keep the order they were added in: i = 0 took the red material
  // and i = 1 the green one.
  EXPECT_EQ(view.instances[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(view.instances[1].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderSystemTest, BatchesSplitByMeshTextureAndFaceMode) {
  auto plain = Material::Create();
  auto textured = Material::Create();
  textured->SetMainTexture(Texture::Create(2, 2));
  auto twoSided = Material::Create();
  twoSided->SetDoubleSided(true);
  auto sphere = MeshPrimitives::Sphere();
  // The four kinds are added in turn, so neighbours never match. Ending with 4 draw calls for 40
  // instances therefore needs grouping by mesh, texture and face mode, not just merging of
  // adjacent pieces.
  for (int i = 0; i < 10; ++i) {
    AddRenderer({i * 0.1f, 0, 0}, box, plain);
    AddRenderer({i * 0.1f, 1, 0}, sphere, plain);
    AddRenderer({i * 0.1f, 2, 0}, box, textured);
    AddRenderer({i * 0.1f, 3, 0}, box, twoSided);
  }
  StepFrames(1);
  EXPECT_EQ(render->stats().drawCalls, 4);
  EXPECT_EQ(render->stats().instances, 40);
}

TEST_F(RenderSystemTest, OnlyWhatTheCameraSeesIsDrawn) {
  auto wood = Material::Create();
  for (int i = 0; i < 100; ++i) AddRenderer({0, i * 0.05f, 0}, box, wood);           // in view
  for (int i = 0; i < 100; ++i) AddRenderer({0, 0, -40.0f - i}, box, wood);          // behind
  for (int i = 0; i < 100; ++i) AddRenderer({500.0f + i * 0.05f, 0, 0}, box, wood);  // aside
  // The groups sit at z = 0 ahead of the camera, at z = -40 and beyond behind it, and at x = 500
  // and beyond far to the side, so just the first hundred count.
  StepFrames(1);
  EXPECT_EQ(render->stats().instances, 100);
  // Moving the camera's gaze moves what is drawn.
  camera->transform().SetPosition({502, 0, -20});
  // The camera now faces the group at x = 500 to 504.95, while the first group is some 500 units
  // to the side. The count is again 100, but of different boxes.
  StepFrames(1);
  EXPECT_EQ(render->stats().instances, 100);
}

TEST_F(RenderSystemTest, InactiveDisabledAndMaskedRenderersAreSkipped) {
  auto wood = Material::Create();
  MeshRenderer* shown = AddRenderer({0, 0, 0}, box, wood);
  AddRenderer({0, 0, 0}, box, wood)->SetEnabled(false);
  AddRenderer({0, 0, 0}, box, wood)->gameObject().SetActive(false);
  MeshRenderer* layered = AddRenderer({0, 0, 0}, box, wood);
  layered->gameObject().SetLayer(5);
  AddRenderer({0, 0, 0}, nullptr, wood);  // no mesh: nothing to draw
  StepFrames(1);
  // The plain piece and the one on layer 5 remain, since the camera's mask still includes that
  // layer.
  EXPECT_EQ(render->stats().instances, 2);
  // Clears bit 5 and leaves the other layers visible, which hides the layered piece alone.
  camera->SetCullingMask(~(1u << 5));
  StepFrames(1);
  EXPECT_EQ(render->stats().instances, 1);
  world.Destroy(shown->gameObject());
  // Two frames are stepped, so the count comes from a pass drawn after the object is really gone.
  // The layered piece is still masked, which makes the total 0.
  StepFrames(2);
  EXPECT_EQ(render->stats().instances, 0);
}

TEST_F(RenderSystemTest, TransparentThingsDrawLastFromFarToNear) {
  auto glass = Material::Create({1, 1, 1, 0.5f});
  glass->SetTransparent(true);
  auto wood = Material::Create();
  MeshRenderer* nearGlass = AddRenderer({0, 0, -5}, box, glass);
  MeshRenderer* farGlass = AddRenderer({0, 0, 5}, box, glass);
  AddRenderer({0, 0, 0}, box, wood);
  // Both renderers were given the same glass, yet material() lets each be coloured separately. If
  // it returned the shared one, the second SetColor would turn both panes blue and the order could
  // not be told from the colours.
  nearGlass->material()->SetColor({1, 0, 0, 0.5f});
  farGlass->material()->SetColor({0, 0, 1, 0.5f});
  StepFrames(1);
  const RenderView& view = render->view(0);
  // One opaque batch holds the wood as instance 0, and one blended batch holds both panes. Opaque
  // things go first because blending needs the colours behind the glass to be there already. From
  // the camera at z = -20 the panes are 25 and 15 units away, so blue comes before red.
  ASSERT_EQ(view.batches.size(), 2u);
  EXPECT_FALSE(view.batches[0].blended);
  EXPECT_TRUE(view.batches[1].blended);
  ASSERT_EQ(view.instances.size(), 3u);
  EXPECT_EQ(view.instances[1].color, glm::vec4(0, 0, 1, 0.5f)) << "far first";
  EXPECT_EQ(view.instances[2].color, glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(RenderSystemTest, GpuCopiesAreMadeOnceAndFreedWhenTheMeshIsGone) {
  auto wood = Material::Create();
  auto ownMesh = MeshPrimitives::Wedge();
  MeshRenderer* spike = AddRenderer({0, 0, 0}, ownMesh, wood);
  AddRenderer({1, 0, 0}, box, wood);
  StepFrames(1);
  // Two different meshes are in use, hence two uploads. meshUploads counts a single frame's work,
  // while residentMeshes is the number of copies currently held.
  EXPECT_EQ(render->stats().meshUploads, 2);
  const int resident = render->stats().residentMeshes;
  StepFrames(1);
  EXPECT_EQ(render->stats().meshUploads, 0) << "cached";
  // The vertices are the same as before; setting them is enough to mark the mesh as changed, as
  // contents are not compared.
  ownMesh->SetVertices(ownMesh->vertices());
  StepFrames(1);
  EXPECT_EQ(render->stats().meshUploads, 1) << "a changed mesh uploads again";
  // The test and the renderer each hold a reference, so both must go before the GPU copy can be
  // dropped. The box stays resident because the fixture and the other renderer still use it.
  ownMesh.reset();
  world.Destroy(spike->gameObject());
  StepFrames(2);
  EXPECT_EQ(render->stats().residentMeshes, resident - 1);
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderIntoTheirRects) {
  GameObject* overlay = GameObject::Create("Overlay Camera");
  Camera* top = overlay->AddComponent<Camera>();
  top->SetDepth(5.0f);
  top->SetClearFlags(CameraClearFlags::Depth);
  // The rect is in fractions of the 540 by 960 screen: a y of 0.5 becomes 480 and a height of 0.5
  // becomes 480 pixels.
  top->SetRect({0.0f, 0.5f, 1.0f, 0.5f});
  camera->SetDepth(-1.0f);
  StepFrames(1);
  ASSERT_EQ(render->viewCount(), 2u);
  EXPECT_EQ(render->view(0).clear, CameraClearFlags::SolidColor);
  EXPECT_EQ(render->view(1).clear, CameraClearFlags::Depth);
  EXPECT_EQ(render->view(1).viewport, glm::ivec4(0, 480, 540, 480));
}

TEST_F(RenderSystemTest, ParticleSystemsAreOneBillboardBatchEach) {
  for (int s = 0; s < 2; ++s) {
    world.BeginBatch();
    ParticleSystem* p = GameObject::Create("Juice")->AddComponent<ParticleSystem>();
    p->settings.rateOverTime = 0.0f;
    // Counts of 20 and 21 add up to 41 quads with four vertices each. Adding the two batches keeps
    // the check independent of which system comes first.
    p->settings.bursts = {{.time = 0.0f, .count = 20 + s}};
    world.EndBatch();
  }
  // A single frame is enough because the particles are spawned before the render pass of the same
  // frame runs.
  StepFrames(1);
  const RenderView& view = render->view(0);
  ASSERT_EQ(view.billboards.size(), 2u);
  EXPECT_EQ(view.billboards[0].quadCount + view.billboards[1].quadCount, 41u);
  EXPECT_EQ(view.billboardVertices.size(), 41u * 4);
  EXPECT_EQ(render->stats().drawCalls, 2);
}

TEST_F(RenderSystemTest, SpritesDrawAsBlendedQuadsAndTextWaitsForAWindow) {
  SpriteRenderer* sprite = GameObject::Create("Gem")->AddComponent<SpriteRenderer>();
  // 64 by 32 pixels at 32 pixels per unit make a sprite of 2 by 1 world units.
  sprite->SetSprite(Sprite::FromTexture(Texture::Create(64, 32), 32.0f));
  GameObject::Create("Empty")->AddComponent<SpriteRenderer>();  // no sprite: nothing drawn
  TextMesh* sign = GameObject::Create("Goal")->AddComponent<TextMesh>();
  sign->SetText("x10");
  StepFrames(1);
  EXPECT_EQ(sprite->size(), glm::vec2(2.0f, 1.0f));
  const RenderView& view = render->view(0);
  ASSERT_EQ(view.batches.size(), 1u);
  EXPECT_TRUE(view.batches[0].blended);
  EXPECT_EQ(view.instances.size(), 1u);
  EXPECT_EQ(sign->text(), "x10");
  EXPECT_EQ(sign->renderedSize(), glm::vec2(0.0f)) << "headless runs render no fonts";
}

TEST_F(RenderSystemTest, SortingOrderComesBeforeDistanceForBlendedThings) {
  const Sprite gem = Sprite::FromTexture(Texture::Create(8, 8), 8.0f);
  SpriteRenderer* nearLow = GameObject::Create("Near")->AddComponent<SpriteRenderer>();
  // By distance alone this sprite would be drawn second, being 15 units from the camera against
  // 25. Its lower sorting order puts it first, and once the orders are equal distance decides
  // again.
  nearLow->transform().SetPosition({0, 0, -5});
  nearLow->SetSprite(gem);
  nearLow->SetColor({1, 0, 0, 1});
  SpriteRenderer* farHigh = GameObject::Create("Far")->AddComponent<SpriteRenderer>();
  farHigh->transform().SetPosition({0, 0, 5});
  farHigh->SetSprite(gem);
  farHigh->SetColor({0, 0, 1, 1});
  farHigh->SetSortingOrder(1);
  StepFrames(1);
  const RenderView& view = render->view(0);
  ASSERT_EQ(view.instances.size(), 2u);
  EXPECT_EQ(view.instances[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(view.instances[1].color, glm::vec4(0, 0, 1, 1)) << "the higher order draws on top";
  farHigh->SetSortingOrder(0);
  StepFrames(1);
  EXPECT_EQ(render->view(0).instances[0].color, glm::vec4(0, 0, 1, 1)) << "same order: far first";
}

TEST_F(RenderSystemTest, UiPassesRunAfterTheViewsEveryFrame) {
  int calls = 0;
  // The pass captures a local of this test by reference, so the token must be used to remove it
  // before the test returns.
  const EventToken token = render->AddUiPass([&](ScreenBatch& batch) {
    ++calls;
    EXPECT_EQ(batch.width(), 540);
    EXPECT_EQ(batch.height(), 960);
    batch.DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
  });
  StepFrames(2);
  EXPECT_EQ(calls, 2);
  // The quad count covers one frame and does not add up: two frames have run, each drawing one
  // rect.
  EXPECT_EQ(render->stats().screenQuads, 1);
  render->RemoveUiPass(token);
  StepFrames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(render->stats().screenQuads, 0);
}

TEST_F(RenderSystemTest, HeadlessScreenshotWarnsAndWritesNothing) {
  const test::TempFolder folder;
  const auto path = folder / "shot.png";
  render->RequestScreenshot(path.string());
  // Capturing starts after the request, so the one line counted comes from the frame that answers
  // it.
  test::LogCapture log;
  StepFrames(1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].severity, LogSeverity::Warning);
  EXPECT_TRUE(log.Contains("no screenshot in a headless run"));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(render->screenshotPending());
}

TEST_F(RenderSystemTest, TwoScreenshotsAskedForInOneFrameAreEachAnswered) {
  const auto dir = std::filesystem::temp_directory_path();
  render->RequestScreenshot((dir / "knife_first_shot.png").string());
  // Requests queue up instead of replacing each other, and the log lines below follow the order of
  // asking.
  render->RequestScreenshot((dir / "knife_second_shot.png").string());
  test::LogCapture log;
  StepFrames(1);
  ASSERT_EQ(log.lines.size(), 2u) << "one line per file, the first one not dropped";
  EXPECT_NE(log.lines[0].line.find("knife_first_shot.png"), std::string::npos);
  EXPECT_NE(log.lines[1].line.find("knife_second_shot.png"), std::string::npos);
  EXPECT_FALSE(render->screenshotPending());
  StepFrames(1);
  EXPECT_EQ(log.lines.size(), 2u) << "answered once";
}

TEST(RendererChoiceTest, WithoutAGlContextTheNullRendererTakesOver) {
  EXPECT_STREQ(CreateRenderer(false)->name(), "null");
  test::LogCapture log;
  // Asking for a drawing renderer is only a wish: with no context current in the test process, the
  // call falls back to the null renderer and logs why, instead of returning null.
  auto renderer = CreateRenderer(true);
  EXPECT_STREQ(renderer->name(), "null");
  EXPECT_FALSE(renderer->drawsPixels());
  EXPECT_TRUE(log.Contains("no OpenGL context is current"));
}

// A command covers consecutive quads with the same texture and clip, at six indices per quad. Here
// that gives two plain rects, two unclipped icons, one clipped icon and one rect in the nested
// clip: 4 commands and 6 quads.
TEST(ScreenBatchTest, NeighbouringQuadsShareCommandsUntilTextureOrClipChanges) {
  ScreenBatch batch;
  batch.Reset(100, 100);
  auto icon = Texture::Create(4, 4);
  batch.DrawRect({0, 0, 10, 10}, {1, 0, 0, 1});
  batch.DrawRect({10, 0, 10, 10}, {0, 1, 0, 1});
  batch.DrawTexture({20, 0, 10, 10}, icon);
  batch.DrawTexture({30, 0, 10, 10}, icon);
  batch.PushClipRect({0, 0, 50, 50});
  batch.DrawTexture({40, 0, 10, 10}, icon);
  // The outer clip ends at 50 on both axes, so what remains runs from 40 to 50: a 10 by 10 area at
  // (40, 40).
  batch.PushClipRect({40, 40, 100, 100});  // cut to the outer clip
  batch.DrawRect({0, 0, 100, 100}, {1, 1, 1, 1});
  batch.PopClipRect();
  batch.PushClipRect({60, 60, 10, 10});  // outside the outer clip: nothing survives
  batch.DrawRect({0, 0, 100, 100}, {1, 1, 1, 1});
  batch.PopClipRect();
  batch.PopClipRect();
  batch.DrawRect({0, 0, 5, 5}, {1, 1, 1, 0});  // invisible: dropped
  const auto& commands = batch.commands();
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].indexCount, 12u);
  // Plain rects are drawn with the shared white texture, so they batch like any other textured
  // quad.
  EXPECT_EQ(commands[0].texture, Texture::White());
  EXPECT_EQ(commands[1].indexCount, 12u);
  EXPECT_FALSE(commands[1].clipped);
  EXPECT_TRUE(commands[2].clipped);
  EXPECT_TRUE(commands[3].clipped);
  EXPECT_EQ(commands[3].clip.x, 40.0f);
  EXPECT_EQ(commands[3].clip.width, 10.0f);
  EXPECT_EQ(batch.quadCount(), 6u);
  // Corners go bottom-left, bottom-right, top-right, top-left with matching uvs.
  EXPECT_EQ(batch.vertices()[2].position, glm::vec2(10, 10));
  EXPECT_EQ(batch.vertices()[2].uv, glm::vec2(1, 1));
}

}  // namespace
