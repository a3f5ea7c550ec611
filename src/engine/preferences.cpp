#include "engine/preferences.h"

#include <sqlite3.h>

#include <set>
#include <stdexcept>

#include "engine/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's copy of the data folder to IndexedDB (web/pre.js), started after every commit.
EM_JS(void, PersistFiles, (), {
  if (Module.murkholdPersist) Module.murkholdPersist();
});
#else
static void PersistFiles() {}
#endif

namespace mk {
namespace {

struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

Preferences::Preferences(const std::filesystem::path& databaseFile, Log* log, bool readOnly)
    : file_(databaseFile), log_(log), readOnly_(readOnly) {
  if (!readOnly_ && file_ != ":memory:" && file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
  }
  const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string msg = "cannot open preferences database " + file_.string() + ": " +
                      (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(msg);
  }
  sqlite3_busy_timeout(db_, 2000);
  if (readOnly_) {
    // An empty file is a database with no table yet: it reads as holding nothing.
    Statement st(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    if (!st) {
      std::string msg =
          "cannot read preferences database " + file_.string() + ": " + sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error(msg);
    }
    hasTable_ = sqlite3_step(st.s) == SQLITE_ROW;
    return;
  }
#ifdef __EMSCRIPTEN__
  // In the browser the file lives in memory and the page copies it whole to IndexedDB after each
  // commit: a rollback journal leaves nothing beside it to pair up, and the exclusive lock lets a
  // save made in WAL mode on the desktop be read with no shared memory.
  Exec(db_, "PRAGMA locking_mode=EXCLUSIVE");
  Exec(db_, "PRAGMA journal_mode=DELETE");
#else
  // WAL with full sync: a commit is durable once Flush returns, and a crash mid-commit
  // rolls back to the previous state.
  Exec(db_, "PRAGMA journal_mode=WAL");
#endif
  Exec(db_, "PRAGMA synchronous=FULL");
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS prefs ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL,"
            " ival INTEGER,"
            " sval TEXT)")) {
    std::string msg =
        "cannot prepare preferences database " + file_.string() + ": " + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(msg);
  }
}

Preferences::~Preferences() {
  Flush();
  sqlite3_close(db_);
}

void Preferences::Fail(const char* what) const {
  if (log_) log_->Error(std::string("preferences: ") + what + ": " + sqlite3_errmsg(db_));
}

std::optional<Preferences::Value> Preferences::Read(const std::string& key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (!hasTable_) return std::nullopt;
  Statement st(db_, "SELECT kind, ival, sval FROM prefs WHERE key = ?1");
  if (!st) {
    Fail("read");
    return std::nullopt;
  }
  sqlite3_bind_text(st.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  Value v{static_cast<Kind>(sqlite3_column_int(st.s, 0))};
  v.i = sqlite3_column_int64(st.s, 1);
  if (const unsigned char* t = sqlite3_column_text(st.s, 2))
    v.s.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st.s, 2));
  return v;
}

bool Preferences::HasKey(const std::string& key) const { return Read(key).has_value(); }

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const {
  auto v = Read(key);
  return v && v->kind == kInt ? static_cast<int32_t>(v->i) : defaultValue;
}

bool Preferences::GetBool(const std::string& key, bool defaultValue) const {
  auto v = Read(key);
  return v && v->kind == kBool ? v->i != 0 : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto v = Read(key);
  return v && v->kind == kText ? v->s : defaultValue;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
  pending_[key] = Value{kInt, value, {}};
}
void Preferences::SetBool(const std::string& key, bool value) {
  pending_[key] = Value{kBool, value ? 1 : 0, {}};
}
void Preferences::SetString(const std::string& key, const std::string& value) {
  pending_[key] = Value{kText, 0, value};
}
void Preferences::DeleteKey(const std::string& key) { pending_[key] = std::nullopt; }

std::vector<std::string> Preferences::Keys() const {
  std::set<std::string> keys;
  if (hasTable_) {
    Statement st(db_, "SELECT key FROM prefs");
    if (!st) Fail("list");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st.s, 0);
      if (t) keys.emplace(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st.s, 0));
    }
  }
  for (const auto& [key, value] : pending_) {
    if (value) {
      keys.insert(key);
    } else {
      keys.erase(key);
    }
  }
  return {keys.begin(), keys.end()};
}

bool Preferences::Flush() {
  if (pending_.empty() || !db_) return true;
  if (readOnly_) return false;
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    Fail("begin");
    return false;
  }
  Statement put(db_,
                "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                "sval = excluded.sval");
  Statement del(db_, "DELETE FROM prefs WHERE key = ?1");
  bool ok = put && del;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* s = value ? put.s : del.s;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      sqlite3_bind_int(s, 2, value->kind);
      if (value->kind == kText) {
        sqlite3_bind_null(s, 3);
        sqlite3_bind_text(s, 4, value->s.data(), static_cast<int>(value->s.size()),
                          SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(s, 3, value->i);
        sqlite3_bind_null(s, 4);
      }
    }
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  if (!ok || !Exec(db_, "COMMIT")) {
    Fail("write");
    Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  PersistFiles();
  return true;
}

}  // namespace mk
