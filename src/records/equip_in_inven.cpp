/*
 * Fills an inventory slot from an equipment code and builds or reads such codes. A code is "eq",
 * one hex digit for the type, one decimal digit for the grade, then the picture number.
 * SetItemDetails splits the code with the three readers and copies the remaining values from
 * Details.
 */
#include "records/equip_in_inven.h"

#include "engine/format.h"

namespace mk {

namespace {

// Value of one digit in the given base, or -1.
int DigitValue(char ch, int base) {
  int d = -1;
  if (ch >= '0' && ch <= '9')
    d = ch - '0';
  else if (ch >= 'a' && ch <= 'z')
    d = ch - 'a' + 10;
  else if (ch >= 'A' && ch <= 'Z')
    d = ch - 'A' + 10;
  // Letters count up from 10 in either case, so g is 16 and fails in base 16.
  return d < base ? d : -1;
}

}  // namespace

void EquipInInven::SetItemDetails(std::string_view equipCode, int32_t upgLv, int64_t price,
                                  int32_t statType, int32_t statValue, int32_t attrType1,
                                  int32_t extra, float attrValue1, float attrValue2,
                                  float attrValue3, float attrValue4, float attrValue5,
                                  int32_t attrType2, int32_t attrType3, int32_t attrType4,
                                  int32_t attrType5, int32_t atkspd) {
  // Named fields sort out the mixed argument order, where extra stands between the first attribute
  // type and the values.
  SetItemDetails(equipCode,
                 {.upgLv = upgLv,
                  .price = price,
                  .statType = statType,
                  .statValue = statValue,
                  .extra = extra,
                  .atkSpd = atkspd,
                  .attrTypes = {attrType1, attrType2, attrType3, attrType4, attrType5},
                  .attrValues = {attrValue1, attrValue2, attrValue3, attrValue4, attrValue5}});
}

void EquipInInven::SetItemDetails(std::string_view equipCode, const Details& d) {
  if (equipCode == kEmptyCode) {
    // Only the type marks the slot as empty; the other fields keep their old values, so Type_ has
    // to be checked before they are read.
    Type_ = -1;
    return;
  }
  Type_ = CodeType(equipCode);
  Class = CodeGrade(equipCode);
  IconIdx = CodePicture(equipCode);
  UpgLv = d.upgLv;
  Price = d.price;
  StatType = d.statType;
  StatValue = d.statValue;
  AttrType1 = d.attrTypes[0];
  AttrType2 = d.attrTypes[1];
  AttrType3 = d.attrTypes[2];
  AttrType4 = d.attrTypes[3];
  AttrType5 = d.attrTypes[4];
  Extra = d.extra;
  AttrValue1 = d.attrValues[0];
  AttrValue2 = d.attrValues[1];
  AttrValue3 = d.attrValues[2];
  AttrValue4 = d.attrValues[3];
  AttrValue5 = d.attrValues[4];
  AtkSpd = d.atkSpd;
}

// Type 11, grade 3 and picture 7 give "eqb3007". The readers expect one character each for type
// and grade, so only types 0 to 15 and grades 0 to 9 survive the round trip.
std::string EquipInInven::MakeEquipCode(int32_t type, int32_t grade, int32_t picture) {
  return Format("eq{0:x}{1}{2:000}", type, grade, picture);
}

int32_t EquipInInven::CodeType(std::string_view code) {
  // A code that is too short or has a bad digit reads as 0, the same as a real 0.
  if (code.size() < 3) return 0;
  int d = DigitValue(code[2], 16);
  return d < 0 ? 0 : d;
}

int32_t EquipInInven::CodeGrade(std::string_view code) {
  if (code.size() < 4) return 0;
  int d = DigitValue(code[3], 10);
  return d < 0 ? 0 : d;
}

int32_t EquipInInven::CodePicture(std::string_view code) {
  if (code.size() <= 4) return 0;
  int64_t value = 0;
  for (char ch : code.substr(4)) {
    int d = DigitValue(ch, 10);
    if (d < 0) return 0;
    value = value * 10 + d;
    // Tested after each digit, so the 64-bit value cannot overflow however long the code is.
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(value);
}

}  // namespace mk
