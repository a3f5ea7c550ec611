#pragma once
// The field: the walking character, the 0.05 s tick (stage clock, mana, skill gauges, battle
// gauges, radar), encounters, zones, the map triggers, bosses on the map, tutorial areas and
// notes, the world map with its difficulties and the act-2 difficulty panel.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.h"
#include "stage/play/play_part.h"

namespace mk {

class DtMove;
class Label;
class PhysicCharBehaviour;
class SceneObject;
class Sprite;
class Toggle;
struct PlayStatics;
struct QmConstState;
class QmPlayerPrefs;
class QmkCommon;
class QmkSlot;

class FieldPart : public PlayPart {
 public:
  static constexpr const char* kLayout = "ui/stage_field.json";
  using PlayPart::PlayPart;

  void Bind(ScenePlayLang& lang) override;
  void ListTaps(std::vector<TapTable>& tables) override;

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

  // Random encounters and boss battles started on this field (for checks and tests).
  int32_t encounterCount() const { return encounters_; }
  int32_t bossBattleCount() const { return bossBattles_; }
  // The boss battle of the map object "Boss n" (k = n - 1).
  void StartBossBattle(int32_t bossIdx);
  // The radar level of the last tick that read it.
  float radarLevel() const { return radarLevel_; }
  // The class key the last battle showed.
  std::string_view battleClassKey() const { return battleClassKey_; }

  // The tick's counters: frames towards the next second of the stage clock and the next mana
  // point, and the seconds left on a timed floor.
  int32_t ddTimeCount = 0;
  int32_t ddRemainTime = 0;
  int32_t manaCount = 0;
  // The devil bosses beaten on their stage.
  int32_t specialBoss1 = 0, specialBoss2 = 0;

 private:
  // One row per town NPC (field_part_triggers.cpp).
  struct NpcRow {
    std::string_view trigger;
    bool slideSound;
    void (*open)(FieldPart&);
  };
  static std::span<const NpcRow> NpcRows();
  std::span<const Tap<FieldPart>> Taps();
  // The world map's and the act-2 panel's rows (field_part_worldmap.cpp).
  std::span<const Tap<FieldPart>> WorldMapTaps();
  void Encounter();
  void MazeReward(SceneObject& other);
  // Panel pattern: radar lock, joystick, the panel and its shadow.
  void TogglePanel(SceneObject* panel, bool flag, int32_t depth);
  void SlideOut(DtMove* motion, SceneObject* panel);
  void Toast(std::string_view key, float seconds);

  SceneObject* character_ = nullptr;
  PhysicCharBehaviour* mover_ = nullptr;

  // Records and shared values, fetched once for the tick.
  QmkSlot* slot_ = nullptr;
  QmkCommon* common_ = nullptr;
  QmPlayerPrefs* prefs_ = nullptr;
  QmConstState* consts_ = nullptr;
  PlayStatics* statics_ = nullptr;

  Sprite* sprMonsterRadar_ = nullptr;
  Label* lblQuestBar_ = nullptr;
  // Battle-panel widgets (another layout): used when present.
  Label* lblBossName_ = nullptr;
  Label* lblBossBalloon_ = nullptr;
  Label* lblBattleClass_ = nullptr;
  SceneObject* goBossName_ = nullptr;
  SceneObject* goBossBalloon_ = nullptr;
  Sprite* ui2dMonster_ = nullptr;
  SceneObject* panelGameOver_ = nullptr;

  SceneObject* panelWorldMap_ = nullptr;
  SceneObject* panelWorldMapConfirm_ = nullptr;
  SceneObject* panelAct2Diff_ = nullptr;
  SceneObject* panelTutorial_ = nullptr;
  SceneObject* panelWeapon_ = nullptr;
  DtMove* moveWorldMap_ = nullptr;
  DtMove* moveAct2Diff_ = nullptr;
  DtMove* moveTutorial_ = nullptr;
  DtMove* moveWeapon_ = nullptr;
  std::array<Toggle*, 7> togDifficulty_{};
  std::array<SceneObject*, 5> goWorldMapLock_{};
  std::array<SceneObject*, 5> goWorldMapCheck_{};
  Label* lblSelectedDifficulty_ = nullptr;
  Label* lblSelectedAdvantage_ = nullptr;
  Label* lblSelectedDifficultyInPopup_ = nullptr;
  Sprite* sprSelectedDifficulty_ = nullptr;
  Label* lblNPCTutorial_ = nullptr;

  int32_t encounters_ = 0;
  int32_t bossBattles_ = 0;
  bool gameOverShown_ = false;
  float radarLevel_ = 0;
  std::string_view battleClassKey_;
};

}  // namespace mk
