// The meshes templates describe by shape.

#include "platform/prefab/ProceduralMesh.h"
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace test::prefab {
namespace {

using Json = nlohmann::json;

// A null result ends the test at the first shape that fails to build, with the builder's message
// printed. A mesh that builds but is invalid or has no indices lets the loop go on to the next
// spec.
TEST(TemplateMeshTest, EveryShapeBuildsAValidMesh) {
  const char* specs[] = {
      R"({"shape": "box", "size": [1, 2, 3]})",
      R"({"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.1, "segments": 2})",
      R"({"shape": "cylinder", "radius": 0.2, "height": 1, "segments": 8})",
      R"({"shape": "sphere", "radius": 0.3, "segments": 8, "rings": 4})",
      R"({"shape": "wedge", "size": [0.25, 0.34, 0.5]})",
      R"({"shape": "quad", "size": [2, 1]})",
      R"({"shape": "hemisphere", "radius": 0.3, "segments": 8, "rings": 4})",
      R"({"shape": "disc", "radius": 0.3, "segments": 12})",
      R"({"shape": "saw", "radius": 0.5, "teeth": 10, "toothDepth": 0.1, "thickness": 0.05})",
      R"({"shape": "gem", "radius": 0.2, "height": 0.4, "segments": 6})",
  };
  for (const char* spec : specs) {
    SCOPED_TRACE(spec);
    std::string error;
    const auto mesh = engine::BuildProceduralMesh(Json::parse(spec), error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_GT(mesh->indexCount(), 0u);
  }
}

TEST(TemplateMeshTest, FruitPartsFaceTheWaysTheFruitNeeds) {
  std::string error;
  const auto half = engine::BuildProceduralMesh(Json::parse(R"({"shape": "hemisphere"})"), error);
  ASSERT_NE(half, nullptr);
  // With no fields but the shape, the dome lies on the +z side of its flat face, give or take
  // rounding. Its highest point at 0.5 fixes the default radius.
  for (const glm::vec3& v : half->vertices()) EXPECT_GE(v.z, -1e-5f);
  EXPECT_NEAR(half->bounds().max().z, 0.5f, 1e-4f);

  const auto disc = engine::BuildProceduralMesh(Json::parse(R"({"shape": "disc"})"), error);
  ASSERT_NE(disc, nullptr);
  const auto& v = disc->vertices();
  const auto& t = disc->triangles();
  // Three indices make a triangle, and the cross product of two of its edges gives the side it
  // faces. Corners (0,0,0), (0,1,0), (1,0,0) give (0,0,-1), which passes. The strict comparison
  // also rejects triangles with no area, whose normal is zero.
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    EXPECT_LT(n.z, 0.0f);  // towards the camera on the -z side
  }
}

TEST(TemplateMeshTest, BadDescriptionsSayWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"shape": "torus"})", "unknown mesh shape \"torus\""},
      {R"({"size": [1, 1, 1]})", "a mesh needs a \"shape\" name"},
      {R"({"shape": "box", "size": [1, 0, 1]})", "mesh \"size\": sizes must be above zero"},
      {R"({"shape": "sphere", "segments": 2})", "mesh \"segments\": must be from 3 to 256"},
      {R"({"shape": "saw", "radius": 0.2, "toothDepth": 0.3})",
       "mesh \"toothDepth\": must be below the radius"},
      {R"({"shape": "disc", "height": 1})", "mesh \"disc\": unknown field \"height\""},
  };
  for (const auto& [spec, message] : cases) {
    std::string error;
    EXPECT_EQ(engine::BuildProceduralMesh(Json::parse(spec), error), nullptr) << spec;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the error may carry more detail after the expected words.
    EXPECT_EQ(error.rfind(message, 0), 0u) << spec << ": " << error;
  }
}

}  // namespace
}  // namespace test::prefab
