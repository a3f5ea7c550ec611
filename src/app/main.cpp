// murkhold: the game in its window, or (--headless) a script of player actions and checks run with
// no window and no sound (docs/scripting.md).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/game.h"
#include "app/harness/harness.h"
#include "app/harness/script_runner.h"
#include "engine/scene/engine.h"
#include "engine/sdl/front_end.h"
#include "engine/ui/layout.h"
#include "engine/world.h"
#include "online/online_connection.h"
#ifdef __EMSCRIPTEN__
#include "app/web_bridge.h"
#endif

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "Usage: murkhold [--data-dir DIR] [--seed N] [--device-id ID] [--server URL] [--fullscreen]\n"
    "                [--log]\n"
    "       murkhold --headless --script FILE --data-dir DIR [--seed N] [--device-id ID] [--log]\n"
    "\n"
    "Plays the game in a window; with --headless, runs it without a window or sound, driven by\n"
    "a script of player actions and checks (see docs/scripting.md).\n"
    "\n"
    "Options:\n"
    "  --headless      run a script without a window\n"
    "  --script FILE   the script to run (\"-\" reads it from standard input)\n"
    "  --data-dir DIR  the data folder of the records (default: $XDG_DATA_HOME/murkhold, or\n"
    "                  ~/.local/share/murkhold); required with --headless, so a script never\n"
    "                  touches the saves of a real installation\n"
    "  --seed N        seed of the game's random numbers (default 1 with --headless, else one\n"
    "                  from the system; 0 always takes one from the system)\n"
    "  --device-id ID  the device identifier the records are enciphered with (default: this\n"
    "                  machine's)\n"
    "  --server URL    the game's server (https://..., or http:// to this machine); kept as a\n"
    "                  setting for the next starts; \"--server none\" forgets it. With no server\n"
    "                  the game plays offline\n"
    "  --fullscreen    start in full screen (F11 or Alt+Enter switches)\n"
    "  --log           echo the game's diagnostic log to standard error\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 the game closed or the script passed; 1 an expectation failed; 2 a usage\n"
    "or script error, or no window could be opened.\n";

int UsageError(const std::string& message) {
  std::cerr << "murkhold: " << message << "\n(murkhold --help shows the options)\n";
  return kUsageError;
}

struct Arguments {
  bool headless = false, echoLog = false, fullscreen = false;
  std::string script, dataDir, deviceId;
  std::optional<std::string> server;  // given on the command line
  uint64_t seed = 0;
  bool seedGiven = false;
};

bool Unset(const char* name) {
  const char* v = std::getenv(name);
  return !v || !*v;
}

// With no display to show a window on and no video driver chosen, the video library would
// settle on one that shows nothing and the game would run unseen: say so at once instead.
std::string NoDisplayReason() {
#ifdef __EMSCRIPTEN__
  return {};  // the page's canvas
#endif
  if (!Unset("SDL_VIDEODRIVER") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return {};
  return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set (set "
         "SDL_VIDEODRIVER to choose a video driver, or run a script with --headless)";
}

// The server address is a setting: --server changes it, and it stays for the next start.
std::unique_ptr<mk::OnlineConnection> GoOnline(mk::World& world, mk::Engine& engine,
                                               const Arguments& args) {
  constexpr const char* kKey = "SERVER_URL";
  if (args.server) {
    world.prefs().SetString(kKey, *args.server == "none" ? "" : *args.server);
    world.prefs().Flush();
  }
  const std::string url = world.prefs().GetString(kKey, "");
  if (url.empty()) return nullptr;
  return mk::OnlineConnection::Connect(world, engine, url);
}

// The game in its window until the window is closed; the scenes save as they do on a phone.
int RunWindow(const Arguments& args) {
  if (std::string reason = NoDisplayReason(); !reason.empty()) {
    std::cerr << "murkhold: " << reason << "\n";
    return kUsageError;
  }
#ifdef __EMSCRIPTEN__
  mk::RunPendingSaveTransfers({.dataDir = args.dataDir, .deviceId = args.deviceId});
#endif
  mk::World world(
      {.dataDir = args.dataDir, .deviceId = args.deviceId, .seed = args.seed, .logToFile = true});
  world.log().SetEcho(args.echoLog);
  mk::Engine engine(world);
  mk::Game game(world, engine);
  auto online = GoOnline(world, engine, args);
  mk::FrontEndOptions options;
  options.fullscreen = args.fullscreen;
  options.drawer = mk::Game::DrawerSettings();
  mk::SdlFrontEnd frontEnd(engine, options);
#ifdef __EMSCRIPTEN__
  mk::InstallWebBridge(engine, frontEnd);
#endif
  game.Start();
  frontEnd.Run();
  return 0;
}

int RunScript(const Arguments& args) {
  mk::HarnessOptions options;
  options.dataDir = args.dataDir;
  options.deviceId = args.deviceId;
  options.seed = args.seedGiven ? args.seed : 1;
  options.start = false;
  mk::Harness harness(options);
  harness.world().log().SetEcho(args.echoLog);
  auto online = GoOnline(harness.world(), harness.engine(), args);
  // The first scene is built here, so a broken layout is reported like any other error.
  harness.Start();
  mk::ScriptRunner runner(harness, std::cout, std::cerr);
  return runner.RunFile(args.script);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--headless") {
      args.headless = true;
    } else if (arg == "--fullscreen") {
      args.fullscreen = true;
    } else if (arg == "--log") {
      args.echoLog = true;
    } else if (arg == "--script") {
      if (!value(args.script)) return UsageError("--script needs a file");
    } else if (arg == "--data-dir") {
      if (!value(args.dataDir) || args.dataDir.empty())
        return UsageError("--data-dir needs a folder");
    } else if (arg == "--server") {
      std::string url;
      if (!value(url) || url.empty()) return UsageError("--server needs an address (or none)");
      if (url != "none" && !mk::ServerSession::IsUsableAddress(mk::ServerSession::Normalize(url)))
        return UsageError("--server takes https://HOST[:PORT], or http:// to this machine");
      args.server = url;
    } else if (arg == "--device-id") {
      if (!value(args.deviceId) || args.deviceId.empty()) {
        return UsageError("--device-id needs an identifier");
      }
    } else if (arg == "--seed") {
      std::string text;
      if (!value(text)) return UsageError("--seed needs a number");
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), args.seed);
      if (ec != std::errc() || end != text.data() + text.size()) {
        return UsageError("--seed needs a whole number, not \"" + text + "\"");
      }
      args.seedGiven = true;
    } else {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (!args.headless && !args.script.empty()) return UsageError("--script needs --headless");
  if (args.headless) {
    if (args.script.empty()) return UsageError("--headless needs --script FILE");
    if (args.dataDir.empty()) return UsageError("--headless needs --data-dir DIR");
  }

  std::string message;
  try {
    return args.headless ? RunScript(args) : RunWindow(args);
  } catch (const mk::LayoutError& e) {
    message = std::string("a scene could not be built: ") + e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  std::cerr << "murkhold: " << message << "\n";
  // The player of the window may have no terminal to read it on.
  if (!args.headless) mk::SdlFrontEnd::ShowError("Murkhold", message);
  return kUsageError;
}
