// Hell-up: awakening an Artifact weapon at +10 into hell gear by one of its two recipes.
#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_part.h"
#include "gear/hell_recipes.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"

namespace mk {
namespace {

// Awakening writes this to the weapon's Class. It equals the top index that HellName allows for
// the colour table, so raising it means widening that clamp and the table together.
constexpr int32_t kHellGrade = 6;

std::string_view TotemSprite(HellTotem t) {
  switch (t) {
    case HellTotem::Key:
      return "totem_key";
    case HellTotem::Mask:
      return "mask_t_01";
    case HellTotem::Bone:
      return "totem_bone";
  }
  return {};
}

// The label depends on what the recipe's result is effective against, not on the column it is
// shown in. None gives an empty key.
std::string_view TargetLabelKey(QmConst::HellTarget t) {
  switch (t) {
    case QmConst::HellTarget::Boss:
      return "lblHellUpType2";
    case QmConst::HellTarget::Transcendent:
      return "lblHellUpType1";
    case QmConst::HellTarget::Monsters:
      return "lblHellUpType2_Monsters";
    case QmConst::HellTarget::None:
      break;
  }
  return {};
}

// Reads the counter that HellUp compares with the price. Each case must name the same counter that
// the payment switch in HellUp takes from, or the check would guard the wrong stock.
int32_t TotemHeld(const QmkCommon& c, HellTotem t) {
  switch (t) {
    case HellTotem::Key:
      return c.KEY;
    case HellTotem::Mask:
      return c.MASK;
    case HellTotem::Bone:
      return c.BONE;
  }
  return 0;
}

std::string_view TotemShortKey(HellTotem t) {
  switch (t) {
    case HellTotem::Key:
      return "TogglePanelToast_NotEnoughtKeys";
    case HellTotem::Mask:
      return "TogglePanelToast_NotEnoughtMasks";
    case HellTotem::Bone:
      return "TogglePanelToast_NotEnoughtBones";
  }
  return {};
}

// The colour tag covers the grade name only; [FFFFFF] turns the text white again before the item
// name. The clamp keeps the colour index within 0..6, whatever grade the record holds.
std::string HellName(World& w, std::string_view resultCode, int32_t grade) {
  const size_t g = static_cast<size_t>(std::clamp(grade, 0, 6));
  return Format("{0}{1}[FFFFFF]{2}", QmConst::EquipClassColor[g], QmConst::GradeName(w, grade),
                QmConst::ItemNamesLocalize(w, resultCode));
}

}  // namespace

// Closing leaves the texts and hellNo as they were. Opening rebuilds both from the current
// selection.
void GearWorkPart::TogglePanelEquipHellUp(bool flag) {
  panelHellUp->SetActive(flag);
  if (flag) CheckHellUpUI();
}

void GearWorkPart::CheckHellUpUI() {
  World& w = world();
  const EquipInInven* e = Selected();
  // No selection and a weapon without a recipe both end up as 0, so e is dereferenced below only
  // after the no == 0 branch has been passed.
  const int32_t no = e ? HellNoOf(e->EquipCode()) : 0;
  hellNo = 0;
  for (size_t r = 0; r < 2; ++r) {
    // The buttons depend on the recipe alone. Missing gold or materials do not grey them out;
    // HellUp checks those on the tap and tells the player what is short.
    btnHellUpConfirm[r]->SetState(no != 0);
    lblHellUpGold[r]->SetText(Format("{0:N0}", HellUpCost::kGold));
    if (no == 0) {
      // A weapon without a recipe shows empty columns rather than another weapon's.
      ShowSprite(*sprHellUpWeapon[r], "");
      ShowSprite(*sprHellUpMaterialMask[r], "");
      ShowSprite(*sprHellUpMaterialTotem[r], "");
      lblHellUpName[r]->SetText(LocalizationHelper::Localize(w, "lblSpecialMask_None"));
      lblHellUpType[r]->SetText("");
      lblHellUpMaterialTotem[r]->SetText("");
      continue;
    }
    // Recipe numbers start at 1 and the table at 0: number 3 reads entry 2, and r picks one of its
    // two recipes.
    const HellRecipe& recipe = kHellWeapons[static_cast<size_t>(no - 1)].recipes[r];
    sprHellUpWeapon[r]->atlas = "GearAtlasII";
    ShowSprite(*sprHellUpWeapon[r], recipe.result);
    lblHellUpName[r]->SetText(HellName(w, recipe.result, e->Class));
    lblHellUpType[r]->SetText(
        LocalizationHelper::Localize(w, TargetLabelKey(QmConst::HellTargetOf(recipe.result))));
    // specialMask counts from 0 but the sprites from 01, so index 0 shows mask_01 and index 9
    // shows mask_10.
    ShowSprite(*sprHellUpMaterialMask[r], Format("mask_{0:00}", recipe.specialMask + 1));
    ShowSprite(*sprHellUpMaterialTotem[r], TotemSprite(recipe.totem));
    lblHellUpMaterialTotem[r]->SetText(Format("{0}", HellUpCost::TotemQuantity(recipe.totem)));
  }
  // Set only after both columns are filled, so a nonzero hellNo means the panel shows that
  // weapon's recipes.
  hellNo = no;
}

void GearWorkPart::HellUpFirst() { HellUp(0); }
void GearWorkPart::HellUpSecond() { HellUp(1); }

// Every check comes before the first deduction, so a refused attempt costs nothing. After that the
// order is payment, new values in the record, then the widgets that show them.
void GearWorkPart::HellUp(int32_t r) {
  using VOICE = VOICE_TAG;
  World& w = world();
  QmkCommon& common = w.Get<QmkCommon>();
  if (common.GOLD < HellUpCost::kGold)
    return Refuse(VOICE::NOT_ENOUGH_GOLD, "TogglePanelToast_NotEnoughGold", 1.5f);
  if (hellNo < 1 || hellNo > static_cast<int32_t>(kHellWeapons.size())) return;
  // The recipes shown belong to the weapon the panel was opened for; never awaken another one.
  EquipInInven* e = Selected();
  if (!e || HellNoOf(e->EquipCode()) != hellNo) return;

  const HellRecipe& recipe = kHellWeapons[static_cast<size_t>(hellNo - 1)].recipes[r];
  // One value serves both the check and the deduction. A Mask recipe asks for 150: holding 149 is
  // refused, holding 150 leaves 0.
  const int32_t totemQty = HellUpCost::TotemQuantity(recipe.totem);
  if (TotemHeld(common, recipe.totem) < totemQty)
    return Refuse(VOICE::NEGATIVE, TotemShortKey(recipe.totem), 1.5f);
  const size_t mask = static_cast<size_t>(recipe.specialMask);
  // An index outside SPECIALMASK counts as holding none, so the recipe is refused instead of
  // reading past the end. A negative index becomes a huge size_t and takes the same way out.
  const int32_t masksHeld = mask < common.SPECIALMASK.size() ? common.SPECIALMASK[mask] : 0;
  if (masksHeld < HellUpCost::kSpecialMasks)
    return Refuse(VOICE::NEGATIVE, "TogglePanelToast_NotEnoughtGhostMasks", 1.5f);

  RecordRules& rules = ui.rules();
  rules.AddGold(-HellUpCost::kGold);
  switch (recipe.totem) {
    case HellTotem::Key:
      rules.AddKey(-totemQty);
      break;
    case HellTotem::Mask:
      rules.AddMask(-totemQty);
      break;
    case HellTotem::Bone:
      rules.AddBone(-totemQty);
      break;
  }
  rules.AddSpecialMask(-HellUpCost::kSpecialMasks, recipe.specialMask);

  const float boost = w.random().RandFloat(1.17f, 1.24f);
  // The old core value is raised by about 17 to 24 percent: 1000 ends up roughly between 1170 and
  // 1240.
  e->StatValue = FloatToInt32(static_cast<float>(e->StatValue) * boost);
  const int32_t rate = w.random().RandInt(27, 50);
  const int32_t damage = w.random().RandInt(38, 48);
  // Two numbers packed into one: rate 35 and damage 42 give 3542, read back as 3542 / 100 and 3542
  // % 100. This holds only while damage stays below 100. InventoryPart::TapEquip reads the same
  // field as the required level and caps it there.
  e->Extra = 100 * rate + damage;
  e->Class = kHellGrade;
  e->UpgLv = 0;
  e->IconIdx = EquipInInven::CodePicture(recipe.result);

  // The equipped-detail panel shows the awakened weapon at once.
  if (sprInvenLGearFrame) sprInvenLGearFrame->spriteName = "slot_6";
  if (sprInvenLGearIcon) {
    sprInvenLGearIcon->atlas = "GearAtlasII";
    sprInvenLGearIcon->spriteName = std::string(recipe.result);
  }
  if (lblInvenLGearName) lblInvenLGearName->SetText(HellName(w, recipe.result, kHellGrade));
  if (lblInvenLGearTypeValue) lblInvenLGearTypeValue->SetText(Format("{0:N0}", e->StatValue));
  if (lblInvenLGearInfoSumEffect)
    lblInvenLGearInfoSumEffect->SetText(
        Format(LocalizationHelper::Localize(w, "lblInvenLGearInfoSumEffect"),
               LocalizationHelper::Localize(
                   w, QmConst::HellTargetKey(QmConst::HellTargetOf(recipe.result))),
               e->Extra / 100, e->Extra % 100));
  // AtkSpd is kept in hundredths, so 125 is shown as 1.25.
  if (lblInvenLGearInfoCore)
    lblInvenLGearInfoCore->SetText(Format(LocalizationHelper::Localize(w, "lblInvenLGearInfoCore"),
                                          e->StatValue, static_cast<float>(e->AtkSpd) / 100.0f));
  if (lblInvenLGearCurrentUpgLv) lblInvenLGearCurrentUpgLv->SetText("");

  ui.ahl().showFX_EquipUpgSuccess();
  SpawnUpgradeBurst();
  // The slots and the stats are refreshed only now that the record holds its new values; earlier
  // they would still show the old weapon.
  ui.inventory().LoadInvenLGears();
  UpdateCharacterStats();
  Sfx(SFX_TAG::UPGRADE_SUCCESS);

  if (btnInvenLGearChange) btnInvenLGearChange->SetState(false);
  // Switching this button off uncovers the "Sprite EQHellUp Why" tap beneath it, which explains
  // what awakening needs.
  if (btnInvenLGearHellUp) btnInvenLGearHellUp->SetState(false);
  TogglePanelEquipHellUp(false);
  // A further tap on a confirm button now stops at the range check, before anything is paid a
  // second time.
  hellNo = 0;
  w.Get<QmkSlot>().CloudCheck = 4;
  ui.rules().AddQuestValue(Quest::Hellbound, 1);
}

}  // namespace mk
