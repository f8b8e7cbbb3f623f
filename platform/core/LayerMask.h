#pragma once
// The 32 named layers. Layer 0 is "Default"; the game names the others at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int kCount = 32;
  LayerTable();
  void SetName(int layer, std::string name);
  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;

 private:
  std::array<std::string, kCount> names_;
};

struct LayerMask {
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // Bit mask of the named layers; unknown names are left out.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
