// The real server's HTTP front under traffic that means harm or goes wrong: idle and trickling
// connections, bodies and headers past every limit, wrong methods, and a crash mid-log.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "common/temp_dir.h"
#include "raw_http.h"
#include "server_process.h"

namespace mk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// One answer: up to the end of its body, the peer's close, or `within`.
std::string ReadAnswer(int fd, std::chrono::milliseconds within = 5000ms) {
  std::string in;
  const auto until = Clock::now() + within;
  while (Clock::now() < until) {
    const size_t end = in.find("\r\n\r\n");
    if (end != std::string::npos) {
      const size_t cl = in.find("Content-Length: ");
      const size_t length = cl < end ? std::stoul(in.substr(cl + 16)) : 0;
      if (in.size() >= end + 4 + length) return in;
    }
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(1, left.count()))) <= 0) continue;
    char buf[8192];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
  }
  return in;
}

int StatusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// True once the server has closed the connection (what it sent before is skipped).
bool ClosedByServer(int fd) {
  char buf[4096];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) return true;
  }
}

std::string Get(int port, const std::string& path) {
  const int fd = test::ConnectLoopback(port);
  SendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
  std::string answer = ReadAnswer(fd);
  close(fd);
  return answer;
}

// kB of memory the process has now, or at its peak (VmRSS, VmHWM).
long MemoryKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

std::string Gzip(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<nlohmann::json> RequestLines(const test::ServerProcess& server) {
  std::vector<nlohmann::json> lines;
  std::istringstream log(server.Log());
  for (std::string line; std::getline(log, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "request") lines.push_back(j);
  }
  return lines;
}

TEST(ServerFront, IdleAndTricklingConnectionsLeaveAFreshClientAnswered) {
  test::TempDir dir("mk-front");
  test::ServerProcess server(dir.path(),
                             {"--timeout", "2", "--max-connections-per-ip", "0", "--rate-ip", "0"});
  std::vector<int> idle, trickling;
  for (int i = 0; i < 200; ++i) idle.push_back(test::ConnectLoopback(server.port()));
  for (int i = 0; i < 100; ++i) {
    trickling.push_back(test::ConnectLoopback(server.port()));
    SendAll(trickling.back(), "GET /v1/health HTTP/1.1\r\nX-Slow: ");
  }
  // Each trickler sends a byte of its header every 300 ms, well inside any per-read time-out.
  const auto start = Clock::now();
  int keptOpen = 0;
  while (Clock::now() - start < 3500ms) {
    for (int fd : trickling) SendAll(fd, "a");
    const auto asked = Clock::now();
    const std::string answer = Get(server.port(), "/v1/health");
    EXPECT_EQ(StatusOf(answer), 200);
    EXPECT_LT(Clock::now() - asked, 1s) << "a fresh client waited";
    std::this_thread::sleep_for(300ms);
  }
  for (int fd : trickling) keptOpen += ClosedByServer(fd) ? 0 : 1;
  EXPECT_EQ(keptOpen, 0) << "a request must be whole within its deadline, however it trickles";
  for (int fd : idle) close(fd);
  for (int fd : trickling) close(fd);
}

TEST(ServerFront, IdleConnectionsGiveWayAtTheCapAndOneAddressIsCapped) {
  test::TempDir dir("mk-front");
  {
    test::ServerProcess server(dir.path() / "all",
                               {"--max-connections", "40", "--max-connections-per-ip", "0"});
    std::vector<int> idle;
    for (int i = 0; i < 60; ++i) idle.push_back(test::ConnectLoopback(server.port()));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(StatusOf(Get(server.port(), "/v1/health")), 200) << "idle ones make room";
    int closed = 0;
    for (int fd : idle) closed += ClosedByServer(fd) ? 1 : 0;
    EXPECT_GE(closed, 20);
    for (int fd : idle) close(fd);
  }
  {
    test::ServerProcess server(dir.path() / "one", {"--max-connections-per-ip", "10"});
    std::vector<int> mine;
    for (int i = 0; i < 10; ++i) mine.push_back(test::ConnectLoopback(server.port()));
    EXPECT_EQ(StatusOf(Get(server.port(), "/v1/health")), 429);
    close(mine.back());
    mine.pop_back();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(StatusOf(Get(server.port(), "/v1/health")), 200);
    for (int fd : mine) close(fd);
  }
}

TEST(ServerFront, OversizedBodiesAndHeaderFloodsAreRefusedWithMemoryBounded) {
  test::TempDir dir("mk-front");
  test::ServerProcess server(dir.path(), {"--rate-ip", "0"});
  // The peak so far (the start's password hash sizing) is set back to what is resident now.
  std::ofstream(std::string("/proc/") + std::to_string(server.pid()) + "/clear_refs") << "5";
  const long before = MemoryKb(server.pid(), "VmHWM");

  const std::string bomb = Gzip(std::string(200 << 20, '\0'));  // 200 MB in about 200 kB
  const std::string account = Gzip(R"({"name":"no","password":"a zipped password"})");
  struct Case {
    const char* what;
    std::string head;
    std::function<bool(int)> body;  // sends until done or refused
    int status;
  };
  auto repeat = [](std::string piece, size_t times) {
    return [piece, times](int fd) {
      for (size_t i = 0; i < times; ++i)
        if (!SendAll(fd, piece)) return false;
      return true;
    };
  };
  auto once = [](std::string data) { return [data](int fd) { return SendAll(fd, data); }; };
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
  const std::string headerLine = "X-Flood: " + std::string(8192, 'h') + "\r\n";
  const Case cases[] = {
      {"a chunked body of 64 MB",
       "PUT /v1/saves/QmkCommon HTTP/1.1\r\nHost: l\r\nTransfer-Encoding: chunked\r\n\r\n",
       repeat(chunk, 1024), 413},
      {"a gzip bomb",
       "POST /v1/accounts HTTP/1.1\r\nHost: l\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(bomb.size()) + "\r\n\r\n",
       once(bomb), 413},
      {"20,000 headers of 8 kB", "GET /v1/health HTTP/1.1\r\nHost: l\r\n",
       repeat(headerLine, 20000), 431},
      {"500 small headers", "GET /v1/health HTTP/1.1\r\nHost: l\r\n", once([] {
         std::string lines;
         for (int i = 0; i < 500; ++i) lines += "X-A: 1\r\n";
         return lines + "\r\n";
       }()),
       431},
      {"an encoding it does not read",
       "POST /v1/accounts HTTP/1.1\r\nHost: l\r\nContent-Encoding: br\r\nContent-Length: 2\r\n\r\n",
       once("{}"), 415},
      {"a gzip body within the limit, read (and its name refused)",
       "POST /v1/accounts HTTP/1.1\r\nHost: l\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(account.size()) + "\r\n\r\n",
       once(account), 400},
  };
  for (const Case& c : cases) {
    const int fd = test::ConnectLoopback(server.port());
    ASSERT_GE(fd, 0);
    std::thread sender([&] {
      if (SendAll(fd, c.head)) c.body(fd);
    });
    const std::string answer = ReadAnswer(fd, 20s);
    shutdown(fd, SHUT_RDWR);
    sender.join();
    close(fd);
    EXPECT_EQ(StatusOf(answer), c.status) << c.what << "\n" << answer.substr(0, 200);
    if (c.status == 400) EXPECT_NE(answer.find("bad_name"), std::string::npos) << answer;
  }
  EXPECT_LT(MemoryKb(server.pid(), "VmHWM") - before, 64 * 1024) << "kB more at the peak";
  EXPECT_EQ(StatusOf(Get(server.port(), "/v1/health")), 200);

  // Refused before any route ran, each is logged with the time it really took.
  server.Stop();
  int refused = 0;
  for (const auto& line : RequestLines(server)) {
    EXPECT_LT(line["ms"].get<double>(), 30000) << line.dump();
    refused += line["status"].get<int>() >= 400 ? 1 : 0;
  }
  EXPECT_EQ(refused, 6);
}

TEST(ServerFront, AKnownPathWithAnotherMethodIs405WithItsMethods) {
  test::TempDir dir("mk-front");
  test::ServerProcess server(dir.path());
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* allow;
  };
  const Case cases[] = {
      {"PATCH", "/v1/saves/QmkCommon", 405, "GET, PUT, HEAD"},
      {"DELETE", "/v1/me", 405, "GET, HEAD"},
      {"GET", "/v1/accounts", 405, "POST"},
      {"PUT", "/v1/sessions/current", 405, "DELETE"},
      {"PATCH", "/v1/nowhere", 404, nullptr},
      {"HEAD", "/v1/boards", 200, nullptr},
  };
  for (const Case& c : cases) {
    const int fd = test::ConnectLoopback(server.port());
    SendAll(fd, std::string(c.method) + " " + c.path + " HTTP/1.1\r\nHost: l\r\n\r\n");
    const std::string answer = ReadAnswer(fd, 2s);
    close(fd);
    EXPECT_EQ(StatusOf(answer), c.status) << c.method << " " << c.path;
    if (c.allow)
      EXPECT_NE(answer.find(std::string("Allow: ") + c.allow + "\r\n"), std::string::npos)
          << answer;
  }
}

TEST(ServerFront, TheLogKeepsItsLastLinesWhenTheServerCrashes) {
  test::TempDir dir("mk-front");
  test::ServerProcess server(dir.path(), {"--rate-ip", "0"});
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(StatusOf(Get(server.port(), "/crash-" + std::to_string(i))), 404);
  kill(server.pid(), SIGSEGV);
  server.Stop();
  const auto lines = RequestLines(server);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.back()["path"], "/crash-49");
}

}  // namespace
}  // namespace mk
