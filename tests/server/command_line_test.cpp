// murkhold-server's command line and config file: every bad value is refused with a clear
// message and exit 2 before anything is opened or bound.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "server/server_settings.h"

namespace mk::server {
namespace {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome RunServer(const std::vector<std::string>& args) {
  std::string command = "timeout 20 " + Quote(MURKHOLD_SERVER_BIN);
  for (const auto& a : args) command += " " + Quote(a);
  command += " 2>&1 </dev/null";
  Outcome out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 512> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.output.append(buf.data(), n);
  const int status = pclose(p);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

struct Case {
  std::vector<std::string> args;  // after the storage option
  int status;
  std::string says;
};

TEST(ServerCommandLine, BadServingOptionsAreRefused) {
  test::TempDir dir;
  const std::vector<Case> cases = {
      {{"--port", "abc"}, 2, "--port takes a whole number from 0 to 65535, not \"abc\""},
      {{"--port", "99999"}, 2, "not \"99999\""},
      {{"--port", "-1"}, 2, "not \"-1\""},
      {{"--port=80x"}, 2, "not \"80x\""},
      {{"--threads", "0"}, 2, "--threads takes a whole number from 1"},
      {{"--max-body", "-1"}, 2, "--max-body takes a whole number from 1"},
      {{"--db-connections", "5000"}, 2, "--db-connections takes"},
      {{"--rate-ip", "fast"}, 2, "--rate-ip takes RATE/BURST"},
      {{"--rate-auth", "nan"}, 2, "--rate-auth takes RATE/BURST"},
      {{"--port"}, 2, "--port needs a value"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"--bogus", "1"}, 2, "unknown option --bogus"},
      {{"--trust-proxy=yes"}, 2, "--trust-proxy is a switch"},
      {{"--tls-cert", "c.pem"}, 2, "--tls-cert and --tls-key go together"},
      {{"--tls-cert", (dir.path() / "none.pem").string(), "--tls-key",
        (dir.path() / "none.key").string()},
       2,
       "cannot read --tls-cert " + (dir.path() / "none.pem").string() +
           ": No such file or directory"},
      {{"--config", (dir.path() / "absent.conf").string()}, 2, "cannot read config file"},
      {{"--version"}, 0, "murkhold-server "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", (dir.path() / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome out = RunServer(args);
    EXPECT_EQ(out.status, c.status) << c.args[0] << ": " << out.output;
    EXPECT_NE(out.output.find(c.says), std::string::npos) << c.args[0] << ": " << out.output;
  }
  // Refused before the storage was touched.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "murkhold-server.db"));
}

TEST(ServerCommandLine, BadCouponsAreRefused) {
  test::TempDir dir;
  const std::vector<std::string> admin = {"admin", "--data-dir", dir.path().string()};
  const std::vector<Case> cases = {
      {{"--items", "RBY:1", "--expires", "2026-02-30"},
       2,
       "--expires takes a date YYYY-MM-DD, not 2026-02-30"},
      {{"--items", "RBY:1", "--expires", "2030-13-01"}, 2, "takes a date"},
      {{"--items", "RBY:1", "--expires", "2030-01-01x"}, 2, "takes a date"},
      {{"--items", "RBY:1", "--expires", "2020-06-01"}, 2, "--expires 2020-06-01 is already past"},
      {{"--items", "RBY:1,LEG:2,RBY:3"}, 2, "RBY is given twice in --items"},
      {{"--items", "RBY:1", "--colour"}, 2, "unknown option --colour"},
      {{"--items"}, 2, "--items needs a value"},
      // A real leap day is a day.
      {{"--items", "RBY:1", "--expires", "2096-02-29"}, 0, "expires 2096-02-29 23:59"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = admin;
    args.insert(args.end(), {"coupon-create", "LUNAR2096"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome out = RunServer(args);
    EXPECT_EQ(out.status, c.status) << c.args.back() << ": " << out.output;
    EXPECT_NE(out.output.find(c.says), std::string::npos) << c.args.back() << ": " << out.output;
  }
  std::vector<std::string> list = admin;
  list.push_back("coupons");
  const Outcome coupons = RunServer(list);
  EXPECT_EQ(coupons.output.find("LUNAR2096"), coupons.output.rfind("LUNAR2096"));  // one coupon
}

// A SQLite file of another program keeps exactly the tables it had.
TEST(ServerCommandLine, ForeignSqliteFileIsLeftAlone) {
  test::TempDir dir;
  const std::string prefs = (dir.path() / "prefs.db").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"admin", "--db", prefs, "migrate"},
        std::vector<std::string>{"--db", prefs, "--port", "0"}}) {
    const Outcome out = RunServer(args);
    EXPECT_EQ(out.status, 2) << out.output;
    EXPECT_NE(out.output.find("is not a murkhold-server database"), std::string::npos)
        << out.output;
  }
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master", -1, &st, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
               "prefs,sqlite_autoindex_prefs_1");
  sqlite3_finalize(st);
  sqlite3_close(db);

  // An empty file and the server's own database open as before.
  const std::string fresh = (dir.path() / "fresh.db").string();
  EXPECT_EQ(RunServer({"admin", "--db", fresh, "migrate"}).status, 0);
  EXPECT_EQ(RunServer({"admin", "--db", fresh, "migrate"}).status, 0);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

TEST(ServerConfigFile, ReadsTheSameOptionsAndTheCommandLineWins) {
  test::TempDir dir;
  const auto conf = dir.path() / "server.conf";
  WriteFile(conf,
            "# the service's settings\n"
            "data-dir = /var/lib/murkhold-server\n"
            "  port = 9000  \n"
            "threads=8\n"
            "\n"
            "trust-proxy\n"
            "rate-ip = 5/10\n");
  ServerSettings s;
  std::vector<std::string> rest;
  ASSERT_EQ(ParseServerArgs({"--config", conf.string(), "--port", "9100"}, false, s, rest), "");
  EXPECT_EQ(s.dataDir, "/var/lib/murkhold-server");
  EXPECT_EQ(s.serve.port, 9100);
  EXPECT_EQ(s.serve.threads, 8);
  EXPECT_TRUE(s.serve.trustProxy);
  EXPECT_EQ(s.serve.ipRate, 5);
  EXPECT_EQ(s.serve.ipBurst, 10);

  // The admin commands take the storage from the same file and leave the rest alone.
  ServerSettings a;
  ASSERT_EQ(ParseServerArgs({"--config", conf.string(), "coupons"}, true, a, rest), "");
  EXPECT_EQ(a.dataDir, "/var/lib/murkhold-server");
  EXPECT_EQ(a.serve.port, ServerOptions{}.port);
  EXPECT_EQ(rest, std::vector<std::string>{"coupons"});
}

TEST(ServerConfigFile, ABadLineIsNamedByFileAndLine) {
  test::TempDir dir;
  const auto conf = dir.path() / "server.conf";
  const auto loop = dir.path() / "loop.conf";
  WriteFile(loop, "config = " + loop.string() + "\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"port = 8470\nthreads = 0\n", ":2: threads takes a whole number from 1 to 4096"},
      {"colour = blue\n", ":1: unknown setting \"colour\""},
      {"port\n", ":1: port needs \"= value\""},
      {"port =\n", ":1: port takes a whole number"},
      {"trust-proxy = no\n", ":1: trust-proxy is a switch"},
      {"config = " + loop.string() + "\n", "config files nest too deeply"},
  };
  for (const auto& [text, says] : cases) {
    WriteFile(conf, text);
    ServerSettings s;
    std::vector<std::string> rest;
    const std::string error = ParseServerArgs({"--config", conf.string()}, false, s, rest);
    EXPECT_NE(error.find(says), std::string::npos) << text << " -> " << error;
  }
  // Serving settings are checked in an admin run too: the file is shared.
  WriteFile(conf, "port = abc\n");
  ServerSettings s;
  std::vector<std::string> rest;
  EXPECT_NE(ParseServerArgs({"--config", conf.string(), "coupons"}, true, s, rest), "");
}

}  // namespace
}  // namespace mk::server
