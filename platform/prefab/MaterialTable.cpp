/*
 * Turns the JSON of a "materials" table into shared Material objects that are looked up by name.
 * MaterialTable::Parse goes through the entries and hands each value to ParseMaterial, which calls
 * ParseTexture for a "texture" field and paints that pattern pixel by pixel. The two parse
 * functions stop at their first problem, return null and leave a message; Parse puts the
 * material's name in front of it and carries on with the next entry. A table can therefore come
 * back partly filled, and the caller has to look at the error list.
 */
#include "platform/prefab/MaterialTable.h"

#include "platform/prefab/FieldContext.h"
#include "platform/prefab/FieldReader.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace engine {

using Json = nlohmann::json;

namespace {

// Clamps first, because casting an out-of-range float to uint8_t is undefined, then adds 0.5 so
// that the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A square texture of two colours: bands across (or along) it, or a checkerboard.
std::shared_ptr<engine::Texture> ParseTexture(const Json& value, std::string& error) {
  if (!value.is_object()) {
    error = Expected("a texture object", value);
    return nullptr;
  }
  // Stays empty until a "pattern" field is read, which is how the check after the loop knows that
  // the one required field was left out.
  std::string pattern;
  glm::vec4 colours[2] = {glm::vec4(1.0f), glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)};
  int count = 8;
  int size = 64;
  bool vertical = false;
  for (const auto& [key, item] : value.items()) {
    std::string problem;
    bool ok = true;
    if (key == "pattern") {
      ok = FieldReader::Convert(item, pattern, problem);
      if (ok && pattern != "stripes" && pattern != "checker") {
        ok = false;
        problem = "unknown pattern \"" + pattern + "\" (one of: stripes, checker)";
      }
    } else if (key == "colors") {
      if (!item.is_array() || item.size() != 2) {
        ok = false;
        problem = Expected("two colours", item);
      } else {
        ok = FieldReader::Convert(item[0], colours[0], problem) &&
             FieldReader::Convert(item[1], colours[1], problem);
      }
    } else if (key == "count") {
      ok = FieldReader::Convert(item, count, problem);
      if (ok && (count < 1 || count > 256)) {
        ok = false;
        problem = "must be from 1 to 256";
      }
    } else if (key == "size") {
      ok = FieldReader::Convert(item, size, problem);
      if (ok && (size < 2 || size > 1024)) {
        ok = false;
        problem = "must be from 2 to 1024";
      }
    } else if (key == "vertical") {
      ok = FieldReader::Convert(item, vertical, problem);
    } else {
      ok = false;
      problem = "unknown field";
    }
    if (!ok) {
      error = "texture: \"" + key + "\": " + problem;
      return nullptr;
    }
  }
  if (pattern.empty()) {
    error = "texture: \"pattern\" is missing";
    return nullptr;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Integer division gives the band a pixel lies in, from 0 to count - 1. With size 64 and
      // count 8, x = 7 gives 56 / 64 = 0, x = 8 gives 1 and x = 63 gives 7. The limits above keep
      // the product within int, at most 1023 * 256.
      const int bandX = x * count / size;
      const int bandY = y * count / size;
      // Odd and even bands take different colours. A checkerboard adds both band numbers, so a
      // step either way flips the colour. Vertical stripes change along x, the others along y.
      const int pick = pattern == "checker" ? (bandX + bandY) % 2 : (vertical ? bandX : bandY) % 2;
      uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int c = 0; c < 4; ++c) px[c] = Channel(colours[pick][c]);
    }
  }
  return engine::Texture::Create(
      size, size, rgba,
      {.filter = engine::TextureFilter::Linear, .wrap = engine::TextureWrap::Repeat}, pattern);
}

}  // namespace

// A string or array is taken as the bare colour, an object as the full form. The object form
// creates the material first and sets fields on it as they are read; after a failure the half-set
// material is simply dropped.
std::shared_ptr<engine::Material> ParseMaterial(const Json& value, std::string name,
                                                std::string& error) {
  glm::vec4 colour(1.0f);
  if (value.is_string() || value.is_array()) {
    if (!FieldReader::Convert(value, colour, error)) return nullptr;
    auto material = engine::Material::Create(colour, std::move(name));
    material->SetTransparent(colour.w < 1.0f);
    return material;
  }
  if (!value.is_object()) {
    error = Expected("a colour or a material object", value);
    return nullptr;
  }
  auto material = engine::Material::Create(colour, std::move(name));
  // Transparency is settled after the loop, so the order of the keys does not matter. An explicit
  // "transparent": false wins even over a colour with alpha 0.5.
  bool transparentGiven = false;
  for (const auto& [key, item] : value.items()) {
    std::string problem;
    bool ok = true;
    float number = 0.0f;
    bool flag = false;
    if (key == "color") {
      ok = FieldReader::Convert(item, colour, problem);
      material->SetColor(colour);
    } else if (key == "texture") {
      auto texture = ParseTexture(item, problem);
      ok = texture != nullptr;
      material->SetMainTexture(std::move(texture));
    } else if (key == "specular") {
      ok = FieldReader::Convert(item, number, problem) && number >= 0.0f;
      if (ok) material->SetSpecular(number);
      // A failed conversion brings its own text; an empty problem here means the number was read
      // but is out of range.
      if (problem.empty() && !ok) problem = "must not be negative";
    } else if (key == "shininess") {
      ok = FieldReader::Convert(item, number, problem) && number > 0.0f;
      if (ok) material->SetShininess(number);
      if (problem.empty() && !ok) problem = "must be above zero";
    } else if (key == "transparent") {
      ok = FieldReader::Convert(item, flag, problem);
      material->SetTransparent(flag);
      transparentGiven = true;
    } else if (key == "unlit") {
      ok = FieldReader::Convert(item, flag, problem);
      material->SetUnlit(flag);
    } else if (key == "doubleSided") {
      ok = FieldReader::Convert(item, flag, problem);
      material->SetDoubleSided(flag);
    } else {
      ok = false;
      problem = "unknown field";
    }
    if (!ok) {
      // ParseTexture's field errors already start with "texture:", so they pass unchanged rather
      // than naming the texture twice.
      error = problem.starts_with("texture:") ? problem : "\"" + key + "\": " + problem;
      return nullptr;
    }
  }
  // A see-through colour only blends when the material says so; say it for the author.
  if (!transparentGiven) material->SetTransparent(colour.w < 1.0f);
  return material;
}

MaterialTable MaterialTable::Parse(const Json& table, std::vector<std::string>& errors) {
  MaterialTable result;
  if (!table.is_object()) {
    errors.push_back("\"materials\": " + Expected("an object of named materials", table));
    return result;
  }
  for (const auto& [name, value] : table.items()) {
    // A leading # is how colour strings such as "#c58a4e" begin, so a material name must not look
    // like one.
    if (name.empty() || name.starts_with("#")) {
      errors.push_back("material \"" + name + "\": a name must not be empty nor start with #");
      continue;
    }
    std::string error;
    auto material = ParseMaterial(value, name, error);
    if (!material) {
      errors.push_back("material \"" + name + "\": " + error);
      continue;
    }
    result.materials_.emplace(name, std::move(material));
  }
  return result;
}

// The map's std::less<> lets a string_view be looked up without building a std::string. The
// returned pointer shares the table's own material, so a change made through it shows wherever
// that material is used.
std::shared_ptr<engine::Material> MaterialTable::Find(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

}  // namespace engine
