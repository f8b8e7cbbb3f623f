/*
 * Holds one process-wide atomic that the setter stores and the getter loads, so neither needs a
 * lock.
 */
#include "platform/device/Reachability.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<NetworkReachability>& Current() {
  // Built on first use, so even another file's static initializer can call in safely.
  static std::atomic<NetworkReachability> value{NetworkReachability::ReachableViaLocalAreaNetwork};
  return value;
}
}  // namespace

NetworkReachability Reachability::internetReachability() {
  return Current().load();
}

void Reachability::SetInternetReachability(NetworkReachability reachability) {
  Current().store(reachability);
}

const char* Reachability::Name(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value cast from outside the enum, such as 7.
  return "NotReachable";
}

}  // namespace engine
