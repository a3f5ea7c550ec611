// murkhold-server: serves the game's online services, or administers their database.
#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/admin.h"
#include "server/api.h"
#include "server/security.h"
#include "server/site.h"
#include "server/store.h"

namespace {

constexpr const char* kUsage =
    "Usage: murkhold-server [serve] [options]\n"
    "       murkhold-server admin [--data-dir DIR | --db TARGET] COMMAND ...\n"
    "\n"
    "Storage (the same for both):\n"
    "  --data-dir DIR     folder of the embedded SQLite database (default:\n"
    "                     $XDG_DATA_HOME/murkhold-server or ~/.local/share/murkhold-server)\n"
    "  --db TARGET        a SQLite file, or postgresql://user@host/db (also MURKHOLD_SERVER_DB)\n"
    "Serving:\n"
    "  --host ADDR        address to listen on (default 127.0.0.1)\n"
    "  --port N           port (default 8470; 0 picks a free one and prints it)\n"
    "  --tls-cert FILE --tls-key FILE   serve HTTPS with this certificate and key\n"
    "  --trust-proxy      take the client address from X-Forwarded-For (behind a proxy only)\n"
    "  --max-body BYTES   largest request body (default 262144)\n"
    "  --threads N        request threads; each open connection holds one (default 64)\n"
    "  --db-connections N database connections (default 16)\n"
    "  --timeout S        seconds to read a request or write an answer (default 10)\n"
    "  --rate-ip R/B      requests per second and burst by address (default 20/60; 0 = off)\n"
    "  --rate-account R/B by signed-in account (default 10/40)\n"
    "  --rate-auth R/B    register and sign-in by address (default 0.5/10)\n"
    "  --token-days N     days a sign-in lasts (default 30)\n"
    "  --site DIR         serve the browser build's site (scripts/web.sh) at /play/\n"
    "  --cors-origin URL  let pages of this origin (scheme://host[:port]) call the API from a\n"
    "                     browser; may be given more than once\n";

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "murkhold-server";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/murkhold-server";
  return "murkhold-server-data";
}

bool ParseRate(const std::string& text, double& rate, double& burst) {
  const size_t slash = text.find('/');
  try {
    rate = std::stod(text.substr(0, slash));
    burst = slash == std::string::npos ? rate * 3 : std::stod(text.substr(slash + 1));
  } catch (const std::exception&) {
    return false;
  }
  if (rate == 0) burst = 1;  // off
  return rate >= 0 && burst >= 1;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "murkhold-server: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mk::server;
  std::vector<std::string> args(argv + 1, argv + argc);
  bool admin = false;
  if (!args.empty() && args[0] == "serve") args.erase(args.begin());
  if (!args.empty() && args[0] == "admin") {
    admin = true;
    args.erase(args.begin());
  }

  ServerOptions options;
  int dbConnections = 16;
  std::filesystem::path dataDir;
  std::string db = std::getenv("MURKHOLD_SERVER_DB") ? std::getenv("MURKHOLD_SERVER_DB") : "";
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto need = [&](std::optional<std::string> v) {
      if (!v) {
        std::fprintf(stderr, "murkhold-server: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return *v;
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs("\n", stdout);
      std::fputs(AdminUsage(), stdout);
      return 0;
    } else if (a == "--data-dir") {
      dataDir = need(value());
    } else if (a == "--db") {
      db = need(value());
    } else if (admin) {
      rest.push_back(a);
    } else if (a == "--host") {
      options.host = need(value());
    } else if (a == "--port") {
      options.port = std::atoi(need(value()).c_str());
    } else if (a == "--tls-cert") {
      options.tlsCert = need(value());
    } else if (a == "--tls-key") {
      options.tlsKey = need(value());
    } else if (a == "--trust-proxy") {
      options.trustProxy = true;
    } else if (a == "--max-body") {
      options.maxBody = static_cast<size_t>(std::atoll(need(value()).c_str()));
    } else if (a == "--threads") {
      options.threads = std::max(1, std::atoi(need(value()).c_str()));
    } else if (a == "--db-connections") {
      dbConnections = std::clamp(std::atoi(need(value()).c_str()), 1, 1000);
    } else if (a == "--timeout") {
      options.timeoutSeconds = std::max(1, std::atoi(need(value()).c_str()));
    } else if (a == "--token-days") {
      options.tokenDays = std::max(1, std::atoi(need(value()).c_str()));
    } else if (a == "--rate-ip") {
      if (!ParseRate(need(value()), options.ipRate, options.ipBurst)) return Fail("bad --rate-ip");
    } else if (a == "--rate-account") {
      if (!ParseRate(need(value()), options.accountRate, options.accountBurst))
        return Fail("bad --rate-account");
    } else if (a == "--site") {
      options.siteDir = need(value());
      std::error_code ec;
      if (!std::filesystem::is_regular_file(options.siteDir / "index.html", ec))
        return Fail("--site " + options.siteDir.string() + " holds no index.html");
    } else if (a == "--cors-origin") {
      const std::string origin = need(value());
      if (!IsOrigin(origin)) return Fail("--cors-origin takes scheme://host[:port], not " + origin);
      options.corsOrigins.push_back(origin);
    } else if (a == "--rate-auth") {
      if (!ParseRate(need(value()), options.authRate, options.authBurst))
        return Fail("bad --rate-auth");
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown option " + a);
    }
  }
  if (options.tlsCert.empty() != options.tlsKey.empty())
    return Fail("--tls-cert and --tls-key go together");

  if (db.empty()) {
    if (dataDir.empty()) dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Fail("cannot create " + dataDir.string() + ": " + ec.message());
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    db = (dataDir / "murkhold-server.db").string();
  }

  // Signals are taken by one thread that stops the server; the others never see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    InitSecurity();
    auto store = OpenStore(db, admin ? 1 : static_cast<size_t>(dbConnections));
    if (admin) return RunAdmin(*store, rest);

    ServerLog log;
    GameServer server(*store, options, log);
    if (!server.Bind())
      return Fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
    log.Info("listening", {{"host", options.host},
                           {"port", server.port()},
                           {"tls", !options.tlsCert.empty()},
                           {"storage", store->Backend()},
                           {"schema", store->SchemaVersion()}});
    std::printf("murkhold-server listening on %s://%s:%d\n",
                options.tlsCert.empty() ? "http" : "https", options.host.c_str(), server.port());
    std::fflush(stdout);
    std::thread waiter([&] {
      int sig = 0;
      sigwait(&signals, &sig);
      log.Info("stopping", {{"signal", sig}});
      server.Stop();
    });
    server.Serve();
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
