// TownPart: the world boss. "NPC Noble" opens its panel; a paid try starts a fight in the battle
// panel, which lies over the world-boss panel until the fight and its result are over. Rooms are
// climbed one by one, five to a floor.
#include <string>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"
#include "town/town_part.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

// Each name is used twice in BindWorldBoss: as the key given to lang.AddLabel and as the scene
// object to bind, so an entry must match both. lblWorldBossTryGold is left out because its text is
// a format that UpdateWorldBossUI fills with the price.
constexpr std::string_view kStaticLabels[] = {
    "lblWorldBossTitle", "lblWorldBossTypeNote", "lblWorldBossNote1", "lblWorldBossNote2",
    "lblWorldBossNote3", "lblWorldBossNote4",    "lblWorldBossTry1",  "lblWorldBossLvLimit",
    "lblWorldBossType1", "lblWorldBossType2",    "lblWorldBossType3", "lblWorldBossType4",
    "lblWorldBossType5"};

// The battle's class label by room kind 0..4.
constexpr std::string_view kRoomClassKeys[5] = {
    "lblBattleClass_General", "lblBattleClass_Transcendence", "lblBattleBossMonster",
    "lblBattleClass_PhysImmune", "lblBattleClass_MagicImmune"};

}  // namespace

// Below 2,700,000 gold the price is a flat 100,000; from there it is a 27th of the gold, rounded
// down. Both branches give 100,000 at the border, so the price doesn't jump, and 5,400,000 gold
// gives 200,000. Only a player with less than 100,000 gold can fail to afford it.
int64_t TownPart::WorldBossGoldPrice(int64_t gold) {
  return gold < 2'700'000 ? 100'000 : gold / 27;
}

// Fills the pointers that the other world-boss methods use without a null check, so it has to run
// before them.
void TownPart::BindWorldBoss(const Binder& bind, ScenePlayLang& lang) {
  panelWorldBoss = &bind.Object("panelWorldBoss");
  lblWorldBossCurrentFloor = &bind.Bind<Label>("lblWorldBossCurrentFloor");
  lblWorldBossTryGold = &bind.Bind<Label>("lblWorldBossTryGold");
  for (size_t i = 0; i < sprWorldBossRoom.size(); ++i)
    sprWorldBossRoom[i] = &bind.Object("sprWorldBossRoom[" + std::to_string(i) + "]");
  sprWorldBossRoomBoss = &bind.Bind<Sprite>("sprWorldBossRoomBoss");
  moveWorldBoss_ = &bind.Bind<DtMove>("panelWorldBoss");
  // Closing work hangs on the panel's motion: whatever runs hideOperation lands in
  // TogglePanelWorldBoss(false), which refills the character and resets the battle flags.
  moveWorldBoss_->hideOperation = [this] { TogglePanelWorldBoss(false); };
  lang.AddLabel("lblWorldBossCurrentFloor", bind.Bind<Label>("Label WorldBoss Floor Caption"));
  for (std::string_view field : kStaticLabels)
    lang.AddLabel(std::string(field), bind.Bind<Label>(field));
  // The boss name and class labels belong to the battle layout, so they need a binder of their
  // own; ApplyCurrentBossWorld writes them.
  const Binder battle(scene(), BattlePart::kLayout);
  lblBossName_ = &battle.Bind<Label>("lblBossName");
  lblBattleClass_ = &battle.Bind<Label>("lblBattleClass");
}

bool TownPart::IsWorldBossFight() { return IsWorldBoss; }

// A missing battle panel counts as no fight. activeSelf looks at the panel's own switch and
// ignores whether its parents are active.
bool TownPart::FightOnTop() const {
  const SceneObject* battle = ui.battle().panelBattle();
  return battle && battle->activeSelf();
}

void TownPart::UpdateWorldBossUI() {
  const QmkCommon& common = world().Get<QmkCommon>();
  lblWorldBossCurrentFloor->SetText(Balance::FloorFormat(world(), common.WORLDRANK_TIER));
  lblWorldBossTryGold->SetText(Format(LocalizationHelper::Localize(world(), "lblWorldBossTryGold"),
                                      WorldBossGoldPrice(common.GOLD)));
  // The tier counts rooms from 0, five to a floor. Tier 7 gives k = 2, which lights the third room
  // marker and picks the sprite "boss_15".
  const int32_t k = common.WORLDRANK_TIER % 5;
  for (size_t i = 0; i < sprWorldBossRoom.size(); ++i)
    sprWorldBossRoom[i]->SetActive(static_cast<int32_t>(i) == k);
  sprWorldBossRoomBoss->spriteName = Format("boss_{0}", 13 + k);
}

// Opening only refreshes the panel. Closing also ends the battle state and restores full HP and
// MP, so a fight's losses don't outlast the panel.
void TownPart::TogglePanelWorldBoss(bool flag) {
  ui.statics().SetPanelOpen(flag);
  ui.frame().EnableJoystick(!flag);
  panelWorldBoss->SetActive(flag);
  ui.IsPanelOn = flag;
  if (flag) {
    UpdateWorldBossUI();
    return;
  }
  ui.IsBattleOn = false;
  QmkSlot& slot = world().Get<QmkSlot>();
  // The slot is refilled before the two battle updates below, so that they run with the full
  // values already in place.
  slot.HP = slot.HPMAX_FINAL();
  slot.MP = static_cast<float>(slot.MPMAX_FINAL());
  ui.battle().UpdateCharacterHP();
  ui.battle().UpdateCharacterMP();
  UpdateWorldBossUI();
  ui.frame().EnableBloodSplatter(false);
}

// Picks the motion's shutdown call by whether the panel is really visible, parents included.
// IsWorldBoss is cleared last, so whatever the shutdown runs at once still sees a world-boss
// fight.
void TownPart::TogglePanelWorldBossDO() {
  ui.frame().EnableJoystick(true);
  if (panelWorldBoss->activeInHierarchy())
    moveWorldBoss_->Shutdown();
  else
    moveWorldBoss_->ShutdownComplete();
  ui.frame().FadeShadowOut();
  IsWorldBoss = false;
}

// Every refusal returns before anything is paid or changed. The checks run in order: fight already
// open, level, last tier, then ruby or gold.
void TownPart::WorldBossTry(bool isRuby) {
  // The battle panel does not cover every point of the panel under it.
  if (FightOnTop()) return;
  World& w = world();
  QmkSlot& slot = w.Get<QmkSlot>();
  QmkCommon& common = w.Get<QmkCommon>();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  if (slot.LV < kWorldBossMinLv) {
    sfx.Play_VOICE(VOICE::IMPOSSIBLE_F);
    DungeonToast("TogglePanelToast_LvLBelow150", 2);
    return;
  }
  // The last tier itself can still be fought; only a tier above it is refused.
  if (common.WORLDRANK_TIER > kWorldBossLastTier) {
    sfx.Play_SFX(SFX::UPGRADE_FAIL);
    DungeonToast("TogglePanelToast_NextFloorLocked", 1.5f);
    return;
  }
  if (isRuby) {
    if (common.GEMSTONE < kWorldBossRubyPrice) {
      sfx.Play_VOICE(VOICE::NOT_ENOUGH_RUBY_F);
      DungeonToast("TogglePanelToast_NotEnoughRuby", 1.5f);
      return;
    }
    sfx.Play_SFX(SFX::GOLD_SPEND);
    ui.rules().AddRuby(-kWorldBossRubyPrice);
  } else {
    // The price is worked out once, before paying, and the same number is checked and taken. With
    // 5,400,000 gold, 200,000 is paid and the refresh at the end shows 192,592 for the next try.
    const int64_t price = WorldBossGoldPrice(common.GOLD);
    if (common.GOLD < price) {
      sfx.Play_VOICE(VOICE::NOT_ENOUGH_GOLD_F);
      DungeonToast("TogglePanelToast_NotEnoughGold", 1.5f);
      return;
    }
    sfx.Play_SFX(SFX::GOLD_SPEND);
    ui.rules().AddGold(-price);
  }
  ui.ddTime = 0;
  const int32_t f = common.WORLDRANK_TIER;
  // The monster level is stored before the battle panel is filled and opened, so the fight starts
  // with this tier's level.
  slot.MobLV = Balance::WorldBossLV(f);
  BattlePart& battle = ui.battle();
  battle.UpdateWorldBossBattleUI(true, f);
  battle.TogglePanelBattle(true, true);
  battle.ApplyMonsterSpriteSize(static_cast<int32_t>(QmConst::MonsterSize::EMPTY));
  ApplyCurrentBossWorld(f % 5);
  SceneStage1BGM::Of(scene()).Play_BGM(BGM_TAG::BATTLE_BOSS, 1.0f);
  UpdateWorldBossUI();  // the gold price follows the gold just paid
}

// The title is built from the stored tier and the class label from k, so the caller must pass that
// tier modulo 5 for them to agree. Tier 7 reads floor 2, room 3. Also raises IsWorldBoss, which
// IsWorldBossFight reports.
void TownPart::ApplyCurrentBossWorld(int32_t k) {
  const int32_t tier = world().Get<QmkCommon>().WORLDRANK_TIER;
  lblBossName_->SetText(Format(LocalizationHelper::Localize(world(), "lblBossName_WorldBoss"),
                               tier / 5 + 1, tier % 5 + 1));
  // A k outside 0..4 leaves the previous class text standing instead of reading past the key
  // table.
  if (k >= 0 && k < 5)
    lblBattleClass_->SetText(
        LocalizationHelper::Localize(world(), kRoomClassKeys[static_cast<size_t>(k)]));
  ui.field().EnableBossName(true);
  IsWorldBoss = true;
}

}  // namespace mk
