// The preference store on SQLite. Sections: helpers (table layout, moving a broken file
// aside), the connection, opening (checks, recovery, loading the mirror), reads, writes.

#include "platform/io/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "PreferenceStore";

// Stored in the `type` column; the numbers are on disk, so they never change.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionDeleter>;

// The one table: a key holds exactly one value, and `type` says which column carries it.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, "
    "svalue TEXT)";
struct Column {
  const char* name;
  const char* type;
};
constexpr Column kColumns[] = {{"key", "TEXT"},
                               {"type", "INTEGER"},
                               {"ivalue", "INTEGER"},
                               {"fvalue", "REAL"},
                               {"svalue", "TEXT"}};

// Until a file has passed its checks, closing it must leave it as found: no checkpoint into a
// damaged file, and its -wal kept (SQLite deletes it on close) so a moved-aside copy keeps
// the writes its log held.
void PreserveOnClose(sqlite3* db, bool preserve) {
  int flag = preserve ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

bool IsBusy(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// "20240131-235959", local time: sorts by date and stays a valid file name.
std::string FileStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

// Renames a broken store to "<name>.corrupt-<stamp>" beside it, with its -wal and -shm files
// renamed to match: SQLite pairs them by name, so the moved copy still opens with the writes
// its log held. Returns the new path, or an empty one with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  const std::string stamp = ".corrupt-" + FileStamp();
  std::filesystem::path aside = WithSuffix(file, stamp);
  for (int n = 1; std::filesystem::exists(aside, error); ++n)
    aside = WithSuffix(file, stamp + "." + std::to_string(n));
  std::filesystem::rename(file, aside, error);
  if (error) return {};
  for (const char* companion : {"-wal", "-shm"}) {
    const std::filesystem::path from = WithSuffix(file, companion);
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored))
      std::filesystem::rename(from, WithSuffix(aside, companion), ignored);
  }
  return aside;
}

}  // namespace

struct PreferenceStore::Database {
  // Declared first so the statements are finalized before the connection closes.
  Connection connection;
  Statement upsert;
  Statement erase;
  Statement eraseAll;

  std::string Error() const { return sqlite3_errmsg(connection.get()); }

  int Exec(const char* sql) const {
    return sqlite3_exec(connection.get(), sql, nullptr, nullptr, nullptr);
  }

  Statement Prepare(const char* sql, unsigned flags = 0) const {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v3(connection.get(), sql, -1, flags, &raw, nullptr);
    return Statement(raw);
  }

  // Steps a prepared write to its end; the error text when it failed. Always leaves the
  // statement reset and ready for reuse.
  std::optional<std::string> Run(sqlite3_stmt* statement) const {
    const int rc = sqlite3_step(statement);
    std::optional<std::string> error;
    if (rc != SQLITE_DONE) error = Error();
    sqlite3_reset(statement);
    return error;
  }
};

PreferenceStore::PreferenceStore() : PreferenceStore(PreferenceStoreConfig{}) {}

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : PreferenceStore(PreferenceStoreConfig{.file = std::move(file)}) {}

PreferenceStore::PreferenceStore(PreferenceStoreConfig config) {
  Open(config);
}

PreferenceStore::~PreferenceStore() {
  PlayerPrefs::Forget(this);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  return std::make_unique<PreferenceStore>();
}

std::filesystem::path PreferenceStore::FileIn(const std::filesystem::path& dataFolder) {
  return dataFolder.empty() ? std::filesystem::path{} : dataFolder / kFileName;
}

// ---- Opening -----------------------------------------------------------------------------

void PreferenceStore::Open(const PreferenceStoreConfig& config) {
  if (config.file.empty()) {
    OpenMemory();
    return;
  }
  const std::string file = config.file.string();
  bool busy = false;
  std::string problem = TryOpen(config.file, config.busyTimeoutMs, busy);
  if (problem.empty()) return;

  // A file another copy of the game holds locked is healthy: leave it alone.
  std::error_code error;
  if (!busy && std::filesystem::exists(config.file, error)) {
    const std::filesystem::path aside = MoveAside(config.file, error);
    if (aside.empty()) {
      problem += "; moving it aside failed: " + error.message();
    } else {
      LogWarning(kTag, "the preference store " + file + " could not be used (" + problem +
                           "); moved it to " + aside.string() + " and started a fresh one");
      problem = TryOpen(config.file, config.busyTimeoutMs, busy);
      if (problem.empty()) return;
    }
  }
  LogError(kTag, "cannot open the preference store " + file + " (" + problem +
                     "); preferences are kept in memory for this session");
  OpenMemory();
}

void PreferenceStore::OpenMemory() {
  bool busy = false;
  const std::string problem = TryOpen({}, 0, busy);
  // Only a failed allocation gets here; the store still works from its mirror alone.
  if (!problem.empty()) LogError(kTag, "cannot open an in-memory preference store: " + problem);
}

std::string PreferenceStore::TryOpen(const std::filesystem::path& file, int busyTimeoutMs,
                                     bool& busy) {
  db_.reset();
  values_.clear();
  file_.clear();
  inMemory_ = true;
  busy = false;

  const bool onDisk = !file.empty();
  auto db = std::make_unique<Database>();
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(onDisk ? file.c_str() : ":memory:", &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  db->connection.reset(raw);
  if (!raw) return "out of memory";
  // Whatever fails below, the reason comes from the last call that touched the connection.
  auto failure = [&](int code, std::string what) {
    busy = IsBusy(code);
    return what + ": " + db->Error();
  };
  if (rc != SQLITE_OK) return failure(rc, "open");
  PreserveOnClose(raw, true);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);

  // A file that is not a database fails here with "file is not a database"; damaged pages
  // make quick_check report something other than its single "ok".
  {
    Statement check = db->Prepare("PRAGMA quick_check");
    if (!check) return failure(sqlite3_errcode(raw), "quick_check");
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(rc, "quick_check");
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return "quick_check found damage: " + verdict;
  }

  // The table must be exactly ours; an empty file (a new store) gets it created.
  {
    Statement info = db->Prepare("PRAGMA table_info(prefs)");
    if (!info) return failure(sqlite3_errcode(raw), "schema");
    size_t columns = 0;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (columns >= std::size(kColumns) || ColumnText(info.get(), 1) != kColumns[columns].name ||
          ColumnText(info.get(), 2) != kColumns[columns].type)
        return "wrong schema: the prefs table has other columns";
      ++columns;
    }
    if (rc != SQLITE_DONE) return failure(rc, "schema");
    if (columns == 0) {
      Statement tables = db->Prepare("SELECT count(*) FROM sqlite_master");
      if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW)
        return failure(sqlite3_errcode(raw), "schema");
      if (sqlite3_column_int64(tables.get(), 0) != 0)
        return "wrong schema: it holds other tables and no prefs table";
    } else if (columns != std::size(kColumns)) {
      return "wrong schema: the prefs table has other columns";
    }
    if (columns == 0 && (rc = db->Exec(kCreateTable)) != SQLITE_OK)
      return failure(rc, "create table");
  }

  // WAL with synchronous=NORMAL: a commit is in the log (and the OS's file cache) before the
  // write returns, so killing the process never loses it and never corrupts the file; only a
  // power cut may roll back the last few writes. FULL would add an fsync to every write, which
  // costs far more than a preference is worth on a phone's flash.
  if (onDisk) {
    Statement mode = db->Prepare("PRAGMA journal_mode=WAL");
    if (!mode || (rc = sqlite3_step(mode.get())) != SQLITE_ROW)
      return failure(mode ? rc : sqlite3_errcode(raw), "journal_mode");
    const std::string journal = ColumnText(mode.get(), 0);
    if (journal != "wal") return "cannot switch to WAL mode (still " + journal + ")";
  }
  if ((rc = db->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return failure(rc, "synchronous");

  // Kept for the store's lifetime so a write is one step of a ready statement.
  constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
  db->upsert = db->Prepare(
      "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
      "fvalue = excluded.fvalue, svalue = excluded.svalue",
      kKeep);
  db->erase = db->Prepare("DELETE FROM prefs WHERE key = ?1", kKeep);
  db->eraseAll = db->Prepare("DELETE FROM prefs", kKeep);
  if (!db->upsert || !db->erase || !db->eraseAll) return failure(sqlite3_errcode(raw), "prepare");

  db_ = std::move(db);
  file_ = file;
  if (std::string problem = LoadValues(); !problem.empty()) {
    busy = IsBusy(sqlite3_errcode(raw));
    db_.reset();
    values_.clear();
    file_.clear();
    return problem;
  }
  PreserveOnClose(raw, false);
  inMemory_ = !onDisk;
  return {};
}

std::string PreferenceStore::LoadValues() {
  Statement select = db_->Prepare("SELECT key, type, ivalue, fvalue, svalue FROM prefs");
  if (!select) return "read: " + db_->Error();
  sqlite3_stmt* row = select.get();
  int rc = SQLITE_OK;
  int unreadable = 0;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      ++unreadable;
      continue;
    }
    std::string key = ColumnText(row, 0);
    const int columnType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int(row, 1)) {
      case kInt: {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (columnType != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
          ++unreadable;
          continue;
        }
        values_.emplace(std::move(key), static_cast<int>(value));
        break;
      }
      case kFloat:
        // SQLite stores a NaN as NULL; read it back as the NaN that was written.
        values_.emplace(std::move(key), sqlite3_column_type(row, 3) == SQLITE_NULL
                                            ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(row, 3)));
        break;
      case kString:
        values_.emplace(std::move(key), ColumnText(row, 4));
        break;
      default:
        ++unreadable;
        break;
    }
  }
  if (rc != SQLITE_DONE) return "read: " + db_->Error();
  if (unreadable > 0)
    LogWarning(kTag, "ignored " + std::to_string(unreadable) + " unreadable row(s) in " +
                         (file_.empty() ? std::string(":memory:") : file_.string()));
  return {};
}

// ---- Reads -------------------------------------------------------------------------------

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key,
                                       const std::string& defaultValue) const {
  const Value* value = Find(key);
  return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value)
                                                              : defaultValue;
}

// ---- Writes ------------------------------------------------------------------------------

void PreferenceStore::SetInt(std::string_view key, int value) {
  Write(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Write(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value));
}

namespace {
// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
const char* TextOf(std::string_view text) {
  return text.data() ? text.data() : "";
}
int SizeOf(std::string_view text) {
  assert(text.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
         "preference text too long");
  return static_cast<int>(text.size());
}
}  // namespace

void PreferenceStore::Write(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  const Value& stored = it->second;

  if (db_) {
    sqlite3_stmt* upsert = db_->upsert.get();
    sqlite3_bind_text(upsert, 1, TextOf(key), SizeOf(key), SQLITE_STATIC);
    // The variant's order (int, float, string) is the StoredType order.
    sqlite3_bind_int(upsert, 2, static_cast<int>(stored.index()) + kInt);
    sqlite3_bind_null(upsert, 3);
    sqlite3_bind_null(upsert, 4);
    sqlite3_bind_null(upsert, 5);
    if (const int* i = std::get_if<int>(&stored)) sqlite3_bind_int(upsert, 3, *i);
    if (const float* f = std::get_if<float>(&stored)) sqlite3_bind_double(upsert, 4, *f);
    if (const std::string* s = std::get_if<std::string>(&stored))
      sqlite3_bind_text(upsert, 5, TextOf(*s), SizeOf(*s), SQLITE_STATIC);
    if (auto error = db_->Run(upsert)) {
      WriteFailed(*error, "save \"" + std::string(key) + "\"");
      return;
    }
    failing_ = false;
  }
  if (trace::IsOpen()) {
    std::visit(
        [&](const auto& v) {
          trace::Emit("pref", {{"key", std::string(key)}, {"value", v}});
        },
        stored);
  }
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (db_) {
    sqlite3_stmt* erase = db_->erase.get();
    sqlite3_bind_text(erase, 1, TextOf(key), SizeOf(key), SQLITE_STATIC);
    if (auto error = db_->Run(erase)) {
      WriteFailed(*error, "delete \"" + std::string(key) + "\"");
      return;
    }
    failing_ = false;
  }
  if (trace::IsOpen()) trace::Emit("pref", {{"key", std::string(key)}, {"value", nullptr}});
}

void PreferenceStore::DeleteAll() {
  // Sorted so the trace comes out the same on every run, whatever the hash order.
  std::vector<std::string> keys;
  if (trace::IsOpen()) {
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
  }
  values_.clear();
  if (db_) {
    if (auto error = db_->Run(db_->eraseAll.get())) {
      WriteFailed(*error, "delete every key");
      return;
    }
    failing_ = false;
  }
  for (const std::string& key : keys) trace::Emit("pref", {{"key", key}, {"value", nullptr}});
}

void PreferenceStore::WriteFailed(const std::string& error, const std::string& what) {
  if (!failing_) {
    LogError(kTag, "could not " + what + " in " +
                       (file_.empty() ? std::string(":memory:") : file_.string()) + ": " + error +
                       "; the change holds for this session only");
  }
  failing_ = true;
}

}  // namespace engine
