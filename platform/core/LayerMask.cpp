/*
 * Maps layer names to indices and back, and builds bit masks from names. The LayerMask functions
 * work on the current world's table.
 */
#include "platform/core/LayerMask.h"

#include "platform/core/World.h"

namespace engine {

LayerTable::LayerTable() {
  names_[0] = "Default";
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return layer >= 0 && layer < kCount ? names_[layer] : none;
}

int LayerMask::NameToLayer(std::string_view name) {
  return World::Current().layers().NameToLayer(name);
}
const std::string& LayerMask::LayerToName(int layer) {
  return World::Current().layers().LayerToName(layer);
}
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Layers 0 and 5 give 0x21; the unsigned 1 keeps the shift to bit 31 well defined.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
