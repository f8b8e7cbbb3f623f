/*
 * Checks generated geometry: the primitive shapes, polygon triangulation, the MeshBuilder's
 * extrusions and lathes, and the Mesh's own validity and normals. Instead of comparing vertex
 * lists, it mostly measures properties that a wrong face would upset, such as signed volume, area,
 * winding against normals and bounds. The helpers index triangles straight into the vertex and
 * normal arrays, so they need a mesh with valid indices and one normal per vertex.
 */
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshPrimitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace engine;

// Signed volume by the divergence theorem: positive only for a closed mesh whose faces all
// point outwards.
float SignedVolume(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  float volume = 0.0f;
  // Each triangle forms a tetrahedron with the origin, whose signed volume is the triple product
  // over six. Writing the bound as i + 2 < size also keeps an empty or incomplete list from being
  // read past its end.
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    volume += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]])) / 6.0f;
  return volume;
}

// Every non-degenerate face winds so its geometric normal agrees with its vertex normals.
void ExpectWindingMatchesNormals(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& t = mesh.triangles();
  int wrong = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    // A face with no area has no direction to compare.
    if (glm::length(face) < 1e-9f) continue;
    // Summing the three corner normals allows for smooth shading, where a single one may lean away
    // from the face. A perpendicular result counts as wrong too.
    if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << mesh.name();
}

void ExpectUnitNormals(const Mesh& mesh) {
  // The size check comes first because a mesh with no normals would otherwise pass the loop
  // untested.
  ASSERT_EQ(mesh.normals().size(), mesh.vertexCount());
  for (const glm::vec3& n : mesh.normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << mesh.name();
}

TEST(MeshPrimitivesTest, CountsBoundsNormalsAndWinding) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    size_t vertices, indices;
    glm::vec3 halfSize;
    float volume;  // exact for flat-faced shapes, a lower bound check otherwise (< 0: skip)
  };
  const float pi = glm::pi<float>();
  const Case cases[] = {
      {"box",
       [] {
         // Six faces with four corners of their own make 24 vertices, since corners can't be
         // shared where normals differ; two triangles a face make 36 indices.
         return MeshPrimitives::Box({1, 2, 3});
       },
       24,
       36,
       {0.5f, 1, 1.5f},
       6.0f},
      {"wedge",
       [] {
         // The wedge fills half of its 2 by 1 by 4 block, hence the volume of 4. Two triangular
         // ends and three quads give 2 * 3 + 3 * 4 = 18 vertices.
         return MeshPrimitives::Wedge({2, 1, 4});
       },
       18,
       24,
       {1, 0.5f, 2},
       4.0f},
      {"rounded box",
       [] {
         // Each of the six faces is a grid of 10 by 10 vertices, so 9 by 9 cells with six indices
         // each.
         return MeshPrimitives::RoundedBox({2, 1, 1}, 0.25f, 4);
       },
       6 * 10 * 10,
       6 * 9 * 9 * 6,
       {1, 0.5f, 0.5f},
       -1},
      {"cylinder",
       [] { return MeshPrimitives::Cylinder(0.5f, 2, 12); },
       13 * 6,
       12 * 12,
       {0.5f, 1, 0.5f},
       -1},
      {"sphere", [] { return MeshPrimitives::Sphere(1, 8, 6); }, 7 * 9, 6 * 8 * 5, {1, 1, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = c.make();
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->vertexCount(), c.vertices);
    EXPECT_EQ(mesh->indexCount(), c.indices);
    EXPECT_EQ(mesh->uv().size(), mesh->vertexCount());
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(mesh->bounds().center[a], 0.0f, 1e-5f);
      EXPECT_NEAR(mesh->bounds().extents[a], c.halfSize[a], 1e-5f);
    }
    ExpectUnitNormals(*mesh);
    ExpectWindingMatchesNormals(*mesh);
    const float volume = SignedVolume(*mesh);
    // Shapes marked -1 skip the exact comparison but still have to pass the positive volume check
    // below.
    if (c.volume > 0.0f) {
      EXPECT_NEAR(volume, c.volume, 1e-4f);
    }
    EXPECT_GT(volume, 0.0f) << "closed and facing outwards";
  }
  // Round shapes approach their true volume from below.
  EXPECT_NEAR(SignedVolume(*MeshPrimitives::Cylinder(0.5f, 2, 64)), pi * 0.25f * 2, 0.01f);
  // The true sphere volume is about 4.189; the tolerance leaves room for what the flat facets cut
  // off.
  EXPECT_NEAR(SignedVolume(*MeshPrimitives::Sphere(1, 64, 32)), 4.0f / 3.0f * pi, 0.03f);
}

TEST(MeshPrimitivesTest, QuadFacesTheCameraSide) {
  const auto quad = MeshPrimitives::Quad({2, 1});
  EXPECT_EQ(quad->vertexCount(), 4u);
  EXPECT_EQ(quad->indexCount(), 6u);
  // The normals point along -Z, towards a camera that looks along +Z.
  for (const glm::vec3& n : quad->normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
  ExpectWindingMatchesNormals(*quad);
  EXPECT_EQ(quad->bounds().extents, glm::vec3(1.0f, 0.5f, 0.0f));
}

TEST(MeshPrimitivesTest, ZeroRadiusRoundedBoxIsABox) {
  EXPECT_EQ(MeshPrimitives::RoundedBox({1, 1, 1}, 0.0f)->vertexCount(), 24u);
}

// Shoelace formula: the result is positive for a counter-clockwise outline and negative for a
// clockwise one, so callers take the absolute value. The modulo closes the outline from the last
// point to the first.
float PolygonArea(const std::vector<glm::vec2>& p) {
  float a = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 q = p[i], r = p[(i + 1) % p.size()];
    a += q.x * r.y - q.y * r.x;
  }
  return a * 0.5f;
}

TEST(TriangulatePolygonTest, ConcaveOutlinesInEitherWinding) {
  // An arrow-headed knife blade outline and an L shape: both concave.
  const std::vector<glm::vec2> blade = {{0, 0}, {3, 0},    {4, 0.5f}, {3, 1},
                                        {1, 1}, {1, 0.6f}, {0, 0.6f}};
  // The L covers 2 * 1 + 1 * 2 = 4 square units.
  const std::vector<glm::vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  for (const auto* outline : {&blade, &ell}) {
    for (bool reversed : {false, true}) {
      std::vector<glm::vec2> pts = *outline;
      if (reversed) std::reverse(pts.begin(), pts.end());
      const auto tris = TriangulatePolygon(pts);
      // A simple polygon of n points splits into n - 2 triangles: the seven-point blade gives 5
      // triangles, or 15 indices.
      ASSERT_EQ(tris.size(), (pts.size() - 2) * 3);
      float area = 0.0f;
      for (size_t i = 0; i < tris.size(); i += 3) {
        const glm::vec2 a = pts[tris[i]], b = pts[tris[i + 1]], c = pts[tris[i + 2]];
        // Cross product of two edges, twice the triangle's signed area. It must be positive even
        // for the reversed outline, so the output winding doesn't depend on the input's.
        const float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0.0f) << "counter-clockwise";
        area += twice * 0.5f;
      }
      EXPECT_NEAR(area, std::abs(PolygonArea(pts)), 1e-5f) << "covers the outline exactly";
    }
  }
  // Two points enclose nothing and must yield an empty list.
  EXPECT_TRUE(TriangulatePolygon(std::vector<glm::vec2>{{0, 0}, {1, 1}}).empty());
}

TEST(MeshBuilderTest, ExtrudedSawDiscIsClosedWithTheRightVolume) {
  std::vector<glm::vec2> teeth;
  for (int i = 0; i < 32; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
    // Radii alternate between 1.3 and 1.0, so 32 points make 16 teeth and a concave outline.
    const float r = i % 2 ? 1.0f : 1.3f;
    teeth.push_back({r * std::cos(a), r * std::sin(a)});
  }
  MeshBuilder builder;
  builder.AddExtrusion(teeth, 0.2f);
  const auto saw = builder.Build("Saw");
  EXPECT_TRUE(saw->IsValid());
  ExpectWindingMatchesNormals(*saw);
  EXPECT_NEAR(SignedVolume(*saw), std::abs(PolygonArea(teeth)) * 0.2f, 1e-4f);
  // The extrusion is centred on z = 0, so a depth of 0.2 reaches 0.1 each way.
  EXPECT_NEAR(saw->bounds().extents.z, 0.1f, 1e-6f);
}

TEST(MeshBuilderTest, HalfLatheWithItsCutFaceMakesAClosedFruitHalf) {
  std::vector<glm::vec2> profile;
  const int rings = 24;
  for (int k = 0; k <= rings; ++k) {
    const float t = glm::pi<float>() * static_cast<float>(k) / rings;
    // The profile holds radius and height, from the bottom pole to the top. Both end radii are set
    // to exactly zero because sin(pi) in floats is not, and the poles must lie on the axis.
    profile.push_back({k == 0 || k == rings ? 0.0f : std::sin(t), -std::cos(t)});
  }
  MeshBuilder builder;
  builder.AddLathe(profile, 48, 0.0f, 180.0f);  // the x >= 0 half
  std::vector<glm::vec3> cut;
  // The step angle matches the profile's, so the cut's rim meets the lathe's open edges point for
  // point. Stopping before 2 * rings avoids repeating the first point.
  for (int k = 0; k < 2 * rings; ++k) {
    const float t = glm::pi<float>() * static_cast<float>(k) / rings;
    cut.push_back({0.0f, std::sin(t), std::cos(t)});
  }
  builder.AddPolygon(cut);
  const auto half = builder.Build("FruitHalf");
  ExpectWindingMatchesNormals(*half);
  EXPECT_NEAR(half->bounds().min().x, 0.0f, 1e-5f);
  // The cut face looks along -X, away from the flesh.
  EXPECT_EQ(half->normals().back(), glm::vec3(-1, 0, 0));
  // Half a unit sphere holds 2/3 pi, about 2.094. An open or inward-facing cut wouldn't show here,
  // as its plane passes through the origin and adds no volume; the winding and normal checks cover
  // that.
  EXPECT_NEAR(SignedVolume(*half), 2.0f / 3.0f * glm::pi<float>(), 0.02f);
}

TEST(MeshBuilderTest, MirroringTransformKeepsFacesOutward) {
  MeshBuilder builder;
  const glm::vec2 outline[] = {{0, 0}, {1, 0}, {0, 1}};
  builder.AddExtrusion(outline, 1.0f);
  // A negative scale on one axis mirrors the mesh and would turn its faces inside out unless the
  // winding is flipped as well. The prism's volume of 0.5 becomes 1 when stretched by 2, and would
  // come out as -1 without the flip.
  builder.Transform(glm::scale(glm::mat4(1.0f), glm::vec3(-2.0f, 1.0f, 1.0f)));
  const auto mesh = builder.Build();
  EXPECT_NEAR(SignedVolume(*mesh), 1.0f, 1e-5f);
  ExpectUnitNormals(*mesh);
  ExpectWindingMatchesNormals(*mesh);
}

TEST(MeshTest, ChangesBumpTheVersionAndNormalsRecalculate) {
  auto mesh = Mesh::Create("Tent");
  const uint32_t v0 = mesh->version();
  // Two triangles sharing an edge along Z, folded like a tent roof.
  mesh->SetVertices({{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}});
  // The faces have cross products (-1, 1, 0) and (1, 1, 0), which add up to (0, 2, 0) at the ridge
  // vertices 1 and 2.
  mesh->SetTriangles({0, 2, 1, 1, 2, 3});
  EXPECT_GT(mesh->version(), v0);
  EXPECT_TRUE(mesh->IsValid());
  mesh->RecalculateNormals();
  ExpectUnitNormals(*mesh);
  // The shared ridge averages both slopes to straight up (x cancels).
  EXPECT_NEAR(mesh->normals()[1].x, 0.0f, 1e-5f);
  EXPECT_GT(mesh->normals()[1].y, 0.9f);
  EXPECT_EQ(mesh->bounds().max(), glm::vec3(1, 1, 1));
  // With four vertices the highest valid index is 3. The setter accepts the list as it is, and
  // IsValid reports the problem.
  mesh->SetTriangles({0, 1, 7});
  EXPECT_FALSE(mesh->IsValid()) << "an index past the vertices";
  mesh->SetTriangles({0, 1});
  EXPECT_FALSE(mesh->IsValid()) << "not whole triangles";
}

}  // namespace
