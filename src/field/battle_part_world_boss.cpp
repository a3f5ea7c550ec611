// The world boss's monster set-up: the picture of the room kind, 25 times a monster's hit
// points, an attack rhythm by level and the defences of the room kind.
#include <string>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "records/balance.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"

namespace mk {
namespace {

constexpr size_t kWorldBossPictures = 12;  // goBoss[12..16], one per room kind
constexpr size_t kBossBackground = 6;

// The boss's gauge maximum: it strikes every 16 ticks below level 300, down to every 6.
float WorldBossAPMax(int32_t mobLv) {
  if (mobLv < 300) return -5;
  if (mobLv < 500) return -7;
  if (mobLv < 700) return -9;
  if (mobLv < 1000) return -11;
  if (mobLv < 1500) return -13;
  return -15;
}

}  // namespace

void BattlePart::UpdateWorldBossBattleUI(bool isBossMonster, int32_t bossIdx) {
  QmkSlot& slot = world().Get<QmkSlot>();
  const int32_t tier = world().Get<QmkCommon>().WORLDRANK_TIER;
  DestroyBossPicture();
  isLocalBossMonster = isBossMonster;
  if (isBossMonster) {
    localBossMonsterIdx = bossIdx;
    const size_t k = kWorldBossPictures + static_cast<size_t>(((bossIdx % 5) + 5) % 5);
    currentGOBoss = &scene().Instantiate(*goBoss_[k], {378, -70, 0}, panelBattle_);
  }
  sprBattleBackground_->spriteName = std::string(QmConst::BattleBG[kBossBackground]);
  lblBattleCharLv_->SetText("Lv." + std::to_string(slot.LV));
  lblBattleLv_->SetText("Lv.???");

  slot.MobHPMAX = WrapMul64(25, Balance::MonsterHP(world(), slot.MobLV));
  slot.MobHP = slot.MobHPMAX;
  state_->BattleMonsterAPMax = WorldBossAPMax(slot.MobLV);
  state_->BattleMonsterAP = -20;
  slot.MobTarget = Balance::GetMob_Target(world(), slot.MobLV, true);
  slot.MobDodge = Balance::GetMob_Dodge(world(), slot.MobLV, true);

  switch (tier % 5) {
    case 3:  // armoured
      slot.MobResist = 0;
      ui.mobDEF = static_cast<float>(30 * (tier / 5) + 80);
      break;
    case 4:  // magic-immune
      slot.MobResist = Balance::GetMob_Resist(world(), slot.MobLV, true);
      ui.mobDEF = 0;
      break;
    default:
      slot.MobResist = 0;
      ui.mobDEF = 0;
      break;
  }
  lblMonsterHP_->SetText(Format("{0:N0} / {1:N0}", slot.MobHP, slot.MobHPMAX));
  sprMonsterHP_->SetFill(1);
}

}  // namespace mk
