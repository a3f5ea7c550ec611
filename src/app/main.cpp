// murkhold: the game. For now only the headless mode exists, which runs a script of player actions
// and checks (docs/scripting.md) with no window and no sound.
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "app/harness/harness.h"
#include "app/harness/script_runner.h"
#include "engine/ui/layout.h"
#include "engine/world.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "Usage: murkhold --headless --script FILE --data-dir DIR [--seed N] "
    "[--device-id ID]\n"
    "                [--log]\n"
    "\n"
    "Runs the game without a window or sound, driven by a script of player "
    "actions and\n"
    "checks (see docs/scripting.md).\n"
    "\n"
    "Options:\n"
    "  --headless      run without a window (the only mode so far)\n"
    "  --script FILE   the script to run (\"-\" reads it from standard input)\n"
    "  --data-dir DIR  the data folder the run reads and writes its records "
    "in; required, so\n"
    "                  a script never touches the saves of a real "
    "installation\n"
    "  --seed N        seed of the game's random numbers (default 1; 0 takes "
    "one from the\n"
    "                  system)\n"
    "  --device-id ID  the device identifier records are enciphered with "
    "(default: this\n"
    "                  machine's)\n"
    "  --log           echo the game's diagnostic log to standard error\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 the script passed; 1 an expectation failed; 2 a usage or "
    "script error.\n";

int UsageError(const std::string& message) {
  std::cerr << "murkhold: " << message << "\n(murkhold --help shows the options)\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, echoLog = false;
  std::string script, dataDir, deviceId;
  uint64_t seed = 1;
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
      headless = true;
    } else if (arg == "--log") {
      echoLog = true;
    } else if (arg == "--script") {
      if (!value(script)) return UsageError("--script needs a file");
    } else if (arg == "--data-dir") {
      if (!value(dataDir) || dataDir.empty()) return UsageError("--data-dir needs a folder");
    } else if (arg == "--device-id") {
      if (!value(deviceId) || deviceId.empty())
        return UsageError("--device-id needs an identifier");
    } else if (arg == "--seed") {
      std::string text;
      if (!value(text)) return UsageError("--seed needs a number");
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (ec != std::errc() || end != text.data() + text.size()) {
        return UsageError("--seed needs a whole number, not \"" + text + "\"");
      }
    } else {
      return UsageError("unknown option \"" + std::string(arg) + "\"");
    }
  }

  if (!headless) {
    std::cerr << "murkhold: the window build is not available yet; run with "
                 "--headless\n";
    return kUsageError;
  }
  if (script.empty()) return UsageError("--headless needs --script FILE");
  if (dataDir.empty()) return UsageError("--headless needs --data-dir DIR");

  try {
    mk::HarnessOptions options;
    options.dataDir = dataDir;
    options.deviceId = deviceId;
    options.seed = seed;
    options.start = false;
    mk::Harness harness(options);
    harness.world().log().SetEcho(echoLog);
    // The first scene is built here, so a broken layout is reported like any other error.
    harness.Start();
    mk::ScriptRunner runner(harness, std::cout, std::cerr);
    return runner.RunFile(script);
  } catch (const mk::LayoutError& e) {
    std::cerr << "murkhold: a scene could not be built: " << e.what() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "murkhold: " << e.what() << "\n";
  }
  return kUsageError;
}
