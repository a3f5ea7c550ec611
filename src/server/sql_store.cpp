// The store over SQL: one implementation for SQLite and PostgreSQL. The statements keep to
// what both engines read alike (upserts, RETURNING, "?" parameters); only the schema's id
// columns differ.
#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/score_blocks.h"
#include "server/sql.h"
#include "server/store.h"

namespace mk::server {
namespace {

// Integers sit among strings in the parameter lists, so they go to the database as decimal text.
// The same text is also appended directly to LIMIT and OFFSET clauses, where it can add nothing
// but digits and a minus sign.
std::string N(int64_t v) { return std::to_string(v); }

// Names are matched without regard to case: "Hero" and "hERO" both give "hero", and the UNIQUE
// name_key column then lets one of them register. A lookup by name has to go through this function
// too, or it misses the row. The cast to unsigned char matters because tolower is undefined for
// negative values, which bytes above 127 can be in a plain char.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

// The test both redeem methods hand to InWriteTransactionIf. Redeem may already have recorded a
// use when it finds the coupon used up, so the outcome has to decide whether the writes are kept.
bool Granted(const CouponResult& r) { return r.outcome == CouponOutcome::Granted; }

// One step of the schema. A null `postgres` means the `sqlite` text serves both engines. `then`
// runs after the statements and before the version is recorded, in the same transaction.
struct Migration {
  int version;
  const char* sqlite;
  const char* postgres;
  void (*then)(SqlConnection&) = nullptr;  // data the statements alone cannot bring up to date
};

// The scores stored before the blocks get theirs and are counted once; the triggers that keep
// the counts come last, or every row's update would rewrite the same few count rows over and
// over in one transaction (PostgreSQL walks all those versions each time).
void CountScoreBlocks(SqlConnection& c) {
  // This SQL expression has to give the same block as ScoreBlock, which SubmitScore and
  // WriteProfile use for new rows. If the two differed, CountAbove would look for old scores in
  // the wrong blocks.
  c.Script("UPDATE scores SET block = " + ScoreBlockSql("score"));
  // Emptying the table first makes the result depend on the scores alone: one count row for each
  // board and block that holds a score.
  c.Script(
      "DELETE FROM score_blocks; INSERT INTO score_blocks (board, block, n) "
      "SELECT board, block, COUNT(*) FROM scores GROUP BY board, block");
  // The two engines need separate trigger texts. SQLite takes statements in the trigger body,
  // while PostgreSQL calls a function. The upsert also differs: PostgreSQL finds a bare `n`
  // ambiguous between the stored and the proposed row, so its text says `score_blocks.n`.
  if (c.dialect() == Dialect::Sqlite) {
    // A score that moves from block 3 to block 5 takes one off the count of 3 and adds one to the
    // count of 5, creating that row with 1 if it is missing. A change within a block fires
    // nothing. A count that falls to 0 stays as a row, which does not disturb a sum.
    c.Script(R"(
        CREATE TRIGGER scores_block_insert AFTER INSERT ON scores BEGIN
          INSERT INTO score_blocks (board, block, n) VALUES (NEW.board, NEW.block, 1)
            ON CONFLICT (board, block) DO UPDATE SET n = n + 1;
        END;
        CREATE TRIGGER scores_block_delete AFTER DELETE ON scores BEGIN
          UPDATE score_blocks SET n = n - 1 WHERE board = OLD.board AND block = OLD.block;
        END;
        CREATE TRIGGER scores_block_update AFTER UPDATE OF block ON scores
          WHEN OLD.block <> NEW.block BEGIN
          UPDATE score_blocks SET n = n - 1 WHERE board = OLD.board AND block = OLD.block;
          INSERT INTO score_blocks (board, block, n) VALUES (NEW.board, NEW.block, 1)
            ON CONFLICT (board, block) DO UPDATE SET n = n + 1;
        END;)");
  } else {
    // Two block rows change in the order of their blocks, so that two moves cannot deadlock. A
    // board reset counts its rows off once per block, not once per row.
    c.Script(R"(
        CREATE FUNCTION scores_block_count() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
          IF TG_OP = 'UPDATE' AND NEW.block < OLD.block THEN
            INSERT INTO score_blocks (board, block, n) VALUES (NEW.board, NEW.block, 1)
              ON CONFLICT (board, block) DO UPDATE SET n = score_blocks.n + 1;
            UPDATE score_blocks SET n = n - 1 WHERE board = OLD.board AND block = OLD.block;
            RETURN NULL;
          END IF;
          IF TG_OP <> 'INSERT' THEN
            UPDATE score_blocks SET n = n - 1 WHERE board = OLD.board AND block = OLD.block;
          END IF;
          IF TG_OP <> 'DELETE' THEN
            INSERT INTO score_blocks (board, block, n) VALUES (NEW.board, NEW.block, 1)
              ON CONFLICT (board, block) DO UPDATE SET n = score_blocks.n + 1;
          END IF;
          RETURN NULL;
        END $$;
        CREATE TRIGGER scores_block_insert AFTER INSERT ON scores
          FOR EACH ROW EXECUTE FUNCTION scores_block_count();
        CREATE FUNCTION scores_block_forget() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
          UPDATE score_blocks b SET n = b.n - g.n FROM (SELECT board, block, COUNT(*) AS n
            FROM gone GROUP BY board, block) g WHERE b.board = g.board AND b.block = g.block;
          RETURN NULL;
        END $$;
        CREATE TRIGGER scores_block_delete AFTER DELETE ON scores REFERENCING OLD TABLE AS gone
          FOR EACH STATEMENT EXECUTE FUNCTION scores_block_forget();
        CREATE TRIGGER scores_block_move AFTER UPDATE OF block ON scores
          FOR EACH ROW WHEN (OLD.block <> NEW.block) EXECUTE FUNCTION scores_block_count();)");
  }
}

// Append only: a database remembers which versions it has.
const Migration kMigrations[] = {
    {1,
     R"(CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
          name_key TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, created_at BIGINT NOT NULL,
          banned INTEGER NOT NULL DEFAULT 0);)",
     R"(CREATE TABLE accounts (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL,
          name_key TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, created_at BIGINT NOT NULL,
          banned INTEGER NOT NULL DEFAULT 0);)"},
    {2,
     R"(CREATE TABLE tokens (hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL REFERENCES accounts(id),
          created_at BIGINT NOT NULL, expires_at BIGINT NOT NULL);
        CREATE INDEX tokens_account ON tokens(account_id);
        CREATE TABLE saves (account_id BIGINT NOT NULL REFERENCES accounts(id), file TEXT NOT NULL,
          data TEXT NOT NULL, played_ms BIGINT NOT NULL, description TEXT NOT NULL,
          revision BIGINT NOT NULL, saved_at BIGINT NOT NULL, PRIMARY KEY (account_id, file));
        CREATE TABLE scores (board TEXT NOT NULL, account_id BIGINT NOT NULL REFERENCES accounts(id),
          score BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (board, account_id));
        CREATE INDEX scores_top ON scores(board, score DESC, updated_at);
        CREATE TABLE achievements (account_id BIGINT NOT NULL REFERENCES accounts(id),
          achievement TEXT NOT NULL, progress INTEGER NOT NULL, unlocked_at BIGINT,
          PRIMARY KEY (account_id, achievement));
        CREATE TABLE profiles (account_id BIGINT PRIMARY KEY REFERENCES accounts(id),
          char_idx INTEGER NOT NULL, rank_lv INTEGER NOT NULL, rank_tier INTEGER NOT NULL,
          rank_time INTEGER NOT NULL, char_lv TEXT NOT NULL, sign TEXT NOT NULL,
          updated_at BIGINT NOT NULL);
        CREATE INDEX profiles_level ON profiles(rank_lv DESC, updated_at);
        CREATE INDEX profiles_dungeon ON profiles(rank_tier DESC, rank_time, updated_at);)",
     nullptr},
    {3,
     R"(CREATE TABLE gifts (id INTEGER PRIMARY KEY AUTOINCREMENT,
          account_id BIGINT NOT NULL REFERENCES accounts(id), code TEXT NOT NULL,
          amount BIGINT NOT NULL, created_at BIGINT NOT NULL, received_at BIGINT);
        CREATE INDEX gifts_pending ON gifts(account_id, received_at);
        CREATE TABLE coupons (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE,
          items TEXT NOT NULL, expires_at BIGINT NOT NULL, max_uses BIGINT NOT NULL,
          uses BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL);
        CREATE TABLE coupon_uses (coupon_id BIGINT NOT NULL REFERENCES coupons(id),
          account_id BIGINT NOT NULL REFERENCES accounts(id), used_at BIGINT NOT NULL,
          PRIMARY KEY (coupon_id, account_id));)",
     R"(CREATE TABLE gifts (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
          account_id BIGINT NOT NULL REFERENCES accounts(id), code TEXT NOT NULL,
          amount BIGINT NOT NULL, created_at BIGINT NOT NULL, received_at BIGINT);
        CREATE INDEX gifts_pending ON gifts(account_id, received_at);
        CREATE TABLE coupons (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, code TEXT NOT NULL UNIQUE,
          items TEXT NOT NULL, expires_at BIGINT NOT NULL, max_uses BIGINT NOT NULL,
          uses BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL);
        CREATE TABLE coupon_uses (coupon_id BIGINT NOT NULL REFERENCES coupons(id),
          account_id BIGINT NOT NULL REFERENCES accounts(id), used_at BIGINT NOT NULL,
          PRIMARY KEY (coupon_id, account_id));)"},
    {4,
     R"(CREATE TABLE replies (account_id BIGINT NOT NULL REFERENCES accounts(id),
          request_key TEXT NOT NULL, route TEXT NOT NULL, body TEXT NOT NULL,
          created_at BIGINT NOT NULL, PRIMARY KEY (account_id, request_key));)",
     nullptr},
    {5,
     R"(ALTER TABLE scores ADD COLUMN block BIGINT NOT NULL DEFAULT 0;
        CREATE TABLE score_blocks (board TEXT NOT NULL, block BIGINT NOT NULL, n BIGINT NOT NULL,
          PRIMARY KEY (board, block));
        CREATE INDEX accounts_banned ON accounts(id) WHERE banned = 1;
        CREATE TABLE rate_buckets (bucket TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,
          stamp DOUBLE PRECISION NOT NULL);
        CREATE TABLE sign_in_attempts (name_key TEXT PRIMARY KEY, attempts BIGINT NOT NULL,
          next_at BIGINT NOT NULL, last_at BIGINT NOT NULL);
        CREATE TABLE device_keys (hash TEXT PRIMARY KEY, name_key TEXT NOT NULL,
          created_at BIGINT NOT NULL);
        CREATE TABLE health_probe (id INTEGER PRIMARY KEY, probed_at BIGINT NOT NULL);)",
     R"(ALTER TABLE scores ADD COLUMN block BIGINT NOT NULL DEFAULT 0;
        CREATE TABLE score_blocks (board TEXT NOT NULL, block BIGINT NOT NULL, n BIGINT NOT NULL,
          PRIMARY KEY (board, block));
        CREATE INDEX accounts_banned ON accounts(id) WHERE banned = 1;
        CREATE TABLE rate_buckets (bucket TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,
          stamp DOUBLE PRECISION NOT NULL);
        CREATE TABLE sign_in_attempts (name_key TEXT PRIMARY KEY, attempts BIGINT NOT NULL,
          next_at BIGINT NOT NULL, last_at BIGINT NOT NULL);
        CREATE TABLE device_keys (hash TEXT PRIMARY KEY, name_key TEXT NOT NULL,
          created_at BIGINT NOT NULL);
        CREATE TABLE health_probe (id INTEGER PRIMARY KEY, probed_at BIGINT NOT NULL);)",
     &CountScoreBlocks},
};

// Written to coupons.items and, for a granted coupon, to the kept reply. Two of one item become
// [{"code":"x","count":2}], which ParseItems reads back.
std::string ItemsJson(const std::vector<CouponItem>& items) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : items) out.push_back({{"code", item.code}, {"count", item.count}});
  return out.dump();
}

// The inverse of ItemsJson. Entries without a code are dropped, and a missing count reads as 0.
std::vector<CouponItem> ParseItems(const std::string& text) {
  std::vector<CouponItem> items;
  // With exceptions turned off, malformed text gives a discarded value. That is not an array, so
  // the result is an empty list instead of a throw.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_array()) return items;
  for (const auto& item : parsed)
    if (item.is_object() && item.value("code", "").size() > 0)
      items.push_back({item.value("code", ""), item.value("count", 0)});
  return items;
}

// The form in which ReceiveGiftsOnce keeps its answer. An empty list becomes "[]", so a receipt
// that found nothing can be repeated as well.
std::string GiftsJson(const std::vector<Gift>& gifts) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& g : gifts) out.push_back({{"code", g.code}, {"amount", g.amount}});
  return out.dump();
}

// Reads back what GiftsJson wrote. Text that is no array gives no gifts, and a malformed entry is
// skipped without losing the others.
std::vector<Gift> ParseGifts(const std::string& text) {
  std::vector<Gift> gifts;
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_array()) return gifts;
  for (const auto& g : parsed) {
    // The types are checked before get, which throws on a mismatch. An amount written as 2.0 is
    // not an integer to the parser, so that entry is skipped.
    if (!g.is_object() || !g.contains("code") || !g.contains("amount") || !g["code"].is_string() ||
        !g["amount"].is_number_integer())
      continue;
    gifts.push_back({g["code"].get<std::string>(), g["amount"].get<int64_t>()});
  }
  return gifts;
}

// The four levels in index order, for example "12,0,7,3". The order has to stay fixed, because
// WriteProfile gives each index its own board.
std::string CharLvText(const std::array<int32_t, 4>& lv) {
  return N(lv[0]) + "," + N(lv[1]) + "," + N(lv[2]) + "," + N(lv[3]);
}

// Takes up to four numbers; missing ones stay 0 and further ones are ignored. "12,7" gives 12 from
// positions 0 to 2, then 7 from position 3 to the end; start becomes 5, past the size of 4, and
// the result is {12, 7, 0, 0}.
std::array<int32_t, 4> ParseCharLv(const std::string& text) {
  std::array<int32_t, 4> lv{};
  size_t k = 0, start = 0;
  // The bound on start keeps substr from throwing. Equality is let in for text that ends in a
  // comma: the last piece is then empty and reads as 0.
  while (k < 4 && start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    lv[k++] = static_cast<int32_t>(std::atoll(text.substr(start, end - start).c_str()));
    start = end + 1;
  }
  return lv;
}

// Most methods hand a lambda to Run, which lends it a pooled connection. Work that needs several
// statements to hold together is wrapped in a write transaction inside that lambda. The private
// static helpers take the connection as an argument, so that they run in the caller's transaction
// instead of leasing a second connection. Besides the pool, the calls share just the two atomics
// of the health probe.
class SqlStore : public Store {
 public:
  // folder_ is worked out from pool_, so pool_ has to stay declared before it. It is empty for
  // PostgreSQL and for an in-memory database, which turns off the disk check in Healthy. Migration
  // finishes before the constructor returns; if it throws, there is no store at all.
  SqlStore(SqlPool::Factory factory, const std::string& target, size_t connections)
      : pool_(factory, target, connections),
        folder_(pool_.dialect() == Dialect::Sqlite && target != ":memory:"
                    ? std::filesystem::absolute(target).parent_path().string()
                    : "") {
    Migrate(target);
  }

  // Runs `body` on a pooled connection; a connection that failed is not reused.
  template <class F>
  auto Run(F&& body) {
    // The lease lives outside the try block so that the handler can still reach it to discard the
    // connection.
    auto lease = pool_.Acquire();
    try {
      return body(*lease);
    } catch (const SqlError&) {
      // The error goes on to the caller and the body is not run again, since a statement may have
      // taken effect before the connection broke.
      lease.Discard();
      throw;
    }
  }

  std::string Backend() const override {
    return pool_.dialect() == Dialect::Sqlite ? "sqlite" : "postgresql";
  }

  // The constructor has already migrated, so this is at least the last version in kMigrations. It
  // is higher when the database was brought up to date with a longer list, because Migrate accepts
  // such a database as it is.
  int SchemaVersion() override {
    auto c = pool_.Acquire();
    auto rows = c->Query("SELECT MAX(version) FROM schema_migrations");
    return rows.empty() ? 0 : static_cast<int>(rows[0].Int(0));
  }

  bool Healthy() override {
    // A write into journal space SQLite already holds still succeeds on a full disk; the next
    // save that needs a new page would not.
    if (!folder_.empty()) {
      // The word `struct` is needed: the function statvfs has the same name and hides the type.
      struct statvfs fs {};
      // f_bavail counts the blocks an unprivileged process may use, in units of f_frsize. The cast
      // makes the product 64 bits wide. With 4096-byte blocks, 255 free ones give 1,044,480 bytes
      // and fail, while 256 give exactly 1,048,576 and pass. A folder that cannot be examined
      // counts as unhealthy.
      if (statvfs(folder_.c_str(), &fs) != 0 ||
          static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize < kLeastFreeBytes)
        return false;
    }
    // Health is asked often and by anyone: one call a second writes the probe row, the others
    // read and repeat its answer, so that asking cannot be turned into a stream of writes.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // The due time is on the steady clock, so setting the system clock neither holds back the
    // probes nor bunches them up.
    int64_t due = nextWriteProbe_.load();
    // Of several callers that read the same due time, one succeeds in replacing it with a time a
    // second ahead and does the write. The others fail the exchange and go on as readers. The due
    // time starts at 0, so the first call writes.
    const bool write = now >= due && nextWriteProbe_.compare_exchange_strong(due, now + 1000);
    // Two tries: the first may meet a pooled connection the database dropped (a restart), which
    // is discarded, so the second runs on a fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Two nested tries: the inner one handles a failed statement while the lease is in scope and
      // can be discarded, the outer one a failure to get a connection at all.
      try {
        auto lease = pool_.Acquire();
        try {
          if (write) {
            // The probe uses the fixed id 1, so the table stays at one row however often it is
            // written.
            InWriteTransaction(*lease, [&] {
              lease->Query(
                  "INSERT INTO health_probe (id, probed_at) VALUES (1, ?) ON CONFLICT (id) DO "
                  "UPDATE SET probed_at = excluded.probed_at",
                  {N(static_cast<int64_t>(std::time(nullptr)))});
            });
            // Set after the transaction has returned, so a write that failed on its way to the
            // commit does not count as success.
            writable_ = true;
          } else {
            // A reader tests that the connection answers, then reports what the last write probe
            // found. Until a first probe has succeeded that is false.
            lease->Query("SELECT 1");
          }
          return writable_;
        } catch (const SqlError&) {
          lease.Discard();
        }
      } catch (const SqlError&) {
        // No connection could be opened.
      }
    }
    // Both tries failed. Just the call that was to write records this; a reader that fails returns
    // false for itself and leaves the shared answer alone.
    if (write) {
      writable_ = false;
      nextWriteProbe_ = 0;  // the next call tries again
    }
    return false;
  }

  // Returns the new id, or nullopt when the name is taken in any letter case. The unique key
  // decides in the INSERT itself: a conflict inserts nothing and so returns no row. Two
  // simultaneous registrations of one name therefore cannot both succeed, which a lookup
  // beforehand could not ensure.
  std::optional<int64_t> CreateAccount(const std::string& name, const std::string& hash,
                                       int64_t now) override {
    return Run([&](SqlConnection& c) -> std::optional<int64_t> {
      auto rows = c.Query(
          "INSERT INTO accounts (name, name_key, password_hash, created_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (name_key) DO NOTHING RETURNING id",
          {name, NameKey(name), hash, N(now)});
      if (rows.empty()) return std::nullopt;
      return rows[0].Int(0);
    });
  }

  // Finds banned accounts too, so the caller has to look at `banned`. The password hash is filled
  // in here and not by ListAccounts or FindToken. It is selected fifth because ToAccount reads the
  // first four columns by position.
  std::optional<Account> FindAccount(const std::string& name) override {
    return Run([&](SqlConnection& c) -> std::optional<Account> {
      auto rows = c.Query(
          "SELECT id, name, banned, created_at, password_hash FROM accounts WHERE name_key = ?",
          {NameKey(name)});
      if (rows.empty()) return std::nullopt;
      Account a = ToAccount(rows[0]);
      a.passwordHash = rows[0].Text(4);
      return a;
    });
  }

  std::vector<Account> ListAccounts(int64_t limit, int64_t offset) override {
    return Run([&](SqlConnection& c) {
      std::vector<Account> out;
      // Ordering by id keeps pages stable while accounts are added. The clamps matter because
      // SQLite takes a negative LIMIT as no limit, while PostgreSQL refuses it. A limit of -5
      // gives no rows, and a negative offset starts at the beginning.
      for (const auto& r : c.Query("SELECT id, name, banned, created_at FROM accounts ORDER BY id "
                                   "LIMIT " +
                                   N(std::clamp<int64_t>(limit, 0, 100000)) + " OFFSET " +
                                   N(std::max<int64_t>(offset, 0))))
        out.push_back(ToAccount(r));
      return out;
    });
  }

  // COUNT without GROUP BY yields exactly one row even for an empty table, so taking the first row
  // needs no check. Banned accounts are included.
  int64_t CountAccounts() override {
    return Run(
        [&](SqlConnection& c) { return c.Query("SELECT COUNT(*) FROM accounts")[0].Int(0); });
  }

  // Returns false when no account has the name. Setting the state an account already has still
  // returns true, as the UPDATE matches the row either way.
  bool SetBanned(const std::string& name, bool banned) override {
    return Run([&](SqlConnection& c) {
      // The flag and the removal of the tokens take effect together, so no failure can leave an
      // account banned with its tokens still stored.
      return InWriteTransaction(c, [&] {
        auto rows = c.Query("UPDATE accounts SET banned = ? WHERE name_key = ? RETURNING id",
                            {N(banned ? 1 : 0), NameKey(name)});
        if (rows.empty()) return false;
        // FindToken refuses banned accounts anyway. Deleting the tokens means that lifting the ban
        // later does not bring the old sessions back.
        if (banned) c.Query("DELETE FROM tokens WHERE account_id = ?", {rows[0].Text(0)});
        return true;
      });
    });
  }

  // The hash is the primary key and there is no conflict clause, so adding the same hash twice is
  // an error, not a silent renewal.
  void AddToken(const std::string& tokenHash, int64_t accountId, int64_t now,
                int64_t expiresAt) override {
    Run([&](SqlConnection& c) {
      c.Query("INSERT INTO tokens (hash, account_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
              {tokenHash, N(accountId), N(now), N(expiresAt)});
      return 0;
    });
  }

  // An unknown token, an expired one and one of a banned account give the same nullopt. The expiry
  // is exclusive: a token with expires_at 1000 works at 999 and no longer at 1000, which is also
  // when DeleteExpiredTokens may remove it.
  std::optional<Account> FindToken(const std::string& tokenHash, int64_t now) override {
    return Run([&](SqlConnection& c) -> std::optional<Account> {
      auto rows = c.Query(
          "SELECT a.id, a.name, a.banned, a.created_at FROM tokens t JOIN accounts a ON "
          "a.id = t.account_id WHERE t.hash = ? AND t.expires_at > ? AND a.banned = 0",
          {tokenHash, N(now)});
      if (rows.empty()) return std::nullopt;
      return ToAccount(rows[0]);
    });
  }

  // An unknown hash matches no row and is no error, so signing out twice does no harm.
  void DeleteToken(const std::string& tokenHash) override {
    Run([&](SqlConnection& c) {
      c.Query("DELETE FROM tokens WHERE hash = ?", {tokenHash});
      return 0;
    });
  }

  int64_t DeleteAccountTokens(int64_t accountId) override {
    return Run([&](SqlConnection& c) {
      c.Query("DELETE FROM tokens WHERE account_id = ?", {N(accountId)});
      // Changes refers to the last statement on this connection, so it has to be read before
      // another one runs.
      return c.Changes();
    });
  }

  // A token bucket per key. Returns 0 when a token was taken, otherwise the seconds to wait; a
  // rate of 0 or less means no limit. With rate 0.5 and burst 3, the first call creates the bucket
  // with 2 left, and two more at the same moment bring it to 0. A fourth is refused and told to
  // wait (1 - 0) / 0.5 = 2 seconds.
  double TakeRateToken(const std::string& key, double rate, double burst, double now) override {
    if (rate <= 0) return 0;
    return Run([&](SqlConnection& c) {
      const std::string r = Real(rate), b = Real(burst), t = Real(now);
      // One statement: refill by the time passed, take one if there is one. Concurrent takers
      // queue on the row.
      static constexpr const char* kRefilled =
          "(CASE WHEN rate_buckets.tokens + (excluded.stamp - rate_buckets.stamp) * "
          "CAST(? AS DOUBLE PRECISION) > CAST(? AS DOUBLE PRECISION) THEN CAST(? AS DOUBLE "
          "PRECISION) ELSE rate_buckets.tokens + (excluded.stamp - rate_buckets.stamp) * CAST(? AS "
          "DOUBLE PRECISION) END)";
      // kRefilled holds four parameters in the order rate, burst, burst, rate and stands in the
      // statement twice, hence the two runs of r, b, b, r after the three inserted values.
      // Changing the expression means changing this list. If less than one token is there, the
      // WHERE stops the update: no row comes back and the old stamp stays, so the refill goes on
      // counting from it.
      auto rows =
          c.Query(std::string("INSERT INTO rate_buckets (bucket, tokens, stamp) VALUES (?, CAST(? "
                              "AS DOUBLE PRECISION) - 1, CAST(? AS DOUBLE PRECISION)) "
                              "ON CONFLICT (bucket) DO UPDATE SET tokens = ") +
                      kRefilled + " - 1, stamp = excluded.stamp WHERE " + kRefilled +
                      " >= 1 RETURNING tokens",
                  {key, b, t, r, b, b, r, r, b, b, r});
      if (!rows.empty()) return 0.0;
      // The refused statement returned nothing, so the state is read again to work out the wait.
      // Other callers may have changed the bucket in between, which makes the result an estimate,
      // not a reservation.
      auto held = c.Query("SELECT tokens, stamp FROM rate_buckets WHERE bucket = ?", {key});
      // The bucket can have been removed by DeleteStaleLimits since the refusal; a one-second wait
      // leads the caller to try again.
      if (held.empty()) return 1.0;
      // The same refill as in the SQL, capped at the burst.
      const double tokens =
          std::min(burst, std::stod(held[0].Text(0)) + (now - std::stod(held[0].Text(1))) * rate);
      // The time until one whole token is there: 0.25 tokens at rate 0.5 give 0.75 / 0.5 = 1.5
      // seconds. The floor keeps a refusal from coming out as 0 or less, since 0 means granted.
      return std::max(0.001, (1 - tokens) / rate);
    });
  }

  // Returns 0 when the attempt may go ahead, otherwise the seconds to wait. The attempt is counted
  // here, before its outcome is known, so parallel guesses cannot all pass on one old count.
  // ClearSignInAttempts wipes the count and ReturnSignInAttempt takes a single claim back.
  int64_t ClaimSignInAttempt(const std::string& name, int64_t now) override {
    const std::string key = NameKey(name);
    return Run([&](SqlConnection& c) {
      return InWriteTransaction(c, [&]() -> int64_t {
        // Makes sure a row exists, as FOR UPDATE can lock just rows that are there. It also
        // guarantees rows[0] below.
        c.Query(
            "INSERT INTO sign_in_attempts (name_key, attempts, next_at, last_at) VALUES (?, 0, 0, "
            "?) ON CONFLICT (name_key) DO NOTHING",
            {key, N(now)});
        // On PostgreSQL the lock makes claims for one name wait for each other. SQLite has no FOR
        // UPDATE and needs none here, since it lets one writer in at a time.
        auto rows = c.Query(std::string("SELECT attempts, next_at, last_at FROM sign_in_attempts "
                                        "WHERE name_key = ?") +
                                (c.dialect() == Dialect::Postgres ? " FOR UPDATE" : ""),
                            {key});
        int64_t attempts = rows[0].Int(0);
        const int64_t nextAt = rows[0].Int(1);
        // More than 900 seconds after the last counted attempt the count starts over. A zero count
        // also lets the next test pass whatever next_at says.
        if (now - rows[0].Int(2) > kAttemptsForgottenAfter) attempts = 0;
        // A refusal changes neither the count nor the times, so asking again early does not
        // lengthen the wait.
        if (nextAt > now && attempts > 0) return nextAt - now;
        ++attempts;
        // The wait set here applies to the following claim. The fifth attempt goes ahead and sets
        // next_at two seconds on, so it is the sixth that may be refused.
        c.Query(
            "UPDATE sign_in_attempts SET attempts = ?, next_at = ?, last_at = ? WHERE "
            "name_key = ?",
            {N(attempts), N(now + AttemptDelay(attempts)), N(now), key});
        return 0;
      });
    });
  }

  // Removing the row equals a count of zero, because the next claim inserts a fresh one.
  void ClearSignInAttempts(const std::string& name) override {
    Run([&](SqlConnection& c) {
      c.Query("DELETE FROM sign_in_attempts WHERE name_key = ?", {NameKey(name)});
      return 0;
    });
  }

  // Takes back one claim. Both expressions see the count from before the update, hence `attempts -
  // 1` in each. From 5 the count falls to 4, below the limit, and the wait is lifted; from 7 it
  // falls to 6 and the wait stays. The test for a positive count keeps it from going below zero.
  void ReturnSignInAttempt(const std::string& name) override {
    Run([&](SqlConnection& c) {
      c.Query(
          "UPDATE sign_in_attempts SET attempts = attempts - 1, next_at = CASE WHEN attempts "
          "- 1 < ? THEN 0 ELSE next_at END WHERE name_key = ? AND attempts > 0",
          {N(kFreeAttempts), NameKey(name)});
      return 0;
    });
  }

  // The first name stored with a hash keeps it: adding the same hash for another name changes
  // nothing, and IsDeviceKey then answers false for that other name.
  void AddDeviceKey(const std::string& keyHash, const std::string& name, int64_t now) override {
    Run([&](SqlConnection& c) {
      c.Query(
          "INSERT INTO device_keys (hash, name_key, created_at) VALUES (?, ?, ?) ON CONFLICT "
          "(hash) DO NOTHING",
          {keyHash, NameKey(name), N(now)});
      return 0;
    });
  }

  // Hash and name have to match in the same row, so a key kept for one account does not count for
  // another.
  bool IsDeviceKey(const std::string& keyHash, const std::string& name) override {
    return Run([&](SqlConnection& c) {
      return !c.Query("SELECT 1 FROM device_keys WHERE hash = ? AND name_key = ?",
                      {keyHash, NameKey(name)})
                  .empty();
    });
  }

  // Drops limits idle for more than a day and returns how many rows went. A sign-in count that old
  // would be ignored anyway after kAttemptsForgottenAfter. A dropped bucket starts full again,
  // which equals a day's refill as long as rate times 86400 reaches the burst.
  int64_t DeleteStaleLimits(int64_t now) override {
    return Run([&](SqlConnection& c) {
      c.Query("DELETE FROM sign_in_attempts WHERE last_at < ?", {N(now - 86400)});
      // Kept aside because the second DELETE replaces the value Changes gives.
      int64_t removed = c.Changes();
      c.Query("DELETE FROM rate_buckets WHERE stamp < ?", {Real(static_cast<double>(now - 86400))});
      return removed + c.Changes();
    });
  }

  // Housekeeping: FindToken already ignores these rows, so how often this runs affects the size of
  // the table and not who is signed in.
  int64_t DeleteExpiredTokens(int64_t now) override {
    return Run([&](SqlConnection& c) {
      c.Query("DELETE FROM tokens WHERE expires_at <= ?", {N(now)});
      return c.Changes();
    });
  }

  // The single read that returns the contents of a save; ListSaves and PutSave leave `data` empty.
  std::optional<SavedFile> GetSave(int64_t accountId, const std::string& file) override {
    return Run([&](SqlConnection& c) -> std::optional<SavedFile> {
      auto rows = c.Query(
          "SELECT file, data, played_ms, description, revision, saved_at FROM saves WHERE "
          "account_id = ? AND file = ?",
          {N(accountId), file});
      if (rows.empty()) return std::nullopt;
      return ToSave(rows[0], true);
    });
  }

  std::vector<SavedFile> ListSaves(int64_t accountId) override {
    return Run([&](SqlConnection& c) {
      std::vector<SavedFile> out;
      // The empty literal stands in the place of the data column, so that ToSave finds the others
      // at their usual positions without the contents being read.
      for (const auto& r : c.Query("SELECT file, '', played_ms, description, revision, saved_at "
                                   "FROM saves WHERE account_id = ? ORDER BY file",
                                   {N(accountId)}))
        out.push_back(ToSave(r, false));
      return out;
    });
  }

  // Stores a save unless the stored copy wins. `written` tells which happened, and `current`
  // describes the copy that is stored afterwards, without its data.
  SaveResult PutSave(int64_t accountId, const SavedFile& file, int64_t baseRevision, int64_t now,
                     const std::optional<Profile>& profile) override {
    return Run([&](SqlConnection& c) {
      return InWriteTransaction(c, [&] {
        SaveResult result;
        // The second round is for a race: the update finds no row, then another writer inserts one
        // before this INSERT does. The insert changes nothing, and the next round runs the update
        // against the row that is now there.
        for (int attempt = 0; attempt < 2 && !result.written; ++attempt) {
          // No conflict (the writer saw the stored revision), or a conflict the new copy wins
          // by its longer played time.
          c.Query(
              "UPDATE saves SET data = ?, played_ms = ?, description = ?, revision = revision + 1, "
              "saved_at = ? WHERE account_id = ? AND file = ? AND (revision = ? OR played_ms < ?)",
              {file.data, N(file.playedMs), file.description, N(now), N(accountId), file.name,
               N(baseRevision), N(file.playedMs)});
          if (c.Changes() > 0) {
            result.written = true;
            break;
          }
          // An update that changed nothing means either a lost conflict or no such file. This
          // lookup tells the two apart.
          auto existing = c.Query("SELECT 1 FROM saves WHERE account_id = ? AND file = ?",
                                  {N(accountId), file.name});
          if (!existing.empty()) break;  // the stored copy stays
          // A new file starts at revision 1, whatever base revision the writer named.
          c.Query(
              "INSERT INTO saves (account_id, file, data, played_ms, description, revision, "
              "saved_at) VALUES (?, ?, ?, ?, ?, 1, ?) ON CONFLICT (account_id, file) DO NOTHING",
              {N(accountId), file.name, file.data, N(file.playedMs), file.description, N(now)});
          if (c.Changes() > 0) result.written = true;
        }
        // Read back within the transaction, so a writer that won learns its new revision and one
        // that lost learns what it has to reconcile with.
        auto rows = c.Query(
            "SELECT file, '', played_ms, description, revision, saved_at FROM saves WHERE "
            "account_id = ? AND file = ?",
            {N(accountId), file.name});
        if (!rows.empty()) result.current = ToSave(rows[0], false);
        // The profile and its boards change along with an accepted save and in the same
        // transaction, so a refused copy does not reach the rankings.
        if (result.written && profile) WriteProfile(c, accountId, *profile, now);
        return result;
      });
    });
  }

  // Keeps the account's best score and returns it, which may be more than was submitted. An equal
  // score changes nothing either, so updated_at still tells who reached it first.
  int64_t SubmitScore(const std::string& board, int64_t accountId, int64_t score,
                      int64_t now) override {
    return Run([&](SqlConnection& c) {
      // The block is written together with the score: the triggers count by it, and CountAbove
      // relies on the two agreeing.
      c.Query(
          "INSERT INTO scores (board, account_id, score, block, updated_at) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, "
          "block = excluded.block, updated_at = excluded.updated_at "
          "WHERE excluded.score > scores.score",
          {board, N(accountId), N(score), N(ScoreBlock(score)), N(now)});
      auto rows = c.Query("SELECT score FROM scores WHERE board = ? AND account_id = ?",
                          {board, N(accountId)});
      // The two statements share no transaction, so a board reset can fall between them. The
      // submitted score then serves as the answer.
      return rows.empty() ? score : rows[0].Int(0);
    });
  }

  // Banned accounts are left out before ranks are given, so they leave no gaps. Of equal scores,
  // the one reached first is listed first.
  std::vector<BoardEntry> TopScores(const std::string& board, int64_t limit) override {
    return Run([&](SqlConnection& c) {
      std::vector<BoardEntry> out;
      auto rows = c.Query(
          "SELECT a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account_id WHERE "
          "s.board = ? AND a.banned = 0 ORDER BY s.score DESC, s.updated_at, s.account_id LIMIT " +
              N(std::clamp<int64_t>(limit, 0, 1000)),
          {board});
      // The rank is the position, and a tie takes the rank of the entry before it: 900, 800, 800,
      // 700 get 1, 2, 2, 4. That agrees with OwnRank, which counts the higher scores and adds one.
      for (size_t i = 0; i < rows.size(); ++i) {
        BoardEntry e{static_cast<int64_t>(i + 1), rows[i].Text(0), rows[i].Int(1)};
        // Equal scores share a rank.
        if (i > 0 && e.score == out.back().score) e.rank = out.back().rank;
        out.push_back(std::move(e));
      }
      return out;
    });
  }

  // Returns nullopt for an account without a score on the board. The account's own ban is not
  // tested, so a banned player still gets a rank among the shown ones.
  std::optional<BoardEntry> OwnRank(const std::string& board, int64_t accountId) override {
    return Run([&](SqlConnection& c) -> std::optional<BoardEntry> {
      auto mine = c.Query(
          "SELECT a.name, s.score FROM scores s JOIN accounts a ON a.id = s.account_id WHERE "
          "s.board = ? AND s.account_id = ?",
          {board, N(accountId)});
      if (mine.empty()) return std::nullopt;
      return BoardEntry{CountAbove(c, board, mine[0].Int(1)) + 1, mine[0].Text(0), mine[0].Int(1)};
    });
  }

  // The counts in score_blocks are not touched here; the delete triggers take the rows off. A
  // board kept by WriteProfile fills again as players save.
  int64_t ResetBoard(const std::string& board) override {
    return Run([&](SqlConnection& c) {
      c.Query("DELETE FROM scores WHERE board = ?", {board});
      return c.Changes();
    });
  }

  // Returns true for the one report that unlocks the achievement, and false for progress short of
  // that or for one already unlocked.
  bool ReportAchievement(int64_t accountId, const std::string& id, int32_t progress,
                         int64_t now) override {
    return Run([&](SqlConnection& c) {
      return InWriteTransaction(c, [&] {
        // With the row certain to exist, both branches can be plain conditional updates.
        c.Query(
            "INSERT INTO achievements (account_id, achievement, progress) VALUES (?, ?, 0) "
            "ON CONFLICT (account_id, achievement) DO NOTHING",
            {N(accountId), id});
        // Anything above 100 is stored as 100. The test for a null unlocked_at makes a repeated
        // report change nothing, so the first unlock time stands.
        if (progress >= 100) {
          c.Query(
              "UPDATE achievements SET progress = 100, unlocked_at = ? WHERE account_id = ? AND "
              "achievement = ? AND unlocked_at IS NULL",
              {N(now), N(accountId), id});
          return c.Changes() > 0;
        }
        // Progress can just rise: 30 reported after 40 leaves 40. As the row starts at 0, a
        // negative value is not stored either.
        c.Query(
            "UPDATE achievements SET progress = ? WHERE account_id = ? AND achievement = ? AND "
            "unlocked_at IS NULL AND progress < ?",
            {N(progress), N(accountId), id, N(progress)});
        return false;
      });
    });
  }

  std::vector<Achievement> ListAchievements(int64_t accountId) override {
    return Run([&](SqlConnection& c) {
      std::vector<Achievement> out;
      for (const auto& r : c.Query("SELECT achievement, progress, unlocked_at FROM achievements "
                                   "WHERE account_id = ? ORDER BY achievement",
                                   {N(accountId)}))
        out.push_back({r.Text(0), static_cast<int32_t>(r.Int(1)), r.Int(2)});
      return out;
    });
  }

  // received_at is left null, which is what marks a gift as waiting.
  void AddGift(int64_t accountId, const Gift& gift, int64_t now) override {
    Run([&](SqlConnection& c) {
      c.Query("INSERT INTO gifts (account_id, code, amount, created_at) VALUES (?, ?, ?, ?)",
              {N(accountId), gift.code, N(gift.amount), N(now)});
      return 0;
    });
  }

  // One statement makes a gift row for each account not banned at this moment and returns their
  // number; accounts created later get none. The casts are there because a bare parameter in a
  // select list gives PostgreSQL no column type to go by.
  int64_t AddGiftToAll(const Gift& gift, int64_t now) override {
    return Run([&](SqlConnection& c) {
      c.Query(
          "INSERT INTO gifts (account_id, code, amount, created_at) SELECT id, CAST(? AS TEXT), "
          "CAST(? AS BIGINT), CAST(? AS BIGINT) FROM accounts WHERE banned = 0",
          {gift.code, N(gift.amount), N(now)});
      return c.Changes();
    });
  }

  // Looks without taking: the gifts stay pending until one of the receive methods marks them.
  std::vector<Gift> PendingGifts(int64_t accountId) override {
    return Run([&](SqlConnection& c) {
      return ToGifts(c.Query(
          "SELECT code, amount FROM gifts WHERE account_id = ? AND received_at IS NULL ORDER BY id",
          {N(accountId)}));
    });
  }

  // Once this has committed, a repeated call no longer finds the gifts, even if the answer got
  // lost on its way. ReceiveGiftsOnce is the form that can be repeated.
  std::vector<Gift> ReceiveGifts(int64_t accountId, int64_t now) override {
    return Run([&](SqlConnection& c) {
      // One statement marks and returns: a concurrent receipt finds nothing left.
      return ToGifts(
          c.Query("UPDATE gifts SET received_at = ? WHERE account_id = ? AND received_at IS NULL "
                  "RETURNING code, amount",
                  {N(now), N(accountId)}));
    });
  }

  // Returns false when the code exists, and leaves that coupon as it was. As Redeem reads them, an
  // expiry of 0 means it does not expire and a max_uses of 0 means no limit. Codes are stored as
  // given, without the case folding names get.
  bool CreateCoupon(const CouponInfo& coupon, int64_t now) override {
    return Run([&](SqlConnection& c) {
      auto rows = c.Query(
          "INSERT INTO coupons (code, items, expires_at, max_uses, created_at) VALUES "
          "(?, ?, ?, ?, ?) ON CONFLICT (code) DO NOTHING RETURNING id",
          {coupon.code, ItemsJson(coupon.items), N(coupon.expiresAt), N(coupon.maxUses), N(now)});
      return !rows.empty();
    });
  }

  std::vector<CouponInfo> ListCoupons() override {
    return Run([&](SqlConnection& c) {
      std::vector<CouponInfo> out;
      // The braces fill CouponInfo by position, so the order of the selected columns has to follow
      // its fields.
      for (const auto& r :
           c.Query("SELECT code, items, expires_at, max_uses, uses FROM coupons ORDER BY id"))
        out.push_back({r.Text(0), ParseItems(r.Text(1)), r.Int(2), r.Int(3), r.Int(4)});
      return out;
    });
  }

  // The commit depends on the outcome because Redeem records the account's use before it tests the
  // limit. Were a used-up result committed, the account would later be told it had already
  // redeemed a coupon it never got.
  CouponResult RedeemCoupon(const std::string& code, int64_t accountId, int64_t now) override {
    return Run([&](SqlConnection& c) {
      return InWriteTransactionIf(
          c, [&] { return Redeem(c, code, accountId, now); }, Granted);
    });
  }

  // Receiving that can be repeated. The first call with a key marks the gifts and keeps the list;
  // a retry with that key gets the same list, even if new gifts have arrived since. Those need a
  // new key.
  std::vector<Gift> ReceiveGiftsOnce(int64_t accountId, const std::string& key,
                                     int64_t now) override {
    return Run([&](SqlConnection& c) {
      return InWriteTransaction(c, [&] {
        if (auto kept = Claim(c, accountId, key, "gifts", now)) return ParseGifts(*kept);
        // Marking the gifts, claiming the key and keeping the reply commit together. If any step
        // fails, the gifts are still pending and the key is free again.
        auto gifts = ToGifts(
            c.Query("UPDATE gifts SET received_at = ? WHERE account_id = ? AND received_at IS "
                    "NULL RETURNING code, amount",
                    {N(now), N(accountId)}));
        KeepReply(c, accountId, key, GiftsJson(gifts));
        return gifts;
      });
    });
  }

  CouponResult RedeemCouponOnce(const std::string& code, int64_t accountId, const std::string& key,
                                int64_t now) override {
    return Run([&](SqlConnection& c) {
      // A refusal changed nothing, so a retry finds the same answer without one kept.
      return InWriteTransactionIf(
          c,
          [&] {
            CouponResult result;
            // A kept answer can be taken as granted, because refusals are not kept: their claim
            // goes away with the rest of the transaction.
            if (auto kept = Claim(c, accountId, key, "coupon", now)) {
              result.outcome = CouponOutcome::Granted;
              result.items = ParseItems(*kept);
              return result;
            }
            result = Redeem(c, code, accountId, now);
            if (Granted(result)) KeepReply(c, accountId, key, ItemsJson(result.items));
            return result;
          },
          Granted);
    });
  }

  // Lists the best players by level or by dungeon result, leaving out banned accounts and those
  // with no result of that kind.
  std::vector<RankRow> TopRanking(Ranking which, int64_t limit) override {
    return Run([&](SqlConnection& c) {
      const std::string lim = N(std::clamp<int64_t>(limit, 0, 1000));
      const std::string sql =
          which == Ranking::Level
              ? "SELECT a.name, p.char_idx, p.rank_lv, p.rank_tier, p.rank_time, p.char_lv, p.sign "
                "FROM profiles p JOIN accounts a ON a.id = p.account_id WHERE a.banned = 0 AND "
                "p.rank_lv > 0 ORDER BY p.rank_lv DESC, p.updated_at, p.account_id LIMIT " +
                    lim
              : "SELECT a.name, p.char_idx, p.rank_lv, p.rank_tier, p.rank_time, p.char_lv, p.sign "
                "FROM profiles p JOIN accounts a ON a.id = p.account_id WHERE a.banned = 0 AND "
                "p.rank_tier > 0 ORDER BY p.rank_tier DESC, p.rank_time, p.updated_at, "
                "p.account_id LIMIT " +
                    lim;
      std::vector<RankRow> out;
      for (const auto& r : c.Query(sql)) {
        RankRow row = ToRankRow(r);
        // The position is the rank unless SameRank finds a tie with the row before, so levels 50,
        // 50, 40 get 1, 1, 3. The update time orders tied rows in the list but does not separate
        // their ranks.
        row.rank = static_cast<int64_t>(out.size()) + 1;
        if (!out.empty() && SameRank(which, out.back().profile, row.profile))
          row.rank = out.back().rank;
        out.push_back(std::move(row));
      }
      return out;
    });
  }

  // Returns nullopt for an account without a profile. The rank is worked out from the score boards
  // and not from the profiles table, which spares counting all the profiles above.
  std::optional<RankRow> OwnRanking(Ranking which, int64_t accountId) override {
    return Run([&](SqlConnection& c) -> std::optional<RankRow> {
      auto rows = c.Query(
          "SELECT a.name, p.char_idx, p.rank_lv, p.rank_tier, p.rank_time, p.char_lv, p.sign "
          "FROM profiles p JOIN accounts a ON a.id = p.account_id WHERE p.account_id = ?",
          {N(accountId)});
      if (rows.empty()) return std::nullopt;
      RankRow row = ToRankRow(rows[0]);
      const Profile& p = row.profile;
      // The level board mirrors the level ranking, the dragon-slayer board the dungeon one
      // (tier first, then the shorter time), so their blocks give the rank.
      if (which == Ranking::Level) {
        // WriteProfile keeps no score for a level of 0 or less, so such a player is compared as 0
        // and comes after everyone shown on the board. The board name has to be the one
        // kProfileBoards pairs with rankLv.
        row.rank = CountAbove(c, "board_best_level", std::max(p.rankLv, 0)) + 1;
      } else {
        // DungeonScore has to be the same function WriteProfile stored the board with, or the
        // comparison would mix two scales.
        row.rank = CountAbove(c, "board_dragon_slayer", DungeonScore(p.rankTier, p.rankTime)) + 1;
      }
      return row;
    });
  }

 private:
  void Migrate(const std::string& target) {
    auto c = pool_.Acquire();
    const bool pg = c->dialect() == Dialect::Postgres;
    // A SQLite file with tables but none of ours is some other program's (the game's own
    // preferences, say): adding the server's tables to it would damage it.
    if (!pg) {
      // SUM adds up the comparison as 0 or 1, and COALESCE covers a new file, where there is
      // nothing to sum. The underscore in sqlite_ is escaped because LIKE takes it as any
      // character. A new file gives 0 and 0 and passes, three foreign tables give 3 and 0 and are
      // refused.
      auto rows = c->Query(
          "SELECT COUNT(*), COALESCE(SUM(name = 'schema_migrations'), 0) FROM sqlite_master "
          "WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
      if (rows[0].Int(0) > 0 && rows[0].Int(1) == 0)
        throw std::runtime_error(target +
                                 " is not a murkhold-server database (it holds other tables); "
                                 "name a new file or the server's own");
    }
    // The table has to exist before its highest version can be read. IF NOT EXISTS makes this
    // harmless on later starts.
    c->Script(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "applied_at BIGINT NOT NULL)");
    // The missing versions are applied in one transaction. Both engines can roll back schema
    // changes, so a failure halfway leaves the database at its old version.
    InWriteTransaction(*c, [&] {
      // Several processes starting at once: one migrates, the others wait and find it done.
      if (pg) c->Query("SELECT pg_advisory_xact_lock(7461)");
      // Read after the lock is held: a process that waited then sees the versions the other one
      // recorded and skips them.
      auto rows = c->Query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
      const int have = static_cast<int>(rows[0].Int(0));
      // `have` is read once and the entries run in the order listed: a database at 3 gets 4, then
      // 5. A new entry needs a higher number than those before it, or databases already past that
      // number would skip it.
      for (const Migration& m : kMigrations) {
        if (m.version <= have) continue;
        c->Script(pg && m.postgres ? m.postgres : m.sqlite);
        if (m.then) m.then(*c);
        c->Query("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
                 {N(m.version), N(static_cast<int64_t>(std::time(nullptr)))});
      }
    });
  }

  // Puts tier and time into one number that sorts higher for a higher tier, then for a shorter
  // time: tier 3 with time 250 gives 30000 - 250 + 600 = 30350. The tier decides as long as two
  // times differ by less than 10000. Without a tier the score is 0, which WriteProfile takes as no
  // entry.
  static int64_t DungeonScore(int32_t tier, int32_t time) {
    return tier > 0 ? 10000LL * tier - time + 600 : 0;
  }

  // Shown accounts with a higher score on the board: the counted blocks above, the scores above
  // in the same block, less the closed accounts above (few, and found by their own index).
  static int64_t CountAbove(SqlConnection& c, const std::string& board, int64_t score) {
    // The block splits the count in two: higher blocks are summed from their counters, and just
    // this one is searched row by row.
    const int64_t block = ScoreBlock(score);
    // With 120 scores in higher blocks, 5 higher ones in the same block and 2 banned accounts
    // above, the result is 120 + 5 - 2 = 123, so the rank is 124. The upper bound on the second
    // part keeps scores of higher blocks from being counted twice. The subtraction is needed
    // because the triggers count scores of banned accounts as well.
    auto rows = c.Query(
        "SELECT (SELECT COALESCE(SUM(n), 0) FROM score_blocks WHERE board = ? AND block > ?) + "
        "(SELECT COUNT(*) FROM scores WHERE board = ? AND score > ? AND score <= ?) - "
        "(SELECT COUNT(*) FROM accounts a JOIN scores s ON s.account_id = a.id AND s.board = ? "
        "WHERE a.banned = 1 AND s.score > ?)",
        {board, N(block), board, N(score), N(BlockTop(block)), board, N(score)});
    return rows.empty() ? 0 : rows[0].Int(0);
  }

  // Doubles go to the database as text with six decimals, which keeps microseconds in a time given
  // in seconds. A rate below half a millionth would round to 0.
  static std::string Real(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
  }

  // The count at which waiting begins: attempts 1 to 4 set no wait, the fifth sets the first one.
  static constexpr int64_t kFreeAttempts = 5;
  static constexpr int64_t kLongestWait = 60;
  // In seconds, like the times it is compared with.
  static constexpr int64_t kAttemptsForgottenAfter = 15 * 60;

  // 0 for the first few attempts, then 2, 4, 8 ... seconds up to a minute. Times are whole
  // seconds: the shortest wait is two, so that it is never over within the same second.
  static int64_t AttemptDelay(int64_t attempts) {
    if (attempts < kFreeAttempts) return 0;
    // Attempt 5 gives 2 << 0 = 2 seconds, attempt 8 gives 16, and attempt 10 would give 64 and is
    // held to 60. Limiting the shift to 10 keeps it defined for large counts; 2 << 10 is 2048,
    // already far beyond the longest wait.
    return std::min<int64_t>(kLongestWait,
                             int64_t{2} << std::min<int64_t>(attempts - kFreeAttempts, 10));
  }

  // Expects id, name, banned and created_at as the first four columns. The password hash stays
  // empty unless the caller sets it.
  static Account ToAccount(const SqlRow& r) {
    Account a;
    a.id = r.Int(0);
    a.name = r.Text(1);
    a.banned = r.Int(2) != 0;
    a.createdAt = r.Int(3);
    return a;
  }

  // Reads six columns by position. Without data the second one is skipped but still has to be in
  // the SELECT, or the later ones would shift.
  static SavedFile ToSave(const SqlRow& r, bool withData) {
    SavedFile f;
    f.name = r.Text(0);
    if (withData) f.data = r.Text(1);
    f.playedMs = r.Int(2);
    f.description = r.Text(3);
    f.revision = r.Int(4);
    f.savedAt = r.Int(5);
    return f;
  }

  static std::vector<Gift> ToGifts(const std::vector<SqlRow>& rows) {
    std::vector<Gift> out;
    for (const auto& r : rows) out.push_back({r.Text(0), r.Int(1)});
    return out;
  }

  // The three ranking queries have to select the same seven columns in this order. The rank is
  // left for the caller to set.
  static RankRow ToRankRow(const SqlRow& r) {
    RankRow row;
    row.name = r.Text(0);
    row.profile.charIdx = static_cast<int32_t>(r.Int(1));
    row.profile.rankLv = static_cast<int32_t>(r.Int(2));
    row.profile.rankTier = static_cast<int32_t>(r.Int(3));
    row.profile.rankTime = static_cast<int32_t>(r.Int(4));
    row.profile.charLv = ParseCharLv(r.Text(5));
    row.profile.sign = r.Text(6);
    return row;
  }

  // Decides ties for TopRanking on the values that make up the rank, leaving out the update time.
  static bool SameRank(Ranking which, const Profile& a, const Profile& b) {
    if (which == Ranking::Level) return a.rankLv == b.rankLv;
    return a.rankTier == b.rankTier && a.rankTime == b.rankTime;
  }

  // Has to run in a transaction that is undone unless the result is Granted, since a use may be
  // recorded before the refusal is known. An unknown code returns the outcome a fresh CouponResult
  // holds.
  static CouponResult Redeem(SqlConnection& c, const std::string& code, int64_t accountId,
                             int64_t now) {
    CouponResult result;
    auto rows = c.Query("SELECT id, expires_at, items FROM coupons WHERE code = ?", {code});
    if (rows.empty()) return result;
    const std::string id = rows[0].Text(0);
    const int64_t expires = rows[0].Int(1);
    // 0 stands for no expiry. Otherwise the coupon ends at the stated second itself: one that
    // expires at 1000 is refused at 1000.
    if (expires != 0 && expires <= now) {
      result.outcome = CouponOutcome::Expired;
      return result;
    }
    // The primary key on coupon and account allows one use per account. Testing this before the
    // limit means that a player who has redeemed a coupon hears so, even when it has since been
    // used up.
    c.Query(
        "INSERT INTO coupon_uses (coupon_id, account_id, used_at) VALUES (?, ?, ?) "
        "ON CONFLICT (coupon_id, account_id) DO NOTHING",
        {id, N(accountId), N(now)});
    if (c.Changes() == 0) {
      result.outcome = CouponOutcome::AlreadyUsed;
      return result;
    }
    // Test and increment are one statement, so simultaneous redemptions cannot exceed the limit.
    // With max_uses 100 and uses 99 the update succeeds and makes it 100; the next finds 100 < 100
    // false and changes nothing.
    c.Query("UPDATE coupons SET uses = uses + 1 WHERE id = ? AND (max_uses = 0 OR uses < max_uses)",
            {id});
    if (c.Changes() == 0) {
      result.outcome = CouponOutcome::UsedUp;
      return result;
    }
    result.outcome = CouponOutcome::Granted;
    result.items = ParseItems(rows[0].Text(2));
    return result;
  }

  // Inside a write transaction: the answer kept for (account, key), or nullopt when this call
  // has claimed the key and does the work. A concurrent call with the same key waits on the
  // claim's row until this transaction ends. Old answers of the account are let go here.
  static std::optional<std::string> Claim(SqlConnection& c, int64_t accountId,
                                          const std::string& key, const char* route, int64_t now) {
    // Comes before the claim, so a key older than the keeping time counts as new and its request
    // is carried out again.
    c.Query("DELETE FROM replies WHERE account_id = ? AND created_at < ?",
            {N(accountId), N(now - kReplyKeepSeconds)});
    // The body stays empty until KeepReply fills it. Both happen in one transaction, so other
    // connections see the row with its answer or not at all.
    c.Query(
        "INSERT INTO replies (account_id, request_key, route, body, created_at) VALUES "
        "(?, ?, ?, '', ?) ON CONFLICT (account_id, request_key) DO NOTHING",
        {N(accountId), key, route, N(now)});
    // An inserted row means the key was free and now belongs to this call.
    if (c.Changes() != 0) return std::nullopt;
    auto rows = c.Query("SELECT route, body FROM replies WHERE account_id = ? AND request_key = ?",
                        {N(accountId), key});
    // The key was used before, but for another kind of request, whose stored body would be read in
    // the wrong format. Such a reuse is an error, not a retry.
    if (rows.empty() || rows[0].Text(0) != route) throw KeyReused();
    return rows[0].Text(1);
  }

  // Has to run in the transaction in which Claim returned nullopt, since it fills the row that
  // claim inserted.
  static void KeepReply(SqlConnection& c, int64_t accountId, const std::string& key,
                        const std::string& body) {
    c.Query("UPDATE replies SET body = ? WHERE account_id = ? AND request_key = ?",
            {body, N(accountId), key});
  }

  // Replaces the account's profile and brings its boards into line. PutSave calls it inside its
  // transaction, so that save, profile and boards change together.
  static void WriteProfile(SqlConnection& c, int64_t accountId, const Profile& p, int64_t now) {
    c.Query(
        "INSERT INTO profiles (account_id, char_idx, rank_lv, rank_tier, rank_time, char_lv, sign, "
        "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id) DO UPDATE SET "
        "char_idx = excluded.char_idx, rank_lv = excluded.rank_lv, rank_tier = excluded.rank_tier, "
        "rank_time = excluded.rank_time, char_lv = excluded.char_lv, sign = excluded.sign, "
        "updated_at = excluded.updated_at",
        {N(accountId), N(p.charIdx), N(p.rankLv), N(p.rankTier), N(p.rankTime),
         CharLvText(p.charLv), p.sign, N(now)});
    // The level boards follow the saved record, up or down (a restore may lower them).
    const int64_t values[6] = {p.rankLv,    p.charLv[0], p.charLv[1],
                               p.charLv[2], p.charLv[3], DungeonScore(p.rankTier, p.rankTime)};
    // The values pair with kProfileBoards by index, so the array has to list them in the same
    // order and hold at least as many.
    for (size_t k = 0; k < kProfileBoards.size(); ++k) {
      // Without a positive value the player leaves the board, and the delete trigger lowers the
      // block's count.
      if (values[k] <= 0) {
        c.Query("DELETE FROM scores WHERE board = ? AND account_id = ?",
                {kProfileBoards[k], N(accountId)});
        continue;
      }
      // Unlike SubmitScore, this takes any different value, lower ones included. An unchanged
      // value writes nothing, so updated_at keeps the player's place among equal scores through
      // later saves.
      c.Query(
          "INSERT INTO scores (board, account_id, score, block, updated_at) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score, "
          "block = excluded.block, updated_at = excluded.updated_at "
          "WHERE excluded.score <> scores.score",
          {kProfileBoards[k], N(accountId), N(values[k]), N(ScoreBlock(values[k])), N(now)});
    }
  }

  // 1 MiB, or 1,048,576 bytes; with less than this free, Healthy answers false.
  static constexpr uint64_t kLeastFreeBytes = 1 << 20;

  // Declared ahead of folder_, whose initializer asks the pool for its dialect.
  SqlPool pool_;
  // Milliseconds on the steady clock; 0 means a write probe is due at once.
  std::atomic<int64_t> nextWriteProbe_{0};
  // The outcome of the last write probe, shared by all callers of Healthy.
  std::atomic<bool> writable_{false};
  std::string folder_;  // of the SQLite file, whose disk must have room
};

}  // namespace

// The prefix of the target picks the engine. A PostgreSQL URL is passed on whole; anything else is
// taken as a SQLite path, with or without "sqlite:" in front.
std::unique_ptr<Store> OpenStore(const std::string& target, size_t connections) {
  if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
    return std::make_unique<SqlStore>(&OpenPostgres, target, connections);
  // The prefix is 7 characters long: "sqlite:data.db" becomes "data.db", and "sqlite::memory:"
  // becomes ":memory:", the form the constructor compares with.
  std::string path = target.rfind("sqlite:", 0) == 0 ? target.substr(7) : target;
  return std::make_unique<SqlStore>(&OpenSqlite, path, connections);
}

}  // namespace mk::server
