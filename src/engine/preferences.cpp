/*
 * Lays a map of pending changes over an SQLite table and serves typed reads from the two together.
 * Setters and deletes touch only pending_; Flush, the end of the outermost batch and the
 * destructor lead to Commit. Commit first secures a writable connection, then checks that the file
 * is still at its path, and only then writes the map in one transaction. When opening for writing
 * fails, the object lives on a read-only connection, with writable_ and hasTable_ telling the
 * later calls what they may do. A failed commit keeps pending_ and leaves its reason in failure_.
 */
#include "engine/preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace mk {
namespace {

// Owns one prepared statement; s is null when the SQL could not be prepared, and finalizing null
// does nothing. It must go out of scope before its connection is closed, because sqlite3_close
// refuses while statements are left.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
  }
  ~Statement() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};

// The error text is not fetched here: it stays on the connection, where callers read it with
// sqlite3_errmsg before their next call.
bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// "file:" URI of a path, for opening flags only a URI can carry.
std::string FileUri(const std::filesystem::path& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  // The bytes are taken as unsigned so that those from 0x80 up compare and shift as positive
  // numbers. A space (0x20) becomes "%20" and '#' (0x23) becomes "%23"; left bare, '?' or '#'
  // would end the path part of the URI.
  for (unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// The result says whether the query ran, `has` whether the table exists. SQLite opens files
// lazily, so this first step is also what shows that the file can be read as a database.
bool HasPrefsTable(sqlite3* db, bool& has) {
  Statement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (!st) return false;
  const int rc = sqlite3_step(st.s);
  has = rc == SQLITE_ROW;
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

}  // namespace

Preferences::Preferences(const std::filesystem::path& databaseFile, Log* log, bool readOnly)
    : file_(databaseFile), log_(log), readOnly_(readOnly) {
  std::string error;
  if (!readOnly_) {
    db_ = OpenWritable(error);
    // hasTable_ and writable_ keep their initial true: OpenWritable succeeds only once the table
    // exists.
    if (db_) return;
  }
  // A database that cannot be written (a read-only medium) is still read: the game plays on,
  // and its saves wait until the medium takes them.
  std::string readError;
  db_ = OpenReadable(readError);
  // After a failed writable attempt its error is the one thrown; the read error is used only when
  // the caller asked for read-only and `error` is still empty.
  if (!db_)
    throw std::runtime_error(error.empty() ? "cannot read preferences database " + file_.string() +
                                                 ": " + readError
                                           : error);
  // Makes each later Commit with pending changes try OpenWritable again.
  writable_ = false;
  if (!readOnly_ && log_) log_->Error("preferences: " + error + "; it is only read for now");
}

// Tries a normal shared read, then an immutable one, and sets hasTable_ on the way. When both
// fail, `error` describes the first attempt.
sqlite3* Preferences::OpenReadable(std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    // An empty file is a database with no table yet: it reads as holding nothing.
    if (HasPrefsTable(db, hasTable_)) return db;
  }
  // The message belongs to the connection, so it is copied before the close. A failed open can
  // still hand back a handle, which has to be closed too.
  error = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  db = nullptr;
  // A read-only medium or a full disk cannot take the files a shared reader needs beside the
  // database; as nothing else writes there, it can be read as an unchanging file.
  const std::string uri = FileUri(file_) + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
          SQLITE_OK &&
      HasPrefsTable(db, hasTable_))
    return db;
  sqlite3_close(db);
  return nullptr;
}

// Leaves db_ alone and returns a separate connection, so a caller can keep using the old one until
// the new one has proved good.
sqlite3* Preferences::OpenWritable(std::string& error) const {
  if (file_ != ":memory:" && file_.has_parent_path()) {
    // A failure here is not reported by itself: the open below then fails and gives the error.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = "cannot open preferences database " + file_.string() + ": " +
            (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    // The file or its medium is read-only: SQLite fell back to reading.
    error = "the preferences database " + file_.string() + " is read-only";
    sqlite3_close(db);
    return nullptr;
  }
  // Another connection's lock is waited for up to 2000 ms before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // WAL with full sync: a commit is durable once Flush returns, and a crash mid-commit
  // rolls back to the previous state.
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  if (!Exec(db,
            "CREATE TABLE IF NOT EXISTS prefs ("
            " key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL,"
            " ival INTEGER,"
            " sval TEXT)")) {
    error = "cannot prepare preferences database " + file_.string() + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// Calls Commit rather than Flush, so changes made in a batch that is still open are written as
// well.
Preferences::~Preferences() {
  Commit();
  sqlite3_close(db_);
}

void Preferences::Fail(const char* what) const {
  if (log_) log_->Error(std::string("preferences: ") + what + ": " + sqlite3_errmsg(db_));
}

// Call it straight after the failing statement: the codes and the message describe the
// connection's latest call, and a ROLLBACK in between would replace them.
void Preferences::WriteFailed(const char* what) {
  const int code = sqlite3_extended_errcode(db_);
  const int err = sqlite3_system_errno(db_);
  std::error_code ec;
  if (file_ != ":memory:" && !std::filesystem::is_directory(file_.parent_path(), ec)) {
    // A full disk can also surface as a general I/O error, so the system's errno is looked at
    // beside SQLite's own code, whose low byte is the primary code.
    failure_ = Failure::FolderGone;
  } else if ((code & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT) {
    failure_ = Failure::DiskFull;
  } else if (code == SQLITE_READONLY_DBMOVED) {
    failure_ = Failure::FolderGone;
  } else if ((code & 0xff) == SQLITE_READONLY || err == EROFS || err == EACCES || err == EPERM) {
    failure_ = Failure::ReadOnly;
  } else {
    failure_ = Failure::Other;
  }
  Fail(what);
}

std::optional<Preferences::Value> Preferences::Read(const std::string& key) const {
  // A pending delete is found here as nullopt and returned as such, which hides the row still
  // stored in the table.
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
  // The length is taken from SQLite instead of a terminator, so text with a zero byte inside stays
  // whole. A NULL column leaves the string empty.
  if (const unsigned char* t = sqlite3_column_text(st.s, 2))
    v.s.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st.s, 2));
  return v;
}

bool Preferences::HasKey(const std::string& key) const { return Read(key).has_value(); }

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const {
  auto v = Read(key);
  return v && v->kind == kInt ? static_cast<int32_t>(v->i) : defaultValue;
}

// Kinds are not converted into each other: a 1 stored with SetInt gives the default here, not
// true.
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
// Records the delete instead of erasing the map entry; without an entry, Read would fall through
// to the stored row.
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
  // With "a" and "b" stored, "b" pending as a delete and "c" pending as a value, the result is
  // "a", "c".
  for (const auto& [key, value] : pending_) {
    if (value) {
      keys.insert(key);
    } else {
      keys.erase(key);
    }
  }
  return {keys.begin(), keys.end()};
}

const char* Preferences::Describe(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "no failure";
    case Failure::DiskFull:
      return "the disk is full";
    case Failure::ReadOnly:
      return "the data folder is read-only";
    case Failure::FolderGone:
      return "the data folder is gone";
    case Failure::Other:
      break;
  }
  return "the database refused the write";
}

bool Preferences::Flush() { return batchDepth_ > 0 || Commit(); }

bool Preferences::EndBatch() {
  // From depth 2 the count drops to 1 and nothing is written; from 1 it drops to 0 and commits.
  // Without an open batch the depth stays 0 and this commits like Flush.
  if (batchDepth_ > 0 && --batchDepth_ > 0) return true;
  return Commit();
}

// True means Commit may go on, either because nothing had to be done or because db_ now points to
// the new file.
bool Preferences::RecreateIfGone() {
  if (file_ == ":memory:") return true;
  struct stat st;
  // Only "no such file" and "a parent is not a directory" count as gone; any other stat error,
  // such as a denied permission, leaves the database as it is.
  if (stat(file_.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) return true;
  if (log_)
    log_->Warning("The preferences database is gone from " + file_.string() + "; it is made again");
  // The open database still holds everything it held: carry it over whole.
  struct Row {
    std::string key;
    int kind;
    int64_t i;
    std::optional<std::string> s;
  };
  std::vector<Row> rows;
  if (hasTable_) {
    Statement all(db_, "SELECT key, kind, ival, sval FROM prefs");
    while (all && sqlite3_step(all.s) == SQLITE_ROW) {
      Row row{reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0)),
              sqlite3_column_int(all.s, 1), sqlite3_column_int64(all.s, 2), std::nullopt};
      if (const unsigned char* t = sqlite3_column_text(all.s, 3))
        row.s.emplace(reinterpret_cast<const char*>(t), sqlite3_column_bytes(all.s, 3));
      rows.push_back(std::move(row));
    }
  }
  std::string error;
  sqlite3* fresh = OpenWritable(error);
  bool ok = fresh && Exec(fresh, "BEGIN IMMEDIATE");
  if (ok) {
    // The statement lives in this block so that it is finalized before fresh may be closed below.
    Statement put(fresh,
                  "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)");
    ok = static_cast<bool>(put);
    for (size_t k = 0; ok && k < rows.size(); ++k) {
      const Row& row = rows[k];
      sqlite3_reset(put.s);
      sqlite3_bind_text(put.s, 1, row.key.data(), static_cast<int>(row.key.size()),
                        SQLITE_TRANSIENT);
      sqlite3_bind_int(put.s, 2, row.kind);
      sqlite3_bind_int64(put.s, 3, row.i);
      if (row.s) {
        sqlite3_bind_text(put.s, 4, row.s->data(), static_cast<int>(row.s->size()),
                          SQLITE_TRANSIENT);
      } else {
        // A reset keeps the old bindings, so without this a row with no text would take over the
        // text of the row before it.
        sqlite3_bind_null(put.s, 4);
      }
      ok = sqlite3_step(put.s) == SQLITE_DONE;
    }
  }
  if (ok) ok = Exec(fresh, "COMMIT");
  if (!ok) {
    failure_ = Failure::FolderGone;
    if (log_)
      log_->Error("preferences: the database could not be made again: " +
                  (fresh ? std::string(sqlite3_errmsg(fresh)) : error));
    sqlite3_close(fresh);
    return false;
  }
  // The old connection is given up only after the copy is committed; until then it is the one
  // holding the data.
  sqlite3_close(db_);
  db_ = fresh;
  hasTable_ = true;
  // Runs inside Commit, before the pending changes have reached the new file.
  if (onRecreated) onRecreated();
  return true;
}

bool Preferences::Commit() {
  if (pending_.empty() || !db_) {
    // Nothing is left to save, so an earlier failure no longer applies.
    if (pending_.empty()) failure_ = Failure::None;
    return true;
  }
  if (readOnly_) {
    failure_ = Failure::ReadOnly;
    return false;
  }
  if (!writable_) {
    // Opened from a read-only medium: it may take writes now.
    std::string error;
    sqlite3* db = OpenWritable(error);
    if (!db) {
      failure_ = Failure::ReadOnly;
      if (log_) log_->Error("preferences: " + error);
      return false;
    }
    // The read-only connection is replaced only now, so reads keep working through failed
    // attempts.
    sqlite3_close(db_);
    db_ = db;
    writable_ = true;
    hasTable_ = true;
  }
  if (!RecreateIfGone()) return false;
  // Takes the write lock at once, so a competing writer shows up here and not halfway through the
  // changes.
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    WriteFailed("begin");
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
    // Drops the values of the previous key, which a reset alone would keep.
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
    // Notes the reason before the ROLLBACK overwrites it. pending_ is untouched, so the next flush
    // writes the same changes again.
    WriteFailed("write");
    Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  failure_ = Failure::None;
  return true;
}

}  // namespace mk
