// murkhold-save: reads and writes the saved records of an installation as plain JSON.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
    "\n"
    "Options:\n"
    "  --data-dir DIR  the installation's data folder (default: $XDG_DATA_HOME/murkhold,\n"
    "                  or ~/.local/share/murkhold)\n"
    "  --device-id ID  the device identifier the records are enciphered with (default:\n"
    "                  this machine's)\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 done; 2 no records, records of another device, unusable input or a\n"
    "usage error (nothing is written then).\n";

int Fail(const std::string& message) {
  std::cerr << "murkhold-save: " << message << "\n";
  return kFailure;
}

bool ReadInput(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes through a temporary file renamed into place, so a failed write leaves no half file.
bool WriteOutput(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << "\n";
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::string temp = path + ".tmp" + std::to_string(getpid());
  {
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

int main(int argc, char** argv) {
  std::string dataDir;
  std::string deviceId;
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) {
    std::string arg = argv[k];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--data-dir" || arg == "--device-id") {
      if (k + 1 >= argc) return Fail(arg + " needs a value (see --help)");
      (arg == "--data-dir" ? dataDir : deviceId) = argv[++k];
      if ((arg == "--device-id" && deviceId.empty()) || (arg == "--data-dir" && dataDir.empty()))
        return Fail(arg + " needs a value (see --help)");
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-' && arg != "-")
      return Fail("unknown option " + arg + " (see --help)");
    words.push_back(arg);
  }
  if (words.empty()) return Fail("no command given (see --help)");
  const std::string& command = words[0];
  bool needsFile = command == "export" || command == "import";
  if (command != "dump" && !needsFile) return Fail("unknown command " + command + " (see --help)");
  if (needsFile && words.size() != 2) return Fail(command + " needs one FILE or - (see --help)");
  if (!needsFile && words.size() != 1) return Fail("dump takes no argument (see --help)");

  std::filesystem::path dir =
      dataDir.empty() ? mk::World::DefaultDataDir() : std::filesystem::path(dataDir);
  std::error_code ec;
  bool hasDatabase = std::filesystem::is_regular_file(dir / "preferences.sqlite3", ec);
  if (command != "import" && !std::filesystem::is_directory(dir, ec))
    return Fail("no saved records in " + dir.string());

  std::string input;
  if (command == "import") {
    if (!ReadInput(words[1], input)) return Fail("cannot read " + words[1]);
    if (std::string error = mk::SaveTransfer::CheckDocument(input); !error.empty())
      return Fail(error);
  }

  // Reading commands never create a database; only import writes.
  mk::WorldOptions options;
  options.dataDir = dir;
  options.deviceId = deviceId;
  options.inMemoryPreferences = command != "import" && !hasDatabase;
  std::unique_ptr<mk::World> world;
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
  if (command == "export") {
    result = mk::SaveTransfer::Export(*world);
    if (!result.ok) return Fail(result.error);
    if (!WriteOutput(words[1], result.text)) return Fail("cannot write " + words[1]);
    return 0;
  }
  result = mk::SaveTransfer::Import(*world, input);
  if (!result.ok) return Fail(result.error);
  std::cerr << result.text;
  return 0;
}
