// Skills in battle: casting from the four buttons, the skill hit with its class factors, the
// mana it costs, and the curse of two particular finishing blows.
#include <algorithm>

#include "engine/numeric.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_detail.h"
#include "field/battle_part.h"
#include "records/balance.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/sound_tags.h"
#include "stage/play/ahl.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"

namespace mk {

using battle_detail::Code;
using battle_detail::ElementOr;
using SC = QmConst::SKILL_CODE;

void BattlePart::CastSkill(int32_t g) {
  QmkSlot& slot = world().Get<QmkSlot>();
  if (slot.MobHP <= 0) return;
  const int32_t n = ElementOr(slot.SELECTED_SKILL_IDX, g);
  const bool valid = g >= 1 && g <= 4 && n >= 1 && n <= 4;
  // Two taps between two ticks would otherwise both pass the button's mana check.
  if (valid && slot.MP < static_cast<float>(Balance::Get_GroupSkillMana(world(), g, n))) return;
  if (g >= 0 && g <= 4) sprSkillCoverInBattle_[static_cast<size_t>(g)]->SetFill(0);
  if (g >= 1 && g <= 4) ui.skillGauge[static_cast<size_t>(g - 1)] = 0;
  if (!valid) return;
  BattlePlayerSkill(Code(SC::BLUE1) + 4 * (g - 1) + (n - 1));
}

void BattlePart::BattlePlayerSkill(int32_t code) {
  QmkSlot& slot = world().Get<QmkSlot>();
  ApplyHitFX(kHitMonster, code);

  int64_t b = 0;
  int32_t m = 0, style = 0;
  if (code >= Code(SC::BLUE1) && code <= Code(SC::RED4)) {
    const int32_t g = (code - Code(SC::BLUE1)) / 4 + 1;
    const int32_t n = (code - Code(SC::BLUE1)) % 4 + 1;
    static constexpr SFX_TAG kSounds[4] = {SFX_TAG::HIT_BLUE, SFX_TAG::HIT_GREEN,
                                           SFX_TAG::HIT_PURPLE, SFX_TAG::HIT_RED};
    sfx_->Play_SFX(kSounds[g - 1]);
    b = Balance::Get_GroupSkill(world(), g, n);
    m = Balance::Get_GroupSkillMana(world(), g, n);
    style = g;
  }

  const int32_t charIdx = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX;
  if ((charIdx == 2 && slot.WIZARD_JOB == 7) || (charIdx == 3 && slot.NOBLE_JOB == 7))
    b = FloatToInt64(static_cast<float>(b) * 1.17f);

  int64_t d = Balance::GetDamageMagic(world(), b, slot.MobResist);
  const int64_t hpMax = slot.HPMAX_FINAL();
  const float health = hpMax > 0 ? static_cast<float>(slot.HP) / static_cast<float>(hpMax) : 0.0f;
  if (health < static_cast<float>(slot.PASSIVE_DEATH_CRITICAL) * 0.01f) d = WrapMul64(d, 2);
  if (charIdx == 2)
    d = FloatToInt32((static_cast<float>(slot.INTELLIGENCE_FINAL()) * 0.0002f + 1.0f) *
                     static_cast<float>(d));
  ui.ahl().showDMG_MonsterGot(d, style);

  // The shown cost already takes the passive reduction off once; the payment takes it again.
  slot.MP -= static_cast<float>(WrapSub(m, slot.PASSIVE_MANA_REDUCE));
  UpdateCharacterMP();

  slot.MobHP = std::max<int64_t>(SatSub64(slot.MobHP, d), 0);
  if (slot.MobHP > 0)
    UpdateMonsterHP();
  else
    Victory(true, code);
}

void BattlePart::CheckCurse(int32_t code) {
  QmkCommon& common = world().Get<QmkCommon>();
  const int32_t stage = Stage();
  if (code == Code(SC::PURPLE2) && ui.lastZoneLv == 1 && stage % 5 == 0)
    common.CURSE = 2;
  else if (code == Code(SC::BLUE3) && ui.lastZoneLv == 2 && stage % 11 == 0)
    common.CURSE = 1;
  else
    return;
  sfx_->Play_SFX(SFX_TAG::EVENT1);
  ui.ahl().showCurse();
  showCursePopup(true);
  ui.frame().LoadCharacterSprites();
  ui.frame().LoadCharProfileStat();
}

void BattlePart::showCursePopup(bool flag) {
  goCursePopup_->SetActive(flag);
  // On the popup's panel, which stays active, so every showing keeps its own hide.
  if (flag) goCursePopup_->parent()->StartSequence(CurseHideInSec());
}

Sequence BattlePart::CurseHideInSec() {
  co_await WaitSeconds(5);
  showCursePopup(false);
}

}  // namespace mk
