#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "ui/LoadingPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Qivo::LoadingPanel;

// The quads of the last screen batch a renderer was handed, by rectangle and colour, in drawing
// order: what reaches the screen, whatever order the UI passes were added in.
struct DrawnQuad {
  engine::ScreenRect rect;
  glm::vec4 color;
};

class RecordingRenderer final : public engine::Renderer {
 public:
  explicit RecordingRenderer(std::vector<DrawnQuad>* drawn) : drawn_(drawn) {}
  const char* name() const override { return "recording"; }
  bool drawsPixels() const override { return false; }
  void BeginFrame(int, int) override { drawn_->clear(); }
  void DrawView(const engine::RenderView&) override {}
  void DrawScreen(const engine::ScreenBatch& batch) override {
    const auto& v = batch.vertices();
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
      const glm::vec2 lo = glm::min(glm::min(v[i].position, v[i + 1].position),
                                    glm::min(v[i + 2].position, v[i + 3].position));
      const glm::vec2 hi = glm::max(glm::max(v[i].position, v[i + 1].position),
                                    glm::max(v[i + 2].position, v[i + 3].position));
      drawn_->push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, v[i].color});
    }
  }
  void EndFrame() override {}
  bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
  void ReleaseUnused() override {}

 private:
  std::vector<DrawnQuad>* drawn_;
};

class LoadingPanelTest : public test::EngineTest {
 protected:
  engine::RenderSystem& AddRenderSystem() {
    auto& render =
        world.AddSystem<engine::RenderSystem>(std::make_unique<RecordingRenderer>(&drawn));
    render.SetScreenSize({540, 960});
    return render;
  }

  LoadingPanel* CreatePanel() {
    return engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
  }

  static bool IsCover(const DrawnQuad& quad) {
    return quad.rect.x == 0.0f && quad.rect.y == 0.0f && quad.rect.width == 540.0f &&
           quad.rect.height == 960.0f;
  }

  std::vector<DrawnQuad> drawn;
};

TEST_F(LoadingPanelTest, ShowAndHideImmediatelyChangeTheCoverAtOnce) {
  LoadingPanel* panel = CreatePanel();
  EXPECT_FALSE(panel->IsShown());

  panel->ShowImmediately(1.0f);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);

  panel->HideImmediately();
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);

  panel->ShowImmediately(1.7f);  // alpha is a fraction
  EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
  panel->ShowImmediately(-0.5f);
  EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
}

TEST_F(LoadingPanelTest, RunsWithoutARenderSystem) {
  LoadingPanel* panel = CreatePanel();
  panel->ShowImmediately(1.0f);
  StepFrames(3);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(LoadingPanel::Instance(), panel);
}

TEST_F(LoadingPanelTest, DrawsAFullWindowCoverOnlyWhileShown) {
  AddRenderSystem();
  LoadingPanel* panel = CreatePanel();

  StepFrames(1);
  EXPECT_TRUE(drawn.empty());

  panel->ShowImmediately(1.0f);
  StepFrames(1);
  ASSERT_EQ(drawn.size(), 1u);  // a renderer without pixels gets no title text
  EXPECT_TRUE(IsCover(drawn[0]));
  EXPECT_FLOAT_EQ(drawn[0].color.w, 1.0f);
  EXPECT_LT(drawn[0].color.x + drawn[0].color.y + drawn[0].color.z, 0.6f) << "a dark cover";

  panel->ShowImmediately(0.5f);
  StepFrames(1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].color.w, 0.5f);

  panel->HideImmediately();
  StepFrames(1);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(LoadingPanelTest, TheCoverHidesScreensMadeAfterThePanel) {
  engine::RenderSystem& render = AddRenderSystem();
  CreatePanel();
  // A screen's canvas made later draws in a later pass: it would sit on top of the cover.
  render.AddUiPass([](engine::ScreenBatch& batch) {
    batch.DrawRect({10.0f, 10.0f, 100.0f, 50.0f}, glm::vec4(1.0f));
  });
  LoadingPanel::Instance()->ShowImmediately(1.0f);
  StepFrames(1);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(IsCover(drawn.back())) << "the screen is drawn over the loading cover";

  LoadingPanel::Instance()->HideImmediately();
  StepFrames(1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FALSE(IsCover(drawn[0]));
}

TEST_F(LoadingPanelTest, StopsDrawingWhenDisabledOrDestroyed) {
  AddRenderSystem();
  LoadingPanel* panel = CreatePanel();
  panel->ShowImmediately(1.0f);
  StepFrames(1);
  EXPECT_EQ(drawn.size(), 1u);

  panel->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(drawn.size(), 0u);

  panel->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(drawn.size(), 1u);

  engine::Destroy(&panel->gameObject());
  StepFrames(2);
  EXPECT_EQ(drawn.size(), 0u);
}

TEST_F(LoadingPanelTest, LeavesItsOwnWorldsPassWhateverWorldIsCurrent) {
  AddRenderSystem();
  LoadingPanel* panel = CreatePanel();
  panel->ShowImmediately(1.0f);
  {
    // A second world made current meanwhile (a tool, or a test running its own) has passes
    // whose tokens may equal the panel's; the panel must leave them alone.
    engine::World other;
    auto& otherRender = other.AddSystem<engine::RenderSystem>();
    int otherDraws = 0;
    for (int i = 0; i < 3; ++i) otherRender.AddUiPass([&](engine::ScreenBatch&) { ++otherDraws; });
    panel->SetEnabled(false);
    other.Frame(test::kFrame);
    EXPECT_EQ(otherDraws, 3) << "the other world lost a pass";
  }
  StepFrames(1);
  EXPECT_EQ(drawn.size(), 0u) << "the cover is still drawn while disabled";
  panel->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(drawn.size(), 1u);
}

}  // namespace
