// murkhold: the game in its window, or (--headless) a script of player actions and checks run with
// no window and no sound (docs/scripting.md).
#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/game.h"
#include "app/harness/harness.h"
#include "app/harness/script_runner.h"
#include "app/save_notice.h"
#include "engine/assets.h"
#include "engine/scene/engine.h"
#include "engine/sdl/front_end.h"
#include "engine/ui/layout.h"
#include "engine/version.h"
#include "engine/world.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "online/online_connection.h"
#ifdef __EMSCRIPTEN__
#include "app/web_bridge.h"
#endif

namespace {

// The same number as ScriptRunner::kError, since RunScript returns the runner's status as the exit
// status of the program.
constexpr int kUsageError = 2;
// Kept apart from the runner's 0, 1 and 2 so that a failed save can be told from a failed script.
constexpr int kUnsaved = 3;
// Used for the window only; a script run makes a single try.
constexpr int kExitTries = 3;

// Written by hand: a change to the options in main() or to the exit statuses has to be repeated
// here.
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
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 the game closed or the script passed; 1 an expectation failed; 2 a usage\n"
    "or script error, or no window could be opened; 3 progress could not be saved.\n";

// Returns the status so that an option check can report and leave main() in one statement.
int UsageError(const std::string& message) {
  std::cerr << "murkhold: " << message << "\n(murkhold --help shows the options)\n";
  return kUsageError;
}

struct Arguments {
  bool headless = false, echoLog = false, fullscreen = false;
  std::string script, dataDir, deviceId;
  std::optional<std::string> server;  // given on the command line
  uint64_t seed = 0;
  // A separate flag because 0 is a meaningful seed: --headless --seed 0 must pass 0 on, while
  // --headless without --seed uses 1.
  bool seedGiven = false;
};

// A variable set to an empty string counts as unset.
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
  // One of the three is enough to go on; whether the display really answers is found out later by
  // UnseenWindowReason.
  if (!Unset("SDL_VIDEODRIVER") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return {};
  return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set (set "
         "SDL_VIDEODRIVER to choose a video driver, or run a script with --headless)";
}

// A display that is named but does not answer (no X server at DISPLAY): the video library falls
// back to a driver that shows nothing, and the game would run unseen.
std::string UnseenWindowReason() {
  // A driver the user chose is respected, even one that shows nothing.
  if (!Unset("SDL_VIDEODRIVER")) return {};
  // SDL returns null while no video driver is initialised, so this has to be asked after the front
  // end exists. A null becomes an empty name and raises no complaint.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy" && name != "evdev") return {};
  std::string where;
  // With both variables set the text reads like "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
  if (!Unset("DISPLAY")) where = std::string("DISPLAY=") + std::getenv("DISPLAY");
  if (!Unset("WAYLAND_DISPLAY"))
    where += (where.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") +
             std::getenv("WAYLAND_DISPLAY");
  return "no display answers at " + where +
         " (is the display server running?); set SDL_VIDEODRIVER to choose a video driver, or "
         "run a script with --headless";
}

// "http://127.0.0.1:99999": a port that is no port would only fail later, and quietly.
bool PortInRange(std::string_view url) {
  const size_t scheme = url.find("://");
  // Without a scheme there is no port to judge here; main() still puts the address through
  // IsUsableAddress.
  if (scheme == std::string_view::npos) return true;
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  // A user part may contain a colon of its own, so everything up to the last '@' is dropped before
  // the port is looked for.
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  size_t colon = host.rfind(':');
  // The colons inside a bracketed IPv6 address are not port separators. In "[::1]:8080" the
  // bracket closes at index 4 and the port colon is at 5; "[::1]" alone has no port and passes.
  if (host.starts_with('[')) {
    const size_t close = host.find(']');
    colon = close != std::string_view::npos && close + 1 < host.size() && host[close + 1] == ':'
                ? close + 1
                : std::string_view::npos;
  }
  if (colon == std::string_view::npos) return true;
  const std::string_view digits = host.substr(colon + 1);
  unsigned port = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // "99999" parses but is out of range, "80a" is not consumed to its end, and a colon with nothing
  // after it fails in from_chars.
  return ec == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535;
}

// The server address is a setting: --server changes it, and it stays for the next start.
std::unique_ptr<mk::OnlineConnection> GoOnline(mk::World& world, mk::Engine& engine,
                                               const Arguments& args) {
  constexpr const char* kKey = "SERVER_URL";
  if (args.server) {
    // "none" is stored as an empty address, which the read below takes as no server. Going through
    // the preferences gives a new address and a remembered one the same path.
    world.prefs().SetString(kKey, *args.server == "none" ? "" : *args.server);
    world.prefs().Flush();
  }
  const std::string url = world.prefs().GetString(kKey, "");
  // A null result means playing offline; the callers only hold the pointer and never use it.
  if (url.empty()) return nullptr;
  return mk::OnlineConnection::Connect(world, engine, url);
}

// Saves still pending when the game ends get a last few tries; when they cannot be written
// the player is told why, and the exit status says so.
bool SavedAtExit(mk::World& world, int tries) {
  for (int k = 0; k < tries; ++k) {
    if (world.prefs().Flush()) return true;
    // The pause falls between tries and not after the last: three tries wait two seconds at most,
    // a single try not at all.
    if (k + 1 < tries) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  return false;
}

std::string UnsavedMessage(mk::World& world) {
  // Read once, so that the log entry and the text for the player name the same failure.
  const auto failure = world.prefs().failure();
  world.log().Error(std::string("Progress could not be saved at exit: ") +
                    mk::Preferences::Describe(failure));
  return mk::LocalizationHelper::Localize(world, mk::SaveNotice::TextKey(failure)) + "\n" +
         mk::LocalizationHelper::Localize(world, "SaveNotice_QuitUnsaved");
}

// The game in its window until the window is closed; the scenes save as they do on a phone.
int RunWindow(const Arguments& args) {
  // Asked before the World is created, so a start without a display ends before the data folder is
  // locked.
  if (std::string reason = NoDisplayReason(); !reason.empty()) {
    std::cerr << "murkhold: " << reason << "\n";
    return kUsageError;
  }
#ifdef __EMSCRIPTEN__
  mk::RunPendingSaveTransfers({.dataDir = args.dataDir, .deviceId = args.deviceId});
#endif
  // The objects below refer to those made before them and are destroyed in the reverse order, so
  // the world has to stay first and outlive the engine, the game, the connection and the front
  // end.
  mk::World world({.dataDir = args.dataDir,
                   .deviceId = args.deviceId,
                   .seed = args.seed,
                   .logToFile = true,
                   .lockDataFolder = true});
  world.log().SetEcho(args.echoLog);
  mk::Engine engine(world);
  mk::Game game(world, engine);
  auto online = GoOnline(world, engine, args);
  mk::FrontEndOptions options;
  options.fullscreen = args.fullscreen;
  options.drawer = mk::Game::DrawerSettings();
  mk::SdlFrontEnd frontEnd(engine, options);
  // Possible only now that the front end has set up video, and done before game.Start() so that
  // the game does not begin unseen.
  if (std::string reason = UnseenWindowReason(); !reason.empty()) {
    std::cerr << "murkhold: " << reason << "\n";
    return kUsageError;
  }
#ifdef __EMSCRIPTEN__
  mk::InstallWebBridge(engine, frontEnd);
#endif
  game.Start();
  frontEnd.Run();
  // Reached once the front end's Run has returned. A successful flush gives 0; otherwise the
  // player is told on standard error and in a dialog.
  if (SavedAtExit(world, kExitTries)) return 0;
  const std::string message = UnsavedMessage(world);
  std::cerr << "murkhold: " << message << "\n";
  mk::SdlFrontEnd::ShowError("Murkhold", message);
  return kUnsaved;
}

int RunScript(const Arguments& args) {
  mk::HarnessOptions options;
  options.dataDir = args.dataDir;
  options.deviceId = args.deviceId;
  // A fixed default makes runs of the same script draw the same random numbers unless a seed is
  // given.
  options.seed = args.seedGiven ? args.seed : 1;
  // Holds back the first scene until the log echo and the server connection below are in place.
  options.start = false;
  options.lockDataFolder = true;
  mk::Harness harness(options);
  harness.world().log().SetEcho(args.echoLog);
  // Declared after the harness, whose world and engine it is given, so that it is destroyed first.
  auto online = GoOnline(harness.world(), harness.engine(), args);
  // The first scene is built here, so a broken layout is reported like any other error.
  harness.Start();
  mk::ScriptRunner runner(harness, std::cout, std::cerr);
  const int status = runner.RunFile(args.script);
  // Saving is tried even after a failed script, because the commands that ran may have changed
  // records.
  if (SavedAtExit(harness.world(), 1)) return status;
  std::cerr << "murkhold: " << UnsavedMessage(harness.world()) << "\n";
  // A failed script outranks a failed save: status 1 or 2 stays as it is and only a pass turns
  // into 3.
  return status == 0 ? kUnsaved : status;
}

}  // namespace

// Reads the options, checks how they combine, checks the text files and then runs the window or
// the script. Options are handled from left to right, so --help ends the program when it is
// reached, and a wrong option before it is reported first.
int main(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves i past it, or returns false at the end of the list. The
    // argument is taken whatever it looks like, so --script --log reads a script named "--log".
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << mk::VersionText("murkhold");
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
      // The port is tested before the general address check so that a bad one gets a message of
      // its own.
      if (url != "none" && !PortInRange(url))
        return UsageError("--server: the port of \"" + url + "\" is not one of 1..65535");
      if (url != "none" && !mk::ServerSession::IsUsableAddress(mk::ServerSession::Normalize(url)))
        return UsageError("--server takes https://HOST[:PORT], or http:// to this machine");
      // Stored as typed; the normalised form serves only the check above.
      args.server = url;
    } else if (arg == "--device-id") {
      if (!value(args.deviceId) || args.deviceId.empty()) {
        return UsageError("--device-id needs an identifier");
      }
    } else if (arg == "--seed") {
      std::string text;
      if (!value(text)) return UsageError("--seed needs a number");
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), args.seed);
      // Refuses "-1", "12x" and numbers beyond 64 bits alike, since the target is unsigned and the
      // whole text must be consumed.
      if (ec != std::errc() || end != text.data() + text.size()) {
        return UsageError("--seed needs a whole number, not \"" + text + "\"");
      }
      args.seedGiven = true;
    } else {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }
  // Combinations are checked after the loop because the options may come in any order.
  if (!args.headless && !args.script.empty()) return UsageError("--script needs --headless");
  if (args.headless) {
    // An empty --script value also ends here, as the loop accepts it without complaint.
    if (args.script.empty()) return UsageError("--headless needs --script FILE");
    if (args.dataDir.empty()) return UsageError("--headless needs --data-dir DIR");
  }

  // Damaged texts would show their raw keys everywhere: refuse to start instead.
  for (const std::string& code : mk::LanguageStore::SupportedLanguages())
    if (std::string problem =
            mk::LanguageStore::TextFileProblem(mk::AssetsDir() / "text" / (code + ".json"));
        !problem.empty()) {
      // One unusable file is enough to stop, whichever language the player uses, as the loop goes
      // through all supported ones.
      const std::string message = "the game's texts cannot be used: " + problem;
      std::cerr << "murkhold: " << message << "\n";
      if (!args.headless) mk::SdlFrontEnd::ShowError("Murkhold", message);
      return kUsageError;
    }

  std::string message;
  try {
    // Exceptions from building the world or the harness arrive here too, not only those from play.
    // The handlers just fill message, so the reporting below is written once.
    return args.headless ? RunScript(args) : RunWindow(args);
  } catch (const mk::LayoutError& e) {
    // The same wording ScriptRunner::Run uses for a scene that breaks during a script; with
    // --headless this one covers the first scene, built before the runner starts.
    message = std::string("a scene could not be built: ") + e.what();
  } catch (const std::exception& e) {
    message = e.what();
  }
  std::cerr << "murkhold: " << message << "\n";
  // The player of the window may have no terminal to read it on.
  if (!args.headless) mk::SdlFrontEnd::ShowError("Murkhold", message);
  // Shares status 2 with usage errors, so the message on standard error is what tells them apart.
  return kUsageError;
}
