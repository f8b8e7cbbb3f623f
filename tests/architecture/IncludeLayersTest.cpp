/*
 * Runs CheckIncludeLayers on the real source tree and on small trees written to a temporary
 * folder. The first test wants no findings in the game's own code. The fixture writes a legal tree
 * afresh for each of its tests, which then check that it yields nothing, that one added or
 * rewritten file yields one finding with the right place and reason, and that commented-out
 * includes are ignored.
 */
#include "support/TempFolder.h"
#include "tests/architecture/IncludeLayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::layers::CheckIncludeLayers;
using test::layers::Violation;

// One indented line per finding and an empty string for none, so a comparison with "" prints every
// unexpected finding when it fails.
std::string Listing(const std::vector<Violation>& violations) {
  std::string text;
  for (const Violation& v : violations) text += "  " + v.ToText() + "\n";
  return text;
}

TEST(IncludeLayers, TheSourceTreeKeepsItsLayers) {
  // The assets folder sits at the top of the source tree.
  const std::filesystem::path root = std::filesystem::path(KNIFE_SOURCE_ASSETS).parent_path();
  // With a wrong root the scan would read no files and the check would report just the two
  // allowances as unused, which says nothing about the cause. This stops first and prints the
  // path.
  ASSERT_TRUE(std::filesystem::is_directory(root / "platform" / "core")) << root;
  const std::vector<Violation> violations = CheckIncludeLayers(root);
  EXPECT_TRUE(violations.empty()) << "includes against the layers (engine modules: "
                                  << test::layers::ModuleOrderText() << "):\n"
                                  << Listing(violations);
}

// A small tree that keeps every rule, with each kind of legal edge in it once; a case adds one
// file to it and expects exactly the one finding that file causes.
class IncludeLayersFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    temp.Write("platform/core/Object.h", "#pragma once\n#include <vector>\n");
    // Both upward includes have to be here. CheckIncludeLayers reports every entry of
    // kAllowedEdges that the tree doesn't use, so losing one would add a second finding to each
    // case.
    temp.Write("platform/core/World.cpp",
               "#include \"platform/core/Object.h\"\n"
               "#include \"platform/routine/RoutineScheduler.h\"\n"
               "#include \"platform/tween/TweenEngine.h\"\n");
    temp.Write("platform/routine/RoutineScheduler.h", "#include \"platform/core/Object.h\"\n");
    temp.Write("platform/tween/TweenEngine.h", "#include \"platform/core/Object.h\"\n");
    temp.Write("platform/input/TextEditKey.h", "#pragma once\n");
    temp.Write("platform/render/Window.h",
               "#include \"platform/input/TextEditKey.h\"\n#include \"platform/render/Mesh.h\"\n");
    temp.Write("platform/render/Mesh.h", "#include \"platform/core/Object.h\"\n");
    temp.Write("platform/render/GlRenderer.cpp", "#include <epoxy/gl.h>\n#include <SDL.h>\n");
    temp.Write("platform/physics/BulletScene.h", "#include <btBulletDynamicsCommon.h>\n");
    temp.Write("platform/physics/Collider.h", "#include \"platform/core/Object.h\"\n");
    temp.Write("platform/app/App.cpp",
               "#include \"platform/render/Window.h\"\n#include \"platform/ui/Canvas.h\"\n");
    temp.Write("platform/ui/Canvas.h", "#include \"platform/render/Mesh.h\"\n");
    // Collider.h leads only to Object.h and a standard header, so no backend is reached, and glm
    // and nlohmann match none of the backend prefixes.
    temp.Write("game/Knife.h",
               "#include \"platform/physics/Collider.h\"\n#include \"services/QivoLog.h\"\n"
               "#include <glm/vec3.hpp>\n#include <nlohmann/json.hpp>\n");
    temp.Write("services/QivoLog.h", "#include \"platform/core/Object.h\"\n");
    // App.h is not written in this tree. A header that isn't there ends the search for a backend
    // without a finding.
    temp.Write("content/Builder.cpp",
               "#include \"game/Knife.h\"\n#include \"platform/app/App.h\"\n"
               "#include \"platform/render/Mesh.h\"\n");
    // Lies in none of the scanned folders, so its includes are never read.
    temp.Write("main.cpp", "#include \"content/Builder.h\"\n#include \"platform/app/App.h\"\n");
    // Outside the checked folders: tests may reach anything.
    temp.Write("tests/platform/render/WindowTest.cpp",
               "#include <SDL.h>\n#include \"game/Knife.h\"\n");
  }

  test::TempFolder temp;
};

TEST_F(IncludeLayersFixture, ALegalTreeHasNoFindings) {
  EXPECT_EQ(Listing(CheckIncludeLayers(temp.path())), "");
}

TEST_F(IncludeLayersFixture, EachWrongWayIncludeIsFoundAtItsLine) {
  struct Case {
    const char* file;
    const char* text;
    int line;
    const char* included;
    const char* why;  // a part of the reason
  };
  // The verdict comes from the paths, so an included file needn't exist: platform/ui/TextEditKey.h
  // is not in the tree, yet ui has rank 5 against render's 3 and is reported. io and physics share
  // rank 2, which is refused as well. The BulletScene.h case does need its file, since the chain
  // is read from it.
  const Case cases[] = {
      // Inside the engine, against the module order.
      {"platform/render/Screen.h", "#pragma once\n#include \"platform/ui/TextEditKey.h\"\n", 2,
       "platform/ui/TextEditKey.h",
       "platform/render may include only core, routine, tween, physics"},
      {"platform/sdk/AnalyticsService.cpp", "#include \"platform/app/CommandLine.h\"\n", 1,
       "platform/app/CommandLine.h", "platform/sdk may include only"},
      {"platform/input/Gestures.cpp", "#include \"platform/render/Camera.h\"\n", 1,
       "platform/render/Camera.h", "platform/input may include only core, routine, tween"},
      {"platform/io/Files.cpp", "#include \"platform/physics/Collider.h\"\n", 1,
       "platform/physics/Collider.h", "platform/io may include only"},
      // The frame loop's allowance is for World.cpp alone.
      {"platform/core/Clock.cpp", "#include \"platform/tween/TweenEngine.h\"\n", 1,
       "platform/tween/TweenEngine.h", "platform/core is the engine's bottom module"},
      // The engine never includes game code.
      {"platform/core/Thing.h", "#include \"game/Singleton.h\"\n", 1, "game/Singleton.h",
       "platform/ never includes game code"},
      {"platform/app/Run.cpp", "\n#include \"content/RegisterContent.h\"\n", 2,
       "content/RegisterContent.h", "platform/ never includes game code"},
      {"platform/ui/Panel.cpp", "#include \"ui/LoadingPanel.h\"\n", 1, "ui/LoadingPanel.h",
       "platform/ never includes game code"},
      // Game code never includes a backend, directly or through an engine header.
      {"game/Camera.cpp", "#include <SDL2/SDL.h>\n", 1, "SDL2/SDL.h", "third-party backend"},
      {"ui/Shine.cpp", "#include <vector>\n#include <epoxy/gl.h>\n", 2, "epoxy/gl.h",
       "third-party backend"},
      {"meta/Shop.cpp", "#include <sqlite3.h>\n", 1, "sqlite3.h", "third-party backend"},
      {"services/ads/Fetch.cpp", "#include <curl/curl.h>\n", 1, "curl/curl.h",
       "third-party backend"},
      {"services/crosspromo/utils/Clip.cpp", "#include <libavformat/avformat.h>\n", 1,
       "libavformat/avformat.h", "third-party backend"},
      {"content/art/Shot.cpp", "#include <stb_image_write.h>\n", 1, "stb_image_write.h",
       "third-party backend"},
      {"game/Blade.cpp", "#include \"platform/physics/BulletScene.h\"\n", 1,
       "platform/physics/BulletScene.h",
       "through platform/physics/BulletScene.h, <btBulletDynamicsCommon.h>"},
      // A folder the order does not know.
      {"platform/gadget/Thing.cpp", "#include \"platform/core/Object.h\"\n", 0, "",
       "platform/gadget is not in the engine's module order"},
      {"platform/Loose.cpp", "#include \"platform/core/Object.h\"\n", 0, "",
       "outside a module folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path added = temp.Write(c.file, c.text);
    const std::vector<Violation> found = CheckIncludeLayers(temp.path());
    // Puts the legal tree back for the next case; a file left behind would add its finding to that
    // count.
    std::filesystem::remove(added);
    ASSERT_EQ(found.size(), 1u) << Listing(found);
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, c.line);
    EXPECT_EQ(found[0].included, c.included);
    EXPECT_NE(found[0].why.find(c.why), std::string::npos) << found[0].why;
  }
}

// Read as code, the commented include would go from core up to app and be reported. The one after
// the comment stays inside core, so the listing is empty.
TEST_F(IncludeLayersFixture, IncludesInsideBlockCommentsAreNotRead) {
  temp.Write("platform/core/Notes.h",
             "/* once this was\n#include \"platform/app/App.h\"\n*/\n"
             "#include \"platform/core/Object.h\"\n");
  EXPECT_EQ(Listing(CheckIncludeLayers(temp.path())), "");
}

TEST_F(IncludeLayersFixture, AnAllowanceTheTreeNoLongerUsesIsReported) {
  // Replaces the fixture's World.cpp, dropping its tween include. The routine allowance stays in
  // use, so one finding remains, and it names the module rather than a header.
  temp.Write(
      "platform/core/World.cpp",
      "#include \"platform/core/Object.h\"\n#include \"platform/routine/RoutineScheduler.h\"\n");
  const std::vector<Violation> found = CheckIncludeLayers(temp.path());
  ASSERT_EQ(found.size(), 1u) << Listing(found);
  EXPECT_EQ(found[0].file, "platform/core/World.cpp");
  EXPECT_EQ(found[0].included, "platform/tween");
  EXPECT_NE(found[0].why.find("no longer"), std::string::npos) << found[0].why;
}

}  // namespace
