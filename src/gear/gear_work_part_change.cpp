// Changing the attributes of an equipped item, with up to three locked slots kept as they are.
#include <algorithm>
#include <array>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk {
namespace {

// An item with five open slots can thus keep three lines and still rerolls two.
constexpr int32_t kMaxLocks = 3;
// The quantities are the same for every grade; the grade decides the kinds of material.
constexpr int32_t kChangeQty1 = 5;
constexpr int32_t kChangeQty2 = 2;
// A flat price: locks raise no ruby cost, while the gold price is computed from their count.
constexpr int32_t kChangeRubies = 50;
// Rerolls draw only the ordinary attributes; the special ones (30..36) come from drops alone.
constexpr int32_t kRerollTypes = 30;

// The five attributes are separate fields; the pointers let loops address them by index and write
// to them. They lead into e and are valid as long as it is.
std::array<int32_t*, 5> AttrTypes(EquipInInven& e) {
  return {&e.AttrType1, &e.AttrType2, &e.AttrType3, &e.AttrType4, &e.AttrType5};
}
std::array<float*, 5> AttrValues(EquipInInven& e) {
  return {&e.AttrValue1, &e.AttrValue2, &e.AttrValue3, &e.AttrValue4, &e.AttrValue5};
}

}  // namespace

void GearWorkPart::TogglePanelEquipChange(bool flag) {
  if (!flag) {
    panelEquipChange->SetActive(false);
    return;
  }
  const EquipInInven* e = Selected();
  if (!e) return;
  // Locks are cleared at each opening, so those set for one item do not carry over to another.
  ResetEQChangeLock();
  if (e->Class <= 0) return Refuse(VOICE_TAG::NEGATIVE, "TogglePanelToast_NoAttributes", 1.5f);
  // Hell gear is final: its grade has no attribute ranges to draw from.
  if (e->Class >= 6) return Refuse(VOICE_TAG::NEGATIVE, "TogglePanelToast_HellGearIsFinal", 1.5f);
  // Reached for classes 1 to 5; the refusals above return first and leave the panel as it was.
  panelEquipChange->SetActive(true);
  ChangeGearUI();
}

void GearWorkPart::ResetEQChangeLock() {
  // The count repeats what the flags say, and the gold price is computed from it, so the two have
  // to change together.
  world().Get<QmConstState>().EQCHANGE_LOCK_COUNT = 0;
  boolEQChangeLock.fill(false);
  const EquipInInven* e = Selected();
  const int32_t grade = e ? e->Class : 0;
  // The class is the number of open slots: class 3 shows buttons 0 to 2 and hides 3 and 4. Without
  // an item the grade is 0 and all are hidden.
  for (size_t i = 0; i < goEQChangeLock.size(); ++i)
    goEQChangeLock[i]->SetActive(static_cast<int32_t>(i) < grade);
  UpdateEQChangeLock();
}

void GearWorkPart::ToggleEQChangeLock(int32_t attrIdx) {
  if (attrIdx < 0 || static_cast<size_t>(attrIdx) >= boolEQChangeLock.size()) return;
  World& w = world();
  int32_t& count = w.Get<QmConstState>().EQCHANGE_LOCK_COUNT;
  bool& locked = boolEQChangeLock[static_cast<size_t>(attrIdx)];
  // A shut lock can be opened even at the limit: with three shut, a tap on one of them brings the
  // count to 2, while a tap on a fourth is refused.
  if (count < kMaxLocks || locked) {
    locked = !locked;
    count += locked ? 1 : -1;
    UpdateEQChangeLock();
  } else {
    Refuse(VOICE_TAG::IMPOSSIBLE, "TogglePanelToast_3Attributes", 2.0f);
  }
  // The price depends on the number of locks, and ChangeGearUI does not run here, so the label is
  // renewed on the spot.
  if (const EquipInInven* e = Selected())
    lblGearChangePrice->SetText(Format(
        "{0:N0}",
        Balance::GetGold_Change(e->Extra, e->Class, w.Get<QmConstState>().EQCHANGE_LOCK_COUNT)));
}

// Every lock shows its state: a shut padlock keeps the line, an open one lets it change.
void GearWorkPart::UpdateEQChangeLock() {
  for (size_t i = 0; i < sprEQChangeLock.size(); ++i)
    ShowSprite(*sprEQChangeLock[i], boolEQChangeLock[i] ? "ui_icon_lock" : "ui_icon_unlock");
}

// Slot k sits on line 2(k - 1) so that it stays beside its lock button.
std::string GearWorkPart::ChangeOptionText(const EquipInInven& item) const {
  // Works on a copy because AttrTypes and AttrValues need an item they could write to, and this
  // one is const.
  EquipInInven e = item;
  const auto types = AttrTypes(e);
  const auto values = AttrValues(e);
  std::string text;
  for (size_t k = 0; k < types.size(); ++k) {
    if (k > 0) text += "\n";
    // A value of 0 marks an empty slot. It still adds its line breaks, two for slots after the
    // first, or the lines below would slide up from their lock buttons.
    if (*values[k] == 0) {
      if (k > 0) text += "\n";
      continue;
    }
    const std::string name =
        LocalizationHelper::Localize(world(), Format("ATTR_TYPE_{0}", *types[k]));
    text += QmConst::FormatAttrLine(*types[k], name, *values[k], k == 0);
  }
  return text;
}

void GearWorkPart::ChangeGearUI() {
  const EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  // These fields are shared with the upgrade panel. EquipChangeOK does not read them and takes its
  // kinds from the item.
  material1Qty = kChangeQty1;
  material2Qty = kChangeQty2;
  material1Type = Balance::EquipChange_Material1Type(e->Class);
  material2Type = Balance::EquipChange_Material2Type(e->Class);
  lblGearChangeMaterial1->SetText(Format("x{0}", material1Qty));
  lblGearChangeMaterial2->SetText(Format("x{0}", material2Qty));
  const std::array<int32_t, 2> kinds = {material1Type, material2Type};
  for (size_t i = 0; i < 2; ++i) {
    const size_t k = static_cast<size_t>(std::clamp(kinds[i], 0, 6));
    sprGearChangeMaterial[i]->spriteName = std::string(QmConst::material_spritename[k]);
    lblGearChangeOwned[i]->SetText(
        Format(LocalizationHelper::Localize(w, "lblGearWorkOwned"), MaterialCount(kinds[i])));
  }
  lblGearChangePrice->SetText(Format(
      "{0:N0}",
      Balance::GetGold_Change(e->Extra, e->Class, w.Get<QmConstState>().EQCHANGE_LOCK_COUNT)));

  DrawItem(sprGearChangeCurrentFrame, sprGearChangeCurrent, *e);
  lblGearChangeName->SetText(QmConst::EquipDisplayName(w, e->EquipCode(), e->Class));

  std::string text = ChangeOptionText(*e);
  if (text.empty()) text = LocalizationHelper::Localize(w, "lblSpecialMask_None");
  lblGearChangeOption->SetText(text);
  // The detail panel lists the same lines without the spacing of the lock buttons.
  std::string compact;
  // Turns each pair of line breaks into one: "A\n\nB" becomes "A\nB". Four breaks in a row become
  // two, so an empty slot in between still leaves a blank line.
  for (size_t i = 0; i < text.size(); ++i) {
    compact += text[i];
    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  if (lblInvenLGearInfoAttrList) lblInvenLGearInfoAttrList->SetText(compact);
}

void GearWorkPart::Reroll(EquipInInven& e) {
  World& w = world();
  // The grade is both the number of slots to fill and the column in the range tables, so it is
  // held within 0 to 5.
  const int32_t grade = std::clamp(e.Class, 0, 5);
  const std::array<int32_t, 30> order = Balance::GetRandomUnique(w, 0, kRerollTypes);
  const auto types = AttrTypes(e);
  const auto values = AttrValues(e);
  // -1 means no type yet. Locked types go in before the first draw, so an early slot cannot take a
  // type that is locked further down: with type 7 locked in slot 4, slot 1 passes over 7.
  std::array<int32_t, 5> taken{-1, -1, -1, -1, -1};
  for (size_t k = 0; k < taken.size(); ++k)
    if (boolEQChangeLock[k]) taken[k] = *types[k];

  for (size_t k = 0; k < static_cast<size_t>(grade); ++k) {
    if (boolEQChangeLock[k]) continue;
    // Picks the first type in the random order that no other slot has taken, which keeps the
    // rerolled types different from each other and from the locked ones.
    const auto pick = std::find_if(order.begin(), order.end(), [&taken](int32_t t) {
      return std::find(taken.begin(), taken.end(), t) == taken.end();
    });
    if (pick == order.end()) continue;
    const int32_t type = *pick;
    taken[k] = type;
    const size_t t = static_cast<size_t>(type);
    const size_t g = static_cast<size_t>(grade);
    // Ranges are looked up by type, then by grade. Types 0 to 3 also take the item's Extra into
    // account; the others are drawn with to + 1 as the upper bound, so a range of 5 to 9 is passed
    // on as 5 to 10.
    const float from = QmConst::ATTR_DROP_BEGIN[t][g];
    const float to = QmConst::ATTR_DROP_END[t][g];
    *types[k] = type;
    *values[k] = type <= 3 ? Balance::GetSuitableValue(w, from, to, e.Extra)
                           : w.random().RandFloat(from, to + 1);
  }
}

void GearWorkPart::RefuseChange(VOICE_TAG voice, std::string_view key) {
  Refuse(voice, key, 1.5f);
  TogglePanelEquipChange(false);
}

// Expects a caller that has done the checks and taken the payment.
void GearWorkPart::CommitChange(EquipInInven& e) {
  ui.frame().CoolFXGold(true);
  // Comes before the reloads, which read the new attributes. The locks are left as they were, so
  // the same lines stay kept for another change.
  Reroll(e);
  ui.inventory().LoadInvenLGears();
  UpdateCharacterStats();
  Toast("TogglePanelToast_AttributesChanged", 1.5f);
  Sfx(SFX_TAG::UPGRADE_SUCCESS);
  ChangeGearUI();
  world().Get<QmkSlot>().CloudCheck = 4;
}

void GearWorkPart::EquipChangeOK() {
  using VOICE = VOICE_TAG;
  EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  // Computed afresh from the present lock count, not taken from the label.
  const int64_t price =
      Balance::GetGold_Change(e->Extra, e->Class, w.Get<QmConstState>().EQCHANGE_LOCK_COUNT);
  const int32_t kind1 = Balance::EquipChange_Material1Type(e->Class);
  const int32_t kind2 = Balance::EquipChange_Material2Type(e->Class);
  if (w.Get<QmkCommon>().GOLD < price)
    return RefuseChange(VOICE::NOT_ENOUGH_GOLD, "TogglePanelToast_NotEnoughGold");
  const int32_t have1 = MaterialCount(kind1);
  // If both kinds are the same, 5 + 2 = 7 are needed: 6 would pass each test alone but is refused
  // here.
  if (have1 < kChangeQty1 || MaterialCount(kind2) < kChangeQty2 ||
      (kind1 == kind2 && have1 < kChangeQty1 + kChangeQty2))
    return RefuseChange(VOICE::NEGATIVE, "TogglePanelToast_NotEnoughtMaterials");
  // The class is tested again before payment, since the opening check was made on the item
  // selected at that time.
  if (e->Class <= 0) return RefuseChange(VOICE::NEGATIVE, "TogglePanelToast_NoAttributes");
  if (e->Class >= 6) return RefuseChange(VOICE::NEGATIVE, "TogglePanelToast_HellGearIsFinal");

  ui.timeToAutoSave = true;
  RecordRules& rules = ui.rules();
  rules.AddGold(-price);
  rules.AddMaterial(-kChangeQty1, kind1);
  rules.AddMaterial(-kChangeQty2, kind2);
  CommitChange(*e);
}

void GearWorkPart::EquipChangeOKRuby() {
  using VOICE = VOICE_TAG;
  EquipInInven* e = Selected();
  if (!e) return;
  // This way of paying asks for neither gold nor materials.
  if (world().Get<QmkCommon>().GEMSTONE < kChangeRubies)
    return RefuseChange(VOICE::NOT_ENOUGH_RUBY, "TogglePanelToast_NotEnoughRuby");
  if (e->Class <= 0) return RefuseChange(VOICE::NEGATIVE, "TogglePanelToast_NoAttributes");
  if (e->Class >= 6) return RefuseChange(VOICE::NEGATIVE, "TogglePanelToast_HellGearIsFinal");

  // Taken after the last refusal, so a refused change costs no rubies.
  ui.rules().AddRuby(-kChangeRubies);
  CommitChange(*e);
}

}  // namespace mk
