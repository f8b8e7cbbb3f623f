/*
 * Builds a mesh from a JSON object that names a shape and gives its sizes. BuildProceduralMesh
 * picks the branch for the shape, reads each size through Params with a default and limits, and
 * makes the mesh only once Params::Finish has approved the whole object. Some shapes come from
 * MeshPrimitives; the others are made by local functions that compute an outline or profile and
 * pass it to MeshBuilder. Params and BuildProceduralMesh share one error string, and the first
 * message written there is the one the caller gets.
 */
#include "platform/prefab/ProceduralMesh.h"

#include "platform/prefab/FieldContext.h"
#include "platform/prefab/FieldReader.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshPrimitives.h"

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace {

// The optional sizes of one shape: each asked-for key is read and range-checked; keys nobody
// asked for are reported by Finish.
class Params {
 public:
  // Keeps references only, so the JSON and the error string must outlive this object. The error
  // string should be empty at this point: text already in it makes the readers return their
  // fallbacks and Finish return false.
  Params(const Json& spec, std::string& error) : spec_(spec), error_(error) {}

  // Returns the fallback when the key is absent, when an earlier field has failed or when this one
  // does. The result alone does not show a failure, so call Finish before using it. Both limits
  // are inclusive.
  float Number(const char* key, float fallback, float min, float max) {
    asked_.insert(key);
    const auto it = spec_.find(key);
    if (it == spec_.end() || !error_.empty()) return fallback;
    float v = fallback;
    std::string problem;
    if (!FieldReader::Convert(*it, v, problem)) {
      Fail(key, problem);
      return fallback;
    }
    if (v < min || v > max) {
      Fail(key, Range(min, max));
      return fallback;
    }
    return v;
  }
  int Count(const char* key, int fallback, int min, int max) {
    asked_.insert(key);
    const auto it = spec_.find(key);
    if (it == spec_.end() || !error_.empty()) return fallback;
    int v = fallback;
    std::string problem;
    if (!FieldReader::Convert(*it, v, problem)) {
      Fail(key, problem);
      return fallback;
    }
    if (v < min || v > max) {
      Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
      return fallback;
    }
    return v;
  }
  // Takes no limits from the caller: each of the three sizes only has to be above zero.
  glm::vec3 Size3(const char* key, glm::vec3 fallback) {
    asked_.insert(key);
    const auto it = spec_.find(key);
    if (it == spec_.end() || !error_.empty()) return fallback;
    glm::vec3 v = fallback;
    std::string problem;
    if (!FieldReader::Convert(*it, v, problem)) {
      Fail(key, problem);
      return fallback;
    }
    // Written as a negated "all above zero" so that a NaN, which fails every comparison, is
    // rejected too.
    if (!(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f)) {
      Fail(key, "sizes must be above zero");
      return fallback;
    }
    return v;
  }
  glm::vec2 Size2(const char* key, glm::vec2 fallback) {
    asked_.insert(key);
    const auto it = spec_.find(key);
    if (it == spec_.end() || !error_.empty()) return fallback;
    glm::vec2 v;
    std::string problem;
    // The array check comes first because the elements are then taken by index. Whichever part
    // fails, the message shows the form of the whole pair, so the text in problem is not used.
    if (!it->is_array() || it->size() != 2 || !FieldReader::Convert((*it)[0], v.x, problem) ||
        !FieldReader::Convert((*it)[1], v.y, problem)) {
      Fail(key, Expected("[width, height]", *it));
      return fallback;
    }
    if (!(v.x > 0.0f && v.y > 0.0f)) {
      Fail(key, "sizes must be above zero");
      return fallback;
    }
    return v;
  }
  // False (with the error set) when something was wrong or a key was not one of the shape's.
  bool Finish(const std::string& shape) {
    if (!error_.empty()) return false;
    for (auto it = spec_.begin(); it != spec_.end(); ++it) {
      if (it.key() == "shape" || asked_.contains(it.key())) continue;
      error_ = "mesh \"" + shape + "\": unknown field \"" + it.key() + "\"";
      return false;
    }
    return true;
  }

 private:
  static std::string Range(float min, float max) {
    return "must be from " + Json(min).dump() + " to " + Json(max).dump();
  }
  void Fail(const char* key, const std::string& problem) {
    error_ = "mesh \"" + std::string(key) + "\": " + problem;
  }

  const Json& spec_;
  std::string& error_;
  // Gathers the keys that the readers were asked for. Finish compares the object with this set, so
  // every field of a shape has to be read before Finish, or it is reported as unknown.
  std::set<std::string, std::less<>> asked_;
};

// The upper limit for each size read with Params::Number. Size2 and Size3 do not apply it.
constexpr float kBig = 1000.0f;

// Turns a half-circle profile, running from the bottom pole to the top one, through 180 degrees
// about the y axis.
std::shared_ptr<engine::Mesh> Hemisphere(float radius, int segments, int rings) {
  std::vector<glm::vec2> profile;
  // `rings` counts the steps from a pole to the equator, so the profile has rings * 2 steps and
  // one more point than that. With 8 rings there are 17 points: i = 0 is (0, -radius), i = 8 is
  // (radius, 0) and i = 16 is (0, radius), up to rounding.
  for (int i = 0; i <= rings * 2; ++i) {
    const float t = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings * 2);
    profile.emplace_back(radius * std::sin(t), -radius * std::cos(t));
  }
  engine::MeshBuilder builder;
  // From -x through +z to +x: the half in front of the cut, away from the camera.
  builder.AddLathe(profile, segments, -90.0f, 180.0f);
  return builder.Build("hemisphere");
}

std::shared_ptr<engine::Mesh> Disc(float radius, int segments) {
  std::vector<glm::vec3> points;
  // Clockwise in x-y, so the face's normal points to -z, towards the camera.
  for (int i = 0; i < segments; ++i) {
    // The minus sign makes the order clockwise; without it the face would point the other way.
    // With 4 segments the points go from (r, 0) to (0, -r), (-r, 0) and (0, r). The first point is
    // not repeated at the end.
    const float a = -glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
  }
  engine::MeshBuilder builder;
  builder.AddPolygon(points);
  return builder.Build("disc");
}

// Makes an outline of two points per tooth, a root at radius - toothDepth and a tip at radius, and
// extrudes it to the given thickness. toothDepth must be below radius, or the roots would reach
// the centre or pass through it; the caller checks this.
std::shared_ptr<engine::Mesh> Saw(float radius, int teeth, float toothDepth, float thickness) {
  std::vector<glm::vec2> outline;
  // Each tooth rises steeply and slopes back, as a circular saw's do.
  for (int i = 0; i < teeth; ++i) {
    const float step = glm::two_pi<float>() / static_cast<float>(teeth);
    const float a = step * static_cast<float>(i);
    outline.emplace_back((radius - toothDepth) * std::cos(a), (radius - toothDepth) * std::sin(a));
    // The tip sits 15% of the way to the next root, which makes one flank steep and the other
    // long. With 12 teeth a step is 30 degrees, so the tip comes 4.5 degrees after its root and
    // the slope back takes the other 25.5.
    const float tip = a + step * 0.15f;
    outline.emplace_back(radius * std::cos(tip), radius * std::sin(tip));
  }
  engine::MeshBuilder builder;
  builder.AddExtrusion(outline, thickness);
  return builder.Build("saw");
}

// Lathes a four-point profile whose widest point lies above the middle. For height 0.5 the ends
// are at y = -0.25 and 0.25 and the girdle at 0.05, so the lower cone is 0.3 tall and the upper
// one 0.2.
std::shared_ptr<engine::Mesh> Gem(float radius, float height, int segments) {
  // The girdle point is repeated so the crown and the pavilion meet at a hard edge.
  const glm::vec2 profile[] = {{0.0f, -height * 0.5f},
                               {radius, height * 0.1f},
                               {radius, height * 0.1f},
                               {0.0f, height * 0.5f}};
  engine::MeshBuilder builder;
  builder.AddLathe(profile, segments);
  return builder.Build("gem");
}

}  // namespace

// Each branch keeps the same order: read all the fields, call Finish, then build. A new shape has
// to follow it, and its name belongs in the list in the last error message too. The mesh stays
// null unless Finish returned true.
std::shared_ptr<engine::Mesh> BuildProceduralMesh(const Json& spec, std::string& error) {
  if (!spec.is_object()) {
    error = Expected("a mesh object {\"shape\": ...}", spec);
    return nullptr;
  }
  const auto shapeIt = spec.find("shape");
  if (shapeIt == spec.end() || !shapeIt->is_string()) {
    error = "a mesh needs a \"shape\" name";
    return nullptr;
  }
  const std::string& shape = shapeIt->get_ref<const std::string&>();
  Params p(spec, error);
  std::shared_ptr<engine::Mesh> mesh;
  if (shape == "box") {
    const glm::vec3 size = p.Size3("size", glm::vec3(1.0f));
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::Box(size);
  } else if (shape == "roundedBox") {
    const glm::vec3 size = p.Size3("size", glm::vec3(1.0f));
    const float radius = p.Number("radius", 0.1f, 0.0f, kBig);
    const int segments = p.Count("segments", 4, 1, 32);
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::RoundedBox(size, radius, segments);
  } else if (shape == "cylinder") {
    const float radius = p.Number("radius", 0.5f, 0.001f, kBig);
    const float height = p.Number("height", 1.0f, 0.001f, kBig);
    const int segments = p.Count("segments", 24, 3, 256);
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::Cylinder(radius, height, segments);
  } else if (shape == "sphere") {
    const float radius = p.Number("radius", 0.5f, 0.001f, kBig);
    const int segments = p.Count("segments", 24, 3, 256);
    const int rings = p.Count("rings", 16, 2, 256);
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::Sphere(radius, segments, rings);
  } else if (shape == "wedge") {
    const glm::vec3 size = p.Size3("size", glm::vec3(1.0f));
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::Wedge(size);
  } else if (shape == "quad") {
    const glm::vec2 size = p.Size2("size", glm::vec2(1.0f));
    if (p.Finish(shape)) mesh = engine::MeshPrimitives::Quad(size);
  } else if (shape == "hemisphere") {
    const float radius = p.Number("radius", 0.5f, 0.001f, kBig);
    const int segments = p.Count("segments", 24, 3, 256);
    const int rings = p.Count("rings", 8, 1, 128);
    if (p.Finish(shape)) mesh = Hemisphere(radius, segments, rings);
  } else if (shape == "disc") {
    const float radius = p.Number("radius", 0.5f, 0.001f, kBig);
    const int segments = p.Count("segments", 24, 3, 256);
    if (p.Finish(shape)) mesh = Disc(radius, segments);
  } else if (shape == "saw") {
    const float radius = p.Number("radius", 0.5f, 0.001f, kBig);
    const int teeth = p.Count("teeth", 12, 3, 128);
    const float depth = p.Number("toothDepth", 0.1f, 0.0f, kBig);
    const float thickness = p.Number("thickness", 0.05f, 0.001f, kBig);
    // A limit that depends on two fields, so Params cannot check it alone. It must come before
    // Finish, which turns the error into a refusal, and it leaves an earlier error in place. The
    // default depth counts as well: with a radius of 0.08 and no "toothDepth", 0.1 >= 0.08 is
    // refused.
    if (error.empty() && depth >= radius) error = "mesh \"toothDepth\": must be below the radius";
    if (p.Finish(shape)) mesh = Saw(radius, teeth, depth, thickness);
  } else if (shape == "gem") {
    const float radius = p.Number("radius", 0.25f, 0.001f, kBig);
    const float height = p.Number("height", 0.5f, 0.001f, kBig);
    const int segments = p.Count("segments", 6, 3, 64);
    if (p.Finish(shape)) mesh = Gem(radius, height, segments);
  } else {
    error = "unknown mesh shape \"" + shape +
            "\" (box, roundedBox, cylinder, sphere, wedge, quad, hemisphere, disc, saw, gem)";
  }
  return mesh;
}

}  // namespace engine
