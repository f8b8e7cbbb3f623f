// The marker that lights up once the balance pays for a shop unlock.

#include "support/LogCapture.h"
#include "tests/ui/RewardTestSupport.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "services/QivoGameConfig.h"
#include "ui/IconNoticeMoney.h"

#include <gtest/gtest.h>

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using Qivo::IconNoticeMoney;

// Each test moves the balance through SetGem or StoreGems and reads the marker's answer from the
// alpha of the CanvasGroup beside it. MakeMarker must run before group is read, as it is null
// until then.
class IconNoticeMoneyTest : public test::RewardTest {
 protected:
  IconNoticeMoney& MakeMarker() {
    GameObject& object = MakeImage(MakeCanvas("Canvas").gameObject(), "iconNotice").gameObject();
    // Added before the marker, which looks for its group as soon as it is added.
    group = object.AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);  // neither answer, so the first status shows
    return *object.AddComponent<IconNoticeMoney>();
  }

  CanvasGroup* group = nullptr;
};

TEST_F(IconNoticeMoneyTest, LightsFromThePriceUp) {
  // The table's numbers hold only for this price, so another one stops the test here.
  ASSERT_EQ(Qivo::QivoGameConfig::ShopUnlockItemPrice, 1000);
  IconNoticeMoney& marker = MakeMarker();
  EXPECT_EQ(marker.cv(), group);
  const struct {
    // 999 stays dark and 1000 lights, so the price itself counts; the last step, 250000 to -1,
    // darkens a lit marker.
    int gems;
    float alpha;
  } cases[] = {{0, 0.0f}, {999, 0.0f}, {1000, 1.0f}, {1001, 1.0f}, {250000, 1.0f}, {-1, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gems);
    game->SetGem(c.gems);
    EXPECT_FLOAT_EQ(group->alpha(), c.alpha);
    EXPECT_TRUE(marker.gameObject().activeSelf()) << "only faded, never hidden";
  }
}

TEST_F(IconNoticeMoneyTest, ReadsTheBalanceWhenEnabledAndLetsGoWhenDestroyed) {
  StoreGems(1000);
  IconNoticeMoney& marker = MakeMarker();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  marker.gameObject().SetActive(false);
  StoreGems(10);  // changed behind the event's back
  marker.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  engine::Destroy(&marker);
  StepFrames(1);
  // 5000 would light the marker, and its group outlives it, so a leftover handler would show as
  // alpha 1.
  game->SetGem(5000);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f) << "a destroyed marker is not called";
}

TEST_F(IconNoticeMoneyTest, WithoutACanvasGroupItSaysSo) {
  test::LogCapture log;
  GameObject::Create("bare")->AddComponent<IconNoticeMoney>();
  EXPECT_TRUE(log.Contains("has no CanvasGroup"));
  game->SetGem(2000);
  EXPECT_EQ(game->Gem(), 2000);
}

}  // namespace
