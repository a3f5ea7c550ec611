// Load on the game server over loopback: many clients saving records and posting scores for a
// fixed time. Reports requests per second and latency percentiles, then checks that every
// save the server acknowledged is there. With --kill-after the server is killed with SIGKILL
// in the middle of the load, started again on the same storage, and checked the same way.
//   server_load --server-bin PATH (--data-dir DIR | --db URL) [--clients N] [--seconds S]
//               [--kill-after S]
// or, against servers started elsewhere (a balancer on loopback in front of several):
//   server_load --port N [--kill-pid PID --kill-after S] [--clients N] [--seconds S]
// where PID, one of the servers, is killed and not started again.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string serverBin, dataDir, db;
  int clients = 16;
  double seconds = 10;
  double killAfter = 0;
  int port = 0;  // given: the servers are someone else's
  pid_t killPid = 0;
};

struct Server {
  pid_t pid = 0;
  int port = 0;
};

// Forks and executes the server with its standard output on a pipe, then blocks until the first
// full line or the end of the output. Returning therefore means that the server has announced its
// port. Any failure to get that far ends the whole program with status 2.
Server Start(const Options& o) {
  // Every client keeps its connection alive, and each such connection holds a server thread:
  // one thread per client and some to spare.
  const std::string threads = std::to_string(std::max(32, o.clients + 16));
  // Port 0 lets the system choose a free port; the real one is read back from the server's first
  // line.
  std::vector<std::string> argv = {o.serverBin, "--port",         "0",    "--rate-ip",
                                   "0/1",       "--rate-account", "0/1",  "--rate-auth",
                                   "0/1",       "--threads",      threads};
  if (o.db.empty()) {
    argv.insert(argv.end(), {"--data-dir", o.dataDir});
  } else {
    argv.insert(argv.end(), {"--db", o.db});
  }
  int out[2];
  if (pipe(out) != 0) std::exit(2);
  Server s;
  s.pid = fork();
  if (s.pid == 0) {
    dup2(out[1], 1);
    const char* log = std::getenv("MURKHOLD_LOAD_SERVER_LOG");  // the server's log, for a look
    if (!freopen(log && *log ? log : "/dev/null", "a", stderr)) _exit(126);
    std::vector<char*> c;
    // These pointers lead into the strings of argv, which must stay alive and unchanged until
    // execv; the list has to end in a null pointer.
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    execv(c[0], c.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or the read below would never see the end of
  // the output if the child died silently.
  close(out[1]);
  std::string line;
  char ch;
  while (read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
  close(out[0]);
  // The port is whatever follows the last colon, so a line ending in ":40123" gives 40123 even if
  // colons come earlier.
  const size_t colon = line.rfind(':');
  if (colon == std::string::npos) {
    std::fprintf(stderr, "the server did not start\n");
    std::exit(2);
  }
  s.port = std::stoi(line.substr(colon + 1));
  return s;
}

// Waiting for the process reaps it and makes sure it is gone before a successor opens the same
// storage.
void Stop(Server& s, int sig) {
  kill(s.pid, sig);
  waitpid(s.pid, nullptr, 0);
}

// Only the client's own worker writes to it during the load, and the main thread reads the results
// after the join, so it needs no lock.
struct Client {
  std::string token;
  int64_t revision = 0;
  int64_t sent = 0;   // highest counter sent
  int64_t acked = 0;  // highest counter the server acknowledged
  std::vector<double> latencies;
  int64_t failures = 0;
};

// Picks a measured value by rank, without interpolation: 10 values at p = 0.5 give index 5, and p
// = 1 is held to the last index. nth_element reorders v, which does not matter to later calls on
// the same values.
double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--server-bin")
      o.serverBin = v;
    else if (a == "--data-dir")
      o.dataDir = v;
    else if (a == "--db")
      o.db = v;
    else if (a == "--clients")
      o.clients = std::clamp(std::stoi(v), 1, 256);
    else if (a == "--seconds")
      o.seconds = std::clamp(std::stod(v), 1.0, 120.0);
    else if (a == "--kill-after")
      o.killAfter = std::stod(v);
    else if (a == "--port")
      o.port = std::stoi(v);
    else if (a == "--kill-pid")
      o.killPid = static_cast<pid_t>(std::stol(v));
  }
  if (o.port == 0 && (o.serverBin.empty() || (o.dataDir.empty() && o.db.empty()))) {
    std::fprintf(stderr, "usage: server_load --server-bin PATH (--data-dir DIR | --db URL) ...\n");
    return 2;
  }
  Server server;
  if (o.port != 0) {
    server.port = o.port;
  } else {
    server = Start(o);
  }
  const std::string tag = std::to_string(getpid() % 100000);

  std::vector<Client> clients(static_cast<size_t>(o.clients));
  for (size_t k = 0; k < clients.size(); ++k) {
    httplib::Client http("127.0.0.1", server.port);
    const std::string name = "Load" + tag + "x" + std::to_string(k);
    auto r = http.Post("/v1/accounts",
                       json{{"name", name.substr(0, 12)}, {"password", "load-password"}}.dump(),
                       "application/json");
    if (!r || r->status != 201) {
      std::fprintf(stderr, "register failed: %d\n", r ? r->status : -1);
      return 2;
    }
    clients[k].token = json::parse(r->body)["token"];
  }

  std::atomic<bool> stop{false};
  std::atomic<int> port{server.port};
  auto work = [&](Client& c) {
    int currentPort = 0;
    std::unique_ptr<httplib::Client> client;
    const httplib::Headers auth = {{"Authorization", "Bearer " + c.token}};
    for (int64_t n = 1; !stop.load(); ++n) {
      // A restarted server listens on another port.
      if (port.load() != currentPort) {
        currentPort = port.load();
        client = std::make_unique<httplib::Client>("127.0.0.1", currentPort);
        client->set_keep_alive(true);  // as the game's client does
        client->set_tcp_nodelay(true);
        client->set_connection_timeout(2);
        client->set_read_timeout(5);
      }
      httplib::Client& http = *client;
      const auto t0 = Clock::now();
      c.sent = n;
      json body = {
          {"data", "{\"LV\":" + std::to_string(n) + ",\"XP\":" + std::to_string(n * 7) + "}"},
          {"playedTimeMs", n},
          {"description", "load"},
          {"baseRevision", c.revision}};
      auto r = http.Put("/v1/saves/QmkSlot1", auth, body.dump(), "application/json");
      if (r && r->status == 200) {
        auto answer = json::parse(r->body, nullptr, false);
        if (answer.is_object() && answer.value("written", false)) {
          c.acked = n;
          c.revision = answer.value("revision", c.revision);
        }
        c.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      } else {
        if (c.failures++ < 3)
          std::fprintf(stderr, "save %lld: %s\n", static_cast<long long>(n),
                       r ? (std::to_string(r->status) + " " + r->body).c_str()
                         : httplib::to_string(r.error()).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      const auto t1 = Clock::now();
      auto s = http.Post("/v1/boards/board_combo/scores", auth, json{{"score", n}}.dump(),
                         "application/json");
      if (s && s->status == 200) {
        c.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
      } else if (c.failures++ < 3) {
        std::fprintf(stderr, "score: %s\n",
                     s ? (std::to_string(s->status) + " " + s->body).c_str()
                       : httplib::to_string(s.error()).c_str());
      }
    }
  };

  const auto begin = Clock::now();
  std::vector<std::thread> threads;
  for (auto& c : clients) threads.emplace_back(work, std::ref(c));
  bool killed = false;
  while (Clock::now() - begin < std::chrono::duration<double>(o.seconds)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (o.killAfter > 0 && !killed &&
        Clock::now() - begin > std::chrono::duration<double>(o.killAfter)) {
      killed = true;
      if (o.port != 0) {
        kill(o.killPid, SIGKILL);  // the balancer must carry on without it
      } else {
        Stop(server, SIGKILL);  // no chance to finish anything in flight
        server = Start(o);
        port = server.port;
      }
    }
  }
  stop = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

  // Every acknowledged save must be there: the stored counter is at least the last one acked.
  httplib::Client http("127.0.0.1", server.port);
  int64_t lost = 0, requests = 0, failures = 0;
  std::vector<double> all;
  for (auto& c : clients) {
    auto r = http.Get("/v1/saves/QmkSlot1", {{"Authorization", "Bearer " + c.token}});
    int64_t stored = -1;
    if (r && r->status == 200) {
      auto data = json::parse(json::parse(r->body).value("data", "{}"), nullptr, false);
      if (data.is_object()) stored = data.value("LV", -1);
    }
    if (stored < c.acked || stored > c.sent) ++lost;
    requests += static_cast<int64_t>(c.latencies.size());
    failures += c.failures;
    all.insert(all.end(), c.latencies.begin(), c.latencies.end());
  }
  if (o.port == 0) Stop(server, SIGTERM);
  std::printf(
      "backend=%s clients=%d seconds=%.1f%s requests=%lld failed=%lld rps=%.0f p50_ms=%.2f "
      "p99_ms=%.2f lost_acknowledged_saves=%lld\n",
      o.port != 0    ? "balanced"
      : o.db.empty() ? "sqlite"
                     : "postgresql",
      o.clients, elapsed, killed ? " kill9=yes" : "", static_cast<long long>(requests),
      static_cast<long long>(failures), static_cast<double>(requests) / elapsed,
      Percentile(all, 0.5), Percentile(all, 0.99), static_cast<long long>(lost));
  return lost == 0 ? 0 : 1;
}
