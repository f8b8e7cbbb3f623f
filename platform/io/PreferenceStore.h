#pragma once
// PreferenceStore: the player's saved values (settings, progress, counters) as int, float or
// string by key, kept in one SQLite database in the data folder. Every write is committed on its
// own, so a crash or a kill of the game never loses a write that returned; reads come from an
// in-memory copy loaded at open. Only a file that SQLite finds damaged (not a database, corrupt,
// failing its check) is moved aside and started afresh; any other failure to open it (a full
// disk, no file descriptors left, a read-only folder) leaves the file alone for the next start
// and runs the session in memory, from the file's values when it can still be read: the game
// always runs and a passing fault never costs the player's progress.
// Game code reaches the store of the current World through the PlayerPrefs facade.
// Main thread only.

#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine::prefs {
class Database;
enum class OpenFailure;
}  // namespace engine::prefs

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
  // The database's file name inside the data folder. Players' stores already carry this name:
  // changing it would start every one of them afresh.
  static constexpr const char* kFileName = "prefs.sqlite";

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

  // Reads give `defaultValue` when the key is missing. A key that holds another type logs one
  // warning naming it and is read as the value it converts to without loss (the text "7" or
  // the float 7.0 as the int 7), else as `defaultValue`; in that case its row is kept as
  // KEY + ".unreadable" before anything replaces it.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

  // Writes replace the key's value and type. They are durable when they return; one that the
  // database refuses (disk full, locked) is logged and still holds for the rest of the session.
  // A key whose stored row could not be read (a mistyped read, a row that made no sense at
  // load) has that row copied to KEY + ".unreadable" (".unreadable.2", ... when taken) first.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The suffix of the key under which a row that could not be read is kept.
  static constexpr const char* kUnreadableSuffix = ".unreadable";

  // True when the values only live in memory (asked for, or the file could not be used).
  bool inMemory() const { return inMemory_; }
  // The database file in use; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  size_t size() const { return values_.size(); }

 private:
  using Value = std::variant<int, float, std::string>;
  // Lets reads look a key up by string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using KeySet = std::set<std::string, std::less<>>;

  void Open(const PreferenceStoreConfig& config);
  // Opens the file (":memory:" for an empty path) and loads its rows; an empty text on
  // success, else what went wrong and in `failure` of what kind.
  std::string Attach(const std::filesystem::path& file, int busyTimeoutMs,
                     prefs::OpenFailure& failure);
  // Loads the values of a file that cannot be opened for writing into the in-memory store;
  // how many, or -1 when it cannot be read either.
  int LoadReadOnly(const std::filesystem::path& file, int busyTimeoutMs);
  void OpenMemory();
  void Write(std::string_view key, Value value);
  // Copies the row of a key in `unread_` or `skipped_` to a free KEY.unreadable name before
  // it is replaced or deleted. False when that copy failed: the row must then stay as it is.
  bool KeepUnreadRow(std::string_view key);
  // A read of another type than the key holds: the converted value, or the default (and the
  // key marked unread); one warning per key.
  template <typename T>
  T ReadMistyped(std::string_view key, const Value& stored, std::optional<T> converted,
                 const char* wanted, T defaultValue) const;
  // Logs only the first failure of a run of failed writes, so a full disk does not flood the
  // log; the next write that succeeds ends the run.
  void WriteFailed(const std::string& error, const std::string& what);
  const Value* Find(std::string_view key) const;
  std::string Where() const;

  std::unique_ptr<prefs::Database> db_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  // Keys of rows that made no sense at load, so are not in `values_` but are in the file.
  KeySet skipped_;
  // Keys whose value a read could not use; warned about once per key.
  mutable KeySet unread_;
  mutable KeySet warned_;
  std::filesystem::path file_;
  bool inMemory_ = true;
  bool failing_ = false;
};

}  // namespace engine
