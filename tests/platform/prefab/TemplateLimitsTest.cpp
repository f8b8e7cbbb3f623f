// Hostile level files: numbers beyond double range, nesting no real level has, and counts that
// would make the game take gigabytes. Each is refused with a line naming the file and object;
// none may end the game.

#include "PrefabTestSupport.h"
#include "tests/platform/io/TempFolder.h"

#include "platform/io/JsonNesting.h"
#include "platform/io/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test::prefab {
namespace {

// A level whose child "Box" has one component entry.
std::string WithComponent(const std::string& component) {
  return R"({"name": "Root", "children": [{"name": "Box", "components": [)" + component + "]}]}";
}

// `depth` objects, each the only child of the one before, around `leaf`.
std::string NestedChildren(int depth, const std::string& leaf = R"({"name": "Leaf"})") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  text += leaf;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

class TemplateLimitsTest : public PrefabTest {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(temp_ / "assets");
  }
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

  void WritePiece(const std::string& name, std::string_view text) {
    temp_.Write("assets/Pieces/" + name + ".json", text);
  }

  TempFolder temp_;

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(TemplateLimitsTest, ANumberBeyondDoubleRangeIsAnErrorAtItsObjectWithItsPlace) {
  const auto lines = ErrorsOf(
      "{\"name\": \"Root\", \"children\": [\n"
      "  {\"name\": \"Box\", \"transform\": {\"position\": [1e309, 0, 0]}}]}");
  EXPECT_EQ(lines, (std::vector<std::string>{"Levels/7.json: Root/Box: number overflow parsing "
                                             "'1e309' at line 2, column 46"}));
}

TEST_F(TemplateLimitsTest, ANumberBeyondDoubleRangeInAPieceNamesThePieceAndTheUse) {
  WritePiece("Crate", R"({"name": "Crate", "children": [
    {"name": "Lid", "components": [{"type": "Rigidbody", "mass": -1e400}]}]})");
  const auto lines =
      ErrorsOf(R"({"name": "Level", "children": [{"piece": "Crate", "name": "C1"}]})");
  EXPECT_EQ(lines, (std::vector<std::string>{"Pieces/Crate.json: Level/C1/Lid: number overflow "
                                             "parsing '-1e400' at line 2, column 66"}));
}

TEST_F(TemplateLimitsTest, ASyntaxErrorNamesTheObjectsAroundIt) {
  // A piece use without a name goes by its piece's name, as in every other error.
  const auto lines = ErrorsOf(R"({"name": "Root", "children": [{"piece": "Crate", "children": [
    {"name": "Inner", "transform": {"position": [1, 2,]}}]}]})");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Levels/7.json: Root/Crate/Inner: parse error at line 2, column", 0), 0u)
      << lines[0];
}

TEST_F(TemplateLimitsTest, NestingDeeperThanAnyLevelIsRefusedBeforeItIsWalked) {
  // Thousands of levels deep used to overflow the stack in the expander.
  const auto lines = ErrorsOf(NestedChildren(9700));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Levels/7.json: nested deeper than 256 levels at line 1, column", 0), 0u)
      << lines[0];

  // A deep but reasonable tree still loads.
  MustParse(NestedChildren(100));
}

TEST_F(TemplateLimitsTest, PiecesInPiecesAreHeldToTheSameDepthAsAFile) {
  // Each file alone is shallow enough; placed in each other they are not.
  WritePiece("Tower", NestedChildren(120));
  WritePiece("Tower2", NestedChildren(120, R"({"piece": "Tower"})"));
  WritePiece("Tower3", NestedChildren(120, R"({"piece": "Tower2"})"));
  MustParse(R"({"name": "Root", "children": [{"piece": "Tower2"}]})");
  const auto lines = ErrorsOf(R"({"name": "Root", "children": [{"piece": "Tower3"}]})");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("objects nested deeper than 256 levels"), std::string::npos) << lines[0];
}

TEST_F(TemplateLimitsTest, EveryCountATemplateSetsIsBounded) {
  struct Case {
    const char* component;
    const char* line;
  };
  const Case cases[] = {
      {R"({"type": "ParticleSystem", "maxParticles": 2000000000})",
       R"(Levels/7.json: Root/Box: component "ParticleSystem": field "maxParticles": must be from 1 to 10000)"},
      {R"({"type": "ParticleSystem", "rate": 1e30})",
       R"(Levels/7.json: Root/Box: component "ParticleSystem": field "rate": must be from 0 to 10000)"},
      {R"({"type": "ParticleSystem", "bursts": [2000000000]})",
       R"(Levels/7.json: Root/Box: component "ParticleSystem": field "bursts": a burst has at most 10000 particles and 1000 cycles)"},
      {R"({"type": "ParticleSystem", "bursts": [{"count": 1, "cycles": 2000000000}]})",
       R"(Levels/7.json: Root/Box: component "ParticleSystem": field "bursts": a burst has at most 10000 particles and 1000 cycles)"},
      {R"({"type": "TextMesh", "fontSize": 100000})",
       R"(Levels/7.json: Root/Box: component "TextMesh": field "fontSize": must be from 4 to 512)"},
      {R"({"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 100000}})",
       R"(Levels/7.json: Root/Box: component "MeshRenderer": field "mesh": mesh "segments": must be from 3 to 256)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    const auto lines = ErrorsOf(WithComponent(c.component));
    EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
  }
  // The bounds themselves are fine.
  MustParse(WithComponent(
      R"({"type": "ParticleSystem", "maxParticles": 10000, "rate": 10000,
          "bursts": [10000, {"count": 10000, "cycles": 1000}]})"));
}

TEST(JsonNestingTest, CountsBracketsOutsideStringsOnly) {
  struct Case {
    const char* text;
    int limit;
    bool refused;
  };
  const Case cases[] = {
      {"[[[]]]", 3, false},
      {"[[[[]]]]", 3, true},
      {R"({"a": "[[[[[[", "b": {"c": []}})", 3, false},  // brackets in a string
      {R"(["\"[[[[", []])", 2, false},                   // an escaped quote does not end it
      {R"(["\\", [[[]]]])", 3, true},                    // an escaped backslash does
      {"]]]]][[[", 2, true},                             // stray closers hide nothing
      {"not json at all", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::FindJsonNestingProblem(c.text, c.limit).has_value(), c.refused);
  }
  const auto problem = engine::FindJsonNestingProblem("[\n  [[\n", 2);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->ToString(), "nested deeper than 2 levels at line 2, column 4");
}

}  // namespace
}  // namespace test::prefab
