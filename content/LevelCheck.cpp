#include "content/LevelCheck.h"

#include "content/LevelSolution.h"
#include "game/GameController.h"
#include "game/Layers.h"
#include "game/LevelController.h"
#include "game/PlayerController.h"
#include "platform/app/GameRun.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/app/WorkerProcesses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Qivo {

namespace {

// How a simulated attempt ended.
enum class Ending { Won, Lost, Stuck, Fell, TimedOut, Broken };

struct Outcome {
  Ending ending = Ending::TimedOut;
  double time = 0.0;  // when it ended (or settled)
  double readyTime = 0.0;
  double loadTime = 0.0;
  float x = 0.0f;  // the knife's position when it settled
  float y = 0.0f;
  int score = 0;
};

// Seconds the knife may fly after the last tap before the attempt counts as lost.
constexpr double kFlightLimit = 5.0;
// Below the start height by this much, the knife has fallen out of the level.
constexpr float kFallDepth = 12.0f;
// A level may take this long at most.
constexpr double kLevelLimit = 120.0;
// Simulations allowed per level before the search gives up.
constexpr int kBudget = 400;

class Simulator {
 public:
  Simulator(const engine::HeadlessRunFactory& makeRun, int level)
      : makeRun_(makeRun), level_(level) {}

  int runs() const { return runs_; }

  Outcome Run(const std::vector<double>& taps) {
    ++runs_;
    std::vector<engine::ScriptCommand> script;
    for (double t : taps) {
      engine::ScriptCommand tap;
      tap.time = t;
      tap.action = engine::ScriptAction::Tap;
      script.push_back(tap);
    }
    std::unique_ptr<engine::GameRun> run =
        makeRun_({{std::string(GameController::kLevelKey), level_}}, std::move(script));
    Outcome out;
    if (!run) {
      out.ending = Ending::Broken;
      return out;
    }
    engine::World& world = run->world();
    const double lastTap = taps.empty() ? 0.0 : taps.back();
    bool sawReady = false;
    bool sawLevel = false;
    float startY = 0.0f;
    // Found once and kept: a walk of the whole scene every frame cost the search more than the
    // game's own logic. Looked for again only once it is gone or off.
    engine::Ref<GameController> controller;
    while (true) {
      run->Frame(engine::GameRun::kHeadlessFrame);
      const double now = world.clock().time();
      if (!controller || !controller->gameObject().activeInHierarchy())
        controller = engine::FindObjectOfType<GameController>();
      GameController* game = controller.get();
      if (game == nullptr || !game->PlayerController || !game->PlayerController->rbBody) {
        out.ending = Ending::Broken;
        return out;
      }
      const PlayerController& knife = *game->PlayerController;
      const glm::vec3 at = knife.transform().position();
      out.x = at.x;
      out.y = at.y;
      out.time = now;
      out.score = game->Score();
      if (!sawLevel && game->LevelController && game->LevelController->lv) {
        sawLevel = true;
        out.loadTime = now;
      }
      if (!sawReady && GameController::GameState == GameState::READY) {
        sawReady = true;
        out.readyTime = now;
        if (game->LevelController && game->LevelController->lv)
          startY = game->LevelController->lv->PlayerStartY;
      }
      switch (GameController::GameState) {
        case GameState::WIN:
          out.ending = Ending::Won;
          return out;
        case GameState::LOSE:
          out.ending = Ending::Lost;
          return out;
        default:
          break;
      }
      if (sawReady && at.y < startY - kFallDepth) {
        out.ending = Ending::Fell;
        return out;
      }
      // Settled: every tap played, the knife stuck in wood and ready for the next one, and no
      // goal reached (a reached goal makes the knife not ready until the win).
      const bool tapsDone = run->script() == nullptr || run->script()->finished();
      if (sawReady && tapsDone && now > lastTap + 0.3 && knife.rbBody->isKinematic() &&
          knife.isPlayerReady()) {
        out.ending = Ending::Stuck;
        return out;
      }
      if (now > std::max(lastTap, out.readyTime) + kFlightLimit || now > kLevelLimit) {
        out.ending = Ending::TimedOut;
        return out;
      }
    }
  }

 private:
  const engine::HeadlessRunFactory& makeRun_;
  int level_;
  int runs_ = 0;
};

// Script files keep milliseconds; rounding first makes the replay see the very same frames.
double Millis(double t) {
  return std::round(t * 1000.0) / 1000.0;
}

// A way through a level: the taps from the start, and the same taps as moves, each a wait after
// the knife settled followed by the gaps between the move's taps.
struct Path {
  std::vector<double> taps;
  std::vector<std::vector<double>> moves;
};

struct Found {
  Path path;
  Outcome outcome;
};

// Depth-first search over moves: from the knife at rest, one tap after a short wait, with up to
// two more taps in flight. Moves that reach new wood further on are tried furthest first; a move
// that wins ends the search (the best-scoring win among the moves tried at that step).
class Search {
 public:
  explicit Search(Simulator& sim) : sim_(sim) {}

  std::optional<Found> Solve(const Outcome& rest) { return Step(Path{}, rest, 0); }

 private:
  std::optional<Found> Step(const Path& prefix, const Outcome& rest, int depth) {
    if (depth > 40 || sim_.runs() >= kBudget) return std::nullopt;
    struct Tried {
      Path path;
      Outcome outcome;
    };
    std::vector<Tried> progress;
    std::optional<Found> bestWin;
    for (double wait : {0.5, 1.1, 1.8}) {
      std::vector<std::vector<double>> shapes = {{wait}};
      for (double d : {0.3, 0.42, 0.55, 0.7, 0.85, 1.0}) {
        shapes.push_back({wait, d});
        for (double d2 : {0.4, 0.7}) shapes.push_back({wait, d, d2});
      }
      for (const auto& shape : shapes) {
        if (sim_.runs() >= kBudget) break;
        Path path = prefix;
        double t = rest.time;
        for (double gap : shape) {
          t += gap;
          path.taps.push_back(Millis(t));
        }
        path.moves.push_back(shape);
        const Outcome out = sim_.Run(path.taps);
        if (out.ending == Ending::Won) {
          if (!bestWin || out.score > bestWin->outcome.score) bestWin = Found{path, out};
        } else if (out.ending == Ending::Stuck && out.x > rest.x + 0.3f) {
          progress.push_back({std::move(path), out});
        }
      }
      if (bestWin) return bestWin;
      // Waiting only matters for moving pieces; try longer waits when nothing moved us on.
      if (!progress.empty()) break;
    }
    std::sort(progress.begin(), progress.end(),
              [](const Tried& a, const Tried& b) { return a.outcome.x > b.outcome.x; });
    // A few distinct landing spots are worth exploring; more are near-copies.
    std::vector<float> explored;
    for (const Tried& next : progress) {
      const bool seen = std::any_of(explored.begin(), explored.end(),
                                    [&](float x) { return std::abs(x - next.outcome.x) < 0.25f; });
      if (seen) continue;
      if (explored.size() >= 3) break;
      explored.push_back(next.outcome.x);
      if (auto found = Step(next.path, next.outcome, depth + 1)) return found;
    }
    return std::nullopt;
  }

  Simulator& sim_;
};

// What the levels folder holds: the numbers named like level templates ("12.json", a folder of
// that name too, so that it is reported), and the names that look like one but that the game
// would never load ("007.json", a number beyond int).
struct LevelFiles {
  std::set<int> numbers;
  std::vector<std::string> misnamed;
};

LevelFiles ListLevelFiles(const std::filesystem::path& folder) {
  LevelFiles files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".json") continue;
    const std::string stem = entry.path().stem().string();
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
    int number = 0;
    const auto [end, failed] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
    if (failed != std::errc() || end != stem.data() + stem.size() || std::to_string(number) != stem)
      files.misnamed.push_back(entry.path().filename().string());
    else
      files.numbers.insert(number);
  }
  std::sort(files.misnamed.begin(), files.misnamed.end());
  return files;
}

// One level's check, run in a worker process of its own: its line (and the template's problems)
// on standard output; 0 when it is proven winnable and its solution is stored.
int CheckLevel(int level, const engine::HeadlessRunFactory& makeRun) {
  std::string problems;
  {
    // Templates are read against a world's layer names.
    engine::World scratch;
    RegisterGameLayers(scratch.layers());
    problems = LevelSolution::TemplateProblems(level);
  }
  if (!problems.empty()) {
    std::printf("level %d: broken\n%s\n", level, problems.c_str());
    return 1;
  }
  Simulator sim(makeRun, level);
  std::optional<Found> found;
  bool replayed = false;
  if (std::optional<LevelSolution> stored = LevelSolution::Load(level)) {
    const Outcome out = sim.Run(stored->taps);
    if (out.ending == Ending::Won) {
      found = Found{Path{stored->taps, stored->moves}, out};
      replayed = true;
    }
  }
  if (!found) {
    const Outcome rest = sim.Run({});
    if (rest.ending == Ending::Stuck || rest.ending == Ending::TimedOut) {
      Outcome start = rest;
      start.ending = Ending::Stuck;
      found = Search(sim).Solve(start);
    }
  }
  if (!found) {
    std::printf("level %d: no solution found (%d runs)\n", level, sim.runs());
    return 1;
  }
  LevelSolution solution{.level = level,
                         .taps = found->path.taps,
                         .moves = found->path.moves,
                         .score = found->outcome.score,
                         .loadTime = found->outcome.loadTime,
                         .readyTime = found->outcome.readyTime,
                         .winTime = found->outcome.time};
  const bool saved = replayed || solution.Save();
  std::printf("level %d: won, %zu taps, score %d%s\n", level, found->path.taps.size(),
              found->outcome.score, replayed ? " (stored solution)" : "");
  return saved ? 0 : 1;
}

// What a level's worker left, as the checker prints it; false when the level failed.
bool ReportLevel(int level, const engine::WorkerOutcome& outcome) {
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  if (outcome.signal != 0)
    std::printf("level %d: error: its check crashed (signal %d, %s)\n", level, outcome.signal,
                strsignal(outcome.signal));
  else if (outcome.exitCode < 0)
    std::printf("level %d: error: its check could not be started\n", level);
  else if (!outcome.result)
    std::printf("level %d: error: its check ended without a result (exit code %d)\n", level,
                outcome.exitCode);
  std::fflush(stderr);
  std::fflush(stdout);
  return outcome.result == 0;
}

}  // namespace

int CheckLevels(const engine::AppOptions& options, const engine::HeadlessRunFactory& makeRun) {
  // Hundreds of runs each start the services: only their errors are worth showing here.
  const engine::LogSink previous = engine::SetLogSink([](const engine::LogRecord& record) {
    if (record.severity == engine::LogSeverity::Error)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(record.line.size()), record.line.data());
  });
  struct RestoreSink {
    engine::LogSink sink;
    ~RestoreSink() { engine::SetLogSink(std::move(sink)); }
  } restore{previous};
  const LevelFiles files = ListLevelFiles(engine::Resources::Root() / "Levels");
  if (files.numbers.empty()) {
    std::fprintf(stderr, "no level templates under %s\n",
                 (engine::Resources::Root() / "Levels").string().c_str());
    return 1;
  }
  int failures = 0;
  for (const std::string& name : files.misnamed) {
    std::printf("Levels/%s: not a level the game loads (levels are 0.json, 1.json, ...)\n",
                name.c_str());
    ++failures;
  }
  // The report in level order: a line found here, or a level for a worker to check.
  struct Entry {
    int level = -1;  // -1: `line` is the whole entry
    std::string line;
  };
  std::vector<Entry> entries;
  std::vector<size_t> checked;  // the entries with a level to check
  // The game plays levels in order, so every number up to the highest must have a template.
  const int highest = *files.numbers.rbegin();
  // 64 bits, so a level named INT_MAX ends the loop rather than overflowing it.
  for (int64_t next = 0; next <= highest; ++next) {
    const int level = static_cast<int>(next);
    if (!files.numbers.contains(level)) {
      // A run of missing numbers is one line, up to the next level there is.
      const int last = *files.numbers.upper_bound(level) - 1;
      entries.push_back(
          {.line = last == level
                       ? fmt::format("level {}: missing: no Levels/{}.json\n", level, level)
                       : fmt::format("levels {} to {}: missing\n", level, last)});
      next = last;
    } else if (!engine::Resources::Path("Levels/" + std::to_string(level))) {
      entries.push_back(
          {.line = fmt::format("level {}: Levels/{}.json is not a file\n", level, level)});
    } else {
      checked.push_back(entries.size());
      entries.push_back({.level = level, .line = {}});
    }
  }
  size_t printed = 0;
  auto printUpTo = [&](size_t end) {
    for (; printed < end; ++printed) {
      std::fputs(entries[printed].line.c_str(), stdout);
      ++failures;
    }
    std::fflush(stdout);
  };
  // Each level is searched in a process of its own, forked before any level ran here: its result
  // is the same whichever worker checks it, and a crash fails that level alone.
  const int jobs = options.jobs > 0 ? options.jobs : engine::AvailableCores();
  engine::RunInWorkerProcesses(
      static_cast<int>(checked.size()), jobs,
      [&](int i) { return CheckLevel(entries[checked[static_cast<size_t>(i)]].level, makeRun); },
      [&](int i, const engine::WorkerOutcome& outcome) {
        const size_t at = checked[static_cast<size_t>(i)];
        printUpTo(at);
        if (!ReportLevel(entries[at].level, outcome)) ++failures;
        printed = at + 1;
      });
  printUpTo(entries.size());
  return failures == 0 ? 0 : 1;
}

}  // namespace Qivo
