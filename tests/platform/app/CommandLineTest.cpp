#include "platform/app/CommandLine.h"
#include "platform/sdk/SdkOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AppOptions;
using engine::CommandLineResult;
using engine::PrefAssignment;

// Takes the list by value so that the program name can be put in front, where main's argv has it.
// The pointers in argv point into args, which must not change once they are collected. Both are
// gone when this returns, so the result has to own its text.
CommandLineResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "knife");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Builds the label that names a failing table entry: {"--frames", "abc"} becomes "--frames abc".
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  return text;
}

TEST(CommandLine, NoFlagsGiveThePortraitWindowedDefaults) {
  const CommandLineResult r = Parse({});
  // exitCode is optional, and unset means the program should go on and run.
  ASSERT_FALSE(r.exitCode) << r.message;
  const AppOptions& o = r.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.frames);
  EXPECT_FALSE(o.seconds);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.seed, 0u);
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_TRUE(o.assetsDir.empty());
  EXPECT_TRUE(o.prefs.empty());
  EXPECT_TRUE(o.scriptPath.empty());
  EXPECT_TRUE(o.tracePath.empty());
  EXPECT_EQ(o.jobs, 0) << "the level checker's default: one worker per core";
}

TEST(CommandLine, GoodFlagsAreParsed) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string script = (dir / "command_line_test_script.txt").string();
  // The script has to exist, because a path to a missing one is refused, as the table of bad flags
  // shows. The unnamed stream closes at the end of this statement, so the text is on disk before
  // anything is parsed. The temp folder itself serves as the existing assets folder.
  std::ofstream(script) << "1 tap\n";

  struct Case {
    std::vector<std::string> args;
    // Each check looks only at what its own flags set; the defaults are covered by the test above.
    std::function<void(const AppOptions&)> check;
  };
  // Both spellings occur, "--frames 120" with the value as the next argument and "--frames=0" with
  // it attached. The limits of a range are here too: seed 4294967295 is the largest 32-bit
  // unsigned number, and its successor is among the bad cases.
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "120"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 120);
       }},
      {{"--frames=0"}, [](const AppOptions& o) { EXPECT_EQ(o.frames, 0); }},
      {{"--seconds", "2.5"}, [](const AppOptions& o) { EXPECT_EQ(o.seconds, 2.5); }},
      {{"--seconds", "+3"}, [](const AppOptions& o) { EXPECT_EQ(o.seconds, 3.0); }},
      {{"--size", "720x1280"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.width, 720);
         EXPECT_EQ(o.height, 1280);
       }},
      {{"--size", "1X1"},
       [](const AppOptions& o) {
         // A capital X separates as well as a small one, and 1 is the smallest side accepted,
         // since 0 is refused.
         EXPECT_EQ(o.width, 1);
         EXPECT_EQ(o.height, 1);
       }},
      {{"--seed", "4294967295"}, [](const AppOptions& o) { EXPECT_EQ(o.seed, 4294967295u); }},
      {{"--pref", "a=int:-3", "--pref", "b=float:0.25", "--pref", "c=string:x=y:z", "--pref",
        "d=string:"},
       [](const AppOptions& o) {
         // The first "=" ends the name and the first ":" after it ends the type; the rest is the
         // value as it stands. So "c=string:x=y:z" gives name "c" and text "x=y:z", and
         // "d=string:" gives an empty text rather than an error. The flag may be repeated, and the
         // assignments keep their order.
         const std::vector<PrefAssignment> expected = {
             {"a", -3}, {"b", 0.25f}, {"c", std::string("x=y:z")}, {"d", std::string()}};
         EXPECT_EQ(o.prefs, expected);
       }},
      {{"--data-dir", "/tmp/knife-data", "--assets", dir.string(), "--script", script, "--trace",
        "out.jsonl"},
       [&](const AppOptions& o) {
         EXPECT_EQ(o.dataDir, "/tmp/knife-data");
         EXPECT_EQ(o.assetsDir, dir.string());
         EXPECT_EQ(o.scriptPath, script);
         EXPECT_EQ(o.tracePath, "out.jsonl");
       }},
      {{"--dev-mode", "development", "--remote-ready", "-1", "--ad-network", "fill=0.5"},
       [](const AppOptions& o) {
         EXPECT_EQ(o.devMode, "development");
         // A value may start with a dash: "-1" belongs to the flag before it and is not read as a
         // flag of its own.
         EXPECT_EQ(o.remoteReadySeconds, -1.0);
         EXPECT_EQ(o.adNetwork, "fill=0.5");
       }},
      // The largest float, as it is written, and the smallest beyond it that still rounds to it.
      {{"--pref", "max=float:3.4028235e38", "--pref", "min=float:-3.4028235e38", "--pref",
        "edge=float:3.40282356e38"},
       [](const AppOptions& o) {
         // Neighbouring floats are about 2.03e31 apart here, so text up to roughly 3.40282357e38
         // still rounds to this maximum. "edge", 3.40282356e38, lies just below that point, while
         // 3.4028236e38 lies beyond it and is refused in the next test.
         constexpr float kMax = std::numeric_limits<float>::max();
         const std::vector<PrefAssignment> expected = {
             {"max", kMax}, {"min", -kMax}, {"edge", kMax}};
         EXPECT_EQ(o.prefs, expected);
       }},
      {{"--check-levels", "--jobs", "3"},
       [](const AppOptions& o) {
         EXPECT_TRUE(o.checkLevels);
         EXPECT_EQ(o.jobs, 3);
       }},
      {{"--jobs=1024"}, [](const AppOptions& o) { EXPECT_EQ(o.jobs, 1024); }},
      {{"--screenshot-at", "2.5", "shot.png", "--sandbox"},
       [](const AppOptions& o) {
         // This flag takes two values, a time and a path, and the "--sandbox" behind them is still
         // read as a flag.
         EXPECT_EQ(o.screenshotAt, 2.5);
         EXPECT_EQ(o.screenshotPath, "shot.png");
         EXPECT_TRUE(o.sandbox);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLineResult r = Parse(c.args);
    // The options mean nothing once parsing has failed, so the test stops here and shows the
    // parser's message.
    ASSERT_FALSE(r.exitCode) << r.message;
    c.check(r.options);
  }
  std::filesystem::remove(script);
}

TEST(CommandLine, BadFlagsExitWithCodeTwoAndOneLineNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    // Where the quotes are part of this text, the message has to show the value in quotes.
    std::string mentions;  // the bad value (or flag) the message must name
  };
  // A number has to be valid to its last character: "1e3" is not taken as 1, nor "2.5" jobs as 2.
  // Some values lie just outside a range, such as seed 4294967296 (2 to the power 32) and 1025
  // jobs. A flag without its value is named itself, as "--frames" is. "--pref" takes one
  // assignment, so in "--pref a=int:1 b=int:2" the second is a stray argument.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--frames"}, "--frames"},
      {{"--frames", "abc"}, "\"abc\""},
      {{"--frames", "-1"}, "\"-1\""},
      {{"--frames", "1e3"}, "\"1e3\""},
      {{"--frames", "0x10"}, "\"0x10\""},
      {{"--seconds", "soon"}, "\"soon\""},
      {{"--seconds", "-0.5"}, "\"-0.5\""},
      {{"--seconds", "inf"}, "\"inf\""},
      {{"--size", "0x960"}, "\"0x960\""},
      {{"--size", "540x0"}, "\"540x0\""},
      {{"--size", "540"}, "\"540\""},
      {{"--size", "540x960x2"}, "\"540x960x2\""},
      {{"--size", "axb"}, "\"axb\""},
      {{"--seed", "-1"}, "\"-1\""},
      {{"--seed", "4294967296"}, "\"4294967296\""},
      {{"--pref", "noequals"}, "\"noequals\""},
      {{"--pref", "k=int"}, "\"k=int\""},
      {{"--pref", "k=int:1.5"}, "\"1.5\""},
      {{"--pref", "k=int:99999999999"}, "\"99999999999\""},
      {{"--pref", "k=float:abc"}, "\"abc\""},
      {{"--pref", "k=bool:1"}, "\"bool\""},
      // Beyond the float range: it would round to infinity.
      {{"--pref", "k=float:3.4028236e38"}, "\"3.4028236e38\""},
      {{"--pref", "k=float:-1e39"}, "\"-1e39\""},
      {{"--pref", "k=float:1e300"}, "\"1e300\""},
      {{"--pref", "=int:1"}, "\"=int:1\""},
      {{"--pref", "a=int:1", "b=int:2"}, "b=int:2"},
      {{"--assets", "/no/such/assets/folder"}, "/no/such/assets/folder"},
      {{"--script", "/no/such/script.txt"}, "/no/such/script.txt"},
      {{"--trace", ""}, "--trace"},
      {{"--dev-mode", "staging"}, "staging"},
      {{"--ad-network", "fill=2"}, "fill=2"},
      {{"--ad-network", "show=maybe"}, "show=maybe"},
      {{"--remote-ready", "later"}, "\"later\""},
      {{"--remote-config", "/no/such/remote.json"}, "/no/such/remote.json"},
      {{"--screenshot-at", "x", "shot.png"}, "--screenshot-at"},
      {{"--jobs", "0"}, "--jobs: \"0\""},
      {{"--jobs=-1"}, "--jobs: \"-1\""},
      {{"--jobs", "-1"}, "--jobs"},
      {{"--jobs", "x"}, "--jobs: \"x\""},
      {{"--jobs", "2.5"}, "--jobs: \"2.5\""},
      {{"--jobs", "1025"}, "--jobs: \"1025\""},
      {{"--jobs", "99999999999999999999"}, "--jobs"},
      {{"--screenshot-at", "2"}, "--screenshot-at"},
      // Switches take no value, not even one that looks like yes or no.
      {{"--headless=1"}, "\"--headless=1\""},
      {{"--headless=true"}, "\"--headless=true\""},
      {{"--headless="}, "\"--headless=\""},
      {{"--sandbox=0"}, "\"--sandbox=0\""},
      {{"--check-levels=yes"}, "\"--check-levels=yes\""},
      {{"--version=2"}, "\"--version=2\""},
      {{"--help=1"}, "\"--help=1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLineResult r = Parse(c.args);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(r.exitCode);
    EXPECT_EQ(*r.exitCode, engine::kExitBadArguments);
    // The message carries no line break of its own, not even at the end.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with "knife: ".
    EXPECT_EQ(r.message.rfind("knife: ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
  }
}

TEST(CommandLine, VersionAndHelpExitWithCodeZero) {
  const CommandLineResult version = Parse({"--version"});
  // This asks whether a code is present, not whether it is nonzero: an optional holding kExitOk
  // still counts as true.
  ASSERT_TRUE(version.exitCode);
  EXPECT_EQ(*version.exitCode, engine::kExitOk);
  EXPECT_EQ(version.message, std::string("knife ") + engine::KnifeVersion());
  // Two dots mean a version of three parts, like 1.2.3; the "knife " in front adds none.
  EXPECT_EQ(std::count(version.message.begin(), version.message.end(), '.'), 2) << version.message;

  const CommandLineResult help = Parse({"--help"});
  ASSERT_TRUE(help.exitCode);
  EXPECT_EQ(*help.exitCode, engine::kExitOk);
  // A flag dropped from the help text fails here by name. Flags outside this list are not checked.
  for (const char* flag : {"--headless", "--frames", "--seconds", "--size", "--seed", "--data-dir",
                           "--assets", "--version", "--pref", "--script", "--trace", "--jobs"})
    EXPECT_NE(help.message.find(flag), std::string::npos) << flag;
}

// The stand-ins below the app see the parsed flags, and before any are parsed the same defaults
// as the command line's own.
TEST(CommandLine, SettingTheLaunchOptionsHandsTheStandInsTheirFlags) {
  // A copy, not a reference: the launch options are shared by the whole process, and the calls
  // below replace them.
  const engine::AppOptions saved = engine::LaunchOptions();
  engine::SetLaunchOptions(engine::AppOptions{});
  // Compares the whole record, so a default that differs between the two option types shows up
  // here.
  EXPECT_EQ(engine::SdkLaunchOptions(), engine::SdkOptions{});

  engine::AppOptions options;
  options.headless = true;
  options.adNetwork = "fill=0.5";
  options.remoteConfigPath = "remote.json";
  options.remoteReadySeconds = -1.0;
  engine::SetLaunchOptions(options);
  // Read after the options are set, with values that all differ from the defaults checked above,
  // so a field that was not passed on would be noticed.
  const engine::SdkOptions& sdk = engine::SdkLaunchOptions();
  EXPECT_TRUE(sdk.headless);
  EXPECT_EQ(sdk.adNetwork, "fill=0.5");
  EXPECT_EQ(sdk.remoteConfigPath, "remote.json");
  EXPECT_EQ(sdk.remoteReadySeconds, -1.0);
  // Restores the options for the tests that run later. The checks above are EXPECTs, which do not
  // leave the test, so this line is reached even when one fails.
  engine::SetLaunchOptions(saved);
}

}  // namespace
