/*
 * Checks the character slot record from storage through to its derived stats. The first tests
 * cover what Load fills in, how the key sets the cloud index that later picks the key Save writes
 * to, and how a cloud restore passes level and XP share on to the account record. A table of stat
 * cases then sets raw fields and reads one computed property each. Those properties also depend on
 * character, stage and skin, which are held by QmPlayerPrefs and QmkCommon of the same world, so
 * each case builds a world of its own.
 */
#include "records/qmk_slot.h"

#include <gtest/gtest.h>

#include <functional>

#include "record_test_util.h"
#include "records/balance.h"
#include "records/encryption.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/record_json.h"

namespace mk {
namespace {

class QmkSlotTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeMemoryWorld();
  // Taken from world, which therefore has to be declared first.
  QmkSlot& slot = world->Get<QmkSlot>();

  void Store(std::string_view key, const std::string& json) {
    FileManager::StoreText(*world, world->PersistentDataPath(),
                           FileManager::RecordName(key, "QmkSlot"), json);
  }
  // Returns the raw stored text. The tests read an empty result as nothing stored under that key.
  std::string Stored(std::string_view key) {
    return world->prefs().GetString(FileManager::StorageKey(
        world->PersistentDataPath(), FileManager::RecordName(key, "QmkSlot")));
  }
};

TEST_F(QmkSlotTest, NothingStoredGivesTheLoadDefaultsAndSavesNothing) {
  slot.Load("MURKH0LD_SLOT_3");
  ASSERT_EQ(slot.lstEquipInvenL.size(), 12u);
  EquipInInven empty;
  // An unused equipment position is a default item whose Type_ is -1, so a comparison with a plain
  // default item would not do here.
  empty.Type_ = -1;
  for (const EquipInInven& e : slot.lstEquipInvenL) EXPECT_EQ(e, empty);
  // Skills 0 and 4 start at level 1, the others at 0.
  EXPECT_EQ(slot.SKILL_LV,
            (std::vector<int32_t>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slot.SELECTED_SKILL_IDX, std::vector<int32_t>(5, 0));
  EXPECT_EQ(slot.Material, std::vector<int32_t>(6, 0));
  EXPECT_EQ(slot.BOSS_HUNTER_QUEST, std::vector<int32_t>(5, 0));
  EXPECT_EQ(slot.WORLDMAP_UNLOCK, std::vector<bool>(4, false));
  EXPECT_EQ(slot.SET_COUNT, std::vector<int32_t>(6, 0));
  EXPECT_TRUE(slot.lstEquipInvenR.empty());
  EXPECT_EQ(slot.LV, 0);
  EXPECT_EQ(slot.CloudIndex(), 3);
  // The level is still 0, and Save does not store a level-0 slot. Both the slot's own key and slot
  // 1, the fallback key, must stay empty.
  slot.Save();
  EXPECT_EQ(Stored("MURKH0LD_SLOT_3"), "");
  EXPECT_EQ(Stored("MURKH0LD_SLOT_1"), "");
}

TEST_F(QmkSlotTest, StoredValuesMeetTheLoadDefaults) {
  struct Case {
    const char* json;
    int32_t diffDD;
    size_t skillLength;
    size_t equipped;
  };
  // CURRENT_DIFF_DD has an upper limit only: 50 and 1000 become 49, while -3 stays. For the
  // arrays, an empty one counts as absent and gets the default length of 20 or 12, whereas one
  // with entries keeps its own length, such as 3 skills or a single item.
  const Case cases[] = {
      {R"({"CURRENT_DIFF_DD":50})", 49, 20, 12},
      {R"({"CURRENT_DIFF_DD":49})", 49, 20, 12},
      {R"({"CURRENT_DIFF_DD":1000})", 49, 20, 12},
      {R"({"CURRENT_DIFF_DD":-3})", -3, 20, 12},
      // Present arrays keep their stored length and values, even all zeros.
      {R"({"SKILL_LV":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})", 0, 20, 12},
      {R"({"SKILL_LV":[2,2,2]})", 0, 3, 12},
      {R"({"SKILL_LV":[],"lstEquipInvenL":[]})", 0, 20, 12},
      {R"({"lstEquipInvenL":[{"Type_":0,"Class":3}]})", 0, 20, 1},
  };
  for (const Case& c : cases) {
    // Load leaves absent fields and an index already set as they are, so a shared slot would carry
    // values from one case into the next.
    auto w = test::MakeMemoryWorld();
    QmkSlot& s = w->Get<QmkSlot>();
    FileManager::StoreText(*w, w->PersistentDataPath(), "MURKH0LD_SLOT_1_QmkSlot", c.json);
    s.Load("MURKH0LD_SLOT_1");
    EXPECT_EQ(s.CURRENT_DIFF_DD, c.diffDD) << c.json;
    EXPECT_EQ(s.SKILL_LV.size(), c.skillLength) << c.json;
    EXPECT_EQ(s.lstEquipInvenL.size(), c.equipped) << c.json;
  }
  auto w = test::MakeMemoryWorld();
  QmkSlot& s = w->Get<QmkSlot>();
  FileManager::StoreText(*w, w->PersistentDataPath(), "MURKH0LD_SLOT_1_QmkSlot",
                         R"({"SKILL_LV":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  s.Load("MURKH0LD_SLOT_1");
  // The default list has 20 entries too, so the length alone cannot show that the stored zeros
  // were kept. The values can, since the defaults have a 1 at positions 0 and 4.
  EXPECT_EQ(s.SKILL_LV, std::vector<int32_t>(20, 0));
}

TEST_F(QmkSlotTest, CloudIndexComesFromTheFirstKeyAndPicksTheSaveKey) {
  struct Case {
    const char* key;
    int32_t index;
  };
  // The slot numbers 1 to 4 give an index. Number 5 and a key without a slot number leave it at 0.
  for (const Case& c : {Case{"MURKH0LD_SLOT_1", 1}, Case{"MURKH0LD_SLOT_4", 4},
                        Case{"MURKH0LD_SLOT_5", 0}, Case{"MURKH0LD_COMMON", 0}}) {
    auto w = test::MakeMemoryWorld();
    QmkSlot& s = w->Get<QmkSlot>();
    s.Load(c.key);
    EXPECT_EQ(s.CloudIndex(), c.index) << c.key;
  }
  slot.Load("MURKH0LD_SLOT_2");
  slot.Load("MURKH0LD_SLOT_4");  // an index already set stays
  EXPECT_EQ(slot.CloudIndex(), 2);

  struct KeyCase {
    int32_t index;
    const char* key;
  };
  // Indexes 1 to 4 select the slot of the same number; 0, 5 and -1 fall back to slot 1.
  for (const KeyCase& c :
       {KeyCase{0, "MURKH0LD_SLOT_1"}, KeyCase{1, "MURKH0LD_SLOT_1"}, KeyCase{2, "MURKH0LD_SLOT_2"},
        KeyCase{3, "MURKH0LD_SLOT_3"}, KeyCase{4, "MURKH0LD_SLOT_4"}, KeyCase{5, "MURKH0LD_SLOT_1"},
        KeyCase{-1, "MURKH0LD_SLOT_1"}}) {
    auto w = test::MakeMemoryWorld();
    QmkSlot& s = w->Get<QmkSlot>();
    s.SetCloudIndex(c.index);
    // Save passes over a slot at level 0, so the level has to be raised for anything to be
    // written.
    s.LV = 3;
    s.Save();
    for (const char* key :
         {"MURKH0LD_SLOT_1", "MURKH0LD_SLOT_2", "MURKH0LD_SLOT_3", "MURKH0LD_SLOT_4"}) {
      // The storage key is spelled out in full, so a change in how keys are put together fails
      // here.
      bool stored = w->prefs().HasKey(w->PersistentDataPath() + "/" + key + "_QmkSlot");
      // All four keys are looked at, so a save that also wrote to a second slot would fail.
      EXPECT_EQ(stored, std::string(key) == c.key) << c.index << " " << key;
    }
  }
  // Character positions count from 0 and slot keys from 1: position 0 is slot 1 and position 3 is
  // slot 4. Positions outside 0 to 3 give slot 1.
  EXPECT_EQ(QmkSlot::KeyForCharIdx(0), "MURKH0LD_SLOT_1");
  EXPECT_EQ(QmkSlot::KeyForCharIdx(1), "MURKH0LD_SLOT_2");
  EXPECT_EQ(QmkSlot::KeyForCharIdx(3), "MURKH0LD_SLOT_4");
  EXPECT_EQ(QmkSlot::KeyForCharIdx(4), "MURKH0LD_SLOT_1");
  EXPECT_EQ(QmkSlot::KeyForCharIdx(-1), "MURKH0LD_SLOT_1");
}

TEST_F(QmkSlotTest, CloudRestoreUpdatesTheLobbySummaryAndSavesBoth) {
  QmkCommon& common = world->Get<QmkCommon>();
  slot.LoadFromCloud("", 2);  // empty data changes nothing, saves nothing
  EXPECT_EQ(slot.CloudIndex(), 0);
  EXPECT_EQ(Stored("MURKH0LD_SLOT_2"), "");

  slot.LoadFromCloud(R"({"LV":9,"XP":4500})", 3);
  EXPECT_EQ(slot.CloudIndex(), 3);
  // The list must have its four entries before the checks below index into it, hence ASSERT.
  ASSERT_EQ(common.CHAR_LV.size(), 4u);
  // Cloud slot 3 is entry 2 of the account lists, which count from 0.
  EXPECT_EQ(common.CHAR_LV[2], 9);
  // The summary holds the XP as a share of what level 9 requires, not the amount. The requirement
  // is converted to float before the division, and the result has to match exactly.
  EXPECT_EQ(common.CHAR_XP[2], 4500.0f / static_cast<float>(Balance::CharacterRequiredXPByLv(9)));
  EXPECT_NE(Stored("MURKH0LD_SLOT_3"), "");

  // The account was reloaded from storage first and saved after.
  QmkCommonData saved;
  std::string json =
      FileManager::LoadText(*world, world->PersistentDataPath(), "MURKH0LD_COMMON_QmkCommon");
  ASSERT_TRUE(record_json::OverwriteFromJson(saved, json));
  EXPECT_EQ(saved.CHAR_LV[2], 9);

  // A level-0 slot updates the summary (share 0, not a division by zero) and is not stored.
  slot.LoadFromCloud(R"({"LV":0,"XP":0})", 4);
  EXPECT_EQ(common.CHAR_LV[3], 0);
  EXPECT_EQ(common.CHAR_XP[3], 0.0f);
  EXPECT_EQ(Stored("MURKH0LD_SLOT_4"), "");
}

// Derived stats: each case sets a few fields on a zeroed record and reads one property.
struct StatCase {
  const char* what;
  // The cases use 0 for the cat, 1 for the knight, 2 for the wizard and 3 for the noble. Number 5
  // stands for a character the rules do not know.
  int32_t charIdx;
  int32_t skin;
  // Most cases use stage 9. Luck is read at 9 and 10 because its act 2 rule applies at 10.
  int32_t stage;
  std::function<void(QmkSlot&, QmkCommon&)> setup;
  // Returns double so that one table can hold float and integer properties; a float widens to
  // double without change.
  std::function<double(const QmkSlot&)> read;
  // Float results need the f suffix: 5.7f widened to double is not equal to the double 5.7.
  double expected;
};

double AtkSpd(const QmkSlot& s) { return s.ATTACK_SPEED_FINAL(); }
// A value of 450 gives 5.5, which lies between the two caps, so it shows whether the cap of 5 or
// of 5.7 was used. A value of 500 reaches whichever cap applies. Skin 7 then adds 1.5 on top,
// turning 5.7 into 7.2.
void RawSpeed(QmkSlot& s, float atkSpd, int32_t catJob) {
  s.EQUIP_ATK_SPD = atkSpd;
  s.CAT_JOB = catJob;
}

void Knight(QmkSlot& s, QmkCommon& c) {
  s.KNIGHT_JOB = 7;
  s.STRENGTH = 30;
  // The fraction is there on purpose, as is the one in the vitality below: whole points are what
  // counts. Vitality 10 plus 2.5 reads as 12, and the expected defence of 55 is 20 plus 30 plus 5.
  s.EQUIP_ATTR_STRENGTH = 5.9f;
  s.EQUIP_DEF = 20;
  s.EQUIP_ATK = 40;
  s.LV = 10;
  s.VITALITY = 10;
  s.EQUIP_ATTR_VITALITY = 2.5f;
  c.BUFF_SHOP_ATK_BOOST = 0.1f;
  // The expected maximum of 7245 is 6300 times 1.15. Skin 8 comes to 13000 more than that, so its
  // amount is not raised by the boost.
  c.BUFF_SHOP_HPMAX_BOOST = 0.15f;
}

void Lucky(QmkSlot& s, QmkCommon& c) {
  s.EQUIP_ATTR_LUCK = 55;
  // Stage 10 swaps this 0.4 for 0.13, so its expected luck is 0.27 lower: 0.534 in place of 0.804.
  s.DIFF_BUFF_LUCK_BOOST = 0.4f;
  s.PASSIVE_LUCK = 7;
  // Only entry 2 of each research list is set. The short-list case below has no such entry in the
  // gold list and must read the plain 0.25 without indexing past the end.
  c.GoldResearchLv = {0, 0, 3, 0, 0, 0};
  c.RubyResearchLv = {0, 0, 2, 0, 0, 0};
}

TEST(QmkSlotStats, DerivedStatsFollowTheRules) {
  auto none = [](QmkSlot&, QmkCommon&) {};
  const StatCase cases[] = {
      // Attack speed: cap 5.7 for the awakened cat lady, 5 for all others; skin 7 after it.
      {"awakened cat keeps 5.5", 0, 0, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 450, 7); },
       AtkSpd, 5.5f},
      {"awakened cat capped at 5.7", 0, 0, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 500, 7); },
       AtkSpd, 5.7f},
      {"cat capped at 5", 0, 0, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 500, 0); }, AtkSpd,
       5.0f},
      {"skin 7 after the cap", 0, 7, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 450, 7); }, AtkSpd,
       7.0f},
      {"skin 7 on 5.7", 0, 7, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 500, 7); }, AtkSpd,
       7.19999981f},
      {"skin 7 on 5", 0, 7, 9, [](QmkSlot& s, QmkCommon&) { RawSpeed(s, 500, 0); }, AtkSpd, 6.5f},
      {"noble adds 1.5 before the cap", 3, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         // The knight case after this one has the same two values and reads 1.5 where the noble
         // reads 3.
         s.EQUIP_ATK_SPD = 20;
         s.DEXTERITY = 100;
       },
       AtkSpd, 3.0f},
      {"knight has no bonus", 1, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         s.EQUIP_ATK_SPD = 20;
         s.DEXTERITY = 100;
       },
       AtkSpd, 1.5f},
      // The awakened knight's strength reaches the attack, not the defence.
      {"knight STRENGTH_FINAL", 1, 0, 9, Knight,
       [](const QmkSlot& s) { return s.STRENGTH_FINAL(); }, 105},
      {"knight MAIN_STAT", 1, 0, 9, Knight, [](const QmkSlot& s) { return s.MAIN_STAT(); },
       0.210000008f},
      {"knight ATK_FINAL", 1, 0, 9, Knight, [](const QmkSlot& s) { return s.ATK_FINAL(); }, 100},
      {"knight ATK_FINAL skin 4", 1, 4, 9, Knight, [](const QmkSlot& s) { return s.ATK_FINAL(); },
       154},
      {"knight ATK_FINAL_EXTRA", 1, 0, 9, Knight,
       [](const QmkSlot& s) { return s.ATK_FINAL_EXTRA(); }, 23},
      {"knight ATK_FINAL_EXTRA skin 4", 1, 4, 9, Knight,
       [](const QmkSlot& s) { return s.ATK_FINAL_EXTRA(); }, 77},
      {"knight DEF_FINAL uses base STRENGTH", 1, 0, 9, Knight,
       [](const QmkSlot& s) { return s.DEF_FINAL(); }, 55},
      {"DEF_FINAL skin 3", 1, 3, 9, Knight, [](const QmkSlot& s) { return s.DEF_FINAL(); }, 69},
      {"knight HPMAX_FINAL", 1, 0, 9, Knight,
       [](const QmkSlot& s) { return static_cast<double>(s.HPMAX_FINAL()); }, 7245},
      {"HPMAX_FINAL skin 8", 1, 8, 9, Knight,
       [](const QmkSlot& s) { return static_cast<double>(s.HPMAX_FINAL()); }, 20245},
      {"knight bonus needs the knight", 0, 0, 9, Knight,
       [](const QmkSlot& s) { return s.VITALITY_FINAL(); }, 12},
      {"unknown character has no main stat", 5, 0, 9, Knight,
       [](const QmkSlot& s) { return s.MAIN_STAT(); }, 0},
      // Luck: act 2 stages use 0.13 in place of the difficulty bonus.
      {"luck stage 9", 0, 0, 9, Lucky, [](const QmkSlot& s) { return s.LUCK_FINAL(); },
       0.804000020f},
      {"luck stage 10", 0, 0, 10, Lucky, [](const QmkSlot& s) { return s.LUCK_FINAL(); },
       0.533999979f},
      {"luck skin 1", 0, 1, 9, Lucky, [](const QmkSlot& s) { return s.LUCK_FINAL(); }, 1.00400007f},
      {"luck with short research lists", 0, 0, 9,
       [](QmkSlot&, QmkCommon& c) { c.GoldResearchLv = {1}; },
       [](const QmkSlot& s) { return s.LUCK_FINAL(); }, 0.25f},
      // Mana: either awakening counts for the wizard and the noble.
      {"noble with the wizard awakened", 3, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         // The cat case below has the same fields and reads 1.3, so being a caster with either
         // awakening is worth 0.5 here.
         s.EQUIP_ATTR_MP_RECOVERY = 30;
         s.WIZARD_JOB = 7;
       },
       [](const QmkSlot& s) { return s.MP_RECOVERY_FINAL(); }, 1.79999995f},
      {"cat has no caster bonus", 0, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         s.EQUIP_ATTR_MP_RECOVERY = 30;
         s.WIZARD_JOB = 7;
       },
       [](const QmkSlot& s) { return s.MP_RECOVERY_FINAL(); }, 1.29999995f},
      {"wizard skin 6", 2, 6, 9, [](QmkSlot& s, QmkCommon&) { s.EQUIP_ATTR_MP_RECOVERY = 30; },
       [](const QmkSlot& s) { return s.MP_RECOVERY_FINAL(); }, 1.84999990f},
      {"awakened wizard MPMAX skin 6", 2, 6, 9,
       [](QmkSlot& s, QmkCommon&) {
         s.WIZARD_JOB = 7;
         s.LV = 10;
         // Counts as 12 in the expected sum. The 20 is two points for each of the ten levels, the
         // 250 belongs to skin 6, and 135 is the plain 100 with 35 for the awakening.
         s.EQUIP_ATTR_MPMAX = 12.9f;
       },
       [](const QmkSlot& s) { return static_cast<double>(s.MPMAX_FINAL()); }, 135 + 12 + 20 + 250},
      {"noble awakening is the noble's", 2, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         // Unlike mana recovery, maximum mana takes only the character's own awakening: the wizard
         // stays at 100 plus 20.
         s.NOBLE_JOB = 7;
         s.LV = 10;
       },
       [](const QmkSlot& s) { return static_cast<double>(s.MPMAX_FINAL()); }, 100 + 20},
      {"cat MPMAX", 0, 0, 9, [](QmkSlot& s, QmkCommon&) { s.LV = 10; },
       [](const QmkSlot& s) { return static_cast<double>(s.MPMAX_FINAL()); }, 110},
      {"awakened cat crit rate", 0, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         s.CAT_JOB = 7;
         s.EQUIP_ATTR_CRITRATE = 25;
         s.DEXTERITY = 40;
         s.EQUIP_ATTR_DEXTERITY = 3.7f;
       },
       [](const QmkSlot& s) { return s.CRITRATE_FINAL(); }, 14.6075001f},
      {"awakened cat is the cat's", 1, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         // Same fields as the cat case above but read for the knight. The result is 7 lower, which
         // is the cat's awakening bonus.
         s.CAT_JOB = 7;
         s.EQUIP_ATTR_CRITRATE = 25;
         s.DEXTERITY = 40;
         s.EQUIP_ATTR_DEXTERITY = 3.7f;
       },
       [](const QmkSlot& s) { return s.CRITRATE_FINAL(); }, 7.60750008f},
      {"awakened cat dodge", 0, 0, 9,
       [](QmkSlot& s, QmkCommon&) {
         s.CAT_JOB = 7;
         // Dodge keeps its fraction, unlike strength and vitality: 30 plus 4.5 is 34.5.
         s.EQUIP_ATTR_DODGE = 4.5f;
       },
       [](const QmkSlot& s) { return s.DODGE_FINAL(); }, 34.5f},
      {"wizard cool-down", 2, 0, 9, [](QmkSlot& s, QmkCommon&) { s.INTELLIGENCE = 80; },
       [](const QmkSlot& s) { return s.COOL_DOWN_FINAL(); }, 0.256000012f},
      {"knight cool-down", 1, 0, 9, [](QmkSlot& s, QmkCommon&) { s.INTELLIGENCE = 80; },
       [](const QmkSlot& s) { return s.COOL_DOWN_FINAL(); }, 0.0559999980f},
      {"crit damage skin 5", 0, 5, 9, [](QmkSlot& s, QmkCommon&) { s.EQUIP_ATTR_CRITDMG = 33.5f; },
       [](const QmkSlot& s) { return s.CRITDMG_FINAL(); }, 173.5f},
      {"target", 0, 0, 9, [](QmkSlot& s, QmkCommon&) { s.EQUIP_ATTR_TARGET = -0.5f; },
       [](const QmkSlot& s) { return s.TARGET_FINAL(); }, 999.5f},
      {"fresh record", 0, 0, 9, none, [](const QmkSlot& s) { return s.ATK_FINAL(); }, 7},
  };
  for (const StatCase& c : cases) {
    auto w = test::MakeMemoryWorld();
    QmkSlot& s = w->Get<QmkSlot>();
    QmkCommon& common = w->Get<QmkCommon>();
    // The slot is not told who is playing: its properties look up character and stage here and the
    // skin in QmkCommon. All three must be set before the property is read.
    w->Get<QmPlayerPrefs>().CURRENT_CHAR_IDX = c.charIdx;
    w->Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = c.stage;
    common.CURRENT_SKIN_IDX = c.skin;
    c.setup(s, common);
    // Compared without tolerance, so the order of the float operations matters. The wizard's
    // 1.84999990f, for instance, is the float just below 1.85f, and regrouping the sum could give
    // its neighbour.
    EXPECT_EQ(c.read(s), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace mk
