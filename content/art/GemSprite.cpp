#include "content/art/GemSprite.h"

#include "ui/IconPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>

namespace Qivo {

namespace {

constexpr int kSpriteSize = 128;

// The cut, in the icon's unit square (y up): a flat table on top, the widest line (the girdle)
// a quarter of the way down, and the pavilion narrowing to the point below. The silhouette is
// rounded by kCorner, so the corners stay crisp without reading as needles at 64 px.
constexpr float kCorner = 0.04f;
constexpr float kTableY = 0.74f;
constexpr float kGirdleY = 0.34f;
constexpr float kCuletY = -0.82f;
constexpr glm::vec2 kTableLeft{-0.48f, kTableY};
constexpr glm::vec2 kTableMid{0.0f, kTableY};
constexpr glm::vec2 kTableRight{0.48f, kTableY};
constexpr glm::vec2 kGirdle0{-0.92f, kGirdleY};
constexpr glm::vec2 kGirdle1{-0.30f, kGirdleY};
constexpr glm::vec2 kGirdle2{0.30f, kGirdleY};
constexpr glm::vec2 kGirdle3{0.92f, kGirdleY};
constexpr glm::vec2 kCulet{0.0f, kCuletY};

constexpr std::array<glm::vec2, 5> kSilhouette{kTableLeft, kTableRight, kGirdle3, kCulet, kGirdle0};

struct Facet {
  glm::vec2 a, b, c;
  float light;  // how squarely the facet faces the light, as a brightness factor
  bool crown;
};

// The crown fans out from the table in alternating triangles; the pavilion's three long facets
// meet at the point. The facets turned to the upper left are the bright ones.
constexpr std::array<Facet, 8> kFacets{{
    {kGirdle0, kTableLeft, kGirdle1, 1.00f, true},
    {kTableLeft, kTableMid, kGirdle1, 1.16f, true},
    {kTableMid, kGirdle1, kGirdle2, 0.92f, true},
    {kTableMid, kTableRight, kGirdle2, 1.02f, true},
    {kTableRight, kGirdle2, kGirdle3, 0.74f, true},
    {kGirdle0, kGirdle1, kCulet, 1.08f, false},
    {kGirdle1, kGirdle2, kCulet, 0.80f, false},
    {kGirdle2, kGirdle3, kCulet, 0.60f, false},
}};

// The lines between facets, drawn as thin light seams so the cut reads.
constexpr std::array<std::array<glm::vec2, 2>, 8> kSeams{{
    {kGirdle0, kGirdle3},
    {kTableLeft, kGirdle1},
    {kGirdle1, kTableMid},
    {kTableMid, kGirdle2},
    {kGirdle2, kTableRight},
    {kGirdle1, kCulet},
    {kGirdle2, kCulet},
    {kTableLeft, kTableRight},
}};

constexpr float kOutlineWidth = 0.075f;
constexpr float kSeamWidth = 0.022f;

constexpr glm::vec3 kOutline{0.02f, 0.27f, 0.33f};
constexpr glm::vec3 kCrownLight{0.66f, 1.00f, 0.82f};
constexpr glm::vec3 kCrownDeep{0.20f, 0.94f, 0.76f};
constexpr glm::vec3 kPavilionLight{0.10f, 0.90f, 0.90f};
constexpr glm::vec3 kPavilionDeep{0.00f, 0.52f, 0.84f};
constexpr glm::vec3 kSeam{0.85f, 1.00f, 0.97f};
constexpr glm::vec3 kWhite{1.0f};
constexpr glm::vec2 kGlintAt{-0.47f, 0.50f};

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

bool InTriangle(glm::vec2 p, const Facet& f) {
  const float d0 = Cross(f.b - f.a, p - f.a);
  const float d1 = Cross(f.c - f.b, p - f.b);
  const float d2 = Cross(f.a - f.c, p - f.c);
  const bool anyNegative = d0 < 0.0f || d1 < 0.0f || d2 < 0.0f;
  const bool anyPositive = d0 > 0.0f || d1 > 0.0f || d2 > 0.0f;
  return !(anyNegative && anyPositive);
}

glm::vec3 FacetColour(glm::vec2 p) {
  for (const Facet& f : kFacets) {
    if (!InTriangle(p, f)) continue;
    // Down each facet the colour deepens, greener on the crown and bluer on the pavilion,
    // which gives the turquoise-to-cyan run from top to bottom.
    glm::vec3 base;
    if (f.crown) {
      base = glm::mix(kCrownLight, kCrownDeep, art::SmoothStep(kTableY, kGirdleY, p.y));
    } else {
      base = glm::mix(kPavilionLight, kPavilionDeep, art::SmoothStep(kGirdleY, kCuletY, p.y));
    }
    return base * (f.light + 0.06f * glm::dot(p, art::kLightFrom));
  }
  // Only the rounded corners lie outside every facet, and they are under the outline.
  return kOutline;
}

glm::vec4 Shade(glm::vec2 p) {
  const float d = art::PolygonDistance(p, kSilhouette) - kCorner;
  if (d > 0.0f) return glm::vec4(0.0f);
  if (d > -kOutlineWidth) return {kOutline, 1.0f};

  glm::vec3 c = FacetColour(p);
  float seam = 1e30f;
  for (const auto& s : kSeams) seam = std::min(seam, art::SegmentDistance(p, s[0], s[1]));
  c = glm::mix(c, kSeam, 0.55f * (1.0f - art::SmoothStep(0.0f, kSeamWidth, seam)));

  // A soft light band just inside the outline along the lit (upper-left) edges: the rim of the
  // stone catching the light.
  const float rim = 1.0f - art::SmoothStep(0.0f, 0.06f, -d - kOutlineWidth);
  if (rim > 0.0f) {
    // Which way the edge faces, seen from the middle of the stone.
    const glm::vec2 fromMiddle = p - glm::vec2(0.0f, -0.1f);
    const float facing =
        glm::dot(fromMiddle, art::kLightFrom) / std::max(glm::length(fromMiddle), 1e-4f);
    c = glm::mix(c, kWhite, 0.45f * rim * art::SmoothStep(0.0f, 0.8f, facing));
  }

  c = glm::mix(c, kWhite, art::Sparkle(p - kGlintAt, 0.36f, 0.055f));
  return {glm::clamp(c, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f};
}

}  // namespace

std::vector<uint8_t> DrawGemPixels(int size) {
  return art::PaintIcon(size, kOutline, Shade);
}

const engine::Sprite& GemSprite() {
  static const engine::Sprite sprite = art::MakeIconSprite(
      kSpriteSize, [] { return DrawGemPixels(kSpriteSize); }, "art/gem");
  return sprite;
}

}  // namespace Qivo
