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
  return d < base ? d : -1;
}

}  // namespace

void EquipInInven::SetItemDetails(std::string_view equipCode, int32_t upgLv, int64_t price,
                                  int32_t statType, int32_t statValue, int32_t attrType1,
                                  int32_t extra, float attrValue1, float attrValue2,
                                  float attrValue3, float attrValue4, float attrValue5,
                                  int32_t attrType2, int32_t attrType3, int32_t attrType4,
                                  int32_t attrType5, int32_t atkspd) {
  if (equipCode == kEmptyCode) {
    Type_ = -1;
    return;
  }
  Type_ = CodeType(equipCode);
  Class = CodeGrade(equipCode);
  IconIdx = CodePicture(equipCode);
  UpgLv = upgLv;
  Price = price;
  StatType = statType;
  StatValue = statValue;
  AttrType1 = attrType1;
  AttrType2 = attrType2;
  AttrType3 = attrType3;
  AttrType4 = attrType4;
  AttrType5 = attrType5;
  Extra = extra;
  AttrValue1 = attrValue1;
  AttrValue2 = attrValue2;
  AttrValue3 = attrValue3;
  AttrValue4 = attrValue4;
  AttrValue5 = attrValue5;
  AtkSpd = atkspd;
}

std::string EquipInInven::MakeEquipCode(int32_t type, int32_t grade, int32_t picture) {
  return Format("eq{0:x}{1}{2:000}", type, grade, picture);
}

int32_t EquipInInven::CodeType(std::string_view code) {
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
    if (value > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(value);
}

}  // namespace mk
