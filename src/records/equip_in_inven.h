#pragma once
// One piece of gear. The keys of the saved text are spelled in VisitFields; never change one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

struct EquipInInven {
  int32_t Type_ = 0;  // 0..11; -1 marks an empty equipped place
  int32_t UpgLv = 0;
  int32_t Class = 0;
  int32_t StatType = 0;  // kind + 100 per gear level-up
  int32_t StatValue = 0;
  int32_t AttrType1 = 0;
  int32_t AttrType2 = 0;
  int32_t AttrType3 = 0;
  int32_t AttrType4 = 0;
  int32_t AttrType5 = 0;
  int32_t IconIdx = 0;
  int32_t Extra = 0;
  int32_t AtkSpd = 0;
  float AttrValue1 = 0;
  float AttrValue2 = 0;
  float AttrValue3 = 0;
  float AttrValue4 = 0;
  float AttrValue5 = 0;
  int64_t Price = 0;

  static constexpr std::string_view kEmptyCode = "empty";

  // The numbers of a piece of gear besides its code, named so that the long run of numbers cannot
  // be passed in the wrong order: item.SetItemDetails(code, {.upgLv = 3, .price = 900, ...}).
  struct Details {
    int32_t upgLv = 0;
    int64_t price = 0;
    int32_t statType = 0;
    int32_t statValue = 0;
    int32_t extra = 0;
    int32_t atkSpd = 0;
    std::array<int32_t, 5> attrTypes{};
    std::array<float, 5> attrValues{};
  };

  // Fills a fresh record from a gear code and its numbers. "empty" only sets Type_ to -1.
  void SetItemDetails(std::string_view equipCode, const Details& d);
  void SetItemDetails(std::string_view equipCode, int32_t upgLv, int64_t price, int32_t statType,
                      int32_t statValue, int32_t attrType1, int32_t extra, float attrValue1,
                      float attrValue2, float attrValue3, float attrValue4, float attrValue5,
                      int32_t attrType2, int32_t attrType3, int32_t attrType4, int32_t attrType5,
                      int32_t atkspd);

  bool IsEmpty() const { return Type_ == -1; }
  // The gear code of this record ("eqa6001"); meaningless for an empty place.
  std::string EquipCode() const { return MakeEquipCode(Type_, Class, IconIdx); }

  // "eq" + type as one hex digit + grade digit + three-digit picture number.
  static std::string MakeEquipCode(int32_t type, int32_t grade, int32_t picture);
  // Read a code back; a malformed code gives 0 for the part that cannot be read.
  static int32_t CodeType(std::string_view code);
  static int32_t CodeGrade(std::string_view code);
  static int32_t CodePicture(std::string_view code);

  bool operator==(const EquipInInven&) const = default;

  // The saved fields in stored order: v(name, field) for each.
  template <class V>
  void VisitFields(V&& v) {
    VisitFieldsOf(*this, v);
  }
  template <class V>
  void VisitFields(V&& v) const {
    VisitFieldsOf(*this, v);
  }

 private:
  template <class Self, class V>
  static void VisitFieldsOf(Self& s, V& v) {
    v("Type_", s.Type_);
    v("UpgLv", s.UpgLv);
    v("Class", s.Class);
    v("StatType", s.StatType);
    v("StatValue", s.StatValue);
    v("AttrType1", s.AttrType1);
    v("AttrType2", s.AttrType2);
    v("AttrType3", s.AttrType3);
    v("AttrType4", s.AttrType4);
    v("AttrType5", s.AttrType5);
    v("IconIdx", s.IconIdx);
    v("Extra", s.Extra);
    v("AtkSpd", s.AtkSpd);
    v("AttrValue1", s.AttrValue1);
    v("AttrValue2", s.AttrValue2);
    v("AttrValue3", s.AttrValue3);
    v("AttrValue4", s.AttrValue4);
    v("AttrValue5", s.AttrValue5);
    v("Price", s.Price);
  }
};

}  // namespace mk
