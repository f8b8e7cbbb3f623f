// Images: the fill amount's clamp and the geometry each fill method and origin draws, the
// nine-sliced rounded rectangle covering its rect exactly, and canvas group alpha reaching the
// drawn colours. Drawn headless into a ScreenBatch and measured.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/render/ScreenBatch.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"

#include <cmath>

namespace {

using namespace engine;

// What a batch covers: total area and the bounding box of its vertices.
struct Coverage {
  float area = 0.0f;
  Rect box;
};

Coverage Measure(const ScreenBatch& batch) {
  Coverage c;
  const auto& v = batch.vertices();
  if (v.empty()) return c;
  glm::vec2 lo = v[0].position, hi = v[0].position;
  for (size_t q = 0; q + 3 < v.size(); q += 4) {
    float twice = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
      const glm::vec2 a = v[q + i].position, b = v[q + (i + 1) % 4].position;
      twice += a.x * b.y - b.x * a.y;
      lo = glm::min(lo, a);
      hi = glm::max(hi, a);
    }
    c.area += std::abs(twice) * 0.5f;
  }
  c.box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return c;
}

class ImageTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas("Canvas");
    // 400 x 200 at the screen's centre: x 340..740, y 860..1060.
    image = &MakeImage(canvas->gameObject(), "Bar", {0, 0}, {400, 200});
  }
  Coverage Draw() {
    batch.Reset(1080, 1920);
    events().DrawUi(batch, false);
    return Measure(batch);
  }

  Canvas* canvas = nullptr;
  Image* image = nullptr;
  ScreenBatch batch;
};

TEST_F(ImageTest, FillAmountIsClampedToZeroOne) {
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
  for (const auto& c : cases) {
    image->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.out) << "fill " << c.in;
  }
}

TEST_F(ImageTest, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Horizontal);
  image->SetFillAmount(0.25f);
  Coverage c = Draw();
  EXPECT_FLOAT_EQ(c.box.x, 340.0f);
  EXPECT_FLOAT_EQ(c.box.width, 100.0f);
  EXPECT_FLOAT_EQ(c.box.height, 200.0f);
  image->SetFillOrigin(FillOrigin::Right);
  c = Draw();
  EXPECT_FLOAT_EQ(c.box.x, 640.0f);
  EXPECT_FLOAT_EQ(c.box.width, 100.0f);

  image->SetFillMethod(FillMethod::Vertical);
  EXPECT_EQ(image->fillOrigin(), FillOrigin::Bottom);
  image->SetFillAmount(0.75f);
  c = Draw();
  EXPECT_FLOAT_EQ(c.box.y, 860.0f);
  EXPECT_FLOAT_EQ(c.box.height, 150.0f);
  image->SetFillAmount(0.0f);
  EXPECT_EQ(Draw().area, 0.0f);
}

TEST_F(ImageTest, RadialFillStartsAtTheTopAndTurnsClockwise) {
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillMethod::Radial360);
  ASSERT_EQ(image->fillOrigin(), FillOrigin::Top);
  const float full = 400.0f * 200.0f;
  // Eighths of a turn reach corners and edge midpoints, so the covered share is exact.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
    image->SetFillAmount(amount);
    EXPECT_NEAR(Draw().area, full * amount, 0.5f) << "fill " << amount;
  }
  image->SetFillAmount(0.25f);
  Coverage c = Draw();
  // A quarter from the top, clockwise: the top-right quadrant.
  EXPECT_FLOAT_EQ(c.box.x, 540.0f);
  EXPECT_FLOAT_EQ(c.box.y, 960.0f);
  EXPECT_FLOAT_EQ(c.box.width, 200.0f);
  EXPECT_FLOAT_EQ(c.box.height, 100.0f);
  image->SetFillClockwise(false);
  c = Draw();
  EXPECT_FLOAT_EQ(c.box.x, 340.0f) << "counter-clockwise takes the top-left quadrant";
}

TEST_F(ImageTest, RoundedRectangleIsNineSlicedOverTheWholeRect) {
  image->SetCornerRadius(40.0f);
  const Coverage c = Draw();
  EXPECT_EQ(batch.quadCount(), 9u);
  EXPECT_NEAR(c.area, 400.0f * 200.0f, 0.01f);
  EXPECT_FLOAT_EQ(c.box.x, 340.0f);
  EXPECT_FLOAT_EQ(c.box.width, 400.0f);
  ASSERT_EQ(batch.commands().size(), 1u);
  const std::shared_ptr<Texture>& corners = batch.commands()[0].texture;
  // 40 px corners on a 1:1 screen: an 82 px texture, clear at its corner, solid in its middle.
  ASSERT_EQ(corners->width(), 82);
  auto alphaAt = [&](int x, int y) { return corners->pixels()[(y * 82 + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(0, 0), 0);
  EXPECT_EQ(alphaAt(41, 41), 255);
  EXPECT_EQ(alphaAt(41, 0), 255);
  const int edge = alphaAt(11, 11);  // on the arc: partly covered
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);

  // Filled rounded bars are cut like any other fill.
  image->SetType(ImageType::Filled);
  image->SetFillAmount(0.5f);
  EXPECT_NEAR(Draw().area, 400.0f * 200.0f * 0.5f, 0.01f);
}

TEST_F(ImageTest, SlicedSpriteKeepsItsBordersAndStretchesItsMiddle) {
  Sprite sprite = Sprite::FromTexture(Texture::Create(30, 30));
  sprite.border = {10, 10, 10, 10};
  image->SetSprite(sprite);
  image->SetType(ImageType::Sliced);
  Draw();
  ASSERT_EQ(batch.quadCount(), 9u);
  const auto& v = batch.vertices();
  // The first cell is the bottom-left corner: 10 x 10 units showing the first third of the uvs.
  EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(v[2].uv.x, 1.0f / 3.0f);
  // The middle cell stretches over the rest.
  EXPECT_FLOAT_EQ(v[4 * 4 + 2].position.x - v[4 * 4].position.x, 380.0f);
}

TEST_F(ImageTest, CanvasGroupAlphasMultiplyIntoTheDrawnColour) {
  image->SetColor({1, 1, 1, 0.8f});
  canvas->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  image->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Draw();
  ASSERT_FALSE(batch.vertices().empty());
  EXPECT_FLOAT_EQ(batch.vertices()[0].color.w, 0.2f);
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(image->gameObject()).alpha, 0.25f);

  image->gameObject().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  Draw();
  EXPECT_FLOAT_EQ(batch.vertices()[0].color.w, 0.4f);
  // A group at alpha 0 hides everything below it, but they are still there to be hit.
  image->gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
  EXPECT_EQ(Draw().area, 0.0f);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &image->gameObject());
}

}  // namespace
