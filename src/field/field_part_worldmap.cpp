// The world map of act 1 with its difficulties and stage buttons, and the act-2 difficulty panel.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/format.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/field_part.h"
#include "localization/localization_helper.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_slot.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/panel_depths.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

constexpr int32_t kWorldMapDepth = PanelDepth::kFullScreen;
constexpr int32_t kAct2DiffDepth = PanelDepth::kFullScreen;
// Act-1 difficulties run from 0 to 6, so the QmConst tables that SelectDifficulty reads and the
// list of toggles need seven entries.
constexpr int32_t kWorldMapDiffCount = 7;
// The stage buttons of the world map.
constexpr size_t kStageProgCount = 5;

// One act-2 difficulty: requiredLv is the level needed to choose it, and SelectAct2Diff copies the
// other four values unchanged into the slot.
struct Act2Diff {
  int32_t requiredLv;
  float xp, luck, mobHp, mobAtk;
};
// Rows stand in button order, and the size of the array also sets how many act-2 buttons
// WorldMapTaps listens to. "Sprite Act2 Diff 3" selects index 2: level 500, mob HP 4.1 and mob
// attack 2.5.
constexpr std::array<Act2Diff, 5> kAct2Diffs = {{{100, 0, 0, 1.0f, 1.0f},
                                                 {300, 1, 0.2f, 2.2f, 1.5f},
                                                 {500, 2, 0.35f, 4.1f, 2.5f},
                                                 {700, 3, 0.4f, 8.4f, 3.9f},
                                                 {900, 4, 0.5f, 14.2f, 5.9f}}};

// Act 2 through the portal starts at the tower (kPortalStage), as if coming from the abyss.

bool Flag(const std::vector<bool>& v, int32_t i) {
  // A list too short for the index reads as false, so progress that was never stored counts as not
  // reached instead of being read out of bounds.
  return i >= 0 && static_cast<size_t>(i) < v.size() && v[static_cast<size_t>(i)];
}

// Stage button i (0-based) takes the player only once the boss before it has fallen.
bool StageLocked(const QmkSlot& slot, int32_t i) {
  // The first stage is open to everyone. Button 3 has index 2 and needs WORLDMAP_UNLOCK[1].
  return i >= 1 && !Flag(slot.WORLDMAP_UNLOCK, i - 1);
}

}  // namespace

std::span<const Tap<FieldPart>> FieldPart::WorldMapTaps() {
  static constexpr Tap<FieldPart> kTaps[] = {
      {Numbered("Sprite Diff ", 1, kWorldMapDiffCount), SFX::BUTTON_LIGHT,
       [](FieldPart& f, int32_t n) { f.SelectDifficulty(n - 1); }},
      {Numbered("Sprite Act2 Diff ", 1, static_cast<int32_t>(kAct2Diffs.size())), SFX::BUTTON_LIGHT,
       [](FieldPart& f, int32_t n) { f.SelectAct2Diff(n - 1); }},
      {Numbered("Sprite Stage Prog ", 1, static_cast<int32_t>(kStageProgCount)), kOwnSound,
       [](FieldPart& f, int32_t n) {
         // The 1-based tap number is itself the stage to load, while the lock test counts from 0:
         // button 4 stores stage 4 but tests index 3, which looks at unlock entry 2.
         const int32_t i = n - 1;
         ScenePlaySFX& sfx = ScenePlaySFX::Of(f.scene());
         if (StageLocked(*f.slot_, i)) {
           sfx.Play_SFX(SFX::UPGRADE_FAIL);
           f.Toast("TogglePanelToast_CompleteStageFirst", 1.5f);
           return;
         }
         sfx.Play_SFX(SFX::BUTTON_HAMMER);
         // Only the choice is stored here. Nothing loads until "Sprite Difficulty Yes" reads it
         // back; "Sprite Difficulty No" just closes the popup.
         f.consts_->selectedWorldMapStage = n;
         f.TogglePanelWorldMapConfirm(true, i);
       }},
      {"Sprite Difficulty Yes", SFX::BUTTON_NORMAL,
       [](FieldPart& f) {
         f.TogglePanelWorldMapConfirm(false, 0);
         // Written before the load, so the preference already names the new stage when its scene
         // is built.
         f.prefs_->CURRENT_STAGE_IDX = f.consts_->selectedWorldMapStage;
         f.world().Get<QmSceneManager>().LoadSceneStage(f.prefs_->CURRENT_STAGE_IDX, false);
       }},
      {"Sprite Difficulty No", SFX::BUTTON_NORMAL,
       [](FieldPart& f) { f.TogglePanelWorldMapConfirm(false, 0); }},
      {"Sprite WorldMap Close", kOwnSound, [](FieldPart& f) { f.TogglePanelWorldMapDO(); }},
      {"Sprite Act2 Diff Close", SFX::BUTTON_LIGHT,
       [](FieldPart& f) { f.TogglePanelAct2DiffDO(); }},
      {"Sprite Next Phase", kOwnSound,
       [](FieldPart& f) {
         if (f.slot_->LV < kAct2Lv) {
           ScenePlaySFX::Of(f.scene()).Play_VOICE(VOICE::NEGATIVE_F);
           f.Toast("TogglePanelToast_LvL100IsRequired", 1.5f);
         } else {
           f.Toast("TogglePanelToast_GatePyramid", 1.5f);
         }
       }},
  };
  return kTaps;
}

void FieldPart::TogglePanelWorldMap(bool flag) {
  if (flag) {
    // The difficulty index is shared with act 2, where SelectAct2Diff writes 0 to 4. Opening this
    // map after the fifth act-2 row therefore preselects act-1 difficulty 4, and SelectDifficulty
    // puts the act-1 boosts and mob stats back into the slot. An index outside 0 to 6 falls back
    // to 0, which keeps the toggle lookup in range.
    int32_t d = slot_->CURRENT_DIFF_HUNTER;
    if (d < 0 || d >= kWorldMapDiffCount) d = 0;
    togDifficulty_[static_cast<size_t>(d)]->SetValue(true);
    SelectDifficulty(d);
    // The lock of a stage shows exactly while its button refuses the player.
    for (size_t i = 0; i < goWorldMapLock_.size(); ++i) {
      const int32_t idx = static_cast<int32_t>(i);
      // The loop is bounded by the lock list but also indexes goWorldMapCheck_, so that list must
      // be at least as long. A stage without a quest entry shows no check mark.
      goWorldMapLock_[i]->SetActive(StageLocked(*slot_, idx));
      const auto& quests = slot_->BOSS_HUNTER_QUEST;
      goWorldMapCheck_[i]->SetActive(i < quests.size() && quests[i] != 0);
    }
  }
  TogglePanel(panelWorldMap_, flag, kWorldMapDepth);
}

void FieldPart::TogglePanelWorldMapDO() { SlideOut(moveWorldMap_, panelWorldMap_); }

void FieldPart::SelectDifficulty(int32_t d) {
  if (d < 0 || d >= kWorldMapDiffCount) return;
  QmkSlot& slot = *slot_;
  const size_t i = static_cast<size_t>(d);
  slot.CURRENT_DIFF_HUNTER = d;
  // The slot holds copies of the table values, not just the index. A changed table therefore
  // reaches an existing slot when a difficulty is selected again, which opening the map also does.
  slot.DIFF_BUFF_GOLD_BOOST = QmConst::DIFF_GOLD_BOOST[i];
  slot.DIFF_BUFF_XP_BOOST = QmConst::DIFF_XP_BOOST[i];
  slot.DIFF_BUFF_LUCK_BOOST = QmConst::DIFF_LUCK_BOOST[i];
  slot.DIFF_STAT_MOB_HP = QmConst::DIFF_STAT_MOB_HP[i];
  slot.DIFF_STAT_MOB_ATK = QmConst::DIFF_STAT_MOB_ATK[i];

  const std::vector<std::string> names = LocalizationHelper::LocalizeList(world(), "difficulty");
  // A language list with too few names gives an empty name here, so the selection still takes
  // effect.
  const std::string diffName = i < names.size() ? names[i] : std::string();
  lblSelectedDifficulty_->SetText(diffName);
  lblSelectedDifficultyInPopup_->SetText(
      Format(LocalizationHelper::Localize(world(), "lblSelectedDifficultyInPopup"), diffName));
  // The boosts are stored as fractions and shown as percentages: 0.25 appears as 25.
  lblSelectedAdvantage_->SetText(Format(
      LocalizationHelper::Localize(world(), "lblSelectedAdvantage"), slot.DIFF_BUFF_XP_BOOST * 100,
      slot.DIFF_BUFF_GOLD_BOOST * 100, slot.DIFF_BUFF_LUCK_BOOST * 100));
}

void FieldPart::TogglePanelWorldMapConfirm(bool flag, int32_t stageIdx) {
  panelWorldMapConfirm_->SetActive(flag);
  ui.IsPanelOn = flag;
  if (!flag) return;
  // Picture names count from 1, so difficulty index 0 shows "difficulty_1".
  sprSelectedDifficulty_->spriteName = Format("difficulty_{0}", slot_->CURRENT_DIFF_HUNTER + 1);
  const std::vector<std::string> names = LocalizationHelper::LocalizeList(world(), "difficulty");
  const int32_t d = slot_->CURRENT_DIFF_HUNTER;
  const std::string diffName =
      d >= 0 && static_cast<size_t>(d) < names.size() ? names[static_cast<size_t>(d)] : "";
  lblSelectedDifficultyInPopup_->SetText(
      Format(LocalizationHelper::Localize(world(), "lblSelectedDifficultyInPopup"), diffName));
}

void FieldPart::TogglePanelAct2Diff(bool flag) {
  TogglePanel(panelAct2Diff_, flag, kAct2DiffDepth);
}

void FieldPart::TogglePanelAct2DiffDO() { SlideOut(moveAct2Diff_, panelAct2Diff_); }

void FieldPart::SelectAct2Diff(int32_t d) {
  if (d < 0 || d >= static_cast<int32_t>(kAct2Diffs.size())) return;
  const Act2Diff& row = kAct2Diffs[static_cast<size_t>(d)];
  QmkSlot& slot = *slot_;
  // The level is tested before anything is written, so a refused tap leaves the slot as it was. At
  // level 450, index 1 (level 300) is accepted and index 2 (level 500) is refused.
  if (slot.LV < row.requiredLv) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::NEGATIVE_F);
    Toast("TogglePanelToast_YourLVLIsNotAllowed", 1.5f);
    return;
  }
  slot.CURRENT_DIFF_HUNTER = d;
  slot.DIFF_BUFF_XP_BOOST = row.xp;
  slot.DIFF_BUFF_LUCK_BOOST = row.luck;
  slot.DIFF_STAT_MOB_HP = row.mobHp;
  slot.DIFF_STAT_MOB_ATK = row.mobAtk;
  QmConstState& consts = *consts_;
  // The trigger that opened the panel has set IsPortal. The portal route also replaces the
  // previous stage, because StageStartPoint chooses the arrival from the new stage together with
  // the one before it; the other route leaves PREV_STAGE_IDX alone.
  if (consts.IsPortal) {
    consts.selectedWorldMapStage = kPortalStage;
    prefs_->PREV_STAGE_IDX = kPortalPrevStage;
  } else {
    consts.selectedWorldMapStage = kAct2Stage;
  }
  prefs_->CURRENT_STAGE_IDX = consts.selectedWorldMapStage;
  world().Get<QmSceneManager>().LoadSceneStage(consts.selectedWorldMapStage, false);
}

}  // namespace mk
