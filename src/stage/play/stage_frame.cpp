#include "stage/play/stage_frame.h"

#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "progression/scene_play_lang.h"
#include "records/qm_const.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/play/scene_play_ui.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"

namespace mk {

void StageFrame::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelBack_ = &bind.Object("Panel Back");
  lblStageName_ = &bind.Bind<Label>("Label Stage Name");
  lang.AddLabel("lblBackLobby", bind.Bind<Label>("Label BackLobby"));
  lang.AddLabel("lblBackTown", bind.Bind<Label>("Label BackTown"));
  lang.AddLabel("lblBackCancel", bind.Bind<Label>("Label BackCancel"));
}
bool StageFrame::OnPress(std::string_view name) {
  if (name != "Sprite Quit") return false;
  ScenePlaySFX::Of(scene()).Play_SFX(QmConst::SFX_TAG::BUTTON_HAMMER);
  TogglePanelBack(true);
  return true;
}
bool StageFrame::OnClick(std::string_view name) {
  QmSceneManager& scenes = world().Get<QmSceneManager>();
  ScenePlaySFX& sfx = ScenePlaySFX::Of(scene());
  if (name == "Sprite BackCancel") {
    sfx.Play_SFX(QmConst::SFX_TAG::BUTTON_NORMAL);
    TogglePanelBack(false);
  } else if (name == "Sprite BackOK") {
    sfx.Play_SFX(QmConst::SFX_TAG::BUTTON_NORMAL);
    SaveAll();
    scenes.LoadSceneLobby();
  } else if (name == "Sprite BackToTown") {
    SaveAll();
    scenes.LoadSceneStage(0, false);
  } else {
    return false;
  }
  return true;
}
void StageFrame::StartUp() {
  const auto names = LocalizationHelper::LocalizeList(world(), "StageName");
  const int32_t stage = ui.current_stage_idx;
  if (stage >= 0 && static_cast<size_t>(stage) < names.size())
    lblStageName_->SetText(names[static_cast<size_t>(stage)]);
}
void StageFrame::InitStats() {}
void StageFrame::SetCharacter_StartPosition() {}
void StageFrame::ApplyZone(int32_t zoneLv) {}
void StageFrame::LoadCharProfileStat() {}
void StageFrame::LoadCharacterSprites() {}
void StageFrame::LoadMonsterSprites() {}
void StageFrame::UpdateQuestBar() {}
void StageFrame::ToggleHUDButtons(bool flag) {}
void StageFrame::CheckEvery30Sec() {}
void StageFrame::AddGold(int64_t amount) {}
void StageFrame::AddRuby(int32_t amount) {}
void StageFrame::AddMask(int32_t amount) {}
void StageFrame::AddKey(int32_t amount) {}
void StageFrame::AddBone(int32_t amount) {}
void StageFrame::AddSpecialMask(int32_t amount, int32_t maskIdx) {}
void StageFrame::AddMaterial(int32_t amount, int32_t idx) {}
void StageFrame::AddGearTicket(int32_t amount, int32_t idx) {}
void StageFrame::AddPotion(int32_t amount) {}
void StageFrame::TogglePanelToast(bool flag, const std::string& localizedMessage, float second) {}
void StageFrame::HideCover() {}
void StageFrame::TogglePanelCover(bool flag) {}
void StageFrame::TogglePanelLoading(bool flag) {}
void StageFrame::TogglePanelBack(bool flag) {
  ui.IsPanelOn = flag;
  panelBack_->SetActive(flag);
}
void StageFrame::TogglePanelRecovery(bool flag) {}
void StageFrame::TogglePanelGuide(bool flag) {}
void StageFrame::TogglePanelGuideDO() {}
void StageFrame::TogglePanelAskReview(bool flag) {}
void StageFrame::TogglePanelShadow(bool flag, int32_t depthOfMaster) {}
void StageFrame::FadeShadowOut() {}
void StageFrame::SetLastSave(const std::string& dateKor, const std::string& dateEng) {}
void StageFrame::SaveData() {}
void StageFrame::SaveAll() {
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  slot.Save();
  slot.SaveToCloud();
  common.Save();
  common.SaveToCloud();
}
void StageFrame::CoolFXGold(bool defaultPosNOnce) {}
void StageFrame::EnableBloodSplatter(bool flag) {}
void StageFrame::EnableWarning(bool flag) {}
void StageFrame::EnableJoystick(bool flag) {}
void StageFrame::SwitchNButton(int32_t type, bool flag) {}
void StageFrame::SwitchStageProgressChecker(int32_t idx, bool flag) {}
void StageFrame::ToggleSetEffects(bool flag) {}
void StageFrame::CheckEventLetter() {}
void StageFrame::UpdateHudBars() {}

}  // namespace mk
