// murkhold-server: serves the game's online services, or administers their database.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/version.h"
#include "server/admin.h"
#include "server/api.h"
#include "server/security.h"
#include "server/server_settings.h"
#include "server/store.h"

namespace {

constexpr const char* kUsage =
    "Usage: murkhold-server [serve] [options]\n"
    "   or: murkhold-server admin [--config FILE] [--data-dir DIR | --db TARGET] COMMAND ...\n"
    "\n"
    "Options (--config, --data-dir and --db serve the admin commands too; a config file\n"
    "takes the same names without the dashes, one \"name = value\" a line):\n";

// An empty variable counts as unset. With neither variable usable the result is relative, so the
// data lands under the directory the server was started in.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "murkhold-server";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/murkhold-server";
  return "murkhold-server-data";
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

  ServerSettings settings;
  // Set before the arguments are parsed, so the parser starts from this value. A non-empty result
  // also skips the data directory block below.
  if (const char* env = std::getenv("MURKHOLD_SERVER_DB")) settings.db = env;
  std::vector<std::string> rest;
  if (std::string error = ParseServerArgs(args, admin, settings, rest); !error.empty())
    return Fail(error + " (murkhold-server --help lists the options)");
  if (settings.version) {
    std::fputs(mk::VersionText("murkhold-server").c_str(), stdout);
    return 0;
  }
  if (settings.help) {
    std::fputs(kUsage, stdout);
    std::fputs(ServerOptionsUsage().c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(AdminUsage(), stdout);
    return 0;
  }
  // Admin commands carry on despite an error here; it stops only a server about to serve.
  if (std::string error = CheckServerFiles(settings); !admin && !error.empty()) return Fail(error);
  const ServerOptions& options = settings.serve;
  std::filesystem::path dataDir = settings.dataDir;
  std::string db = settings.db;

  // Without a named database, the data directory is made ready first, and the file inside it
  // becomes the target.
  if (db.empty()) {
    if (dataDir.empty()) dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return Fail("cannot create " + dataDir.string() + ": " + ec.message());
    // Replacing the mode, rather than adding to it, also closes a directory that already existed
    // to group and others.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    db = (dataDir / "murkhold-server.db").string();
  }

  // Signals are taken by one thread that stops the server; the others never see them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A new thread inherits the mask of its creator, so this has to come before anything below can
  // start one. A thread missing the mask could take SIGTERM with its default action and end the
  // process without a stop.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the peer has closed then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    InitSecurity();
    auto store = OpenStore(db, admin ? 1 : static_cast<size_t>(settings.dbConnections));
    if (admin) return RunAdmin(*store, rest);

    ServerLog log;
    // Declared after the store and the log, so it is destroyed before both.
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
    // Into a pipe or a file stdout is fully buffered, and the line would otherwise stay unseen
    // while the server runs.
    std::fflush(stdout);
    std::thread waiter([&] {
      int sig = 0;
      sigwait(&signals, &sig);
      log.Info("stopping", {{"signal", sig}});
      server.Stop();
    });
    server.Serve();
    // Serve can return with no signal received, leaving the waiter in sigwait and the join stuck.
    // The signal is blocked in that thread, so sigwait collects it and the process lives on.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
