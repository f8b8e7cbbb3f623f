// Pieces: reusable templates with overrides, pieces inside pieces, cycles, and loading templates
// by resource name (missing against broken).

#include "PrefabTestSupport.h"

#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/epsilon.hpp>

namespace test::prefab {
namespace {

using engine::GameObject;

// The tests below lean on these values: a root with its own position, turn and scale, so that a
// partial override can be told from a full one, and two children with different masses. part1 and
// part2 are paths to child objects, which end up as references to the Rigidbody found there.
constexpr const char* kCrate = R"({
  "name": "Crate", "layer": "Default", "tag": "Obstacle",
  "materials": {"Wood": "#c8894d"},
  "transform": {"position": [0, 1, 0], "rotation": [0, 0, 45], "scale": [2, 2, 2]},
  "components": [
    {"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "Splitter", "HitSound": "thud", "part1": "Lid", "part2": "Base"}
  ],
  "children": [
    {"name": "Lid", "components": [
      {"type": "Rigidbody", "mass": 1},
      {"type": "MeshRenderer", "mesh": {"shape": "box"}, "material": "Wood"}]},
    {"name": "Base", "components": [
      {"type": "Rigidbody", "mass": 3}]}
  ]
})";

// An assets folder of its own with a few pieces; levels are parsed from text or loaded from it.
class TemplatePieceTest : public PrefabTest {
 protected:
  // The resource root is shared by the whole process, so the old one is saved before it is
  // replaced. Tests may still add or overwrite files afterwards through Write.
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    Write("Pieces/Crate.json", kCrate);
    // It leaves its material to the templates that use it.
    Write("Pieces/Painted.json", R"({"name": "Painted", "components": [
      {"type": "MeshRenderer", "mesh": {"shape": "box"}, "material": "Paint"}]})");
    // Jar has no content of its own: it is a use of Crate with one mass changed, which gives the
    // tests a piece two levels deep.
    Write("Pieces/Jar.json", R"({"piece": "Crate", "name": "Jar",
      "overrides": {"children": {"Lid": {"components": {"Rigidbody": {"mass": 9}}}}}})");
    engine::Resources::SetRoot(temp_ / "assets");
  }
  // This runs before the fixture's members are destroyed, so the root no longer points into temp_
  // when that goes away.
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  void Write(const std::string& name, std::string_view text) {
    temp_.Write("assets/" + name, text);
  }

  TempFolder temp_;

 private:
  std::filesystem::path previousRoot_;
};

// The level uses Crate twice, once as it is and once with nearly everything changed, then Painted,
// whose material only the level defines. Both crates come from one piece, so a change that leaked
// into the shared data would show in the plain one.
TEST_F(TemplatePieceTest, OverridesChangeOneUseAndLeaveThePieceAsItIs) {
  const engine::Template tpl = MustParse(R"({
    "name": "Level",
    "materials": {"Red": "#ff0000", "Paint": "#0000ff"},
    "children": [
      {"piece": "Crate"},
      {"piece": "Crate", "name": "Big", "layer": "ObstacleTrigger", "tag": "DieObstacle",
       "transform": {"position": [5, 0, 0]},
       "overrides": {
         "components": {"Splitter": {"HitSound": "crash", "part1": "Base"},
                        "BoxCollider": {"isTrigger": true}},
         "children": {"Lid": {"name": "Top", "transform": {"scale": [1, 0.5, 1]},
                              "components": {"Rigidbody": {"mass": 5},
                                             "MeshRenderer": {"material": "Red"}}}}
       },
       "components": [{"type": "Mover", "Loop": 3}],
       "children": [{"name": "Extra"}]},
      {"piece": "Painted"}
    ]
  })");
  GameObject* level = engine::Instantiate(tpl);
  ASSERT_EQ(level->childCount(), 3u);

  GameObject* plain = level->GetChild(0);
  EXPECT_EQ(plain->name(), "Crate");
  EXPECT_EQ(plain->tag(), "Obstacle");
  EXPECT_EQ(plain->transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(plain->GetComponent<TestSplitter>()->HitSound, "thud");
  // The path must lead to the Lid of this very copy, not to that of the other crate.
  EXPECT_EQ(plain->GetComponent<TestSplitter>()->part1.get(),
            plain->FindChild("Lid")->GetComponent<engine::Rigidbody>());
  EXPECT_FLOAT_EQ(plain->FindChild("Lid")->GetComponent<engine::Rigidbody>()->mass(), 1.0f);
  EXPECT_FALSE(plain->GetComponent<engine::BoxCollider>()->isTrigger());
  EXPECT_EQ(plain->FindChild("Lid")->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(),
            "Wood");
  EXPECT_EQ(plain->GetComponent<TestMover>(), nullptr);

  GameObject* big = level->GetChild(1);
  EXPECT_EQ(big->name(), "Big");
  EXPECT_EQ(big->layer(), world.layers().NameToLayer("ObstacleTrigger"));
  EXPECT_EQ(big->tag(), "DieObstacle");
  // Only the transform fields given are replaced.
  EXPECT_EQ(big->transform().localPosition(), glm::vec3(5, 0, 0));
  // The angles are compared with a tolerance because they may not come back from the stored
  // rotation exactly. The level gave only a position, so the 45 degrees and the scale of 2 must
  // come from the piece.
  EXPECT_TRUE(
      glm::all(glm::epsilonEqual(big->transform().localEulerAngles(), glm::vec3(0, 0, 45), 1e-3f)));
  EXPECT_EQ(big->transform().localScale(), glm::vec3(2.0f));
  auto* breakable = big->GetComponent<TestSplitter>();
  EXPECT_EQ(breakable->HitSound, "crash");
  // Paths in overrides start from the piece's root, like the piece's own.
  EXPECT_EQ(breakable->part1.get(), big->FindChild("Base")->GetComponent<engine::Rigidbody>());
  // part2 was not overridden and keeps the piece's "Base", so both fields now refer to the same
  // body.
  EXPECT_EQ(breakable->part2.get(), big->FindChild("Base")->GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(big->GetComponent<engine::BoxCollider>()->isTrigger());
  // Children written beside "piece" are added after the piece's own, and renaming Lid does not
  // move it.
  ASSERT_EQ(big->childCount(), 3u);
  EXPECT_EQ(big->GetChild(0)->name(), "Top");
  EXPECT_EQ(big->GetChild(1)->name(), "Base");
  EXPECT_EQ(big->GetChild(2)->name(), "Extra");
  // The override addresses the child by its old name, Lid, but once built it is found only as Top.
  GameObject* top = big->FindChild("Top");
  EXPECT_EQ(top->transform().localScale(), glm::vec3(1, 0.5f, 1));
  EXPECT_FLOAT_EQ(top->GetComponent<engine::Rigidbody>()->mass(), 5.0f);
  // A material named in an override is looked up from the file that wrote it.
  EXPECT_EQ(top->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(),
            glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(big->GetComponent<TestMover>()->Loop, 3);
  // A name a piece does not define is looked up in the templates around it.
  EXPECT_EQ(level->GetChild(2)->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(),
            glm::vec4(0, 0, 1, 1));
}

// Three layers meet in one Lid: Crate gives the material, Jar raises the mass from 1 to 9, and the
// level moves it to (0, 2, 0). The level's override must merge with Jar's, not replace it.
TEST_F(TemplatePieceTest, PiecesUsePiecesAndOverridesStack) {
  const engine::Template tpl = MustParse(R"({
    "name": "Level", "materials": {"Paint": "#00ff00"},
    "children": [{"piece": "Jar", "overrides": {"children": {"Lid": {"transform": {"position": [0, 2, 0]}}}}}]
  })");
  GameObject* jar = engine::Instantiate(tpl)->GetChild(0);
  EXPECT_EQ(jar->name(), "Jar");
  GameObject* lid = jar->FindChild("Lid");
  EXPECT_FLOAT_EQ(lid->GetComponent<engine::Rigidbody>()->mass(), 9.0f);
  EXPECT_EQ(lid->transform().localPosition(), glm::vec3(0, 2, 0));
  EXPECT_EQ(lid->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(), "Wood");
  EXPECT_EQ(jar->GetComponent<TestSplitter>()->part1.get(), lid->GetComponent<engine::Rigidbody>());
}

// One parse has to report every mistake instead of stopping at the first. The file named is the
// one that holds the faulty text, while the path follows the names in the level, so the mass error
// reads Pieces/Bad.json but Level/B1/Inner.
TEST_F(TemplatePieceTest, ErrorsInsideAPieceNameThePieceFileAndTheObjectInTheLevel) {
  Write("Pieces/Bad.json", R"({"name": "Bad", "children": [{"name": "Inner", "components": [
      {"type": "Rigidbody", "mass": "a lot"}]}]})");
  const auto lines = ErrorsOf(R"({"name": "Level", "children": [
    {"piece": "Bad", "name": "B1"},
    {"piece": "Crate", "overrides": {
      "transform": {"position": [1, 0, 0]},
      "components": {"Rigidbody": {"mass": 2}, "Splitter": {"part2": "Nowhere", "HitSound": 7}},
      "children": {"Lid/Knob": {"name": "X"}, "Base": {"layer": "Lava", "components": {"BoxCollider": {}}}}}}
  ]})");
  const char* expected[] = {
      R"(Pieces/Bad.json: Level/B1/Inner: component "Rigidbody": field "mass": expected a number, got the string "a lot")",
      R"(Levels/7.json: Level/Crate: overrides: no component "Rigidbody" here to override)",
      R"(Levels/7.json: Level/Crate: overrides: "transform" of the piece's root goes beside "piece")",
      R"(Levels/7.json: Level/Crate: overrides: no object "Lid/Knob" in piece "Crate")",
      R"(Levels/7.json: Level/Crate/Base: unknown layer "Lava")",
      R"(Levels/7.json: Level/Crate/Base: overrides: no component "BoxCollider" here to override)",
      R"(Levels/7.json: Level/Crate: component "Splitter": field "part2": no object at "Nowhere" under "Crate")",
      R"(Levels/7.json: Level/Crate: component "Splitter": field "HitSound": expected a string, got the number 7)",
  };
  // Lines are looked up in any order; the count after the loop then rules out extra or repeated
  // errors.
  for (const char* line : expected)
    EXPECT_TRUE(HasLine(lines, line)) << line << "\ngot:\n" << ::testing::PrintToString(lines);
  EXPECT_EQ(lines.size(), std::size(expected)) << ::testing::PrintToString(lines);
}

// The error goes to the file whose use closes the loop. The level uses A, whose child uses B, and
// B is itself a use of A, so B.json is named. B gives no name of its own, hence the path
// Level/A/A. Comparing the whole list also shows that a cycle is reported once and not followed
// further.
TEST_F(TemplatePieceTest, APieceThatUsesItselfIsACycle) {
  Write("Pieces/A.json", R"({"name": "A", "children": [{"piece": "B"}]})");
  Write("Pieces/B.json", R"({"piece": "A"})");
  Write("Pieces/Self.json",
        R"({"name": "Self", "children": [{"piece": "Self", "name": "Again"}]})");
  EXPECT_EQ(ErrorsOf(R"({"name": "Level", "children": [{"piece": "A"}]})"),
            std::vector<std::string>{"Pieces/B.json: Level/A/A: piece cycle: A -> B -> A"});
  EXPECT_EQ(
      ErrorsOf(R"({"name": "Level", "children": [{"piece": "Self"}]})"),
      std::vector<std::string>{"Pieces/Self.json: Level/Self/Again: piece cycle: Self -> Self"});
}

TEST_F(TemplatePieceTest, PiecesAreReadOncePerLoader) {
  MustParse(R"({"name": "Level", "children": [{"piece": "Crate"}]})");
  // Changing the file does not change what this loader builds until its cache is cleared.
  Write("Pieces/Crate.json", R"({"name": "Changed"})");
  // The file already says "Changed", but the loader still holds the Crate it read for the first
  // parse.
  auto again = MustParse(R"({"name": "Level", "children": [{"piece": "Crate"}]})");
  EXPECT_EQ(engine::Instantiate(again)->GetChild(0)->name(), "Crate");
  loader.ClearCache();
  auto changed = MustParse(R"({"name": "Level", "children": [{"piece": "Crate"}]})");
  EXPECT_EQ(engine::Instantiate(changed)->GetChild(0)->name(), "Changed");
}

// Missing and broken templates both come back without a value, so the status is what tells them
// apart. Levels/3 is never written, which makes it the missing one.
TEST_F(TemplatePieceTest, MissingTemplatesAreQuietAndBrokenOnesAreLoggedOnce) {
  Write("Levels/0.json", R"({"name": "Level0", "children": [{"piece": "Crate"}]})");
  Write("Levels/1.json", R"({"name": "Level1", "children": [)");
  Write("Levels/2.json",
        R"({"name": "Level2", "layer": "Lava", "components": [{"type": "Nope"}]})");
  LogCapture log;

  const auto loaded = loader.LoadTemplate("Levels/0");
  EXPECT_EQ(loaded.status, engine::LoadStatus::Loaded);
  ASSERT_TRUE(loaded.value);
  EXPECT_EQ(loaded.value->name, "Level0");

  const auto missing = loader.LoadTemplate("Levels/3");
  EXPECT_EQ(missing.status, engine::LoadStatus::Missing);
  EXPECT_FALSE(missing.value);
  // Checked before any broken template is loaded, so neither the success nor the missing file can
  // have logged a line.
  EXPECT_TRUE(log.lines.empty());

  const auto unparsable = loader.LoadTemplate("Levels/1");
  EXPECT_EQ(unparsable.status, engine::LoadStatus::Broken);
  EXPECT_FALSE(unparsable.value);
  ASSERT_EQ(unparsable.errors.size(), 1u);
  EXPECT_EQ(unparsable.errors[0].file, "Levels/1.json");

  const auto broken = loader.LoadTemplate("Levels/2");
  EXPECT_EQ(broken.status, engine::LoadStatus::Broken);
  // The unknown layer does not hide the unknown component: both are collected and go into a single
  // log entry.
  ASSERT_EQ(broken.errors.size(), 2u);
  ASSERT_EQ(log.lines.size(), 2u);
  // Entry 0 belongs to Levels/1, which failed first, so Levels/2 is entry 1.
  EXPECT_EQ(log.lines[1].severity, engine::LogSeverity::Error);
  EXPECT_EQ(log.lines[1].message,
            "template \"Levels/2\" is broken and is treated as missing (2 errors):\n"
            "Levels/2.json: Level2: unknown layer \"Lava\"\n"
            "Levels/2.json: Level2: unknown component \"Nope\"");

  // A second try of a broken one logs nothing more.
  EXPECT_FALSE(loader.LoadTemplate("Levels/1").value);
  // Repeated loads still fail, yet the count stays at the two entries from the first tries.
  EXPECT_FALSE(loader.LoadTemplate("Levels/2").value);
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace test::prefab
