/*
 * Checks how saved records reach the preference store and come back: the key each lies under, the
 * enciphered text, and what a load does when that text is missing fields or cannot be read. Tests
 * set fields on a world's live records, save them, then look at the raw preference text or load it
 * again, sometimes through a second world on the same folder. SlotKey rebuilds the storage key,
 * which lets a test read a stored text or plant a bad one before a load.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "record_test_util.h"
#include "records/encryption.h"
#include "records/file_manager.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk {
namespace {

// Every field set to its own value, with full gear lists.
QmkSlotData FullSlot() {
  QmkSlotData slot;
  test::Filler fill(100, 7);
  fill.gearLength = 35;
  slot.VisitFields(fill);
  // These two come after VisitFields, which would overwrite them. The filler gives each gear list
  // 35 entries, so this one is cut to 12, the length a load gives it when it is empty.
  slot.CURRENT_DIFF_DD = 12;
  slot.lstEquipInvenL.resize(12);
  return slot;
}

QmkCommonData FullCommon() {
  QmkCommonData common;
  test::Filler fill(100, 7);
  fill.gearLength = 25;
  common.VisitFields(fill);
  return common;
}

class StorageTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Declared after dir because its initializer needs the folder's path; it is also destroyed
  // first, while the folder object still exists.
  std::unique_ptr<World> world = test::MakeWorld(dir.path());

  // The default is the slot that a QmkSlot saves to when nothing was loaded before.
  std::string SlotKey(const char* slot = "MURKH0LD_SLOT_1") {
    return world->PersistentDataPath() + "/" + slot + "_QmkSlot";
  }
};

TEST_F(StorageTest, KeyIsFolderRecordKeyAndHolderName) {
  EXPECT_EQ(FileManager::RecordName("MURKH0LD_SLOT_1", "QmkSlot"), "MURKH0LD_SLOT_1_QmkSlot");
  EXPECT_EQ(FileManager::StorageKey("/data/murkhold", "MURKH0LD_COMMON_QmkCommon"),
            "/data/murkhold/MURKH0LD_COMMON_QmkCommon");
  QmkCommon& common = world->Get<QmkCommon>();
  common.GOLD = 5;
  common.Save();
  std::string value =
      world->prefs().GetString(world->PersistentDataPath() + "/MURKH0LD_COMMON_QmkCommon");
  EXPECT_EQ(Encryption::Decrypt(value, "device-A"), record_json::ToJson(common));
  // Base64 of the IV and whole DES blocks: no line breaks, a multiple of four characters.
  EXPECT_EQ(value.find('\n'), std::string::npos);
  EXPECT_EQ(value.size() % 4, 0u);
}

TEST_F(StorageTest, EverySavedFieldComesBackOnTheSameDevice) {
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.data() = FullSlot();
  slot.Save();
  QmkCommon& common = world->Get<QmkCommon>();
  common.data() = FullCommon();
  common.Save();

  // Read while the writer still runs: a save is flushed at once.
  auto reader = test::MakeWorld(dir.path());
  // Both worlds use the same folder and the default device identifier, so the reader looks up the
  // same keys and can decipher the texts.
  QmkSlot& slotBack = reader->Get<QmkSlot>();
  slotBack.Load("MURKH0LD_SLOT_1");
  EXPECT_EQ(slotBack.data(), slot.data());
  QmkCommon& commonBack = reader->Get<QmkCommon>();
  commonBack.Load();
  EXPECT_EQ(commonBack.data(), common.data());
}

TEST_F(StorageTest, TwoSavesGiveTwoTextsThatLoadAlike) {
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.data() = FullSlot();
  slot.Save();
  std::string first = world->prefs().GetString(SlotKey());
  slot.Save();
  std::string second = world->prefs().GetString(SlotKey());
  // Only the enciphered texts differ from save to save, so stored records have to be compared
  // after deciphering.
  EXPECT_NE(first, second);
  EXPECT_EQ(Encryption::Decrypt(first, "device-A"), Encryption::Decrypt(second, "device-A"));
}

TEST_F(StorageTest, UnreadableStoredTextsChangeNothing) {
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.LV = 30;
  slot.Save();
  std::string good = world->prefs().GetString(SlotKey());
  std::string bytes;
  ASSERT_TRUE(Encryption::Base64Decode(good, bytes));
  // The enciphered blocks stay as they were, so this text differs from a loadable one in its IV
  // alone.
  bytes[3] = static_cast<char>(bytes[3] ^ 0x40);  // inside the IV
  std::string alteredIv =
      Encryption::Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  struct Case {
    const char* what;
    std::string stored;
    const char* device;
  };
  const Case cases[] = {
      {"altered IV", alteredIv, "device-A"},
      {"another device", good, "device-B"},
      {"damaged text", "not base64 at all", "device-A"},
      {"not a JSON object", Encryption::Encrypt("[30]", "device-A"), "device-A"},
      {"not JSON", Encryption::Encrypt("{\"LV\":", "device-A"), "device-A"},
  };
  for (const Case& c : cases) {
    // Each case on its own: no kept copy of an earlier case to put back.
    for (const FileManager::KeptRecord& k : FileManager::KeptRecords(*world))
      world->prefs().DeleteKey(k.key);
    world->prefs().SetString(SlotKey(), c.stored);
    world->SetDeviceUniqueIdentifier(c.device);
    QmkSlot& live = world->Get<QmkSlot>();
    // Emptying the record each time makes the length check below count: otherwise the 12 entries
    // from an earlier case would still be there.
    live.data() = QmkSlotData{};
    // The good text holds LV 30, so 12 can only survive if the load took nothing from the stored
    // text.
    live.LV = 12;
    live.XP = 34;
    world->log().ClearRecent();
    live.Load("MURKH0LD_SLOT_1");
    EXPECT_EQ(live.LV, 12) << c.what;
    EXPECT_EQ(live.XP, 34) << c.what;
    EXPECT_EQ(live.lstEquipInvenL.size(), 12u) << c.what;  // the load defaults still apply
    EXPECT_FALSE(world->log().Recent().empty()) << c.what;
  }
}

TEST_F(StorageTest, LegacyFileIsReadUntilAPreferenceValueExists) {
  // The preference key doubles as a file path inside the data folder, which is where the older
  // file is looked for.
  std::string key = SlotKey("MURKH0LD_SLOT_2");
  {
    // The inner block closes the stream, so the text is on disk before the load reads it.
    std::ofstream legacy(key, std::ios::binary);
    legacy << Encryption::Encrypt(R"({"LV":21,"XP":5})", "device-A") << "\n";
  }
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.Load("MURKH0LD_SLOT_2");
  EXPECT_EQ(slot.LV, 21);
  EXPECT_EQ(slot.XP, 5);

  slot.LV = 22;
  slot.Save();  // cloud index 2 from the key
  EXPECT_TRUE(world->prefs().HasKey(key));
  std::ifstream still(key, std::ios::binary);
  std::string legacyText((std::istreambuf_iterator<char>(still)), std::istreambuf_iterator<char>());
  // The newline written after the text is cut off before deciphering; the save must have left the
  // file as it was.
  EXPECT_EQ(Encryption::Decrypt(legacyText.substr(0, legacyText.size() - 1), "device-A"),
            R"({"LV":21,"XP":5})");

  // Cleared so that 22 has to come from the load, not from the value still in memory.
  slot.LV = 0;
  slot.Load("MURKH0LD_SLOT_2");
  EXPECT_EQ(slot.LV, 22);  // the preference value wins from now on
}

TEST_F(StorageTest, MissingFieldsKeepTheirValues) {
  QmkSlot& slot = world->Get<QmkSlot>();
  FileManager::StoreText(*world, world->PersistentDataPath(), "MURKH0LD_SLOT_1_QmkSlot",
                         R"({"LV":4})");
  // Set before the load, since the stored record names only LV and must leave these alone.
  slot.HP = 900;
  slot.SET_COUNT = {1, 2, 3, 4, 5, 6};
  slot.Load("MURKH0LD_SLOT_1");
  EXPECT_EQ(slot.LV, 4);
  EXPECT_EQ(slot.HP, 900);
  EXPECT_EQ(slot.SET_COUNT, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(StorageTest, NoDeviceIdentifierKeepsWhatIsStored) {
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.LV = 8;
  slot.Save();
  std::string before = world->prefs().GetString(SlotKey());
  world->SetDeviceUniqueIdentifier("");
  slot.LV = 9;
  slot.Save();
  // Each save gives a new text even for equal data, so an identical one shows that nothing was
  // written.
  EXPECT_EQ(world->prefs().GetString(SlotKey()), before);
  EXPECT_TRUE(world->log().Contains("not saved"));
}

}  // namespace
}  // namespace mk
