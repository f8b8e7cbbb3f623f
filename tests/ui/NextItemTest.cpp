// The row of markers: as many as asked for, the oldest going first, hidden at zero, all from
// and back to the object pool.

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/input/ObjectPool.h"
#include "ui/NextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;
using Qivo::NextItem;

// Walks a row of pooled markers through Show and Reset, checking the row's list, the markers'
// parents and the pool's own record of what is spawned. SetUp gives each test a fresh row whose
// template sets a scale and a name, so a marker made from it can be recognised. Tests copy items()
// before the next call, because a marker that leaves the row is gone from that list and only the
// copy can still be checked with Parked. Tests that destroy an object step one frame before they
// look at the result.
class NextItemTest : public test::EngineTest {
 protected:
  void SetUp() override {
    row = GameObject::Create("NextItems")->AddComponent<NextItem>();
    row->itemTemplate = {"Marker", [](GameObject& root) {
                           root.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
                         }};
  }
  // The order of the conditions matters: an empty reference stops the check before it is used, and
  // a marker without a parent stops it before the name is read.
  bool Parked(const Ref<GameObject>& marker) const {
    return marker && !ObjectPool::IsSpawned(marker.get()) && marker->parent() &&
           marker->parent()->name() == "ObjectPool";
  }
  static bool Holds(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  NextItem* row = nullptr;
};

TEST_F(NextItemTest, ShowsAsManyMarkersAsAskedDroppingTheOldestFirst) {
  EXPECT_EQ(NextItem::Instance(), row);
  row->Show(5);
  EXPECT_TRUE(row->gameObject().activeSelf());
  ASSERT_EQ(row->items().size(), 5u);
  const std::vector<Ref<GameObject>> five = row->items();
  for (const auto& marker : five) {
    EXPECT_EQ(marker->parent(), &row->gameObject());
    EXPECT_TRUE(ObjectPool::IsSpawned(marker.get()));
    EXPECT_EQ(marker->name(), "Marker");
    EXPECT_EQ(marker->transform().localScale(), glm::vec3(0.5f, 0.5f, 1.0f));
  }

  // Going from 5 to 3 takes two markers from the front, indices 0 and 1, so old indices 2, 3 and 4
  // remain.
  row->Show(3);
  EXPECT_EQ(row->items(), (std::vector<Ref<GameObject>>{five[2], five[3], five[4]}));
  EXPECT_TRUE(Parked(five[0]));
  EXPECT_TRUE(Parked(five[1]));

  row->Show(4);
  // One marker is added at the end, index 3. Either of the two parked ones may come back, so the
  // test asks only that it is among the first five.
  ASSERT_EQ(row->items().size(), 4u);
  EXPECT_EQ(row->items()[0], five[2]) << "the survivors keep their order";
  EXPECT_TRUE(Holds(five, row->items()[3])) << "the new one is a parked marker used again";
  EXPECT_EQ(row->items()[3]->parent(), &row->gameObject());
  EXPECT_EQ(row->items()[3]->transform().position(), glm::vec3(0.0f));

  row->Show(4);
  EXPECT_EQ(row->items().size(), 4u) << "the same number changes nothing";
}

TEST_F(NextItemTest, ZeroHidesTheRowAndReturnsEveryMarker) {
  row->Show(3);
  const std::vector<Ref<GameObject>> three = row->items();
  row->Show(0);
  EXPECT_FALSE(row->gameObject().activeSelf());
  EXPECT_TRUE(row->items().empty());
  for (const auto& marker : three) EXPECT_TRUE(Parked(marker));

  row->Show(1);
  EXPECT_TRUE(row->gameObject().activeSelf()) << "any other number shows it again";
  EXPECT_EQ(row->items().size(), 1u);
}

TEST_F(NextItemTest, ResetReturnsTheActiveMarkersAndForgetsTheRest) {
  row->Show(3);
  const std::vector<Ref<GameObject>> three = row->items();
  three[1]->SetActive(false);  // switched off by someone else
  // The list is emptied whole, yet only the two active markers go back to the pool. The third
  // stays a child of the row.
  row->Reset();
  EXPECT_TRUE(row->items().empty());
  EXPECT_TRUE(Parked(three[0]));
  EXPECT_TRUE(Parked(three[2]));
  EXPECT_TRUE(ObjectPool::IsSpawned(three[1].get())) << "an inactive marker is left where it is";
  EXPECT_EQ(three[1]->parent(), &row->gameObject());
  EXPECT_TRUE(row->gameObject().activeSelf()) << "Reset does not hide the row";
}

TEST_F(NextItemTest, AMarkerDestroyedElsewhereNoLongerCounts) {
  row->Show(3);
  engine::Destroy(row->items()[0].get());
  StepFrames(1);
  // Two live markers remain, so the row has to add one. Had the destroyed one been counted, the
  // size would still be 3, which is why each reference is tested too.
  row->Show(3);
  ASSERT_EQ(row->items().size(), 3u);
  for (const auto& marker : row->items()) EXPECT_TRUE(marker);
}

TEST_F(NextItemTest, TheLastRowCreatedIsTheInstance) {
  NextItem* second = GameObject::Create("Other")->AddComponent<NextItem>();
  EXPECT_EQ(NextItem::Instance(), second);
  // The row from SetUp is still alive here, so a null instance shows that nothing falls back to
  // it.
  engine::Destroy(&second->gameObject());
  StepFrames(1);
  EXPECT_EQ(NextItem::Instance(), nullptr) << "never set back to the older one";
}

}  // namespace
