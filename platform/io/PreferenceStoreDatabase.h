#pragma once
// The SQLite side of the preference store: opening and checking its file, reading its rows and
// the prepared writes. It tells the store what kind of failure an open met, because the store
// answers them differently: a damaged file is moved aside, anything else leaves it alone.
// Only PreferenceStore uses it.

#include "platform/io/PreferenceStoreValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

enum class OpenFailure {
  kNone,
  // Another process holds the file locked: it is healthy.
  kBusy,
  // SQLite says the file is not a database or is corrupt, its check found damage, or it is a
  // database of something else: the only failures that justify moving the file aside.
  kDamaged,
  // Everything else (no space, no descriptors, no permission, a -wal that cannot be opened):
  // a fault of the moment that says nothing about the file.
  kUnavailable,
};

// A row as SQLite holds it, for the trace: the value its type names, or failing that whichever
// column holds one.
using RawValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

class Database {
 public:
  struct Opened {
    std::unique_ptr<Database> db;  // null when it failed
    OpenFailure failure = OpenFailure::kNone;
    std::string problem;
  };
  // Opens, checks and prepares the store at `file` (":memory:" for an empty path), creating
  // it when missing unless `readOnly`. A read-only open only reads what is there: the -wal's
  // writes included, or without it when the file's folder cannot hold one.
  static Opened Open(const std::filesystem::path& file, int busyTimeoutMs, bool readOnly = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Calls `readable` with each row that makes sense and puts the keys of the others in
  // `unreadable` (a row without a text key cannot be named and is only counted). Returns the
  // error text when reading failed.
  std::string Load(const std::function<void(std::string, Value)>& readable,
                   std::vector<std::string>& unreadable, int& unnamed);
  // What kind of failure the last call that failed met.
  OpenFailure LastFailure() const;
  // The file has passed its checks and its rows are loaded: from now on closing it may
  // checkpoint the -wal into it and tidy up, as a healthy store's close does.
  void Accept();

  // Each returns the error text when the database refused.
  std::optional<std::string> Upsert(std::string_view key, const Value& value);
  std::optional<std::string> Erase(std::string_view key);
  std::optional<std::string> EraseAll();
  // Copies the row of `from` as it is, type and columns, to the key `to`.
  std::optional<std::string> Copy(std::string_view from, std::string_view to);
  RawValue Raw(std::string_view key);

 private:
  Database();
  struct Statements;
  sqlite3* connection_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace engine::prefs
