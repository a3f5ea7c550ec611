// TownPart: the hunter, the Murkhold floors, the assassin and Armendis (the world boss is in
// town_part_world_boss.cpp). Their panels are in every stage's layout: boss victories open the
// hunter anywhere.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/ahl.h"
#include "stage/play/panel_depths.h"
#include "stage/play/play_statics.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"
#include "town/town_part.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

constexpr int32_t kKeeperDepth = PanelDepth::kFullScreen;
// Indices into goNPCHunterButton; they must follow the order in which BindDungeons fills that
// array.
constexpr size_t kHunterOK = 0, kHunterTown = 1, kHunterReward = 2;
constexpr int32_t kTicketMaterial = 6;  // the Murkhold ticket among the material effects

// Static labels of the keepers' panels, each named after its key.
constexpr std::string_view kStaticLabels[] = {
    "lblNPCHunterName",         "lblNPCHunterOK",        "lblNPCHunterReward",
    "lblNPCHunterTown",         "lblNPCMurkholdName",    "lblNPCMurkholdNote",
    "lblNPCMurkholdClearTime",  "lblNPCMurkholdButton1", "lblNPCMurkholdButton2",
    "lblNPCMurkholdButton3",    "lblNPCAssassinName",    "lblNPCAssassinEnter",
    "lblNPCAssassinEnterLimit", "lblNPCAssassinNote2",   "lblNPCAssassinNoteExtra",
    "lblNPCAssassinClose",      "lblArmendisTitle",      "lblArmendisEnter",
    "lblArmendisNote"};

// What the hunter says for one purpose: the localization key of the note, and the index of the one
// button shown with it.
struct HunterPurpose {
  const char* note;
  size_t button;
};
// By purpose 0..6 (see TogglePanelNPCHunter).
constexpr HunterPurpose kHunterPurposes[] = {
    {"lblNPCHunterNote", kHunterOK},
    {"lblNPCHunterNote_Brilliant", kHunterReward},
    {"lblNPCHunterNote_WelDone", kHunterTown},
    {"lblNPCHunterNote_Unbelievable", kHunterTown},
    {"lblNPCHunterNote_Ohmygod", kHunterTown},
    {"lblNPCHunterNote_Holygod", kHunterTown},
    {"lblNPCHunterNote_Congratulations", kHunterTown},
};

// Reads a flag from a list that may be shorter than expected. A negative index or one past the end
// counts as false, so a floor missing from MURKHOLD_OPEN is treated as locked.
bool Flag(const std::vector<bool>& v, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() && v[static_cast<size_t>(i)];
}

// The difficulty a dungeon sets before its stage loads.
void SetDifficulty(QmkSlot& slot, float gold, float xp, float luck, float mobHp, float mobAtk) {
  // All five values are overwritten on each call, so nothing from a previously entered dungeon
  // remains in these fields.
  slot.DIFF_BUFF_GOLD_BOOST = gold;
  slot.DIFF_BUFF_XP_BOOST = xp;
  slot.DIFF_BUFF_LUCK_BOOST = luck;
  slot.DIFF_STAT_MOB_HP = mobHp;
  slot.DIFF_STAT_MOB_ATK = mobAtk;
}

}  // namespace

// ---- Binding and taps -----------------------------------------------------------------------

void TownPart::BindDungeons(ScenePlayLang& lang) {
  // The other dungeon methods use the pointers cached here without a null check, so this has to
  // run before any of them.
  const Binder bind(scene(), kLayout);
  panelNPCHunter = &bind.Object("panelNPCHunter");
  lblNPCHunterNote = &bind.Bind<Label>("lblNPCHunterNote");
  goNPCHunterButton = {&bind.Object("Sprite NPC Hunter OK"), &bind.Object("Sprite NPC Hunter Town"),
                       &bind.Object("Sprite NPC Hunter Reward")};
  moveNPCHunter_ = &bind.Bind<DtMove>("panelNPCHunter");
  // Closing has two halves: the DO method starts the slide, and this hide operation then switches
  // the panel off. The other keepers below are wired the same way.
  moveNPCHunter_->hideOperation = [this] { TogglePanelNPCHunter(false, 0); };

  panelNPCMurkhold = &bind.Object("panelNPCMurkhold");
  lblNPCMurkholdTicket = &bind.Bind<Label>("lblNPCMurkholdTicket");
  lblNPCMurkholdStage = &bind.Bind<Label>("lblNPCMurkholdStage");
  lblNPCMurkholdTimeRecord = &bind.Bind<Label>("lblNPCMurkholdTimeRecord");
  btnNPCMurkholdEnterTicket = &bind.Bind<Button>("Sprite NPC Murkhold OK");
  btnNPCMurkholdEnterRuby = &bind.Bind<Button>("Sprite NPC Murkhold OK Ruby");
  // The object names count differently: frames and their labels start at 1, locks at 0. Floor
  // index 0 is therefore "Sprite Murkhold Frame 1" with "sprNPCMurkholdLock[0]".
  for (size_t i = 0; i < togDDTier.size(); ++i) {
    togDDTier[i] = &bind.Bind<Toggle>("Sprite Murkhold Frame " + std::to_string(i + 1));
    sprNPCMurkholdLock[i] = &bind.Object("sprNPCMurkholdLock[" + std::to_string(i) + "]");
    bind.Bind<Label>("Label Murkhold Frame " + std::to_string(i + 1))
        .SetText(std::to_string(i + 1));
  }
  moveNPCMurkhold_ = &bind.Bind<DtMove>("panelNPCMurkhold");
  moveNPCMurkhold_->hideOperation = [this] { TogglePanelNPCMurkhold(false); };

  panelAssassin = &bind.Object("panelAssassin");
  lblNPCAssassinNote = &bind.Bind<Label>("lblNPCAssassinNote");
  moveAssassin_ = &bind.Bind<DtMove>("panelAssassin");
  // The empty message also puts the note back to its default text when the panel is hidden.
  moveAssassin_->hideOperation = [this] { TogglePanelNPCAssassin(false, ""); };
  // The assassin's question heads the panel; the note under it changes with the visit.
  lang.AddLabel("lblNPCAssassinNote", bind.Bind<Label>("Label NPC Assassin Question"));

  panelArmendis = &bind.Object("panelArmendis");
  moveArmendis_ = &bind.Bind<DtMove>("panelArmendis");
  moveArmendis_->hideOperation = [this] { TogglePanelArmendis(false); };

  // Each of these objects is named exactly like its localization key, so one string serves for
  // both the lookup and the registration.
  for (std::string_view field : kStaticLabels)
    lang.AddLabel(std::string(field), bind.Bind<Label>(field));
  BindWorldBoss(bind, lang);
}

std::span<const Tap<TownPart>> TownPart::DungeonTaps() {
  static constexpr Tap<TownPart> kTaps[] = {
      {"Sprite NPC Hunter OK", SFX::BUTTON_NORMAL, [](TownPart& t) { t.TogglePanelNPCHunterDO(); }},
      {"Sprite NPC Hunter Reward", SFX::BUTTON_HAMMER,
       [](TownPart& t) {
         // The panel starts closing first; NPCHunterReward then checks the bounty itself, so this
         // entry needs no condition.
         t.TogglePanelNPCHunterDO();
         t.NPCHunterReward();
       }},
      // To the town, without saving.
      {"Sprite NPC Hunter Town", kOwnSound,
       [](TownPart& t) { t.world().Get<QmSceneManager>().LoadSceneStage(kTownStage, false); }},
      {"Sprite NPC Murkhold OK", kOwnSound, [](TownPart& t) { t.NPCMurkholdOK(true); }},
      {"Sprite NPC Murkhold OK Ruby", kOwnSound, [](TownPart& t) { t.NPCMurkholdOK(false); }},
      {"Sprite NPC Murkhold Cancel", TapSound::Voice(VOICE::NO_PROBLEM),
       [](TownPart& t) { t.TogglePanelNPCMurkholdDO(); }},
      {"Sprite NPC Assassin Enter Gold", kOwnSound, [](TownPart& t) { t.NPCAssassinEnter(); }},
      {"Sprite NPC Assassin Close", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelNPCAssassinDO(); }},
      {"Sprite Armendis Enter", SFX::BUTTON_LIGHT, [](TownPart& t) { t.ArmendisEnter(); }},
      {"Sprite Armendis Close", SFX::BUTTON_LIGHT, [](TownPart& t) { t.TogglePanelArmendisDO(); }},
      {"Sprite WorldBoss Try Gold", kOwnSound, [](TownPart& t) { t.WorldBossTry(false); }},
      {"Sprite WorldBoss Try Ruby", kOwnSound, [](TownPart& t) { t.WorldBossTry(true); }},
      {"Sprite Rank Close", SFX::BUTTON_NORMAL,
       [](TownPart& t) {
         // During a fight or its result this tap is ignored. Otherwise the panel is toggled off
         // directly, without the slide of the DO variant.
         if (!t.FightOnTop()) t.TogglePanelWorldBoss(false);
       }},
      // The world-boss board itself: a tap on it stays on the panel and does nothing.
      {"Sprite WorldBoss Refresh"},
      {Numbered("Sprite Murkhold Frame ", 1, kMurkholdFloors), SFX::BUTTON_HAMMER,
       [](TownPart& t, int32_t n) { t.NPCMurkholdSelect(n - 1); }},
  };
  // The table is static, so the returned span stays valid after the call. Murkhold frames pass
  // their printed number, hence n - 1 above: frame 50 selects floor index 49.
  return kTaps;
}

// ---- Panel pattern --------------------------------------------------------------------------

void TownPart::ToggleDungeonPanel(SceneObject* panel, bool flag) {
  ToggleHoldingPanel(*panel, flag, kKeeperDepth);
}

// The first half of closing a keeper's panel: gives the joystick back at once, starts the slide
// and fades the shadow. Deactivating the panel is left to the motion's hide operation, set in
// BindDungeons.
void TownPart::SlideDungeonPanelOut(DtMove* motion, SceneObject* panel) {
  ui.frame().EnableJoystick(true);
  // A panel already gone only needs its hide operation.
  if (panel->activeInHierarchy())
    motion->Shutdown();
  else
    motion->ShutdownComplete();
  ui.frame().FadeShadowOut();
}

void TownPart::DungeonToast(std::string_view key, float seconds) {
  ui.frame().TogglePanelToast(true, LocalizationHelper::Localize(world(), key), seconds);
}

// ---- Hunter ---------------------------------------------------------------------------------

int32_t TownPart::GetBossHuntQuest() {
  const std::vector<int32_t>& hunted = world().Get<QmkSlot>().BOSS_HUNTER_QUEST;
  // Counts the entries above zero and does not add them up: {2, 0, 1, 0, 0} gives 2, so beating
  // the same boss again does not raise the result.
  return static_cast<int32_t>(
      std::count_if(hunted.begin(), hunted.end(), [](int32_t v) { return v > 0; }));
}

int32_t TownPart::CurrentHuntQuest() { return GetBossHuntQuest(); }

void TownPart::TogglePanelNPCHunter(bool flag, int32_t idx) {
  // A plain talk becomes the reward visit once five bosses are beaten. Other purposes are kept as
  // passed, even with a full bounty.
  if (idx == 0 && GetBossHuntQuest() > 4) idx = 1;
  // The text and buttons change only when opening with a known purpose. With an index outside 0 to
  // 6 the panel is still toggled below, showing what it showed last.
  if (flag && idx >= 0 && idx < static_cast<int32_t>(std::size(kHunterPurposes))) {
    const HunterPurpose& p = kHunterPurposes[idx];
    lblNPCHunterNote->SetText(LocalizationHelper::Localize(world(), p.note));
    for (size_t b = 0; b < goNPCHunterButton.size(); ++b)
      goNPCHunterButton[b]->SetActive(b == p.button);
    // The first Murkhold floor opens as soon as the reward visit is shown, whether or not the
    // reward is then collected. An empty list is left alone, as it has no first entry.
    if (idx == 1) {
      std::vector<bool>& open = world().Get<QmkCommon>().MURKHOLD_OPEN;
      if (!open.empty()) open[0] = true;
    }
  }
  ToggleDungeonPanel(panelNPCHunter, flag);
}

void TownPart::TogglePanelNPCHunterDO() { SlideDungeonPanelOut(moveNPCHunter_, panelNPCHunter); }

void TownPart::NPCHunterReward() {
  // The button stays on screen while the panel slides away: only a full bounty pays.
  if (GetBossHuntQuest() <= 4) return;
  QmkSlot& slot = world().Get<QmkSlot>();
  // Zeroing the entries drops the count to 0, so a second tap during the slide stops at the check
  // above. The list keeps its length.
  std::fill(slot.BOSS_HUNTER_QUEST.begin(), slot.BOSS_HUNTER_QUEST.end(), 0);
  slot.DEEP_DUNGEON_TICKET += 3;
  // The tickets are already credited in the line above; the sequence only displays them, so the
  // payout does not depend on its finishing.
  panelNPCHunter->scene().StartSequence(TicketEffect());
  ui.rules().AddGold(Balance::GetGold_Hunt(world(), true));
  ui.inventory().CreateEquipBox(0, true);  // the seven hunter boxes
  ui.frame().UpdateQuestBar();
}

// Shows the three tickets one after another, matching the three that NPCHunterReward adds. The
// wait is skipped before the first, so they appear about 0, 0.5 and 1 second after the start.
Sequence TownPart::TicketEffect() {
  ui.frame().CoolFXGold(false);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) co_await WaitSeconds(0.5);
    ui.ahl().showMaterial(kTicketMaterial, 1);
  }
}

// ---- Murkhold floors ------------------------------------------------------------------------

void TownPart::TogglePanelNPCMurkhold(bool flag) {
  ToggleDungeonPanel(panelNPCMurkhold, flag);
  // Refreshed on each opening, because tickets, open floors and records may have changed since the
  // last visit. Hiding leaves the selected floor untouched.
  if (flag) NPCMurkholdPadLockLoad();
}

void TownPart::TogglePanelNPCMurkholdDO() {
  SlideDungeonPanelOut(moveNPCMurkhold_, panelNPCMurkhold);
}

void TownPart::NPCMurkholdPadLockLoad() {
  QmkSlot& slot = world().Get<QmkSlot>();
  const QmkCommon& common = world().Get<QmkCommon>();
  lblNPCMurkholdTicket->SetText(
      Format(LocalizationHelper::Localize(world(), "lblNPCWheelTicket"), slot.DEEP_DUNGEON_TICKET));
  // The lock is the inverse of the open flag; floors beyond the end of the saved list show as
  // locked.
  for (int32_t i = 0; i < kMurkholdFloors; ++i)
    sprNPCMurkholdLock[static_cast<size_t>(i)]->SetActive(!Flag(common.MURKHOLD_OPEN, i));
  // A floor out of range (an old or edited record) starts at the first.
  const int32_t d = slot.CURRENT_DIFF_DD >= 0 && slot.CURRENT_DIFF_DD < kMurkholdFloors
                        ? slot.CURRENT_DIFF_DD
                        : 0;
  togDDTier[static_cast<size_t>(d)]->SetValue(true);
  // Selecting also writes the corrected floor back to the slot: a stored 57 becomes 0 here, and
  // NPCMurkholdOK then reads 0.
  NPCMurkholdSelect(d);
  ui.ddTime = 0;
}

// Makes floor i the current one and redraws its number, record and enter buttons. An index outside
// 0 to 49 leaves the previous selection in place.
void TownPart::NPCMurkholdSelect(int32_t i) {
  if (i < 0 || i >= kMurkholdFloors) return;
  World& w = world();
  const QmkCommon& common = w.Get<QmkCommon>();
  lblNPCMurkholdStage->SetText(
      Format(LocalizationHelper::Localize(w, "RankBossItem_LableRankTier"), i + 1));
  // The choice is stored even when the floor is locked. Only the buttons are switched off here,
  // which is why NPCMurkholdOK tests the open flag again.
  w.Get<QmkSlot>().CURRENT_DIFF_DD = i;
  const bool open = Flag(common.MURKHOLD_OPEN, i);
  btnNPCMurkholdEnterTicket->SetState(open);
  btnNPCMurkholdEnterRuby->SetState(open);
  const size_t at = static_cast<size_t>(i);
  // A floor without an entry in the record list reads as 0 and so gets the placeholder text below.
  const int32_t record =
      at < common.MURKHOLD_TIMERECORD.size() ? common.MURKHOLD_TIMERECORD[at] : 0;
  // Values of 9 or less count as no record; 10 is the first one shown as a time.
  lblNPCMurkholdTimeRecord->SetText(
      record > 9 ? NPCMurkholdTimeRecordFormat(record)
                 : LocalizationHelper::Localize(w, "lblNPCMurkholdTimeRecord"));
}

std::string TownPart::NPCMurkholdTimeRecordFormat(int32_t time) {
  return Balance::TimeRecordFormat(world(), time);
}

// Enters the selected floor for a ticket or for rubies. Every refusal returns before anything is
// taken or the difficulty is changed.
void TownPart::NPCMurkholdOK(bool isTicket) {
  World& w = world();
  QmkSlot& slot = w.Get<QmkSlot>();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  const int32_t d = slot.CURRENT_DIFF_DD;
  if (!Flag(w.Get<QmkCommon>().MURKHOLD_OPEN, d)) {
    sfx.Play_VOICE(VOICE::NEGATIVE);
    DungeonToast("TogglePanelToast_YouShouldFinishAll5", 1.5f);
    return;
  }
  // Monster strength grows by powers of the zero-based floor index. The first floor gives 1 for
  // both health and attack; the eleventh, with d = 10, gives about 7.93 for health and 4.05 for
  // attack.
  const float df = static_cast<float>(d);
  if (isTicket) {
    if (slot.DEEP_DUNGEON_TICKET <= 0) {
      sfx.Play_VOICE(VOICE::NEGATIVE);
      DungeonToast("TogglePanelToast_NotEnoughtDarkStone", 1.5f);
      return;
    }
    slot.DEEP_DUNGEON_TICKET -= 1;
    SetDifficulty(slot, 0, 2, 0, std::pow(1.23f, df), std::pow(1.15f, df));
  } else {
    // Exactly ten rubies are enough. Paying with rubies sets the same difficulty as a ticket does.
    if (w.Get<QmkCommon>().GEMSTONE < kMurkholdRubyPrice) {
      sfx.Play_VOICE(VOICE::NOT_ENOUGH_RUBY);
      DungeonToast("TogglePanelToast_NotEnoughRuby", 1.5f);
      return;
    }
    SetDifficulty(slot, 0, 2, 0, std::pow(1.23f, df), std::pow(1.15f, df));
    ui.rules().AddRuby(-kMurkholdRubyPrice);
  }
  w.Get<QmSceneManager>().LoadSceneStage(kMurkholdStage, false);
}

// ---- Assassin -------------------------------------------------------------------------------

void TownPart::TogglePanelNPCAssassin(bool flag, const std::string& msg) {
  // Callers may pass a finished text for the note; an empty one selects the default message. The
  // text is set before the panel is toggled.
  lblNPCAssassinNote->SetText(msg.empty() ? LocalizationHelper::Localize(world(), "msg_1") : msg);
  ToggleDungeonPanel(panelAssassin, flag);
}

void TownPart::TogglePanelNPCAssassinDO() { SlideDungeonPanelOut(moveAssassin_, panelAssassin); }

void TownPart::NPCAssassinEnter() {
  World& w = world();
  QmkSlot& slot = w.Get<QmkSlot>();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  // The level is tested before the gold, so a player short of both hears only about the level.
  // Level 120 itself is accepted.
  if (slot.LV < kAssassinMinLv) {
    DungeonToast("TogglePanelToast_LvL120", 1.5f);
    sfx.Play_VOICE(VOICE::NEGATIVE);
    return;
  }
  // The balance has to exceed the fee: 45,000,000 is refused and 45,000,001 is enough.
  if (w.Get<QmkCommon>().GOLD <= kAssassinFee) {
    DungeonToast("TogglePanelToast_NotEnoughGold", 1.5f);
    sfx.Play_VOICE(VOICE::NOT_ENOUGH_GOLD);
    return;
  }
  ui.rules().AddGold(-kAssassinFee);
  // The difficulty is fixed here, unlike the Murkhold floors, and has to be in the slot before the
  // stage load below.
  SetDifficulty(slot, 0, 0.5f, 0.15f, 5.5f, 6.5f);
  w.Get<QmSceneManager>().LoadSceneStage(kDevilsStage, false);
}

// ---- Armendis -------------------------------------------------------------------------------

void TownPart::TogglePanelArmendis(bool flag) { ToggleDungeonPanel(panelArmendis, flag); }

void TownPart::TogglePanelArmendisDO() { SlideDungeonPanelOut(moveArmendis_, panelArmendis); }

void TownPart::ArmendisEnter() {
  World& w = world();
  const QmkSlot& slot = w.Get<QmkSlot>();
  // Returns the equipped item at an index, or null when the list is too short or the place is
  // empty. The pointer refers into the slot's own list, so it must not be kept once that list
  // changes.
  const auto equipped = [&slot](size_t i) -> const EquipInInven* {
    return i < slot.lstEquipInvenL.size() && !slot.lstEquipInvenL[i].IsEmpty()
               ? &slot.lstEquipInvenL[i]
               : nullptr;
  };
  const EquipInInven* first = equipped(10);
  const char* refusal = nullptr;
  // The first matching reason wins, so only one toast is shown. Index 10 may be empty or hold an
  // item below class 5, while index 11 must be empty: level 200 with a class 4 item at 10 and
  // nothing at 11 gets in.
  if (slot.LV < kArmendisMinLv)
    refusal = "TogglePanelToast_RequiredLVL200";
  else if (first && first->Class >= 5)
    refusal = "TogglePanelToast_YouCanOnlyEquip";
  else if (equipped(11))
    refusal = "TogglePanelToast_YouCannotCarry";
  if (refusal) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::NEGATIVE_F);
    DungeonToast(refusal, 1.5f);
    return;
  }
  // Both the selected map stage and the stored current stage are set before loading, so they
  // already agree with the stage being loaded.
  w.Get<QmConstState>().selectedWorldMapStage = kArmendisStage;
  w.Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = kArmendisStage;
  w.Get<QmSceneManager>().LoadSceneStage(kArmendisStage, false);
}

}  // namespace mk
