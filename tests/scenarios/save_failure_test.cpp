// Saves that cannot be written: the player is told why at once, the save is tried again, and
// the progress is written once the disk has room, the medium is writable or the folder is back.
// A deleted data folder is made again at the next save. The game's exit status says when
// progress was left unsaved.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "app/harness/harness.h"
#include "app/save_notice.h"
#include "common/temp_dir.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "records/qmk_common.h"

namespace mk {
namespace {

constexpr const char* kNotice = "Panel Save Notice";
constexpr const char* kNoticeLabel = "Label Save Notice";

// A small filesystem of its own (root only), unmounted at the end.
class SmallDisk {
 public:
  explicit SmallDisk(const char* size) {
    ok_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, size) == 0;
  }
  ~SmallDisk() {
    if (ok_) umount2(dir_.path().c_str(), MNT_DETACH);
  }
  bool ok() const { return ok_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  bool SetReadOnly(bool readOnly) {
    return mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                 nullptr) == 0;
  }
  // Takes every free byte.
  void Fill() {
    std::FILE* f = std::fopen((dir_.path() / "filler").c_str(), "wb");
    static const char block[4096] = {};
    while (f && std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    if (f) std::fclose(f);
  }
  void Free() { std::filesystem::remove(dir_.path() / "filler"); }

 private:
  test::TempDir dir_{"mk-small-disk"};
  bool ok_ = false;
};

int64_t StoredGold(const std::filesystem::path& dir) {
  World world({.dataDir = dir, .deviceId = "harness-device", .seed = 1});
  QmkCommon& common = world.Get<QmkCommon>();
  common.Load();
  return common.GOLD;
}

struct FailureCase {
  const char* name;
  Preferences::Failure failure;
  bool beforeStart;  // the cause is there when the game starts
  std::function<bool(SmallDisk&)> fail, mend;
};

TEST(SaveFailure, TheNoticeNamesTheCauseAndTheProgressIsWrittenOnceItIsMended) {
  const auto data = [](SmallDisk& d) { return d.path() / "data"; };
  const FailureCase cases[] = {
      {"disk full", Preferences::Failure::DiskFull, false,
       [](SmallDisk& d) { return d.Fill(), true; }, [](SmallDisk& d) { return d.Free(), true; }},
      {"read-only medium", Preferences::Failure::ReadOnly, true,
       [](SmallDisk& d) { return d.SetReadOnly(true); },
       [](SmallDisk& d) { return d.SetReadOnly(false); }},
      // The folder deleted, and a file where it was: it cannot be made again until that goes.
      {"folder gone for good", Preferences::Failure::FolderGone, false,
       [&](SmallDisk& d) {
         std::filesystem::remove_all(data(d));
         return static_cast<bool>(std::ofstream(data(d)) << "x");
       },
       [&](SmallDisk& d) { return std::filesystem::remove(data(d)); }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallDisk disk("size=2m");
    if (!disk.ok()) GTEST_SKIP() << "mounting a small filesystem needs root";
    {
      Harness harness({.dataDir = data(disk)});
      harness.SetRecordField("QmkCommon.GOLD", "100");
      harness.Pause(true);
      harness.Pause(false);
    }
    if (c.beforeStart) ASSERT_TRUE(c.fail(disk));
    {
      Harness harness({.dataDir = data(disk)});
      EXPECT_FALSE(harness.IsVisible(kNotice));
      if (!c.beforeStart) ASSERT_TRUE(c.fail(disk));
      harness.SetRecordField("QmkCommon.GOLD", "777");
      harness.Pause(true);
      EXPECT_TRUE(harness.IsVisible(kNotice));  // at once, while the game is in the background
      EXPECT_EQ(harness.world().prefs().failure(), c.failure);
      EXPECT_EQ(harness.LabelText(kNoticeLabel),
                LocalizationHelper::Localize(harness.world(), SaveNotice::TextKey(c.failure)));
      harness.Pause(false);
      harness.Wait(SaveNotice::kRetrySeconds + 1);
      EXPECT_TRUE(harness.IsVisible(kNotice));  // it stays while the cause does

      ASSERT_TRUE(c.mend(disk));
      harness.Wait(SaveNotice::kRetrySeconds + 1);
      EXPECT_FALSE(harness.IsVisible(kNotice));
      EXPECT_FALSE(harness.world().prefs().HasPendingChanges());
    }
    EXPECT_EQ(StoredGold(data(disk)), 777);
  }
}

TEST(SaveFailure, ADeletedDataFolderIsMadeAgainWithEverythingInIt) {
  test::TempDir dir("mk-gone");
  const std::filesystem::path data = dir.path() / "data";
  {
    Harness harness({.dataDir = data});
    harness.SetRecordField("QmkCommon.GOLD", "100");
    harness.SetRecordField("QmPlayerPrefs.IS_BGM_ON", "false");
    harness.Pause(true);
    harness.Pause(false);
    std::filesystem::remove_all(data);
    harness.SetRecordField("QmkCommon.GEMSTONE", "9");
    harness.Pause(true);
    EXPECT_FALSE(harness.IsVisible(kNotice));
    EXPECT_TRUE(std::filesystem::exists(data / "preferences.sqlite3"));
  }
  World world({.dataDir = data, .deviceId = "harness-device", .seed = 1});
  QmkCommon& common = world.Get<QmkCommon>();
  common.Load();
  EXPECT_EQ(common.GOLD, 100);  // what was saved before the folder went
  EXPECT_EQ(common.GEMSTONE, 9);
  EXPECT_FALSE(world.prefs().GetBool("IS_BGM_ON", true));
}

// The game itself, on a read-only medium: a script that leaves progress unsaved ends with 3.
TEST(SaveFailure, TheGameEndsWithAnErrorWhenProgressCouldNotBeSaved) {
  SmallDisk disk("size=2m");
  if (!disk.ok()) GTEST_SKIP() << "mounting a small filesystem needs root";
  const std::filesystem::path game =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../../murkhold";
  ASSERT_TRUE(std::filesystem::exists(game));
  const std::filesystem::path data = disk.path() / "data";
  const auto run = [&](const std::string& script) {
    const std::string command = "printf '" + script + "' | " + game.string() +
                                " --headless --script - --device-id harness-device --data-dir " +
                                data.string() + " 2>/dev/null >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("set record QmkCommon.GOLD 5\\npause\\n"), 0);
  ASSERT_TRUE(disk.SetReadOnly(true));
  EXPECT_EQ(run("set record QmkCommon.GOLD 6\\npause\\n"), 3);
  EXPECT_EQ(StoredGold(data), 5);  // still read from the read-only medium
}

}  // namespace
}  // namespace mk
