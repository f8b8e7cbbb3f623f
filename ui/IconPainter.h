#pragma once
// IconPainter: the shared machinery of the icons the game draws in code instead of loading art
// files. An icon is a shading function over the unit square (centre 0, a pixel of margin left
// inside the texture, y up); the painter supersamples it into straight-alpha RGBA rows, top
// first, which is what Texture::Create takes. Also the small shading helpers the icons share, so
// they are all lit the same way: from the upper left.

#include "platform/render/Sprite.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Qivo::art {

// The colour and coverage of an icon at a point: rgb straight, w the opacity in 0..1.
using IconShader = std::function<glm::vec4(glm::vec2 p)>;

// Paints `size` x `size` pixels. `p` runs from -1 to 1 across the icon minus one pixel of margin
// on each side, y up. Fully transparent pixels take `clearColour`, so a filtered edge fades to
// the icon's rim colour instead of to black. A size below 1 is a programming error (asserts;
// an empty result when asserts are off).
std::vector<uint8_t> PaintIcon(int size, glm::vec3 clearColour, const IconShader& shade);

// A `size` x `size` sprite whose pixels `paint` makes the first time a renderer reads them;
// what every cached icon is. Headless runs never read them, so they never paint.
engine::Sprite MakeIconSprite(int size, std::function<std::vector<uint8_t>()> paint,
                              std::string name);

// The direction the icons are lit from, in the icon's plane (upper left).
inline constexpr glm::vec2 kLightFrom{-0.70710678f, 0.70710678f};

float SmoothStep(float edge0, float edge1, float x);

// A four-armed glint centred on `q` = 0: arms of `armLength` tapering from `armWidth` to
// nothing, and a round core; 1 at the centre, 0 outside.
float Sparkle(glm::vec2 q, float armLength, float armWidth);

// Distance from `p` to the segment from `a` to `b`.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

// Signed distance to the closed polygon through `corners` (either winding), negative inside.
float PolygonDistance(glm::vec2 p, std::span<const glm::vec2> corners);

// Signed distance to a five-pointed star with a point upwards, negative inside; `innerShare` is
// where its inner corners sit as a share of `radius`.
float StarDistance(glm::vec2 p, float radius, float innerShare);

}  // namespace Qivo::art
