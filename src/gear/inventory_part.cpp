// The inventory's widgets, its panels and its rows of the button table.
#include "gear/inventory_part.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_part.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_icons.h"
#include "gear/loot_pickups.h"
#include "localization/localization_helper.h"
#include "progression/panel_motion.h"
#include "progression/scene_play_lang.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = QmConst::SFX_TAG;
using VOICE = QmConst::VOICE_TAG;

// Inventory panels sit at the full-screen depth; the shadow goes one below.
constexpr int32_t kInventoryDepth = 10;
// Badge kinds of the HUD buttons.
constexpr int32_t kBadgeInventory = static_cast<int32_t>(QmConst::NBUTTON_TYPE::INVENTORY);

std::string Indexed(std::string_view field, size_t i) {
  return std::string(field) + "[" + std::to_string(i) + "]";
}

// The grade named by a sell-all or salvage-all button, or -1.
int32_t GradeOfAllButton(std::string_view name, std::string_view prefix) {
  static constexpr std::string_view kGrades[] = {"Common", "Uncommon", "Rare", "Legendary",
                                                 "Ancient"};
  if (!name.starts_with(prefix)) return -1;
  const std::string_view rest = name.substr(prefix.size());
  for (size_t g = 0; g < std::size(kGrades); ++g)
    if (rest == kGrades[g]) return static_cast<int32_t>(g);
  return -1;
}

// The equip sound of each gear type 0..11.
constexpr std::array<SFX, 12> kEquipSounds = {
    SFX::EQUIP_HELMET,       SFX::EQUIP_ARMOR,         SFX::EQUIP_ARMOR,
    SFX::EQUIP_GLOVES_WRIST, SFX::EQUIP_SHOULDER_NECK, SFX::EQUIP_GLOVES_WRIST,
    SFX::EQUIP_BELT_BOOTS,   SFX::EQUIP_BELT_BOOTS,    SFX::EQUIP_SHOULDER_NECK,
    SFX::EQUIP_RING,         SFX::EQUIP_WEAPON1,       SFX::EQUIP_WEAPON2,
};

}  // namespace

InventoryPart::~InventoryPart() = default;

void InventoryPart::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelInvenL = &bind.Object("panelInvenL");
  panelInvenR = &bind.Object("panelInvenR");
  panelInvenCommon = &bind.Object("panelInvenCommon");
  panelInvenRGear = &bind.Object("panelInvenRGear");
  panelInvenLGear = &bind.Object("panelInvenLGear");
  panelSellAll = &bind.Object("panelSellAll");
  panelSalvageAll = &bind.Object("panelSalvageAll");
  panelSellSalvageWarning = &bind.Object("panelSellSalvageWarning");
  moveInvenL_ = &bind.Bind<DtMove_Left_InvenL>("panelInvenL");
  moveInvenR_ = &bind.Bind<DtMove_Right_InvenR>("panelInvenR");
  moveInvenCommon_ = &bind.Bind<DtMove_Left_InvenCommon>("panelInvenCommon");
  moveInvenRGear_ = &bind.Bind<DtMove_Bottom_InvenR_Gear>("panelInvenRGear");
  moveInvenLGear_ = &bind.Bind<DtMove_Bottom_InvenL_Gear>("panelInvenLGear");
  moveInvenL_->hideOperation = [this] { TogglePanelInvenL(false); };
  moveInvenR_->hideOperation = [this] { TogglePanelInvenR(false); };
  moveInvenCommon_->hideOperation = [this] { TogglePanelInvenCommon(false); };
  moveInvenRGear_->hideOperation = [this] { TogglePanelInvenRGear(false); };
  moveInvenLGear_->hideOperation = [this] { TogglePanelInvenLGear(false); };

  for (size_t i = 0; i < kSlotCount; ++i) {
    invenLSlots_[i] = {&bind.Bind<Sprite>(Indexed("sprInvenLEquipFrames", i)),
                       &bind.Bind<Sprite>(Indexed("sprInvenLEquipIcons", i)),
                       &bind.Bind<Label>(Indexed("lblInvenLEquipUpgLv", i))};
    bottomSlots_[i] = {&bind.Bind<Sprite>(Indexed("sprBottomEquipFrames", i)),
                       &bind.Bind<Sprite>(Indexed("sprBottomEquipIcons", i)),
                       &bind.Bind<Label>(Indexed("lblBottomEquipUpgLv", i))};
  }
  sprInvenLCharacter = &bind.Bind<Sprite>("sprInvenLCharacter");
  std::vector<Label*> attrNames;
  for (size_t i = 0; i < lblInvenLAttr.size(); ++i) {
    lblInvenLAttr[i] = &bind.Bind<Label>(Indexed("lblInvenLAttr", i));
    attrNames.push_back(&bind.Bind<Label>("Label InvenLAttrName " + std::to_string(i)));
  }
  for (size_t i = 0; i < lblInvenMaterial.size(); ++i)
    lblInvenMaterial[i] = &bind.Bind<Label>(Indexed("lblInvenMaterial", i));
  lblInvenRCount = &bind.Bind<Label>("lblInvenRCount");
  lblInvenCommonCount = &bind.Bind<Label>("lblInvenCommonCount");
  lblInvenGold = &bind.Bind<Label>("lblInvenGold");

  uiGridInvenR = &bind.Object("uiGridInvenR");
  uiGridInvenCommon = &bind.Object("uiGridInvenCommon");
  bind.Bind<Grid>("uiGridInvenR");
  bind.Bind<Grid>("uiGridInvenCommon");
  goEquipIcon = &bind.Template("goEquipIcon");
  goEquipIconCommon = &bind.Template("goEquipIconCommon");
  if (!goEquipIcon->GetComponent<EQItem>()) goEquipIcon->AddComponent<EQItem>();
  if (!goEquipIconCommon->GetComponent<EQItem>())
    goEquipIconCommon->AddComponent<EQItem>().storage = true;

  auto detail = [&](std::string_view side) {
    const std::string p = std::string("lblInven") + std::string(side) + "Gear";
    DetailView v;
    v.frame = &bind.Bind<Sprite>("sprInven" + std::string(side) + "GearFrame");
    v.icon = &bind.Bind<Sprite>("sprInven" + std::string(side) + "GearIcon");
    v.name = &bind.Bind<Label>(p + "Name");
    v.type = &bind.Bind<Label>(p + "Type");
    v.typeValue = &bind.Bind<Label>(p + "TypeValue");
    v.category = &bind.Bind<Label>(p + "Category");
    v.requiredLv = &bind.Bind<Label>(p + "RequiredLv");
    v.currentUpgLv = &bind.Bind<Label>(p + "CurrentUpgLv");
    v.infoCore = &bind.Bind<Label>(p + "InfoCore");
    v.infoAttrList = &bind.Bind<Label>(p + "InfoAttrList");
    v.infoSumEffect = &bind.Bind<Label>(p + "InfoSumEffect");
    v.currentLevelUp = &bind.Bind<Label>(p + "CurrentLevelUp");
    return v;
  };
  invenRGear_ = detail("R");
  invenLGear_ = detail("L");
  lblInvenRDiffValue = &bind.Bind<Label>("lblInvenRDiffValue");
  lblInvenRGearPrice = &bind.Bind<Label>("lblInvenRGearPrice");
  btnInvenLGearHellUp = &bind.Bind<Button>("Sprite EQHellUp");
  btnInvenLGearChange = &bind.Bind<Button>("Sprite EQChange");
  lblGearUpgradeLevel_ = bind.TryBind<Label>("lblGearUpgrade[8]");

  goDropItem = &bind.Object("goDropItem");
  sprDropItemIcon = &bind.Bind<Sprite>("sprDropItemIcon");
  sprDropItemClass = &bind.Bind<Sprite>("sprDropItemClass");
  lblDropItemName = &bind.Bind<Label>("lblDropItemName");

  static constexpr const char* kBoxes[] = {"Box1", "Box2", "Box3",  "Box4",
                                           "Box5", "Box6", "BoxRed"};
  for (size_t i = 0; i < goEquipBox.size(); ++i) goEquipBox[i] = &bind.Template(kBoxes[i]);
  goBoxHealFX = &bind.Template("goBoxHealFX");
  // The victory's coin pieces hop, land and fly to the counter.
  for (const char* piece : {"goCoin", "goRuby"}) {
    SceneObject& t = bind.Template(piece);
    if (!t.GetComponent<Coin>()) t.AddComponent<Coin>();
  }
  goBoxHealFXParent = &bind.Object("UI Root Inventory");

  // Static labels, in the order the stage sets them.
  static constexpr const char* kStatic[] = {
      "lblInvenCommonTitle",    "lblInvenLTitle",       "lblInvenLAttribute",
      "lblInvenRTitle",         "lblInvenRSalvageAll",  "lblInvenRSellAll",
      "lblInvenLGearInUse",     "lblInvenLGearStat",    "lblInvenLGearSumEffect",
      "lblInvenLGearUpgrade",   "lblInvenLGearTakeoff", "lblInvenLGearChange",
      "lblInvenLGearLevelUp",   "lblInvenLGearHellUp",  "lblInvenRGearStat",
      "lblInvenRGearSumEffect", "lblInvenRGearSell",    "lblInvenRGearSalvage",
      "lblInvenRGearEquip"};
  for (size_t i = 0; i < std::size(kStatic); ++i) {
    if (i == 3) lang.AddArray("lblInvenLAttr", attrNames);
    lang.AddLabel(kStatic[i], bind.Bind<Label>(kStatic[i]));
  }
  lang.AddLabel("lblInvenRGearPrice", bind.Bind<Label>("Label InvenRGearPrice Caption"));
  for (const char* f : {"lblSalvageAllTitle", "lblSalvageAllNote"})
    lang.AddLabel(f, bind.Bind<Label>(f));
  for (int i = 1; i <= 5; ++i) {
    const std::string f = "lblSalvageClass" + std::to_string(i);
    lang.AddLabel(f, bind.Bind<Label>(f));
  }
  for (const char* f : {"lblSellAllTitle", "lblSellAllNote"}) lang.AddLabel(f, bind.Bind<Label>(f));
  for (int i = 1; i <= 5; ++i) {
    const std::string f = "lblSellClass" + std::to_string(i);
    lang.AddLabel(f, bind.Bind<Label>(f));
  }
  for (const char* f :
       {"lblSellWarningNote", "lblSellWarningNoteII", "lblSellWarningCancel", "lblSellWarningOK"})
    lang.AddLabel(f, bind.Bind<Label>(f));
  lblInvenRGearEquip = &bind.Bind<Label>("lblInvenRGearEquip");
  lblInvenLGearTakeoff = &bind.Bind<Label>("lblInvenLGearTakeoff");
}

bool InventoryPart::OnClick(std::string_view name) {
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  QmConstState& st = world().Get<QmConstState>();
  // Gear cannot be put on or taken off in the Armendis dungeon and beyond.
  const auto refuseOnThisMap = [&] {
    if (world().Get<QmPlayerPrefs>().CURRENT_STAGE_IDX < 81) return false;
    sfx.Play_VOICE(VOICE::NEGATIVE);
    Toast("TogglePanelToast_NotAvailableMap", 2);
    return true;
  };
  const int32_t artisanLv = world().Get<QmkCommon>().ARTISAN_LV;

  int32_t n = 0;
  if (ParseNumbered(name, "Sprite InvenL ", n)) {
    if (n < 1 || n > kSlotCount) return false;
    st.selectedInvenLIdx = n - 1;
    CurrentEQItemInvenL(n - 1);
    return true;
  }
  if (const int32_t g = GradeOfAllButton(name, "Sprite SellAllClass"); g >= 0) {
    SellAllEquipFromInvenR(g, true);
    return true;
  }
  if (const int32_t g = GradeOfAllButton(name, "Sprite SalvageAllClass"); g >= 0) {
    if (artisanLv < g) {
      sfx.Play_VOICE(VOICE::IMPOSSIBLE);
      Toast("TogglePanelToast_UpgradeSalvage", 2);
      return true;
    }
    SellAllEquipFromInvenR(g, false);
    return true;
  }

  if (name == "Sprite Inventory Close") {
    sfx.Play_SFX(SFX::BUTTON_NORMAL);
    TogglePanelInventoryDO();
  } else if (name == "Sprite Inventory InvenL Gear Info Close") {
    sfx.Play_SFX(SFX::BUTTON_HAMMER);
    TogglePanelInvenLGearDO();
  } else if (name == "Sprite Inventory InvenR Gear Info Close") {
    sfx.Play_SFX(SFX::BUTTON_HAMMER);
    TogglePanelInvenLGearDO();
    TogglePanelInvenRGearDO();
  } else if (name == "Sprite Equip") {
    if (refuseOnThisMap()) return true;
    // Nothing happens once the selected item has left the bag.
    if (FindSelected(lstEQItemR) < 0) return true;
    if (st.IsSharedStorage) {
      MoveEquipToInvenCommon();
    } else {
      // Gear that asks for more than level 99 can be worn from level 99.
      if (world().Get<QmkSlot>().LV < std::min(st.selectedEQItemExtra, 99)) {
        sfx.Play_VOICE(VOICE::IMPOSSIBLE);
        Toast("TogglePanelToast_LowLvL", 1.5f);
        return true;
      }
      if (st.selectedEQItemType >= 0 && st.selectedEQItemType < std::ssize(kEquipSounds))
        sfx.Play_SFX(kEquipSounds[static_cast<size_t>(st.selectedEQItemType)]);
      AddEquipToInvenLAndBottom();
    }
    TogglePanelInvenRGearDO();
    TogglePanelInvenLGearDO();
  } else if (name == "Sprite EQTakeOff") {
    if (refuseOnThisMap()) return true;
    sfx.Play_SFX(SFX::DISCARD);
    InvenLTakeOff();
    TogglePanelInvenLGear(false);
  } else if (name == "Sprite Sell") {
    st.IsToSalvage = false;
    if (st.selectedEQItemClass > 2) {
      TogglePanelSellSalvageWarning(true);
      return true;
    }
    SellOrSalvageSelected(false);
  } else if (name == "Sprite Salvage") {
    st.IsToSalvage = true;
    if (artisanLv < st.selectedEQItemClass) {
      sfx.Play_VOICE(VOICE::IMPOSSIBLE);
      Toast("TogglePanelToast_UpgradeSalvage", 2);
      return true;
    }
    if (st.selectedEQItemClass > 2) {
      TogglePanelSellSalvageWarning(true);
      return true;
    }
    SellOrSalvageSelected(true);
  } else if (name == "Sprite SellSalvage Warning OK") {
    TogglePanelSellSalvageWarning(false);
    SellOrSalvageSelected(st.IsToSalvage);
  } else if (name == "Sprite SellSalvage Warning Cancel") {
    sfx.Play_SFX(SFX::BUTTON_NORMAL);
    TogglePanelSellSalvageWarning(false);
    TogglePanelInvenRGear(false);
  } else if (name == "Sprite SellAll" || name == "Sprite SellAll Close") {
    TogglePanelSellAll(name == "Sprite SellAll");
  } else if (name == "Sprite SalvageAll" || name == "Sprite SalvageAll Close") {
    TogglePanelSalvageAll(name == "Sprite SalvageAll");
  } else {
    return false;
  }
  return true;
}

// ---- panels -------------------------------------------------------------------------------

void InventoryPart::TogglePanelInventory(bool flag) {
  ui.statics().MonsterRadarLock = flag;
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  if (flag) {
    RefreshMaterialLabels();
    RefreshCounts();
    if (SceneObject* ch = ui.field().character())
      if (auto* look = ch->GetComponent<Sprite>())
        sprInvenLCharacter->spriteName = look->spriteName;
  }
  panelInvenR->SetActive(flag);
  panelInvenL->SetActive(flag);
  if (!flag) panelInvenCommon->SetActive(false);
  ui.frame().TogglePanelShadow(flag, kInventoryDepth);
  if (flag) LoadInvenLGears();
}

void InventoryPart::TogglePanelInventoryStorage(bool flag) {
  ui.statics().MonsterRadarLock = flag;
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  if (flag) {
    RefreshMaterialLabels();
    RefreshCounts();
    const std::string move = LocalizationHelper::Localize(world(), "Button_Inventory_Move");
    lblInvenRGearEquip->SetText(move);
    lblInvenLGearTakeoff->SetText(move);
  }
  panelInvenR->SetActive(flag);
  panelInvenCommon->SetActive(flag);
  if (!flag) panelInvenL->SetActive(false);
  ui.frame().TogglePanelShadow(flag, kInventoryDepth);
}

void InventoryPart::TogglePanelInventoryDO() {
  ui.frame().EnableJoystick(true);
  for (auto [panel, move] :
       {std::pair{panelInvenL, moveInvenL_}, std::pair{panelInvenR, moveInvenR_},
        std::pair{panelInvenCommon, moveInvenCommon_}, std::pair{panelInvenLGear, moveInvenLGear_},
        std::pair{panelInvenRGear, moveInvenRGear_}})
    if (panel->activeSelf()) move->Shutdown();
  panelSellAll->SetActive(false);
  panelSalvageAll->SetActive(false);
  panelSellSalvageWarning->SetActive(false);
  ui.frame().FadeShadowOut();
}

void InventoryPart::TogglePanelInvenL(bool flag) {
  panelInvenL->SetActive(flag);
  if (!flag) ReleaseInventory();
}

void InventoryPart::ReleaseInventory() {
  ui.statics().MonsterRadarLock = false;
  ui.IsPanelOn = false;
  ui.frame().TogglePanelShadow(false, kInventoryDepth);
}

void InventoryPart::TogglePanelInvenR(bool flag) { panelInvenR->SetActive(flag); }

void InventoryPart::TogglePanelInvenCommon(bool flag) {
  panelInvenCommon->SetActive(flag);
  if (!flag) {
    // In storage mode the equipped panel is not there to end the closing.
    if (!panelInvenL->activeSelf()) ReleaseInventory();
    lblInvenRGearEquip->SetText(LocalizationHelper::Localize(world(), "lblInvenRGearEquip"));
    lblInvenLGearTakeoff->SetText(LocalizationHelper::Localize(world(), "lblInvenLGearTakeoff"));
  }
}

void InventoryPart::TogglePanelInvenRGear(bool flag) { panelInvenRGear->SetActive(flag); }
void InventoryPart::TogglePanelInvenLGear(bool flag) { panelInvenLGear->SetActive(flag); }

void InventoryPart::TogglePanelInvenRGearDO() {
  if (panelInvenRGear->activeSelf()) moveInvenRGear_->Shutdown();
}
void InventoryPart::TogglePanelInvenLGearDO() {
  if (panelInvenLGear->activeSelf()) moveInvenLGear_->Shutdown();
}

void InventoryPart::TogglePanelSellAll(bool flag) { panelSellAll->SetActive(flag); }
void InventoryPart::TogglePanelSalvageAll(bool flag) { panelSalvageAll->SetActive(flag); }
void InventoryPart::TogglePanelSellSalvageWarning(bool flag) {
  panelSellSalvageWarning->SetActive(flag);
}

void InventoryPart::EnableInventoryRNButton(bool flag) {
  ui.frame().SwitchNButton(kBadgeInventory, flag);
}

void InventoryPart::RefreshMaterialLabels() {
  const QmkCommon& common = world().Get<QmkCommon>();
  for (size_t i = 0; i < lblInvenMaterial.size(); ++i) {
    const int32_t count = i < common.Material.size() ? common.Material[i] : 0;
    lblInvenMaterial[i]->SetText(Format("{0:N0}", count));
  }
  lblInvenGold->SetText(Format("{0:N0}", common.GOLD));
}

void InventoryPart::RefreshCounts() {
  lblInvenRCount->SetText(Format("{0} / {1}", static_cast<int32_t>(lstEQItemR.size()), kBagLimit));
  lblInvenCommonCount->SetText(
      Format("{0} / {1}", static_cast<int32_t>(lstEQItemCommon.size()), kStorageLimit));
}

void InventoryPart::Toast(const char* key, float seconds) {
  ui.frame().TogglePanelToast(true, LocalizationHelper::Localize(world(), key), seconds);
}

}  // namespace mk
