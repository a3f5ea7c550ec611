/*
 * Runs the fight panel: it sets up both sides, fills their attack gauges, resolves their plain
 * attacks and handles the potion. Bind must come first, since the other methods use its pointers.
 * TickBattleGauges starts an attack when a gauge is full; the attack writes the new HP to QmkSlot
 * and then redraws it or ends the fight through Victory or Defeat. Gauges live in QmConstState,
 * potions and the combo in QmkCommon. Draws that decide a fight use world().random(), while draws
 * for looks use engine().effectRandom(), so changing a look does not shift the results.
 */
#include "field/battle_part.h"

#include <algorithm>
#include <string>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_detail.h"
#include "field/field_part.h"
#include "gear/set_effects.h"
#include "localization/localization_helper.h"
#include "progression/skill_tree_part.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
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

using battle_detail::Code;
using battle_detail::ElementOr;
using SC = QmConst::SKILL_CODE;
using SFX = SFX_TAG;

namespace {

// Where a boss's picture stands on the battle panel, in design units; the pictures of two bosses
// stand elsewhere to fit the panel.
constexpr Vec3 kBossPicturePlace{378, 0, 0};
// An exception to kBossPicturePlace; boss is an index into goBoss_.
struct BossPicturePlace {
  int32_t boss;
  Vec3 at;
};
constexpr BossPicturePlace kBossPicturesElsewhere[] = {{5, {644, 92, 0}}, {6, {378, -50, 0}}};

// A maximum of zero or less gives 0 instead of a division by zero. The result is not clamped, so a
// value above the maximum gives more than 1.
float Ratio(int64_t value, int64_t max) {
  return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

}  // namespace

// Looks up the fight's objects in the layout and keeps pointers to them. Labels passed to lang are
// registered under a text key and not kept in a member here.
void BattlePart::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelBattle_ = &bind.Object("panelBattle");
  panelBattleResult_ = &bind.Object("panelBattleResult");
  panelGameOver_ = &bind.Object("panelGameOver");
  panelBattleQuit_ = &bind.Object("panelBattleQuit");
  goBtnGiveup_ = &bind.Object("goBtnGiveup");
  goBossName_ = &bind.Object("goBossName");
  goBossBalloon_ = &bind.Object("goBossBalloon");
  goBattleResultItem_ = &bind.Object("goBattleResultItem");
  sprBattleResultFrame_ = &bind.Bind<Sprite>("Sprite BattleResult Frame");
  goBattleResultOK_ = &bind.Object("Sprite BattleResult OK");
  // The layout's own size and places, read before the fight code has moved or resized anything.
  resultFrameSize_ = sprBattleResultFrame_->size;
  resultFramePos_ = sprBattleResultFrame_->object().localPosition();
  resultOKPos_ = goBattleResultOK_->localPosition();
  goCursePopup_ = &bind.Object("goCursePopup");
  effectLayer_ = &bind.Object("Battle Result FX");
  goCrystal_ = &bind.Template("Crystal");
  goCoin_ = &bind.Template("goCoin");
  goRuby_ = &bind.Template("goRuby");
  // Names count from 0, so the number in the name is the boss index that UpdateBattleUI receives.
  for (size_t k = 0; k < goBoss_.size(); ++k)
    goBoss_[k] = &bind.Template("goBoss[" + std::to_string(k) + "]");
  goCharacter = &bind.Object("goCharacter");
  goMonster = &bind.Object("goMonster");
  // Either animator may be missing, so the code checks these pointers before it sets a trigger.
  characterAnim_ = goCharacter->GetComponent<Animator>();
  monsterAnim_ = goMonster->GetComponent<Animator>();
  sprBattleCharacter_ = &bind.Bind<Sprite>("Sprite Battle Character");

  resultMotion_ = &bind.Bind<DtMove>("panelBattleResult");
  // The callback captures this, so the motion must not run it after this part is gone.
  resultMotion_->hideOperation = [this] { TogglePanelBattleResult(false, true); };

  ui2dMonster_ = &bind.Bind<Sprite>("ui2dMonster");
  sprMonsterHP_ = &bind.Bind<Sprite>("sprMonsterHP");
  lblMonsterHP_ = &bind.Bind<Label>("lblMonsterHP");
  sprCharacterHP_ = &bind.Bind<Sprite>("sprCharacterHP");
  sprCharacterMP_ = &bind.Bind<Sprite>("sprCharacterMP");
  lblCharacterHP_ = &bind.Bind<Label>("lblCharacterHP");
  lblCharacterMP_ = &bind.Bind<Label>("lblCharacterMP");
  sprPlayerAP_ = &bind.Bind<Sprite>("sprBattlePlayerAP");
  sprMonsterAP_ = &bind.Bind<Sprite>("sprBattleMonsterAP");
  lblBattleCharLv_ = &bind.Bind<Label>("lblBattleCharLv");
  lblBattleLv_ = &bind.Bind<Label>("lblBattleLv");
  sprBattleBackground_ = &bind.Bind<Sprite>("sprBattleBackground");
  lblBattlePlayerBuff_ = &bind.Bind<Label>("lblBattlePlayerBuff");
  sprBattleBuffBack_ = &bind.Bind<Sprite>("Sprite Battle Buff Back");
  // The card's resting place. TogglePanelBattle computes each new position from it and not from
  // the current one, so the card does not drift from fight to fight.
  buffBackAt_ = sprBattleBuffBack_->object().localPosition();
  lblBattleMonsterBuff_ = &bind.Bind<Label>("lblBattleMonsterBuff");
  lblBattlePotion_ = &bind.Bind<Label>("lblBattlePotion");
  lblCombo_ = &Binder(scene(), StageFrame::kLayout).Bind<Label>("lblCombo");  // the HUD's
  static constexpr const char* kLetters[4] = {"A", "B", "C", "D"};
  // Icons and covers have five entries but there are four skill buttons. Button j belongs to cover
  // j + 1, a shift that SetBattleSkillButton makes.
  for (size_t k = 0; k < 5; ++k) {
    const std::string n = "[" + std::to_string(k) + "]";
    sprSkillInBattle_[k] = &bind.Bind<Sprite>("sprSkillInBattle" + n);
    sprSkillCoverInBattle_[k] = &bind.Bind<Sprite>("sprSkillCoverInBattle" + n);
  }
  for (size_t j = 0; j < 4; ++j) {
    // Buttons are lettered while the text keys count from 1: j = 0 is button A with key
    // lblBattleSkill1.
    btnSkillInBattle_[j] = &bind.Bind<Button>(std::string("Sprite Battle Skill ") + kLetters[j]);
    lblSkillManaInBattle_[j] = &bind.Bind<Label>("lblSkillManaInBattle[" + std::to_string(j) + "]");
    lang.AddLabel("lblBattleSkill" + std::to_string(j + 1),
                  bind.Bind<Label>(std::string("Label Battle Skill ") + kLetters[j]));
  }
  lang.AddLabel("lblBattleSkill5", bind.Bind<Label>("Label Battle Potion"));
  lang.AddLabel("lblBattleGiveUp", bind.Bind<Label>("Label Battle Giveup"));

  lblBattleResultTitle_ = &bind.Bind<Label>("lblBattleResultTitle");
  lblBattleResultGold_ = &bind.Bind<Label>("lblBattleResultGold");
  lblBattleResultXP_ = &bind.Bind<Label>("lblBattleResultXP");
  sprBattleResultItemIcon_ = &bind.Bind<Sprite>("sprBattleResultItemIcon");
  sprBattleResultItemClass_ = &bind.Bind<Sprite>("sprBattleResultItemClass");
  lblBattleResultItemName_ = &bind.Bind<Label>("lblBattleResultItemName");
  btnBattleResultOK_ = &bind.Bind<Button>("Sprite BattleResult OK");
  lang.AddLabel("lblBattleResultGold", bind.Bind<Label>("Label BattleResult Gold Caption"));
  lang.AddLabel("lblBattleResultXP", bind.Bind<Label>("Label BattleResult XP Caption"));
  lang.AddLabel("lblBattleResultItem", bind.Bind<Label>("Label BattleResult Item Caption"));
  lang.AddLabel("lblBattleResultOK", bind.Bind<Label>("Label BattleResult OK"));

  lang.AddLabel("lblGameOverYou", bind.Bind<Label>("Label GameOver You"));
  lang.AddLabel("lblGameOverDied", bind.Bind<Label>("Label GameOver Died"));
  lang.AddLabel("lblGameOverNote", bind.Bind<Label>("Label GameOver Note"));
  lblGameOverGold_ = &bind.Bind<Label>("Label GameOver Gold");
  lang.AddLabel("lblGameOverConfirm", bind.Bind<Label>("Label GameOver Confirm"));
  lang.AddLabel("lblGiveUpNote", bind.Bind<Label>("Label BattleQuit Note"));
  lang.AddLabel("lblGiveUpNoteII", bind.Bind<Label>("Label BattleQuit NoteII"));
  lang.AddLabel("lblGiveUpCancel", bind.Bind<Label>("Label BattleQuit Cancel"));
  lang.AddLabel("lblGiveUpOK", bind.Bind<Label>("Label BattleQuit OK"));
  lang.AddLabel("lblCurseNote", bind.Bind<Label>("Label Curse Note"));
  lang.AddLabel("lblCurseNoteII", bind.Bind<Label>("Label Curse NoteII"));

  state_ = &world().Get<QmConstState>();
  sfx_ = &ScenePlaySFX::Of(scene());
  bgm_ = &SceneStage1BGM::Of(scene());
}

// The handlers capture nothing and get the part as an argument, so one constant table serves every
// BattlePart.
std::span<const Tap<BattlePart>> BattlePart::Taps() {
  static constexpr Tap<BattlePart> kTaps[] = {
      {"Sprite Battle Skill A", kOwnSound, [](BattlePart& b) { b.CastSkill(1); }},
      {"Sprite Battle Skill B", kOwnSound, [](BattlePart& b) { b.CastSkill(2); }},
      {"Sprite Battle Skill C", kOwnSound, [](BattlePart& b) { b.CastSkill(3); }},
      {"Sprite Battle Skill D", kOwnSound, [](BattlePart& b) { b.CastSkill(4); }},
      {"Sprite Battle Potion", kOwnSound, [](BattlePart& b) { b.UsePotion(); }},
      {"Sprite Battle Giveup", kOwnSound, [](BattlePart& b) { b.TogglePanelBattleQuit(true); }},
      {"Sprite BattleQuitCancel", kOwnSound, [](BattlePart& b) { b.TogglePanelBattleQuit(false); }},
      {"Sprite BattleQuitOK", kOwnSound,
       [](BattlePart& b) {
         // The question is closed before the fight is given up.
         b.TogglePanelBattleQuit(false);
         b.BattleGiveup();
       }},
      {"Sprite BattleResult OK", kOwnSound,
       [](BattlePart& b) {
         b.ui.frame().TogglePanelShadow(false, PanelDepth::kBattleResult);
         b.HideBattleResult();
         b.AfterBattleReset();
         // Saving comes last, so that it stores the state AfterBattleReset leaves behind.
         b.SaveAccountThenSlot();
       }},
      {"Sprite GameOver Confirm", kOwnSound,
       [](BattlePart& b) { b.world().Get<QmSceneManager>().LoadSceneStage(kTownStage, false); }},
  };
  return kTaps;
}

void BattlePart::ListTaps(std::vector<TapTable>& tables) {
  // Static, like the table in Taps, so an entry may go on referring to both after this call
  // returns.
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

int32_t BattlePart::Stage() const { return ui.current_stage_idx; }

bool BattlePart::WorldBossFight() { return ui.town().IsWorldBossFight(); }

// Clearing the pointer makes a second call harmless and sends BattleMonsterAttack back to the
// ordinary monster's animator once no boss fight is on.
void BattlePart::DestroyBossPicture() {
  if (currentGOBoss) currentGOBoss->Destroy();
  currentGOBoss = nullptr;
}

void BattlePart::UpdateBattleUI(bool isBossMonster, int32_t bossIdx) {
  QmkSlot& slot = world().Get<QmkSlot>();
  const int32_t stage = Stage();
  // A boss picture left from an earlier fight would stand behind this monster.
  DestroyBossPicture();
  isLocalBossMonster = isBossMonster;
  if (isBossMonster) {
    // Written for bosses only. In other fights it keeps its old value, so it means something only
    // while isLocalBossMonster is true.
    localBossMonsterIdx = bossIdx;
    // An index outside goBoss_ still makes a boss fight, just without a picture.
    if (bossIdx >= 0 && static_cast<size_t>(bossIdx) < goBoss_.size()) {
      Vec3 at = kBossPicturePlace;
      for (const BossPicturePlace& p : kBossPicturesElsewhere)
        if (p.boss == bossIdx) at = p.at;
      currentGOBoss =
          &scene().Instantiate(*goBoss_[static_cast<size_t>(bossIdx)], at, panelBattle_);
    }
  }

  // Stages 1 to 9 use backgrounds 0 to 8 and other stages use 0. A boss fight uses 6 on each
  // stage, which is also the background of stage 7.
  size_t bg = stage >= 1 && stage <= 9 ? static_cast<size_t>(stage - 1) : 0;
  if (isBossMonster) bg = 6;
  sprBattleBackground_->spriteName = std::string(QmConst::BattleBG[bg]);

  lblBattleCharLv_->SetText("Lv." + std::to_string(Balance::ShownLevel(slot.LV)));
  lblBattleLv_->SetText("Lv." + std::to_string(slot.MobLV));

  // The cases below replace one another and do not add up: each starts again from base, so the
  // last one that applies wins. The difficulty factor counts only when none of them does.
  const int64_t base = Balance::MonsterHP(world(), slot.MobLV);
  int64_t hp = FloatToInt64(slot.DIFF_STAT_MOB_HP * static_cast<float>(base));
  if (stage >= kAct2Stage) hp = WrapMul64(4, base);
  if (WorldBossFight()) hp = WrapMul64(17, base);
  if (stage == kArmendisStage) hp = WrapMul64(25, base);
  // Applied on top of whichever case won: on stage 2, an HP of 1000 becomes 1000 * 6 + 1350 * 2 =
  // 8700.
  if (isBossMonster) hp = WrapAdd64(WrapMul64(hp, 6), WrapMul64(1350, stage));
  slot.MobHPMAX = hp;
  slot.MobHP = hp;

  state_->BattleMonsterAPMax = Balance::Get_BattleMonsterAPMAX(slot.MobLV);
  // Starting below zero delays the monster's first strike by 20 ticks; TickBattleGauges returns
  // the gauge to the same value after each strike.
  state_->BattleMonsterAP = -20;

  slot.MobTarget = Balance::GetMob_Target(world(), slot.MobLV, isBossMonster);
  slot.MobDodge = Balance::GetMob_Dodge(world(), slot.MobLV, isBossMonster);
  slot.MobResist = Balance::GetMob_Resist(world(), slot.MobLV, isBossMonster);

  lblMonsterHP_->SetText(Format("{0:N0} / {1:N0}", slot.MobHP, slot.MobHPMAX));
  sprMonsterHP_->SetFill(1);
}

// Opens or closes the fight panel. Opening refills the character's gauge, both buff lists, the
// skill buttons and the bars; closing only undoes the switches and returns early.
void BattlePart::TogglePanelBattle(bool flag, bool isBossMonster) {
  if (!flag) {
    // A world boss fight leaves the joystick and IsBattleOn alone, here and when the panel opens,
    // so the two branches must keep the same condition.
    if (!WorldBossFight()) {
      ui.frame().EnableJoystick(true);
      ui.IsBattleOn = false;
    }
    bgm_->Play_BGM(BGM_TAG::BGM, 0.5f);
    panelBattle_->SetActive(false);
    ui.ahl().ClearDamageNumbers();
    // The town has no streak to follow between its fights: the count goes with the fight.
    if (ui.current_stage_idx == kTownStage) lblCombo_->object().SetActive(false);
    return;
  }
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  if (!WorldBossFight()) {
    ui.frame().EnableJoystick(false);
    ui.IsBattleOn = true;
  }
  // A boss fight cannot be given up, so its button is hidden.
  goBtnGiveup_->SetActive(!isBossMonster);
  ui.field().EnableBossName(false);
  ui.field().EnableBossBalloon(false);

  // With a maximum of 200, a speed of 5 starts the gauge at 0, a speed of 3.5 at 60 and a speed of
  // 2 at 100.
  state_->BattlePlayerAPMax = Balance::Get_BattlePlayerAPMAX(world());
  const float speed = slot.ATTACK_SPEED_FINAL();
  // Slower characters get a head start; the fastest start empty.
  if (speed > 4.9f)
    state_->BattlePlayerAP = 0;
  else
    state_->BattlePlayerAP = state_->BattlePlayerAPMax * (speed > 3.0f ? 0.3f : 0.5f);

  World& w = world();
  // The localized text is itself the format. The card's height below is found by counting line
  // breaks, so each text has to bring its own.
  auto line = [&w](std::string& out, const char* key, float value) {
    out += Format(LocalizationHelper::Localize(w, key), value);
  };
  std::string buffs;
  // Ruby levels weigh more than gold ones in the lines below: at index 3, gold 2 and ruby 1 show 2
  // * 0.1 + 1 * 0.3 = 0.5.
  const int32_t g3 = ElementOr(common.GoldResearchLv, 3), r3 = ElementOr(common.RubyResearchLv, 3);
  const int32_t g4 = ElementOr(common.GoldResearchLv, 4), r4 = ElementOr(common.RubyResearchLv, 4);
  const int32_t g5 = ElementOr(common.GoldResearchLv, 5), r5 = ElementOr(common.RubyResearchLv, 5);
  // Buffs kept as fractions are shown as percentages, so 0.25 reads as 25. A buff of zero gets no
  // line.
  if (const float v = Balance::GetTotalBuff_ATK(w); v > 0)
    line(buffs, "playerBuff_ExtraDamage", v * 100);
  if (const float v = Balance::GetTotalBuff_Gold(w); v > 0)
    line(buffs, "playerBuff_GoldBoost", v * 100);
  if (const float v = Balance::GetTotalBuff_XP(w); v > 0)
    line(buffs, "playerBuff_EXPBoost", v * 100);
  if (common.BUFF_SHOP_HPMAX_BOOST > 0)
    line(buffs, "playerBuff_ExtraHP", common.BUFF_SHOP_HPMAX_BOOST * 100);
  if (g3 + r3 > 0)
    line(buffs, "playerBuff_EnemyHP",
         static_cast<float>(g3) * 0.1f + static_cast<float>(r3) * 0.3f);
  if (g4 + r4 > 0)
    line(buffs, "playerBuff_ArtifactDrop", static_cast<float>(g4) * 0.3f + static_cast<float>(r4));
  if (g5 + r5 > 0)
    line(buffs, "playerBuff_ReduceMagic", static_cast<float>(g5) * 0.3f + static_cast<float>(r5));
  if (const float v = slot.LUCK_FINAL(); v > 0) line(buffs, "playerBuff_Luck", v * 100);
  // The figure shown is the buff plus 15, but the test is on the buff alone, so without a buff
  // there is no line.
  if (const float v = Balance::GetTotalBuff_CLK(w); v > 0)
    line(buffs, "playerBuff_GameSpeed", v + 15);
  if (const float v = Balance::GetTotalBuff_MATRATE(w); v > 0)
    line(buffs, "playerBuff_Materialx2", v);
  // A dark card behind the list, as tall as its lines: the sky behind it is bright.
  const auto lines = std::count(buffs.begin(), buffs.end(), '\n');
  if (sprBattleBuffBack_) {
    sprBattleBuffBack_->object().SetActive(lines > 0);
    const float height = static_cast<float>(lines) * kBuffLineHeight + 20;
    sprBattleBuffBack_->size.y = height;
    // Taking off half the height keeps the top edge 10 above buffBackAt_.y while the card grows
    // downward: a height of 120 puts the centre at y - 50.
    sprBattleBuffBack_->object().SetLocalPosition(
        {buffBackAt_.x, buffBackAt_.y + 10 - height * 0.5f, buffBackAt_.z});
  }
  lblBattlePlayerBuff_->SetText(std::move(buffs));

  std::string mob;
  if (slot.MobResist >= 1)
    mob += Format(LocalizationHelper::Localize(w, "monsterBuff_ResistMagic"), slot.MobResist);
  if (ui.mobDEF > 0) mob += Format(LocalizationHelper::Localize(w, "monsterBuff_Armor"), ui.mobDEF);
  lblBattleMonsterBuff_->SetText(std::move(mob));

  lblBattlePotion_->SetText(std::to_string(common.POTION));
  ui.statics().SetBattleOn(true);
  // Restores the full size in case the picture was last set to EMPTY.
  ApplyMonsterSpriteSize(static_cast<int32_t>(QmConst::MonsterSize::NORMAL));

  // Which battle theme plays is presentation, so it does not draw from the rules' random.
  const int32_t theme = engine().effectRandom().RandInt(1, 5);
  // RandInt leaves out its upper bound, as the six-entry tables in ApplyHitFX also require, so the
  // theme is 1 to 4.
  bgm_->Play_BGM(static_cast<BGM_TAG>(theme), 0.5f);

  ui.skills().RefreshBattleSkills();
  // The battle figure wears what the walking character wears (a rented skin, a curse, the
  // awakened look), facing the monster.
  const size_t look = static_cast<size_t>(ui.frame().CharacterLookIndex());
  sprBattleCharacter_->spriteName = std::string(QmConst::ResCharAnimController[look]) + "_right_0";
  if (characterAnim_) characterAnim_->SetTrigger("DoReset");
  UpdateCharacterHP();
  UpdateCharacterMP();
  lblCombo_->object().SetActive(true);
  UpdateCombo();

  ui.field().DoNewBattle();
  // Shown only after the texts, bars and DoNewBattle are done, so the panel does not appear with
  // the last fight's values.
  panelBattle_->SetActive(true);
  TellHowToChooseSkills(slot);
}

void BattlePart::TellHowToChooseSkills(const QmkSlot& slot) {
  // Once per device: a character that fights with no skill chosen learns where to choose them.
  Preferences& stored = world().prefs();
  // The town's only fight is the world boss, whose panel has its own say.
  if (Stage() == kTownStage || stored.GetInt(kSkillTipKey, 0) != 0) return;
  // Entries 1 to 4 match the numbers that the skill buttons pass to CastSkill. Entry 0 is not
  // looked at, and a shorter array is simply read to its end.
  for (size_t g = 1; g < slot.SELECTED_SKILL_IDX.size() && g < 5; ++g)
    if (slot.SELECTED_SKILL_IDX[g] != 0) return;
  // Stored only when the tip is really shown, so a character with skills chosen does not use it
  // up.
  stored.SetInt(kSkillTipKey, 1);
  ui.frame().TogglePanelToast(
      true, LocalizationHelper::Localize(world(), "TogglePanelToast_ChooseSkills"), 3);
}

// One step of the fight: both gauges rise by 1, and a full one triggers its owner's attack. The
// character goes first.
void BattlePart::TickBattleGauges() {
  QmConstState& st = *state_;
  // The value from before the step is compared, so with a maximum of 100 a gauge at 0 leads to an
  // attack on the 101st tick.
  const float player = st.BattlePlayerAP;
  st.BattlePlayerAP += 1;
  if (player >= st.BattlePlayerAPMax) {
    // Reset before the attack, so a value that the attack itself sets is not overwritten.
    st.BattlePlayerAP = 0;
    BattlePlayerAttack();
  }
  // The monster strikes in the same tick even when the character has just won.
  const float monster = st.BattleMonsterAP;
  st.BattleMonsterAP += 1;
  if (monster >= st.BattleMonsterAPMax) {
    st.BattleMonsterAP = -20;
    BattleMonsterAttack();
  }
  if (st.BattlePlayerAPMax > 0) sprPlayerAP_->SetFill(st.BattlePlayerAP / st.BattlePlayerAPMax);
  // The monster's gauge starts at -20; the bar shows the whole way from there.
  const float span = st.BattleMonsterAPMax + 20;
  // With a maximum of 80 the span is 100, so a gauge at 30 fills the bar to (30 + 20) / 100 = 0.5.
  if (span > 0) sprMonsterAP_->SetFill((st.BattleMonsterAP + 20) / span);
}

// Resolves one plain attack: bonuses raise the attack value, defence turns it into damage, then
// come the dodge, the critical or special effect, and the loss of HP. Several draws are made only
// when the tests before them pass, so reordering conditions changes the random sequence and with
// it the later results for the same seed.
void BattlePart::BattlePlayerAttack() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  Random& random = world().random();
  if (characterAnim_) characterAnim_->SetTrigger("DoAttack");

  const int32_t a = slot.ATK_FINAL();
  int64_t c = a;
  const int32_t t = common.WORLDRANK_TIER % 5;
  // A hell bonus applies when its rate is below the draw.
  if ((isLocalBossMonster || t >= 2) && slot.HellRateBoss > 0 &&
      slot.HellRateBoss < random.RandInt(0, 100))
    c = WrapAdd64(
        c, FloatToInt64(static_cast<float>(slot.HellDmgBoss) * 0.01f * static_cast<float>(a)));
  // This bonus and the next take their share of c, which already holds the earlier ones, so they
  // compound: an attack of 1000 with 20 percent from the boss bonus is 1200, and 10 percent here
  // adds 120.
  if ((t == 1 || ui.lastZoneLv > 3) && slot.HellRateTrans > 0 &&
      slot.HellRateTrans < random.RandInt(0, 100))
    c = WrapAdd64(
        c, FloatToInt64(static_cast<float>(slot.HellDmgTrans) * 0.01f * static_cast<float>(c)));
  // Not the opposite of the test above: with t at 1 and lastZoneLv at 3 or less, both bonuses can
  // apply.
  if ((t == 0 || ui.lastZoneLv <= 3) && slot.HellRateGeneral > 0 &&
      slot.HellRateGeneral < random.RandInt(0, 100))
    c = WrapAdd64(
        c, FloatToInt64(static_cast<float>(slot.HellDmgGeneral) * 0.01f * static_cast<float>(c)));

  // This character's hits are weighed against the monster's magic resistance, the others' against
  // its armour.
  const bool noble = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX == 3;
  int64_t damage = noble ? Balance::GetDamageMagic(world(), c, slot.MobResist)
                         : Balance::GetDamage(world(), c, FloatToInt64(ui.mobDEF));

  // The draw runs from 0 to 1000, so dodge counts in about thousandths: 150 against a target value
  // of 50 leaves 100, which beats the draws 0 to 99. At 0 the attack cannot be dodged.
  const float dodge = std::max(static_cast<float>(slot.MobDodge) - slot.TARGET_FINAL(), 0.0f);
  if (dodge > static_cast<float>(random.RandInt(0, 1001))) damage = 0;

  int32_t style = 0;
  // The rate is capped at 50 against a draw of 0 to 99, so at most half of the attacks are
  // critical. A dodged attack comes through here too, but a percentage of 0 damage adds nothing.
  if (std::min(slot.CRITRATE_FINAL(), 50.0f) > static_cast<float>(random.RandInt(0, 100))) {
    const SetCriticalBonus set = SetCriticalBonusOf(slot.SET_COUNT);
    ApplyHitFX(kHitMonster, Code(set.effect));
    // The sum is a percentage added to the damage: 200 damage with a sum of 150 gains 300 and
    // becomes 500.
    damage += FloatToInt32((static_cast<float>(set.bonus) + slot.CRITDMG_FINAL()) *
                           static_cast<float>(damage) / 100.0f);
    style = 4;
  } else {
    // One draw decides both the life drain and the special effect, so a draw of 5 can trigger both
    // in the same attack.
    const int32_t h = random.RandInt(0, 100);
    if (h <= 29 && slot.EQUIP_ATTR_BLOODSUCK > 0) {
      ApplyHitFX(kHitMonster, Code(SC::COMBO3));
      // The attribute counts in thousandths of the damage: 50 with 2000 damage heals 100. The next
      // line cuts the result to the maximum HP.
      slot.HP = WrapAdd64(
          slot.HP, FloatToInt64(slot.EQUIP_ATTR_BLOODSUCK * static_cast<float>(damage) * 0.001f));
      slot.HP = std::min(slot.HP, slot.HPMAX_FINAL());
      UpdateCharacterHP();
    }
    // A code of -1 means that no special effect was drawn, and the plain hit is shown instead.
    int32_t code = -1;
    float p = 0;
    if (h <= 9 && slot.EQUIP_ATTR_SPECIAL1 > 0) {
      code = Code(SC::ROCK2), p = slot.EQUIP_ATTR_SPECIAL1;
    } else if (h >= 10 && h <= 19 && slot.EQUIP_ATTR_SPECIAL2 > 0) {
      code = Code(SC::ROCK3), p = slot.EQUIP_ATTR_SPECIAL2;
    } else if (h >= 20 && h <= 29 && slot.EQUIP_ATTR_SPECIAL3 > 0) {
      code = Code(SC::ROCK4), p = slot.EQUIP_ATTR_SPECIAL3;
    }
    if (code >= 0) {
      ApplyHitFX(kHitMonster, code);
      // p is a percentage: 30 with 500 damage adds 150.
      damage += FloatToInt32(p * static_cast<float>(damage) * 0.01f);
      style = 6;
    } else {
      ApplyHitFX(kHitMonster, Code(SC::NORMAL1));
    }
  }
  // Shows the full damage, which may be more than the HP the monster has left.
  ui.ahl().showDMG_MonsterGot(damage, style);

  // The subtraction saturates and the result stops at 0, so the stored HP is never negative.
  slot.MobHP = std::max<int64_t>(SatSub64(slot.MobHP, damage), 0);
  if (slot.MobHP > 0 && slot.MobHPMAX > 0)
    UpdateMonsterHP();
  else
    Victory(false, -1);
}

// The monster's counterpart to BattlePlayerAttack. It has no special effects, and its critical
// rate depends only on its level.
void BattlePart::BattleMonsterAttack() {
  QmkSlot& slot = world().Get<QmkSlot>();
  Random& random = world().random();
  if (isLocalBossMonster && currentGOBoss) {
    if (auto* anim = currentGOBoss->GetComponent<Animator>()) anim->SetTrigger("DoAttack");
  } else if (monsterAnim_) {
    monsterAnim_->SetTrigger("DoAction");
  }
  const int64_t def = slot.DEF_FINAL();
  const int64_t atk = Balance::MonsterATK(slot.MobLV);
  // Before kAct2Stage the difficulty scales the attack; from there on it is a flat four times the
  // base.
  int64_t b = Stage() < kAct2Stage ? FloatToInt64(slot.DIFF_STAT_MOB_ATK * static_cast<float>(atk))
                                   : WrapMul64(4, atk);
  if (isLocalBossMonster && localBossMonsterIdx <= 6)
    b = FloatToInt64(static_cast<float>(b) * 1.7f);
  // Starts again from atk, so the stage and boss factors above are dropped.
  if (WorldBossFight()) b = FloatToInt64(static_cast<float>(atk) * 3.5f);

  int64_t d = Balance::GetDamage(world(), b, def);
  int32_t style = 0;
  Random& looks = engine().effectRandom();
  // Counts in about thousandths, like the dodge in BattlePlayerAttack, here lowered by the
  // monster's target value.
  const float dodge = std::max(slot.DODGE_FINAL() - static_cast<float>(slot.MobTarget), 0.0f);
  if (dodge > static_cast<float>(random.RandInt(0, 1001))) {
    d = 0;
    // The draw is 0 or 1, so the damage number gets style 5 or 0 with equal chance.
    style = looks.RandInt(0, 2) == 0 ? 5 : 0;
  } else {
    // The whole tens of the level count double, up to 20: level 57 gives m = 10. That is the
    // critical chance against a draw of 0 to 100, and it also sets the extra damage p, here 50 to
    // 89 percent.
    const int32_t m = slot.MobLV < 110 ? (slot.MobLV / 10) * 2 : 20;
    const int32_t p = random.RandInt(2 * m + 30, 2 * m + 70);
    if (static_cast<int32_t>(m) > random.RandInt(0, 101)) {
      ApplyHitFX(kHitPlayer, Code(SC::CRITICAL));
      // A damage of 200 with p = 60 becomes 200 * 60 / 100 + 200 = 320.
      d = WrapAdd64(WrapMul64(d, p) / 100, d);
      style = 4;
    } else {
      ApplyHitFX(kHitPlayer, Code(SC::NORMAL1));
      style = looks.RandInt(0, 2) == 0 ? 5 : 0;
    }
  }
  ui.ahl().showDMG_CharacterGot(d, style);

  slot.HP = std::max<int64_t>(SatSub64(slot.HP, d), 0);
  const float r = Ratio(slot.HP, slot.HPMAX_FINAL());
  // Called on every attack, so the splatter also goes off again once HP is back above 15 percent.
  ui.frame().EnableBloodSplatter(r <= 0.15f);
  if (r <= 0)
    Defeat();
  else
    UpdateCharacterHP();
}

// Shows a hit and plays its sound. For the player only zero or non-zero matters; for the monster
// the code picks the effect. The range tests depend on the order of SKILL_CODE, so a value added
// inside one of the ranges is treated as part of it.
void BattlePart::ApplyHitFX(int32_t target, int32_t code) {
  static constexpr SC kPlain[6] = {SC::NORMAL1, SC::NORMAL2, SC::NORMAL3,
                                   SC::NORMAL4, SC::FIRE,    SC::ICE};
  static constexpr SFX kPlainSound[6] = {SFX::HIT1, SFX::HIT2, SFX::HIT3,
                                         SFX::HIT4, SFX::HIT5, SFX::HIT6};
  Ahl& ahl = ui.ahl();
  auto plain = [&](bool onPlayer) {
    // Which of the plain looks is shown is presentation only.
    const auto i = static_cast<size_t>(engine().effectRandom().RandInt(0, 6));
    // One index picks both the look and the sound, so the two tables must stay in step.
    if (onPlayer)
      ahl.showFX_CharacterGot(Code(kPlain[i]));
    else
      ahl.showFX_MonsterGot(Code(kPlain[i]));
    sfx_->Play_SFX(kPlainSound[i]);
  };
  if (target == kHitPlayer) {
    if (code != 0) {
      ahl.showFX_CharacterGot(Code(SC::COMBO2));
      sfx_->Play_SFX(SFX::HIT_RED);
    } else {
      plain(true);
    }
    return;
  }
  if (code == Code(SC::CRITICAL)) {
    ahl.showFX_MonsterGot(Code(SC::COMBO1));
    sfx_->Play_SFX(SFX::HIT_RED);
  } else if (code >= Code(SC::BLUE1) && code <= Code(SC::RED4)) {
    ahl.showFX_MonsterGot(code);
  } else if (code >= Code(SC::ROCK2) && code <= Code(SC::ROCK4)) {
    ahl.showFX_MonsterGot(code);
    sfx_->Play_SFX(SFX::HIT_RED);
  } else if (code == Code(SC::COMBO3)) {
    ahl.showFX_MonsterGot(code);
    sfx_->Play_SFX(SFX::EQUIP_MIXER_SHORT);
  } else if (code >= Code(SC::SET1_1) && code <= Code(SC::SET6_2)) {
    ahl.showFX_MonsterGot_SET(code);
  } else if (code != Code(SC::DODGE)) {
    plain(false);
  }
}

// The bar uses the ratio passed in, but the label reads the slot, so the new HP must be stored
// before the call.
void BattlePart::SetHpDisplays(float ratio) {
  sprCharacterHP_->SetFill(ratio);
  const QmkSlot& slot = world().Get<QmkSlot>();
  lblCharacterHP_->SetText(Format("{0:N0} / {1:N0}", slot.HP, slot.HPMAX_FINAL()));
  ui.frame().UpdateHudBars();
}

void BattlePart::UpdateCharacterHP() {
  const QmkSlot& slot = world().Get<QmkSlot>();
  SetHpDisplays(Ratio(slot.HP, slot.HPMAX_FINAL()));
}

void BattlePart::SetMpDisplays(float ratio) {
  sprCharacterMP_->SetFill(ratio);
  const QmkSlot& slot = world().Get<QmkSlot>();
  lblCharacterMP_->SetText(Format("{0:N0} / {1:N0}", slot.MP, slot.MPMAX_FINAL()));
  ui.frame().UpdateHudBars();
}

// Also cuts the stored MP down to its maximum. The ratio uses the value from before the cut: 120
// of 100 gives 1.2, which SetFill limits to 1.
void BattlePart::UpdateCharacterMP() {
  QmkSlot& slot = world().Get<QmkSlot>();
  const float before = slot.MP;
  const int64_t max = slot.MPMAX_FINAL();
  slot.MP = std::min(slot.MP, static_cast<float>(max));
  SetMpDisplays(max > 0 ? before / static_cast<float>(max) : 0.0f);
}

void BattlePart::UpdateMonsterHP() {
  const QmkSlot& slot = world().Get<QmkSlot>();
  sprMonsterHP_->SetFill(Ratio(slot.MobHP, slot.MobHPMAX));
  lblMonsterHP_->SetText(Format("{0:N0} / {1:N0}", slot.MobHP, slot.MobHPMAX));
}

// A combo of 0 clears the text instead of showing a zero.
void BattlePart::UpdateCombo() {
  const int64_t combo = world().Get<QmkCommon>().combo;
  lblCombo_->SetText(combo == 0 ? std::string() : Format("[ff6a00]{0:N0} [ffffff]COMBO", combo));
}

// Any other size value leaves the picture as it is.
void BattlePart::ApplyMonsterSpriteSize(int32_t size) {
  if (size == static_cast<int32_t>(QmConst::MonsterSize::NORMAL)) ui2dMonster_->size = {385, 319};
  if (size == static_cast<int32_t>(QmConst::MonsterSize::EMPTY)) ui2dMonster_->size = {1, 1};
}

// i counts the buttons from 0 to 3 and anything else is ignored. The matching cover sits one place
// further on, so button 0 uses cover 1.
void BattlePart::SetBattleSkillButton(int32_t i, bool enabled, float fill) {
  if (i < 0 || i > 3) return;
  btnSkillInBattle_[static_cast<size_t>(i)]->SetState(enabled);
  sprSkillCoverInBattle_[static_cast<size_t>(i) + 1]->SetFill(fill);
}

void BattlePart::UsePotion() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  // A fallen character cannot drink (the game-over panel does not cover the button).
  if (common.POTION <= 0 || slot.HP <= 0) return;
  // At 70 percent HP or more nothing happens and the potion is kept.
  if (Ratio(slot.HP, slot.HPMAX_FINAL()) >= 0.7f) return;
  common.POTION -= 1;
  lblBattlePotion_->SetText(std::to_string(common.POTION));
  ui.ahl().showFX_CharacterGot(Code(SC::HOLY2));
  sfx_->Play_SFX(SFX::ACHIEVEMENT);
  // Heals 35 percent of the maximum, cut off at the maximum: with 1000 HP in full, 600 becomes 950
  // and 690 becomes 1000.
  slot.HP = WrapAdd64(slot.HP, FloatToInt64(static_cast<float>(slot.HPMAX_FINAL()) * 0.35f));
  slot.HP = std::min(slot.HP, slot.HPMAX_FINAL());
  UpdateCharacterHP();
  // The potion alone lifts HP above the 15 percent at which BattleMonsterAttack shows the
  // splatter, so it can go without another test.
  ui.frame().EnableBloodSplatter(false);
}

}  // namespace mk
