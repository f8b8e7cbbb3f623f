#pragma once
// TemplateError: one problem found while parsing a level template or a piece, naming the file it
// is written in and the object it concerns, as in
//   Levels/7.json: Level7/Group/Fruit2: unknown component "Breakable"

#include <string>

namespace engine {

struct TemplateError {
  std::string file;  // as the resource is named, with its extension ("Pieces/Fruit.json")
  std::string path;  // "/"-separated object names from the template's root; empty: the file
  std::string message;

  std::string ToString() const {
    return file + ": " + (path.empty() ? std::string() : path + ": ") + message;
  }
  bool operator==(const TemplateError&) const = default;
};

}  // namespace engine
