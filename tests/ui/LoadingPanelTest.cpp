#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "ui/LoadingPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Qivo::LoadingPanel;

// What a UI pass added after the panel's sees: the quads drawn so far this frame, by colour.
struct DrawnQuad {
  engine::ScreenRect rect;
  glm::vec4 color;
};

class LoadingPanelTest : public test::EngineTest {
 protected:
  engine::RenderSystem& AddRenderSystem() {
    auto& render = world.AddSystem<engine::RenderSystem>();  // null backend
    render.SetScreenSize({540, 960});
    return render;
  }

  LoadingPanel* CreatePanel() {
    return engine::GameObject::Create("LoadingPanel")->AddComponent<LoadingPanel>();
  }

  // Watches the frame's screen batch from a pass that runs after every earlier one.
  void Watch(engine::RenderSystem& render) {
    render.AddUiPass([this](engine::ScreenBatch& batch) {
      drawn.clear();
      const auto& v = batch.vertices();
      for (size_t i = 0; i + 3 < v.size(); i += 4) {
        const glm::vec2 lo = glm::min(glm::min(v[i].position, v[i + 1].position),
                                      glm::min(v[i + 2].position, v[i + 3].position));
        const glm::vec2 hi = glm::max(glm::max(v[i].position, v[i + 1].position),
                                      glm::max(v[i + 2].position, v[i + 3].position));
        drawn.push_back({{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, v[i].color});
      }
    });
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
  engine::RenderSystem& render = AddRenderSystem();
  LoadingPanel* panel = CreatePanel();
  Watch(render);

  StepFrames(1);
  EXPECT_TRUE(drawn.empty());

  panel->ShowImmediately(1.0f);
  StepFrames(1);
  ASSERT_EQ(drawn.size(), 1u);  // the null renderer draws no text
  EXPECT_FLOAT_EQ(drawn[0].rect.x, 0.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.y, 0.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.width, 540.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.height, 960.0f);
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

TEST_F(LoadingPanelTest, StopsDrawingWhenDisabledOrDestroyed) {
  engine::RenderSystem& render = AddRenderSystem();
  LoadingPanel* panel = CreatePanel();
  panel->ShowImmediately(1.0f);
  StepFrames(1);
  EXPECT_EQ(render.stats().screenQuads, 1);

  panel->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(render.stats().screenQuads, 0);

  panel->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(render.stats().screenQuads, 1);

  engine::Destroy(&panel->gameObject());
  StepFrames(2);
  EXPECT_EQ(render.stats().screenQuads, 0);
}

}  // namespace
