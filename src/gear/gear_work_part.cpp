/*
 * Runs the panels that improve equipped gear: taps open a panel, the panel draws the selected item
 * with its costs, and a commit checks, charges and changes that item in QmkSlot. Bind has to run
 * first, because the panel methods use their own widgets without null checks, while widgets found
 * by BindShared may be absent. An upgrade takes two calls: UpgradeGearCommit pays and starts the
 * animation, and the end of the animation calls UpgradeGearResult, which rolls. The upgrade and
 * change panels share the four material fields, so these hold the costs of the panel drawn last.
 * After a success the gear list is reloaded and UpdateCharacterStats recomputes the totals.
 */
#include "gear/gear_work_part.h"

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_totals.h"
#include "gear/inventory_part.h"
#include "gear/set_effects.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "records/balance.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

// {0} is the present value and {1} the value after one more step; the bracketed hex codes colour
// the arrow and the new value.
constexpr std::string_view kBeforeAfter = "{0:N0} [959595]> [ffd800]{1:N0}";

// Level 0 gives an empty text, so a fresh item shows no "+0"; level 3 gives "+3".
std::string UpgText(int32_t upgLv) { return upgLv != 0 ? Format("+{0}", upgLv) : std::string(); }
// StatType packs two numbers: the hundreds count the level-ups done and the last two digits are
// the kind of stat. 203 is kind 3 at level 203 / 100 + 1 = 3.
int32_t GearLevel(const EquipInInven& e) { return e.StatType / 100 + 1; }

// A null label is skipped, which lets callers write the optional widgets of other parts without
// testing each one.
void SetText(Label* l, std::string text) {
  if (l) l->SetText(std::move(text));
}
// Null is skipped here too. Unlike ShowSprite, this leaves the visibility of the picture alone.
void SetSprite(Sprite* s, std::string_view name) {
  if (s) s->spriteName = std::string(name);
}

}  // namespace

// A bar may be found as a sprite, as a FillBar, as both or as neither; whichever exists gets the
// same value.
void GearWorkPart::BarRef::Set(float value) const {
  if (sprite) sprite->SetFill(value);
  if (bar) bar->SetValue(value);
}

// A picture without a name would draw as a plain block: it is hidden instead.
void GearWorkPart::ShowSprite(Sprite& s, std::string_view name) {
  s.spriteName = std::string(name);
  // Activity follows the name both ways, so a picture hidden earlier comes back once it gets a
  // name.
  s.object().SetActive(!name.empty());
}

// ---- binding --------------------------------------------------------------------------------

void GearWorkPart::Bind(ScenePlayLang& lang) {
  BindUpgrade(lang);
  BindLevelUp(lang);
  BindChange(lang);
  BindHellUp(lang);
  BindSetFX(lang);
  // Takes no lang because it registers no captions; it merely looks up widgets that other parts
  // own.
  BindShared();
}

// Bind and Object give references, so the pointers stored here are set once this returns and are
// used later without a check. The same holds for the other panel binders, but not for BindShared.
void GearWorkPart::BindUpgrade(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  // The root is bound with this panel because SpawnUpgradeBurst, its one user, belongs to the
  // upgrade.
  rootGearWork_ = &bind.Object("UI Root Gear Work");
  panelEquipUpgrade = &bind.Object("panelEquipUpgrade");
  sprGearUpgradeCurrentFrame = &bind.Bind<Sprite>("sprGearUpgradeCurrentFrame");
  sprGearUpgradeCurrent = &bind.Bind<Sprite>("sprGearUpgradeCurrent");
  // UpgradeGearUI fills the slots in this order: 0 name, 1 stat, 2 value before and after, 3
  // upgrade level, 4 and 5 material quantities, 6 success rate, 7 gold, 8 gear level. A change of
  // order in the layout has to be matched there.
  for (size_t i = 0; i < lblGearUpgrade.size(); ++i)
    lblGearUpgrade[i] = &bind.Bind<Label>(Format("lblGearUpgrade[{0}]", i));
  for (size_t i = 0; i < 2; ++i) {
    sprGearUpgradeMaterial[i] = &bind.Bind<Sprite>(Format("sprGearUpgradeMaterial[{0}]", i));
    lblGearUpgradeOwned[i] = &bind.Bind<Label>(Format("lblGearUpgradeOwned[{0}]", i));
  }
  btnGearUpgradeConfirm = &bind.Bind<Button>("Sprite Upgrade Gear Confirm");
  goGearUpgradeFX = &bind.Object("goGearUpgradeFX");
  // The same object is bound twice: as a scene object for its position and as the animation that
  // is started and reports its end.
  upgradeFx_ = &bind.Bind<Dt_Popup_Punch_EquipUpg>("goGearUpgradeFX");
  // This callback is the second half of an upgrade. Without it upgradeIdx_ would stay set and
  // UpgradeGearCommit would return at once from then on. It captures this, so the part has to
  // outlive the animation.
  upgradeFx_->onEnd = [this] { UpgradeGearResult(); };
  // Kept as a template: SpawnUpgradeBurst makes a new copy for each successful upgrade.
  goGearUpgradeCoolFX = &bind.Template("goGearUpgradeCoolFX");
  // Captions that do not depend on the item go to lang under their key, and this part keeps no
  // pointer to them.
  lang.AddLabel("lblGearUpgradeTitle", bind.Bind<Label>("lblGearUpgradeTitle"));
  lang.AddLabel("lblGearUpgradeMaterial", bind.Bind<Label>("lblGearUpgradeMaterial"));
  lang.AddLabel("lblGearUpgradeConfirm", bind.Bind<Label>("lblGearUpgradeConfirm"));
  lang.AddLabel("lblGearUpgradeCancel", bind.Bind<Label>("lblGearUpgradeCancel"));
}

void GearWorkPart::BindLevelUp(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelEquipLevelUp = &bind.Object("panelEquipLevelUp");
  sprGearLevelUpCurrentFrame = &bind.Bind<Sprite>("sprGearLevelUpCurrentFrame");
  sprGearLevelUpCurrent = &bind.Bind<Sprite>("sprGearLevelUpCurrent");
  // Slots as LevelUpGearUI fills them: 0 name, 1 stat, 2 value before and after, 3 upgrade level,
  // 4 gear level, 5 gold.
  for (size_t i = 0; i < lblGearLevelUp.size(); ++i)
    lblGearLevelUp[i] = &bind.Bind<Label>(Format("lblGearLevelUp[{0}]", i));
  lblGearLevelUpLimit = &bind.Bind<Label>("lblGearLevelUpLimit");
  lang.AddLabel("lblGearLevelUpTitle", bind.Bind<Label>("lblGearLevelUpTitle"));
  lang.AddLabel("lblGearLevelUpNote", bind.Bind<Label>("lblGearLevelUpNote"));
  lang.AddLabel("lblGearLevelUpConfirm", bind.Bind<Label>("lblGearLevelUpConfirm"));
}

void GearWorkPart::BindChange(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelEquipChange = &bind.Object("panelEquipChange");
  sprGearChangeCurrentFrame = &bind.Bind<Sprite>("sprGearChangeCurrentFrame");
  sprGearChangeCurrent = &bind.Bind<Sprite>("sprGearChangeCurrent");
  lblGearChangeName = &bind.Bind<Label>("lblGearChangeName");
  lblGearChangeOption = &bind.Bind<Label>("lblGearChangeOption");
  lblGearChangeMaterial1 = &bind.Bind<Label>("lblGearChangeMaterial1");
  lblGearChangeMaterial2 = &bind.Bind<Label>("lblGearChangeMaterial2");
  lblGearChangePrice = &bind.Bind<Label>("lblGearChangePrice");
  for (size_t i = 0; i < 2; ++i) {
    sprGearChangeMaterial[i] = &bind.Bind<Sprite>(Format("sprGearChangeMaterial[{0}]", i));
    lblGearChangeOwned[i] = &bind.Bind<Label>(Format("lblGearChangeOwned[{0}]", i));
  }
  for (size_t i = 0; i < goEQChangeLock.size(); ++i) {
    // Button objects are numbered from 1 and padlock sprites from 0: "Sprite EQChange 1" goes with
    // "sprEQChangeLock[0]". The tap handler subtracts 1 to get back to the array index.
    goEQChangeLock[i] = &bind.Object(Format("Sprite EQChange {0}", i + 1));
    sprEQChangeLock[i] = &bind.Bind<Sprite>(Format("sprEQChangeLock[{0}]", i));
  }
  lang.AddLabel("lblGearChangeTitle", bind.Bind<Label>("lblGearChangeTitle"));
  lang.AddLabel("lblGearChangeAttrTitle", bind.Bind<Label>("lblGearChangeAttrTitle"));
  lang.AddLabel("lblGearChangeNote", bind.Bind<Label>("lblGearChangeNote"));
  lang.AddLabel("lblGearChangeMaterial", bind.Bind<Label>("lblGearChangeMaterial"));
  lang.AddLabel("lblGearChangeConfirm", bind.Bind<Label>("lblGearChangeConfirm"));
  lang.AddLabel("lblGearChangeConfirmRuby", bind.Bind<Label>("lblGearChangeConfirmRuby"));
}

void GearWorkPart::BindHellUp(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelHellUp = &bind.Object("panelHellUp");
  // The material widgets name their column by word and the material by digit: column 0 has
  // "sprHellUpMaterialOne1" for the mask and "sprHellUpMaterialOne2" for the totem.
  static constexpr std::array<std::string_view, 2> kColumn = {"One", "Two"};
  std::vector<Label*> titles, confirms;
  for (size_t i = 0; i < 2; ++i) {
    sprHellUpWeapon[i] = &bind.Bind<Sprite>(Format("sprHellUpWeapon{0}", i + 1));
    lblHellUpName[i] = &bind.Bind<Label>(Format("lblHellUpName{0}", i + 1));
    lblHellUpType[i] = &bind.Bind<Label>(Format("lblHellUpType{0}", i + 1));
    sprHellUpMaterialMask[i] = &bind.Bind<Sprite>(Format("sprHellUpMaterial{0}1", kColumn[i]));
    sprHellUpMaterialTotem[i] = &bind.Bind<Sprite>(Format("sprHellUpMaterial{0}2", kColumn[i]));
    lblHellUpMaterialTotem[i] = &bind.Bind<Label>(Format("lblHellUpMaterial{0}2", kColumn[i]));
    lblHellUpGold[i] = &bind.Bind<Label>(Format("lblHellUpGold[{0}]", i));
    btnHellUpConfirm[i] = &bind.Bind<Button>(Format("Sprite HellUp{0} Confirm", i + 1));
    lang.AddLabel(Format("lblHellUpMaterial{0}", i + 1),
                  bind.Bind<Label>(Format("lblHellUpMaterial{0}", i + 1)));
    // Collected over both columns and handed to lang after the loop as one array, so the index in
    // that array is the column.
    confirms.push_back(&bind.Bind<Label>(Format("lblHellUpConfirm[{0}]", i)));
  }
  lang.AddLabel("lblHellUpTitle", bind.Bind<Label>("lblHellUpTitle"));
  lang.AddLabel("lblHellUpNote", bind.Bind<Label>("lblHellUpNote"));
  lang.AddArray("lblHellUpConfirm", std::move(confirms));
}

void GearWorkPart::BindSetFX(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelSetFX = &bind.Object("panelSetFX");
  lang.AddLabel("lblSetFXTitle", bind.Bind<Label>("lblSetFXTitle"));
  lang.AddLabel("lblSetFXNote", bind.Bind<Label>("lblSetFXNote"));
  std::vector<Label*> tiers, sets;
  for (size_t t = 0; t < 3; ++t) tiers.push_back(&bind.Bind<Label>(Format("lblSetFXTier[{0}]", t)));
  // One label for each entry of SET_EQCODE: a set added to that table needs its own
  // "lblSetFXSet[n]" in the layout.
  for (size_t s = 0; s < QmConst::SET_EQCODE.size(); ++s)
    sets.push_back(&bind.Bind<Label>(Format("lblSetFXSet[{0}]", s)));
  lang.AddArray("lblSetFXTier", std::move(tiers));
  lang.AddArray("lblSetFXSet", std::move(sets));
}

// The HUD, the battle panel and the equipped-detail panel belong to other parts: their widgets
// are written here when the stage has them.
void GearWorkPart::BindShared() {
  Binder bind(scene(), kLayout);
  // Looks the name up both as a sprite and as a FillBar and keeps what it finds; BarRef::Set copes
  // with either being null.
  auto bar = [&bind](std::string_view name) {
    return BarRef{bind.TryBind<Sprite>(name), bind.TryBind<FillBar>(name)};
  };
  lblCharLv = bind.TryBind<Label>("lblCharLv");
  lblBattleCharLv = bind.TryBind<Label>("lblBattleCharLv");
  lblCharXP = bind.TryBind<Label>("lblCharXP");
  sprCharXp = bar("sprCharXp");
  // The HP and MP readouts exist in two places under different names. UpdateCharacterStats writes
  // the same values to both entries, and a missing one is skipped.
  hpBars = {bar("sprCharacterHP"), bar("sprCharHP")};
  mpBars = {bar("sprCharacterMP"), bar("sprCharMP")};
  hpLabels = {bind.TryBind<Label>("lblCharacterHP"), bind.TryBind<Label>("lblCharHP")};
  mpLabels = {bind.TryBind<Label>("lblCharacterMP"), bind.TryBind<Label>("lblCharMP")};

  sprInvenLGearFrame = bind.TryBind<Sprite>("sprInvenLGearFrame");
  sprInvenLGearIcon = bind.TryBind<Sprite>("sprInvenLGearIcon");
  lblInvenLGearName = bind.TryBind<Label>("lblInvenLGearName");
  lblInvenLGearTypeValue = bind.TryBind<Label>("lblInvenLGearTypeValue");
  lblInvenLGearCurrentUpgLv = bind.TryBind<Label>("lblInvenLGearCurrentUpgLv");
  lblInvenLGearCurrentLevelUp = bind.TryBind<Label>("lblInvenLGearCurrentLevelUp");
  lblInvenLGearInfoAttrList = bind.TryBind<Label>("lblInvenLGearInfoAttrList");
  lblInvenLGearInfoSumEffect = bind.TryBind<Label>("lblInvenLGearInfoSumEffect");
  lblInvenLGearInfoCore = bind.TryBind<Label>("lblInvenLGearInfoCore");
  btnInvenLGearHellUp = bind.TryBind<Button>("Sprite EQHellUp");
  btnInvenLGearChange = bind.TryBind<Button>("Sprite EQChange");
  for (size_t i = 0; i < sprInvenLGearSetFX.size(); ++i)
    sprInvenLGearSetFX[i] = bind.TryBind<Sprite>(Format("sprInvenLGearSetFX[{0}]", i));
}

// ---- taps -----------------------------------------------------------------------------------

std::span<const Tap<GearWorkPart>> GearWorkPart::Taps() {
  using SFX = SFX_TAG;
  using VOICE = VOICE_TAG;
  // A row holds the widget name, the sound of the tap and the action. kOwnSound leaves the sound
  // to the action, which knows whether the tap was refused. The actions capture nothing and get
  // the part as an argument, so one static table serves every instance.
  static constexpr Tap<GearWorkPart> kTaps[] = {
      // The equipped-gear detail panel's buttons (the inventory's layout) open the work panels;
      // gear in the shared storage cannot be worked on.
      {"Sprite EQUpgrade", kOwnSound,
       [](GearWorkPart& g) {
         if (g.InStorage()) {
           g.Refuse(VOICE::NEGATIVE, "TogglePanelToast_CannotUpgradeStorage", 1.5f);
           return;
         }
         g.TogglePanelEquipUpgrade(true);
       }},
      {"Sprite EQLevelUp", kOwnSound,
       [](GearWorkPart& g) {
         if (g.InStorage()) {
           g.Refuse(VOICE::NEGATIVE, "TogglePanelToast_CannotCommitStorage", 1.5f);
           return;
         }
         // Played after the storage check, so a refused tap gives the voice without the button
         // click.
         g.Sfx(SFX::BUTTON_LIGHT);
         g.TogglePanelEquipLevelUp(true);
       }},
      {"Sprite EQChange", kOwnSound,
       [](GearWorkPart& g) {
         if (g.InStorage()) {
           g.Refuse(VOICE::NEGATIVE, "TogglePanelToast_CannotCommitStorage", 1.5f);
           return;
         }
         g.TogglePanelEquipChange(true);
       }},
      {"Sprite EQHellUp", SFX::BUTTON_HAMMER,
       [](GearWorkPart& g) { g.TogglePanelEquipHellUp(true); }},
      {Numbered("Sprite Set FX ", 2, 4), SFX::BUTTON_NORMAL,
       [](GearWorkPart& g) { g.TogglePanelSetFX(true); }},

      {"Sprite Upgrade Gear Confirm", kOwnSound, [](GearWorkPart& g) { g.UpgradeGearCommit(); }},
      {"Sprite Upgrade Gear Close", SFX::BUTTON_NORMAL,
       [](GearWorkPart& g) { g.TogglePanelEquipUpgrade(false); }},
      {"Sprite EquipUpgCancel", kOwnSound,
       [](GearWorkPart& g) { g.TogglePanelEquipUpgrade(false); }},
      {"Sprite LevelUp Gear Confirm", kOwnSound, [](GearWorkPart& g) { g.LevelUpGearCommit(); }},
      {"Sprite LevelUp Gear Close", SFX::BUTTON_LIGHT,
       [](GearWorkPart& g) { g.TogglePanelEquipLevelUp(false); }},
      {"Sprite Change Gear Confirm", kOwnSound, [](GearWorkPart& g) { g.EquipChangeOK(); }},
      {"Sprite Change Gear Confirm Ruby", kOwnSound,
       [](GearWorkPart& g) { g.EquipChangeOKRuby(); }},
      {"Sprite Change Gear Close", SFX::BUTTON_NORMAL,
       [](GearWorkPart& g) { g.TogglePanelEquipChange(false); }},
      {Numbered("Sprite EQChange ", 1, 5), SFX::EQUIP_WEAPON1,
       [](GearWorkPart& g, int32_t n) { g.ToggleEQChangeLock(n - 1); }},
      {"Sprite Upgrade Gear Hell Close", SFX::BUTTON_HAMMER,
       [](GearWorkPart& g) { g.TogglePanelEquipHellUp(false); }},
      {"Sprite HellUp1 Confirm", SFX::BUTTON_HAMMER, [](GearWorkPart& g) { g.HellUpFirst(); }},
      {"Sprite HellUp2 Confirm", SFX::BUTTON_HAMMER, [](GearWorkPart& g) { g.HellUpSecond(); }},
      {"Sprite Set FX Close", SFX::BUTTON_NORMAL,
       [](GearWorkPart& g) { g.TogglePanelSetFX(false); }},
  };
  // The span stays valid after the return because the table has static storage.
  return kTaps;
}

// Two layouts are passed because the buttons that open the panels sit in the inventory's layout
// and those inside the panels in this part's own.
void GearWorkPart::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout, InventoryPart::kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

// This part reads the flag and does not set it.
bool GearWorkPart::InStorage() const { return world().Get<QmConstState>().IsSharedStorage; }

// ---- shared helpers -------------------------------------------------------------------------

EquipInInven* GearWorkPart::EquippedAt(int32_t idx) const {
  // Returns null for a negative index, one past the end, or an empty place. Otherwise the pointer
  // leads into the slot's own list, so writing through it changes the record itself. Fetch it
  // again instead of keeping it across frames, as UpgradeGearResult does.
  auto& list = world().Get<QmkSlot>().lstEquipInvenL;
  if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return nullptr;
  EquipInInven& e = list[static_cast<size_t>(idx)];
  return e.IsEmpty() ? nullptr : &e;
}

// Every operation works on the equipped place last opened; an empty place has nothing to improve.
EquipInInven* GearWorkPart::Selected() const {
  return EquippedAt(world().Get<QmConstState>().selectedInvenLIdx);
}

// A kind outside the table counts as 0 owned, so a cost in such a kind cannot be met and the
// commit is refused.
int32_t GearWorkPart::MaterialCount(int32_t kind) const {
  const auto& m = world().Get<QmkCommon>().Material;
  return kind >= 0 && static_cast<size_t>(kind) < m.size() ? m[static_cast<size_t>(kind)] : 0;
}

void GearWorkPart::Sfx(SFX_TAG tag) { ScenePlaySFX::Of(scene()).Play_SFX(tag); }
void GearWorkPart::Voice(VOICE_TAG tag) { ScenePlaySFX::Of(scene()).Play_VOICE(tag); }

void GearWorkPart::Toast(std::string_view key, float seconds) {
  // The key is stored rather than the translated text, so a check on it does not depend on the
  // language.
  lastToastKey_ = std::string(key);
  ui.frame().TogglePanelToast(true, LocalizationHelper::Localize(world(), key), seconds);
}

// Changes nothing in the records and closes no panel; a caller that wants the panel shut does that
// itself.
void GearWorkPart::Refuse(VOICE_TAG voice, std::string_view key, float seconds) {
  Voice(voice);
  Toast(key, seconds);
}

// The frame depends on both the code and the class, while the icon's sprite name is the code
// itself.
void GearWorkPart::DrawItem(Sprite* frame, Sprite* icon, const EquipInInven& e) const {
  const std::string code = e.EquipCode();
  SetSprite(frame, QmConst::EquipFrameOf(code, e.Class));
  if (icon) {
    // The icons are split over two atlases by type: type 5 is looked up in GearAtlasI, type 6 in
    // GearAtlasII. Atlas and name have to change together, or the name is sought in the wrong
    // picture sheet.
    icon->atlas = e.Type_ > 5 ? "GearAtlasII" : "GearAtlasI";
    icon->spriteName = code;
  }
}

// The burst lives on the layer's root, above every panel, so it also shows once its panel closes.
void GearWorkPart::SpawnUpgradeBurst() {
  // Adds up the local positions from the effect to the root, which gives its place in the root's
  // space: an effect at (10, 5) in a panel at (100, -20) ends at (110, -15). Only offsets are
  // summed, so this fits as long as the objects in between are neither scaled nor rotated.
  Vec3 at = goGearUpgradeFX->localPosition();
  for (SceneObject* p = goGearUpgradeFX->parent(); p && p != rootGearWork_; p = p->parent())
    at = at + p->localPosition();
  scene().Instantiate(*goGearUpgradeCoolFX, at, rootGearWork_);
}

// ---- character stats ------------------------------------------------------------------------

void GearWorkPart::UpdateCharacterStats() {
  World& w = world();
  QmkSlot& s = w.Get<QmkSlot>();
  // Has to come first: the maxima read further down are taken from the slot after its totals are
  // renewed.
  ComputeEquipmentTotals(s);

  const int32_t lv = Balance::ShownLevel(s.LV);
  // Below 100 the label shows the bare number, such as "99"; from 100 on it gains the "Lv." prefix
  // and a colour code.
  SetText(lblCharLv, lv >= 100 ? Format("Lv.[ffff00]{0}", lv) : Format("{0}", lv));
  SetText(lblBattleCharLv, Format("Lv.{0}", lv));
  SetText(lblCharXP, Format("{0:N0}/{1:N0}", s.XP, Balance::ShownRequiredXP(w)));
  sprCharXp.Set(Balance::CharacterXP(w));

  const int64_t hpMax = s.HPMAX_FINAL();
  const int64_t mpMax = s.MPMAX_FINAL();
  // A maximum of 0 gives an empty bar instead of a division by zero. The share is not capped at 1:
  // when gear is taken off, HP 1200 against a new maximum of 1000 gives 1.2.
  const float hpShare = hpMax > 0 ? static_cast<float>(s.HP) / static_cast<float>(hpMax) : 0.0f;
  const float mpShare = mpMax > 0 ? s.MP / static_cast<float>(mpMax) : 0.0f;
  for (const BarRef& b : hpBars) b.Set(hpShare);
  for (const BarRef& b : mpBars) b.Set(mpShare);
  for (Label* l : hpLabels) SetText(l, Format("{0:N0} / {1:N0}", s.HP, hpMax));
  for (Label* l : mpLabels) SetText(l, Format("{0:N0} / {1:N0}", s.MP, mpMax));
}

// ---- upgrade --------------------------------------------------------------------------------

void GearWorkPart::TogglePanelEquipUpgrade(bool flag) {
  // Opening needs an item, but closing does not, so the panel can still be shut after the selected
  // place has become empty.
  if (flag && !Selected()) return;
  panelEquipUpgrade->SetActive(flag);
  // More than drawing: UpgradeGearUI also sets the material fields that UpgradeGearCommit checks
  // and charges.
  if (flag) UpgradeGearUI();
}

void GearWorkPart::UpgradeGearUI() {
  const EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  const std::string code = e->EquipCode();
  DrawItem(sprGearUpgradeCurrentFrame, sprGearUpgradeCurrent, *e);
  lblGearUpgrade[0]->SetText(QmConst::EquipDisplayName(w, code, e->Class));
  // The remainder drops the level part of StatType: 203 gives the key "STAT_TYPE3".
  lblGearUpgrade[1]->SetText(
      LocalizationHelper::Localize(w, Format("STAT_TYPE{0}", e->StatType % 100)));
  // Uses the same step as UpgradeGearResult; if one changes without the other, the panel promises
  // a value that the upgrade does not give.
  lblGearUpgrade[2]->SetText(Format(kBeforeAfter, e->StatValue,
                                    WrapAdd(e->StatValue, Balance::EquipUpgStep(e->StatValue))));
  lblGearUpgrade[3]->SetText(UpgText(e->UpgLv));

  // A is the grade-and-type material, B the grade material.
  material1Type = Balance::EquipUpg_Material2_Type(e->Class, e->Type_);
  // The numbering crosses over: material1 is Balance's Material2 and material2 its Material1.
  // UpgradeGearCommit charges from these fields, so a quantity has to stay with its own type.
  material1Qty = Balance::EquipUpg_Material2_Quantity(e->UpgLv, e->Class);
  material2Type = Balance::EquipUpg_Material1_Type(e->Class);
  material2Qty = Balance::EquipUpg_Material1_Quantity(e->UpgLv);
  const std::array<int32_t, 2> kinds = {material1Type, material2Type};
  lblGearUpgrade[4]->SetText(Format("x{0:N0}", material1Qty));
  lblGearUpgrade[5]->SetText(Format("x{0:N0}", material2Qty));
  for (size_t i = 0; i < 2; ++i) {
    // Keeps an odd kind inside the seven picture names: 9 would draw picture 6. The owned count
    // below still uses the unclamped kind.
    const size_t k = static_cast<size_t>(std::clamp(kinds[i], 0, 6));
    SetSprite(sprGearUpgradeMaterial[i], QmConst::material_spritename[k]);
    lblGearUpgradeOwned[i]->SetText(
        Format(LocalizationHelper::Localize(w, "lblGearWorkOwned"), MaterialCount(kinds[i])));
  }

  // The localized text is itself a format string, with a place for the success rate.
  lblGearUpgrade[6]->SetText(Format(LocalizationHelper::Localize(w, "lblGearUpgrade[6]"),
                                    Balance::EquipUpgSuccessRate(w, e->UpgLv)));
  // The price is shown but not stored; UpgradeGearCommit works it out again with the same call.
  lblGearUpgrade[7]->SetText(
      Format("{0:N0}", Balance::GetGold_Upgrade(e->Extra, e->UpgLv, e->Class)));
  lblGearUpgrade[8]->SetText(Format("Lv.{0}", GearLevel(*e)));
}

void GearWorkPart::UpgradeGearCommit() {
  using VOICE = VOICE_TAG;
  // One attempt at a time: a second tap while the hammer swings would pay again for one roll.
  if (upgradeRunning()) return;
  const EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  // Refused before anything is charged. The panel stays open here, whereas a lack of gold or
  // materials closes it.
  if (e->UpgLv >= 10) return Refuse(VOICE::IMPOSSIBLE, "TogglePanelToast_UpgradeMax", 1.5f);
  const int64_t cost = Balance::GetGold_Upgrade(e->Extra, e->UpgLv, e->Class);
  if (w.Get<QmkCommon>().GOLD < cost) {
    Refuse(VOICE::NOT_ENOUGH_GOLD, "TogglePanelToast_NotEnoughGold", 1.5f);
    return TogglePanelEquipUpgrade(false);
  }
  const int32_t haveA = MaterialCount(material1Type);
  // When both costs are of the same kind, the stock has to cover their sum: with 4 owned and costs
  // of 3 and 2, each test passes alone, but 4 < 5 refuses the attempt.
  if (haveA < material1Qty || MaterialCount(material2Type) < material2Qty ||
      (material1Type == material2Type && haveA < WrapAdd(material1Qty, material2Qty))) {
    Refuse(VOICE::NEGATIVE, "TogglePanelToast_NotEnoughtMaterials", 1.5f);
    return TogglePanelEquipUpgrade(false);
  }

  RecordRules& rules = ui.rules();
  // The checks are over by now, so a refusal leaves the records untouched. Payment comes before
  // the roll, so a failed upgrade costs as much as a successful one.
  rules.AddGold(-cost);
  rules.AddMaterial(-material1Qty, material1Type);
  rules.AddMaterial(-material2Qty, material2Type);

  // Fixes the place that was paid for, as the selection can move during the animation. Being 0 or
  // more, it also makes upgradeRunning() true and blocks a second commit.
  upgradeIdx_ = w.Get<QmConstState>().selectedInvenLIdx;
  btnGearUpgradeConfirm->SetState(false);
  w.Get<QmkSlot>().CloudCheck = 4;
  // Comes last because the end of the animation calls UpgradeGearResult, which relies on
  // upgradeIdx_ being set.
  upgradeFx_->ShowFX();
}

void GearWorkPart::UpgradeGearResult() {
  World& w = world();
  const int32_t idx = upgradeIdx_;
  // Cleared before the early returns below, so that neither an empty place nor a failed roll
  // leaves the attempt marked as running.
  upgradeIdx_ = -1;
  btnGearUpgradeConfirm->SetState(true);
  // Looked up again by its place, since no pointer was kept during the animation. If the place is
  // empty by now, the attempt ends without a roll.
  EquipInInven* e = EquippedAt(idx);
  if (!e) return;

  // A roll below the rate succeeds: at a rate of 30, 29 passes and 30 fails. The rate is that of
  // the level before the upgrade, the one the panel showed. Failure leaves the item as it was.
  if (w.random().RandInt(0, 100) >= Balance::EquipUpgSuccessRate(w, e->UpgLv)) {
    Toast("TogglePanelToast_Sadly", 1.5f);
    Sfx(SFX_TAG::UPGRADE_FAIL);
    return;
  }
  Toast("TogglePanelToast_UpgradeSuccessful", 1.5f);
  ui.ahl().showFX_EquipUpgSuccess();
  SpawnUpgradeBurst();

  e->StatValue = WrapAdd(e->StatValue, Balance::EquipUpgStep(e->StatValue));
  // Raised before the quest and button tests below, which look at the level just reached.
  e->UpgLv = WrapAdd(e->UpgLv, 1);

  const auto& questLv = w.Get<QmkCommon>().QUEST_LV;
  // Pairs of quest level and the upgrade level that counts for it: at quest level 2 reaching +5
  // counts, while +4 or +6 does not. The upgrade levels differ from pair to pair, so one upgrade
  // matches at most one pair, even if the quest level rises inside the loop.
  static constexpr std::array<std::pair<int32_t, int32_t>, 5> kQuest7Steps = {
      {{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 10}}};
  if (questLv.size() > 7)
    for (const auto& [lv, upg] : kQuest7Steps)
      if (questLv[Quest::MasterUpgrader] == lv && e->UpgLv == upg)
        ui.rules().AddQuestValue(Quest::MasterUpgrader, e->UpgLv);

  // Until the detail panel opens again: +10 opens hell-up and closes the change.
  if (btnInvenLGearHellUp) btnInvenLGearHellUp->SetState(e->UpgLv >= 10);
  // Class 6 keeps the change closed at any upgrade level, in line with TogglePanelEquipChange,
  // which refuses it.
  if (btnInvenLGearChange) btnInvenLGearChange->SetState(e->UpgLv < 10 && e->Class != 6);
  SetText(lblInvenLGearCurrentUpgLv, UpgText(e->UpgLv));
  SetText(lblInvenLGearTypeValue, Format("{0:N0}", e->StatValue));

  // The selection may have moved on while the hammer swung; the panel shows the selection.
  UpgradeGearUI();
  ui.inventory().LoadInvenLGears();
  // Runs after the item has changed, because the character's totals are computed from the gear
  // worn.
  UpdateCharacterStats();
  Sfx(SFX_TAG::UPGRADE_SUCCESS);
}

// ---- level-up -------------------------------------------------------------------------------

void GearWorkPart::TogglePanelEquipLevelUp(bool flag) {
  // As with the upgrade panel, an empty place stops the opening but not the closing.
  if (flag && !Selected()) return;
  panelEquipLevelUp->SetActive(flag);
  if (flag) LevelUpGearUI();
}

void GearWorkPart::LevelUpGearUI() {
  const EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  DrawItem(sprGearLevelUpCurrentFrame, sprGearLevelUpCurrent, *e);
  const int32_t n = GearLevel(*e);
  lblGearLevelUp[0]->SetText(QmConst::EquipDisplayName(w, e->EquipCode(), e->Class));
  lblGearLevelUp[1]->SetText(
      LocalizationHelper::Localize(w, Format("STAT_TYPE{0}", e->StatType % 100)));
  // The preview takes the same step that LevelUpGearCommit applies.
  lblGearLevelUp[2]->SetText(Format(
      kBeforeAfter, e->StatValue, WrapAdd(e->StatValue, Balance::EquipLevelUpStep(e->StatValue))));
  lblGearLevelUp[3]->SetText(UpgText(e->UpgLv));
  lblGearLevelUp[4]->SetText(Format("Lv.{0}", n));
  // The price of going from level n to n + 1, asked with the same n that the commit uses.
  lblGearLevelUp[5]->SetText(Format("{0:N0}", Balance::GetGold_LevelUp(n)));
  lblGearLevelUpLimit->SetText(Format(LocalizationHelper::Localize(w, "lblGearLevelUpLimit"),
                                      Balance::GetLevelUpLimitByClass(e->Class)));
}

// Unlike the upgrade, this has no roll and does not wait for an animation: the item changes within
// this call.
void GearWorkPart::LevelUpGearCommit() {
  using VOICE = VOICE_TAG;
  EquipInInven* e = Selected();
  if (!e) return;
  World& w = world();
  // The level before the change; the limit, the price and the label further down are all worked
  // out from it.
  const int32_t n = GearLevel(*e);
  // With a limit of 20, an item at level 19 can still rise and one at 20 is refused. The panel
  // stays open.
  if (n >= Balance::GetLevelUpLimitByClass(e->Class))
    return Refuse(VOICE::IMPOSSIBLE, "TogglePanelToast_NoMoreLevelUp", 1.5f);
  const int64_t cost = Balance::GetGold_LevelUp(n);
  if (w.Get<QmkCommon>().GOLD < cost) {
    Refuse(VOICE::NOT_ENOUGH_GOLD, "TogglePanelToast_NotEnoughGold", 1.5f);
    return TogglePanelEquipLevelUp(false);
  }
  ui.rules().AddGold(-cost);
  ui.ahl().showGearLevelUp();

  e->StatValue = WrapAdd(e->StatValue, Balance::EquipLevelUpStep(e->StatValue));
  // Adding 100 raises the level by one and leaves the kind of stat alone: 203 becomes 303, level 4
  // and still kind 3.
  e->StatType = WrapAdd(e->StatType, 100);
  ui.rules().AddQuestValue(Quest::HoningSteel, 1);

  SetText(lblInvenLGearTypeValue, Format("{0:N0}", e->StatValue));
  // n was read before StatType changed, so n + 1 is the level the item has now.
  SetText(lblInvenLGearCurrentLevelUp, Format("Lv.{0}", n + 1));
  // Redraws with the new level, so the panel shows the price of the next step, ready for another
  // tap.
  LevelUpGearUI();
  ui.inventory().LoadInvenLGears();
  UpdateCharacterStats();
}

// ---- set effects ----------------------------------------------------------------------------

void GearWorkPart::TogglePanelSetFX(bool flag) { panelSetFX->SetActive(flag); }

// Takes an index from 0, while SetNumberOf counts from 1. An index outside either table is
// ignored, and the pictures stay as they are.
void GearWorkPart::ShowSetFX(int32_t setIdx) {
  const auto& counts = world().Get<QmkSlot>().SET_COUNT;
  if (setIdx < 0 || static_cast<size_t>(setIdx) >= counts.size() ||
      static_cast<size_t>(setIdx) >= QmConst::SET_EQCODE.size())
    return;
  const auto pictures = SetTierSprites(setIdx, counts[static_cast<size_t>(setIdx)]);
  // The loop runs over the names, so SetTierSprites must not return more of them than the three
  // sprites held here.
  for (size_t i = 0; i < pictures.size(); ++i) SetSprite(sprInvenLGearSetFX[i], pictures[i]);
}

void GearWorkPart::HideSetProgress() {
  // Missing sprites are skipped, so this also works on a stage without the detail panel.
  for (Sprite* s : sprInvenLGearSetFX) SetSprite(s, "padlock_3");
  ui.frame().ToggleSetEffects(false);
}

void GearWorkPart::ShowSetProgress(std::string_view equipCode) {
  // Starts from the locked view, so the tiers of the item shown before do not linger when the new
  // one belongs to no set.
  HideSetProgress();
  const int32_t set = QmConst::SetNumberOf(equipCode);
  // 0 means the item is in no set; set 1 becomes index 0 for ShowSetFX.
  if (set == 0) return;
  ShowSetFX(set - 1);
  ui.frame().ToggleSetEffects(true);
}

}  // namespace mk
