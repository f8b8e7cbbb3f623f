#pragma once
// The program's command line: every flag of `knife` with its default, parsed in one place.
// A new flag is a field in AppOptions plus one declaration in ParseCommandLine (CommandLine.cpp);
// nothing else needs to know the flag syntax. Parsing never prints or exits, so tests drive it
// with a table of argument vectors.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // could not start: no window, unknown first scene
inline constexpr int kExitBadArguments =
    2;  // a rejected flag, a bad script, an unusable trace path

// One `--pref KEY=TYPE:VALUE`: a preference written before the first frame.
struct PrefAssignment {
  std::string key;
  std::variant<int, float, std::string> value;

  bool operator==(const PrefAssignment&) const = default;
};

struct AppOptions {
  bool headless = false;
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<double> seconds;  // stop after this much scaled game time
  int width = 540;                // window (or headless screen) size in pixels
  int height = 960;
  uint32_t seed = 0;
  std::string dataDir;                // empty: the platform's data folder for the app
  std::string assetsDir;              // empty: found beside the executable or in the source tree
  std::vector<PrefAssignment> prefs;  // in the order given
  std::string scriptPath;             // empty: no input script
  std::string tracePath;              // empty: no trace
  // Publisher services and outside-service stand-ins.
  std::string devMode;              // empty: as the settings say; else "development" or "release"
  std::string adNetwork;            // the test ad network's SPEC (checked where it is used)
  std::string remoteConfigPath;     // empty: no remote configuration values
  double remoteReadySeconds = 0.5;  // negative: the remote configuration never becomes ready
  // Looking at the game.
  std::optional<double> screenshotAt;  // seconds of game time
  std::string screenshotPath;
  bool sandbox = false;  // open the engine's sandbox scene instead of the game
  // Game tools.
  bool checkLevels = false;  // prove every level winnable and exit
  int jobs = 0;              // levels --check-levels searches at once; 0: one per core
  int autoplayLevels = 0;    // 0: play by hand; N: play N levels from their solutions
};

struct CommandLineResult {
  AppOptions options;
  // Set when the program must stop without running: kExitOk after --help or --version (message
  // goes to standard output), kExitBadArguments for a rejected flag (one line for standard error).
  std::optional<int> exitCode;
  std::string message;
};

// The options of the running program (defaults before RunApp has parsed them), for the services
// that take their settings from the command line. Setting them also hands the outside-service
// stand-ins their flags (SdkOptions), since those sit below the app.
const AppOptions& LaunchOptions();
void SetLaunchOptions(const AppOptions& options);

// The version the program reports ("0.1.0").
const char* KnifeVersion();

// The one line a rejected flag prints: "knife: <what> (see --help)", on one line however `what`
// is broken. For the checks that can only be made once the run starts (an unwritable --trace).
std::string FlagProblemLine(std::string what);

// Parses `argv` (argv[0] is the program name). Unknown flags, malformed values, a zero size, a
// missing --assets folder and a missing --script file are rejected with kExitBadArguments.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace engine
