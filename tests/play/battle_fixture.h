#pragma once
// A battle on a stage, set up as the field does it: the monster, the open panel and the running
// fight (the field's own start of the fight is done here).
#include "engine/random.h"
#include "field/battle_part.h"
#include "play/play_fixture.h"
#include "records/qm_const.h"
#include "stage/play/qm_const_state.h"

namespace mk::playtest {

class BattleTest : public PlayTest {
 protected:
  ScenePlayUI& Fight(int32_t stage, int32_t character = 1, bool boss = false, int32_t bossIdx = 0) {
    ScenePlayUI& ui = EnterStage(stage, 0, character);
    // The stage's start-up reads the stored preferences over the ones the fixture set.
    prefs().CURRENT_CHAR_IDX = character;
    slot().LV = 20;
    slot().MobLV = 20;
    slot().HP = slot().HPMAX_FINAL();
    slot().MP = 500;
    StartBattle(ui, boss, bossIdx);
    return ui;
  }
  void StartBattle(ScenePlayUI& ui, bool boss = false, int32_t bossIdx = 0) {
    ui.battle().UpdateBattleUI(boss, bossIdx);
    ui.battle().TogglePanelBattle(true, boss);
    ui.isBattleOver = false;
    slot().MobDodge = 0;
    ui.mobDEF = 0;
  }
  // A sure kill by the plain attack: one hit point left and nothing to dodge.
  void Kill(ScenePlayUI& ui) {
    slot().MobHP = 1;
    slot().MobDodge = 0;
    ui.battle().BattlePlayerAttack();
  }
  QmConstState& state() { return world().Get<QmConstState>(); }
  Random& random() { return world().random(); }
};

}  // namespace mk::playtest
