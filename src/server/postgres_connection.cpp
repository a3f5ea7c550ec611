/*
 * Runs the store's SQL on one PostgreSQL connection through libpq. Query rewrites the
 * placeholders, sends the values apart from the text and copies the result into rows, while Script
 * sends plain text without values. Both hand a failed result to Fail, which turns it into an
 * SqlError. Query also records the affected row count that Changes returns, so Changes has to be
 * read before the next Query.
 */
#include <libpq-fe.h>

#include <cstring>

#include "server/sql.h"

namespace mk::server {
namespace {

// "?" placeholders become $1, $2 ...; the store's SQL has no "?" inside literals.
std::string Numbered(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int n = 0;
  for (char ch : sql) {
    if (ch == '?') {
      out += '$';
      // Numbers start at 1: "a = ? AND b = ?" becomes "a = $1 AND b = $2", matching the order of
      // the values.
      out += std::to_string(++n);
    } else {
      out += ch;
    }
  }
  return out;
}

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The message belongs to the connection, so it is copied before PQfinish frees it. The
      // destructor does not run when the constructor throws, hence the explicit call, which
      // accepts null.
      std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      throw SqlError("cannot connect to PostgreSQL: " + why);
    }
    // A statement that hangs is cut short rather than holding a request forever.
    Script("SET statement_timeout = '15s'; SET client_min_messages = warning");
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  Dialect dialect() const override { return Dialect::Postgres; }

  std::vector<SqlRow> Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    const std::string text = Numbered(sql);
    std::vector<const char*> values;
    values.reserve(params.size());
    // A null pointer is sent as SQL NULL. The others point into params, which outlives the call.
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* res = PQexecParams(conn_, text.c_str(), static_cast<int>(params.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0);
    // Frees the result on return and also when Fail throws.
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } guard{res};
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(res);
    const char* affected = PQcmdTuples(res);
    // The count arrives as text and is empty for commands that have none, which gives 0.
    changes_ = affected && *affected ? std::atoll(affected) : 0;
    std::vector<SqlRow> rows;
    const int n = PQntuples(res);
    const int m = PQnfields(res);
    rows.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      row.cells.reserve(static_cast<size_t>(m));
      for (int c = 0; c < m; ++c) {
        // PQgetvalue returns an empty string for NULL too, so only this test keeps the two apart.
        if (PQgetisnull(res, r, c)) {
          row.cells.emplace_back(std::nullopt);
        } else {
          row.cells.emplace_back(
              std::string(PQgetvalue(res, r, c), static_cast<size_t>(PQgetlength(res, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  int64_t Changes() override { return changes_; }

  bool Lost() const override { return PQstatus(conn_) != CONNECTION_OK; }

  void BeginWrite() override { Script("BEGIN"); }

  // PQexec accepts several statements in one string, as the constructor needs; PQexecParams takes
  // only one.
  void Script(std::string_view sql) override {
    std::string text(sql);
    PGresult* res = PQexec(conn_, text.c_str());
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } guard{res};
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(res);
  }

 private:
  [[noreturn]] void Fail(PGresult* res) {
    // This points into the result, so it is compared before the throw lets the caller's guard
    // clear it. With no result the error text comes from the connection.
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    // 23505: unique_violation.
    const bool unique = state && std::strcmp(state, "23505") == 0;
    std::string why = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) why = "connection lost: " + why;
    throw SqlError(why, unique);
  }

  PGconn* conn_ = nullptr;
  int64_t changes_ = 0;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& conninfo) {
  return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace mk::server
