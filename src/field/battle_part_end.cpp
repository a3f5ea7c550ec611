// The end of a battle: the victory sequence with its rewards and boss progress, the level-up,
// the result panel with its counting, defeat and game over, giving up, the return to walking.
#include <algorithm>
#include <array>
#include <string>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_detail.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "progression/skill_tree_part.h"
#include "records/balance.h"
#include "records/file_manager.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/ahl.h"
#include "stage/play/panel_depths.h"
#include "stage/play/play_statics.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"
#include "town/town_part.h"

namespace mk {

using battle_detail::ElementOr;
using battle_detail::SetElement;
using SFX = SFX_TAG;

namespace {

// Set once the first gear found has said how to equip it.
const std::string kFirstGearHintKey = "HintFirstGear";

// VictoryGearDrop refuses a drop once lstEquipInvenR holds this many entries; with 34 in it the
// piece is still handed over.
constexpr size_t kBagSize = 35;

// Special mask found on an act-2 stage; -1 where the stage has none.
int32_t SpecialMaskOfStage(int32_t stage) {
  struct Row {
    int32_t stage, mask;
  };
  // The rows are sorted by mask, not by stage, hence the plain search. Each stage occurs once,
  // while two stages may share a mask: 65 and 77 both give mask 3.
  static constexpr Row kRows[] = {{46, 0},  {48, 1},  {68, 2},  {65, 3},  {77, 3},  {47, 4},
                                  {75, 4},  {55, 5},  {35, 6},  {39, 7},  {69, 8},  {37, 9},
                                  {10, 10}, {49, 10}, {36, 11}, {56, 11}, {38, 12}, {79, 12},
                                  {58, 13}, {59, 13}, {45, 14}, {78, 14}, {67, 15}, {76, 15}};
  for (const Row& r : kRows)
    if (r.stage == stage) return r.mask;
  // Mask 0 is a real result (stage 46), so callers must test for >= 0 and not for non-zero.
  return -1;
}

struct Milestone {
  int32_t kills, achievement, amount, material;
};
// The row {200, 3, 3, 1} means that the 200th win reveals achievement 3 in full and gives 3 of
// material 1.
constexpr Milestone kMilestones[] = {
    {10, 0, 3, 0},     {50, 1, 5, 0},     {100, 2, 7, 0},     {200, 3, 3, 1},
    {500, 4, 5, 1},    {1000, 5, 7, 1},   {2000, 6, 3, 2},    {3000, 7, 5, 2},
    {4000, 8, 7, 2},   {5000, 9, 3, 3},   {6000, 10, 5, 3},   {7000, 11, 7, 3},
    {8000, 12, 3, 4},  {9000, 13, 5, 4},  {10000, 14, 7, 4},  {15000, 15, 3, 5},
    {20000, 16, 5, 5}, {25000, 17, 7, 5}, {50000, 18, 10, 5}, {100000, 19, 20, 5}};

// Reads one character of a gear code: '7' gives 7 and 'b' gives 11. Any other character gives 0,
// which the caller cannot tell from a real '0'.
int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

void BattlePart::CheckNewHunt() {
  QmkCommon& common = world().Get<QmkCommon>();
  ui.rules().AddQuestValue(Quest::MonsterHunter, 1);
  common.NEWHUNT = WrapAdd(common.NEWHUNT, 1);
  for (const Milestone& m : kMilestones) {
    // Equality is enough because NEWHUNT rises by one per call. Testing for "at least" would hand
    // out every passed milestone again on each later win.
    if (m.kills != common.NEWHUNT) continue;
    world().Get<QmSocial>().RevealAchievement(m.achievement, 100);
    ui.rules().AddMaterial(m.amount, m.material);
  }
  // This only raises the flag, at wins 123, 246 and so on; HideBattleResult shows the letter when
  // the result panel closes.
  if (common.NEWHUNT % 123 == 0) ui.showEventLetter = true;
}

// The order of steps matters: drops, gold and boss progress are worked out while slot.LV is still
// the level the fight was fought at, and only LevelUpLoop near the end changes it.
void BattlePart::Victory(bool bySkill, int32_t skillCode) {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  Random& random = world().random();
  const int32_t stage = Stage();

  common.combo = WrapAdd64(common.combo, 1);
  UpdateCombo();
  if (common.combo_best < common.combo) {
    common.combo_best = common.combo;
    world().Get<QmSocial>().SendBoardCombo(common.combo);
  }
  // A curse is checked only when a skill struck the final blow; a win by plain attack skips it.
  if (bySkill) CheckCurse(skillCode);
  CheckNewHunt();

  common.HUNTING = WrapAdd(common.HUNTING, 1);
  // Every 100th win can leave a crystal, but isCrystalOn holds it to one until the flag is
  // cleared. If it is already set at win 200, that chance passes and the next comes at win 300.
  if (stage >= kTownStage && stage <= kLastHuntStage && common.HUNTING % 100 == 0 &&
      slot.LV >= 70 && !isCrystalOn) {
    // The clamp keeps the index within the four start positions whatever characterPos holds.
    const size_t pos = static_cast<size_t>(std::clamp(ui.characterPos, 0, 3));
    scene().Instantiate(*goCrystal_, ui.vtStartPos[pos]);
    isCrystalOn = true;
    ui.frame().TogglePanelToast(
        true, LocalizationHelper::Localize(world(), "TogglePanelToast_Crystal"), 1.5f);
  }
  // The save at every 90th win runs before this win's gear, gold and experience are added, so
  // those wait for a later save.
  if (common.HUNTING % 90 == 0) {
    SaveAccountThenSlot();
    if (stage >= kCrystalStage)
      ui.inventory().CreateEquipBoxByHunt(random.RandInt(0, 10) > 4 ? 3 : 2);
  }
  if (stage >= kAct2Stage && random.RandInt(0, 90) < 2) {
    if (ui.lastZoneLv >= 4)
      ui.rules().AddBone(1);
    else
      ui.rules().AddMask(1);
  }
  // This roll is separate from the one above, so one win can bring both a bone or mask and a
  // special mask. The table decides afterwards whether the stage has one at all.
  if (random.RandInt(0, 120) <= 2) {
    if (const int32_t mask = SpecialMaskOfStage(stage); mask >= 0)
      ui.rules().AddSpecialMask(1, mask);
  }
  // Must come before the result panel opens: this call fills or hides the item row, and the
  // winning branch of TogglePanelBattleResult leaves that row as it finds it.
  VictoryGearDrop();

  if (slot.PASSIVE_HP_RECOVERY > 0) {
    const int64_t max = slot.HPMAX_FINAL();
    // The passive is a percentage of maximum HP: with a maximum of 2000 and a passive of 3, the
    // win restores 60. The cap below keeps HP from passing the maximum.
    slot.HP = WrapAdd64(slot.HP, FloatToInt64(static_cast<float>(max) * 0.01f *
                                              static_cast<float>(slot.PASSIVE_HP_RECOVERY)));
    slot.HP = std::min(slot.HP, max);
    UpdateCharacterHP();
  }

  if (characterAnim_) characterAnim_->SetTrigger("DoWin");
  ui.ahl().showFX_MonsterDead();
  sfx_->Play_SFX(SFX::EQUIP_MIXER_LONG);
  ApplyMonsterSpriteSize(static_cast<int32_t>(QmConst::MonsterSize::EMPTY));
  TogglePanelBattleResult(true, true);
  TogglePanelBattleQuit(false);

  if (isLocalBossMonster) VictoryBossProgress();
  UpdateMonsterHP();

  // The result panel only displays the experience, whereas it has already paid out the gold. The
  // experience is added here, and LevelUpLoop needs it in slot.XP before it starts.
  slot.XP = WrapAdd64(slot.XP, Balance::CharacterRetrievedXP(world(), false));
  ui.gearWork().UpdateCharacterStats();
  LevelUpLoop();
  // BattleGiveup returns at once when this is set, so a won fight can no longer cost gold through
  // a quit question left open.
  ui.isBattleOver = true;
}

// Picks a gear code, then either hides the item row (no drop, or a full bag) or shows the piece
// and puts it in the bag. LayOutBattleResult reads whether the row is active, so it is called
// after SetActive on both paths.
void BattlePart::VictoryGearDrop() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  Random& random = world().random();
  ui.inventory().CreateEquipBox(6, false);

  std::string code;
  // True for tiers 4, 9, 14 and so on, the last of each group of five. The tier is still the one
  // just fought, because VictoryBossProgress raises it later in Victory.
  if (WorldBossFight() && common.WORLDRANK_TIER % 5 == 4) {
    const int32_t i = random.RandInt(0, 6);
    const int32_t j = random.RandInt(0, 8);
    code = std::string(QmConst::SET_EQCODE[static_cast<size_t>(i)][static_cast<size_t>(j)]);
  } else {
    code = Balance::DropGear(world(), slot.MobLV, 0, false);
    // The two Armendis swords drop only in his dungeon.
    if (Stage() != kArmendisStage) {
      if (code == "eqa5004") code = "eqa5006";
      if (code == "eqa5005") code = "eqa5007";
    }
  }
  // The length test also protects the reads of code[2] and code[3] below.
  const bool nothing = code == "-1" || code.size() < 4;
  const bool full = !nothing && slot.lstEquipInvenR.size() >= kBagSize;
  if (full) {
    ui.frame().TogglePanelToast(
        true, LocalizationHelper::Localize(world(), "TogglePanelToast_You_Didn't_Get_Item"), 2);
    sfx_->Play_VOICE(VOICE_TAG::INVENTORY_IS_FULL);
  }
  if (nothing || full) {
    goBattleResultItem_->SetActive(false);
    lblBattleResultItemName_->SetText("");
    LayOutBattleResult();
    return;
  }
  // The third character is the type in hexadecimal and the fourth the grade: "eqa5006" gives type
  // 10 and grade 5, so its icon comes from GearAtlas1.
  const int32_t type = HexDigit(code[2]);
  const int32_t grade = code[3] - '0';
  sprBattleResultItemIcon_->atlas = type < 6 ? "GearAtlas0" : "GearAtlas1";
  sprBattleResultItemIcon_->spriteName = code;
  sprBattleResultItemClass_->spriteName = std::string(QmConst::EquipFrameOf(code, grade));
  lblBattleResultItemName_->SetText(QmConst::hashEquipName(world())[code]);
  goBattleResultItem_->SetActive(true);
  LayOutBattleResult();
  ui.inventory().AddEquipToInvenR(code, 0, 0);
  ui.frame().SwitchNButton(battle_detail::kBadgeInventory, true);
  // The first gear a player finds says where it went and what to do with it, once.
  Preferences& stored = world().prefs();
  if (stored.GetInt(kFirstGearHintKey, 0) == 0) {
    stored.SetInt(kFirstGearHintKey, 1);  // kept with the next save
    ui.frame().TogglePanelToast(
        true, LocalizationHelper::Localize(world(), "TogglePanelToast_FirstGear"), 3);
  }
}

void BattlePart::BossRubies(int32_t from, int32_t to) {
  QmkSlot& slot = world().Get<QmkSlot>();
  const int32_t n = world().random().RandInt(from, to);
  // A boss below the character's level yields no rubies; one of equal level still does. The number
  // is drawn before this test, so the shared random sequence advances either way.
  if (slot.MobLV < slot.LV) return;
  for (int32_t i = 0; i < n; ++i) {
    CreateEffects(goRuby_, 1);
    ui.rules().AddRuby(1);
  }
}

// Advances the boss quests first, then takes exactly one branch by stage. The branches are tested
// in order, so the Armendis stage must stay ahead of the general act-2 test, which would otherwise
// catch it if its number lies in that range.
void BattlePart::VictoryBossProgress() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  RecordRules& rules = ui.rules();
  const int32_t stage = Stage();
  const int32_t q8 = ElementOr(common.QUEST_LV, Quest::BossHunt),
                q9 = ElementOr(common.QUEST_LV, Quest::CrystalConqueror);
  // The hunt goes strictly in stage order: with the quest at 2, only a boss win on stage 3 counts,
  // and it passes 3 on. Beating a later boss early does not advance it.
  for (int32_t s = 1; s <= 5; ++s)
    if (q8 == s - 1 && stage == s) rules.AddQuestValue(Quest::BossHunt, s);
  // Works the same way by difficulty: with the quest at 2, only a win on the crystal stage at
  // difficulty 2 counts, and it passes on 3.
  for (int32_t k = 0; k <= 6; ++k)
    if (q9 == k && stage == kCrystalStage && slot.CURRENT_DIFF_HUNTER == k)
      rules.AddQuestValue(Quest::CrystalConqueror, k + 1);
  if (stage >= kAct2Stage && world().random().RandInt(0, 100) <= 30) ui.rules().AddKey(1);

  if (stage == kArmendisStage) {
    if (slot.ArmendisCount < 40) {
      // The count is raised after these tests, so 9 here means the tenth win. That win gives the
      // boxes and hides the boss; other wins up to the fortieth move him to a new place, and later
      // ones hide him.
      if (slot.ArmendisCount == 9) {
        world().Get<QmConstState>().Armendis = true;
        ui.inventory().CreateEquipBoxArmendis();
        ui.field().HideBoss(17);
      } else {
        ui.field().SetBoss_RePosition();
      }
    } else {
      ui.field().HideBoss(17);
    }
    slot.ArmendisCount = WrapAdd(slot.ArmendisCount, 1);
    DestroyBossPicture();
  } else if (stage >= kAct2Stage) {
    DestroyBossPicture();
    ui.field().HideBoss(localBossMonsterIdx);
  } else if (stage == kDevilsStage) {
    if (localBossMonsterIdx == 9) {
      ui.town().TogglePanelNPCHunter(true, 6);
      ui.frame().CoolFXGold(false);
      const int32_t idx = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX;
      // The order of these pointers must match CURRENT_CHAR_IDX, since the index picks whose job
      // is set to 7.
      int32_t* jobs[4] = {&slot.CAT_JOB, &slot.KNIGHT_JOB, &slot.WIZARD_JOB, &slot.NOBLE_JOB};
      if (idx >= 0 && idx < 4) *jobs[idx] = 7;
      // The trial runs in character order: with the quest at 1, only a win by character 1 moves it
      // on, passing 2.
      if (ElementOr(common.QUEST_LV, Quest::TrialOfAwakening) == idx)
        rules.AddQuestValue(Quest::TrialOfAwakening, idx + 1);
    } else if (localBossMonsterIdx == 7 || localBossMonsterIdx == 8) {
      DestroyBossPicture();
      ui.field().HideBoss(localBossMonsterIdx);
    }
  } else if (stage == kTownStage) {
    // Tested before the tier is raised. Tier 4 sets the flag and becomes 5, and HideBattleResult
    // then announces class 5 / 5 = 1.
    if (common.WORLDRANK_TIER % 5 == 4) showWorldBossClassUp = true;
    common.WORLDRANK_TIER = WrapAdd(common.WORLDRANK_TIER, 1);
    common.WORLDRANK_TIME = ui.ddTime;
    // The score is built from the tier already raised above, not from the one just beaten.
    world().Get<QmSocial>().SendBoardWorldBoss(Balance::DDScore(common.WORLDRANK_TIER, ui.ddTime));
    DestroyBossPicture();
    ui.town().UpdateWorldBossUI();
  } else if (stage >= kFirstHuntStage && stage <= kLastHuntStage) {
    // Stages count from 1 and the lists from 0. Setting the mark to 1 rather than adding makes a
    // repeated win harmless to the count below.
    SetElement(slot.BOSS_HUNTER_QUEST, stage - 1, 1);
    if (stage <= 4) SetElement(slot.WORLDMAP_UNLOCK, stage - 1, true);
    // Counted after this win is marked, so the fifth different boss already brings up the hunter's
    // variant 3 instead of 2.
    const auto hunted = std::count_if(slot.BOSS_HUNTER_QUEST.begin(), slot.BOSS_HUNTER_QUEST.end(),
                                      [](int32_t v) { return v > 0; });
    ui.town().TogglePanelNPCHunter(true, hunted > 4 ? 3 : 2);
    ui.frame().CoolFXGold(false);
    BossRubies(1, 3);
  } else if (stage == kCrystalStage) {
    ui.town().TogglePanelNPCHunter(true, 5);
    ui.frame().CoolFXGold(false);
    BossRubies(1, 3);
  } else if (stage == kMurkholdStage) {
    ui.town().TogglePanelNPCHunter(true, 4);
    BossRubies(3, 6);
    MurkholdFloorRecord();
  }
}

// Floors below RANK_TIER have been beaten before and only compete with their own record; the other
// branch makes this floor the new highest. With RANK_TIER at 5, winning on floor 5 raises it to 6.
// Both branches open the next floor.
void BattlePart::MurkholdFloorRecord() {
  QmkCommon& common = world().Get<QmkCommon>();
  const int32_t d = ui.current_dd_difficulty;
  const int32_t t = ui.ddTime;
  if (d < common.RANK_TIER) {
    const int32_t record = ElementOr(common.MURKHOLD_TIMERECORD, d);
    // A stored 0 means no time yet, so any time replaces it; without that test no time could ever
    // beat 0.
    if (t < record || record == 0) SetElement(common.MURKHOLD_TIMERECORD, d, t);
    SetElement(common.MURKHOLD_OPEN, d + 1, true);
  } else {
    common.RANK_TIER = d + 1;
    // The best time is carried from floor to floor and only ever lowered here, so a slower win on
    // a new highest floor keeps the earlier time.
    if (t < common.RANK_TIME) common.RANK_TIME = t;
    SetElement(common.MURKHOLD_OPEN, d + 1, true);
    // A new highest floor takes the account's best time, which the dungeon ranking shows.
    SetElement(common.MURKHOLD_TIMERECORD, d, common.RANK_TIME);
  }
  // Indexed by the quest's current value, and the entry is the floor that completes that step: at
  // value 3 floor 9 is wanted, and 10 is passed on. The range test below keeps the index inside
  // the array.
  static constexpr int32_t kQuestFloors[7] = {0, 2, 4, 9, 14, 19, 24};
  const int32_t q = ElementOr(common.QUEST_LV, Quest::MurkholdConqueror);
  if (q >= 0 && q <= 6 && kQuestFloors[q] == d)
    ui.rules().AddQuestValue(Quest::MurkholdConqueror, d + 1);
}

// Spends slot.XP on as many levels as it covers, so one win can raise several. The loop works on
// the copies e and l; slot.LV and slot.XP are written only afterwards, and only if the level
// changed.
void BattlePart::LevelUpLoop() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  const int32_t charIdx = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX;
  int64_t e = slot.XP;
  int32_t l = slot.LV;
  // Level 0 (a character that has never won) asks for no experience: any gain passes it.
  while ((l <= 0 && e > 0) || Balance::CharacterXP_Manual(e, l) >= 1) {
    // The price is that of the level being left, so it must be subtracted before l goes up.
    e -= Balance::CharacterRequiredXPByLv(l);
    l += 1;
    common.CURSE = 0;
    ui.frame().LoadCharacterSprites();
    ui.frame().LoadCharProfileStat();
    ui.rules().AddQuestValue(Quest::PathOfGrowth, 1);
    // Base stats and learned skills are set for levels up to 99 only. Calling LearnAtLevel on each
    // pass means that a jump over several levels skips none of their skills.
    if (l <= 99) {
      slot.STRENGTH = Balance::PlayerSTR(world(), l);
      slot.DEXTERITY = Balance::PlayerDEX(world(), l);
      slot.INTELLIGENCE = Balance::PlayerINT(world(), l);
      slot.VITALITY = Balance::PlayerVIT(l);
      ui.skills().LearnAtLevel(l);
    }
  }
  if (l != slot.LV) {
    // Must be worked out before slot.LV is overwritten below, as it compares the old level with
    // the new one.
    const bool shownLevelRose = Balance::ShownLevel(l) != Balance::ShownLevel(slot.LV);
    SetElement(common.CHAR_LV, charIdx, l);
    slot.LV = l;
    slot.XP = e;
    // The loop refreshed the sheet while LV still held the old level, which past 99 left the
    // base stats below the old level's: refresh them for the level reached, as a stage start does.
    ui.frame().LoadCharProfileStat();
    // A level-up refills both HP and MP. The maxima are read after the stat refresh, and the
    // displays are set to full to match.
    slot.HP = slot.HPMAX_FINAL();
    slot.MP = static_cast<float>(slot.MPMAX_FINAL());
    SetHpDisplays(1);
    SetMpDisplays(1);
    ui.gearWork().UpdateCharacterStats();
    ui.ahl().showLevelUp();
    // The banner plays under the result panel; the toast above it says it plainly — unless the
    // level on show stays (a new character already reads as level 1 before its first win).
    if (shownLevelRose)
      ui.frame().TogglePanelToast(
          true,
          Format(LocalizationHelper::Localize(world(), "TogglePanelToast_LevelUp"),
                 Balance::ShownLevel(l)),
          2);
    sfx_->Play_SFX(SFX::EVENT2);
    // Tests the level finally reached, not those passed on the way; REVIEWCHECK keeps the question
    // from coming up a second time.
    if (l == 10 && !common.REVIEWCHECK) {
      ui.frame().TogglePanelAskReview(true);
      common.REVIEWCHECK = true;
    }
    ui.frame().EnableBloodSplatter(false);
    // The account's other characters share this figure, so a lower one levelling up must not pull
    // it down.
    common.RANK_LV = std::max(common.RANK_LV, slot.LV);
  }
  // Read after slot.LV is updated, so the stored fraction is progress within the new level: 50
  // left over of 200 required gives 0.25. The test avoids dividing by zero.
  const int64_t required = Balance::CharacterRequiredXP(world());
  if (required > 0)
    SetElement(common.CHAR_XP, charIdx, static_cast<float>(e) / static_cast<float>(required));
}

// Both outcomes end the combo. A world-boss defeat refills the character and closes the battle
// without taking gold, while any other defeat opens the game-over panel and costs a tenth of the
// gold.
void BattlePart::Defeat() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  common.combo = 0;
  UpdateCombo();
  if (characterAnim_) characterAnim_->SetTrigger("DoDie");
  if (WorldBossFight()) {
    slot.HP = slot.HPMAX_FINAL();
    slot.MP = static_cast<float>(slot.MPMAX_FINAL());
    SetHpDisplays(1);
    SetMpDisplays(1);
    TogglePanelBattle(false, true);
    DestroyBossPicture();
    // Back on the boss's panel, the player is told why, and that the price stays paid.
    ui.frame().TogglePanelToast(
        true, LocalizationHelper::Localize(world(), "TogglePanelToast_WorldBossDefeat"), 2.5f);
  } else {
    TogglePanelGameOver(true);
    // The loss is kept as a negative amount that AddGold can take directly, about -100 for 1000
    // gold. The label negates it again, and stays empty when nothing was lost.
    const int64_t lost = FloatToInt64(static_cast<float>(common.GOLD) * -0.1f);
    ui.rules().AddGold(lost);
    // The panel says what the fall cost.
    lblGameOverGold_->SetText(
        lost == 0 ? std::string()
                  : Format(LocalizationHelper::Localize(world(), "lblGameOverGold"), -lost));
    SetHpDisplays(0);
  }
  ui.isBattleOver = true;
}

// Scatters copies of a template from near the centre outwards and upwards. It is purely visual:
// callers add the coins or rubies themselves, and a null template simply shows nothing.
void BattlePart::CreateEffects(SceneObject* tmpl, int32_t count) {
  if (!tmpl) return;
  // Where the pieces fly is presentation only.
  Random& looks = engine().effectRandom();
  for (int32_t i = 0; i < count; ++i) {
    const Vec3 at{looks.RandFloat(-60, 60), looks.RandFloat(-20, 20), 0};
    SceneObject& piece = scene().Instantiate(*tmpl, at, effectLayer_);
    scene()
        .tweens()
        .Move(piece, {looks.RandFloat(-420, 420), looks.RandFloat(120, 360), 0}, 0.9)
        .SetEase(Ease::OutQuad);
  }
}

void BattlePart::LayOutBattleResult() {
  // The item row's height: the frame's bottom edge and the OK button move up by it.
  constexpr float kItemRow = 160;
  // Everything is computed from the stored original size and positions, so repeated calls do not
  // add up. Without the item row the frame loses 160 in height and its centre rises by 80, which
  // leaves the top edge where it was.
  const float lift = goBattleResultItem_->activeSelf() ? 0 : kItemRow;
  sprBattleResultFrame_->size = {resultFrameSize_.x, resultFrameSize_.y - lift};
  sprBattleResultFrame_->object().SetLocalPosition(resultFramePos_ + Vec3{0, lift * 0.5f, 0});
  goBattleResultOK_->SetLocalPosition(resultOKPos_ + Vec3{0, lift, 0});
}

// Opening the panel for a win also pays out the gold and any bonus, so it must happen once per
// victory. Closing it draws a new MonsterEncounterCurrentMax.
void BattlePart::TogglePanelBattleResult(bool flag, bool isWin) {
  if (!flag) {
    panelBattleResult_->SetActive(false);
    ui.statics().MonsterEncounterCurrentMax = world().random().RandFloat(0.55f, 1.0f);
    return;
  }
  panelBattleResult_->SetActive(true);
  ui.frame().TogglePanelShadow(true, PanelDepth::kBattleResult);
  if (!isWin) {
    lblBattleResultTitle_->SetText(
        LocalizationHelper::Localize(world(), "lblBattleResultTitleDefeat"));
    lblBattleResultGold_->SetText("-");
    lblBattleResultXP_->SetText("-");
    // A give-up wins nothing, so no item from an earlier victory may stay on show.
    goBattleResultItem_->SetActive(false);
    lblBattleResultItemName_->SetText("");
    LayOutBattleResult();
    return;
  }
  QmkCommon& common = world().Get<QmkCommon>();
  lblBattleResultTitle_->SetText(
      LocalizationHelper::Localize(world(), "lblBattleResultTitleVictory"));
  const int64_t g = Balance::GetGold_Hunt(world(), false);
  const int64_t x = Balance::CharacterRetrievedXP(world(), false);
  lblBattleResultGold_->SetText(Format("{0:N0}", g));
  CreateEffects(goCoin_, 10);
  // The full amount is credited at once; the counting started below only animates the label.
  ui.rules().AddGold(g);
  // A single roll decides the bonus, so a win brings at most one: 11 a ruby, 0 to 2 a gear ticket,
  // 15 a premium one.
  const int32_t a = world().random().RandInt(0, 40);
  if (a == 11) {
    CreateEffects(goRuby_, 1);
    ui.rules().AddRuby(1);
  } else if (a < 3) {
    // Victory has already counted this win, so the 49th can still give a ticket and the 50th
    // cannot. The premium ticket below ends after the 99th in the same way.
    if (common.HUNTING <= 49) {
      ui.frame().TogglePanelToast(
          true, LocalizationHelper::Localize(world(), "TogglePanelToast_Gear_Lottery"), 1.5f);
      ui.rules().AddGearTicket(1, 0);
    }
  } else if (a == 15) {
    if (common.HUNTING <= 99) {
      ui.frame().TogglePanelToast(
          true, LocalizationHelper::Localize(world(), "TogglePanelToast_Premium_Gear_Lottery"),
          1.5f);
      ui.rules().AddGearTicket(1, 1);
    }
  }
  // OK stays locked for 0.7 s, so a tap left over from the fight does not close the panel at once.
  btnBattleResultOK_->SetState(false);
  EnableInSeconds(btnBattleResultOK_, 0.7);
  ProcessVictoryGold(g, x);
  lblBattleResultXP_->SetText(Format("{0:N0}", x));
}

void BattlePart::ProcessVictoryGold(int64_t earnedGold, int64_t earnedXP) {
  panelBattleResult_->StartSequence(this->earnedGold(earnedGold, earnedXP));
}

Sequence BattlePart::earnedGold(int64_t earnedGold, int64_t earnedXP) {
  const float g = static_cast<float>(earnedGold);
  const float x = static_cast<float>(earnedXP);
  // Without this exit a zero amount would give a step of 0, and the loop below would never end.
  if (earnedGold <= 0) {
    lblBattleResultGold_->SetText("0");
    lblBattleResultXP_->SetText("0");
    co_return;
  }
  // Each step is 2% of the total. For 1000 gold the step is 20 and i runs from 0 to 1000, which
  // makes 51 passes of 0.045 s, about 2.3 s. Experience is paced by the gold, and std::min stops
  // both at their totals.
  const float sg = g * 0.02f, sx = x * 0.02f;
  float shownGold = 0, shownXP = 0, i = 0;
  while (g >= i) {
    shownGold = std::min(shownGold + sg, g);
    shownXP = std::min(shownXP + sx, x);
    lblBattleResultGold_->SetText(Format("{0:N0}", shownGold));
    lblBattleResultXP_->SetText(Format("{0:N0}", shownXP));
    co_await WaitSeconds(0.045);
    i += sg;
  }
}

void BattlePart::EnableInSeconds(Button* button, double delay) {
  // The callback keeps the bare pointer, so the button must still exist when the delay runs out.
  panelBattleResult_->Delay(delay, [button] { button->SetState(true); });
}

void BattlePart::TogglePanelBattleResultDO() {
  resultMotion_->Shutdown();
  if (!WorldBossFight()) ui.frame().FadeShadowOut();
}

void BattlePart::HideBattleResult() {
  ui.statics().MonsterRadarIndicator = 0;
  TogglePanelBattleResultDO();
  TogglePanelBattle(false, false);
  QmkCommon& common = world().Get<QmkCommon>();
  // Only one announcement is shown per closing. The early return leaves a pending event letter
  // flagged for the next time.
  if (showWorldBossClassUp) {
    showWorldBossClassUp = false;
    sfx_->Play_SFX(SFX::LEVEL_UP);
    ui.ahl().showWorldBossClassUp(common.WORLDRANK_TIER / 5);
    return;
  }
  // While EVENT_LETTER_ON is false the flag stays raised, so the letter is postponed rather than
  // lost.
  if (ui.showEventLetter && common.EVENT_LETTER_ON) {
    ui.showEventLetter = false;
    sfx_->Play_SFX(SFX::LEVEL_UP);
    const int32_t e = world().random().RandInt(0, 7);
    ui.ahl().showEventLetter(e);
    SetElement(common.EVENT_LETTER, e, true);
    ui.frame().CheckEventLetter();
  }
}

void BattlePart::AfterBattleReset() {
  // A world-boss fight leaves the battle flag as it is.
  if (!WorldBossFight()) ui.statics().SetBattleOn(false);
}

void BattlePart::TogglePanelGameOver(bool flag) {
  ui.statics().SetPanelOpen(flag);
  sfx_->Play_SFX(SFX::EVENT1);
  panelGameOver_->SetActive(flag);
  // Only opening touches the shadow; whoever closes the panel has to deal with it.
  if (flag) ui.frame().TogglePanelShadow(true, PanelDepth::kGameOver);
}

void BattlePart::BattleGiveup() {
  // The fight may have ended while the question was open; there is nothing left to give up.
  if (ui.isBattleOver) return;
  TogglePanelBattleResult(true, false);
  sfx_->Play_SFX(SFX::GOLD_SPEND);
  // Integer division drops the remainder: 1000 gold costs 100, 95 costs 9, and less than 10 costs
  // nothing. Unlike Defeat, giving up leaves the combo alone.
  ui.rules().AddGold(world().Get<QmkCommon>().GOLD / -10);
  ui.isBattleOver = true;
}

void BattlePart::TogglePanelBattleQuit(bool flag) { panelBattleQuit_->SetActive(flag); }

void BattlePart::SaveAccountThenSlot() {
  // The batch object lives to the end of the function, so both saves run inside it; it must stay
  // declared ahead of them.
  FileManager::SaveBatch batch(world());
  world().Get<QmkCommon>().Save();
  world().Get<QmkSlot>().Save();
}

}  // namespace mk
