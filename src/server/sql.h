#pragma once
// A thin SQL connection the store runs its statements on. Statements use "?" placeholders
// and bind every outside value as a parameter; nothing from a request is ever spliced into
// SQL text. Values travel as text (NULL as nullopt): both engines convert on their side.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mk::server {

using SqlValue = std::optional<std::string>;

struct SqlRow {
  std::vector<SqlValue> cells;
  const SqlValue& operator[](size_t i) const { return cells.at(i); }
  std::string Text(size_t i) const { return cells.at(i).value_or(std::string()); }
  int64_t Int(size_t i) const;
  bool IsNull(size_t i) const { return !cells.at(i).has_value(); }
};

class SqlError : public std::runtime_error {
 public:
  // `uniqueViolation`: the statement broke a UNIQUE or PRIMARY KEY constraint.
  SqlError(const std::string& what, bool uniqueViolation = false)
      : std::runtime_error(what), unique(uniqueViolation) {}
  bool unique;
};

enum class Dialect { Sqlite, Postgres };

// One connection: not shared between threads while checked out.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Dialect dialect() const = 0;
  virtual std::vector<SqlRow> Query(std::string_view sql,
                                    const std::vector<SqlValue>& params = {}) = 0;
  // Rows changed by the last Query that wrote.
  virtual int64_t Changes() = 0;
  // A transaction that will write: SQLite takes its write lock at once (no upgrade deadlock).
  virtual void BeginWrite() = 0;
  virtual void Commit() { Query("COMMIT"); }
  virtual void Rollback() { Query("ROLLBACK"); }
  // Several statements separated by ";", no parameters (migrations).
  virtual void Script(std::string_view sql) = 0;
  // The link to the database server is gone (it restarted or dropped us).
  virtual bool Lost() const { return false; }
};

// Opens connections: "sqlite:PATH" or a "postgresql://" / "postgres://" address.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& conninfo);

// A fixed set of connections handed out one per request.
class SqlPool {
 public:
  using Factory = std::unique_ptr<SqlConnection> (*)(const std::string&);
  SqlPool(Factory factory, std::string target, size_t size);

  class Lease {
   public:
    Lease(SqlPool& pool, std::unique_ptr<SqlConnection> c) : pool_(&pool), c_(std::move(c)) {}
    Lease(Lease&& o) noexcept = default;
    ~Lease();
    SqlConnection* operator->() { return c_.get(); }
    SqlConnection& operator*() { return *c_; }
    // A connection that failed mid-transaction is dropped and reopened on the next lease.
    void Discard() { broken_ = true; }

   private:
    SqlPool* pool_;
    std::unique_ptr<SqlConnection> c_;
    bool broken_ = false;
  };

  Lease Acquire();
  Dialect dialect() const { return dialect_; }

 private:
  friend class Lease;
  void Release(std::unique_ptr<SqlConnection> c, bool broken);

  Factory factory_;
  std::string target_;
  size_t size_;
  size_t open_ = 0;
  Dialect dialect_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// Runs `body` inside a write transaction, rolling back on any exception.
// As InWriteTransaction, but `keep(result)` says whether what the body wrote stays: a refusal
// leaves nothing behind.
template <class F, class Keep>
auto InWriteTransactionIf(SqlConnection& c, F&& body, Keep&& keep) {
  c.BeginWrite();
  try {
    auto result = body();
    if (keep(result)) {
      c.Commit();
    } else {
      c.Rollback();
    }
    return result;
  } catch (...) {
    try {
      c.Rollback();
    } catch (...) {
    }
    throw;
  }
}

template <class F>
auto InWriteTransaction(SqlConnection& c, F&& body) {
  c.BeginWrite();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      c.Commit();
    } else {
      auto result = body();
      c.Commit();
      return result;
    }
  } catch (...) {
    try {
      c.Rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace mk::server
