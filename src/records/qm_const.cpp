/*
 * Builds the coloured and localized texts shown for gear, combining QmConst's fixed tables with
 * the World's texts. EquipDisplayName draws on the grade and item lookups, while FormatAttrLine
 * needs no World because its caller passes the name already localized.
 */
#include "records/qm_const.h"

#include <vector>

#include "engine/format.h"
#include "localization/localization_helper.h"

namespace mk {

std::string QmConst::FormatAttrLine(int32_t attrType, std::string_view name, float value,
                                    bool first) {
  // Type 11 with value 25 is TenthPercent and shows as +2.5%; a type outside the table counts as
  // Plus and keeps its value.
  AttrDisplay d = AttrDisplayOf(attrType);
  // Luck, crit rate and life steal are stored in tenths of a percent.
  float shown = d == AttrDisplay::TenthPercent ? value * 0.1f : value;
  return Format(AttrLineFormat(d, first), name, shown);
}

std::string QmConst::ItemNamesLocalize(World& world, std::string_view code) {
  return LocalizationHelper::Localize(world, code);
}

std::string QmConst::GradeName(World& world, int32_t grade) {
  // Must precede the size_t casts, which would turn -1 into a huge index.
  if (grade < 0) return {};
  std::vector<std::string> names = LocalizationHelper::LocalizeList(world, EquipClassNameKey);
  // A missing text comes back as the bare key: one entry and no grade names.
  bool localized = !(names.size() == 1 && names[0] == EquipClassNameKey);
  if (localized && static_cast<size_t>(grade) < names.size())
    return names[static_cast<size_t>(grade)];
  // Also reached when the localized list is too short for the grade.
  if (static_cast<size_t>(grade) < EquipClassNameEng.size())
    return std::string(EquipClassNameEng[static_cast<size_t>(grade)]);
  return {};
}

std::string QmConst::EquipDisplayName(World& world, std::string_view code, int32_t grade) {
  std::string_view gradeColor = grade >= 0 && static_cast<size_t>(grade) < EquipClassColor.size()
                                    ? EquipClassColor[static_cast<size_t>(grade)]
                                    : PLAIN_NAME_COLOR;
  std::string pattern = "{0}{1}";
  pattern += EquipNameColorOf(code);
  pattern += "{2}";
  return Format(pattern, gradeColor, GradeName(world, grade), ItemNamesLocalize(world, code));
}

}  // namespace mk
