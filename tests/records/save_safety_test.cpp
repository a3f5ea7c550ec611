// Stored records the game cannot read are kept aside, never written over for good; records
// stay found when the data folder moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "record_test_util.h"
#include "records/encryption.h"
#include "records/file_manager.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk {
namespace {

const std::string kCommonName = "MURKH0LD_COMMON_QmkCommon";

class SaveSafetyTest : public ::testing::Test {
 protected:
  test::TempDir dir;

  std::string CommonKey(World& w) { return w.PersistentDataPath() + "/" + kCommonName; }

  void SaveGold(World& w, int64_t gold) {
    QmkCommon& common = w.Emplace<QmkCommon>(w);
    common.GOLD = gold;
    common.Save();
  }
};

// The old device's account, then a new device identifier: the game starts a new account
// and saves it, and the old text must still be there to recover.
TEST_F(SaveSafetyTest, RecordOfAnotherDeviceIsKeptBeforeItIsWrittenOver) {
  SaveGold(*test::MakeWorld(dir.path(), "old-device"), 42);

  auto world = test::MakeWorld(dir.path(), "new-device");
  QmkCommon& common = world->Get<QmkCommon>();
  common.Load();
  EXPECT_EQ(common.GOLD, 0);  // falls back to a new record
  common.GOLD = 5;
  common.Save();
  common.Save();

  std::vector<FileManager::KeptRecord> kept = FileManager::KeptRecords(*world);
  ASSERT_EQ(kept.size(), 1u);  // kept once, however often the new record is saved
  EXPECT_EQ(kept[0].recordName, kCommonName);
  QmkCommonData back;
  ASSERT_TRUE(
      record_json::OverwriteFromJson(back, Encryption::Decrypt(kept[0].text, "old-device")));
  EXPECT_EQ(back.GOLD, 42);

  EXPECT_TRUE(FileManager::TakeKeptNotice(*world));  // told once
  EXPECT_FALSE(FileManager::TakeKeptNotice(*world));

  // The new record is the one the game now reads.
  auto again = test::MakeWorld(dir.path(), "new-device");
  again->Get<QmkCommon>().Load();
  EXPECT_EQ(again->Get<QmkCommon>().GOLD, 5);
}

// One home folder used in turn on two machines: each side finds its own latest progress among
// the kept copies and goes on from it, and no switch loses either side's records.
TEST_F(SaveSafetyTest, AFolderSharedByTwoDevicesKeepsEachOnesProgressOverFiveSwitches) {
  const char* devices[] = {"device-A", "device-B"};
  struct Progress {
    int64_t gold = 0;
    int64_t xp = 0;
  } latest[2];
  for (int run = 0; run < 7; ++run) {  // the first start, then five switches and one more
    SCOPED_TRACE("run " + std::to_string(run));
    const int side = run % 2;
    auto world = test::MakeWorld(dir.path(), devices[side]);
    QmkCommon& common = world->Get<QmkCommon>();
    QmkSlot& slot = world->Get<QmkSlot>();
    common.Load();
    slot.Load("MURKH0LD_SLOT_1");
    EXPECT_EQ(common.GOLD, latest[side].gold);
    EXPECT_EQ(slot.XP, latest[side].xp);
    EXPECT_EQ(FileManager::TakeRestoredNotice(*world), run >= 2);  // said when put back
    common.GOLD = latest[side].gold = 100 + run;
    slot.LV = 5;
    slot.XP = latest[side].xp = 1000 + run;
    FileManager::SaveBatch batch(*world);
    common.Save();
    slot.Save();
  }
  // The other side's latest records are still there, kept, to be put back at its next start.
  auto world = test::MakeWorld(dir.path(), devices[1]);
  world->Get<QmkCommon>().Load();
  EXPECT_EQ(world->Get<QmkCommon>().GOLD, latest[1].gold);
}

TEST_F(SaveSafetyTest, DamagedTextsAreKeptAndOnlyTheLatestFew) {
  auto world = test::MakeWorld(dir.path());
  const std::vector<std::string> damaged = {
      "not base64 at all!", "AAAAAAAAAAAAAAAAAAAAAA==",
      Encryption::Encrypt("[1,2,3]", "device-A"),  // deciphers, but is no record
      Encryption::Encrypt("{\"GOLD\":", "device-A"), "QUJD"};
  for (const std::string& text : damaged) {
    world->prefs().SetString(CommonKey(*world), text);
    world->prefs().Flush();
    SaveGold(*world, 1);
  }
  std::vector<FileManager::KeptRecord> kept = FileManager::KeptRecords(*world);
  ASSERT_EQ(kept.size(), FileManager::kMaxKeptPerRecord);
  for (size_t k = 0; k < kept.size(); ++k)  // oldest first
    EXPECT_EQ(kept[k].text, damaged[damaged.size() - kept.size() + k]);
}

TEST_F(SaveSafetyTest, AnUnreadableSlotIsKeptAtLoadWithoutASave) {
  auto world = test::MakeWorld(dir.path());
  std::string key = world->PersistentDataPath() + "/MURKH0LD_SLOT_2_QmkSlot";
  world->prefs().SetString(key, "garbage");
  world->prefs().Flush();
  world->Get<QmkSlot>().Load("MURKH0LD_SLOT_2");
  ASSERT_EQ(FileManager::KeptRecords(*world).size(), 1u);
  EXPECT_EQ(FileManager::KeptRecords(*world)[0].recordName, "MURKH0LD_SLOT_2_QmkSlot");
  EXPECT_TRUE(FileManager::TakeKeptNotice(*world));
}

// A record beyond any real size would stall every load and save: it is refused and kept.
TEST_F(SaveSafetyTest, OversizedRecordsAreRefusedAndKept) {
  std::string giantBag = "{\"LV\":9,\"lstEquipInvenR\":[{}";
  for (size_t k = 1; k <= record_json::kMaxListLength; ++k) giantBag += ",{}";
  giantBag += "]}";
  const std::string giantText =
      "{\"LV\":9,\"SIGN\":\"" + std::string(FileManager::kMaxStoredText, 'x') + "\"}";
  for (const std::string& json : {giantBag, giantText}) {
    auto world = test::MakeWorld(dir.path());
    std::string key = world->PersistentDataPath() + "/MURKH0LD_SLOT_1_QmkSlot";
    world->prefs().SetString(key, Encryption::Encrypt(json, "device-A"));
    world->prefs().Flush();
    QmkSlot& slot = world->Get<QmkSlot>();
    slot.Load("MURKH0LD_SLOT_1");
    EXPECT_EQ(slot.LV, 0);
    EXPECT_TRUE(slot.lstEquipInvenR.empty());
    EXPECT_FALSE(FileManager::KeptRecords(*world).empty());
  }
  // At the bound itself the bag still loads.
  std::string fullBag = "{\"LV\":9,\"lstEquipInvenR\":[{}";
  for (size_t k = 1; k < record_json::kMaxListLength; ++k) fullBag += ",{}";
  fullBag += "]}";
  QmkSlotData slot;
  EXPECT_TRUE(record_json::OverwriteFromJson(slot, fullBag));
  EXPECT_EQ(slot.lstEquipInvenR.size(), record_json::kMaxListLength);
}

TEST_F(SaveSafetyTest, ReadableAndMissingRecordsKeepNothing) {
  auto world = test::MakeWorld(dir.path());
  world->Get<QmkCommon>().Load();
  SaveGold(*world, 3);
  SaveGold(*world, 4);
  world->Get<QmkCommon>().Load();
  EXPECT_TRUE(FileManager::KeptRecords(*world).empty());
  EXPECT_FALSE(FileManager::TakeKeptNotice(*world));
}

TEST_F(SaveSafetyTest, KeysUseTheCanonicalFolder) {
  std::filesystem::create_directories(dir.path() / "real");
  std::filesystem::create_directory_symlink(dir.path() / "real", dir.path() / "link");
  auto viaLink = test::MakeWorld(dir.path() / "link" / "." / "");
  auto direct = test::MakeWorld(dir.path() / "real");
  EXPECT_EQ(viaLink->PersistentDataPath(), direct->PersistentDataPath());
  EXPECT_EQ(direct->PersistentDataPath().back(), 'l');  // no trailing slash
}

// A folder that moved: its database still holds the records under the old folder's keys.
TEST_F(SaveSafetyTest, RecordsOfAMovedFolderAreAdoptedAndTheOriginalsKept) {
  auto world = test::MakeWorld(dir.path());
  const std::string oldCommon = "/home/someone/old place/" + kCommonName;
  const std::string oldSlot = "/home/someone/old place/MURKH0LD_SLOT_3_QmkSlot";
  world->prefs().SetString(oldCommon, Encryption::Encrypt("{\"GOLD\":77}", "device-A"));
  world->prefs().SetString(oldSlot, Encryption::Encrypt("{\"LV\":9}", "device-A"));
  world->prefs().Flush();

  QmkCommon& common = world->Get<QmkCommon>();
  common.Load();
  EXPECT_EQ(common.GOLD, 77);
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.Load("MURKH0LD_SLOT_3");
  EXPECT_EQ(slot.LV, 9);
  EXPECT_FALSE(world->prefs().GetString(oldCommon).empty());
  EXPECT_FALSE(world->prefs().GetString(CommonKey(*world)).empty());

  // Once the current folder has records, other folders' keys are left alone.
  world->prefs().SetString(oldCommon, Encryption::Encrypt("{\"GOLD\":1}", "device-A"));
  world->prefs().Flush();
  auto later = test::MakeWorld(dir.path());
  later->Get<QmkCommon>().Load();
  EXPECT_EQ(later->Get<QmkCommon>().GOLD, 77);
}

}  // namespace
}  // namespace mk
