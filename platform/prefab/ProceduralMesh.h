#pragma once
// Meshes as level templates describe them: a shape and its sizes, all centred on the origin, in
// the side-on level's frame (x forward, y up, the camera on the -z side looking along +z).
//   {"shape": "box",        "size": [1, 1, 1]}
//   {"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.1, "segments": 4}
//   {"shape": "cylinder",   "radius": 0.5, "height": 1, "segments": 24}     upright along y
//   {"shape": "sphere",     "radius": 0.5, "segments": 24, "rings": 16}
//   {"shape": "wedge",      "size": [1, 1, 1]}                 a spike: ridge on top along z
//   {"shape": "quad",       "size": [1, 1]}                    flat, facing -z
//   {"shape": "hemisphere", "radius": 0.5, "segments": 24, "rings": 8}
//        the z >= 0 half of a sphere, open at z = 0 (a fruit half without its cut face)
//   {"shape": "disc",       "radius": 0.5, "segments": 24}     flat in the xy plane, facing -z
//   {"shape": "saw",        "radius": 0.5, "teeth": 12, "toothDepth": 0.1, "thickness": 0.05}
//        a toothed blade in the xy plane, as thick as `thickness` along z
//   {"shape": "gem",        "radius": 0.25, "height": 0.5, "segments": 6}  a cut double cone
// Every field but "shape" is optional.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {
class Mesh;

// The mesh `spec` describes; null with `error` set when it does not read.
std::shared_ptr<engine::Mesh> BuildProceduralMesh(const nlohmann::json& spec, std::string& error);

}  // namespace engine
