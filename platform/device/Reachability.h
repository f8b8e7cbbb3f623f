#pragma once
// Network reachability as the platform reports it. The desktop has no cheap, honest way to ask
// "is the internet there" without a request, so it reports the local network as reachable unless
// told otherwise: tests and the `--offline` flag set it explicitly. The value is process-wide and
// safe to read from any thread.

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

struct Reachability {
  // What the platform reports now; ReachableViaLocalAreaNetwork until set.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  static const char* Name(NetworkReachability reachability);
};

}  // namespace engine
