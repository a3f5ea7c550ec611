// The stage's start-up sequence and its upkeep: stage labels, the character's start point, zone,
// profile and look, the monster pictures, the quest bar and the skin rental clock.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

#include "engine/format.h"
#include "engine/input/joystick.h"
#include "engine/numeric.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "field/map_stages.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/skin_rental.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "town/town_part.h"

namespace mk {
namespace {

std::string Localize(World& world, std::string_view key) {
  return LocalizationHelper::Localize(world, key);
}

// Entry `i` of a list-valued text, empty when the list is shorter.
std::string Entry(const std::vector<std::string>& list, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)]
                                                        : std::string();
}

// Characters, not bytes: a two-syllable Korean name is two characters long.
size_t CodePoints(std::string_view utf8) {
  // In UTF-8 each continuation byte has the bit pattern 10xxxxxx, so counting the other bytes
  // counts the characters. Two Hangul syllables take six bytes and give 2 here.
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Indexed by the corner number that SetCharacter_StartPosition draws for the boss. The same number
// goes to ToggleBoss, so reordering the entries would announce the wrong corner.
constexpr std::string_view kCornerToasts[4] = {
    "TogglePanelToast_Top_Right_Corner", "TogglePanelToast_Bottom_Right_Corner",
    "TogglePanelToast_Top_Left_Corner", "TogglePanelToast_Bottom_Left_Corner"};

}  // namespace

void StageFrame::StartUp() {
  World& w = world();
  PlayStatics& statics = ui.statics();
  QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
  QmkSlot& slot = w.Get<QmkSlot>();
  QmkCommon& common = w.Get<QmkCommon>();

  // The stage's boss on the map, when the field has not named one.
  if (!ui.goBossObj) {
    // Only an active object outside any UiRoot qualifies, so a HUD widget with "Boss" in its name
    // is not mistaken for the boss on the map. If nothing matches, goBossObj stays null, which
    // SetCharacter_StartPosition allows for.
    scene().Visit(Search::ActiveOnly, [this](SceneObject& o) {
      const std::string& n = o.name();
      if (n.find("Boss") != std::string::npos && n.find("Boss Panel") == std::string::npos &&
          !o.GetComponentInParent<UiRoot>()) {
        ui.goBossObj = &o;
        return false;
      }
      return true;
    });
  }

  statics.IsJoystick = prefs.IS_JOYSTICK;
  goJoystick->SetActive(statics.IsJoystick);
  movement_->SetEnabled(statics.IsJoystick);
  CheckEventLetter();

  ui.ddTime = 0;
  // A combo of zero or less blanks the label instead of showing a zero.
  lblCombo->SetText(common.combo <= 0 ? std::string()
                                      : Format("[ff6a00]{0:N0} [ffffff]COMBO", common.combo));
  InitStats();

  ui.Repeat(0.01, 0.05, [this] { ui.field().CheckMonsterRadar(); });
  // The first check comes 0.1 seconds in rather than after 30, so a skin whose rental has run out
  // is taken off almost as soon as the stage opens.
  ui.Repeat(0.1, 30, [this] { CheckEvery30Sec(); });

  // The scene's own stage; the stored one is the same whenever the scene switcher led here.
  if (prefs.CURRENT_STAGE_IDX != ui.current_stage_idx)
    w.log().Warning(Format("stage {0} started with CURRENT_STAGE_IDX {1}", ui.current_stage_idx,
                           prefs.CURRENT_STAGE_IDX));
  ui.current_dd_difficulty = slot.CURRENT_DIFF_DD;
  // From here on the scene's own index decides; a stored index that differs is logged and
  // otherwise ignored.
  const int32_t stage = ui.current_stage_idx;

  if (stage == kMurkholdStage) TogglePanelToast(true, Localize(w, "TogglePanelToast_10Min"), 2);
  if (stage == kDevilsStage) TogglePanelToast(true, Localize(w, "TogglePanelToast_3Devils"), 2);

  SetCharacter_StartPosition();
  // The zone is kept in the preferences, the slot and the controller. ApplyZone writes the last
  // two, so the preference is reset here beside it.
  prefs.CURRENT_ZONE_LEVEL = 0;
  ApplyZone(0);

  // Fills the slot first and then redraws both the HUD and the battle panel, since each shows the
  // slot's values. MP is stored as a float, hence the cast.
  const auto healFully = [&] {
    slot.HP = slot.HPMAX_FINAL();
    slot.MP = static_cast<float>(slot.MPMAX_FINAL());
    UpdateHudBars();
    ui.battle().UpdateCharacterHP();
    ui.battle().UpdateCharacterMP();
  };
  if (stage == kTownStage) {
    SpawnEffectBehindCharacter(goHealFX, {1.4f, 2.4f});
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE_TAG::FANTASTIC_F);
    healFully();
    // ApplyZone(0) above judged the HP from before the heal: a character arriving with 10 of 100
    // has the splatter switched on. Healing does not repeat that test, so it is switched off by
    // hand.
    EnableBloodSplatter(false);
  }

  LoadCharProfileStat();
  // The base stats of the level may have just raised the maxima (a new character's first visit):
  // the town still sends the character out at full strength.
  if (stage == kTownStage &&
      (slot.HP != slot.HPMAX_FINAL() || slot.MP != static_cast<float>(slot.MPMAX_FINAL())))
    healFully();
  LoadMonsterSprites();
  LoadCharacterSprites();
  ui.inventory().LoadInvenRGears();
  ui.inventory().LoadInvenLGears();
  UpdateQuestBar();

  goSpecialBuffXP->SetActive(common.SPECIAL_BUFF_EXP > 0.5f);
  ToggleHUDButtons(!common.HUD_BUTTONS_HIDDEN);
  UpdateStageLabels();
  ui.skillGauge.fill(1);
  // The bonus is in percent: 20 makes the game run at 1.2 times normal speed, 0 leaves it at 1.
  // StageHotkeys stores this scale on pause and puts it back afterwards.
  engine().SetTimeScale(1 + Balance::GetTotalBuff_CLK(w) * 0.01f);
  // Skin 3 gives "walk_skin3_02". The name is set even for skin 0, because CheckEvery30Sec decides
  // whether goSkins is shown.
  sprSkins->spriteName = Format("walk_skin{0}_02", common.CURRENT_SKIN_IDX);
}

// Refreshes the counters, then brings older records into their present form. Running it again is
// harmless: materials are zeroed in the slot once moved, so a second pass adds nothing.
void StageFrame::InitStats() {
  // A change of nothing shows each counter wherever it is shown.
  RecordRules& rules = ui.rules();
  rules.AddGold(0);
  rules.AddRuby(0);
  rules.AddMask(0);
  rules.AddKey(0);
  rules.AddBone(0);

  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  // Materials once kept per character now belong to the account.
  for (size_t i = 0; i < slot.Material.size(); ++i) {
    // Zero and negative counts stay where they are, so a negative one cannot reduce the account's
    // stock.
    if (slot.Material[i] <= 0) continue;
    // The account's list may be shorter than the slot's. With 10 entries there and 5 pieces at
    // index 12, it grows to 13, the new entries start at zero, and entry 12 becomes 5.
    if (i >= common.Material.size()) common.Material.resize(i + 1);
    common.Material[i] += slot.Material[i];
    slot.Material[i] = 0;
  }
  // Widening the first operand makes the whole sum 64-bit, so large job values cannot overflow it.
  // ANY_JOB is only set here, not cleared when the sum is zero.
  if (int64_t{slot.WIZARD_JOB} + slot.CAT_JOB + slot.KNIGHT_JOB > 0) common.ANY_JOB = 7;
  if (common.QUEST_VALUE.size() > Quest::FruitsOfResearch &&
      common.QUEST_VALUE[Quest::FruitsOfResearch] < 0)
    common.QUEST_VALUE[Quest::FruitsOfResearch] = 0;
}

// Picks the mode and title by stage. A stage or difficulty index outside its localized list yields
// an empty string through Entry, so the labels lose that piece of text but nothing is read out of
// range.
void StageFrame::UpdateStageLabels() {
  World& w = world();
  const QmkSlot& slot = w.Get<QmkSlot>();
  const int32_t stage = ui.current_stage_idx;
  const std::string name = Entry(LocalizationHelper::LocalizeList(w, "StageName"), stage);
  const std::string diff =
      Entry(LocalizationHelper::LocalizeList(w, "difficulty"), slot.CURRENT_DIFF_HUNTER);
  const std::string withDiff = Format("{0}[ff8400] [{1}]", name, diff);

  std::string mode, title;
  if (stage == kTownStage) {
    mode = Localize(w, "lblStageGameMode");
    title = name;
  } else if (stage >= kFirstHuntStage && stage <= kLastHuntStage) {
    mode = Localize(w, "lblStageGameMode");
    title = withDiff;
  } else if (stage == kMurkholdStage) {
    mode = Localize(w, "lblStageGameMode_Rank");
    // The difficulty counts from 0 in the record and from 1 on screen, so a stored 0 is shown as
    // tier 1. This stage uses CURRENT_DIFF_DD, not the hunting difficulty in withDiff.
    title = Format(Localize(w, "lblStageName_Tier1"), name, slot.CURRENT_DIFF_DD + 1);
  } else if (stage == kCrystalStage) {
    mode = Localize(w, "lblStageGameMode_Hidden");
    title = withDiff;
  } else if (stage == kDevilsStage) {
    mode = Localize(w, "lblStageGameMode_AwakeningQuest");
    title = name;
  } else if (stage == kMazeStage) {
    mode = Localize(w, "lblStageGameMode_TerribleStage");
    title = name;
  } else if (stage == kArmendisStage) {
    mode = Localize(w, "lblStageGameMode_WeirdDungeon");
    const std::string dungeon = Localize(w, "lblStageName_ArmendisDungeon");
    // A count of 39 shows tier 40; from 40 on the title has no number. SetCharacter_StartPosition
    // uses the same limit to keep the boss off the map, so change both together.
    title = slot.ArmendisCount < 40
                ? Format(Localize(w, "lblStageName_ff8400_Tier"), dungeon, slot.ArmendisCount + 1)
                : Format(Localize(w, "lblStageName_ff8400_Ultimate"), dungeon);
  } else {
    // Catches each stage without a branch of its own, so a newly added stage gets this mode text
    // until it is given one.
    mode = Localize(w, "lblStageGameMode_Explorer Mode");
    title = withDiff;
  }
  lblStageGameMode->SetText(std::move(mode));
  lblStageName->SetText(std::move(title));
}

// Resets the walking state, then places the character by one of two rules: a random corner, with
// the boss in another, or a fixed point that depends on the stage and the one before it.
// startPoint_ is filled only when the character is actually placed.
void StageFrame::SetCharacter_StartPosition() {
  World& w = world();
  const int32_t stage = ui.current_stage_idx;
  // A panel of the scene left behind (the world map, a battle) must not hold the new one still.
  PlayStatics& statics = ui.statics();
  statics.MonsterRadarIndicator = 0;
  statics.fieldMode = FieldMode::Walking;
  // Cleared first, so that startPoint() reports nothing when the scene's own placement is kept.
  startPoint_.reset();
  if (IsCornerStartStage(stage)) {
    Random& random = w.random();
    // The draw has to stay within 0 to 3: it indexes the start positions here, and the boss's draw
    // below indexes the four corner toasts, neither with a range check.
    const int32_t r = random.RandInt(0, 4);
    ui.characterPos = r;
    startPoint_ = ui.vtStartPos[static_cast<size_t>(r)];
    ui.field().PlaceCharacter(*startPoint_);
    // Drawn again until it differs, so the boss never begins in the character's corner. With r at
    // 2, a 2 is thrown away and a 0 is kept.
    int32_t p = random.RandInt(0, 4);
    while (p == r) p = random.RandInt(0, 4);
    if (stage == kArmendisStage && w.Get<QmkSlot>().ArmendisCount >= 40) {
      // The lord of the dungeon waits in the battle itself, not on the map.
      if (SceneObject* panelBattle = scene().Find("panelBattle"); panelBattle && ui.goBossObj)
        ui.goBossObj->SetParent(panelBattle);
      // This path returns early, so lastBossPos keeps its old value and no corner is announced.
      ui.field().HideBoss(17);
      return;
    }
    // The remembered position, the toast and the boss's placement all take the same p, so the
    // announced corner is the one the boss gets.
    ui.lastBossPos = p;
    TogglePanelToast(true, Localize(w, kCornerToasts[static_cast<size_t>(p)]), 2);
    ui.field().ToggleBoss(true, p);
    return;
  }
  // The previous stage matters because the character should appear where the way from it leads in.
  // For a rule other than Point, startPoint_ stays empty.
  const StartPosition start = StartPositionFor(stage, w.Get<QmPlayerPrefs>().PREV_STAGE_IDX);
  if (start.rule != StartRule::Point) return;  // keep where the scene placed it
  startPoint_ = Vec3{start.point.x, start.point.y, 0};
  ui.field().PlaceCharacter(*startPoint_);
}

void StageFrame::ApplyZone(int32_t zoneLv) {
  QmkSlot& slot = world().Get<QmkSlot>();
  ui.lastZoneLv = zoneLv;
  slot.ZoneLv = zoneLv;
  const int64_t hpMax = slot.HPMAX_FINAL();
  // The maximum is tested first to avoid dividing by zero. The limit is inclusive: 15 HP of 100
  // shows the splatter, 16 does not.
  EnableBloodSplatter(hpMax > 0 &&
                      static_cast<float>(slot.HP) / static_cast<float>(hpMax) <= 0.15f);
  EnableWarning(zoneLv != 0);
}

// Recomputes the base stats from the level on every call, so a value written to these four slot
// fields elsewhere lasts only until the next call. StartUp compares HP and MP with their maxima
// again afterwards for this reason.
void StageFrame::LoadCharProfileStat() {
  World& w = world();
  QmkSlot& slot = w.Get<QmkSlot>();
  const QmkCommon& common = w.Get<QmkCommon>();
  slot.STRENGTH = Balance::PlayerSTR(w, slot.LV);
  slot.DEXTERITY = Balance::PlayerDEX(w, slot.LV);
  slot.INTELLIGENCE = Balance::PlayerINT(w, slot.LV);
  slot.VITALITY = Balance::PlayerVIT(slot.LV);

  // The clamp keeps a stray stored index, say 7, inside the table by turning it into 3. A curse
  // then overrides the character with face 4 or 5, and the same number picks the occupation text
  // below.
  int32_t face = std::clamp(w.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX, 0, 3);
  if (common.CURSE == 1) face = 4;
  if (common.CURSE == 2) face = 5;
  sprCharFace->spriteName = std::string(QmConst::CharFace[static_cast<size_t>(face)]);
  ui.gearWork().UpdateCharacterStats();
  // Names of fewer than three characters, the empty one included, are replaced by the
  // not-connected text.
  lblCharName->SetText(CodePoints(common.CHAR_NAME) < 3 ? Localize(w, "lblCharName_NotConnected")
                                                        : common.CHAR_NAME);
  lblCharOccupation->SetText(Localize(w, "CharOccupation_" + std::to_string(face)));
}

// The first rule that applies wins, and each owns its own range: 0 to 3 plain characters, 4 to 7
// awakened ones, 8 and 9 curses, 10 to 18 skins. LoadCharacterSprites uses the result as an
// unchecked table index, so the table's order must match these ranges.
int32_t StageFrame::CharacterLookIndex() const {
  World& w = world();
  const QmkCommon& common = w.Get<QmkCommon>();
  const QmkSlot& slot = w.Get<QmkSlot>();
  if (common.CURSE == 1) return 8;
  if (common.CURSE == 2) return 9;
  // Skin 1 becomes look 10 and skin 9 becomes 18. Other values, 0 among them, fall through to the
  // character's own look.
  if (common.CURRENT_SKIN_IDX >= 1 && common.CURRENT_SKIN_IDX <= 9)
    return common.CURRENT_SKIN_IDX + 9;
  // The order must follow the character index, since c selects the job that belongs to that
  // character.
  const int32_t jobs[4] = {slot.CAT_JOB, slot.KNIGHT_JOB, slot.WIZARD_JOB, slot.NOBLE_JOB};
  const int32_t c = std::clamp(w.Get<QmPlayerPrefs>().CURRENT_CHAR_IDX, 0, 3);
  // Only the value 7 counts as awakened: character 1 with KNIGHT_JOB at 7 gets look 5, while at 6
  // it keeps look 1.
  return jobs[c] == 7 ? c + 4 : c;
}

// One look index drives the map animator, the HUD picture and the field, so the three agree. A
// missing character or Animator skips just the animator step.
void StageFrame::LoadCharacterSprites() {
  const int32_t k = CharacterLookIndex();
  const std::string_view look = QmConst::ResCharAnimController[static_cast<size_t>(k)];
  if (SceneObject* character = ui.field().character())
    if (auto* animator = character->GetComponent<Animator>())
      animator->controller = Format("Anim/Character/{0}AnimController", look);
  ui2dCharacter->textureName = std::string(look) + "_down_0";
  ui.field().SetCharacterLook(k);
}

void StageFrame::LoadMonsterSprites() {
  struct Folder {
    std::vector<std::string>* list;
    std::string_view cls;
  };
  const Folder folders[] = {{&ui.sprClassA, "a"},
                            {&ui.sprClassAA, "aa"},
                            {&ui.sprClassB, "b"},
                            {&ui.sprClassC, "c"},
                            {&ui.sprClassS, "s"}};
  for (const Folder& f : folders) {
    // Emptied first, so a repeated call does not double the list.
    f.list->clear();
    // Only names are built here, 50 for each class, with the number padded to two digits:
    // "mob_aa_07".
    for (int32_t n = 0; n < 50; ++n) f.list->push_back(Format("mob_{0}_{1:00}", f.cls, n));
  }
}

void StageFrame::UpdateQuestBar() {
  World& w = world();
  const int32_t stage = ui.current_stage_idx;
  // Leaves the label as it is, unlike the branches below, which each replace its text.
  if (stage == kMurkholdStage) return;
  std::string text;
  if (stage >= kTownStage && stage <= kLastHuntStage) {
    text = Format(Localize(w, "lblQuestBar"), ui.town().CurrentHuntQuest());
  } else if (stage == kCrystalStage) {
    text = Localize(w, "lblStageGameMode_Hidden");
  } else if (stage == kDevilsStage) {
    text = Localize(w, "lblQuestBar_Destroy3");
  } else if (stage == kMazeStage) {
    text = Localize(w, "lblQuestBar_Pain");
  } else if (stage == kAct2Stage) {
    text = Localize(w, "lblQuestBar_Act2");
  } else {
    text = Localize(w, "lblQuestBar_Act2Part1");
  }
  lblQuestBar->SetText(std::move(text));
}

void StageFrame::CheckEvery30Sec() {
  World& w = world();
  // Gear moved between the bag and the shared storage: both records are saved together.
  if (ui.timeToAutoSave) {
    // Cleared along with the save, so however many moves set the flag since the last check, they
    // cost a single save.
    ui.timeToAutoSave = false;
    SaveData();
  }
  QmkCommon& common = w.Get<QmkCommon>();
  if (SkinRental::Check(w) <= 0) {
    goSkins->SetActive(false);
    // The index must be reset before the sprites are loaded, because CharacterLookIndex reads it;
    // otherwise the expired skin would be loaded again.
    common.CURRENT_SKIN_IDX = 0;
    LoadCharacterSprites();
    return;
  }
  goSkins->SetActive(true);
  lblSkinsTime->SetText(Format(Localize(w, "lblSkinsTime"), common.CURRENT_SKIN_TIME));
}

void StageFrame::UpdateHudBars() {
  const QmkSlot& slot = world().Get<QmkSlot>();
  const int64_t hpMax = slot.HPMAX_FINAL();
  const int64_t mpMax = slot.MPMAX_FINAL();
  // Both sides are cast because HP and its maximum are integers: 50 of 200 must give 0.25, where
  // integer division would give 0. A maximum of zero shows an empty bar.
  sprCharHP->SetFill(hpMax > 0 ? static_cast<float>(slot.HP) / static_cast<float>(hpMax) : 0);
  sprCharMP->SetFill(mpMax > 0 ? slot.MP / static_cast<float>(mpMax) : 0);
  lblCharHP->SetText(Format("{0:N0} / {1:N0}", slot.HP, hpMax));
  lblCharMP->SetText(Format("{0:N0} / {1:N0}", slot.MP, mpMax));
}

}  // namespace mk
