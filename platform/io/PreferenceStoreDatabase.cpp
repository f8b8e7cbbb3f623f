// The preference store's SQLite database. Sections: helpers, opening (checks and the failure
// kinds), reading the rows, writes.

#include "platform/io/PreferenceStoreDatabase.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <limits>
#include <system_error>

namespace engine::prefs {

namespace {

// Stored in the `type` column; the numbers are on disk, so they never change.
enum StoredType : int { kInt = 1, kFloat = 2, kString = 3 };

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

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

OpenFailure KindOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return OpenFailure::kNone;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return OpenFailure::kBusy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenFailure::kDamaged;
    default:
      return OpenFailure::kUnavailable;
  }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

Statement Prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  return Statement(raw);
}

// A "file:" URI for `path`: every byte that could read as URI syntax is percent-encoded, so
// no folder name can add parameters of its own.
std::string FileUri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// A -wal that is missing or empty holds no writes; one that cannot be looked at might.
bool HoldsData(const std::filesystem::path& wal) {
  std::error_code error;
  if (!std::filesystem::exists(wal, error)) return static_cast<bool>(error);
  const auto size = std::filesystem::file_size(wal, error);
  return error || size > 0;
}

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

struct Database::Statements {
  // Kept for the store's lifetime so a write is one step of a ready statement.
  Statement upsert;
  Statement erase;
  Statement eraseAll;
  Statement copy;
};

Database::Database() : statements_(std::make_unique<Statements>()) {}

Database::~Database() {
  statements_.reset();  // finalized before the connection closes
  sqlite3_close_v2(connection_);
}

// ---- Opening -----------------------------------------------------------------------------

Database::Opened Database::Open(const std::filesystem::path& file, int busyTimeoutMs,
                                bool readOnly) {
  Opened result;
  const bool onDisk = !file.empty();
  std::unique_ptr<Database> db(new Database());
  const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(onDisk ? file.c_str() : ":memory:", &db->connection_,
                           access | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3* raw = db->connection_;
  if (!raw) return {nullptr, OpenFailure::kUnavailable, "out of memory"};
  // Whatever fails below, the reason comes from the last call that touched the connection.
  auto failure = [&](int code, const std::string& what) {
    return Opened{nullptr,
                  KindOf(code) == OpenFailure::kNone ? OpenFailure::kUnavailable : KindOf(code),
                  what + ": " + sqlite3_errmsg(raw)};
  };
  if (rc != SQLITE_OK) return failure(rc, "open");
  // SQLite quietly opens a file it may not write read-only; every write would then fail.
  if (!readOnly && onDisk && sqlite3_db_readonly(raw, "main") == 1)
    return {nullptr, OpenFailure::kUnavailable, "the file cannot be written"};
  PreserveOnClose(raw, true);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyTimeoutMs);

  // A file that is not a database fails here with "file is not a database"; damaged pages
  // make quick_check report something other than its single "ok".
  {
    Statement check = Prepare(raw, "PRAGMA quick_check");
    rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(raw);
    // A WAL store in a folder that cannot hold its -shm file cannot be read in the usual
    // way; when its -wal holds nothing, the main file alone is the whole store.
    if (readOnly && rc != SQLITE_ROW && !HoldsData(file.string() + "-wal")) {
      check.reset();
      sqlite3_close_v2(raw);
      db->connection_ = nullptr;
      rc = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &db->connection_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      raw = db->connection_;
      if (!raw) return {nullptr, OpenFailure::kUnavailable, "out of memory"};
      if (rc != SQLITE_OK) return failure(rc, "open");
      check = Prepare(raw, "PRAGMA quick_check");
      rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(raw);
    }
    if (rc != SQLITE_ROW) return failure(rc, "quick_check");
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok")
      return {nullptr, OpenFailure::kDamaged, "quick_check found damage: " + verdict};
  }

  // The table must be exactly ours; an empty file (a new store) gets it created.
  {
    Statement info = Prepare(raw, "PRAGMA table_info(prefs)");
    if (!info) return failure(sqlite3_errcode(raw), "schema");
    size_t columns = 0;
    const Opened wrongColumns{nullptr, OpenFailure::kDamaged,
                              "wrong schema: the prefs table has other columns"};
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (columns >= std::size(kColumns) || ColumnText(info.get(), 1) != kColumns[columns].name ||
          ColumnText(info.get(), 2) != kColumns[columns].type)
        return {nullptr, wrongColumns.failure, wrongColumns.problem};
      ++columns;
    }
    if (rc != SQLITE_DONE) return failure(rc, "schema");
    if (columns == 0) {
      Statement tables = Prepare(raw, "SELECT count(*) FROM sqlite_master");
      if (!tables || (rc = sqlite3_step(tables.get())) != SQLITE_ROW)
        return failure(tables ? rc : sqlite3_errcode(raw), "schema");
      if (sqlite3_column_int64(tables.get(), 0) != 0)
        return {nullptr, OpenFailure::kDamaged,
                "wrong schema: it holds other tables and no prefs table"};
    } else if (columns != std::size(kColumns)) {
      return {nullptr, wrongColumns.failure, wrongColumns.problem};
    }
    if (readOnly) {
      // Nothing to prepare: a read-only store is only loaded. One without the table is empty.
      if (columns == 0) return {nullptr, OpenFailure::kUnavailable, "it holds no preferences"};
      result.db = std::move(db);
      return result;
    }
    if (columns == 0 &&
        (rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
      return failure(rc, "create table");
  }

  // WAL with synchronous=NORMAL: a commit is in the log (and the OS's file cache) before the
  // write returns, so killing the process never loses it and never corrupts the file; only a
  // power cut may roll back the last few writes. FULL would add an fsync to every write, which
  // costs far more than a preference is worth on a phone's flash.
  if (onDisk) {
    Statement mode = Prepare(raw, "PRAGMA journal_mode=WAL");
    if (!mode || (rc = sqlite3_step(mode.get())) != SQLITE_ROW)
      return failure(mode ? rc : sqlite3_errcode(raw), "journal_mode");
    const std::string journal = ColumnText(mode.get(), 0);
    if (journal != "wal")
      return {nullptr, OpenFailure::kUnavailable,
              "cannot switch to WAL mode (still " + journal + ")"};
  }
  if ((rc = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failure(rc, "synchronous");

  constexpr unsigned kKeep = SQLITE_PREPARE_PERSISTENT;
  Statements& s = *db->statements_;
  s.upsert = Prepare(raw,
                     "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, "
                     "?5) ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = "
                     "excluded.ivalue, fvalue = excluded.fvalue, svalue = excluded.svalue",
                     kKeep);
  s.erase = Prepare(raw, "DELETE FROM prefs WHERE key = ?1", kKeep);
  s.eraseAll = Prepare(raw, "DELETE FROM prefs", kKeep);
  s.copy = Prepare(raw,
                   "INSERT OR REPLACE INTO prefs(key, type, ivalue, fvalue, svalue) "
                   "SELECT ?2, type, ivalue, fvalue, svalue FROM prefs WHERE key = ?1",
                   kKeep);
  if (!s.upsert || !s.erase || !s.eraseAll || !s.copy)
    return failure(sqlite3_errcode(raw), "prepare");
  result.db = std::move(db);
  return result;
}

// ---- Reading -----------------------------------------------------------------------------

std::string Database::Load(const std::function<void(std::string, Value)>& readable,
                           std::vector<std::string>& unreadable, int& unnamed) {
  Statement select = Prepare(connection_, "SELECT key, type, ivalue, fvalue, svalue FROM prefs");
  if (!select) return std::string("read: ") + sqlite3_errmsg(connection_);
  sqlite3_stmt* row = select.get();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      ++unnamed;
      continue;
    }
    std::string key = ColumnText(row, 0);
    switch (sqlite3_column_int(row, 1)) {
      case kInt: {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
            value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
          unreadable.push_back(std::move(key));
          continue;
        }
        readable(std::move(key), static_cast<int>(value));
        break;
      }
      case kFloat:
        // SQLite stores a NaN as NULL; read it back as the NaN that was written.
        readable(std::move(key), sqlite3_column_type(row, 3) == SQLITE_NULL
                                     ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(row, 3)));
        break;
      case kString:
        readable(std::move(key), ColumnText(row, 4));
        break;
      default:
        unreadable.push_back(std::move(key));
        break;
    }
  }
  if (rc != SQLITE_DONE) return std::string("read: ") + sqlite3_errmsg(connection_);
  return {};
}

OpenFailure Database::LastFailure() const {
  const OpenFailure kind = KindOf(sqlite3_errcode(connection_));
  return kind == OpenFailure::kNone ? OpenFailure::kUnavailable : kind;
}

void Database::Accept() {
  PreserveOnClose(connection_, false);
}

RawValue Database::Raw(std::string_view key) {
  Statement select = Prepare(connection_,
                             "SELECT CASE type WHEN 1 THEN ivalue WHEN 2 THEN fvalue WHEN 3 THEN "
                             "svalue ELSE coalesce(svalue, ivalue, fvalue) END FROM prefs "
                             "WHERE key = ?1");
  if (!select) return nullptr;
  sqlite3_bind_text(select.get(), 1, TextOf(key), SizeOf(key), SQLITE_STATIC);
  if (sqlite3_step(select.get()) != SQLITE_ROW) return nullptr;
  switch (sqlite3_column_type(select.get(), 0)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(select.get(), 0));
    case SQLITE_FLOAT:
      return sqlite3_column_double(select.get(), 0);
    case SQLITE_NULL:
      return nullptr;
    default:
      return ColumnText(select.get(), 0);
  }
}

// ---- Writes ------------------------------------------------------------------------------

namespace {
// Steps a prepared write to its end; the error text when it failed. Always leaves the
// statement reset, its bindings cleared, ready for reuse.
std::optional<std::string> Run(sqlite3* db, sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  std::optional<std::string> error;
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}
}  // namespace

std::optional<std::string> Database::Upsert(std::string_view key, const Value& value) {
  sqlite3_stmt* upsert = statements_->upsert.get();
  if (!upsert) return "the store is read-only";
  sqlite3_bind_text(upsert, 1, TextOf(key), SizeOf(key), SQLITE_STATIC);
  // The variant's order (int, float, string) is the StoredType order.
  sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()) + kInt);
  if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert, 3, *i);
  if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert, 4, *f);
  if (const std::string* s = std::get_if<std::string>(&value))
    sqlite3_bind_text(upsert, 5, TextOf(*s), SizeOf(*s), SQLITE_STATIC);
  return Run(connection_, upsert);
}

std::optional<std::string> Database::Erase(std::string_view key) {
  sqlite3_stmt* erase = statements_->erase.get();
  if (!erase) return "the store is read-only";
  sqlite3_bind_text(erase, 1, TextOf(key), SizeOf(key), SQLITE_STATIC);
  return Run(connection_, erase);
}

std::optional<std::string> Database::EraseAll() {
  if (!statements_->eraseAll) return "the store is read-only";
  return Run(connection_, statements_->eraseAll.get());
}

std::optional<std::string> Database::Copy(std::string_view from, std::string_view to) {
  sqlite3_stmt* copy = statements_->copy.get();
  if (!copy) return "the store is read-only";
  sqlite3_bind_text(copy, 1, TextOf(from), SizeOf(from), SQLITE_STATIC);
  sqlite3_bind_text(copy, 2, TextOf(to), SizeOf(to), SQLITE_STATIC);
  return Run(connection_, copy);
}

}  // namespace engine::prefs
