/*
 * Holds the JSON form of the stored records in place from both the writing and the reading side.
 * The first test fixes the names and order of the fields, and the writer tests compare exact text
 * for numbers and strings. The reader tests lay a text over a record that already has values and
 * check which members apply, which are passed over and when the whole text is refused. The round
 * trips join both sides: whatever ToJson writes, OverwriteFromJson must read back as an equal
 * record.
 */
#include "records/record_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "record_test_util.h"
#include "records/equip_in_inven.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

using record_json::OverwriteFromJson;
using record_json::ToJson;

// The stored field names, in stored order. Other programs read these texts: a renamed or
// moved field breaks them.
TEST(RecordFields, NamesAndOrderAreTheStoredOnes) {
  // The item's order is not grouped by purpose: the icon, extra and speed fields stand between the
  // attribute types and the attribute values. The compact text expected further down follows this
  // same order.
  const std::vector<std::string> gear = {"Type_",      "UpgLv",      "Class",      "StatType",
                                         "StatValue",  "AttrType1",  "AttrType2",  "AttrType3",
                                         "AttrType4",  "AttrType5",  "IconIdx",    "Extra",
                                         "AtkSpd",     "AttrValue1", "AttrValue2", "AttrValue3",
                                         "AttrValue4", "AttrValue5", "Price"};
  EXPECT_EQ(test::FieldNames(EquipInInven{}), gear);

  // The expected list is built in three steps: the names written here, the generated skill names,
  // then the remaining names. As the comparison is ordered, the steps cannot be swapped.
  std::vector<std::string> slot = {"CURRENT_DIFF_HUNTER",
                                   "DEEP_DUNGEON_TICKET",
                                   "CURRENT_DIFF_DD",
                                   "CAT_JOB",
                                   "KNIGHT_JOB",
                                   "WIZARD_JOB",
                                   "NOBLE_JOB",
                                   "EQUIP_ATK",
                                   "EQUIP_DEF",
                                   "EQUIP_ATK_SPD",
                                   "STRENGTH",
                                   "DEXTERITY",
                                   "INTELLIGENCE",
                                   "VITALITY",
                                   "PASSIVE_LUCK",
                                   "PASSIVE_MANA_REDUCE",
                                   "PASSIVE_DEATH_CRITICAL",
                                   "PASSIVE_HP_RECOVERY",
                                   "HP",
                                   "MP",
                                   "XP",
                                   "LV",
                                   "SELECTED_SKILL_IDX",
                                   "SKILL_LV",
                                   "EQUIP_ATTR_STRENGTH",
                                   "EQUIP_ATTR_DEXTERITY",
                                   "EQUIP_ATTR_INTELLIGENCE",
                                   "EQUIP_ATTR_VITALITY",
                                   "EQUIP_ATTR_GOLD_BOOST",
                                   "EQUIP_ATTR_XP_BOOST",
                                   "EQUIP_ATTR_MONSTER_GAUGE",
                                   "EQUIP_ATTR_MPMAX",
                                   "EQUIP_ATTR_MP_RECOVERY",
                                   "EQUIP_ATTR_DODGE",
                                   "EQUIP_ATTR_TARGET",
                                   "EQUIP_ATTR_LUCK",
                                   "EQUIP_ATTR_CRITDMG",
                                   "EQUIP_ATTR_CRITRATE"};
  // Adds sixteen names, from EQUIP_ATTR_SKILL_BLUE1 to EQUIP_ATTR_SKILL_RED4. The number runs
  // fastest, so all four blue names come before the first green one.
  for (const char* colour : {"BLUE", "GREEN", "PURPLE", "RED"})
    for (int k = 1; k <= 4; ++k)
      slot.push_back(std::string("EQUIP_ATTR_SKILL_") + colour + std::to_string(k));
  // A new slot field has to be added at the matching place in this list, not simply at its end,
  // unless it is also visited last.
  for (const char* name : {"EQUIP_ATTR_SPECIAL1",
                           "EQUIP_ATTR_SPECIAL2",
                           "EQUIP_ATTR_SPECIAL3",
                           "EQUIP_ATTR_BLOODSUCK",
                           "EQUIP_ATTR_CLK",
                           "EQUIP_ATTR_UPGRATE",
                           "EQUIP_ATTR_MATRATE",
                           "lstEquipInvenL",
                           "lstEquipInvenR",
                           "Material",
                           "BOSS_HUNTER_QUEST",
                           "WORLDMAP_UNLOCK",
                           "DIFF_BUFF_GOLD_BOOST",
                           "DIFF_BUFF_XP_BOOST",
                           "DIFF_BUFF_LUCK_BOOST",
                           "DIFF_STAT_MOB_HP",
                           "DIFF_STAT_MOB_ATK",
                           "MobLV",
                           "MobHP",
                           "MobHPMAX",
                           "MobResist",
                           "MobDodge",
                           "MobTarget",
                           "ZoneLv",
                           "CloudCheck",
                           "HellRateBoss",
                           "HellRateTrans",
                           "HellRateGeneral",
                           "HellDmgBoss",
                           "HellDmgTrans",
                           "HellDmgGeneral",
                           "SET_COUNT",
                           "ArmendisCount"})
    slot.push_back(name);
  // Comparing whole lists catches a missing, an additional, a renamed and a moved field alike.
  EXPECT_EQ(test::FieldNames(QmkSlotData{}), slot);

  // Names need to be unique only within one record: Material occurs in this list and in the
  // slot's.
  const std::vector<std::string> common = {"GOLD",
                                           "GEMSTONE",
                                           "GEAR_TICKET",
                                           "K0PN",
                                           "CHAR_LV",
                                           "CHAR_XP",
                                           "GoldResearchLv",
                                           "RubyResearchLv",
                                           "MURKHOLD_TIMERECORD",
                                           "MURKHOLD_OPEN",
                                           "lstEquipSpace",
                                           "CHAR_NAME",
                                           "CHAR_IDX",
                                           "RANK_LV",
                                           "RANK_TIER",
                                           "RANK_TIME",
                                           "RANK",
                                           "RANK2",
                                           "WORLDRANK_RANK",
                                           "WORLDRANK_TIER",
                                           "WORLDRANK_TIME",
                                           "POTION",
                                           "POTION_MAX",
                                           "ARTISAN_LV",
                                           "REVIEWCHECK",
                                           "HUNTING",
                                           "NEWHUNT",
                                           "QUEST_PROGRESS",
                                           "SIGN",
                                           "SPECIAL_BUFF_EXP",
                                           "SPECIAL_BUFF_LUCK",
                                           "SPECIAL_BUFF_CLK",
                                           "SPECIAL_BUFF_UPGRATE",
                                           "SPECIAL_BUFF_MATRATE",
                                           "MAZE_SUCCESS",
                                           "MASK",
                                           "KEY",
                                           "BONE",
                                           "SPECIALMASK",
                                           "Material",
                                           "ANY_JOB",
                                           "BUFF_SHOP_GOLD_BOOST",
                                           "BUFF_SHOP_XP_BOOST",
                                           "BUFF_SHOP_ATK_BOOST",
                                           "BUFF_SHOP_HPMAX_BOOST",
                                           "QUEST_LV",
                                           "QUEST_VALUE",
                                           "CURSE",
                                           "EVENT_LETTER",
                                           "EVENT_LETTER_ON",
                                           "CROSS_PROMO",
                                           "CROSS_PROMO_HIDE",
                                           "HUD_BUTTONS_HIDDEN",
                                           "QMUSEDCOUNT",
                                           "EVENT_LETTER_CNT",
                                           "combo",
                                           "combo_best",
                                           "CURRENT_SKIN_IDX",
                                           "CURRENT_SKIN_TIME",
                                           "SKIN_FINISH_TIME",
                                           "GOLD_DONATION",
                                           "CHAR_NAME_NEO",
                                           "SAVE_LAST_TIME"};
  EXPECT_EQ(test::FieldNames(QmkCommonData{}), common);
}

TEST(RecordJson, WritesCompactDeclaredOrder) {
  EquipInInven e;
  // The item code fills three fields: eqa6001 gives Type_ 10, Class 6 and IconIdx 1. The other
  // arguments are not in field order, as the first attribute type comes sixth and the other four
  // follow the five attribute values. The price of nine billion does not fit in 32 bits, so it
  // also checks the 64-bit path.
  e.SetItemDetails("eqa6001", 3, 9'000'000'000LL, 105, 77, 13, 4342, 2.5f, 0.1f, -7.0f, 1e-7f,
                   3.4028235e38f, 12, 0, 1, 36, 150);
  // There is no white space between members. A whole float such as -7.0 loses its decimal point,
  // and exponents have at least two digits, as in 1e-07.
  EXPECT_EQ(ToJson(e),
            "{\"Type_\":10,\"UpgLv\":3,\"Class\":6,\"StatType\":105,\"StatValue\":77,"
            "\"AttrType1\":13,\"AttrType2\":12,\"AttrType3\":0,\"AttrType4\":1,\"AttrType5\":36,"
            "\"IconIdx\":1,\"Extra\":4342,\"AtkSpd\":150,\"AttrValue1\":2.5,\"AttrValue2\":0.1,"
            "\"AttrValue3\":-7,\"AttrValue4\":1e-07,\"AttrValue5\":3.4028235e+38,"
            "\"Price\":9000000000}");
}

TEST(RecordJson, FloatsAreShortestFloatText) {
  struct Case {
    float value;
    const char* text;
  };
  // A float is written with the fewest digits that still read back as the same float. One third
  // becomes 0.33333334 and not the longer digits of its double value, and 0.3f stays 0.3. Negative
  // zero keeps its sign, and the smallest denormal needs a single digit, 1e-45.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1.0f, "1"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {123456.79f, "123456.79"},
      {1e20f, "1e+20"},
      {16777216.0f, "16777216"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      // JSON has no infinity or NaN; 0 keeps the record readable.
      {std::numeric_limits<float>::infinity(), "0"},
      {std::numeric_limits<float>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) {
    std::string out;
    record_json::Write(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

TEST(RecordJson, StringsAreEscapedUtf8) {
  struct Case {
    std::string value;
    std::string text;
  };
  // Quotes, backslashes and control characters are escaped, while the slash, byte 7F and all valid
  // UTF-8 go out as they are. Replacement works byte by byte: the three bytes of the encoded
  // surrogate become three U+FFFD marks. Some literals are split in two because a hex escape takes
  // in every hex digit after it, and the letter b would become part of \xFF.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {"\n\r\t\b\f\x01\x1f\x7f", "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\""},
      {"고양이 ü €", "\"고양이 ü €\""},
      {"\xF0\x9F\x90\x88", "\"\xF0\x9F\x90\x88\""},
      // Bytes that are not UTF-8 would make the whole text unreadable: U+FFFD instead.
      {"a\xFF"
       "b\xC3",
       "\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // an encoded surrogate
  };
  for (const Case& c : cases) {
    std::string out;
    record_json::Write(out, c.value);
    EXPECT_EQ(out, c.text);
    std::string back;
    auto parsed = record_json::Parse(out);
    ASSERT_TRUE(parsed) << out;
    // The written text must be readable even where bytes were replaced. In those cases the string
    // that comes back contains the marks and not the original bytes.
    EXPECT_TRUE(record_json::Read(*parsed, back));
  }
}

TEST(RecordJson, EveryFieldRoundTripsExactly) {
  // Covers empty lists, a single entry and several entries, since separators and empty brackets
  // are where list code tends to differ.
  for (size_t listLength : {size_t{0}, size_t{1}, size_t{7}}) {
    QmkSlotData slot;
    test::Filler fill(1, listLength);
    // Gear lists have a length of their own, here 0, 5 and 35 items.
    fill.gearLength = listLength * 5;
    slot.VisitFields(fill);
    QmkSlotData back;
    // Members missing from a text keep their old value. If the writer or the reader dropped a
    // field, back would still hold its default there, and the comparison below would fail wherever
    // the filled value is different.
    ASSERT_TRUE(OverwriteFromJson(back, ToJson(slot)));
    EXPECT_EQ(back, slot) << listLength;

    QmkCommonData common;
    // The filler is used a second time, so the account record is tested with the same list lengths
    // as the slot.
    common.VisitFields(fill);
    QmkCommonData commonBack;
    ASSERT_TRUE(OverwriteFromJson(commonBack, ToJson(common)));
    EXPECT_EQ(commonBack, common) << listLength;
  }
}

// A live record with known values; each case lays one text over it.
TEST(RecordJson, OverwriteReplacesPresentKeepsAbsentSkipsMisfits) {
  struct Case {
    const char* json;
    // What OverwriteFromJson returns. It is true for any text that is a JSON object, even when
    // none of its members could be used, and false when the text does not parse or is an array or
    // a string.
    bool accepted;
    // A 32-bit field: 2147483648 is one too large and leaves the 5 in place, while -2147483648
    // just fits. A whole number in float form is converted, so 3.0 gives 3.
    int32_t LV;
    // A 64-bit field with the same rules: 1e2 gives 100, 1.5 is not whole and leaves 40, and
    // 9223372036854775808 is one past the largest value.
    int64_t XP;
    // The two ends of the float range are treated differently. A number too large, such as 1e39,
    // is passed over and 2.5 stays, but one too small, such as -1e-400, is taken as zero.
    float MP;
    // An array is taken whole or not at all. In [1,"x"] the second element does not fit, so the
    // old {1, 2} stays and the leading 1 is not used either. An empty array does fit and clears
    // the list.
    std::vector<int32_t> SKILL_LV;
    // Length of lstEquipInvenR afterwards. Three empty objects make three items, while [{},5] or
    // an object in place of the list leaves the one item that was there.
    size_t bagSize;
  };
  // Starting values: LV 5, XP 40, MP 2.5, SKILL_LV {1, 2}, one item in the bag.
  const Case cases[] = {
      {"{}", true, 5, 40, 2.5f, {1, 2}, 1},
      {R"({"LV":9})", true, 9, 40, 2.5f, {1, 2}, 1},
      {R"({"LV":9,"NoSuchField":[1,{"a":2}],"XP":7})", true, 9, 7, 2.5f, {1, 2}, 1},
      // Older data: any JSON number for a float; whole numbers in float form for integers.
      {R"({"MP":1})", true, 5, 40, 1.0f, {1, 2}, 1},
      {R"({"MP":1.0})", true, 5, 40, 1.0f, {1, 2}, 1},
      {R"({"MP":1e3})", true, 5, 40, 1000.0f, {1, 2}, 1},
      {R"({"MP":-2.5E-1})", true, 5, 40, -0.25f, {1, 2}, 1},
      {R"({"LV":3.0,"XP":1e2})", true, 3, 100, 2.5f, {1, 2}, 1},
      // Members that do not fit their field are skipped; the others still apply.
      {R"({"LV":"9","XP":1.5,"MP":true,"SKILL_LV":[1,"x"]})", true, 5, 40, 2.5f, {1, 2}, 1},
      {R"({"LV":2147483648,"XP":9223372036854775808,"MP":1e39})", true, 5, 40, 2.5f, {1, 2}, 1},
      // Numbers beyond the range of double are numbers too: only their field is skipped.
      {R"({"LV":1e400,"XP":-1e400,"MP":1e400,"SKILL_LV":[7]})", true, 5, 40, 2.5f, {7}, 1},
      {R"({"LV":100000000000000000000000,"MP":-1e-400,"SKILL_LV":[1e400]})",
       true,
       5,
       40,
       -0.0f,
       {1, 2},
       1},
      {R"({"MP":0.00000000000000000000000000000000000000000000001e0})",
       true,
       5,
       40,
       0.0f,
       {1, 2},
       1},
      {R"({"LV":-2147483648,"XP":-9223372036854775808})",
       true,
       INT32_MIN,
       INT64_MIN,
       2.5f,
       {1, 2},
       1},
      {R"({"LV":null,"SKILL_LV":null,"lstEquipInvenR":{}})", true, 5, 40, 2.5f, {1, 2}, 1},
      {R"({"lstEquipInvenR":[{},5]})", true, 5, 40, 2.5f, {1, 2}, 1},
      // Arrays and lists are replaced whole, of any length.
      {R"({"SKILL_LV":[]})", true, 5, 40, 2.5f, {}, 1},
      {R"({"SKILL_LV":[4,5,6],"lstEquipInvenR":[{},{},{}]})", true, 5, 40, 2.5f, {4, 5, 6}, 3},
      // Repeated members: the last one wins.
      {R"({"LV":1,"LV":2})", true, 2, 40, 2.5f, {1, 2}, 1},
      // Not a JSON object: nothing changes.
      {"", false, 5, 40, 2.5f, {1, 2}, 1},
      {R"({"LV":9)", false, 5, 40, 2.5f, {1, 2}, 1},
      {R"({"LV":9} x)", false, 5, 40, 2.5f, {1, 2}, 1},
      {R"([{"LV":9}])", false, 5, 40, 2.5f, {1, 2}, 1},
      {R"("text")", false, 5, 40, 2.5f, {1, 2}, 1},
      {"{\"LV\":9,\"SIGN\":\"\xFF\"}", false, 5, 40, 2.5f, {1, 2}, 1},
      {"{\"LV\":NaN}", false, 5, 40, 2.5f, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    // The record is set up again for every case, because a member taken from one text would
    // otherwise be the starting value of the next.
    QmkSlotData slot;
    slot.LV = 5;
    slot.XP = 40;
    slot.MP = 2.5f;
    slot.SKILL_LV = {1, 2};
    slot.lstEquipInvenR.resize(1);
    slot.lstEquipInvenR[0].Price = 99;
    // Several refused texts begin with a valid LV of 9, yet LV must still be 5 afterwards. The
    // text therefore has to be parsed to its end before the first field is written; applying
    // members while parsing would leave a half-changed record.
    EXPECT_EQ(OverwriteFromJson(slot, c.json), c.accepted) << c.json;
    EXPECT_EQ(slot.LV, c.LV) << c.json;
    EXPECT_EQ(slot.XP, c.XP) << c.json;
    EXPECT_EQ(slot.MP, c.MP) << c.json;
    EXPECT_EQ(slot.SKILL_LV, c.SKILL_LV) << c.json;
    EXPECT_EQ(slot.lstEquipInvenR.size(), c.bagSize) << c.json;
  }
}

TEST(RecordJson, GearEntriesStartFreshAndTakeTheirMembers) {
  QmkCommonData common;
  common.lstEquipSpace.resize(1);
  // Marks the old item, which the incoming list must replace and not add to: the list still has
  // one entry afterwards.
  common.lstEquipSpace[0].Price = 99;
  ASSERT_TRUE(OverwriteFromJson(common, R"({"lstEquipSpace":[{"Price":5,"Type_":3}]})"));
  ASSERT_EQ(common.lstEquipSpace.size(), 1u);
  // Built from a default item with just the two members from the text, so every field the text
  // leaves out is expected at its default.
  EquipInInven expected;
  expected.Price = 5;
  expected.Type_ = 3;
  EXPECT_EQ(common.lstEquipSpace[0], expected);
}

TEST(RecordJson, DeepNestingIsRefused) {
  // The brackets are balanced, so the nesting depth is the only reason to refuse this text. A
  // recursive parser without a depth limit could run out of stack on it. The record has no field
  // x, but the value still has to be parsed before it can be ignored.
  std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  QmkSlotData slot;
  slot.LV = 5;
  EXPECT_FALSE(OverwriteFromJson(slot, deep));
  // A refusal for depth leaves the record as it was, like any other parse error.
  EXPECT_EQ(slot.LV, 5);
}

TEST(RecordJson, ParseErrorsSayWhereAndWhat) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"LV\":9", "line 1, column 8: the text ends inside an object"},
      {"{\"LV\":9}\n x", "line 2, column 2: text after the end of the JSON value"},
      {"{\"SIGN\":\"\xFF\"}", "line 1, column 10: a string that is not UTF-8"},
      {"{\"LV\":-}", "line 1, column 8: a digit was expected"},
      {"[\"\\ud800\"]", "line 1, column 9: a lone high surrogate in a string"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(record_json::Parse(text, &error)) << text;
    // The whole message is compared, so a change to its wording or to the way positions are
    // counted has to be made here as well.
    EXPECT_EQ(error, message) << text;
  }
  // A byte-order mark in front is tolerated; one in the middle is not JSON.
  EXPECT_TRUE(record_json::Parse("\xEF\xBB\xBF{}"));
  // The value is already complete at this point, so the mark counts as text after its end.
  EXPECT_FALSE(record_json::Parse("{}\xEF\xBB\xBF"));
}

TEST(RecordJson, FloatReadsExactlyFromItsDigits) {
  // Every written float reads back bit for bit, near the ends of the range included.
  const float values[] = {0.1f,
                          2.5f,
                          1.0f / 3.0f,
                          std::nextafter(1.0f, 2.0f),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          -123.456f};
  // The list holds the largest, the smallest normal and the smallest denormal float, and the float
  // directly above 1, which would read back as plain 1 if its last digit were lost.
  for (float v : values) {
    std::string text;
    record_json::Write(text, v);
    auto parsed = record_json::Parse(text);
    ASSERT_TRUE(parsed) << text;
    // Starts at 0, a value that does not occur in the list, so a read that reported success
    // without storing anything would fail the comparison.
    float back = 0;
    ASSERT_TRUE(record_json::Read(*parsed, back)) << text;
    // No tolerance is allowed. Turning the digits into a double first and rounding that to float
    // can, for some numbers, end on the neighbouring float, and saved values would then drift.
    EXPECT_EQ(back, v) << text;
  }
}

}  // namespace
}  // namespace mk
