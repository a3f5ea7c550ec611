#pragma once
// The controller of a stage scene: the state every subsystem of the stage shares, and one part per
// subsystem (frame and HUD, field, battle, skills, inventory, gear work, quests, HUD effects, town
// services). Operations live in the part that owns them: ui.battle().TogglePanelBattle(...).
//
// Start-up: every part binds its widgets, then the frame runs the stage's start-up sequence.
// Taps reach OnPressed/OnClicked through the ScenePlayButtons on every button of the stage.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
#include "stage/play/play_part.h"

namespace mk {

class Ahl;
class BattlePart;
class FieldPart;
class GearWorkPart;
class InventoryPart;
class QuestPart;
class RecordRules;
class ScenePlayLang;
class SceneObject;
class SkillTreePart;
class StageFrame;
class TownPart;
struct PlayStatics;

class ScenePlayUI : public Component {
 public:
  static constexpr const char* kObjectName = "ScenePlayUI";

  ScenePlayUI();
  ~ScenePlayUI() override;

  // Each field says which parts write it; the others only read it.

  // The stage this scene shows (set by the scene builder before Start; the start-up copies the
  // stored CURRENT_STAGE_IDX over it, which is the same stage).
  int32_t current_stage_idx = 0;
  // Written by the frame's start-up; read by the field and the battle.
  int32_t current_dd_difficulty = 0;

  // Stage clock in seconds (town and the timed floors): written by the field's tick and the
  // frame's start-up, reset by the town's world boss and dungeon doors; read by the battle.
  int32_t ddTime = 0;

  // Corner of the character's start and of the roaming boss (stages with corner starts): written
  // by the frame's start-up, lastBossPos also by the field when the boss moves on.
  int32_t characterPos = 0;
  int32_t lastBossPos = 0;
  // Written by the frame (ApplyZone); read by the battle.
  int32_t lastZoneLv = 0;
  // Constant corner points; read by the frame, the field, the battle and the loot.
  std::array<Vec3, 4> vtStartPos{
      {{17, -2, -2}, {16.5f, -17.5f, -2}, {1.5f, -2, -2}, {1.5f, -18, -2}}};

  // Readiness of the blue, green, purple and red battle skills (not capped at 1): filled by the
  // field's tick, emptied by the battle's skills, reset by the frame's start-up.
  std::array<float, 4> skillGauge{1, 1, 1, 1};

  // No battle runs: written by the field (a battle starts) and the battle (it ends).
  bool isBattleOver = true;
  // A full-screen panel is open: written by every part that opens one.
  bool IsPanelOn = false;
  // The battle panel is showing: written by the battle, cleared when the world boss panel closes.
  bool IsBattleOn = false;

  // Armour of the current monster: written by the field's encounter; read by the battle.
  float mobDEF = 0;
  // Written by the battle's end; read by the HUD effect layer.
  bool showEventLetter = false;

  // The stage's roaming (or hidden) boss on the map: written by the field's binding (from the map)
  // and read by the frame's start-up.
  SceneObject* goBossObj = nullptr;
  // Monster pictures by class, for random encounters: written by the frame's start-up; read by
  // the field.
  std::vector<std::string> sprClassA, sprClassAA, sprClassB, sprClassC, sprClassS;
  // Asks the periodic upkeep to save the records soon: raised by the inventory and the gear work
  // (storage moves, gold changes), lowered by the frame's upkeep.
  bool timeToAutoSave = false;

  PlayStatics& statics() const;
  // The rules that change the account's counters (gold, rubies, materials, quests...).
  RecordRules& rules() const;

  StageFrame& frame() { return *frame_; }
  FieldPart& field() { return *field_; }
  BattlePart& battle() { return *battle_; }
  SkillTreePart& skills() { return *skills_; }
  InventoryPart& inventory() { return *inventory_; }
  GearWorkPart& gearWork() { return *gearWork_; }
  QuestPart& quests() { return *quests_; }
  Ahl& ahl() { return *ahl_; }
  TownPart& town() { return *town_; }
  ScenePlayLang& lang() { return *lang_; }

  void Awake() override;
  void Start() override;

  // The dispatcher's entry points: the row of the parts' tap tables that owns the name acts.
  void OnPressed(std::string_view name);
  void OnClicked(std::string_view name);
  // The parts' tap tables, listed at start.
  const std::vector<TapTable>& tapTables() const { return taps_; }
  // The widgets that carry the dispatcher, by layout (set by the scene builder before Start).
  std::vector<TappableWidget> tappables;

  // The scene's controller, or nullptr outside a stage scene.
  static ScenePlayUI* Of(Scene& scene);

 private:
  // In the order they are asked about a tap.
  std::array<PlayPart*, 9> parts() const;

  std::unique_ptr<StageFrame> frame_;
  std::unique_ptr<FieldPart> field_;
  std::unique_ptr<BattlePart> battle_;
  std::unique_ptr<SkillTreePart> skills_;
  std::unique_ptr<InventoryPart> inventory_;
  std::unique_ptr<GearWorkPart> gearWork_;
  std::unique_ptr<QuestPart> quests_;
  std::unique_ptr<Ahl> ahl_;
  std::unique_ptr<TownPart> town_;
  ScenePlayLang* lang_ = nullptr;
  std::vector<TapTable> taps_;
};

// The button dispatcher on every tappable widget of a stage scene (templates included): hands its
// object's name to the scene's controller on press and on click.
class ScenePlayButtons : public Cloneable<ScenePlayButtons> {
 public:
  int32_t idx = 0;
  void Awake() override;
  void OnPress(bool pressed) override;
  void OnClick() override;

 private:
  ScenePlayUI* ui_ = nullptr;
};

}  // namespace mk
