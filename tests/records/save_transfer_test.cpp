/*
 * Runs whole-save import, export and dump against a World on a temporary folder. JSON goes in
 * through Import, becomes stored records, and comes back out of Export or Dump as text that is
 * parsed again and applied to plain data structs. Each call reports through a TransferResult,
 * whose error text is checked as closely as its flag. Records that are malformed or belong to
 * another device must lead to a refusal.
 */
#include "records/save_transfer.h"

#include <gtest/gtest.h>

#include "engine/numeric.h"
#include "record_test_util.h"
#include "records/encryption.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"

namespace mk {
namespace {

// Slot 2 has a level and the values the derived stats are computed from. Slot 3 has level 0 and
// "derived" is no record, so neither may turn up among the exported keys.
const char kDocument[] =
    R"({"QmkCommon":{"GOLD":5,"CURRENT_SKIN_IDX":4,"CHAR_NAME":"고양이"},)"
    R"("QmkSlot2":{"LV":12,"XP":100,"KNIGHT_JOB":7,"STRENGTH":30,"EQUIP_ATK":3},)"
    R"("QmkSlot3":{"LV":0},"derived":{"ignored":1}})";

TEST(SaveTransfer, ImportThenExportCarriesTheRecords) {
  test::TempDir dir;
  {
    // This World is gone before the next one opens the same folder, so the export can only show
    // what the import really stored.
    auto world = test::MakeWorld(dir.path());
    TransferResult imported = SaveTransfer::Import(*world, kDocument);
    ASSERT_TRUE(imported.ok) << imported.error;
  }
  auto world = test::MakeWorld(dir.path());
  TransferResult exported = SaveTransfer::Export(*world);
  ASSERT_TRUE(exported.ok) << exported.error;
  auto doc = record_json::Parse(exported.text);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->keys, (std::vector<std::string>{"QmkCommon", "QmkSlot2"}));  // level 0 not stored

  QmkCommonData common;
  ASSERT_TRUE(record_json::ApplyObject(common, *doc->Member("QmkCommon")));
  EXPECT_EQ(common.GOLD, 5);
  EXPECT_EQ(common.CHAR_NAME, "고양이");
  // The document has no CHAR_LV. The 12 in the second entry is slot 2's LV, so the account's level
  // list has to follow the imported slots.
  EXPECT_EQ(common.CHAR_LV, (std::vector<int32_t>{1, 12, 0, 0}));
  QmkSlotData slot;
  ASSERT_TRUE(record_json::ApplyObject(slot, *doc->Member("QmkSlot2")));
  EXPECT_EQ(slot.LV, 12);
  EXPECT_EQ(slot.lstEquipInvenL.size(), 12u);  // exported after the load defaults

  // The dump shows each slot's stats for its own character: slot 2 is the awakened knight.
  TransferResult dump = SaveTransfer::Dump(*world);
  ASSERT_TRUE(dump.ok) << dump.error;
  auto dumped = record_json::Parse(dump.text);
  ASSERT_TRUE(dumped);
  const record_json::Value* stats = dumped->Member("derived")->Member("QmkSlot2");
  ASSERT_TRUE(stats);
  int32_t strength = 0, atk = 0;
  ASSERT_TRUE(record_json::Read(*stats->Member("STRENGTH_FINAL"), strength));
  ASSERT_TRUE(record_json::Read(*stats->Member("ATK_FINAL"), atk));
  // That is 1.9 × 46, about 87.4 before the conversion to an integer.
  EXPECT_EQ(strength, 100);
  // (1 + 100 × 0.002 + 0.7 for skin 4) × (3 + 3 × 12 + 7)
  EXPECT_EQ(atk, FloatToInt32((1.0f + 100 * 0.002f + 0.7f) * 46.0f));
}

TEST(SaveTransfer, RefusesWithoutWriting) {
  test::TempDir dir;
  {
    auto world = test::MakeWorld(dir.path());
    EXPECT_FALSE(SaveTransfer::Export(*world).ok);  // nothing stored yet
    EXPECT_FALSE(SaveTransfer::Dump(*world).ok);
    // In turn: no text, a list at the top, a slot that is not an object, no known record, and a
    // text cut short.
    for (const char* bad : {"", "[]", "{\"QmkSlot1\":[1]}", "{\"other\":{}}", "{\"QmkCommon\":{"}) {
      TransferResult r = SaveTransfer::Import(*world, bad);
      EXPECT_FALSE(r.ok) << bad;
      EXPECT_FALSE(r.error.empty()) << bad;
      // Import has to give the same message as CheckDocument does for the text alone.
      EXPECT_EQ(r.error, SaveTransfer::CheckDocument(bad));
    }
    ASSERT_TRUE(SaveTransfer::Import(*world, kDocument).ok);
  }
  // Another device sees records it cannot open: no export, and no import over them.
  auto foreign = test::MakeWorld(dir.path(), "device-B");
  TransferResult exported = SaveTransfer::Export(*foreign);
  EXPECT_FALSE(exported.ok);
  EXPECT_NE(exported.error.find("another device"), std::string::npos);
  EXPECT_FALSE(SaveTransfer::Import(*foreign, R"({"QmkSlot1":{"LV":3}})").ok);
  // Slot 1 was not in the first document, so this key would exist only if the refused import had
  // written it.
  EXPECT_FALSE(foreign->prefs().HasKey(foreign->PersistentDataPath() + "/MURKH0LD_SLOT_1_QmkSlot"));
}

// A stored text that deciphers but is no record is not called undecipherable: the message
// says what is wrong with it.
TEST(SaveTransfer, TheRefusalSaysWhatIsWrongWithAStoredRecord) {
  // The second text is eight characters long, so its missing value is reported at column 9, just
  // past the end.
  const std::pair<const char*, const char*> cases[] = {
      {"[1,2]", "deciphers to valid JSON that is not an object"},
      {"{\"GOLD\":",
       "deciphers, but is not valid JSON (line 1, column 9: the text ends where a value"},
  };
  for (const auto& [json, message] : cases) {
    test::TempDir dir;
    auto world = test::MakeWorld(dir.path());
    // Written straight to the preferences, because saving a record would store a complete object.
    world->prefs().SetString(world->PersistentDataPath() + "/MURKH0LD_COMMON_QmkCommon",
                             Encryption::Encrypt(json, "device-A"));
    world->prefs().Flush();
    TransferResult dumped = SaveTransfer::Dump(*world);
    EXPECT_FALSE(dumped.ok);
    EXPECT_NE(dumped.error.find(message), std::string::npos) << dumped.error;
    EXPECT_EQ(dumped.error.find("cannot be deciphered"), std::string::npos) << dumped.error;
  }
}

}  // namespace
}  // namespace mk
