#include "field/field_part.h"

#include "engine/world.h"
#include "stage/play/scene_play_ui.h"
#include "stage/qm_scene_manager.h"

namespace mk {

void FieldPart::Bind(ScenePlayLang& lang) {}
bool FieldPart::OnClick(std::string_view name) {
  // Travel buttons of the stand-in field panel.
  int32_t target = 0;
  if (!ParseNumbered(name, "GATE ", target)) return false;
  world().Get<QmSceneManager>().LoadSceneStage(target, false);
  return true;
}
void FieldPart::PlaceCharacter(Vec3 position) {}
void FieldPart::SetCharacterLook(int32_t lookIdx) {}
void FieldPart::CheckMonsterRadar() {}
void FieldPart::OnFieldTriggerEnter(SceneObject& other) {}
void FieldPart::OnFieldTriggerExit(SceneObject& other) {}
void FieldPart::DoNewBattle() {}
void FieldPart::CheckTutorialArea(int32_t areaIdx) {}
void FieldPart::ToggleBoss(bool flag, int32_t pos) {}
void FieldPart::SetBoss_RePosition() {}
void FieldPart::HideBoss(int32_t idx) {}
void FieldPart::ApplyCurrentBoss(int32_t bossIdx) {}
void FieldPart::EnableBossName(bool flag) {}
void FieldPart::EnableBossBalloon(bool flag) {}
void FieldPart::EnableSkillNButton(bool flag) {}
void FieldPart::SetCharacter_MazePosition(int32_t idx) {}
void FieldPart::TogglePanelNPCTutorial(bool flag, const std::string& msg) {}
void FieldPart::TogglePanelNPCTutorialDO() {}
void FieldPart::TogglePanelNPCWeapon(bool flag) {}
void FieldPart::TogglePanelNPCWeaponDO() {}
void FieldPart::TogglePanelWorldMap(bool flag) {}
void FieldPart::TogglePanelWorldMapDO() {}
void FieldPart::SelectDifficulty(int32_t diffIdx) {}
void FieldPart::TogglePanelWorldMapConfirm(bool flag, int32_t stageIdx) {}
void FieldPart::TogglePanelAct2Diff(bool flag) {}
void FieldPart::TogglePanelAct2DiffDO() {}
void FieldPart::SelectAct2Diff(int32_t diffIdx) {}

}  // namespace mk
