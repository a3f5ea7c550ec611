// A process saving records in a loop is killed at random instants; after every kill each record
// reads back whole, as the last version it finished saving or the one it was writing, never
// damaged and never older. MURKHOLD_CRASH_KILLS sets how many kills (more on demand).
//
// The save sequences that write several records are killed before each of their writes and
// syncs in turn: after every kill the records are all of the old version or all of the new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "record_test_util.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"
#include "records/save_transfer.h"
#include "records/scene_play_manager.h"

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

// A file layer under SQLite that counts the writes and syncs made while armed and kills the
// process just before the one numbered `killAt` (0: never).
namespace kill_points {

int counted = 0;
int killAt = 0;
bool armed = false;
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;

struct File {
  sqlite3_file file;
  sqlite3_file* real;
};
sqlite3_io_methods methods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

void Point() {
  if (!armed) return;
  if (++counted == killAt) raise(SIGKILL);
}

int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
  Point();
  return Real(f)->pMethods->xWrite(Real(f), data, n, at);
}
int Sync(sqlite3_file* f, int flags) {
  Point();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Point();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* mine = reinterpret_cast<File*>(f);
  mine->real = reinterpret_cast<sqlite3_file*>(mine + 1);
  int rc = base->xOpen(base, name, mine->real, flags, outFlags);
  if (rc != SQLITE_OK || !mine->real->pMethods) {
    f->pMethods = nullptr;
    return rc;
  }
  if (methods.iVersion == 0) {
    // Forward everything; only writes, syncs and truncations are counted.
    methods = *mine->real->pMethods;
    methods.xClose = [](sqlite3_file* g) { return Real(g)->pMethods->xClose(Real(g)); };
    methods.xRead = [](sqlite3_file* g, void* d, int n, sqlite3_int64 at) {
      return Real(g)->pMethods->xRead(Real(g), d, n, at);
    };
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = [](sqlite3_file* g, sqlite3_int64* size) {
      return Real(g)->pMethods->xFileSize(Real(g), size);
    };
    methods.xLock = [](sqlite3_file* g, int l) { return Real(g)->pMethods->xLock(Real(g), l); };
    methods.xUnlock = [](sqlite3_file* g, int l) { return Real(g)->pMethods->xUnlock(Real(g), l); };
    methods.xCheckReservedLock = [](sqlite3_file* g, int* out) {
      return Real(g)->pMethods->xCheckReservedLock(Real(g), out);
    };
    methods.xFileControl = [](sqlite3_file* g, int op, void* arg) {
      return Real(g)->pMethods->xFileControl(Real(g), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* g) { return Real(g)->pMethods->xSectorSize(Real(g)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* g) {
      return Real(g)->pMethods->xDeviceCharacteristics(Real(g));
    };
    methods.xShmMap = [](sqlite3_file* g, int page, int size, int extend, void volatile** out) {
      return Real(g)->pMethods->xShmMap(Real(g), page, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* g, int offset, int n, int flags) {
      return Real(g)->pMethods->xShmLock(Real(g), offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* g) { Real(g)->pMethods->xShmBarrier(Real(g)); };
    methods.xShmUnmap = [](sqlite3_file* g, int remove) {
      return Real(g)->pMethods->xShmUnmap(Real(g), remove);
    };
    // No memory-mapped reads: every access goes through the counted calls.
    methods.iVersion = 2;
    methods.xFetch = nullptr;
    methods.xUnfetch = nullptr;
  }
  f->pMethods = &methods;
  return SQLITE_OK;
}

void Install() {
  if (base) return;
  base = sqlite3_vfs_find(nullptr);
  shim = *base;
  shim.zName = "kill-points";
  shim.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  shim.xOpen = Open;
  sqlite3_vfs_register(&shim, 1);
}

}  // namespace kill_points

// Version n of the records, the played stage beside them.
void MakeWorldVersion(World& world, int32_t n) {
  MakeVersion(world.Get<QmkCommon>(), world.Get<QmkSlot>(), n);
  world.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = n;
}

// The document import takes with version n of both records.
std::string ImportDocument(int32_t n) {
  auto scratch = test::MakeMemoryWorld();
  MakeWorldVersion(*scratch, n);
  return "{\"QmkCommon\":" + record_json::ToJson(scratch->Get<QmkCommon>()) +
         ",\"QmkSlot1\":" + record_json::ToJson(scratch->Get<QmkSlot>()) + "}";
}

struct SaveSequence {
  const char* name;
  bool savesStage;  // the preferences are part of it
  std::function<void(World&)> toVersion2;
};

const SaveSequence kSequences[] = {
    {"pause", true,
     [](World& w) {
       ScenePlayManager manager(w);
       manager.OnSceneLoaded();
       MakeWorldVersion(w, 2);
       manager.OnApplicationPause(true);
     }},
    {"quit", true,
     [](World& w) {
       ScenePlayManager manager(w);
       manager.OnSceneLoaded();
       MakeWorldVersion(w, 2);
       manager.OnApplicationQuit();
     }},
    {"import", false,
     [](World& w) {
       if (!SaveTransfer::Import(w, ImportDocument(2)).ok) _exit(4);
     }},
};

TEST(CrashConsistency, ASaveSequenceKilledBeforeAnyWriteLeavesAllOldOrAllNew) {
  kill_points::Install();
  for (const SaveSequence& sequence : kSequences) {
    SCOPED_TRACE(sequence.name);
    test::TempDir baseline("mk-crash-seq");
    {
      auto world = test::MakeWorld(baseline.path());
      ScenePlayManager manager(*world);
      manager.OnSceneLoaded();
      MakeWorldVersion(*world, 1);
      manager.OnApplicationQuit();
    }
    // Runs the sequence on a copy of the baseline, killed before point `killAt`; the number of
    // points it went through when it was not killed.
    const auto run = [&](const std::filesystem::path& dir, int killAt) {
      std::filesystem::copy(baseline.path(), dir, std::filesystem::copy_options::recursive);
      int pipeEnds[2];
      if (pipe(pipeEnds) != 0) return -1;
      const pid_t child = fork();
      if (child == 0) {
        close(pipeEnds[0]);
        {
          auto world = test::MakeWorld(dir);
          kill_points::counted = 0;
          kill_points::killAt = killAt;
          kill_points::armed = true;
          sequence.toVersion2(*world);
        }
        kill_points::armed = false;
        const int points = kill_points::counted;
        _exit(write(pipeEnds[1], &points, sizeof points) == sizeof points ? 0 : 3);
      }
      close(pipeEnds[1]);
      int status = 0, points = -1;
      waitpid(child, &status, 0);
      if (read(pipeEnds[0], &points, sizeof points) != sizeof points) points = -1;
      close(pipeEnds[0]);
      if (killAt > 0) {
        EXPECT_TRUE(WIFSIGNALED(status)) << "not killed at point " << killAt;
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
      return points;
    };
    test::TempDir work("mk-crash-run");
    const int points = run(work.path() / "whole", 0);
    ASSERT_GT(points, 1);
    for (int k = 1; k <= points; ++k) {
      const std::filesystem::path dir = work.path() / std::to_string(k);
      run(dir, k);
      auto world = test::MakeWorld(dir);
      QmkCommon& common = world->Get<QmkCommon>();
      QmkSlot& slot = world->Get<QmkSlot>();
      common.Load();
      slot.Load("MURKH0LD_SLOT_1");
      const int32_t stage = world->prefs().GetInt("CURRENT_STAGE_IDX", -1);
      const int32_t c = CommonVersion(common), s = SlotVersion(slot);
      EXPECT_TRUE((c == 1 || c == 2) && c == s && (!sequence.savesStage || stage == c))
          << "killed before point " << k << " of " << points << ": account " << c << ", slot " << s
          << ", stage " << stage;
      std::filesystem::remove_all(dir);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace mk
