// Every kind of template error, each reported with its file and object path, and the whole
// template refused.

#include "PrefabTestSupport.h"

#include "platform/io/Resources.h"

namespace test::prefab {
namespace {

// Wraps `object` as the only child of a root named "Root".
std::string UnderRoot(const std::string& object) {
  // The text is pasted in as it stands, so a caller can pass several siblings separated by commas,
  // as the "Plain" case does, or an object assembled from fragments. They land in the root's child
  // list, and errors then start with "Root/".
  return R"({"name": "Root", "children": [)" + object + "]}";
}

class TemplateErrorTest : public PrefabTest {
 protected:
  void SetUp() override {
    // The resource root is shared by the whole process, so the old value is kept and put back.
    // Without that, tests that run later would look for their assets under an empty root.
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot({});  // no pieces anywhere
  }
  // Googletest runs this even when an assertion ended the test body early, so the root is restored
  // after a failure too.
  void TearDown() override { engine::Resources::SetRoot(previousRoot_); }

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(TemplateErrorTest, EachErrorNamesTheFileAndTheObject) {
  // These three strings are left open inside the component entry. A case appends its field and the
  // closing brackets: body followed by "mas": 1}]} makes a complete object. A new case must close
  // the component, the list and the object in that order.
  const std::string body = R"({"name": "Body", "components": [{"type": "Rigidbody", )";
  const std::string renderer =
      R"({"name": "R", "components": [{"type": "MeshRenderer", "mesh": {"shape": "box"}, )";
  const std::string fruit = R"({"name": "Fruit", "components": [{"type": "Splitter", "part1": )";
  // Each row holds a label for the failure trace, the template text and the full error line
  // expected. Object paths in errors include the root's name, while reference paths are looked up
  // below it: "HalfC" is reported as missing under "Root", by an object shown as Root/Fruit.
  const std::string cases[][3] = {
      {"unknown component",
       R"({"name": "Root", "children": [{"name": "Group", "children": [
           {"name": "Fruit2", "components": [{"type": "Breakable"}]}]}]})",
       R"(Levels/7.json: Root/Group/Fruit2: unknown component "Breakable")"},
      {"unknown field", UnderRoot(body + R"("mas": 1}]})"),
       R"(Levels/7.json: Root/Body: component "Rigidbody": unknown field "mas")"},
      {"wrong type", UnderRoot(body + R"("mass": "heavy"}]})"),
       R"(Levels/7.json: Root/Body: component "Rigidbody": field "mass": expected a number, got the string "heavy")"},
      {"failed check", UnderRoot(body + R"("mass": 0}]})"),
       R"(Levels/7.json: Root/Body: component "Rigidbody": field "mass": must be above zero)"},
      {"fraction for a whole number",
       UnderRoot(R"({"name": "P", "components": [{"type": "Mover", "Loop": 1.5}]})"),
       R"(Levels/7.json: Root/P: component "Mover": field "Loop": expected a whole number, got the number 1.5)"},
      {"vector of the wrong length",
       UnderRoot(R"({"name": "P", "components": [{"type": "Mover", "Force": [1, 2]}]})"),
       R"(Levels/7.json: Root/P: component "Mover": field "Force": expected [x, y, z], got a list of 2)"},
      {"unknown flag", UnderRoot(body + R"("constraints": ["FreezeAll", "Glue"]}]})"),
       R"(Levels/7.json: Root/Body: component "Rigidbody": field "constraints": unknown name "Glue" (one of: None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll))"},
      {"unknown enum name",
       UnderRoot(R"({"name": "S", "components": [{"type": "TextMesh", "anchor": "Middle"}]})"),
       R"(Levels/7.json: Root/S: component "TextMesh": field "anchor": unknown name "Middle" (one of: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight))"},
      {"bad colour", UnderRoot(renderer + R"("material": "#12345"}]})"),
       R"(Levels/7.json: Root/R: component "MeshRenderer": field "material": expected a colour "#rrggbb" or "#rrggbbaa", got the string "#12345")"},
      {"unknown material", UnderRoot(renderer + R"("material": "Gold"}]})"),
       R"(Levels/7.json: Root/R: component "MeshRenderer": field "material": unknown material "Gold")"},
      {"bad mesh field",
       UnderRoot(
           R"({"name": "R", "components": [{"type": "MeshRenderer", "mesh": {"shape": "box", "sise": [1, 1, 1]}}]})"),
       R"(Levels/7.json: Root/R: component "MeshRenderer": field "mesh": mesh "box": unknown field "sise")"},
      {"path that leads nowhere", UnderRoot(fruit + R"("HalfC"}]})"),
       R"(Levels/7.json: Root/Fruit: component "Splitter": field "part1": no object at "HalfC" under "Root")"},
      {"path to the wrong kind of object", UnderRoot(fruit + R"("Plain"}]}, {"name": "Plain"})"),
       R"(Levels/7.json: Root/Fruit: component "Splitter": field "part1": the object at "Plain" has no Rigidbody)"},
      {"path with an empty step", UnderRoot(fruit + R"("Fruit//A"}]})"),
       R"(Levels/7.json: Root/Fruit: component "Splitter": field "part1": the path "Fruit//A" has an empty name in it)"},
      {"unknown layer", UnderRoot(R"({"name": "X", "layer": "Lava"})"),
       R"(Levels/7.json: Root/X: unknown layer "Lava")"},
      {"unknown tag", UnderRoot(R"({"name": "X", "tag": "Deadly"})"),
       R"(Levels/7.json: Root/X: unknown tag "Deadly")"},
      {"unknown object key", UnderRoot(R"({"name": "X", "colour": "#ffffff"})"),
       R"(Levels/7.json: Root/X: unknown key "colour")"},
      {"object without a name", UnderRoot(R"({"layer": "Default"})"),
       R"(Levels/7.json: Root/?: an object needs a "name")"},
      {"bad transform", UnderRoot(R"({"name": "X", "transform": {"position": [1, 2]}})"),
       R"(Levels/7.json: Root/X: transform "position": expected [x, y, z], got a list of 2)"},
      {"component without a type", UnderRoot(R"({"name": "X", "components": [{"mass": 1}]})"),
       R"(Levels/7.json: Root/X: a component entry is an object with a "type" name, got an object)"},
      {"bad material table", R"({"name": "Root", "materials": {"Gold": 5}})",
       R"(Levels/7.json: material "Gold": expected a colour or a material object, got the number 5)"},
      {"missing piece", UnderRoot(R"({"piece": "Nothing", "name": "N"})"),
       R"(Levels/7.json: Root/N: no piece "Nothing")"},
      {"root that is not an object", "[1, 2]",
       "Levels/7.json: a template is a JSON object, got a list of 2"},
  };
  for (const auto& [what, json, line] : cases) {
    SCOPED_TRACE(what);
    const auto lines = ErrorsOf(json);
    // The expected line must match in full, file and path included, but other errors may stand
    // beside it. Rewording a loader message, or adding a name to an enum listed in one, means
    // changing the row here.
    EXPECT_TRUE(HasLine(lines, line)) << "wanted: " << line << "\ngot:\n"
                                      << ::testing::PrintToString(lines);
  }
}

TEST_F(TemplateErrorTest, ASyntaxErrorGivesItsLineAndColumn) {
  const auto lines = ErrorsOf("{\n  \"name\": \"Root\",\n}");
  // A syntax error leaves nothing further to check, so exactly one line is expected.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Levels/7.json: Root: parse error at line 3, column 1:", 0), 0u)
      << lines[0];
}

TEST_F(TemplateErrorTest, OnePassReportsEveryError) {
  // Two siblings with four mistakes between them, two of them in the same component: a bad mass
  // must not stop drag from being read.
  const auto lines = ErrorsOf(UnderRoot(R"(
    {"name": "A", "layer": "Lava", "components": [{"type": "Rigidbody", "mass": -1, "drag": "x"}]},
    {"name": "B", "components": [{"type": "Nope"}]})"));
  // The whole list is compared, so order counts and extra errors fail. Unknown layers and
  // component types come first for the whole tree, then field errors, which is why B's unknown
  // component stands before A's mass. Reporting object by object would break this test.
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"(Levels/7.json: Root/A: unknown layer "Lava")",
          R"(Levels/7.json: Root/B: unknown component "Nope")",
          R"(Levels/7.json: Root/A: component "Rigidbody": field "mass": must be above zero)",
          R"(Levels/7.json: Root/A: component "Rigidbody": field "drag": expected a number, got the string "x")",
      }));
}

TEST_F(TemplateErrorTest, ANullReferenceIsLeftUnset) {
  // A null reference has to parse without errors, unlike a path that leads nowhere.
  const engine::Template tpl =
      MustParse(UnderRoot(R"({"name": "F", "components": [{"type": "Splitter", "part1": null}]})"));
  engine::GameObject* root = engine::Instantiate(tpl);
  auto* breakable = root->FindChild("F")->GetComponent<TestSplitter>();
  // The reference is empty but not expired, so one that was set to null can be told from one that
  // has expired.
  EXPECT_FALSE(breakable->part1);
  EXPECT_FALSE(breakable->part1.expired());
}

}  // namespace
}  // namespace test::prefab
