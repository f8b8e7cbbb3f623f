/*
 * Turns an argument vector into an AppOptions, or into an exit code and a message when the program
 * must stop. Work goes in stages: switches given a value are refused first, then CLI11 parses,
 * then Convert applies the number, size and preference checks to texts CLI11 left as typed.
 * Helpers report a problem as a string, empty meaning success, and the first problem found ends
 * the parse through Reject. The file also holds the process-wide launch options, which keep their
 * defaults until SetLaunchOptions replaces them.
 */
#include "platform/app/CommandLine.h"

#include "platform/core/NumberText.h"
#include "platform/sdk/AdNetworkSpec.h"
#include "platform/sdk/SdkOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Returns an empty string when `text` is a good WxH, otherwise what is wrong with it.
std::string ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  int64_t w = 0;
  int64_t h = 0;
  if (x == std::string_view::npos || !ParseWholeNumber(text.substr(0, x), w) ||
      !ParseWholeNumber(text.substr(x + 1), h))
    return Quoted(text) + " is not WIDTHxHEIGHT (for example 540x960)";
  // Both sides are checked while still 64-bit, so the casts below cannot lose digits. The outputs
  // are written only after both pass: a refused "0x960" leaves width and height as they were.
  constexpr int64_t kLargest = 16384;
  if (w < 1 || h < 1 || w > kLargest || h > kLargest)
    return Quoted(text) + ": width and height must be between 1 and 16384 pixels";
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

// Splits at the first '=' and then at the first ':' after it, so a value may contain both
// characters: "name=string:a=b:c" gives key "name", type "string" and value "a=b:c". The key is
// stored before the value is checked, so `out` may be half filled when a problem is returned.
std::string ParsePref(std::string_view text, PrefAssignment& out) {
  const std::string bad = Quoted(text) + " is not KEY=TYPE:VALUE";
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return bad + " (the key is missing)";
  const size_t colon = text.find(':', eq + 1);
  if (colon == std::string_view::npos) return bad + " (the TYPE: part is missing)";
  const std::string_view type = text.substr(eq + 1, colon - eq - 1);
  const std::string_view value = text.substr(colon + 1);
  out.key = std::string(text.substr(0, eq));
  if (type == "int") {
    int64_t v = 0;
    if (!ParseWholeNumber(value, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
      return bad + " (" + Quoted(value) + " is not an int)";
    out.value = static_cast<int>(v);
  } else if (type == "float") {
    // A number rounds to the nearest float: one that rounds to FLT_MAX (as "3.4028235e38", how
    // FLT_MAX is written, does) is a float; one that would round to infinity is not.
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Half the gap between FLT_MAX and the float below it, added to FLT_MAX, is the point where
    // rounding to nearest goes to infinity: about 3.40282357e38. The sum is done in double, which
    // holds it exactly. The limit itself is refused, since a tie rounds to infinity too.
    const double roundsToInfinity =
        static_cast<double>(kLargest) +
        0.5 * (static_cast<double>(kLargest) - std::nextafter(kLargest, 0.0f));
    double v = 0.0;
    if (!ParseRealNumber(value, v) || std::fabs(v) >= roundsToInfinity)
      return bad + " (" + Quoted(value) + " is not a float)";
    // "3.4028235e38" read as a double lies slightly above FLT_MAX. Clamping first makes it exactly
    // FLT_MAX, where casting a double beyond float's range would be undefined.
    out.value = static_cast<float>(
        std::clamp(v, -static_cast<double>(kLargest), static_cast<double>(kLargest)));
  } else if (type == "string") {
    // Taken as typed, so "key=string:" stores an empty text.
    out.value = std::string(value);
  } else {
    return bad + " (TYPE must be int, float or string, not " + Quoted(type) + ")";
  }
  return {};
}

// Each --check-levels worker is a whole headless game: more than this is a typing mistake.
constexpr int64_t kMostJobs = 1024;

// Values of the flags that need our own checks, as typed.
struct RawFlags {
  // Kept as text so that our parsers decide what a number is and the error can quote what was
  // typed.
  std::string frames, seconds, size, seed, remoteReady, autoplay, jobs;
  std::vector<std::string> prefs;
  std::vector<std::string> screenshot;
};

// Converts the raw texts into `options`; returns the first problem as "<flag>: <what>".
std::string Convert(const RawFlags& raw, const CLI::App& app, AppOptions& options) {
  // The count, not the text, tells whether a flag was given, so a missing flag keeps its default.
  // With 0 frames the main loop stops before it draws anything.
  if (app.count("--frames")) {
    int64_t n = 0;
    if (!ParseWholeNumber(raw.frames, n) || n < 0)
      return "--frames: " + Quoted(raw.frames) + " is not a whole number of frames (0 or more)";
    options.frames = n;
  }
  if (app.count("--seconds")) {
    double s = 0.0;
    if (!ParseRealNumber(raw.seconds, s) || s < 0.0)
      return "--seconds: " + Quoted(raw.seconds) + " is not a number of seconds (0 or more)";
    options.seconds = s;
  }
  if (app.count("--size")) {
    if (std::string why = ParseSize(raw.size, options.width, options.height); !why.empty())
      return "--size: " + why;
  }
  if (app.count("--seed")) {
    int64_t n = 0;
    // Reading into 64 bits lets 4294967296 be seen as too large instead of wrapping to seed 0.
    if (!ParseWholeNumber(raw.seed, n) || n < 0 || n > std::numeric_limits<uint32_t>::max())
      return "--seed: " + Quoted(raw.seed) + " is not a whole number from 0 to 4294967295";
    options.seed = static_cast<uint32_t>(n);
  }
  if (app.count("--remote-ready")) {
    double s = 0.0;
    if (!ParseRealNumber(raw.remoteReady, s))
      return "--remote-ready: " + Quoted(raw.remoteReady) + " is not a number of seconds";
    // No range check here: a negative number is a valid setting, meaning never ready.
    options.remoteReadySeconds = s;
  }
  if (app.count("--autoplay")) {
    int64_t n = 0;
    if (!ParseWholeNumber(raw.autoplay, n) || n < 1 || n > 100000)
      return "--autoplay: " + Quoted(raw.autoplay) + " is not a number of levels (1 or more)";
    options.autoplayLevels = static_cast<int>(n);
  }
  if (app.count("--jobs")) {
    int64_t n = 0;
    // 0 is refused although the field's default is 0: one worker per core is asked for by leaving
    // the flag out.
    if (!ParseWholeNumber(raw.jobs, n) || n < 1 || n > kMostJobs)
      return "--jobs: " + Quoted(raw.jobs) + " is not a number of workers from 1 to " +
             std::to_string(kMostJobs);
    options.jobs = static_cast<int>(n);
  }
  if (app.count("--ad-network")) {
    // Parsed only to find mistakes early. The result is dropped and the text itself stays in the
    // options for SetLaunchOptions to pass on.
    const AdNetworkSpecResult spec = ParseAdNetworkSpec(options.adNetwork);
    if (!spec.ok()) return "--ad-network: " + spec.error;
  }
  if (app.count("--screenshot-at")) {
    double s = 0.0;
    // The size test comes first because the later ones index both elements.
    if (raw.screenshot.size() != 2 || !ParseRealNumber(raw.screenshot[0], s) || s < 0.0 ||
        raw.screenshot[1].empty())
      return "--screenshot-at: expects SECONDS FILE (for example 2.5 shot.png)";
    options.screenshotAt = s;
    options.screenshotPath = raw.screenshot[1];
  }
  for (const std::string& text : raw.prefs) {
    PrefAssignment pref;
    if (std::string why = ParsePref(text, pref); !why.empty()) return "--pref: " + why;
    // Appended in the order typed, with repeated keys kept.
    options.prefs.push_back(std::move(pref));
  }
  return {};
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // "a\nb\n" comes out as "a b": breaks become spaces, and those left at the end are trimmed.
  return text;
}

}  // namespace

std::string FlagProblemLine(std::string what) {
  return "knife: " + OneLine(std::move(what)) + " (see --help)";
}

namespace {

CommandLineResult Reject(std::string what) {
  // Starts from a fresh result, so options converted before the problem was found are not
  // returned.
  CommandLineResult result;
  result.exitCode = kExitBadArguments;
  result.message = FlagProblemLine(std::move(what));
  return result;
}

}  // namespace

namespace {
AppOptions& MutableLaunchOptions() {
  // Built on the first call, so a caller that runs before SetLaunchOptions, even during static
  // initialisation, gets the defaults.
  static AppOptions options;
  return options;
}
}  // namespace

const AppOptions& LaunchOptions() {
  return MutableLaunchOptions();
}
void SetLaunchOptions(const AppOptions& options) {
  MutableLaunchOptions() = options;
  // The services below the app see only the fields copied here; another flag meant for them must
  // be added to this list.
  SetSdkLaunchOptions({.headless = options.headless,
                       .adNetwork = options.adNetwork,
                       .remoteConfigPath = options.remoteConfigPath,
                       .remoteReadySeconds = options.remoteReadySeconds});
}

const char* KnifeVersion() {
  return KNIFE_VERSION;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  CommandLineResult result;
  // CLI11 writes through references to these variables during parse, so they must all outlive that
  // call.
  AppOptions& o = result.options;
  RawFlags raw;
  bool version = false;

  CLI::App app{"knife: a one-thumb knife-flip arcade game", "knife"};
  // A CLI11 validator returns an empty string to accept. An empty value is refused where the
  // options use empty to mean "not given".
  const auto nonEmpty = CLI::Validator(
      [](std::string& value) { return value.empty() ? std::string("must not be empty") : ""; }, "",
      "NonEmpty");

  // Every flag of the program is declared here, with its help text.
  app.add_flag("--headless", o.headless, "Run without a window at exactly 1/60 s a frame");
  app.add_option("--frames", raw.frames, "Stop after N frames")->type_name("N");
  app.add_option("--seconds", raw.seconds, "Stop after S seconds of scaled game time")
      ->type_name("S");
  app.add_option("--size", raw.size, "Window or headless screen size (default 540x960)")
      ->type_name("WxH");
  app.add_option("--seed", raw.seed, "Seed of the shared random numbers (default 0)")
      ->type_name("N");
  app.add_option("--data-dir", o.dataDir, "Folder for preferences and logs")
      ->type_name("DIR")
      ->check(nonEmpty);
  app.add_option("--assets", o.assetsDir, "Folder of the packaged resources")
      ->check(CLI::ExistingDirectory)
      ->type_name("DIR");
  app.add_flag("--version", version, "Print the version and exit");
  // Without allow_extra_args(false) a vector option would also take the plain arguments that
  // follow it; this way each --pref takes one value.
  app.add_option("--pref", raw.prefs, "Write a preference before the first frame (repeatable)")
      ->type_name("KEY=TYPE:VALUE")
      ->allow_extra_args(false);
  app.add_option("--script", o.scriptPath, "Drive the pointer from an input script")
      ->check(CLI::ExistingFile)
      ->type_name("FILE");
  app.add_option("--trace", o.tracePath, "Write the trace of the run as JSON lines")
      ->type_name("FILE")
      ->check(nonEmpty);

  app.add_option("--dev-mode", o.devMode, "Override the settings' development mode")
      ->check(CLI::IsMember({"development", "release"}))
      ->type_name("development|release");
  app.add_option("--ad-network", o.adNetwork,
                 "Test ad network: comma-separated key=value (fill, latency, show, duration, "
                 "reward, banner)")
      ->type_name("SPEC");
  app.add_option("--remote-config", o.remoteConfigPath,
                 "JSON object of remote configuration values (key to text)")
      ->check(CLI::ExistingFile)
      ->type_name("FILE");
  app.add_option("--remote-ready", raw.remoteReady,
                 "Seconds until the remote configuration is ready (default 0.5; negative: never)")
      ->type_name("S");
  app.add_option("--screenshot-at", raw.screenshot, "Write the frame at that game time as a PNG")
      ->expected(2)
      ->type_name("SECONDS FILE");
  app.add_flag("--sandbox", o.sandbox, "Open the engine's sandbox scene");
  app.add_flag("--check-levels", o.checkLevels,
               "Check every level template and prove each one winnable, then exit");
  app.add_option("--jobs", raw.jobs,
                 "Levels --check-levels searches at once, each in its own process (default: one "
                 "per core)")
      ->type_name("N");
  app.add_option("--autoplay", raw.autoplay, "Play N levels with their stored solutions, then exit")
      ->type_name("N");

  // CLI11 lets a flag take a value ("--headless=1", "--sandbox=false"). Ours are switches: a
  // value given to one is a typing mistake to point out, not a setting to guess at.
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view arg = argv[i];
    // Arguments after a bare "--" are not flags.
    if (arg == "--") break;
    const size_t eq = arg.find('=');
    if (!arg.starts_with("--") || eq == std::string_view::npos) continue;
    // "--headless=1" finds an option that takes no values and is refused; "--frames=10" finds one
    // that takes a value and passes. An unknown name gives null and is left for parse to report.
    const CLI::Option* option = app.get_option_no_throw(std::string(arg.substr(0, eq)));
    if (option && option->get_expected_max() == 0)
      return Reject(std::string(arg.substr(0, eq)) + " takes no value, so " + Quoted(arg) +
                    " is not a flag of knife");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it must be caught first or --help would be rejected
    // as a bad flag.
    result.exitCode = kExitOk;
    result.message = app.help();
    while (!result.message.empty() && result.message.back() == '\n') result.message.pop_back();
    return result;
  } catch (const CLI::ParseError& e) {
    return Reject(e.what());
  }

  // Answered before Convert, so "--version --frames abc" prints the version, while an unknown flag
  // has already been refused by parse.
  if (version) {
    result.exitCode = kExitOk;
    result.message = std::string("knife ") + KnifeVersion();
    return result;
  }
  // Must follow parse, which fills the raw texts and the counts Convert reads.
  if (std::string why = Convert(raw, app, o); !why.empty()) return Reject(std::move(why));
  return result;
}

}  // namespace engine
