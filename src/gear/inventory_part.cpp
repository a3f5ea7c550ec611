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
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/panel_depths.h"
#include "stage/play/play_statics.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

// Inventory panels sit at the full-screen depth; the shadow goes one below.
constexpr int32_t kInventoryDepth = PanelDepth::kFullScreen;
// Badge kinds of the HUD buttons.
constexpr int32_t kBadgeInventory = static_cast<int32_t>(QmConst::NBUTTON_TYPE::INVENTORY);

// Builds the layout's name for one element of a widget array, counting from 0: ("lblInvenLAttr",
// 2) gives "lblInvenLAttr[2]". The text must match the layout's object name exactly.
std::string Indexed(std::string_view field, size_t i) {
  return std::string(field) + "[" + std::to_string(i) + "]";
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

// Looks up the widgets once and keeps pointers to them. The panel methods below use those pointers
// without a null check, so this has to run before any of them.
void InventoryPart::Bind(ScenePlayLang& lang) {
  // The bag shows the gold and the materials too.
  listening_ = world().Get<RecordRules>().Listen([this](const RecordChange& c) {
    // Other counters have no label in the bag, so their changes are ignored here.
    if (c.counter == RecordCounter::Gold || c.counter == RecordCounter::Material)
      RefreshMaterialLabels();
  });
  Binder bind(scene(), kLayout);
  panelInvenL = &bind.Object("panelInvenL");
  panelInvenR = &bind.Object("panelInvenR");
  panelInvenCommon = &bind.Object("panelInvenCommon");
  panelInvenRGear = &bind.Object("panelInvenRGear");
  panelInvenLGear = &bind.Object("panelInvenLGear");
  panelSellAll = &bind.Object("panelSellAll");
  panelSalvageAll = &bind.Object("panelSalvageAll");
  panelSellSalvageWarning = &bind.Object("panelSellSalvageWarning");
  // The same five panels are looked up again for their DtMove, which does the animated closing.
  // The object pointers above serve for switching a panel on or off directly.
  moveInvenL_ = &bind.Bind<DtMove>("panelInvenL");
  moveInvenR_ = &bind.Bind<DtMove>("panelInvenR");
  moveInvenCommon_ = &bind.Bind<DtMove>("panelInvenCommon");
  moveInvenRGear_ = &bind.Bind<DtMove>("panelInvenRGear");
  moveInvenLGear_ = &bind.Bind<DtMove>("panelInvenLGear");
  // Closing takes two steps: Shutdown on the mover starts it, and hideOperation then switches the
  // panel off. Going through the Toggle methods matters, because those of InvenL and InvenCommon
  // also release the inventory's shared state.
  moveInvenL_->hideOperation = [this] { TogglePanelInvenL(false); };
  moveInvenR_->hideOperation = [this] { TogglePanelInvenR(false); };
  moveInvenCommon_->hideOperation = [this] { TogglePanelInvenCommon(false); };
  moveInvenRGear_->hideOperation = [this] { TogglePanelInvenRGear(false); };
  moveInvenLGear_->hideOperation = [this] { TogglePanelInvenLGear(false); };

  // The same kSlotCount slots exist twice, in the equipped panel and in the bottom bar. The
  // initialisers are positional: frame, icon, upgrade label.
  for (size_t i = 0; i < kSlotCount; ++i) {
    invenLSlots_[i] = {&bind.Bind<Sprite>(Indexed("sprInvenLEquipFrames", i)),
                       &bind.Bind<Sprite>(Indexed("sprInvenLEquipIcons", i)),
                       &bind.Bind<Label>(Indexed("lblInvenLEquipUpgLv", i))};
    bottomSlots_[i] = {&bind.Bind<Sprite>(Indexed("sprBottomEquipFrames", i)),
                       &bind.Bind<Sprite>(Indexed("sprBottomEquipIcons", i)),
                       &bind.Bind<Label>(Indexed("lblBottomEquipUpgLv", i))};
  }
  sprInvenLCharacter = &bind.Bind<Sprite>("sprInvenLCharacter");
  // Only the language part needs the attribute name labels, so they are gathered in a local list
  // and handed over with the static labels below. The value labels stay members.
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
  // The component is added only where the template lacks one, so a template never carries two
  // EQItems that would both answer a touch. The storage flag below is what tells the storage's
  // icon from the bag's.
  if (!goEquipIcon->GetComponent<EQItem>()) goEquipIcon->AddComponent<EQItem>();
  if (!goEquipIconCommon->GetComponent<EQItem>())
    goEquipIconCommon->AddComponent<EQItem>().storage = true;

  // Both detail panels follow one naming scheme, so the side letter is enough to find a whole
  // view: "R" gives "sprInvenRGearFrame" and "lblInvenRGearName". A widget added to DetailView
  // needs a counterpart on both sides of the layout.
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
  // Unlike the Bind calls around it, TryBind yields a pointer and not a reference, so this label
  // may be absent; test it before use.
  lblGearUpgradeLevel_ = bind.TryBind<Label>("lblGearUpgrade[8]");

  goDropItem = &bind.Object("goDropItem");
  sprDropItemIcon = &bind.Bind<Sprite>("sprDropItemIcon");
  sprDropItemClass = &bind.Bind<Sprite>("sprDropItemClass");
  lblDropItemName = &bind.Bind<Label>("lblDropItemName");

  static constexpr const char* kBoxes[] = {"Box1", "Box2", "Box3",  "Box4",
                                           "Box5", "Box6", "BoxRed"};
  // The position in kBoxes is the box's index, with BoxRed last at 6. goEquipBox must not grow
  // beyond the seven names, or the loop reads past them.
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
      "lblInvenCommonTitle",    "lblInvenLTitle",           "lblInvenLAttribute",
      "lblInvenRTitle",         "lblInvenRSalvageAll",      "lblInvenRSellAll",
      "lblInvenLGearInUse",     "lblInvenLGearStat",        "lblInvenLGearSumEffect",
      "lblInvenLGearUpgrade",   "lblInvenLGearTakeoff",     "lblInvenLGearChange",
      "lblInvenLGearLevelUp",   "lblInvenLGearHellUp",      "lblInvenRGearStat",
      "lblInvenRGearSumEffect", "lblInvenRGearSell",        "lblInvenRGearSalvage",
      "lblInvenRGearEquip",     "lblInvenLGearHellCaption", "lblInvenRGearHellCaption"};
  for (size_t i = 0; i < std::size(kStatic); ++i) {
    // Puts the attribute names right after "lblInvenLAttribute" (index 2) and before
    // "lblInvenRTitle" (index 3). Adding or removing an entry ahead of that point means changing
    // the 3 as well.
    if (i == 3) lang.AddArray("lblInvenLAttr", attrNames);
    lang.AddLabel(kStatic[i], bind.Bind<Label>(kStatic[i]));
  }
  // The language key and the widget differ here: the widget called lblInvenRGearPrice is already
  // bound above as a member of its own, so the translated text goes to a separate caption label.
  lang.AddLabel("lblInvenRGearPrice", bind.Bind<Label>("Label InvenRGearPrice Caption"));
  for (const char* f : {"lblSalvageAllTitle", "lblSalvageAllNote"})
    lang.AddLabel(f, bind.Bind<Label>(f));
  // The labels are numbered 1 to 5, while the grades passed by the buttons in Taps run from 0 to
  // 4.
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
  // These two are kept as members besides being language labels, because storage mode replaces
  // their text with the "move" caption and TogglePanelInvenCommon puts it back.
  lblInvenRGearEquip = &bind.Bind<Label>("lblInvenRGearEquip");
  lblInvenLGearTakeoff = &bind.Bind<Label>("lblInvenLGearTakeoff");
}

// One row ties a button name to its sound and its action. Rows marked kOwnSound leave the sound to
// the action, which may have to refuse with a voice instead. The table is static, so the returned
// span stays valid after the call.
std::span<const Tap<InventoryPart>> InventoryPart::Taps() {
  static constexpr Tap<InventoryPart> kTaps[] = {
      // Lies under the awakening button and is reached only while that button is off.
      {"Sprite EQHellUp Why", SFX::BUTTON_NORMAL,
       [](InventoryPart& p) { p.Toast("TogglePanelToast_HellUpNeeds", 2); }},
      {Numbered("Sprite InvenL ", 1, kSlotCount), kOwnSound,
       [](InventoryPart& p, int32_t n) {
         // The buttons are numbered from 1 and the slots from 0, so button 3 selects slot 2. Both
         // the stored index and the call must use the shifted number.
         p.world().Get<QmConstState>().selectedInvenLIdx = n - 1;
         p.CurrentEQItemInvenL(n - 1);
       }},
      // The sell-all and salvage-all buttons of each grade.
      {"Sprite SellAllClassCommon", kOwnSound,
       [](InventoryPart& p) { p.SellAllEquipFromInvenR(0, true); }},
      {"Sprite SellAllClassUncommon", kOwnSound,
       [](InventoryPart& p) { p.SellAllEquipFromInvenR(1, true); }},
      {"Sprite SellAllClassRare", kOwnSound,
       [](InventoryPart& p) { p.SellAllEquipFromInvenR(2, true); }},
      {"Sprite SellAllClassLegendary", kOwnSound,
       [](InventoryPart& p) { p.SellAllEquipFromInvenR(3, true); }},
      {"Sprite SellAllClassAncient", kOwnSound,
       [](InventoryPart& p) { p.SellAllEquipFromInvenR(4, true); }},
      {"Sprite SalvageAllClassCommon", kOwnSound, [](InventoryPart& p) { p.TapSalvageAll(0); }},
      {"Sprite SalvageAllClassUncommon", kOwnSound, [](InventoryPart& p) { p.TapSalvageAll(1); }},
      {"Sprite SalvageAllClassRare", kOwnSound, [](InventoryPart& p) { p.TapSalvageAll(2); }},
      {"Sprite SalvageAllClassLegendary", kOwnSound, [](InventoryPart& p) { p.TapSalvageAll(3); }},
      {"Sprite SalvageAllClassAncient", kOwnSound, [](InventoryPart& p) { p.TapSalvageAll(4); }},
      {"Sprite Inventory Close", SFX::BUTTON_NORMAL,
       [](InventoryPart& p) { p.TogglePanelInventoryDO(); }},
      {"Sprite Inventory InvenL Gear Info Close", SFX::BUTTON_HAMMER,
       [](InventoryPart& p) { p.TogglePanelInvenLGearDO(); }},
      {"Sprite Inventory InvenR Gear Info Close", SFX::BUTTON_HAMMER,
       [](InventoryPart& p) {
         // Closing the bag item's details also closes the equipped item's details. The equipped
         // panel's own close button leaves the bag item's open.
         p.TogglePanelInvenLGearDO();
         p.TogglePanelInvenRGearDO();
       }},
      {"Sprite Equip", kOwnSound, [](InventoryPart& p) { p.TapEquip(); }},
      {"Sprite EQTakeOff", kOwnSound,
       [](InventoryPart& p) {
         // The map check has to come first: past it the discard sound plays and the item is taken
         // off.
         if (p.RefuseGearChangeOnThisMap()) return;
         ScenePlaySFX::Of(p.scene()).Play_SFX(SFX::DISCARD);
         p.InvenLTakeOff();
         p.TogglePanelInvenLGear(false);
       }},
      {"Sprite Sell", kOwnSound,
       [](InventoryPart& p) {
         QmConstState& st = p.world().Get<QmConstState>();
         // Set before the possible return below, because the warning's OK button reads this flag
         // later to decide between selling and salvaging.
         st.IsToSalvage = false;
         // Grades 3 and up ask for confirmation first; grades 0 to 2 are sold at once. TapSalvage
         // uses the same limit.
         if (st.selectedEQItem.Class > 2) {
           p.TogglePanelSellSalvageWarning(true);
           return;
         }
         p.SellOrSalvageSelected(false);
       }},
      {"Sprite Salvage", kOwnSound, [](InventoryPart& p) { p.TapSalvage(); }},
      {"Sprite SellSalvage Warning OK", kOwnSound,
       [](InventoryPart& p) {
         p.TogglePanelSellSalvageWarning(false);
         // The tap that opened the warning left its choice in IsToSalvage: false from Sell, true
         // from Salvage.
         p.SellOrSalvageSelected(p.world().Get<QmConstState>().IsToSalvage);
       }},
      {"Sprite SellSalvage Warning Cancel", SFX::BUTTON_NORMAL,
       [](InventoryPart& p) {
         p.TogglePanelSellSalvageWarning(false);
         // Cancelling also closes the item's details, so the player has to pick the item again to
         // go on.
         p.TogglePanelInvenRGear(false);
       }},
      {"Sprite SellAll", kOwnSound, [](InventoryPart& p) { p.TogglePanelSellAll(true); }},
      {"Sprite SellAll Close", kOwnSound, [](InventoryPart& p) { p.TogglePanelSellAll(false); }},
      {"Sprite SalvageAll", kOwnSound, [](InventoryPart& p) { p.TogglePanelSalvageAll(true); }},
      {"Sprite SalvageAll Close", kOwnSound,
       [](InventoryPart& p) { p.TogglePanelSalvageAll(false); }},
      // The gear icons of the grids answer their own taps.
      {"goEquipIcon"},
      {"goEquipIconCommon"},
  };
  return kTaps;
}

void InventoryPart::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

// Returns true when the change is refused, and the caller must then stop; the voice and the
// message have already been given. Stages below kArmendisStage allow the change, that stage and
// all after it do not.
bool InventoryPart::RefuseGearChangeOnThisMap() {
  if (world().Get<QmPlayerPrefs>().CURRENT_STAGE_IDX < kArmendisStage) return false;
  ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::NEGATIVE);
  Toast("TogglePanelToast_NotAvailableMap", 2);
  return true;
}

// The one button either wears the selected item or, in storage mode, moves it to the shared
// storage. Every refusal returns early and leaves the detail panels open; both successful paths
// close them at the end.
void InventoryPart::TapEquip() {
  if (RefuseGearChangeOnThisMap()) return;
  // Nothing happens once the selected item has left the bag.
  if (FindSelected(lstEQItemR) < 0) return;
  QmConstState& st = world().Get<QmConstState>();
  if (st.IsSharedStorage) {
    MoveEquipToInvenCommon();
  } else {
    // Gear that asks for more than level 99 can be worn from level 99.
    ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
    // Extra is the required level here: at 40, level 39 is refused and level 40 passes. An
    // awakened weapon keeps its packed rate and damage in Extra, at least 2738, so for it the cap
    // decides.
    if (world().Get<QmkSlot>().LV < std::min(st.selectedEQItem.Extra, kGearLvCap)) {
      sfx.Play_VOICE(VOICE::IMPOSSIBLE);
      Toast("TogglePanelToast_LowLvL", 1.5f);
      return;
    }
    // The type indexes the sound table, so it is range-checked first. An item with a type outside
    // the table is still equipped, only without a sound.
    if (st.selectedEQItem.Type_ >= 0 && st.selectedEQItem.Type_ < std::ssize(kEquipSounds))
      sfx.Play_SFX(kEquipSounds[static_cast<size_t>(st.selectedEQItem.Type_)]);
    AddEquipToInvenLAndBottom();
  }
  TogglePanelInvenRGearDO();
  TogglePanelInvenLGearDO();
}

void InventoryPart::TapSalvage() {
  QmConstState& st = world().Get<QmConstState>();
  st.IsToSalvage = true;
  // The artisan level must reach the item's grade: level 2 salvages grades 0 to 2 and refuses
  // grade 3. The check comes before the warning, so the player is never asked to confirm something
  // that would then be refused.
  if (world().Get<QmkCommon>().ARTISAN_LV < st.selectedEQItem.Class) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::IMPOSSIBLE);
    Toast("TogglePanelToast_UpgradeSalvage", 2);
    return;
  }
  if (st.selectedEQItem.Class > 2) {
    TogglePanelSellSalvageWarning(true);
    return;
  }
  SellOrSalvageSelected(true);
}

// Applies the artisan rule of TapSalvage to a whole grade. The false passed on means salvage; the
// sell-all buttons call the same method with true and have no artisan check.
void InventoryPart::TapSalvageAll(int32_t grade) {
  if (world().Get<QmkCommon>().ARTISAN_LV < grade) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::IMPOSSIBLE);
    Toast("TogglePanelToast_UpgradeSalvage", 2);
    return;
  }
  SellAllEquipFromInvenR(grade, false);
}

// ---- panels -------------------------------------------------------------------------------

void InventoryPart::TogglePanelInventory(bool flag) {
  ui.statics().SetPanelOpen(flag);
  // Only opening touches the joystick. It is switched on again in TogglePanelInventoryDO, so
  // calling this with false does not bring it back.
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  if (flag) {
    // The counters may have changed while the inventory was closed, so the texts are brought up to
    // date before the panels appear.
    RefreshMaterialLabels();
    RefreshCounts();
    // Copies the character's current sprite into the equipped panel. Without a character, or
    // without a Sprite on it, the previous picture stays.
    if (SceneObject* ch = ui.field().character())
      if (auto* look = ch->GetComponent<Sprite>())
        sprInvenLCharacter->spriteName = look->spriteName;
  }
  panelInvenR->SetActive(flag);
  panelInvenL->SetActive(flag);
  // This mode shows the bag beside the worn gear, so the storage panel is only ever closed here,
  // never opened.
  if (!flag) panelInvenCommon->SetActive(false);
  ui.frame().TogglePanelShadow(flag, kInventoryDepth);
  if (flag) LoadInvenLGears();
}

// Opens the bag beside the shared storage instead of the worn gear. The steps mirror
// TogglePanelInventory, so a change to the shared open state (statics, joystick, IsPanelOn,
// shadow) belongs in both.
void InventoryPart::TogglePanelInventoryStorage(bool flag) {
  ui.statics().SetPanelOpen(flag);
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  if (flag) {
    RefreshMaterialLabels();
    RefreshCounts();
    const std::string move = LocalizationHelper::Localize(world(), "Button_Inventory_Move");
    // In this mode both buttons move items between bag and storage, so their captions change.
    // TogglePanelInvenCommon restores them when the storage closes.
    lblInvenRGearEquip->SetText(move);
    lblInvenLGearTakeoff->SetText(move);
  }
  panelInvenR->SetActive(flag);
  panelInvenCommon->SetActive(flag);
  if (!flag) panelInvenL->SetActive(false);
  ui.frame().TogglePanelShadow(flag, kInventoryDepth);
}

// The animated way out for both modes. The joystick returns at once, while the open flags are
// cleared later, when the hideOperation of the equipped or the storage panel reaches
// ReleaseInventory.
void InventoryPart::TogglePanelInventoryDO() {
  ui.frame().EnableJoystick(true);
  for (auto [panel, move] :
       {std::pair{panelInvenL, moveInvenL_}, std::pair{panelInvenR, moveInvenR_},
        std::pair{panelInvenCommon, moveInvenCommon_}, std::pair{panelInvenLGear, moveInvenLGear_},
        std::pair{panelInvenRGear, moveInvenRGear_}})
    if (panel->activeSelf()) move->Shutdown();
  // Bind gives these three no mover, so they are switched off directly.
  panelSellAll->SetActive(false);
  panelSalvageAll->SetActive(false);
  panelSellSalvageWarning->SetActive(false);
  ui.frame().FadeShadowOut();
}

// In the normal mode this panel's closing ends the whole inventory, so it also releases the shared
// state.
void InventoryPart::TogglePanelInvenL(bool flag) {
  panelInvenL->SetActive(flag);
  if (!flag) ReleaseInventory();
}

// Undoes what opening set: the open-panel flag, IsPanelOn and the shadow. The joystick is not
// handled here.
void InventoryPart::ReleaseInventory() {
  ui.statics().SetPanelOpen(false);
  ui.IsPanelOn = false;
  ui.frame().TogglePanelShadow(false, kInventoryDepth);
}

// The bag is open in both modes and releases nothing itself; the panel beside it does that.
void InventoryPart::TogglePanelInvenR(bool flag) { panelInvenR->SetActive(flag); }

void InventoryPart::TogglePanelInvenCommon(bool flag) {
  panelInvenCommon->SetActive(flag);
  if (!flag) {
    // In storage mode the equipped panel is not there to end the closing.
    if (!panelInvenL->activeSelf()) ReleaseInventory();
    // Puts back the captions that storage mode replaced. Without this the buttons would still read
    // "move" when worn gear is shown again.
    lblInvenRGearEquip->SetText(LocalizationHelper::Localize(world(), "lblInvenRGearEquip"));
    lblInvenLGearTakeoff->SetText(LocalizationHelper::Localize(world(), "lblInvenLGearTakeoff"));
  }
}

// These two switch at once and serve as the movers' hideOperation. The DO versions below start the
// animated closing instead.
void InventoryPart::TogglePanelInvenRGear(bool flag) { panelInvenRGear->SetActive(flag); }
void InventoryPart::TogglePanelInvenLGear(bool flag) { panelInvenLGear->SetActive(flag); }

// Does nothing when the panel is already closed, so callers such as TapEquip can close both detail
// panels without asking which one is open.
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

// Runs when the inventory opens in either mode and on each gold or material change reported to the
// listener in Bind.
void InventoryPart::RefreshMaterialLabels() {
  const QmkCommon& common = world().Get<QmkCommon>();
  for (size_t i = 0; i < lblInvenMaterial.size(); ++i) {
    // A label without a matching entry in the record shows 0. The format groups thousands: 1234567
    // becomes 1,234,567.
    const int32_t count = i < common.Material.size() ? common.Material[i] : 0;
    lblInvenMaterial[i]->SetText(Format("{0:N0}", count));
  }
  lblInvenGold->SetText(Format("{0:N0}", common.GOLD));
}

// Shows list size against limit for bag and storage. Bind's listener covers gold and materials
// only, so code that changes either list has to call this itself to keep the numbers right.
void InventoryPart::RefreshCounts() {
  lblInvenRCount->SetText(Format("{0} / {1}", static_cast<int32_t>(lstEQItemR.size()), kBagLimit));
  lblInvenCommonCount->SetText(
      Format("{0} / {1}", static_cast<int32_t>(lstEQItemCommon.size()), kStorageLimit));
}

// Takes a localization key, not finished text; the message stays up for the given number of
// seconds.
void InventoryPart::Toast(const char* key, float seconds) {
  ui.frame().TogglePanelToast(true, LocalizationHelper::Localize(world(), key), seconds);
}

}  // namespace mk
