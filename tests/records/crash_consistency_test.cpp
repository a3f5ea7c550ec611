// A process saving records in a loop is killed at random instants; after every kill each record
// reads back whole, as the last version it finished saving or the one it was writing, never
// damaged and never older. MURKHOLD_CRASH_KILLS sets how many kills (more on demand).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "record_test_util.h"
#include "records/file_manager.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

// Version n of both records: every field that changes carries n, so a torn record shows.
void MakeVersion(QmkCommon& common, QmkSlot& slot, int32_t n) {
  common.GOLD = n;
  common.GEMSTONE = n;
  common.CHAR_NAME = "version " + std::to_string(n);
  common.lstEquipSpace.assign(static_cast<size_t>(n % 26), EquipInInven{});
  for (EquipInInven& item : common.lstEquipSpace) item.Price = n;
  slot.LV = n;
  slot.XP = n;
  slot.lstEquipInvenR.assign(static_cast<size_t>(n % 36), EquipInInven{});
  for (EquipInInven& item : slot.lstEquipInvenR) item.Price = n;
}

// The child: saves version after version and reports each one it finished.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int report, int32_t from) {
  auto world = test::MakeWorld(dir);
  QmkCommon& common = world->Get<QmkCommon>();
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.Load("MURKH0LD_SLOT_1");
  for (int32_t n = from;; ++n) {
    MakeVersion(common, slot, n);
    common.Save();
    slot.Save();
    if (write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
  }
}

// The version a record holds, or -1 when it is not one whole version.
int32_t CommonVersion(const QmkCommon& c) {
  const int32_t n = static_cast<int32_t>(c.GOLD);
  bool whole = c.GEMSTONE == n && c.CHAR_NAME == "version " + std::to_string(n) &&
               c.lstEquipSpace.size() == static_cast<size_t>(n % 26);
  for (const EquipInInven& item : c.lstEquipSpace) whole = whole && item.Price == n;
  return whole ? n : -1;
}

int32_t SlotVersion(const QmkSlot& s) {
  const int32_t n = s.LV;
  bool whole = s.XP == n && s.lstEquipInvenR.size() == static_cast<size_t>(n % 36);
  for (const EquipInInven& item : s.lstEquipInvenR) whole = whole && item.Price == n;
  return whole ? n : -1;
}

TEST(CrashConsistency, EveryRecordIsTheOldOrTheNewVersionAfterAKill) {
  int kills = 20;
  if (const char* env = std::getenv("MURKHOLD_CRASH_KILLS")) kills = std::max(1, std::atoi(env));
  test::TempDir dir("mk-crash");
  std::mt19937 random(12345);
  int32_t account = 0, character = 0;  // the versions stored after the last kill
  for (int k = 0; k < kills; ++k) {
    const int32_t from = std::max(account, character) + 1;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      SaveForever(dir.path(), pipeEnds[1], from);
    }
    close(pipeEnds[1]);
    // Some kills land while the database opens, most in the middle of a save.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40'000)(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself: " << status;
    int32_t finished = 0, n = 0;  // the last version the child saved whole
    while (read(pipeEnds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) finished = n;
    close(pipeEnds[0]);

    auto world = test::MakeWorld(dir.path());
    QmkCommon& common = world->Get<QmkCommon>();
    common.Load();
    QmkSlot& slot = world->Get<QmkSlot>();
    slot.Load("MURKH0LD_SLOT_1");
    // Nothing stored yet is version 0.
    const auto stored = [&](const char* name) {
      return FileManager::HasStored(*world, world->PersistentDataPath(), name);
    };
    const int32_t c = stored("MURKH0LD_COMMON_QmkCommon") ? CommonVersion(common) : 0;
    const int32_t s = stored("MURKH0LD_SLOT_1_QmkSlot") ? SlotVersion(slot) : 0;
    SCOPED_TRACE("kill " + std::to_string(k + 1) + ": before " + std::to_string(account) + "/" +
                 std::to_string(character) + ", saved whole " + std::to_string(finished) +
                 ", found " + std::to_string(c) + "/" + std::to_string(s));
    if (finished > 0) {
      // Each record is the last saved version or the next one; the account goes first.
      EXPECT_TRUE(c == finished || c == finished + 1);
      EXPECT_TRUE(s == finished || s == finished + 1);
      EXPECT_TRUE(c == s || c == s + 1);
    } else {
      EXPECT_TRUE(c == account || c == from);
      EXPECT_TRUE(s == character || s == from);
    }
    EXPECT_TRUE(FileManager::KeptRecords(*world).empty()) << "a record became unreadable";
    if (::testing::Test::HasFailure()) return;
    account = c;
    character = s;
  }
}

}  // namespace
}  // namespace mk
