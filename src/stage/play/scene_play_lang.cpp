/*
 * Maps label fields to localization keys and writes the localized texts into the labels. Parts
 * register fields through AddLabel and AddArray, and Apply later walks them in that order. Keys
 * walks the same list with the same key rules, but sets nothing.
 */
#include "stage/play/scene_play_lang.h"

#include <array>
#include <utility>

#include "engine/ui/widgets.h"
#include "localization/localization_helper.h"

namespace mk {
namespace {

// Fields whose key is not their own name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kRenamed = {{
    {"lblNPCWheelTicket1", "lblNPCWheelTicket0"},
    {"lblNPCWheelTicket2", "lblNPCWheelTicket1"},
    {"lblNPCWheelTicket3", "lblNPCWheelTicket2"},
    {"lblNPCWheelTicket4", "lblNPCWheelTicket3"},
    {"lblNPCWheelTicket5", "lblNPCWheelTicket4"},
    {"lblNPCWheelTicket6", "lblNPCWheelTicket5"},
    {"lblNPCWheelButton1", "lblNPCWheelButton0"},
    {"lblNPCWheelButton2", "lblNPCWheelButton1"},
    {"lblNPCWheelButton3", "lblNPCWheelButton2"},
    {"lblAskReviewOK", "AskReview_OK"},
    {"lblResearchRubyNameDes5", "lblResearchRubyName7"},
    {"lblResearchRubyNameDes6", "lblResearchRubyName8"},
    {"lblSellWarningOK", "lblDifficultyYes"},
}};

// Array fields whose elements all show the same text.
constexpr std::array<std::string_view, 2> kSharedArrays = {"lblSkinsRent", "lblSkinsApply"};

}  // namespace

// The lookup is done once and not chained: "lblNPCWheelTicket2" becomes "lblNPCWheelTicket1" and
// stops there, although that name is itself in the table.
std::string ScenePlayLang::KeyOf(std::string_view field) {
  for (const auto& [from, to] : kRenamed)
    if (from == field) return std::string(to);
  return std::string(field);
}

// A shared array yields the bare field name for each index; kRenamed is not consulted for arrays.
std::string ScenePlayLang::KeyOf(std::string_view field, size_t index) {
  for (std::string_view shared : kSharedArrays)
    if (shared == field) return std::string(field);
  return std::string(field) + "[" + std::to_string(index) + "]";
}

// Only the label's address is kept, so the label must outlive later calls to Apply.
void ScenePlayLang::AddLabel(std::string field, Label& label) {
  fields_.push_back({std::move(field), {&label}, false});
}

// The array flag, not the length, picks the key form, so an array of one still gets "[0]".
void ScenePlayLang::AddArray(std::string field, std::vector<Label*> labels) {
  fields_.push_back({std::move(field), std::move(labels), true});
}

// Null elements are listed too, so there can be more keys here than labels that Apply sets.
std::vector<std::string> ScenePlayLang::Keys() const {
  std::vector<std::string> keys;
  for (const Field& f : fields_)
    for (size_t i = 0; i < f.labels.size(); ++i)
      keys.push_back(f.isArray ? KeyOf(f.name, i) : KeyOf(f.name));
  return keys;
}

void ScenePlayLang::Apply() {
  for (const Field& f : fields_) {
    for (size_t i = 0; i < f.labels.size(); ++i) {
      // An array may have gaps; skipping a null keeps the indices, and so the keys, of the
      // elements after it.
      if (!f.labels[i]) continue;
      const std::string key = f.isArray ? KeyOf(f.name, i) : KeyOf(f.name);
      f.labels[i]->SetText(LocalizationHelper::Localize(world(), key));
    }
  }
}

}  // namespace mk
