// Moving gear between the equipped slots, the bag and the shared storage; selling and salvaging.
// Record lists and icon lists change together, so icon i always shows record i.
#include <string>

#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_icons.h"
#include "gear/inventory_part.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;
using RemoveType = QmConst::INVEN_GEAR_REMOVE_TYPE;

// Moves gear between the worn slots, the bag and the shared storage, and turns bag gear into gold
// or materials. A touch on an icon stores that item as the selection in QmConstState, and the
// later action looks up its position with FindSelected. That position is then used for both the
// icon list and the record list, so each add or removal must touch both before anything else looks
// up an index. IsSharedStorage decides whether a bag item is viewed beside the worn gear or the
// storage, and where InvenLTakeOff takes from.
constexpr int32_t kBadgeInventoryFull = static_cast<int32_t>(QmConst::NBUTTON_TYPE::INVENTORY_F);

// One more material when the material-rate bonus wins a draw of 0..99.
bool MaterialBonusRoll(World& world) {
  // With a rate of 25 the draws 0 to 24 win; a rate of 0 never wins and 100 or more wins every
  // time.
  return world.random().RandInt(0, 100) < FloatToInt32(Balance::GetTotalBuff_MATRATE(world));
}

}  // namespace

// Keeps the item itself, not its position, so the selection survives a change in list order. Each
// action must look the position up again.
void InventoryPart::SelectFrom(const EquipInInven& item) {
  world().Get<QmConstState>().selectedEQItem = item;
}

// An item is recognised by its code, core value and first attribute value. When several icons
// agree in all three, the first is taken. Callers must handle -1, which comes back when the
// selected item is not in this list.
int32_t InventoryPart::FindSelected(const std::vector<EQItem*>& icons) const {
  const QmConstState& st = world().Get<QmConstState>();
  for (size_t i = 0; i < icons.size(); ++i)
    if (icons[i]->Matches(st.selectedEQItem.EquipCode(), st.selectedEQItem.StatValue,
                          st.selectedEQItem.AttrValue1))
      return static_cast<int32_t>(i);
  return -1;
}

// ---- selecting ----------------------------------------------------------------------------

void InventoryPart::OnBagIconClick(const EQItem& icon) {
  const EquipInInven& it = icon.item;
  CurrentEQItem(icon.currentEQCode, it.Class, it.UpgLv, it.Type_, it.Price, it.StatType,
                it.StatValue, it.AttrValue1, it.AttrValue2, it.AttrValue3, it.AttrValue4,
                it.AttrValue5, it.AttrType1, it.Extra, it.AttrType2, it.AttrType3, it.AttrType4,
                it.AttrType5, it.AtkSpd);
  TogglePanelInvenRGear(true);
  // Must come before OpenInvenLToo, which reads the type from the selection to find the worn piece
  // to compare with.
  SelectFrom(it);
  if (world().Get<QmConstState>().IsSharedStorage)
    TogglePanelInvenLGearDO();
  else
    OpenInvenLToo();
}

void InventoryPart::OnStorageIconClick(const EQItem& icon) {
  // The selection is set first because the detail call below is given no item.
  SelectFrom(icon.item);
  CurrentEQItemInvenCommon();
  if (world().Get<QmConstState>().IsSharedStorage) TogglePanelInvenRGearDO();
}

void InventoryPart::OpenInvenLToo() {
  QmConstState& st = world().Get<QmConstState>();
  // The gear type is also the index of the worn slot, so a selected piece of type 4 is compared
  // with slot 4. An empty slot or a type outside the slots leaves the equipped detail as it was.
  const int32_t type = st.selectedEQItem.Type_;
  const auto& worn = world().Get<QmkSlot>().lstEquipInvenL;
  if (type < 0 || static_cast<size_t>(type) >= worn.size()) return;
  if (worn[static_cast<size_t>(type)].IsEmpty()) return;
  // InvenLTakeOff reads this index later to know which slot to empty.
  st.selectedInvenLIdx = type;
  CurrentEQItemInvenL(type);
}

// ---- equipping ----------------------------------------------------------------------------

void InventoryPart::AddEquipToInvenLAndBottom() {
  // The order counts: the selected piece is put on first, then its bag copy is found through the
  // same selection and removed. MOVE pays neither gold nor materials, and the stats are updated
  // once both lists are settled.
  MoveEquipToInvenL();
  RemoveEquipFromInvenR(static_cast<int32_t>(RemoveType::MOVE));
  ui.gearWork().UpdateCharacterStats();
}

void InventoryPart::MoveEquipToInvenL() {
  const QmConstState& st = world().Get<QmConstState>();
  auto& worn = world().Get<QmkSlot>().lstEquipInvenL;
  const int32_t i = st.selectedEQItem.Type_;
  if (i < 0 || static_cast<size_t>(i) >= worn.size()) return;
  const size_t slot = static_cast<size_t>(i);
  // What was worn goes to the bag; the bag loses the new piece next, so it does not grow.
  if (!worn[slot].IsEmpty()) {
    const EquipInInven old = worn[slot];
    // There is no room check here on purpose of the swap: a bag of 35 holds 36 until
    // RemoveEquipFromInvenR takes the new piece out, and CheckBagRoom would refuse it.
    world().Get<QmkSlot>().lstEquipInvenR.push_back(old);
    NewIcon(false, old);
    uiGridInvenR->GetComponent<Grid>()->Reposition();
  }
  worn[slot] = st.selectedEQItem;
  DrawSlot(i, worn[slot]);
  LoadInvenLGears();
}

// Carries over finished values, so unlike AddEquipToInvenR nothing is rolled and no quest
// advances. A full bag ends the call without telling the caller, so whoever deletes the source
// afterwards must check the room first.
void InventoryPart::MoveEquipToInvenR(const std::string& equipCode, int32_t upgLv, int64_t price,
                                      int32_t statType, int32_t statValue, int32_t attrType1,
                                      int32_t extra, float attrValue1, float attrValue2,
                                      float attrValue3, float attrValue4, float attrValue5,
                                      int32_t attrType2, int32_t attrType3, int32_t attrType4,
                                      int32_t attrType5, int32_t atkspd) {
  if (!CheckBagRoom(lstEQItemR.size())) return;
  EquipInInven item;
  item.SetItemDetails(equipCode, upgLv, price, statType, statValue, attrType1, extra, attrValue1,
                      attrValue2, attrValue3, attrValue4, attrValue5, attrType2, attrType3,
                      attrType4, attrType5, atkspd);
  world().Get<QmkSlot>().lstEquipInvenR.push_back(item);
  NewIcon(false, item);
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  RefreshCounts();
  LoadInvenLGears();
}

void InventoryPart::InvenLTakeOff() {
  // Checked before anything is touched. MoveEquipToInvenR cannot report a refusal, and without
  // this line the source would be removed although no copy reached the bag.
  if (!CheckBagRoom(lstEQItemR.size())) return;
  World& w = world();
  QmConstState& st = w.Get<QmConstState>();
  auto copyToBag = [this](const EquipInInven& it) {
    MoveEquipToInvenR(it.EquipCode(), it.UpgLv, it.Price, it.StatType, it.StatValue, it.AttrType1,
                      it.Extra, it.AttrValue1, it.AttrValue2, it.AttrValue3, it.AttrValue4,
                      it.AttrValue5, it.AttrType2, it.AttrType3, it.AttrType4, it.AttrType5,
                      it.AtkSpd);
  };
  if (!st.IsSharedStorage) {
    auto& worn = w.Get<QmkSlot>().lstEquipInvenL;
    const int32_t idx = st.selectedInvenLIdx;
    // An empty slot has nothing to give to the bag.
    if (idx < 0 || static_cast<size_t>(idx) >= worn.size() ||
        worn[static_cast<size_t>(idx)].IsEmpty())
      return;
    // The copy is made while the slot still holds the item; clearing it first would send an empty
    // record to the bag.
    copyToBag(worn[static_cast<size_t>(idx)]);
    ClearInvenLAt(idx);
    worn[static_cast<size_t>(idx)].Type_ = -1;
    LoadInvenLGears();
    ui.gearWork().UpdateCharacterStats();
    return;
  }
  // The position is found among the icons and used for the records too, which works because both
  // lists are in step.
  const int32_t p = FindSelected(lstEQItemCommon);
  if (p < 0) return;
  auto& space = w.Get<QmkCommon>().lstEquipSpace;
  const size_t at = static_cast<size_t>(p);
  // The reference into the storage list is valid only until the erase below, so the copy has to
  // come first.
  copyToBag(space[at]);
  DestroyIcon(lstEQItemCommon[at]);
  lstEQItemCommon.erase(lstEQItemCommon.begin() + p);
  space.erase(space.begin() + p);
  uiGridInvenCommon->GetComponent<Grid>()->Reposition();
  RefreshCounts();
  ui.timeToAutoSave = true;
}

void InventoryPart::MoveEquipToInvenCommon() {
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  const size_t m = lstEQItemCommon.size();
  if (m >= static_cast<size_t>(kStorageLimit)) {
    Toast("TogglePanelToast_NoMoreSpaceInStorage", 1.5f);
    sfx.Play_VOICE(VOICE::NO_MORE_SPACE);
    return;
  }
  // Looked up before the message about the last free place, so that nothing is announced when
  // there is no item to move. At 25 stored items the move was already refused; at 24 it goes
  // through as the last one.
  const int32_t p = FindSelected(lstEQItemR);
  if (p < 0) return;
  if (m == static_cast<size_t>(kStorageLimit - 1)) {
    sfx.Play_VOICE(VOICE::INVENTORY_IS_FULL);
    Toast("TogglePanelToast_StorageJustGetsFull", 1.5f);
    ui.frame().SwitchNButton(kBadgeInventoryFull, true);
  }
  auto& bag = world().Get<QmkSlot>().lstEquipInvenR;
  const size_t at = static_cast<size_t>(p);
  const EquipInInven item = bag[at];
  world().Get<QmkCommon>().lstEquipSpace.push_back(item);
  // Built from the bag icon's own item, so it must happen before that icon is destroyed and
  // erased.
  NewIcon(true, lstEQItemR[at]->item);
  uiGridInvenCommon->GetComponent<Grid>()->Reposition();

  DestroyIcon(lstEQItemR[at]);
  lstEQItemR.erase(lstEQItemR.begin() + p);
  bag.erase(bag.begin() + p);
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  RefreshCounts();

  ui.timeToAutoSave = true;
  SetFullBadgeOffIfRoom();
}

// ---- selling and salvaging ----------------------------------------------------------------

void InventoryPart::SellOrSalvageSelected(bool salvage) {
  ScenePlaySFX::Of(scene()).Play_SFX(salvage ? SFX_TAG::SALVAGE : SFX_TAG::GOLD_EARN);
  RemoveEquipFromInvenR(static_cast<int32_t>(salvage ? QmConst::INVEN_GEAR_REMOVE_TYPE::SALVAGE
                                                     : QmConst::INVEN_GEAR_REMOVE_TYPE::SELL));
  TogglePanelInvenRGear(false);
}

void InventoryPart::RemoveEquipFromInvenR(int32_t removeType) {
  const int32_t p = FindSelected(lstEQItemR);
  if (p < 0) return;
  World& w = world();
  auto& bag = w.Get<QmkSlot>().lstEquipInvenR;
  const size_t at = static_cast<size_t>(p);
  // A copy, since the record is erased from the bag below while its price and upgrade level are
  // still needed for the payout.
  const EquipInInven item = bag[at];

  DestroyIcon(lstEQItemR[at]);
  lstEQItemR.erase(lstEQItemR.begin() + p);
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  bag.erase(bag.begin() + p);
  RefreshCounts();

  if (removeType == static_cast<int32_t>(RemoveType::SALVAGE)) {
    const QmConstState& st = w.Get<QmConstState>();
    // An item at upgrade level 3 gives 2 * 3 + 1 = 7 materials, or 14 when the bonus roll wins;
    // one without upgrades gives 1 or 2.
    int32_t amount = WrapAdd(WrapMul(2, item.UpgLv), 1);
    if (MaterialBonusRoll(w)) amount = WrapMul(amount, 2);
    lastTakings_ = {0, amount, st.selectedEQItem.Class};
    ui.rules().AddMaterial(amount, st.selectedEQItem.Class);
    RefreshMaterialLabels();
  } else if (removeType == static_cast<int32_t>(RemoveType::SELL)) {
    lastTakings_ = {item.Price, 0, 0};
    ui.rules().AddGold(item.Price);
    ui.ahl().showGoldPlus(item.Price);
    RefreshMaterialLabels();
  }
  SetFullBadgeOffIfRoom();
}

void InventoryPart::SellAllEquipFromInvenR(int32_t whichClass, bool isToSell) {
  World& w = world();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  auto& bag = w.Get<QmkSlot>().lstEquipInvenR;
  // Tests the whole bag, not the class. A bag that holds gear but none of whichClass runs through
  // the loop unchanged and gets the other message below.
  if (lstEQItemR.empty()) {
    sfx.Play_VOICE(VOICE::NEGATIVE);
    Toast("TogglePanelToast_NoGearsToSell", 1.5f);
    return;
  }
  int64_t gold = 0;
  int32_t materials = 0;
  // After a removal the next item has moved into the freed place.
  for (size_t i = 0; i < lstEQItemR.size();) {
    if (bag[i].Class != whichClass) {
      ++i;
      continue;
    }
    gold = WrapAdd64(gold, bag[i].Price);
    // Each item counts 1, or 2 with the bonus, whatever its upgrade level, unlike the salvage of a
    // single item. Five items with two wins give 7. Both totals are gathered in one pass, and
    // isToSell decides afterwards which is paid.
    materials = WrapAdd(materials, MaterialBonusRoll(w) ? 2 : 1);
    DestroyIcon(lstEQItemR[i]);
    lstEQItemR.erase(lstEQItemR.begin() + static_cast<std::ptrdiff_t>(i));
    bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(i));
  }
  uiGridInvenR->GetComponent<Grid>()->Reposition();
  RefreshCounts();

  // Reset first, so that a run that pays nothing does not leave the takings of an earlier one to
  // be read.
  lastTakings_ = {};
  if (isToSell && gold > 0) {
    lastTakings_.gold = gold;
    ui.rules().AddGold(gold);
    ui.ahl().showGoldPlus(gold);
    sfx.Play_SFX(SFX::GOLD_EARN);
  } else if (isToSell || materials == 0) {
    Toast("TogglePanelToast_NoMoreGearsToSell", 1.5f);
  } else {
    lastTakings_ = {0, materials, whichClass};
    ui.rules().AddMaterial(materials, whichClass);
    sfx.Play_SFX(SFX::SALVAGE);
  }
  RefreshMaterialLabels();
  SetFullBadgeOffIfRoom();
}

}  // namespace mk
