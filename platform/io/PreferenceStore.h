#pragma once
// PreferenceStore: the player's saved values (settings, progress, counters) as int, float or
// string by key, kept in one SQLite database in the data folder. Every write is committed on its
// own, so a crash or a kill of the game never loses a write that returned; reads come from an
// in-memory copy loaded at open. A store that cannot be read is moved aside and started afresh,
// and a store that cannot be written at all becomes an in-memory one: the game always runs.
// Game code reaches the store of the current World through the PlayerPrefs facade.
// Main thread only.

#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

struct PreferenceStoreConfig {
  // The database file; empty keeps the store in memory (nothing survives the session).
  std::filesystem::path file;
  // How long a write waits for another process (a second copy of the game) to let go of the
  // database before it counts as failed.
  int busyTimeoutMs = 2000;
};

class PreferenceStore : public FrameSystem {
 public:
  // The database's file name inside the data folder.
  static constexpr const char* kFileName = "prefs.db";

  // An in-memory store.
  PreferenceStore();
  explicit PreferenceStore(std::filesystem::path file);
  explicit PreferenceStore(PreferenceStoreConfig config);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  static std::unique_ptr<PreferenceStore> OpenInMemory();
  // The store's file in `dataFolder`, or an empty path (an in-memory store) when it is empty.
  static std::filesystem::path FileIn(const std::filesystem::path& dataFolder);

  // Reads give `defaultValue` when the key is missing or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

  // Writes replace the key's value and type. They are durable when they return; one that the
  // database refuses (disk full, locked) is logged and still holds for the rest of the session.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // True when the values only live in memory (asked for, or the file could not be used).
  bool inMemory() const { return inMemory_; }
  // The database file in use; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  size_t size() const { return values_.size(); }

 private:
  struct Database;
  using Value = std::variant<int, float, std::string>;
  // Lets reads look a key up by string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  void Open(const PreferenceStoreConfig& config);
  // Opens, checks and loads the database (":memory:" for an empty path). Returns what is
  // wrong with it, or an empty text on success; `busy` tells a locked file from a broken one.
  std::string TryOpen(const std::filesystem::path& file, int busyTimeoutMs, bool& busy);
  std::string LoadValues();
  void OpenMemory();
  void Write(std::string_view key, Value value);
  // Logs only the first failure of a run of failed writes, so a full disk does not flood the
  // log; the next write that succeeds ends the run.
  void WriteFailed(const std::string& error, const std::string& what);
  const Value* Find(std::string_view key) const;

  std::unique_ptr<Database> db_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::filesystem::path file_;
  bool inMemory_ = true;
  bool failing_ = false;
};

}  // namespace engine
