#pragma once
// Values the whole stage shares beyond one scene: the radar counter and the field mode of the
// walking character, the control mode, and the radar threshold of the next encounter (which
// survives scene changes). One instance per World: world.Get<PlayStatics>().
#include <cstdint>

namespace mk {

// Walking, or held by an open panel or a battle.
enum class FieldMode : uint8_t { Walking, InPanel, InBattle };

struct PlayStatics {
  // Moving frames since the battle result was last closed: counted by the field's character mover,
  // reset by the battle (result closed) and the frame's start-up.
  int32_t MonsterRadarIndicator = 0;
  // What holds the character, if anything: the one answer to "may it move" and "does the radar
  // count". Panels set it through SetPanelOpen, the battle through SetBattleOn.
  FieldMode fieldMode = FieldMode::Walking;
  bool CharacterMayMove() const { return fieldMode == FieldMode::Walking; }
  bool RadarCounts() const { return fieldMode == FieldMode::Walking; }
  void SetPanelOpen(bool open) { fieldMode = open ? FieldMode::InPanel : FieldMode::Walking; }
  void SetBattleOn(bool on) { fieldMode = on ? FieldMode::InBattle : FieldMode::Walking; }
  // Joystick control (else touch-to-move): written by the lobby (starting a game) and the frame's
  // start-up.
  bool IsJoystick = true;
  // Radar level at which the next encounter happens: written by the battle's end.
  float MonsterEncounterCurrentMax = 0.8f;
};

}  // namespace mk
