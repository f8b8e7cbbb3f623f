// What the UI snapshot lists (every active object under a root canvas, in scene order), the
// alpha it reports (canvas groups as drawn, times the graphic's own), the text and button state,
// and the JSON the trace gets.

#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSnapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace engine;

class UiSnapshotTest : public test::UiTest {
 protected:
  // The snapshot's entry for `path`; fails the test when it has none.
  UiObjectState Entry(const std::string& path) {
    for (const UiObjectState& object : SnapshotUi(world))
      if (object.path == path) return object;
    ADD_FAILURE() << "no entry for " << path;
    return {};
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const UiObjectState& object : SnapshotUi(world)) paths.push_back(object.path);
    return paths;
  }
  CanvasGroup& Group(GameObject& object, float alpha) {
    auto* group = object.AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
    return *group;
  }
};

TEST_F(UiSnapshotTest, AlphaIsTheCanvasGroupsAsDrawnTimesTheGraphicsOwn) {
  Canvas& canvas = MakeCanvas("Canvas");
  Group(canvas.gameObject(), 0.8f);
  GameObject& fade = MakeRect(canvas.gameObject(), "Fade").gameObject();
  Group(fade, 0.5f);
  Image& icon = MakeImage(fade, "Icon");
  icon.SetAlpha(0.5f);
  Group(MakeRect(fade, "Own").gameObject(), 0.5f).SetIgnoreParentGroups(true);
  Group(MakeRect(fade, "Off").gameObject(), 0.1f).SetEnabled(false);
  Image& hiddenImage = MakeImage(fade, "DisabledImage");
  hiddenImage.SetAlpha(0.0f);
  hiddenImage.SetEnabled(false);  // not drawn, so its alpha does not count

  struct Case {
    const char* path;
    float alpha;
  };
  const std::vector<Case> cases = {
      {"Canvas", 0.8f},          {"Canvas/Fade", 0.4f},     {"Canvas/Fade/Icon", 0.2f},
      {"Canvas/Fade/Own", 0.5f}, {"Canvas/Fade/Off", 0.4f}, {"Canvas/Fade/DisabledImage", 0.4f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Entry(c.path).alpha, c.alpha, 1e-6f) << c.path;
}

TEST_F(UiSnapshotTest, TextComesFromTheDrawnGraphicAndInteractableFromButtonsOnly) {
  Canvas& canvas = MakeCanvas("Canvas");
  Text* caption = MakeRect(canvas.gameObject(), "Caption").gameObject().AddComponent<Text>();
  caption->SetText("LEVEL 12");
  // The canvas draws the first enabled graphic of an object: here the image, not the text.
  Image& badge = MakeImage(canvas.gameObject(), "Badge");
  badge.gameObject().AddComponent<Text>()->SetText("unseen");
  MakeButton(canvas.gameObject(), "Play");
  GameObject& locked = MakeRect(canvas.gameObject(), "Locked").gameObject();
  locked.AddComponent<CanvasGroup>()->SetInteractable(false);
  MakeButton(locked, "Buy");
  MakeButton(canvas.gameObject(), "Off").SetEnabled(false);

  EXPECT_EQ(Entry("Canvas/Caption").text, "LEVEL 12");
  EXPECT_EQ(Entry("Canvas/Caption").interactable, std::nullopt);
  EXPECT_EQ(Entry("Canvas/Badge").text, std::nullopt);
  EXPECT_EQ(Entry("Canvas/Locked").interactable, std::nullopt) << "a canvas group is no button";
  EXPECT_EQ(Entry("Canvas/Play").interactable, true);
  EXPECT_EQ(Entry("Canvas/Locked/Buy").interactable, false);
  EXPECT_EQ(Entry("Canvas/Off").interactable, false) << "a disabled button is still listed";
}

TEST_F(UiSnapshotTest, ListsActiveObjectsUnderRootCanvasesInSceneOrderPersistentLast) {
  Canvas& kept = MakeCanvas("Kept");
  MakeRect(kept.gameObject(), "Cover");
  world.DontDestroyOnLoad(kept.gameObject());

  GameObject* holder = GameObject::Create("Holder");  // no canvas: not UI itself
  MakeRect(*holder, "Loose");
  Canvas& sign = *GameObject::Create("Sign", holder)->AddComponent<Canvas>();
  MakeRect(sign.gameObject(), "Board");

  Canvas& hud = MakeCanvas("Hud");
  GameObject& bar = MakeRect(hud.gameObject(), "Bar").gameObject();
  bar.AddComponent<Canvas>();  // a canvas inside a canvas is part of it: listed once
  MakeRect(bar, "Gem");
  GameObject& hidden = MakeRect(hud.gameObject(), "Hidden").gameObject();
  MakeRect(hidden, "Inside");
  hidden.SetActive(false);
  MakeRect(hud.gameObject(), "Last");

  Canvas& off = MakeCanvas("Off");
  off.SetEnabled(false);
  MakeRect(off.gameObject(), "Plain");
  GameObject& popup = MakeRect(off.gameObject(), "Popup").gameObject();
  popup.AddComponent<Canvas>();  // with the canvas above disabled, a root of its own

  MakeCanvas("Sleeping").gameObject().SetActive(false);

  const std::vector<std::string> expected = {
      "Holder/Sign", "Holder/Sign/Board", "Hud",  "Hud/Bar",   "Hud/Bar/Gem",
      "Hud/Last",    "Off/Popup",         "Kept", "Kept/Cover"};
  EXPECT_EQ(Paths(), expected);
}

TEST(UiSnapshotJson, WritesPathTextAlphaAndInteractableLeavingOutWhatIsAbsent) {
  std::vector<UiObjectState> objects(2);
  objects[0].path = "Canvas";
  objects[0].alpha = 0.3f;
  objects[1].path = "Canvas/Win Popup/btnNext";
  objects[1].text = "Say \"hi\"";
  objects[1].alpha = 0.12345f;
  objects[1].interactable = false;
  EXPECT_EQ(UiSnapshotJson(objects),
            R"([{"path":"Canvas","alpha":0.3},)"
            R"({"path":"Canvas/Win Popup/btnNext","text":"Say \"hi\"","alpha":0.123,)"
            R"("interactable":false}])");
  EXPECT_EQ(UiSnapshotJson({}), "[]");
}

}  // namespace
