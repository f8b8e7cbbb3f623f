// Preference store costs as game code pays them through PlayerPrefs: a durable write (one
// committed SQLite transaction in WAL mode, file in a temp folder) and a read from the mirror.

#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kKeys = 64;

// A fresh temp folder for one benchmark's store, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "knife-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Level" + std::to_string(i) + "Stars");
  return keys;
}

void BM_PrefsWriteInt(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  auto& store =
      world.AddSystem<engine::PreferenceStore>(engine::PreferenceStore::FileIn(folder.path()));
  if (folder.path().empty() || store.inMemory()) {
    state.SkipWithError("no file-backed store in the temp folder");
    return;
  }
  const auto keys = Keys();
  int i = 0;
  for (auto _ : state) {
    engine::PlayerPrefs::SetInt(keys[i % kKeys], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWriteInt);

void BM_PrefsReadInt(benchmark::State& state) {
  BenchFolder folder;
  engine::World world;
  world.AddSystem<engine::PreferenceStore>(engine::PreferenceStore::FileIn(folder.path()));
  const auto keys = Keys();
  for (int k = 0; k < kKeys; ++k) engine::PlayerPrefs::SetInt(keys[k], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(keys[i % kKeys]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsReadInt);

}  // namespace
