#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "server/sql.h"

namespace mk::server {
namespace {

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // The file holds password and token hashes: a new one is the owner's only. SQLite gives its
    // journal files the database file's permissions.
    if (path != ":memory:") {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw SqlError("cannot open the database: " + why);
    }
    // Writers wait for each other instead of failing, in short steps: the stock timeout backs
    // off to 100 ms sleeps, which shows as long tails under load.
    sqlite3_busy_handler(db_, &Busy, nullptr);
    Script(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
        "PRAGMA trusted_schema=OFF");
  }
  ~SqliteConnection() override {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }

  Dialect dialect() const override { return Dialect::Sqlite; }

  std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* stmt = Prepared(sql);
    // Reset at once, also on a throw: a statement left stepping holds a read snapshot open.
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } guard{stmt};
    for (size_t i = 0; i < params.size(); ++i) {
      const int k = static_cast<int>(i + 1);
      const int rc = params[i]
                         ? sqlite3_bind_text(stmt, k, params[i]->data(),
                                             static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_null(stmt, k);
      if (rc != SQLITE_OK) Fail();
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) Fail();
      SqlRow row;
      const int n = sqlite3_column_count(stmt);
      row.cells.reserve(static_cast<size_t>(n));
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.cells.emplace_back(std::nullopt);
        } else {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.cells.emplace_back(
              std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  int64_t Changes() override { return sqlite3_changes64(db_); }

  // Takes the write lock at once, so any waiting happens here. A transaction that reads first and
  // upgrades later can fail as busy without the handler being asked.
  void BeginWrite() override { Script("BEGIN IMMEDIATE"); }

  // sqlite3_exec needs a terminated string, hence the copy. It stops at the first failing
  // statement; earlier ones keep their effect unless a transaction is rolled back.
  void Script(std::string_view sql) override {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string why = error ? error : "error";
      sqlite3_free(error);
      const int ext = sqlite3_extended_errcode(db_);
      throw SqlError(why, ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY);
    }
  }

 private:
  // Parsing a statement cost as much as running it; the server runs a few dozen, again and
  // again, so each connection keeps them prepared.
  sqlite3_stmt* Prepared(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK)
      Fail();
    if (statements_.size() >= kMostStatements) {
      for (auto& [text, old] : statements_) sqlite3_finalize(old);
      statements_.clear();
    }
    statements_.emplace(std::string(sql), stmt);
    return stmt;
  }

  // Returning 0 gives up and lets the waiting call fail as busy; 1 tries the lock again.
  static int Busy(void*, int count) {
    if (count >= 20000) return 0;  // about 10 s
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    return 1;
  }

  [[noreturn]] void Fail() {
    const int ext = sqlite3_extended_errcode(db_);
    throw SqlError(sqlite3_errmsg(db_),
                   ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY);
  }

  static constexpr size_t kMostStatements = 256;
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace mk::server
