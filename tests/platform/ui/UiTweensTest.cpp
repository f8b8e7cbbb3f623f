// UI tween shortcuts: they drive the component's property to the end value, answer to a kill
// by the component, and die quietly with it.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace {

using namespace engine;

class UiTweensTest : public test::UiTest {};

// Four tweens run side by side on one canvas, each started from a value away from its target so
// that the end check proves movement.
TEST_F(UiTweensTest, ShortcutsReachTheirEndValues) {
  Canvas& canvas = MakeCanvas("Canvas");
  CanvasGroup* group = canvas.gameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  Image& bar = MakeImage(canvas.gameObject(), "Bar");
  bar.SetType(ImageType::Filled);
  bar.SetFillAmount(0.0f);
  RectTransform& rt = bar.rectTransform();
  UiTweens::Fade(*group, 1.0f, 0.3f);
  // The fill is the value sampled half way, so its ease is pinned to linear: 0.15 s of 0.3 s gives
  // half of 0.6, which is 0.3. One frame more would add about 0.033, just over the tolerance.
  UiTweens::FillAmount(bar, 0.6f, 0.3f).SetEase(Ease::Linear);
  UiTweens::AnchorPosY(rt, 100.0f, 0.3f);
  UiTweens::Color(bar, {1, 0, 0, 0.5f}, 0.3f);
  StepFrames(9);  // 0.15 s: half way along the linear fill
  EXPECT_NEAR(bar.fillAmount(), 0.3f, 0.03f);
  AdvanceSeconds(0.3);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 100.0f);
  EXPECT_EQ(bar.color(), glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(UiTweensTest, KilledByTheirComponentAndSilentWhenItDies) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& icon = MakeImage(canvas.gameObject(), "Icon");
  bool completed = false;
  // Both fades share this flag, so the check at the end covers the killed tween and the orphaned
  // one.
  UiTweens::Fade(icon, 0.0f, 0.5f).OnComplete([&] { completed = true; });
  StepFrames(3);
  EXPECT_EQ(Tweens::Kill(&icon), 1);
  EXPECT_FALSE(Tweens::IsTweening(&icon));

  UiTweens::Fade(icon, 0.0f, 0.5f).OnComplete([&] { completed = true; });
  StepFrames(2);
  Destroy(&icon.gameObject());
  // One second is twice the fade's length: a tween that outlived the image would have completed by
  // now and set the flag.
  AdvanceSeconds(1.0);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

}  // namespace
