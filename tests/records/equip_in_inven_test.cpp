/*
 * Ties gear codes to item fields in both directions: a code is split into type, grade and picture,
 * and SetItemDetails stores those three parts so that EquipCode can build the same code again.
 * Whole items are compared with ==, so a value that ends up in the wrong field fails the test.
 */
#include "records/equip_in_inven.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

TEST(EquipInInven, GearCodesBuildAndReadBack) {
  struct Case {
    int32_t type, grade, picture;
    const char* code;
  };
  // The third character is the type, with letters going on from 9 (a is 10, b is 11); the fourth
  // is the grade and the rest the picture, padded to three digits: 11, 5, 4 gives eqb5004.
  const Case cases[] = {
      {11, 5, 4, "eqb5004"}, {10, 6, 1, "eqa6001"},  {0, 0, 0, "eq00000"},
      {9, 5, 3, "eq95003"},  {3, 2, 999, "eq32999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EquipInInven::MakeEquipCode(c.type, c.grade, c.picture), c.code);
    EXPECT_EQ(EquipInInven::CodeType(c.code), c.type) << c.code;
    EXPECT_EQ(EquipInInven::CodeGrade(c.code), c.grade) << c.code;
    EXPECT_EQ(EquipInInven::CodePicture(c.code), c.picture) << c.code;
  }
  // The picture is the whole rest after four characters; damaged codes read as 0.
  EXPECT_EQ(EquipInInven::CodePicture("eqa61234"), 1234);
  EXPECT_EQ(EquipInInven::CodeType("eq"), 0);
  EXPECT_EQ(EquipInInven::CodePicture("eqa6"), 0);
  EXPECT_EQ(EquipInInven::CodePicture("eqa6x1"), 0);
  EXPECT_EQ(EquipInInven::CodeType("eqz6001"), 0);
}

// The arguments all differ, so two swapped ones show; the price does not fit in 32 bits, so a
// narrowing would show too.
TEST(EquipInInven, SetItemDetailsTakesArgumentsInTheirOrder) {
  EquipInInven e;
  e.SetItemDetails("eqa6001", 7, 123456789012LL, 205, 88, 13, 4342, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f,
                   14, 15, 16, 17, 150);
  EquipInInven expected;
  expected.Type_ = 10;
  expected.Class = 6;
  expected.IconIdx = 1;
  expected.UpgLv = 7;
  expected.Price = 123456789012LL;
  expected.StatType = 205;
  expected.StatValue = 88;
  expected.AttrType1 = 13;
  expected.Extra = 4342;
  expected.AttrValue1 = 1.5f;
  expected.AttrValue2 = 2.5f;
  expected.AttrValue3 = 3.5f;
  expected.AttrValue4 = 4.5f;
  expected.AttrValue5 = 5.5f;
  expected.AttrType2 = 14;
  expected.AttrType3 = 15;
  expected.AttrType4 = 16;
  expected.AttrType5 = 17;
  expected.AtkSpd = 150;
  EXPECT_EQ(e, expected);
  EXPECT_EQ(e.EquipCode(), "eqa6001");
  EXPECT_FALSE(e.IsEmpty());
}

// All other arguments are dropped: the item equals a new one whose Type_ is -1.
TEST(EquipInInven, EmptyOnlyMarksTheType) {
  EquipInInven e;
  e.SetItemDetails("empty", 7, 99, 1, 2, 3, 4, 1, 1, 1, 1, 1, 5, 6, 7, 8, 9);
  EquipInInven expected;
  expected.Type_ = -1;
  EXPECT_EQ(e, expected);
  EXPECT_TRUE(e.IsEmpty());
}

}  // namespace
}  // namespace mk
