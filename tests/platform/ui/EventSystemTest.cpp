// Hit testing and pointer delivery: what is on top (later siblings, higher canvas sorting
// orders, overlays over world-space canvases), what canvas groups and masks let through, the
// over-UI read-out the knife and 3D buttons ask, and clicks by scene path.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"

namespace {

using namespace engine;

// Builds small canvases and asks the event system what lies at a point, either directly with
// RaycastAt or through taps, pointer moves and clicks on a named object. Points and rects are
// given around the canvas centre, and At turns a point into the position the event system takes.
// Rects overlap only in part where a test needs one point that both cover and another that only
// one does. Most tests then change one property and ask again at the same point, so a different
// answer can only come from that change.
class EventSystemTest : public test::UiTest {};

TEST_F(EventSystemTest, LaterSiblingsAreOnTopUntilTheyStopBeingTargets) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& below = MakeImage(canvas.gameObject(), "Below", {0, 0}, {300, 300});
  Image& above = MakeImage(canvas.gameObject(), "Above", {50, 0}, {300, 300});
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &above.gameObject());
  // Below spans x from -150 to 150 and Above from -100 to 200, so -130 falls on Below alone, 0 on
  // both and 400 on neither.
  EXPECT_EQ(events().RaycastAt(At({-130, 0})), &below.gameObject());  // only Below reaches here
  EXPECT_EQ(events().RaycastAt(At({400, 0})), nullptr);

  above.SetRaycastTarget(false);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &below.gameObject());
  above.SetRaycastTarget(true);
  // Each way of taking Above out of the hit test is undone before the next one, so that every
  // check shows the effect of a single switch.
  above.SetEnabled(false);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &below.gameObject());
  above.SetEnabled(true);
  above.gameObject().SetActive(false);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &below.gameObject());
  above.gameObject().SetActive(true);
  // A child of the earlier sibling is still below the later sibling.
  Image& child = MakeImage(below.gameObject(), "BelowChild", {50, 0}, {50, 50});
  // The child spans x from 25 to 75, wholly inside Above. Order is decided between the siblings
  // first, so depth in the hierarchy does not lift the child over Above.
  EXPECT_EQ(events().RaycastAt(At({50, 0})), &above.gameObject());
  above.gameObject().SetActive(false);
  EXPECT_EQ(events().RaycastAt(At({50, 0})), &child.gameObject());
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
  Canvas& front = MakeCanvas("Front", 5);
  Canvas& back = MakeCanvas("Back", 0);
  Image& frontImage = MakeImage(front.gameObject(), "F", {0, 0}, {200, 200});
  Image& backImage = MakeImage(back.gameObject(), "B", {0, 0}, {400, 400});
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &frontImage.gameObject());
  // Front's image ends at x = 100 and Back's at 200, so at 150 only the lower canvas can answer.
  EXPECT_EQ(events().RaycastAt(At({150, 0})), &backImage.gameObject());
  back.SetSortingOrder(10);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &backImage.gameObject());
  // Equal orders: the canvas enabled later is on top.
  front.SetSortingOrder(10);
  // Both orders are now 10. Back was created, and so enabled, after Front, which keeps it on top.
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &backImage.gameObject());
  // Switching the object off and on enables the canvas anew, making Front the later of the two
  // without touching any sorting order.
  front.gameObject().SetActive(false);
  front.gameObject().SetActive(true);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &frontImage.gameObject());
}

TEST_F(EventSystemTest, OverlayCanvasesAreAboveWorldSpaceOnes) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>();
  // The order of 100 is deliberately far above the overlay's 0: the render mode must win before
  // sorting orders are compared.
  Canvas& world3d = MakeCanvas("Town", 100);
  world3d.SetRenderMode(RenderMode::WorldSpace);
  RectTransform::Of(world3d.gameObject()).SetSizeDelta({4, 4});
  Image& sign = MakeImage(world3d.gameObject(), "Sign", {0, 0}, {2, 2});
  Canvas& overlay = MakeCanvas("Hud", 0);
  Image& badge = MakeImage(overlay.gameObject(), "Badge", {300, 0}, {100, 100});

  // The camera looks along +Z at the canvas: its centre is the screen's centre.
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &sign.gameObject());
  EXPECT_EQ(events().RaycastAt(At({0, 900})), nullptr);
  // Until now the badge spanned x from 250 to 350 and left the centre to the sign. Moving it there
  // makes both canvases cover the tested point.
  badge.rectTransform().SetAnchoredPosition({0, 0});
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &badge.gameObject());
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockLetsThePressThroughToWhatIsBelow) {
  Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton(canvas.gameObject(), "Play");
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });
  // Made after the button in the same canvas, so it is the later sibling and lies on top of it.
  Image& veil = MakeImage(canvas.gameObject(), "Veil", {0, 0}, {1080, 1920});
  CanvasGroup* group = veil.gameObject().AddComponent<CanvasGroup>();

  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 0) << "the veil on top takes the tap";
  group->SetBlocksRaycasts(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1) << "a veil that does not block lets the tap reach the button";
  // Nested: a blocking child under a non-blocking group does not block either.
  Image& inner = MakeImage(veil.gameObject(), "Inner", {0, 0}, {400, 400});
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &button.gameObject());
  // With parent groups ignored, only the inner image's own group counts, and that one blocks, so
  // the image takes hits again although the veil around it does not.
  inner.gameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  EXPECT_EQ(events().RaycastAt(At({0, 0})), &inner.gameObject());
}

TEST_F(EventSystemTest, NonInteractableGroupStopsClicksButStillTakesThePointer) {
  Canvas& canvas = MakeCanvas("Canvas");
  Button& under = MakeButton(canvas.gameObject(), "Under");
  // The panel is a bare rect made after Under, so its Ok button lies over Under at the centre.
  GameObject& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {600, 600}).gameObject();
  Button& button = MakeButton(panel, "Ok");
  int underClicks = 0, clicks = 0;
  under.onClick.Subscribe([&] { ++underClicks; });
  button.onClick.Subscribe([&] { ++clicks; });
  CanvasGroup* group = panel.AddComponent<CanvasGroup>();
  group->SetInteractable(false);

  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(underClicks, 0) << "the inert button still covers the one below";
  // IsInteractable takes the groups above into account, while interactable is just the button's
  // own flag, which the group leaves alone.
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_TRUE(button.interactable());
  group->SetInteractable(true);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MaskClipsHitsToItsRect) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& strip = MakeRect(canvas.gameObject(), "Strip", {0, 0}, {200, 200}).gameObject();
  strip.AddComponent<RectMask2D>();
  Image& page = MakeImage(strip, "Page", {150, 0}, {200, 200});  // half outside the strip
  // The strip ends at x = 100 and the page spans 50 to 250. The point at 80 is inside both; 180 is
  // on the page but outside the mask, so it hits nothing.
  EXPECT_EQ(events().RaycastAt(At({80, 0})), &page.gameObject());
  EXPECT_EQ(events().RaycastAt(At({180, 0})), nullptr);
}

TEST_F(EventSystemTest, PointerOverUiFollowsWhatIsUnderThePointer) {
  // Has to come before the canvas is made, since it checks the answer given when there is no event
  // system to ask.
  EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "no event system yet";
  Canvas& canvas = MakeCanvas("Canvas");
  Image& image = MakeImage(canvas.gameObject(), "Icon", {0, 0}, {100, 100});
  MoveTo(At({0, 0}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(events().hoveredObject(), &image.gameObject());
  MoveTo(At({300, 300}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  MoveTo(At({0, 0}));
  image.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  // The pointer stays still here, so the new answer comes from the group change being picked up in
  // the next frame and not from a move.
  StepFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "what the pointer passes through is not UI";
}

TEST_F(EventSystemTest, ClickByScenePathReachesTheButtonThroughItsLabel) {
  Canvas& canvas = MakeCanvas("Canvas");
  GameObject& panel = MakeRect(canvas.gameObject(), "Panel", {0, 0}, {800, 800}).gameObject();
  Button& button = MakeButton(panel, "Play", {0, -200});
  MakeImage(button.gameObject(), "Label", {0, 0}, {150, 60});  // on top of the button's image
  int clicks = 0;
  button.onClick.Subscribe([&] { ++clicks; });

  GameObject* found = FindUiObject("Canvas/Panel/Play");
  ASSERT_EQ(found, &button.gameObject());
  EXPECT_EQ(UiPath(*found), "Canvas/Panel/Play");
  // The label covers the middle of the button and has no click handler of its own, so the hit on
  // it is passed up to the button, which is the object returned.
  EXPECT_EQ(events().ClickObject(*found), &button.gameObject());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(FindUiObject("Canvas/Panel/Missing"), nullptr);
  EXPECT_EQ(FindUiObject("Nowhere/Play"), nullptr);
  // Covered by a popup, the same click lands on the popup instead.
  MakeImage(canvas.gameObject(), "Popup", {0, 0}, {1000, 1000});
  // The popup spans 500 units each way from the centre and so covers the button at y = -200. The
  // click goes through the hit test, meets the popup, finds nothing there that handles clicks and
  // returns null, leaving the count at 1.
  EXPECT_EQ(events().ClickObject(button.gameObject()), nullptr);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
