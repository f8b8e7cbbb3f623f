// The preference store. Sections: helpers (moving a broken file aside), opening (which
// failures move the file aside and which leave it alone), reads, writes.

#include "platform/io/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/PreferenceStoreDatabase.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "PreferenceStore";
using prefs::OpenFailure;

// "20240131-235959", local time: sorts by date and stays a valid file name.
std::string FileStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Appends to the name itself, where operator/ would start a new path component: "prefs.sqlite"
// with "-wal" gives "prefs.sqlite-wal".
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
  // On POSIX rename replaces an existing target, so a free name is looked for first: a second move
  // within the same second gets ".corrupt-20240131-235959.1". When exists fails it returns false,
  // which ends the loop, and the rename then sets `error` afresh.
  for (int n = 1; std::filesystem::exists(aside, error); ++n)
    aside = WithSuffix(file, stamp + "." + std::to_string(n));
  std::filesystem::rename(file, aside, error);
  if (error) return {};
  // The main file has moved by now, so a companion that cannot follow does not make the move a
  // failure; its error stays out of the caller's.
  for (const char* companion : {"-wal", "-shm"}) {
    const std::filesystem::path from = WithSuffix(file, companion);
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored))
      std::filesystem::rename(from, WithSuffix(aside, companion), ignored);
  }
  return aside;
}

// False for a missing file, so a first start does not get the warning Open gives for a file of 0
// bytes.
bool IsEmptyFile(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error) &&
         std::filesystem::file_size(file, error) == 0 && !error;
}

std::string Quote(std::string_view key) {
  return prefs::Shown(std::string(key));
}

void TraceWrite(const std::string& key, const prefs::RawValue& value) {
  std::visit([&](const auto& v) { trace::Emit("pref", {{"key", key}, {"value", v}}); }, value);
}

}  // namespace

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
  // Joining an empty folder with the file name would give a relative path and put the database in
  // the working directory.
  return dataFolder.empty() ? std::filesystem::path{} : dataFolder / kFileName;
}

std::string PreferenceStore::Where() const {
  return file_.empty() ? std::string(":memory:") : file_.string();
}

// ---- Opening -----------------------------------------------------------------------------

void PreferenceStore::Open(const PreferenceStoreConfig& config) {
  if (config.file.empty()) {
    OpenMemory();
    return;
  }
  const std::string file = config.file.string();
  // SQLite takes an empty file for a new database, so without this line a store that lost
  // its contents would start over unseen.
  const bool wasEmpty = IsEmptyFile(config.file);
  OpenFailure failure = OpenFailure::kNone;
  std::string problem = Attach(config.file, config.busyTimeoutMs, failure);
  if (problem.empty()) {
    if (wasEmpty)
      LogWarning(kTag, "the preference store " + file +
                           " was an empty file (0 bytes); starting with no saved preferences");
    return;
  }

  // Only a file SQLite itself calls damaged is moved aside. Any other failure is a fault of
  // the moment (a full disk, no descriptors left, a read-only folder, a locked file): the
  // file is left as it is, so the next start finds the player's progress again.
  if (failure == OpenFailure::kDamaged) {
    std::error_code error;
    const std::filesystem::path aside = MoveAside(config.file, error);
    if (aside.empty()) {
      problem += "; moving it aside failed: " + error.message();
    } else {
      LogWarning(kTag, "the preference store " + file + " could not be used (" + problem +
                           "); moved it to " + aside.string() + " and started a fresh one");
      problem = Attach(config.file, config.busyTimeoutMs, failure);
      if (problem.empty()) return;
    }
    // Reached when the move failed and also when the fresh database failed. After a failed move
    // `problem` carries both causes, otherwise only that of the second attempt.
    LogError(kTag, "cannot open the preference store " + file + " (" + problem +
                       "); preferences are kept in memory for this session");
    OpenMemory();
    return;
  }
  // This has to come before LoadReadOnly: it goes through Attach, which clears the mirror and
  // would wipe the values just loaded. A busy file is not tried again, since that could spend the
  // busy timeout a second time.
  OpenMemory();
  const int loaded =
      failure == OpenFailure::kBusy ? -1 : LoadReadOnly(config.file, config.busyTimeoutMs);
  const std::string start =
      loaded < 0 ? std::string("this session starts without them")
                 : "this session starts from its " + std::to_string(loaded) + " saved value(s)";
  LogError(kTag, "cannot open the preference store " + file + " for writing (" + problem + "); " +
                     start +
                     " and keeps every change in memory; the file is left as it is for the "
                     "next start");
}

void PreferenceStore::OpenMemory() {
  OpenFailure failure = OpenFailure::kNone;
  const std::string problem = Attach({}, 0, failure);
  // Only a failed allocation gets here; the store still works from its mirror alone.
  if (!problem.empty()) LogError(kTag, "cannot open an in-memory preference store: " + problem);
}

// Everything from an earlier attempt is dropped first, so each early return leaves an empty
// in-memory state without a database. `db_`, `file_` and `inMemory_` are set only after the rows
// have loaded, so `file_` never names a database that is not in use.
std::string PreferenceStore::Attach(const std::filesystem::path& file, int busyTimeoutMs,
                                    OpenFailure& failure) {
  db_.reset();
  values_.clear();
  skipped_.clear();
  unread_.clear();
  warned_.clear();
  file_.clear();
  inMemory_ = true;

  prefs::Database::Opened opened = prefs::Database::Open(file, busyTimeoutMs);
  failure = opened.failure;
  if (!opened.db) return opened.problem;
  std::vector<std::string> unreadable;
  int unnamed = 0;
  std::string problem = opened.db->Load(
      [&](std::string key, prefs::Value value) {
        values_.insert_or_assign(std::move(key), std::move(value));
      },
      unreadable, unnamed);
  if (!problem.empty()) {
    // Read before the return destroys the database; Open decides by this value whether the file is
    // moved aside.
    failure = opened.db->LastFailure();
    values_.clear();
    return problem;
  }
  opened.db->Accept();
  db_ = std::move(opened.db);
  file_ = file;
  inMemory_ = file.empty();
  // These rows are in the file but not in the mirror, so reads give the default. Remembering their
  // keys lets KeepUnreadRow copy them before an overwrite.
  skipped_.insert(unreadable.begin(), unreadable.end());
  if (!unreadable.empty() || unnamed > 0) {
    std::string names;
    constexpr size_t kNamed = 5;
    // Names at most five keys, so seven unreadable rows end in " and 2 more". Rows counted in
    // `unnamed` only add to the total.
    for (size_t i = 0; i < unreadable.size() && i < kNamed; ++i)
      names += (i ? ", " : ": ") + Quote(unreadable[i]);
    if (unreadable.size() > kNamed)
      names += " and " + std::to_string(unreadable.size() - kNamed) + " more";
    LogWarning(kTag, "ignored " + std::to_string(unreadable.size() + unnamed) +
                         " unreadable row(s) in " + Where() + names +
                         "; each is kept under its key + \"" + kUnreadableSuffix +
                         "\" before the game writes that key");
  }
  return {};
}

// Gives -1 for a file that cannot be read and 0 for one without usable values; Open words its log
// line by that difference. The database opened here is dropped on return, so `db_` stays the
// in-memory one and later writes do not reach the file.
int PreferenceStore::LoadReadOnly(const std::filesystem::path& file, int busyTimeoutMs) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return -1;
  prefs::Database::Opened opened = prefs::Database::Open(file, busyTimeoutMs, true);
  if (!opened.db) return -1;
  // Rows are collected here first, so a Load that fails halfway leaves the mirror empty instead of
  // partly filled.
  std::vector<std::pair<std::string, prefs::Value>> rows;
  std::vector<std::string> unreadable;
  int unnamed = 0;
  const std::string problem = opened.db->Load(
      [&](std::string key, prefs::Value value) { rows.emplace_back(std::move(key), value); },
      unreadable, unnamed);
  if (!problem.empty()) return -1;
  for (auto& [key, value] : rows) values_.insert_or_assign(std::move(key), std::move(value));
  return static_cast<int>(rows.size());
}

// ---- Reads -------------------------------------------------------------------------------

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Called from const reads, which is why the sets it updates are mutable. With an int wanted, the
// stored text "7" arrives converted and gives 7. A value that does not convert gives the default
// and marks the key in `unread_`, so the next write or delete copies the row first.
template <typename T>
T PreferenceStore::ReadMistyped(std::string_view key, const Value& stored,
                                std::optional<T> converted, const char* wanted,
                                T defaultValue) const {
  // insert tells whether the key was new, so later mistyped reads of the same key stay silent.
  // Write removes the entry, so a new value can warn again.
  const bool first = warned_.insert(std::string(key)).second;
  if (!converted) unread_.insert(std::string(key));
  if (first) {
    std::string message =
        "the preference " + Quote(key) + " holds " + prefs::Describe(stored) + ", not " + wanted;
    if (converted) {
      message += "; read it as " + prefs::Shown(Value(*converted));
    } else {
      message += "; read the default " + prefs::Shown(Value(defaultValue)) +
                 " instead, and the stored value is kept as " +
                 Quote(std::string(key) + kUnreadableSuffix) + " before the key is written";
    }
    LogWarning(kTag, message);
  }
  return converted ? *converted : defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const int* i = std::get_if<int>(value)) return *i;
  return ReadMistyped(key, *value, prefs::AsInt(*value), "an int", defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const float* f = std::get_if<float>(value)) return *f;
  return ReadMistyped(key, *value, prefs::AsFloat(*value), "a float", defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key,
                                       const std::string& defaultValue) const {
  const Value* value = Find(key);
  if (!value) return defaultValue;
  if (const std::string* s = std::get_if<std::string>(value)) return *s;
  return ReadMistyped(key, *value, prefs::AsText(*value), "a text", defaultValue);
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

// Runs before each write or delete of a single key and does nothing unless a mistyped read or the
// load marked that key. Without a database there is no stored row to protect, so that counts as
// kept too.
bool PreferenceStore::KeepUnreadRow(std::string_view key) {
  const bool unread = unread_.find(key) != unread_.end();
  const bool skipped = skipped_.find(key) != skipped_.end();
  if (!db_ || (!unread && !skipped)) return true;
  std::string name = std::string(key) + kUnreadableSuffix;
  // The name must be missing from both sets, since a skipped row is in the file but not in the
  // mirror. For the key "coins" the names tried are "coins.unreadable", "coins.unreadable.2",
  // "coins.unreadable.3" and so on.
  for (int n = 2; values_.find(name) != values_.end() || skipped_.find(name) != skipped_.end(); ++n)
    name = std::string(key) + kUnreadableSuffix + "." + std::to_string(n);
  if (auto error = db_->Copy(key, name)) {
    WriteFailed(*error, "keep the unreadable value of " + Quote(key) + " as " + Quote(name));
    return false;
  }
  // A mistyped value is in the mirror, so it is copied there too. A row skipped at load has no
  // mirror value: only its new name is remembered, and the trace reads it raw from the database.
  if (const Value* value = Find(key)) {
    const Value copy = *value;
    values_.insert_or_assign(name, copy);
    if (trace::IsOpen())
      std::visit([&](const auto& v) { trace::Emit("pref", {{"key", name}, {"value", v}}); }, copy);
  } else {
    skipped_.insert(name);
    if (trace::IsOpen()) TraceWrite(name, db_->Raw(name));
  }
  // Before C++23 std::set::erase takes no string_view key, so the entry is found first. With the
  // marks gone, the next write replaces the row without another copy.
  if (unread) unread_.erase(unread_.find(key));
  if (skipped) skipped_.erase(skipped_.find(key));
  return true;
}

// The mirror changes even when keeping the old row or saving the new one fails, so reads see the
// new value for the rest of the session. The trace gets only writes that went through.
void PreferenceStore::Write(std::string_view key, Value value) {
  // The row is kept before the mirror changes, since the copy may come from the mirror.
  const bool kept = KeepUnreadRow(key);
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), std::move(value)).first;
  } else {
    it->second = std::move(value);
  }
  if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
  if (!kept) return;  // held for the session; the stored row stays as it was
  // `value` has been moved into the map, so the save and the trace take it from there.
  const Value& stored = it->second;

  if (db_) {
    if (auto error = db_->Upsert(key, stored)) {
      WriteFailed(*error, "save " + Quote(key));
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

// The key leaves the mirror even when the copy or the database fails, so reads give the default
// from here on.
void PreferenceStore::DeleteKey(std::string_view key) {
  const bool kept = KeepUnreadRow(key);
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (!kept) return;
  if (db_) {
    if (auto error = db_->Erase(key)) {
      WriteFailed(*error, "delete " + Quote(key));
      return;
    }
    failing_ = false;
  }
  if (trace::IsOpen()) trace::Emit("pref", {{"key", std::string(key)}, {"value", nullptr}});
}

void PreferenceStore::DeleteAll() {
  // Sorted so the trace comes out the same on every run, whatever the hash order.
  std::vector<std::string> keys;
  // The keys must be gathered before the sets are cleared. With tracing off the list stays empty
  // and the last loop does nothing.
  if (trace::IsOpen()) {
    keys.reserve(values_.size() + skipped_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    keys.insert(keys.end(), skipped_.begin(), skipped_.end());
    std::sort(keys.begin(), keys.end());
  }
  // Asked for in so many words, so the unreadable rows go too.
  values_.clear();
  skipped_.clear();
  unread_.clear();
  warned_.clear();
  if (db_) {
    if (auto error = db_->EraseAll()) {
      WriteFailed(*error, "delete every key");
      return;
    }
    failing_ = false;
  }
  for (const std::string& key : keys) trace::Emit("pref", {{"key", key}, {"value", nullptr}});
}

// `failing_` is shared by saves, deletes and copies: ten refused writes in a row log one line, and
// the next save or delete the database accepts clears the flag.
void PreferenceStore::WriteFailed(const std::string& error, const std::string& what) {
  if (!failing_) {
    LogError(kTag, "could not " + what + " in " + Where() + ": " + error +
                       "; the change holds for this session only");
  }
  failing_ = true;
}

}  // namespace engine
