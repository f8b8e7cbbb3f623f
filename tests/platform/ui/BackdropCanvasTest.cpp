// Backdrop canvases: drawn before the cameras' views (so the world shows over them) and never in
// the UI pass after them; below every other canvas for hit tests, whatever their sorting order.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBatch.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// What the renderer was asked to draw, in order: "view", or "screen N" for a batch of N quads.
class OrderRenderer final : public Renderer {
 public:
  explicit OrderRenderer(std::vector<std::string>* calls) : calls_(calls) {}
  const char* name() const override { return "order"; }
  bool drawsPixels() const override { return true; }
  void BeginFrame(int, int) override { calls_->clear(); }
  void DrawView(const RenderView&) override { calls_->push_back("view"); }
  void DrawScreen(const ScreenBatch& batch) override {
    calls_->push_back("screen " + std::to_string(batch.quadCount()));
  }
  void EndFrame() override {}
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  void ReleaseUnused() override {}

 private:
  std::vector<std::string>* calls_;
};

class BackdropCanvasTest : public ::testing::Test {
 protected:
  World world{WorldConfig{.seed = 7}};
  std::vector<std::string> calls;
  RenderSystem& render = world.AddSystem<RenderSystem>(std::make_unique<OrderRenderer>(&calls));

  void SetUp() override {
    render.SetScreenSize({1080, 1920});
    GameObject::Create("Camera")->AddComponent<Camera>();
  }
  // A canvas holding one full-screen image (one quad when drawn).
  Canvas& CanvasWithImage(const std::string& name, bool behind, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->SetDrawsBehindWorld(behind);
    canvas->SetSortingOrder(sortingOrder);
    GameObject* picture = GameObject::Create("Picture", root);
    RectTransform::Of(*picture).StretchToParent();
    picture->AddComponent<Image>();
    return *canvas;
  }
};

TEST_F(BackdropCanvasTest, TheBackdropIsDrawnBeforeTheViewsAndTheRestAfter) {
  // A high sorting order must not lift a backdrop above the world.
  CanvasWithImage("Sky", true, 50);
  CanvasWithImage("Overlay", false, 0);
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"screen 1", "view", "screen 1"}));
}

TEST_F(BackdropCanvasTest, OnlyOverlaysCanBeBackdropsAndTheFlagCanBeCleared) {
  Canvas& sky = CanvasWithImage("Sky", true, 0);
  sky.SetRenderMode(RenderMode::WorldSpace);
  EXPECT_FALSE(sky.drawsBehindWorld());
  sky.SetRenderMode(RenderMode::ScreenSpaceOverlay);
  EXPECT_TRUE(sky.drawsBehindWorld());
  sky.SetDrawsBehindWorld(false);
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"view", "screen 1"}));
}

TEST_F(BackdropCanvasTest, HitTestsFindTheBackdropLast) {
  Canvas& sky = CanvasWithImage("Sky", true, 50);
  Canvas& hud = CanvasWithImage("Hud", false, 0);
  EventSystem& events = EventSystem::Of(world);
  const glm::vec2 centre{540.0f, 960.0f};
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(events.RaycastAt(centre), hud.gameObject().FindChild("Picture"));
  hud.gameObject().SetActive(false);
  world.Frame(1.0 / 60.0);
  EXPECT_EQ(events.RaycastAt(centre), sky.gameObject().FindChild("Picture"));
}

}  // namespace
