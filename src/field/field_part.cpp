/*
 * Runs the field's share of play: a repeated tick advances clock, mana and skill gauges, then goes
 * either to the battle's gauges or to the radar, whose level can start a random encounter. The
 * flag ui.isBattleOver picks between those two, and DoNewBattle lowers it. Both ways into a battle
 * write slot.MobLV first and then hand over to the battle part. Information panels open through
 * TogglePanel and leave through SlideOut, with the final closing call stored in each panel's
 * motion. Bind has to run before the rest, since it fetches the records and widgets the other
 * methods use.
 */
#include "field/field_part.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/physics/physics2d.h"
#include "engine/random.h"
#include "engine/scene/animator.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_components.h"
#include "field/field_scene.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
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

// Skill gauge growth per tick and (COOL_DOWN_FINAL + 1): blue, green, purple, red.
constexpr std::array<float, 4> kGaugeSteps = {0.015f, 0.01f, 0.02f, 0.005f};

// The badge kind of the skill button.
constexpr int32_t kNButtonSkill = static_cast<int32_t>(QmConst::NBUTTON_TYPE::SKILL);

// Shared by the NPC tutorial note and the weapon panel, so their shadows lie at the same depth.
constexpr int32_t kInfoPanelDepth = PanelDepth::kFullScreen;

// The label key of a zone's monsters and the bounds between which Encounter draws a monster's
// armour. The first row's zeros match the fixed armour of 0 used on the open map.
struct ZoneClass {
  const char* key;
  float armourMin, armourMax;
};

// Zone level 1..4; any other level is the open map.
constexpr std::array<ZoneClass, 5> kZoneClasses = {{{"lblBattleClass_Gheto", 0, 0},
                                                    {"lblBattleClass_MediumMonster", 3, 5},
                                                    {"lblBattleClass_HighClass", 7, 11},
                                                    {"lblBattleClass_EpicMonster", 15, 20},
                                                    {"lblWorldBossType2", 25, 40}}};

// Class keys of the bosses by index; empty: no change.
constexpr std::array<std::string_view, 18> kBossClassKeys = {"lblBattleClass_Master",
                                                             "lblBattleClass_Flame",
                                                             "lblBattleClass_Warlord",
                                                             "lblBattleClass_FrozenAura",
                                                             "lblBattleClass_DarkRuler",
                                                             "lblBattleClass_RedDragon",
                                                             "lblBattleClass_AnotherKing",
                                                             "lblBattleClass_DevilKing",
                                                             "lblBattleClass_DevilKing",
                                                             "lblBattleClass_DevilKing",
                                                             "lblBattleClass_FatalGhost",
                                                             "lblBattleClass_FatalGhost",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "lblBattleClass_LordofHere"};

// Indexed by the same position number as ui.vtStartPos, so the order here has to match the order
// of the boss's start positions, or the toast would announce the wrong corner.
constexpr std::array<std::string_view, 4> kCornerToasts = {
    "TogglePanelToast_Top_Right_Corner", "TogglePanelToast_Bottom_Right_Corner",
    "TogglePanelToast_Top_Left_Corner", "TogglePanelToast_Bottom_Left_Corner"};

}  // namespace

// The class key and armour range of a zone level.
static const ZoneClass& ClassOfZone(int32_t zone) {
  // The range test comes before the cast: a negative level turned into size_t would index far past
  // the table. Level 3 gives row 3 (armour 15 to 20); levels 0, 5 or -1 all give row 0.
  return zone >= 1 && zone <= 4 ? kZoneClasses[static_cast<size_t>(zone)] : kZoneClasses[0];
}

// Looks up records and widgets once and keeps raw pointers to them. Widgets fetched with TryBind
// or Find may be absent, so their users test for null; those fetched with Bind are used without a
// test.
void FieldPart::Bind(ScenePlayLang& lang) {
  World& w = world();
  // CheckMonsterRadar takes a non-null slot_ as the sign that binding has happened, so the other
  // records must be fetched here along with it.
  slot_ = &w.Get<QmkSlot>();
  common_ = &w.Get<QmkCommon>();
  prefs_ = &w.Get<QmPlayerPrefs>();
  consts_ = &w.Get<QmConstState>();
  statics_ = &w.Get<PlayStatics>();

  Binder bind(scene(), kLayout);
  // The radar gauge belongs on the HUD; this layout carries one while the HUD has none.
  sprMonsterRadar_ = &Binder(scene(), "ui/stage_hud.json").Bind<Sprite>("sprMonsterRadar");
  lblQuestBar_ = bind.TryBind<Label>("lblQuestBar");

  const Binder battle(scene(), BattlePart::kLayout);
  lblBossName_ = battle.TryBind<Label>("lblBossName");
  lblBossBalloon_ = battle.TryBind<Label>("lblBossBalloon");
  lblBattleClass_ = battle.TryBind<Label>("lblBattleClass");
  goBossName_ = scene().Find("goBossName");
  // Without a separate holder object in the scene, the label's own object stands in, so showing
  // and hiding the name still works. The balloon below follows the same rule.
  if (!goBossName_ && lblBossName_) goBossName_ = &lblBossName_->object();
  goBossBalloon_ = scene().Find("goBossBalloon");
  if (!goBossBalloon_ && lblBossBalloon_) goBossBalloon_ = &lblBossBalloon_->object();
  ui2dMonster_ = battle.TryBind<Sprite>("ui2dMonster");
  panelGameOver_ = scene().Find("panelGameOver");

  // World map.
  panelWorldMap_ = &bind.Object("panelWorldMap");
  // The motion component is optional: SlideOut and the hideOperation setup below both accept a
  // panel without one.
  moveWorldMap_ = panelWorldMap_->GetComponent<DtMove>();
  for (size_t i = 0; i < togDifficulty_.size(); ++i)
    togDifficulty_[i] = &bind.Bind<Toggle>("Sprite Diff " + std::to_string(i + 1));
  for (size_t i = 0; i < goWorldMapLock_.size(); ++i) {
    goWorldMapLock_[i] = &bind.Object("goWorldMapLock[" + std::to_string(i) + "]");
    goWorldMapCheck_[i] = &bind.Object("goWorldMapCheck[" + std::to_string(i) + "]");
  }
  lblSelectedDifficulty_ = &bind.Bind<Label>("lblSelectedDifficulty");
  lblSelectedAdvantage_ = &bind.Bind<Label>("lblSelectedAdvantage");
  panelWorldMapConfirm_ = &bind.Object("panelWorldMapConfirm");
  sprSelectedDifficulty_ = &bind.Bind<Sprite>("sprSelectedDifficulty");
  lblSelectedDifficultyInPopup_ = &bind.Bind<Label>("lblSelectedDifficultyInPopup");
  panelAct2Diff_ = &bind.Object("panelAct2Diff");
  moveAct2Diff_ = panelAct2Diff_->GetComponent<DtMove>();
  panelTutorial_ = &bind.Object("panelTutorial");
  moveTutorial_ = panelTutorial_->GetComponent<DtMove>();
  lblNPCTutorial_ = &bind.Bind<Label>("lblNPCTutorial");
  panelWeapon_ = &bind.Object("panelWeapon");
  moveWeapon_ = panelWeapon_->GetComponent<DtMove>();

  // These closures run the closing half of each panel's toggle. SlideOut only starts the motion
  // and does not close the panel itself, so without them the toggle's false branch would not be
  // reached from there. They capture this, so the part has to outlive the motions.
  if (moveWorldMap_) moveWorldMap_->hideOperation = [this] { TogglePanelWorldMap(false); };
  if (moveAct2Diff_) moveAct2Diff_->hideOperation = [this] { TogglePanelAct2Diff(false); };
  if (moveTutorial_) moveTutorial_->hideOperation = [this] { TogglePanelNPCTutorial(false, ""); };
  if (moveWeapon_) moveWeapon_->hideOperation = [this] { TogglePanelNPCWeapon(false); };

  for (const char* field :
       {"lblWorldMapTitle", "lblWorldMapPhase", "lblDifficultyConfirmNote", "lblDifficultyYes",
        "lblDifficultyNo", "lblAct2Title", "lblAct2Note", "lblNPCTutorialName", "lblNPCTutorialOK",
        "lblNPCWeaponName", "lblNPCWeaponNote", "lblNPCWeaponNoteII", "lblNPCWeaponOK",
        "lblWorldMapNextPhase"})
    lang.AddLabel(field, bind.Bind<Label>(field));
  for (int i = 1; i <= 5; ++i) {
    const std::string field = "lblWorldMapStage" + std::to_string(i);
    lang.AddLabel(field, bind.Bind<Label>(field));
  }
  // Builds element names from the field name, so "lblAct2Diff" with n = 5 binds "lblAct2Diff[0]"
  // to "lblAct2Diff[4]" and registers them as one array in that order.
  auto array = [&](const std::string& field, size_t n) {
    std::vector<Label*> labels;
    for (size_t i = 0; i < n; ++i)
      labels.push_back(&bind.Bind<Label>(field + "[" + std::to_string(i) + "]"));
    lang.AddArray(field, std::move(labels));
  };
  array("lblAct2Diff", 5);
  array("lblAct2DiffDetail", 5);
  array("lblNPCWeaponType", 16);
  // The difficulty buttons carry their names.
  const std::vector<std::string> diffNames = LocalizationHelper::LocalizeList(w, "difficulty");
  // Stops at the shorter of the two lists, so a language with fewer than seven difficulty names
  // leaves the remaining buttons with the text of the layout.
  for (size_t i = 0; i < togDifficulty_.size() && i < diffNames.size(); ++i)
    bind.Bind<Label>("Label Diff " + std::to_string(i + 1)).SetText(diffNames[i]);

  // The map's stage boss, when the scene has not named one.
  if (!ui.goBossObj)
    if (auto* map = scene().FindComponent<FieldMap>()) ui.goBossObj = map->boss;
  // Works only if SetCharacter came before Bind; otherwise SetCharacterLook fetches the mover when
  // it is first needed.
  if (character_) mover_ = character_->GetComponent<PhysicCharBehaviour>();
}

std::span<const Tap<FieldPart>> FieldPart::Taps() {
  // Static because the returned span only points at the rows; a local array would be gone once the
  // function returns. Both buttons call the sliding close, not the direct toggle.
  static constexpr Tap<FieldPart> kTaps[] = {
      {"Sprite NPC Tutorial OK", TapSound::Voice(VOICE_TAG::FANTASTIC_F),
       [](FieldPart& f) { f.TogglePanelNPCTutorialDO(); }},
      {"Sprite NPC Weapon OK", SFX_TAG::BUTTON_NORMAL,
       [](FieldPart& f) { f.TogglePanelNPCWeaponDO(); }},
  };
  return kTaps;
}

// The rows are split over two tables, this file's and the world map's, but both belong to the same
// layout.
void FieldPart::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
  tables.emplace_back(*this, WorldMapTaps(), kLayouts);
}

void FieldPart::PlaceCharacter(Vec3 position) {
  if (character_) character_->SetLocalPosition(position);
}

void FieldPart::SetCharacterLook(int32_t lookIdx) {
  if (!mover_ && character_) mover_ = character_->GetComponent<PhysicCharBehaviour>();
  if (mover_) mover_->SetLook(std::string(CharacterLookName(lookIdx)));
}

// ---- The tick ---------------------------------------------------------------------------------

void FieldPart::CheckMonsterRadar() {
  // The records are dereferenced without further tests below, so a tick that comes before Bind
  // must end here.
  if (!slot_) return;  // not bound yet
  QmkSlot& slot = *slot_;
  const int32_t stage = ui.current_stage_idx;

  // 1. Stage clock: one stage second every 21 ticks.
  if (stage == kTownStage || stage == kMurkholdStage) {
    // The old count is tested, not the new one: counts 0 to 19 merely add up, and the tick that
    // finds 20 completes the second, which makes 21 ticks. At 0.05 s a tick, a stage second lasts
    // 1.05 s.
    const int32_t before = ddTimeCount;
    ddTimeCount = WrapAdd(ddTimeCount, 1);
    if (before >= 20) {
      const int32_t prevTime = ui.ddTime;
      ddTimeCount = 0;
      ui.ddTime = WrapAdd(ui.ddTime, 1);
      // Computed from the time before the increment: the first stage second shows 599, and the
      // value reaches 0 when prevTime is 599, on the 600th.
      ddRemainTime = WrapSub(599, prevTime);
      if (stage == kMurkholdStage) {
        if (lblQuestBar_)
          lblQuestBar_->SetText(
              Format(LocalizationHelper::Localize(world(), "lblQuestBar_RedDragon"),
                     WrapAdd(ui.current_dd_difficulty, 1),
                     Balance::TimeRecordFormat(world(), ddRemainTime)));
        // The remaining time stays at or below 0 on later stage seconds too, so gameOverShown_
        // keeps the panel from being opened again each time. The battle is marked as over even
        // when the panel is already showing.
        if (ddRemainTime <= 0) {
          const bool showing = gameOverShown_ || (panelGameOver_ && panelGameOver_->activeSelf());
          if (!showing) {
            gameOverShown_ = true;
            ui.battle().TogglePanelGameOver(true);
          }
          ui.isBattleOver = true;
        }
      }
    }
  }

  // The give-up question holds the battle: nothing may be decided while the player reads it.
  if (!ui.isBattleOver && ui.battle().panelBattleQuit() &&
      ui.battle().panelBattleQuit()->activeSelf())
    return;

  // 2. Mana, every 4th tick while below the maximum.
  if (static_cast<double>(slot.MP) < static_cast<double>(slot.MPMAX_FINAL())) {
    // Counts 0, 1 and 2 only add up and the tick that finds 3 pays the recovery. At full mana the
    // counter stands still and resumes from the same value once mana is spent.
    const int32_t before = manaCount;
    manaCount = WrapAdd(manaCount, 1);
    if (before >= 3) {
      manaCount = 0;
      slot.MP += slot.MP_RECOVERY_FINAL();
      ui.battle().UpdateCharacterMP();
    }
  }

  // 3. Skill gauges.
  const float cooldown = slot.COOL_DOWN_FINAL() + 1;
  // Gauges fill outside battles as well, because this loop comes before the isBattleOver test. The
  // four entries follow the colour order of kGaugeSteps.
  for (size_t i = 0; i < 4; ++i) {
    float& gauge = ui.skillGauge[i];
    if (gauge >= 1) {
      bool ready = false;
      // Gauge i belongs to skill group i + 1, so entry 0 of the selection is not read here. A list
      // that is too short, or a selection of 0, leaves the button not ready even with a full
      // gauge.
      if (i + 1 < slot.SELECTED_SKILL_IDX.size()) {
        const int32_t group = static_cast<int32_t>(i) + 1;
        const int32_t selected = slot.SELECTED_SKILL_IDX[i + 1];
        if (selected > 0) {
          const int32_t mana = Balance::Get_GroupSkillMana(world(), group, selected);
          ready = static_cast<double>(slot.MP) >= static_cast<double>(mana);
        }
      }
      ui.battle().SetBattleSkillButton(static_cast<int32_t>(i), ready, gauge);
    } else {
      // With COOL_DOWN_FINAL at 0, blue gains 0.015 a tick and is full after about 67 ticks, some
      // 3.4 seconds; red at 0.005 needs about 200. The tick that fills a gauge still reports it as
      // not ready, and the mana check starts on the next one.
      gauge += cooldown * kGaugeSteps[i];
      ui.battle().SetBattleSkillButton(static_cast<int32_t>(i), false, gauge);
    }
  }

  // 4. A battle runs: its gauges, and nothing else.
  if (!ui.isBattleOver) {
    // Returning here keeps the radar from being read, and so from starting an encounter, while a
    // battle is running.
    ui.battle().TickBattleGauges();
    return;
  }

  // 5. The radar (never in the town or the maze).
  if (!statics_->RadarCounts() || stage == kTownStage || stage == kMazeStage) return;
  // A higher gauge attribute makes the divisor smaller and the radar fill faster: 0 gives 100, 50
  // gives 50, and 90 would give 10 but is held at 20. The lower bound also rules out a division by
  // zero.
  const float divisor = std::clamp(100 - slot.EQUIP_ATTR_MONSTER_GAUGE, 20.0f, 190.0f);
  const float noise = world().random().RandFloat(-0.02f, 0.02f);
  // The noise makes the needle tremble and blurs the moment of the encounter. With a divisor of
  // 100, an indicator of 50 reads between 0.48 and 0.52. If the current maximum were 1, the
  // threshold would be 0.98, within reach from an indicator of about 96.
  radarLevel_ = noise + static_cast<float>(statics_->MonsterRadarIndicator) / divisor;
  if (sprMonsterRadar_) sprMonsterRadar_->SetFill(radarLevel_);
  if (radarLevel_ >= statics_->MonsterEncounterCurrentMax - 0.02f) Encounter();
}

// Sets up a random monster and opens the battle panel. The level comes from slot.ZoneLv, while
// picture list, class label and armour follow the stored CURRENT_ZONE_LEVEL. Everything is written
// before UpdateBattleUI is called.
void FieldPart::Encounter() {
  QmkSlot& slot = *slot_;
  Random& random = world().random();
  slot.MobLV = Balance::MonsterLvByZoneLv(world(), slot.ZoneLv);
  const int32_t zone = prefs_->CURRENT_ZONE_LEVEL;
  const std::vector<std::string>* pictures = &ui.sprClassC;
  switch (zone) {
    case 1:
      pictures = &ui.sprClassB;
      break;
    case 2:
      pictures = &ui.sprClassA;
      break;
    case 3:
      pictures = &ui.sprClassAA;
      break;
    case 4:
      pictures = &ui.sprClassS;
      break;
    default:
      break;
  }
  // The draw spans 50 values whatever the list's length. With 10 pictures, draws 0 to 9 choose one
  // and higher draws leave the sprite name as it was; the size test also covers an empty list.
  const int32_t pick = random.RandInt(0, 50);
  if (ui2dMonster_ && pick < static_cast<int32_t>(pictures->size()))
    ui2dMonster_->spriteName = (*pictures)[static_cast<size_t>(pick)];
  const ZoneClass& cls = ClassOfZone(zone);
  // Armour is drawn only for zones 1 to 4; zone 2, for example, gives a value between 7 and 11.
  ui.mobDEF = zone >= 1 && zone <= 4 ? random.RandFloat(cls.armourMin, cls.armourMax) : 0;
  // battleClassKey_ is a view that owns no text. It may point at these keys because they are
  // string literals, which live as long as the program; a key built at run time would leave it
  // dangling.
  battleClassKey_ = cls.key;
  if (lblBattleClass_) lblBattleClass_->SetText(LocalizationHelper::Localize(world(), cls.key));
  ++encounters_;
  ui.battle().UpdateBattleUI(false, 0);
  ui.battle().TogglePanelBattle(true, false);
}

// Takes the zero-based boss index and ignores one outside the level table. MobLV must be set
// before ApplyCurrentBoss, whose balloon line depends on comparing it with the player's level.
void FieldPart::StartBossBattle(int32_t k) {
  if (k < 0 || k >= static_cast<int32_t>(QmConst::BossLv.size())) return;
  QmkSlot& slot = *slot_;
  const int32_t stage = prefs_->CURRENT_STAGE_IDX;
  // A base level of 50 with an ArmendisCount of 2 gives 50 + 60 = 110. On a hunter stage with
  // difficulty 3 another 12 are added, making 122; on Murkhold or in the maze the same difficulty
  // adds 9. Other stages add nothing.
  int32_t lv = WrapAdd(QmConst::BossLv[static_cast<size_t>(k)], WrapMul(30, slot.ArmendisCount));
  if (stage < kMurkholdStage || stage == kCrystalStage)
    lv = WrapAdd(lv, WrapMul(4, slot.CURRENT_DIFF_HUNTER));
  else if (stage == kMurkholdStage || stage == kMazeStage)
    lv = WrapAdd(lv, WrapMul(3, slot.CURRENT_DIFF_DD));
  slot.MobLV = lv;
  ++bossBattles_;
  BattlePart& battle = ui.battle();
  battle.UpdateBattleUI(true, k);
  battle.TogglePanelBattle(true, true);
  battle.ApplyMonsterSpriteSize(static_cast<int32_t>(QmConst::MonsterSize::EMPTY));
  ApplyCurrentBoss(k);
  SceneStage1BGM::Of(scene()).Play_BGM(BGM_TAG::BATTLE_BOSS, 1.0f);
}

// Once the flag is lowered, the tick stops at its battle step and no longer reaches the radar. The
// animator is reset first, if the fighter has one.
void FieldPart::DoNewBattle() {
  if (SceneObject* fighter = ui.battle().goCharacter)
    if (auto* anim = fighter->GetComponent<Animator>()) anim->SetTrigger("DoReset");
  ui.isBattleOver = false;
}

// ---- Tutorial notes ---------------------------------------------------------------------------

void FieldPart::CheckTutorialArea(int32_t areaIdx) {
  std::vector<int32_t>& k0pn = common_->K0PN;
  // Lists shorter than three entries are lengthened to five, since entries 1 and 2 are read below;
  // values already stored are kept.
  if (k0pn.size() < 3) k0pn.resize(5, 0);
  bool show = false;
  switch (areaIdx) {
    case 0:
      // Entry 1 walks 0, 1, 2, so area 0 shows its note once, and area 1 shows its own once and
      // only after area 0. Entering area 1 first does nothing.
      show = k0pn[1] == 0;
      if (show) k0pn[1] = 1;
      break;
    case 1:
      show = k0pn[1] == 1;
      if (show) k0pn[1] = 2;
      break;
    case 2:
      show = k0pn[2] == 0;
      if (show) k0pn[2] = 1;
      break;
    case 3:
      // Needs area 2 to have been shown and leaves the entry at 1, so this note returns on each
      // visit while the value stays there. Area 4 has no condition at all.
      show = k0pn[2] == 1;
      break;
    case 4:
      show = true;
      break;
    default:
      break;
  }
  if (show)
    TogglePanelNPCTutorial(
        true, LocalizationHelper::Localize(world(), "Tutorial" + std::to_string(areaIdx)));
}

// ---- Bosses on the map ------------------------------------------------------------------------

void FieldPart::ToggleBoss(bool flag, int32_t pos) {
  SceneObject* boss = ui.goBossObj;
  if (!boss) return;
  boss->SetActive(flag);
  // A position outside 0 to 3 still shows the boss, but leaves it where it stands.
  if (flag && pos >= 0 && pos < 4) boss->SetLocalPosition(ui.vtStartPos[static_cast<size_t>(pos)]);
}

void FieldPart::SetBoss_RePosition() {
  int32_t pos = 0;
  // Draws again until the position differs from the last one, so the boss always changes corner. A
  // stored value outside 0 to 3 accepts the first draw.
  do {
    pos = world().random().RandInt(0, 4);
  } while (pos == ui.lastBossPos);
  ui.lastBossPos = pos;
  Toast(kCornerToasts[static_cast<size_t>(pos)], 2);
  ToggleBoss(true, pos);
}

// Indexes count from 0 and object names from 1, so index 7 hides "Boss 8". Indexes without a case
// hide nothing but still reach the check at the end.
void FieldPart::HideBoss(int32_t idx) {
  const char* name = nullptr;
  switch (idx) {
    case 7:
      name = "Boss 8";
      specialBoss1 = 1;
      break;
    case 8:
      name = "Boss 9";
      specialBoss2 = 5;
      break;
    case 10:
      name = "Boss 11";
      break;
    case 11:
      name = "Boss 12";
      break;
    case 17:
      name = "Boss 18";
      break;
    default:
      break;
  }
  if (name)
    if (SceneObject* o = scene().Find(name)) o->SetActive(false);
  // The marks 1 and 5 multiply to 5 only when both bosses are beaten; with either one still at 0
  // the product is 0. The order of the two victories does not matter.
  if (specialBoss1 * specialBoss2 > 4 && ui.goBossObj) ui.goBossObj->SetActive(true);
}

void FieldPart::ApplyCurrentBoss(int32_t bossIdx) {
  if (lblBossName_)
    lblBossName_->SetText(
        LocalizationHelper::Localize(world(), "BossName_" + std::to_string(bossIdx)));
  EnableBossName(true);
  EnableBossBalloon(true);
  if (bossIdx >= 0 && static_cast<size_t>(bossIdx) < kBossClassKeys.size()) {
    const std::string_view key = kBossClassKeys[static_cast<size_t>(bossIdx)];
    // Indexes 12 to 16 have an empty key, so both the stored key and the label keep the class of
    // the previous battle.
    if (!key.empty()) battleClassKey_ = key;
    if (!key.empty() && lblBattleClass_)
      lblBattleClass_->SetText(LocalizationHelper::Localize(world(), key));
  }
}

void FieldPart::EnableBossName(bool flag) {
  if (goBossName_) goBossName_->SetActive(flag);
}

void FieldPart::EnableBossBalloon(bool flag) {
  if (flag) {
    // The line is drawn only when the balloon is shown. A player below the monster's level gets
    // the "below" lines; an equal or higher level gets the "above" ones.
    const int32_t r = world().random().RandInt(0, QmConst::BalloonLineCount);
    const std::string_view prefix =
        slot_->LV < slot_->MobLV ? QmConst::BalloonBelowKeyPrefix : QmConst::BalloonAboveKeyPrefix;
    if (lblBossBalloon_)
      lblBossBalloon_->SetText(
          LocalizationHelper::Localize(world(), std::string(prefix) + std::to_string(r)));
  }
  if (goBossBalloon_) goBossBalloon_->SetActive(flag);
}

void FieldPart::EnableSkillNButton(bool flag) { ui.frame().SwitchNButton(kNButtonSkill, flag); }

// ---- Information panels -----------------------------------------------------------------------

void FieldPart::TogglePanel(SceneObject* panel, bool flag, int32_t depth) {
  // With a panel, the shared helper does the whole job. The steps after this block serve a null
  // panel, where lock, joystick, flag and shadow must still follow the toggle.
  if (panel) {
    ToggleHoldingPanel(*panel, flag, depth);
    return;
  }
  statics_->SetPanelOpen(flag);
  // Closing does not give the joystick back on this path; SlideOut does that when the player
  // dismisses a panel.
  if (flag) ui.frame().EnableJoystick(false);
  ui.IsPanelOn = flag;
  ui.frame().TogglePanelShadow(flag, depth);
}

void FieldPart::SlideOut(DtMove* motion, SceneObject* panel) {
  // The joystick returns as the slide begins, not when it ends. A panel that is not visible has
  // nothing to animate, so its motion is completed directly; without a motion only joystick and
  // shadow are handled.
  ui.frame().EnableJoystick(true);
  if (motion && panel && panel->activeInHierarchy())
    motion->Shutdown();
  else if (motion)
    motion->ShutdownComplete();
  ui.frame().FadeShadowOut();
}

void FieldPart::Toast(std::string_view key, float seconds) {
  ui.frame().TogglePanelToast(true, LocalizationHelper::Localize(world(), key), seconds);
}

void FieldPart::TogglePanelNPCTutorial(bool flag, const std::string& msg) {
  // The text is set before the panel opens, and an empty message falls back to the default note.
  // When closing, msg is ignored, which is why the stored hideOperation can pass an empty one.
  if (flag)
    lblNPCTutorial_->SetText(msg.empty() ? LocalizationHelper::Localize(world(), "lblNPCTutorial")
                                         : msg);
  TogglePanel(panelTutorial_, flag, kInfoPanelDepth);
}

void FieldPart::TogglePanelNPCTutorialDO() { SlideOut(moveTutorial_, panelTutorial_); }

void FieldPart::TogglePanelNPCWeapon(bool flag) {
  TogglePanel(panelWeapon_, flag, kInfoPanelDepth);
}

void FieldPart::TogglePanelNPCWeaponDO() { SlideOut(moveWeapon_, panelWeapon_); }

}  // namespace mk
