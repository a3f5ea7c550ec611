// Constant tables, gear lookups, quest formulas and display arithmetic.
#include <set>
#include <string>

#include "balance_fixture.h"
#include "localization/localization_helper.h"
#include "stage/play/qm_const_state.h"

namespace mk {
namespace {

// The type is one character: 0 to 9 as digits, then lowercase letters from a = 10, so "eqb5005" is
// type 11. Neither helper checks the length, so the code needs at least four characters.
int32_t CodeType(std::string_view c) { return c[2] <= '9' ? c[2] - '0' : c[2] - 'a' + 10; }
int32_t CodeGrade(std::string_view c) { return c[3] - '0'; }

TEST(QmConstTables, SetUltAndHellCodesAreConsistent) {
  // One set is shared by all three loops, so a code listed in two different tables fails just like
  // a repeat within one table.
  std::set<std::string_view> seen;
  for (size_t s = 0; s < QmConst::SET_EQCODE.size(); ++s) {
    for (size_t col = 0; col < 8; ++col) {
      std::string_view code = QmConst::SET_EQCODE[s][col];
      SCOPED_TRACE(std::string(code));
      // The column is the gear type, so every set has one piece for each of types 0 to 7, in that
      // order.
      EXPECT_EQ(CodeType(code), static_cast<int32_t>(col));
      EXPECT_EQ(CodeGrade(code), 5);
      // Set numbers start at 1 because 0 means that the code belongs to no set, as the last check
      // of this test shows.
      EXPECT_EQ(QmConst::SetNumberOf(code), static_cast<int32_t>(s) + 1);
      EXPECT_FALSE(QmConst::IsUltEqCode(code));
      EXPECT_TRUE(seen.insert(code).second);
    }
  }
  for (size_t i = 0; i < QmConst::ULT_EQCODE.size(); ++i) {
    std::string_view code = QmConst::ULT_EQCODE[i];
    SCOPED_TRACE(std::string(code));
    // Entries 0 and 1 are type 0, entries 2 and 3 are type 1, and so on; inserting a code in the
    // middle shifts every later pair.
    EXPECT_EQ(CodeType(code), static_cast<int32_t>(i / 2));  // two per type, in type order
    EXPECT_EQ(CodeGrade(code), 5);
    EXPECT_TRUE(QmConst::IsUltEqCode(code));
    EXPECT_FALSE(QmConst::IsSetEqCode(code));
    EXPECT_TRUE(seen.insert(code).second);
  }
  // Indexed by the numeric value of HellTarget, so the array needs a slot for every value that the
  // table uses.
  int counts[4] = {};
  for (const auto& h : QmConst::HELL_EQCODE) {
    SCOPED_TRACE(std::string(h.code));
    EXPECT_EQ(CodeGrade(h.code), 6);
    EXPECT_GE(CodeType(h.code), 10);
    EXPECT_TRUE(seen.insert(h.code).second);
    EXPECT_EQ(QmConst::HellTargetOf(h.code), h.target);
    ++counts[static_cast<int>(h.target)];
  }
  EXPECT_EQ(counts[1], 8);
  EXPECT_EQ(counts[2], 6);
  EXPECT_EQ(counts[3], 6);
  // A code shaped like hell gear, with type 10 and grade 6, can still have no target, and None
  // maps to an empty key.
  EXPECT_EQ(QmConst::HellTargetOf("eqa6012"), QmConst::HellTarget::None);
  EXPECT_EQ(QmConst::HellTargetKey(QmConst::HellTargetOf("eqb6001")), "targetEnemy_Monsters");
  EXPECT_EQ(QmConst::HellTargetKey(QmConst::HellTarget::None), "");
  EXPECT_EQ(QmConst::SetNumberOf("eq05000"), 0);
}

TEST(QmConstTables, FramesAndNameColours) {
  // The first three codes are all grade 5 yet get three different frames, so the code is looked at
  // before the grade. Only ordinary gear uses the grade as its slot number, and grade -1 gives the
  // empty frame.
  EXPECT_EQ(QmConst::EquipFrameOf("eq35006", 5), "slot_7");
  EXPECT_EQ(QmConst::EquipFrameOf("eqb5005", 5), "slot_8");
  EXPECT_EQ(QmConst::EquipFrameOf("eq05000", 5), "slot_5");
  EXPECT_EQ(QmConst::EquipFrameOf("eqa6001", 6), "slot_6");
  EXPECT_EQ(QmConst::EquipFrameOf("eq00000", 0), "slot_0");
  EXPECT_EQ(QmConst::EquipFrameOf("empty", -1), "slot_x");
  EXPECT_EQ(QmConst::EquipNameColorOf("eq35006"), "[00FF00]");
  EXPECT_EQ(QmConst::EquipNameColorOf("eqb5005"), "[FFCC00]");
  EXPECT_EQ(QmConst::EquipNameColorOf("eq05000"), "[FFFFFF]");
}

TEST(QmConstTables, AttributeLines) {
  // The last argument marks the first line of a list; the other lines start with a line break.
  // Type 13 stores tenths of a percent, so 25 shows as 2.5%, while type 12 shows the same 25 as
  // 25.0%.
  EXPECT_EQ(QmConst::FormatAttrLine(13, "Crit", 25, true), "◆ Crit +2.5%");
  EXPECT_EQ(QmConst::FormatAttrLine(12, "CritDmg", 25, true), "◆ CritDmg +25.0%");
  // The signed style prints the number's own sign; a fixed plus would turn this into "+-7.0".
  EXPECT_EQ(QmConst::FormatAttrLine(6, "Gauge", -7, true), "◆ Gauge -7.0");
  EXPECT_EQ(QmConst::FormatAttrLine(0, "Str", 12, false), "\n◆ Str +12.0");
  EXPECT_EQ(QmConst::FormatAttrLine(33, "Leech", 17, false), "\n◆ Leech +1.7%");
  EXPECT_EQ(QmConst::FormatAttrLine(35, "Speed", 1.5f, true), "◆ Speed +1.5%");

  using D = QmConst::AttrDisplay;
  // The expected style starts as Plus and the exceptions overwrite it. They do not overlap, so
  // their order does not matter. A new attribute type from 37 on needs a higher loop bound here.
  for (int32_t t = 0; t < 37; ++t) {
    D want = D::Plus;
    if (t == 6) want = D::Signed;
    if (t == 11 || t == 13 || t == 33) want = D::TenthPercent;
    if (t == 12 || t >= 34) want = D::Percent;
    EXPECT_EQ(QmConst::AttrDisplayOf(t), want) << t;
  }
  // Upgrade chance and game speed map by type, not by the record's field order.
  EXPECT_EQ(QmConst::ATTR_INFO[34].field, "EQUIP_ATTR_UPGRATE");
  EXPECT_EQ(QmConst::ATTR_INFO[35].field, "EQUIP_ATTR_CLK");
  EXPECT_EQ(QmConst::ATTR_INFO[29].field, "EQUIP_ATTR_SKILL_RED4");
}

TEST(QmConstTables, GenerationTablesAreWellFormed) {
  // Comparing two conditions checks both directions: type 9 must have no picture in grade 4, and
  // every other pair must have at least one, since a roll has to pick an existing picture.
  for (size_t t = 0; t < 12; ++t)
    for (size_t g = 0; g < 6; ++g)
      EXPECT_EQ(QmConst::EquipItemCountPerClass[t][g] == 0, t == 9 && g == 4) << t << "/" << g;
  // Types 8, 9 and 11 are the ones a grade 4 roll swaps out, so the swap pool must not hand them
  // back.
  for (std::string_view t : QmConst::forthCase) EXPECT_TRUE(t != "8" && t != "9" && t != "b");

  for (size_t row = 0; row < 11; ++row)
    for (size_t g = 0; g < 6; ++g) {
      // An empty or reversed range would leave nothing to draw.
      EXPECT_LT(QmConst::STAT_DROP_BEGIN[row][g], QmConst::STAT_DROP_END[row][g]);
      if (g > 0) {
        // Only the upper ends must rise with the grade; the ranges of neighbouring grades may
        // overlap.
        EXPECT_GT(QmConst::STAT_DROP_END[row][g], QmConst::STAT_DROP_END[row][g - 1]);
      }
    }
  for (size_t a = 0; a < 37; ++a)
    for (size_t g = 0; g < 6; ++g) {
      EXPECT_LT(QmConst::ATTR_DROP_BEGIN[a][g], QmConst::ATTR_DROP_END[a][g]) << a << "/" << g;
      // Attribute 6 is left out because its sign alternates between grades, so its ends cannot
      // rise steadily; its signs are checked separately below.
      if (g > 0 && a != 6) {
        EXPECT_GT(QmConst::ATTR_DROP_END[a][g], QmConst::ATTR_DROP_END[a][g - 1]) << a << "/" << g;
      }
    }
  // The monster gauge range is negative on grades 0, 2 and 4.
  EXPECT_LT(QmConst::ATTR_DROP_END[6][0], 0);
  EXPECT_GT(QmConst::ATTR_DROP_BEGIN[6][1], 0);
  EXPECT_LT(QmConst::ATTR_DROP_END[6][4], 0);

  // Turns an index counted in rows of five into one counted in rows of four. For example, 7 is row
  // 1, column 2, and becomes 2 × 4 + 1 = 9.
  for (int32_t p = 0; p < 20; ++p)
    EXPECT_EQ(QmConst::SKILL_IDX_TO_VERTICAL[static_cast<size_t>(p)], (p % 5) * 4 + p / 5);
}

TEST(QmConstTables, DifficultyEnds) {
  // The lowest difficulty changes nothing, which means 1 for the monster multipliers but 0 for the
  // boosts, because those are added.
  EXPECT_EQ(QmConst::DIFF_STAT_MOB_HP[0], 1.0f);
  EXPECT_EQ(QmConst::DIFF_STAT_MOB_ATK[0], 1.0f);
  EXPECT_EQ(QmConst::DIFF_XP_BOOST[0] + QmConst::DIFF_GOLD_BOOST[0] + QmConst::DIFF_LUCK_BOOST[0],
            0.0f);
  EXPECT_EQ(QmConst::DIFF_STAT_MOB_HP[6], 25.5f);
  EXPECT_EQ(QmConst::DIFF_STAT_MOB_ATK[6], 10.1f);
  // Starts at 1 because each step is compared with the one before it.
  for (size_t d = 1; d < 7; ++d) {
    EXPECT_GT(QmConst::DIFF_STAT_MOB_HP[d], QmConst::DIFF_STAT_MOB_HP[d - 1]);
    EXPECT_GT(QmConst::DIFF_LUCK_BOOST[d], QmConst::DIFF_LUCK_BOOST[d - 1]);
  }
}

TEST_F(BalanceTest, SharedStateBelongsToItsWorld) {
  EXPECT_EQ(state.BattlePlayerAPMax, 40.0f);
  EXPECT_EQ(state.BattleMonsterAPMax, 20.0f);
  EXPECT_FALSE(state.Armendis || state.IsPortal || state.IsSharedStorage || state.IsToSalvage ||
               state.CloudSaveNext || state.CloudLoadNext);
  EXPECT_EQ(state.StorePage, QmConst::DEFAULT_STORE_PAGE);
  // The fixture's state must be the world's own object, not a copy: a write through it has to show
  // up in world.Get.
  state.Armendis = true;
  state.selectedEQItem.SetItemDetails("eqa6001", {.upgLv = 3});
  EXPECT_TRUE(world.Get<QmConstState>().Armendis);
  // The second world is created after the writes, so a state shared between worlds would show the
  // flag and the item here.
  World other({.deviceId = "other", .seed = 1, .inMemoryPreferences = true});
  EXPECT_FALSE(other.Get<QmConstState>().Armendis);
  EXPECT_EQ(other.Get<QmConstState>().selectedEQItem, EquipInInven{});
}

TEST_F(BalanceTest, GearNamesAreLocalizedCodes) {
  // The gear code itself is the localization key, so a new item needs a text entry under its code.
  EXPECT_EQ(QmConst::hashEquipName(world)["eqa6007"],
            LocalizationHelper::Localize(world, "eqa6007"));
  // Two colour tags are used: one before the grade name, and the item's own name colour before the
  // item name.
  EXPECT_EQ(QmConst::EquipDisplayName(world, "eq05010", 5),
            "[FF00ED]" + QmConst::GradeName(world, 5) + "[00FF00]" +
                LocalizationHelper::Localize(world, "eq05010"));
  EXPECT_FALSE(QmConst::GradeName(world, 2).empty());
  // An unknown grade gives an empty name rather than an error.
  EXPECT_EQ(QmConst::GradeName(world, 9), "");
}

TEST(QuestFormulas, GoalsAndRewardsAtTheEdgesOfTheirLevels) {
  struct Case {
    int32_t q, lv, goal, reward;
  };
  // Past the last level the reward is 0, but the goal is not always -1: quests 1, 2 and 6 keep
  // their fixed goal, for example quest 1 at level 6 has goal 10 and reward 0. Only the reward
  // tells for every quest here that a level does not exist.
  const Case cases[] = {
      {0, 0, 10, 5000},      {0, 4, 100000, 50000000},
      {0, 5, -1, 0},         {1, 5, 10, 5},
      {1, 6, 10, 0},         {1, -1, 10, 0},
      {2, 5, 10, 30},        {2, 9, 10, 0},
      {3, 6, 200, 100},      {3, 7, -1, 0},
      {4, 6, 120, 35},       {5, 6, 1000000000, 2},
      {5, 7, -1, 0},         {6, 0, 1, 2},
      {6, 1, 1, 0},          {7, 4, 10, 50},
      {7, 5, -1, 0},         {8, 2, 3, 30},
      {8, 5, -1, 0},         {9, 6, 7, 20000000},
      {9, 7, -1, 0},         {10, 5, 6, 2},
      {10, 6, -1, 0},        {11, 3, 4, 2},
      {11, 4, -1, 0},        {12, 6, 25, 2},
      {12, 7, -1, 0},        {13, 4, 5, 5},
      {14, 0, 1, 5},         {14, 5, -1, 0},
      {15, 2, 3, 900000000}, {15, 3, -1, 0},
      {16, 0, -1, 0},        {-1, 0, -1, 0},
      {0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("quest " + std::to_string(c.q) + " lv " + std::to_string(c.lv));
    EXPECT_EQ(Balance::GetQuestMaxValueByIdx(c.q, c.lv), c.goal);
    EXPECT_EQ(Balance::GetQuestRewardAmountByIdx(c.q, c.lv), c.reward);
  }
  // Every level of every quest has a goal and pays something.
  for (int32_t q = 0; q < 16; ++q)
    for (int32_t lv = 0; lv < QmConst::QuestMaxLv[static_cast<size_t>(q)]; ++lv) {
      // Above zero also rules out the -1 goal, so raising a quest's QuestMaxLv without adding its
      // formulas fails here.
      EXPECT_GT(Balance::GetQuestMaxValueByIdx(q, lv), 0) << q << "/" << lv;
      EXPECT_GT(Balance::GetQuestRewardAmountByIdx(q, lv), 0) << q << "/" << lv;
    }
}

TEST_F(BalanceTest, QuestObjectiveTexts) {
  struct Case {
    int32_t q, lv;
    const char* key;
  };
  // Key numbers mostly run on from quest to quest, with one key per level: quest 1 goes from 1 to
  // 6. Some quests share a key, such as 13 for quest 3 and quest 4, and quest 14 goes back to 44.
  // Quest 5 has no key at all.
  const Case cases[] = {
      {0, 0, "QuestIdx_0"},
      {0, 5, ""},
      {1, 0, "QuestIdx_1"},
      {1, 5, "QuestIdx_6"},
      {1, 6, ""},
      {2, 0, "QuestIdx_7"},
      {2, 5, "QuestIdx_12"},
      {3, 6, "QuestIdx_13"},
      {4, 0, "QuestIdx_13"},
      {5, 0, ""},
      {6, 0, "QuestIdx_14"},
      {6, 1, ""},
      {8, 0, "QuestIdx_15"},
      {8, 4, "QuestIdx_19"},
      {9, 0, "QuestIdx_20"},
      {9, 6, "QuestIdx_26"},
      {10, 5, "QuestIdx_32"},
      {11, 0, "QuestIdx_33"},
      {11, 3, "QuestIdx_36"},
      {12, 6, "QuestIdx_43"},
      {13, 4, "QuestIdx_48"},
      {14, 0, "QuestIdx_44"},
      {15, 2, "QuestIdx_49"},
      {15, 3, ""},
      {16, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("quest " + std::to_string(c.q) + " lv " + std::to_string(c.lv));
    EXPECT_EQ(Balance::QuestObjectiveKey(c.q, c.lv), c.key);
    // Despite the name, this returns the objective text behind the key, not a reward amount.
    std::string shown = Balance::GetQuestRewardStringByIdx(world, c.q, c.lv);
    // An empty key must give an empty text without a lookup, so the expected value checks the
    // key's first character.
    EXPECT_EQ(shown, *c.key ? LocalizationHelper::Localize(world, c.key) : "");
  }
  // The upgrade quest shows its target as it is, never through a key.
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 7, 0), "+1");
  // The number is the quest goal, 10 at level 4. At level 5 the goal is -1, and the text must be
  // empty instead of showing it.
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 7, 4), "+10");
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 7, 5), "");
}

TEST(DisplayFormats, TimeAndFloorParts) {
  using P = Balance::TwoParts;
  // Minutes and seconds: 600 / 60 = 10 with remainder 0.
  EXPECT_EQ(Balance::TimeRecordParts(600), (P{10, 0}));
  EXPECT_EQ(Balance::TimeRecordParts(59), (P{0, 59}));
  EXPECT_EQ(Balance::TimeRecordParts(-61), (P{-1, -1}));  // the remainder keeps the sign
  EXPECT_EQ(Balance::FloorParts(0), (P{1, 1}));
  // Both parts count from 1 in blocks of five: 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3. Likewise 394 gives
  // 78 + 1 and 4 + 1.
  EXPECT_EQ(Balance::FloorParts(7), (P{2, 3}));
  EXPECT_EQ(Balance::FloorParts(394), (P{79, 5}));
}

}  // namespace
}  // namespace mk
