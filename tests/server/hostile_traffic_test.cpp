// The real server under the traffic of an attacker and of bad luck: sign-in floods, guesses at
// one account from many addresses, weak passwords, saved records the game cannot produce, a
// database that restarts, and what one backend keeps that the other would cut.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "common/temp_dir.h"
#include "raw_http.h"
#include "server/security.h"
#include "server/sql.h"
#include "server/store.h"
#include "server_process.h"

namespace mk {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

json Body(const test::RawAnswer& a) { return json::parse(a.body, nullptr, false); }

std::string Credentials(const std::string& name, const std::string& password) {
  return json{{"name", name}, {"password", password}}.dump();
}

// Registers and returns {token, deviceKey}.
std::pair<std::string, std::string> Register(int port, const std::string& name,
                                             const std::string& password = "correct horse saddle") {
  auto a = test::RawHttp(port, "POST", "/v1/accounts", Credentials(name, password));
  EXPECT_EQ(a.status, 201) << a.body;
  json b = Body(a);
  return {b.value("token", ""), b.value("deviceKey", "")};
}

std::string Bearer(const std::string& token) { return "Authorization: Bearer " + token; }

// Where a case must hold on both backends: SQLite always, PostgreSQL under with_postgres.sh.
class HostileTraffic : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      const char* url = std::getenv("MURKHOLD_TEST_PG");
      if (!url || !*url)
        GTEST_SKIP() << "no PostgreSQL here; ctest runs this under with_postgres.sh";
      db_ = url;
      server::OpenPostgres(db_)->Script("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    }
  }

  std::unique_ptr<test::ServerProcess> Start(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--rate-ip", "0", "--rate-account", "0", "--rate-auth", "0"});
    return std::make_unique<test::ServerProcess>(dir_.path() / ("srv" + std::to_string(++n_)), args,
                                                 db_);
  }

  test::TempDir dir_{"mk-hostile"};
  std::string db_;  // empty: SQLite in the server's folder
  int n_ = 0;
};

// A flood of sign-ins, far more than can be hashed at once, holds only a few request threads:
// the rest are told to come back at once, and every other route keeps answering.
TEST_P(HostileTraffic, ASignInFloodLeavesOtherRoutesAnswering) {
  auto server = Start({"--threads", "16", "--hash-workers", "1", "--hash-queue", "2"});
  const int port = server->port();
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0}, withRetryAfter{0}, unanswered{0};
  std::vector<std::thread> flood;
  for (int k = 0; k < 40; ++k) {
    flood.emplace_back([&, k] {
      for (int n = 0; !stop; ++n) {
        auto a = test::RawHttp(port, "POST", "/v1/sessions",
                               Credentials("Flood" + std::to_string(k) + "x" + std::to_string(n),
                                           "not a password of anyone"));
        if (a.status == 503) {
          ++refused;
          if (!a.Header("Retry-After").empty()) ++withRetryAfter;
        } else if (a.status != 401) {
          ++unanswered;
        }
      }
    });
  }
  std::this_thread::sleep_for(200ms);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(test::RawHttp(port, "GET", "/v1/health", "", {}, 1s).status, 200) << k;
    EXPECT_EQ(test::RawHttp(port, "GET", "/v1/boards/board_combo", "", {}, 1s).status, 200) << k;
  }
  stop = true;
  for (auto& t : flood) t.join();
  EXPECT_GT(refused.load(), 0);
  EXPECT_EQ(withRetryAfter.load(), refused.load());
  EXPECT_EQ(unanswered.load(), 0);
}

// Guesses at one name from many addresses wait longer and longer, the same for a name that
// exists and one that does not; the account's own device is never held back.
TEST_P(HostileTraffic, WrongPasswordsOnOneNameWaitLongerFromAnyAddress) {
  auto server = Start({"--trust-proxy"});
  const int port = server->port();
  const auto [token, deviceKey] = Register(port, "Besieged");
  ASSERT_EQ(deviceKey.size(), 64u);

  auto guess = [&](const std::string& name, int from, const std::string& password,
                   const std::string& key = "") {
    json body = {{"name", name}, {"password", password}};
    if (!key.empty()) body["deviceKey"] = key;
    return test::RawHttp(port, "POST", "/v1/sessions", body.dump(),
                         {"X-Forwarded-For: 203.0.113." + std::to_string(from)});
  };
  // A name that exists and one that does not answer alike.
  for (const char* name : {"Nobodyhome", "Besieged"}) {
    std::vector<int> statuses;
    for (int k = 0; k < 7; ++k)
      statuses.push_back(guess(name, k, "wrong guess " + std::to_string(k)).status);
    EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401, 401, 401, 429, 429})) << name;
  }
  // Straight after, while held back: not even the right password is tried (a guess would
  // tell), and a forged device key does not help.
  auto held = guess("Besieged", 50, "correct horse saddle");
  EXPECT_EQ(held.status, 429);
  EXPECT_EQ(Body(held).value("error", ""), "sign_in_delayed");
  const int wait = std::atoi(held.Header("Retry-After").c_str());
  EXPECT_GE(wait, 1);
  EXPECT_LE(wait, 60);
  EXPECT_EQ(guess("Besieged", 52, "correct horse saddle", std::string(64, 'a')).status, 429);
  // The player's device signs in all the same.
  EXPECT_EQ(guess("Besieged", 51, "correct horse saddle", deviceKey).status, 200);
  // Once the wait is over the right password signs in, and the count starts again.
  std::this_thread::sleep_for(std::chrono::seconds(wait) + 100ms);
  EXPECT_EQ(guess("Besieged", 53, "correct horse saddle").status, 200);
  EXPECT_EQ(guess("Besieged", 54, "wrong again").status, 401);
}

TEST_P(HostileTraffic, ANulInADescriptionIsRefusedAlike) {
  auto server = Start();
  const auto [token, key] = Register(server->port(), "Nulled");
  const std::string nul =
      json{{"data", "{}"}, {"playedTimeMs", 5}, {"description", std::string("saved\0here", 10)}}
          .dump();
  auto a = test::RawHttp(server->port(), "PUT", "/v1/saves/QmkSlot1", nul, {Bearer(token)});
  EXPECT_EQ(a.status, 400);
  EXPECT_EQ(Body(a).value("error", ""), "bad_field");
  // A NUL inside a record's text (escaped in the record's JSON) is refused as well.
  const std::string sign = json{{"data", R"({"SIGN":"a\u0000b"})"}, {"playedTimeMs", 5}}.dump();
  EXPECT_EQ(
      test::RawHttp(server->port(), "PUT", "/v1/saves/QmkCommon", sign, {Bearer(token)}).status,
      422);
  auto stored = test::RawHttp(server->port(), "GET", "/v1/saves/QmkSlot1", "", {Bearer(token)});
  EXPECT_EQ(Body(stored).value("revision", -1), 0) << "nothing was stored";
}

// Signing out everywhere ends every device's token; a new sign-in works again.
TEST_P(HostileTraffic, SignOutEndsEveryDevice) {
  auto server = Start();
  const int port = server->port();
  const auto [first, key] = Register(port, "Twodevice");
  auto second = Body(test::RawHttp(port, "POST", "/v1/sessions",
                                   Credentials("Twodevice", "correct horse saddle")))
                    .value("token", "");
  ASSERT_EQ(test::RawHttp(port, "GET", "/v1/me", "", {Bearer(second)}).status, 200);
  EXPECT_EQ(test::RawHttp(port, "DELETE", "/v1/sessions", "", {Bearer(first)}).status, 204);
  EXPECT_EQ(test::RawHttp(port, "GET", "/v1/me", "", {Bearer(first)}).status, 401);
  EXPECT_EQ(test::RawHttp(port, "GET", "/v1/me", "", {Bearer(second)}).status, 401);
  EXPECT_EQ(
      test::RawHttp(port, "POST", "/v1/sessions", Credentials("Twodevice", "correct horse saddle"))
          .status,
      200);
}

// Two processes on one database share the sign-in limit of an address.
TEST_P(HostileTraffic, ProcessesShareTheSignInLimit) {
  // The suite's servers run without limits; these two keep the sign-in one on.
  const std::vector<std::string> limit = {"--rate-auth", "0.01/3"};
  test::ServerProcess one(dir_.path() / "one", limit, db_);
  const std::string shared =
      db_.empty() ? (dir_.path() / "one" / "murkhold-server.db").string() : db_;
  test::ServerProcess two(dir_.path() / "two", limit, shared);
  std::vector<int> statuses;
  for (int k = 0; k < 6; ++k) {
    const int port = k % 2 ? two.port() : one.port();
    statuses.push_back(test::RawHttp(port, "POST", "/v1/sessions",
                                     Credentials("Sharer" + std::to_string(k), "whatever it is"))
                           .status);
  }
  EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401, 429, 429, 429}));
}

std::vector<std::string> Backends() {
  std::vector<std::string> out = {"sqlite"};
  if (const char* url = std::getenv("MURKHOLD_TEST_PG"); url && *url) out.push_back("postgres");
  return out;
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileTraffic, ::testing::ValuesIn(Backends()),
                         [](const auto& info) {
                           return info.param == "postgres" ? std::string("Postgres")
                                                           : std::string("Sqlite");
                         });

// A load balancer routes on health: after the database restarts it must come back by itself,
// with no other request to clear the broken pooled connections.
TEST(ServerHealth, ComesBackAfterTheDatabaseRestartsOnPostgres) {
  const char* db = std::getenv("MURKHOLD_TEST_PG");
  const char* restart = std::getenv("MURKHOLD_TEST_PG_RESTART");
  if (!db || !*db || !restart) GTEST_SKIP() << "ctest runs this under with_postgres.sh";
  server::OpenPostgres(db)->Script("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
  test::TempDir dir("mk-health");
  auto server = std::make_unique<test::ServerProcess>(
      dir.path(), std::vector<std::string>{"--db-connections", "4"}, db);
  const int port = server->port();
  // Fill the pool with connections that the restart will break.
  std::vector<std::thread> warm;
  for (int k = 0; k < 4; ++k)
    warm.emplace_back([&] { test::RawHttp(port, "GET", "/v1/boards/board_combo"); });
  for (auto& t : warm) t.join();
  ASSERT_EQ(test::RawHttp(port, "GET", "/v1/health").status, 200);
  ASSERT_EQ(std::system(restart), 0);
  int status = 0;
  for (int k = 0; k < 50 && status != 200; ++k) {
    status = test::RawHttp(port, "GET", "/v1/health").status;
    if (status != 200) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(status, 200);
  EXPECT_EQ(test::RawHttp(port, "GET", "/v1/boards/board_combo").status, 200);
}

// New passwords: long enough, no control characters, not a common one. Old accounts whose
// password would now be refused still sign in.
TEST(ServerPasswords, CommonPasswordsAreRefusedAndOldOnesStillSignIn) {
  test::TempDir dir("mk-passwords");
  server::InitSecurity();
  {
    auto store = server::OpenStore((dir.path() / "murkhold-server.db").string(), 1);
    ASSERT_TRUE(store->CreateAccount("Oldtimer", server::HashPassword("password"), 1));
  }
  test::ServerProcess server(dir.path(), {"--rate-auth", "0"});
  struct Case {
    std::string password;
    int status;
  } cases[] = {
      {"12345678", 400},
      {"password", 400},
      {std::string(8, '\0'), 400},
      {"qwertyuiop", 400},
      {"iloveyou", 400},
      {"short", 400},
      {"abcdefgh", 400},
      {"tab\there and there", 400},
      {"correct horse saddle", 201},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto a = test::RawHttp(server.port(), "POST", "/v1/accounts",
                           Credentials("Newbie" + std::to_string(++n), c.password));
    EXPECT_EQ(a.status, c.status) << json(c.password).dump();
    if (c.status == 400) {
      EXPECT_EQ(Body(a).value("error", ""), "bad_password");
    }
  }
  EXPECT_EQ(
      test::RawHttp(server.port(), "POST", "/v1/sessions", Credentials("Oldtimer", "password"))
          .status,
      200);
}

// Saved records feed the boards: what the game's rules cannot produce is refused with the
// field named, and nothing is stored.
TEST(ServerRecords, ImpossibleRecordsAreRefused) {
  test::TempDir dir("mk-records");
  test::ServerProcess server(dir.path(),
                             {"--rate-auth", "0", "--rate-ip", "0", "--rate-account", "0"});
  const auto [token, key] = Register(server.port(), "Boundless");
  struct Case {
    const char* file;
    std::string data;
    int64_t playedMs;
    int status;
    const char* says;  // part of the error message
  } cases[] = {
      {"QmkCommon", R"({"RANK_LV":2147483647})", 1, 422, "RANK_LV"},
      {"QmkCommon", R"({"RANK_TIER":51})", 1, 422, "RANK_TIER"},
      {"QmkCommon", R"({"RANK_TIER":50,"RANK_TIME":35,"RANK_LV":569254})", 1, 200, ""},
      {"QmkCommon", R"({"RANK_TIME":601})", 1, 422, "RANK_TIME"},
      {"QmkCommon", R"({"RANK_TIME":-1})", 1, 422, "RANK_TIME"},
      {"QmkCommon", R"({"CHAR_LV":[1,2,3,2147483647]})", 1, 422, "CHAR_LV"},
      {"QmkCommon", R"({"CHAR_LV":[1,2,3,4,5]})", 1, 422, "CHAR_LV"},
      {"QmkCommon", R"({"MURKHOLD_TIMERECORD":[100,700]})", 1, 422, "MURKHOLD_TIMERECORD"},
      {"QmkCommon", R"({"WORLDRANK_TIER":396})", 1, 422, "WORLDRANK_TIER"},
      {"QmkSlot1", R"({"LV":569255})", 1, 422, "LV"},
      {"QmkSlot1", R"({"LV":99})", 86'399'999, 200, ""},
      {"QmkSlot2", R"({"LV":1})", 86'400'000, 422, "playedTimeMs"},
      {"QmkSlot2", R"({"LV":1})", INT64_MAX, 422, "playedTimeMs"},
      {"QmLastSave", "99/99/9999 99:99:99", 1, 422, "date"},
      {"QmLastSave", "31/02/2026 10:00:00", 1, 422, "date"},
      {"QmLastSave", "01/01/9999 00:00:00", 1, 422, "not yet"},
      {"QmLastSave", "29/02/2024 23:59:59", 1, 200, ""},
  };
  for (const Case& c : cases) {
    auto a =
        test::RawHttp(server.port(), "PUT", std::string("/v1/saves/") + c.file,
                      json{{"data", c.data}, {"playedTimeMs", c.playedMs}}.dump(), {Bearer(token)});
    EXPECT_EQ(a.status, c.status) << c.file << " " << c.data << " " << a.body;
    if (c.status != 200) {
      EXPECT_NE(Body(a).value("message", "").find(c.says), std::string::npos) << a.body;
    }
  }
  // The board shows the one record that was accepted, not the refused ones.
  auto board = Body(test::RawHttp(server.port(), "GET", "/v1/boards/board_best_level"));
  ASSERT_EQ(board["entries"].size(), 1u);
  EXPECT_EQ(board["entries"][0].value("score", 0), 569254);
  auto slot = Body(test::RawHttp(server.port(), "GET", "/v1/saves/QmkSlot2", "", {Bearer(token)}));
  EXPECT_EQ(slot.value("revision", -1), 0);
}

}  // namespace
}  // namespace mk
