// A player's own rank on a board of many scores, on PostgreSQL: fills a board with N scores
// (default 1,000,000), then times OwnRank for random players and prints p50/p99. Two boards:
// scores spread over the world boss's range, and levels with many ties.
//   with_postgres.sh rank_bench [N]   (MURKHOLD_TEST_PG names the database; it is emptied)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "server/score_blocks.h"
#include "server/sql.h"
#include "server/store.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mk::server;
  const char* url = std::getenv("MURKHOLD_TEST_PG");
  if (!url || !*url) {
    std::fprintf(stderr, "rank_bench: run it under tests/server/with_postgres.sh\n");
    return 2;
  }
  const int64_t n = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
  OpenPostgres(url)->Script("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
  auto store = OpenStore(url, 2);
  auto c = OpenPostgres(url);
  c->Script("SET statement_timeout = 0");
  const auto fill0 = Clock::now();
  c->Script(
      "INSERT INTO accounts (name, name_key, password_hash, created_at) SELECT 'r' || g, "
      "'r' || g, 'x', 0 FROM generate_series(1, " +
      std::to_string(n) + ") g");
  struct Board {
    const char* name;
    const char* score;  // SQL over random()
  } boards[] = {
      {"board_world_boss", "(random() * 3950000)::bigint + 1"},
      {"board_best_level", "(power(random(), 2) * 300)::bigint + 1"},
  };
  // Counted once at the end, as the migration does: a million trigger updates of the same few
  // rows in one transaction would each walk the row's earlier versions.
  c->Script("SET session_replication_role = replica");
  for (const Board& b : boards)
    c->Script(std::string("INSERT INTO scores (board, account_id, score, block, updated_at) "
                          "SELECT '") +
              b.name + "', id, s, " + ScoreBlockSql("s") + ", 0 FROM (SELECT id, " + b.score +
              " AS s FROM accounts) t");
  c->Script(
      "SET session_replication_role = origin; DELETE FROM score_blocks; INSERT INTO score_blocks "
      "(board, block, n) SELECT board, block, COUNT(*) FROM scores GROUP BY board, block");
  c->Script("ANALYZE");
  std::printf("filled %lld accounts on %zu boards in %.1f s\n", static_cast<long long>(n),
              std::size(boards), std::chrono::duration<double>(Clock::now() - fill0).count());

  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int64_t> pick(1, n);
  int status = 0;
  for (const Board& b : boards) {
    std::vector<double> ms;
    for (int k = 0; k < 2000; ++k) {
      const int64_t id = pick(rng);
      const auto t0 = Clock::now();
      auto own = store->OwnRank(b.name, id);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      if (k < 20 && own) {
        // The slow count it replaces, as a check.
        auto rows = c->Query("SELECT COUNT(*) FROM scores WHERE board = ? AND score > ?",
                             {b.name, std::to_string(own->score)});
        if (rows[0].Int(0) + 1 != own->rank) {
          std::fprintf(stderr, "wrong rank on %s: %lld, counted %lld\n", b.name,
                       static_cast<long long>(own->rank),
                       static_cast<long long>(rows[0].Int(0) + 1));
          status = 1;
        }
      }
    }
    std::printf("%s: own rank p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", b.name, Percentile(ms, 0.5),
                Percentile(ms, 0.99), Percentile(ms, 1.0));
  }
  return status;
}
