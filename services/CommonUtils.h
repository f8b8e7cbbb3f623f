#pragma once
// CommonUtils: number and random helpers used by the screens and the meta-game. A component type
// by heritage (it can sit on an object), but every operation is static and keeps no state.

#include "platform/core/Component.h"

#include <vector>

namespace Qivo {

class CommonUtils : public engine::Component {
 public:
  // A new list with the same integers in random order (a fresh clock-seeded generator per call;
  // equal keys keep the source order). The source is not changed.
  static std::vector<int> RandomizeList(const std::vector<int>& source);

  // Numbers up to 10 unchanged (zero and negatives too); above 10, ((number - 1) mod 10) + 1,
  // so 11 gives 1 and 20 gives 10.
  static int GetUnitDigit(int number);

  // index when index < maxIndex, otherwise 0.
  static int ClaimIndex(int index, int maxIndex);

  // Uniform in [min, max], both ends inclusive, from the engine's shared generator.
  static int Random(int min, int max);

  // False only when the platform reports no network at all; carrier data or a local network
  // both count as available.
  static bool InternetAvailable();
};

}  // namespace Qivo
