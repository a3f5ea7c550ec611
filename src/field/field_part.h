#pragma once
// The field: the walking character, the 0.05 s tick (stage clock, mana, skill gauges, battle
// gauges, radar), encounters, zones, the map triggers, bosses on the map, tutorial areas and
// notes, the world map with its difficulties and the act-2 difficulty panel.
#include <cstdint>
#include <string>

#include "engine/scene/math.h"
#include "stage/play/play_part.h"

namespace mk {

class SceneObject;

class FieldPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_field.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  bool OnClick(std::string_view name) override;

  // The field character (made by the scene builder), and placing it at a map point.
  SceneObject* character() const { return character_; }
  void SetCharacter(SceneObject* character) { character_ = character; }
  void PlaceCharacter(Vec3 position);
  // The walk look by look index (the start-up's character-look rule).
  void SetCharacterLook(int32_t lookIdx);

  // The repeating tick.
  void CheckMonsterRadar();
  // The trigger dispatch of the character, by the name of the map object entered / left.
  void OnFieldTriggerEnter(SceneObject& other);
  void OnFieldTriggerExit(SceneObject& other);

  void DoNewBattle();
  void CheckTutorialArea(int32_t areaIdx);
  void ToggleBoss(bool flag, int32_t pos);
  void SetBoss_RePosition();
  void HideBoss(int32_t idx);
  void ApplyCurrentBoss(int32_t bossIdx);
  void EnableBossName(bool flag);
  void EnableBossBalloon(bool flag);
  void EnableSkillNButton(bool flag);
  void SetCharacter_MazePosition(int32_t idx);

  void TogglePanelNPCTutorial(bool flag, const std::string& msg);
  void TogglePanelNPCTutorialDO();
  void TogglePanelNPCWeapon(bool flag);
  void TogglePanelNPCWeaponDO();

  void TogglePanelWorldMap(bool flag);
  void TogglePanelWorldMapDO();
  void SelectDifficulty(int32_t diffIdx);
  void TogglePanelWorldMapConfirm(bool flag, int32_t stageIdx);
  void TogglePanelAct2Diff(bool flag);
  void TogglePanelAct2DiffDO();
  void SelectAct2Diff(int32_t diffIdx);

 private:
  SceneObject* character_ = nullptr;
};

}  // namespace mk
