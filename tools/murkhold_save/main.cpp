// murkhold-save: reads and writes the saved records of an installation as plain JSON.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/version.h"
#include "engine/world.h"
#include "records/save_transfer.h"

namespace {

constexpr int kFailure = 2;

const char kUsage[] =
    "Usage: murkhold-save [--data-dir DIR] [--device-id ID] COMMAND\n"
    "\n"
    "Reads and writes the saved records of a Murkhold installation as plain JSON.\n"
    "\n"
    "Commands:\n"
    "  dump           print every stored record, deciphered, with each character's\n"
    "                 derived stats under \"derived\"\n"
    "  export FILE|-  write the records as the cloud save carries them: one JSON object\n"
    "                 with members \"QmkCommon\" and \"QmkSlot1\" .. \"QmkSlot4\"\n"
    "  import FILE|-  store the records of such a JSON object, enciphered for this device\n"
    "  kept           list the stored records the game could not open and kept aside\n"
    "                 (another device's, or damaged), numbered\n"
    "  recover N FILE|-  write kept record N, deciphered with --device-id (the device\n"
    "                 that wrote it), as a JSON object that import takes\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR  the installation's data folder (default: $XDG_DATA_HOME/murkhold,\n"
    "                  or ~/.local/share/murkhold)\n"
    "  --device-id ID  the device identifier the records are enciphered with (default:\n"
    "                  this machine's)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Reading commands (dump, export, kept, recover) never change the installation.\n"
    "\n"
    "Exit status: 0 done; 2 no records, records of another device, unusable input or a\n"
    "usage error (nothing is written then).\n";

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "murkhold-save: " << message << "\n";
  return kFailure;
}

// After false, text may hold part of the input, so callers must not use it.
bool ReadInput(const std::string& path, std::string& text) {
  std::error_code ec;
  // An ifstream can open a directory on Linux and fail only when read, so directories are turned
  // away first. The error_code overload does not throw; a missing path passes here and fails at
  // the open below.
  if (path != "-" && std::filesystem::is_directory(path, ec)) return false;
  try {
    if (path == "-") {
      text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
      return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  } catch (const std::exception&) {
    return false;  // a read error of the stream itself
  }
}

// Writes through a temporary file renamed into place, so a failed write leaves no half file.
bool WriteOutput(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << "\n";
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  // The temporary file sits beside the target because a rename cannot cross file systems; the
  // process id keeps two runs from sharing one name.
  std::string temp = path + ".tmp" + std::to_string(getpid());
  {
    // The enclosing block closes the file before it is renamed. The flush ahead of the test brings
    // a write error, such as a full disk, into the stream state while the temporary file can still
    // be removed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text << "\n";
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

// Works in stages: read all arguments, check the command and its operands, read and check the
// import document, and only then open the World. A mistake in the command line or the document is
// thus reported before the installation is opened.
int main(int argc, char** argv) {
  std::string dataDir;
  std::string deviceId;
  std::vector<std::string> words;
  // Options may stand before or after the command, as whatever is not an option is collected in
  // words.
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << mk::VersionText("murkhold-save");
      return 0;
    }
    if (arg == "--data-dir" || arg == "--device-id") {
      if (k + 1 >= argc) return Fail(arg + " needs a value (see --help)");
      (arg == "--data-dir" ? dataDir : deviceId) = argv[++k];
      // An empty value is refused because an empty dataDir later means the default folder.
      if ((arg == "--device-id" && deviceId.empty()) || (arg == "--data-dir" && dataDir.empty()))
        return Fail(arg + " needs a value (see --help)");
      continue;
    }
    // A lone - is a file operand, for standard input or output, and goes on to words.
    if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      return Fail("unknown option " + arg + " (see --help)");
    words.push_back(arg);
  }
  if (words.empty()) return Fail("no command given (see --help)");
  const std::string& command = words[0];
  // Words after the command: export/import take FILE, recover N FILE, dump and kept none.
  const size_t arguments = command == "export" || command == "import" ? 1
                           : command == "recover"                     ? 2
                                                                      : 0;
  // Unknown commands got 0 above just like dump and kept, so those two are ruled out by name.
  if (command != "dump" && command != "kept" && arguments == 0)
    return Fail("unknown command " + command + " (see --help)");
  if (words.size() != arguments + 1) {
    if (arguments == 0) return Fail(command + " takes no argument (see --help)");
    return Fail(command + (arguments == 2 ? " needs N and FILE or -" : " needs one FILE or -") +
                " (see --help)");
  }
  size_t keptNumber = 0;
  if (command == "recover") {
    const std::string& n = words[1];
    // from_chars takes digits only for an unsigned type, and ptr must reach the end: "2x", "-1"
    // and "+2" are refused. 0 is refused as well, so numbers count from 1.
    auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), keptNumber);
    if (ec != std::errc() || ptr != n.data() + n.size() || keptNumber == 0)
      return Fail("recover needs the number of a kept record, not " + n + " (see kept)");
  }

  std::filesystem::path dir =
      dataDir.empty() ? mk::World::DefaultDataDir() : std::filesystem::path(dataDir);
  std::error_code ec;
  // The error_code overload gives false for a missing file instead of throwing; the answer picks
  // the open mode below.
  bool hasDatabase = std::filesystem::is_regular_file(dir / "preferences.sqlite3", ec);
  // Import is let through without a folder, as it may be filling a new installation.
  if (command != "import" && !std::filesystem::is_directory(dir, ec))
    return Fail("no saved records in " + dir.string());

  std::string input;
  if (command == "import") {
    if (!ReadInput(words[1], input))
      return Fail("cannot read " + words[1] + " (it must be a file, or - for standard input)");
    if (std::string error = mk::SaveTransfer::CheckDocument(input); !error.empty())
      return Fail(error);
  }

  // Reading commands never create a database; only import writes.
  mk::WorldOptions options;
  options.dataDir = dir;
  options.deviceId = deviceId;
  // Three cases: a reading command with a database opens it read-only, one without works on an
  // in-memory store so that no file appears, and import gets neither flag, so it can write.
  options.inMemoryPreferences = command != "import" && !hasDatabase;
  options.readOnlyPreferences = command != "import" && hasDatabase;
  // An import while the game plays would be written over by the game's next save.
  options.lockDataFolder = command == "import";
  std::unique_ptr<mk::World> world;
  // Whatever standard exception the constructor throws becomes a message and status 2 instead of
  // ending the program uncaught.
  try {
    world = std::make_unique<mk::World>(options);
  } catch (const std::exception& e) {
    return Fail(std::string("cannot open the installation: ") + e.what());
  }

  mk::TransferResult result;
  if (command == "dump") {
    result = mk::SaveTransfer::Dump(*world);
    if (!result.ok) return Fail(result.error);
    std::cout << result.text << "\n";
    return std::cout ? 0 : kFailure;
  }
  if (command == "kept") {
    result = mk::SaveTransfer::ListKept(*world);
    if (!result.ok) return Fail(result.error);
    std::cout << result.text;
    return std::cout ? 0 : kFailure;
  }
  if (command == "recover") {
    result = mk::SaveTransfer::RecoverKept(*world, keptNumber);
    if (!result.ok) return Fail(result.error);
    if (!WriteOutput(words[2], result.text)) return Fail("cannot write " + words[2]);
    return 0;
  }
  if (command == "export") {
    result = mk::SaveTransfer::Export(*world);
    if (!result.ok) return Fail(result.error);
    if (!WriteOutput(words[1], result.text)) return Fail("cannot write " + words[1]);
    return 0;
  }
  // Every other command has returned by now, and the input was checked before the World opened.
  result = mk::SaveTransfer::Import(*world, input);
  if (!result.ok) return Fail(result.error);
  std::cerr << result.text;
  return 0;
}
