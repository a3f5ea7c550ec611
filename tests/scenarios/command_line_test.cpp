// The game's and the save tool's command lines at their edges: each fault is a clear message and
// exit status 2, or the right behaviour (the save tool reads a moved folder, a read-only medium
// and a full disk as the game would).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "common/temp_dir.h"

namespace mk {
namespace {

// Runs the built game and save tool as child processes and checks their exit status and what they
// print. Both programs are found from the path of the running test binary, so the working
// directory does not matter. Each test prepares its files in a temporary directory, hands a
// command line to RunShell and judges the Outcome it gets back. The save tests first have the game
// store 42 gold, then look for that number in the tool's output; game and tool get the same device
// id.
std::filesystem::path Built(const char* program) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../.." / program;
}

struct Outcome {
  int status = -1;
  std::string err, out;
};

// Runs `command` through the shell with `input` on standard input.
Outcome RunShell(const std::string& command, const std::string& input,
                 const std::filesystem::path& scratch) {
  const std::filesystem::path in = scratch / "in", out = scratch / "out", err = scratch / "err";
  // The temporary stream closes at the end of this statement, so the input is fully on disk before
  // the shell opens it.
  std::ofstream(in, std::ios::binary) << input;
  const std::string line = "cd " + scratch.string() + " && " + command + " <" + in.string() + " >" +
                           out.string() + " 2>" + err.string();
  // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2. A shell that did not exit normally is reported as -1.
  const int status = std::system(line.c_str());
  const auto read = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(err), read(out)};
}

class CommandLineTest : public ::testing::Test {
 protected:
  test::TempDir dir{"mk-cli"};
  const std::string game = Built("murkhold").string();
  const std::string tool = Built("murkhold-save").string();

  // The script comes from standard input, so the input handed to RunShell is what the game carries
  // out.
  std::string Headless(const std::string& data) const {
    return game + " --headless --script - --device-id cli-device --data-dir " + data;
  }
  // A saved game with 42 gold in `data`.
  void SaveGold(const std::filesystem::path& data) {
    ASSERT_EQ(RunShell(Headless(data.string()), "set record QmkCommon.GOLD 42\npause\n", dir.path())
                  .status,
              0);
  }
};

TEST_F(CommandLineTest, StartUpFaultsAreRefusedWithAClearMessage) {
  // Assets whose English texts are damaged, the rest as shipped.
  const std::filesystem::path assets = dir.path() / "assets";
  // The text folder is a real directory while its neighbours are links: writing en.json through a
  // link would damage the shipped assets.
  std::filesystem::create_directories(assets / "text");
  for (const auto& entry : std::filesystem::directory_iterator(MURKHOLD_ASSETS_DIR))
    if (entry.path().filename() != "text")
      std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
  std::filesystem::copy(std::filesystem::path(MURKHOLD_ASSETS_DIR) / "text/ko.json",
                        assets / "text/ko.json");
  // An opened but never closed object is not valid JSON.
  std::ofstream(assets / "text/en.json") << "{";

  const std::string data = (dir.path() / "data").string();
  struct Case {
    const char* what;
    std::string command, input;
    std::string expected;  // in the message
  };
  // The two ports lie just outside either end of the range: 0 is below 1, and 99999 is above
  // 65535. The display case removes variables inherited from the test's own environment, so that
  // DISPLAY decides where the game looks.
  const Case cases[] = {
      {"a port beyond 65535", game + " --server http://127.0.0.1:99999 --data-dir " + data, "",
       "is not one of 1..65535"},
      {"a port of 0", game + " --server http://127.0.0.1:0 --data-dir " + data, "",
       "is not one of 1..65535"},
      // The system's display libraries keep what they allocate when no display answers; that
      // is not the game's to free.
      {"a display that does not answer",
       "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 DISPLAY=:987 " +
           game + " --data-dir " + data,
       "", "no display answers at DISPLAY=:987"},
      {"frames without end", Headless(data), "frames 2147483647\n", "must be at most 216000"},
      {"damaged texts", "MURKHOLD_ASSETS=" + assets.string() + " " + Headless(data), "frames 1\n",
       "en.json is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = RunShell(c.command, c.input, dir.path());
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.expected), std::string::npos) << o.err;
  }
}

// The tapped name mixes a terminal's clear-screen sequence, two bytes that are not valid UTF-8
// here, and the valid three-byte character U+AC00. The first three must come back as visible
// escapes, the last unchanged.
TEST_F(CommandLineTest, BinaryBytesOfAScriptAreShownEscaped) {
  const Outcome o = RunShell(Headless((dir.path() / "data").string()),
                             "tap \"\x1b[2J\x9b\xff \xea\xb0\x80\"\n", dir.path());
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << "raw escape byte on the terminal";
  EXPECT_EQ(o.err.find('\xff'), std::string::npos);
  EXPECT_NE(o.err.find("\\x1b[2J\\x9b\\xff \xea\xb0\x80"), std::string::npos)
      << o.err;  // Hangul kept
}

TEST_F(CommandLineTest, ASecondGameOnTheFolderIsRefusedAndTheFirstKeepsIt) {
  const std::filesystem::path data = dir.path() / "data";
  SaveGold(data);
  // This test holds the folder as a running game would.
  const int lock = open((data / "murkhold.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  // An flock belongs to the open file description, so a child that opens the file itself conflicts
  // with this one. O_CLOEXEC keeps the children from inheriting the descriptor, and without
  // O_CREAT the open relies on SaveGold having left the lock file there.
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  Outcome o = RunShell(Headless(data.string()), "set record QmkCommon.GOLD 1\npause\n", dir.path());
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("another Murkhold is already running"), std::string::npos) << o.err;
  o = RunShell(tool + " --device-id cli-device --data-dir " + data.string() + " import -",
               "{\"QmkCommon\":{\"GOLD\":5}}", dir.path());
  EXPECT_EQ(o.status, 2);
  o = RunShell(tool + " --device-id cli-device --data-dir " + data.string() + " dump", "",
               dir.path());
  EXPECT_EQ(o.status, 0) << o.err;  // reading needs no lock
  // Still 42, so neither the refused game's 1 nor the refused import's 5 was written.
  EXPECT_NE(o.out.find("\"GOLD\":42"), std::string::npos);
  close(lock);
}

// The reading commands on a moved folder, a read-only medium and a full disk.
TEST_F(CommandLineTest, TheSaveToolReadsWhereverTheGameWould) {
  const std::filesystem::path moved = dir.path() / "moved";
  SaveGold(dir.path() / "first");
  std::filesystem::rename(dir.path() / "first", moved);
  struct Case {
    const char* what;
    std::function<bool(const std::filesystem::path& medium)> setUp;  // false: cannot here
  };
  const Case cases[] = {
      {"read-only medium",
       [](const std::filesystem::path& m) {
         // A remount changes the flags of the filesystem already mounted there, so the saved game
         // stays in place.
         return mount(nullptr, m.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
       }},
      {"full disk",
       [](const std::filesystem::path& m) {
         std::FILE* f = std::fopen((m / "filler").c_str(), "wb");
         static const char block[4096] = {};
         // A short write means that no room is left for another block.
         while (f && std::fwrite(block, 1, sizeof block, f) == sizeof block) {
         }
         if (f) std::fclose(f);
         return f != nullptr;
       }},
  };
  for (const char* command : {"dump", "export -"}) {
    SCOPED_TRACE(command);
    const Outcome o =
        RunShell(tool + " --device-id cli-device --data-dir " + moved.string() + " " + command, "",
                 dir.path());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("\"GOLD\":42"), std::string::npos);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir medium("mk-cli-medium");
    // The small size lets the filler use up the space quickly, and only this mount is affected.
    if (mount("tmpfs", medium.path().c_str(), "tmpfs", 0, "size=2m") != 0)
      GTEST_SKIP() << "mounting a small filesystem needs root";
    // The game has to save before setUp runs, while the medium still takes writes.
    SaveGold(medium.path() / "data");
    const bool ready = c.setUp(medium.path());
    if (ready) {
      for (const char* command : {"dump", "export -", "kept"}) {
        const Outcome o = RunShell(tool + " --device-id cli-device --data-dir " +
                                       (medium.path() / "data").string() + " " + command,
                                   "", dir.path());
        if (std::string(command) == "kept") {
          EXPECT_NE(o.err.find("no kept records"), std::string::npos) << o.err;
        } else {
          EXPECT_EQ(o.status, 0) << command << ": " << o.err;
          EXPECT_NE(o.out.find("\"GOLD\":42"), std::string::npos) << command;
        }
      }
    }
    // Unmounting comes before the assertion, which would leave the test at once, and before
    // TempDir goes out of scope. MNT_DETACH takes the mount out of the tree even if something
    // still uses it.
    umount2(medium.path().c_str(), MNT_DETACH);
    ASSERT_TRUE(ready);
  }
}

}  // namespace
}  // namespace mk
