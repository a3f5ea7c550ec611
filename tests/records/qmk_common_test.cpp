/*
 * Checks what loading the account record does to the stored data: missing arrays get defaults,
 * shorter arrays from older saves grow, and the letter event is reset through its counter. Each
 * test starts on a new in-memory world, puts JSON under the record's storage name, calls Load or
 * LoadFromCloud and compares the live fields. StoredRecord parses the stored text without calling
 * Load, so a test can tell what was stored from what the migrations made of it.
 */
#include "records/qmk_common.h"

#include <gtest/gtest.h>

#include "record_test_util.h"
#include "records/file_manager.h"
#include "records/record_json.h"

namespace mk {
namespace {

class QmkCommonTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeMemoryWorld();
  // Members are initialised in declaration order, so world has to stay above this reference, which
  // is taken from it.
  QmkCommon& common = world->Get<QmkCommon>();

  void Store(const std::string& json) {
    FileManager::StoreText(*world, world->PersistentDataPath(), "MURKH0LD_COMMON_QmkCommon", json);
  }
  QmkCommonData StoredRecord() {
    QmkCommonData stored;
    std::string json =
        FileManager::LoadText(*world, world->PersistentDataPath(), "MURKH0LD_COMMON_QmkCommon");
    // An ASSERT macro returns without a value, which this function cannot do, so a failed read is
    // reported and the test goes on.
    EXPECT_TRUE(record_json::OverwriteFromJson(stored, json));
    return stored;
  }
};

TEST_F(QmkCommonTest, FirstStartGetsTheMigratedDefaults) {
  common.Load();
  EXPECT_EQ(common.GEAR_TICKET, std::vector<int32_t>(6, 0));
  EXPECT_EQ(common.K0PN, std::vector<int32_t>(5, 0));
  EXPECT_EQ(common.CHAR_LV, (std::vector<int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(common.CHAR_XP, std::vector<float>(4, 0.0f));
  EXPECT_EQ(common.GoldResearchLv, std::vector<int32_t>(6, 0));
  EXPECT_EQ(common.RubyResearchLv, std::vector<int32_t>(6, 0));
  EXPECT_EQ(common.MURKHOLD_TIMERECORD, std::vector<int32_t>(50, 0));
  EXPECT_EQ(common.MURKHOLD_OPEN, std::vector<bool>(50, false));
  EXPECT_EQ(common.EVENT_LETTER, std::vector<bool>(7, false));
  EXPECT_EQ(common.EVENT_LETTER_CNT, 0);
  EXPECT_EQ(common.RANK_TIME, 600);
  EXPECT_EQ(common.WORLDRANK_TIME, 600);
  EXPECT_EQ(common.POTION_MAX, 3);
  EXPECT_EQ(common.SPECIALMASK, std::vector<int32_t>(16, -1));
  EXPECT_EQ(common.Material, std::vector<int32_t>(6, 0));
  EXPECT_EQ(common.QUEST_LV, std::vector<int32_t>(20, 0));
  EXPECT_EQ(common.QUEST_VALUE, std::vector<int32_t>(20, 0));
  EXPECT_EQ(common.SKIN_FINISH_TIME, "2015-01-01 12:00");
  EXPECT_TRUE(common.lstEquipSpace.empty());
}

TEST_F(QmkCommonTest, OlderAccountsGrowTheirArraysAndKeepTheirEntries) {
  std::string floors30 = "[true";
  // Only entries 0 and 29 are true, so losing either end of the old 30 entries shows up in the
  // checks below.
  for (int k = 1; k < 30; ++k) floors30 += k == 29 ? ",true" : ",false";
  floors30 += "]";
  Store(R"({"CHAR_LV":[7,8,9],"CHAR_XP":[0.5,0.25,1],"GoldResearchLv":[1,2,3,4],)"
        R"("RubyResearchLv":[4,3,2,1,0],"MURKHOLD_OPEN":)" +
        floors30 +
        R"(,"MURKHOLD_TIMERECORD":[5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,9],)"
        R"("POTION_MAX":2,"RANK_TIME":55,"SPECIALMASK":[0,3]})");
  common.Load();
  EXPECT_EQ(common.CHAR_LV, (std::vector<int32_t>{7, 8, 9, 0}));
  EXPECT_EQ(common.CHAR_XP, (std::vector<float>{0.5f, 0.25f, 1.0f, 0.0f}));
  // Four entries grow to six with zeros at the end.
  EXPECT_EQ(common.GoldResearchLv, (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(common.RubyResearchLv, (std::vector<int32_t>{4, 3, 2, 1, 0}));  // other lengths stay
  ASSERT_EQ(common.MURKHOLD_OPEN.size(), 50u);
  EXPECT_TRUE(common.MURKHOLD_OPEN[0]);
  EXPECT_TRUE(common.MURKHOLD_OPEN[29]);
  EXPECT_FALSE(common.MURKHOLD_OPEN[30]);
  ASSERT_EQ(common.MURKHOLD_TIMERECORD.size(), 50u);
  EXPECT_EQ(common.MURKHOLD_TIMERECORD[29], 9);
  EXPECT_EQ(common.MURKHOLD_TIMERECORD[30], 0);
  EXPECT_EQ(common.POTION_MAX, 3);
  EXPECT_EQ(common.RANK_TIME, 55);
  // Two stored entries stay two, although a first start fills sixteen with -1.
  EXPECT_EQ(common.SPECIALMASK, (std::vector<int32_t>{0, 3}));

  struct Case {
    int32_t stored, loaded;
  };
  // Three is a floor and not a fixed value: 2 and -5 rise to 3, while 4 stays 4.
  for (Case c : {Case{2, 3}, Case{-5, 3}, Case{3, 3}, Case{4, 4}}) {
    Store(R"({"POTION_MAX":)" + std::to_string(c.stored) + "}");
    common.Load();
    EXPECT_EQ(common.POTION_MAX, c.loaded) << c.stored;
  }
}

TEST_F(QmkCommonTest, LetterEventResetsOncePerGeneration) {
  Store(R"({"EVENT_LETTER":[true,false,true,true,false,false,true],"EVENT_LETTER_CNT":59})");
  common.Load();
  EXPECT_EQ(common.EVENT_LETTER, std::vector<bool>(7, false));
  EXPECT_EQ(common.EVENT_LETTER_CNT, 65);
  // The first Load cleared the letters and moved the counter from 59 to 65. A letter set after
  // that must survive a save and a reload, because a counter of 65 marks the reset as done.
  common.EVENT_LETTER[2] = true;
  common.Save();
  common.Load();
  EXPECT_TRUE(common.EVENT_LETTER[2]);
  EXPECT_EQ(common.EVENT_LETTER_CNT, 65);
  // An empty letter array is filled and the counter left alone.
  Store(R"({"EVENT_LETTER":[],"EVENT_LETTER_CNT":3})");
  common.Load();
  EXPECT_EQ(common.EVENT_LETTER, std::vector<bool>(7, false));
  EXPECT_EQ(common.EVENT_LETTER_CNT, 3);
}

TEST_F(QmkCommonTest, CloudRestoreStoresBeforeTheMigrations) {
  common.GOLD = 77;
  common.LoadFromCloud("");
  EXPECT_EQ(common.GOLD, 77);
  // Empty cloud text must not even create the storage key.
  EXPECT_FALSE(world->prefs().HasKey(world->PersistentDataPath() + "/MURKH0LD_COMMON_QmkCommon"));

  common.LoadFromCloud(R"({"GOLD":123456789012,"POTION_MAX":1,"CHAR_LV":[4,5,6]})");
  EXPECT_EQ(common.GOLD, 123456789012);
  EXPECT_EQ(common.POTION_MAX, 3);
  EXPECT_EQ(common.CHAR_LV, (std::vector<int32_t>{4, 5, 6, 0}));
  QmkCommonData stored = StoredRecord();
  EXPECT_EQ(stored.GOLD, 123456789012);
  // The live record has 3 potions and four levels, the stored one still 1 and three.
  EXPECT_EQ(stored.POTION_MAX, 1);
  EXPECT_EQ(stored.CHAR_LV, (std::vector<int32_t>{4, 5, 6}));
}

}  // namespace
}  // namespace mk
