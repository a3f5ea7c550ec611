// What the worn gear adds up to, the equipped slots and stats panel, and the two detail panels.
#include <algorithm>
#include <array>
#include <string>

#include "engine/format.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_part.h"
#include "gear/gear_work_totals.h"
#include "gear/inventory_icons.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk {
namespace {

// Turns gear records into what the player reads: the equipped icons, the stat column and a detail
// panel for one item. After the worn list changes, LoadInvenLGears has the totals computed first,
// and only then redraws the slots, prints the stats and caps HP and MP. A detail request starts
// from loose values, a worn slot index or the current selection, and each route ends in
// FillDetail, which writes to the view it is handed. The worn and storage routes share the left
// panel, so each resets the set progress and the awaken button that the other may have left.
std::string L(World& w, std::string_view key) { return LocalizationHelper::Localize(w, key); }

// The attribute lines of an item, or the "no effects" text.
std::string AttrList(World& w, const EquipInInven& it) {
  const std::array<std::pair<int32_t, float>, 5> attrs = {{{it.AttrType1, it.AttrValue1},
                                                           {it.AttrType2, it.AttrValue2},
                                                           {it.AttrType3, it.AttrValue3},
                                                           {it.AttrType4, it.AttrValue4},
                                                           {it.AttrType5, it.AttrValue5}}};
  std::string out;
  for (const auto& [type, value] : attrs) {
    // A zero value marks an unused attribute. The type cannot serve for this, because 0 is also a
    // real type: a grade 2 item fills two pairs and leaves three at type 0, value 0, which must
    // print nothing.
    if (value == 0) continue;
    const std::string name = L(w, std::string(QmConst::AttrTypeKeyPrefix) + std::to_string(type));
    // out.empty() is true for the first line written, even if earlier pairs were skipped, which a
    // test for the first index would miss.
    out += QmConst::FormatAttrLine(type, name, value, out.empty());
  }
  return out.empty() ? L(w, QmConst::NoAttrLineKey) : out;
}

}  // namespace

// ---- slots --------------------------------------------------------------------------------

void InventoryPart::ClearInvenLAt(int32_t idx) {
  if (idx < 0 || idx >= kSlotCount) return;
  const size_t i = static_cast<size_t>(idx);
  // Each slot has two views, and both are written together so that they show the same item.
  for (const SlotView* v : {&invenLSlots_[i], &bottomSlots_[i]}) {
    v->frame->spriteName = std::string(QmConst::EquipClassFrame[0]);
    v->icon->atlas.clear();
    // The gray icon is chosen by slot, not by item, since an empty slot has no item code to draw
    // from.
    v->icon->spriteName = std::string(QmConst::EquipGrayIcon[i]);
    v->upgLv->SetText("");
  }
}

void InventoryPart::DrawSlot(int32_t idx, const EquipInInven& item) {
  if (idx < 0 || idx >= kSlotCount) return;
  // Handling empty records here lets RedrawEquippedSlots pass every entry of the worn list without
  // a check of its own.
  if (item.IsEmpty()) return ClearInvenLAt(idx);
  const std::string code = item.EquipCode();
  const size_t i = static_cast<size_t>(idx);
  for (const SlotView* v : {&invenLSlots_[i], &bottomSlots_[i]})
    DrawGearIcon(v->icon, v->frame, v->upgLv, code, item.Type_, item.Class, item.UpgLv);
}

// ---- totals -------------------------------------------------------------------------------

void InventoryPart::RedrawEquippedSlots() {
  const auto& worn = world().Get<QmkSlot>().lstEquipInvenL;
  // The position in the worn list is the slot number, and MoveEquipToInvenL uses the gear type as
  // that same position. Entries past kSlotCount are ignored by DrawSlot.
  for (size_t i = 0; i < worn.size(); ++i) DrawSlot(static_cast<int32_t>(i), worn[i]);
}

void InventoryPart::RefreshStatsPanel() {
  const QmkSlot& s = world().Get<QmkSlot>();
  // The order must match lblInvenLAttr, which needs at least 17 labels, because text and label are
  // paired by position alone. Some rates are fractions and are multiplied by 100, so 0.25 prints
  // as 25.0%; critical damage and rate are printed as they are.
  const std::array<std::string, 17> text = {
      Format("{0:N0} [8EE8FF] (+{1:N0})", s.ATK_FINAL_BASE(), s.ATK_FINAL_EXTRA()),
      Format("{0:N0}", s.DEF_FINAL()),
      Format("{0:N0}", s.STRENGTH_FINAL()),
      Format("{0:N0}", s.DEXTERITY_FINAL()),
      Format("{0:N0}", s.INTELLIGENCE_FINAL()),
      Format("{0:N0}", s.VITALITY_FINAL()),
      Format("{0:F1}%", s.CRITDMG_FINAL()),
      Format("{0:F1}%", s.CRITRATE_FINAL()),
      Format("{0:F1}%", s.ATTACK_SPEED_FINAL() * 100.0f),
      Format("{0:F1}", s.EQUIP_ATTR_MONSTER_GAUGE),
      Format("{0:N0}", s.HPMAX_FINAL()),
      Format("{0:N0}", s.MPMAX_FINAL()),
      Format("{0:F1}%", s.MP_RECOVERY_FINAL() * 100.0f),
      Format("{0:F1}%", s.COOL_DOWN_FINAL() * 100.0f),
      Format("{0:F1}", s.TARGET_FINAL()),
      Format("{0:F1}", s.DODGE_FINAL()),
      Format("{0:F1}%", s.LUCK_FINAL() * 100.0f),
  };
  for (size_t i = 0; i < text.size(); ++i) lblInvenLAttr[i]->SetText(text[i]);
}

// Values are only lowered. If removing a piece cuts the maximum from 1200 to 1000, HP of 1200
// becomes 1000, while putting the piece back raises the maximum and leaves HP at 1000. The bars
// are redrawn in both cases, since the maximum alone changes their fill.
void InventoryPart::ClampHpMp() {
  QmkSlot& s = world().Get<QmkSlot>();
  const int64_t hpMax = s.HPMAX_FINAL();
  const int64_t mpMax = s.MPMAX_FINAL();
  if (s.HP > hpMax) s.HP = hpMax;
  if (s.MP > static_cast<float>(mpMax)) s.MP = static_cast<float>(mpMax);
  ui.frame().UpdateHudBars();
}

void InventoryPart::LoadInvenLGears() {
  ComputeEquipmentTotals(world().Get<QmkSlot>());
  RedrawEquippedSlots();
  RefreshStatsPanel();
  ClampHpMp();
}

// ---- detail panels ------------------------------------------------------------------------

void InventoryPart::FillDetail(const DetailView& v, const std::string& code,
                               const EquipInInven& it) {
  World& w = world();
  v.frame->spriteName = std::string(QmConst::EquipFrameOf(code, it.Class));
  // The atlas comes from the gear type and the sprite is named by the full item code, so both must
  // be set for the icon to change correctly.
  v.icon->atlas = std::string(GearAtlasOf(it.Type_));
  v.icon->spriteName = code;
  v.name->SetText(QmConst::EquipDisplayName(w, code, it.Class));
  // Two kinds have names: attack and defence; any other kind reads as defence, as the core-stat
  // line below treats it, rather than as a raw text key.
  const int32_t namedKind = it.StatType % 100 == 0 ? 0 : 1;
  v.type->SetText(L(w, std::string(QmConst::StatTypeKeyPrefix) + std::to_string(namedKind)));
  // StatType packs two numbers: the last two digits are the kind and the hundreds are the level
  // less one. A value of 203 is kind 3 and shows Lv.3; a plain 0 is an attack item at Lv.1.
  v.currentLevelUp->SetText(Format("Lv.{0}", it.StatType / 100 + 1));
  v.typeValue->SetText(Format("{0:N0}", it.StatValue));
  v.category->SetText(L(w, std::string(QmConst::GearTypeKeyPrefix) + std::to_string(it.Type_)));
  // Extra has two readings. Up to 99 it is a required level; from 100 on it holds two numbers for
  // the effect text, so 1205 gives 12 and 5. A level of 100 or more stored here would therefore be
  // read as such a pair.
  if (it.Extra <= 99) {
    v.requiredLv->SetText(L(w, "lblInvenLGearRequiredLv0") +
                          std::to_string(Balance::ShownLevel(it.Extra)));
    v.infoSumEffect->SetText(L(w, "lblInvenLGearInfoSumEffect1"));
  } else {
    v.requiredLv->SetText(L(w, "lblInvenLGearRequiredLv"));
    const QmConst::HellTarget target = QmConst::HellTargetOf(code);
    if (target != QmConst::HellTarget::None)
      v.infoSumEffect->SetText(Format(L(w, "lblInvenLGearInfoSumEffect"),
                                      L(w, QmConst::HellTargetKey(target)), it.Extra / 100,
                                      it.Extra % 100));
    else
      v.infoSumEffect->SetText(L(w, "lblInvenLGearInfoSumEffect1"));
  }
  // An item that was not upgraded shows nothing rather than "+0", and the empty text also clears
  // what the previous item left.
  v.currentUpgLv->SetText(it.UpgLv >= 1 ? "+" + std::to_string(it.UpgLv) : "");
  const int32_t kind = it.StatType % 100;
  // Only kind 0 shows attack speed, which is stored in whole hundredths: an AtkSpd of 120 is shown
  // from the value 1.2.
  if (kind == 0)
    v.infoCore->SetText(Format(L(w, "lblInvenLGearInfoCore"), it.StatValue,
                               static_cast<float>(it.AtkSpd) / 100.0f));
  else
    v.infoCore->SetText(L(w, "lblInvenLGearInfoCore_Armor"));
  v.infoAttrList->SetText(AttrList(w, it));
}

void InventoryPart::CurrentEQItem(const std::string& equipCode, int32_t eClass, int32_t upgLv,
                                  int32_t type, int64_t price, int32_t statType, int32_t statValue,
                                  float attrValue1, float attrValue2, float attrValue3,
                                  float attrValue4, float attrValue5, int32_t attrType1,
                                  int32_t extra, int32_t attrType2, int32_t attrType3,
                                  int32_t attrType4, int32_t attrType5, int32_t atkspd) {
  // A temporary record lets loose values go through the same FillDetail as stored items; nothing
  // is added to any list.
  EquipInInven it;
  it.SetItemDetails(equipCode, upgLv, price, statType, statValue, attrType1, extra, attrValue1,
                    attrValue2, attrValue3, attrValue4, attrValue5, attrType2, attrType3, attrType4,
                    attrType5, atkspd);
  // Set after SetItemDetails, so that the type and class the caller passed are the ones FillDetail
  // uses.
  it.Type_ = type;
  it.Class = eClass;
  FillDetail(invenRGear_, equipCode, it);
  lblInvenRDiffValue->SetText("");
  lblInvenRGearPrice->SetText(Format("{0:N0}", price));
}

void InventoryPart::CurrentEQItemInvenL(int32_t idx) {
  const auto& worn = world().Get<QmkSlot>().lstEquipInvenL;
  // An index out of range or an empty slot leaves the panel as it was, neither refilled nor
  // closed.
  if (idx < 0 || static_cast<size_t>(idx) >= worn.size()) return;
  const EquipInInven& it = worn[static_cast<size_t>(idx)];
  if (it.IsEmpty()) return;
  const std::string code = it.EquipCode();
  FillDetail(invenLGear_, code, it);
  ui.gearWork().ShowSetProgress(code);
  if (lblGearUpgradeLevel_) lblGearUpgradeLevel_->SetText(Format("Lv.{0}", it.StatType / 100 + 1));
  // Only an Artifact weapon at +10 or more can awaken.
  btnInvenLGearHellUp->SetState(it.Class == 5 && (it.Type_ == 10 || it.Type_ == 11) &&
                                it.UpgLv >= 10);
  btnInvenLGearChange->SetState(it.Class != 6);
  TogglePanelInvenLGear(true);
}

void InventoryPart::CurrentEQItemInvenCommon() {
  // The item is found through the current selection, so SelectFrom must have run before, as
  // OnStorageIconClick does. The icon's index then serves for the storage record too, because the
  // two lists keep the same order.
  const int32_t p = FindSelected(lstEQItemCommon);
  if (p < 0) return;
  const EquipInInven& it = world().Get<QmkCommon>().lstEquipSpace[static_cast<size_t>(p)];
  ui.gearWork().HideSetProgress();
  // Awakening is offered for worn gear alone, so the button goes off here whatever the class and
  // upgrade level of the stored item.
  btnInvenLGearHellUp->SetState(false);
  FillDetail(invenLGear_, it.EquipCode(), it);
  TogglePanelInvenLGear(true);
}

}  // namespace mk
