#pragma once
// Materials as level templates describe them, and a file's "materials" table. A material is a
// colour string ("#c58a4e") or an object:
//   {"color": "#c58a4e", "texture": {...}, "specular": 0.2, "shininess": 24,
//    "transparent": false, "unlit": false, "doubleSided": false}
// "texture" is made here from a pattern, since pieces are drawn from a few flat colours:
//   {"pattern": "stripes" | "checker", "colors": ["#c58a4e", "#a86a34"], "count": 6,
//    "size": 64, "vertical": false}
// Materials are made once when their file is parsed and shared by everything that names them.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;

// The material `value` describes, named `name`; null with `error` set when it does not read.
std::shared_ptr<engine::Material> ParseMaterial(const nlohmann::json& value, std::string name,
                                                std::string& error);

class MaterialTable {
 public:
  // Reads a "materials" object; each bad entry adds one "material \"X\": ..." line to `errors`.
  static MaterialTable Parse(const nlohmann::json& table, std::vector<std::string>& errors);

  // Null when the table has no such name.
  std::shared_ptr<engine::Material> Find(std::string_view name) const;
  bool empty() const { return materials_.empty(); }

 private:
  std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials_;
};

}  // namespace engine
