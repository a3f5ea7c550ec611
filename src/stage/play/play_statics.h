#pragma once
// Values the whole stage shares beyond one scene: the radar counter and lock of the walking
// character, the control mode, and the radar threshold of the next encounter (which survives
// scene changes). One instance per World: world.Get<PlayStatics>().
#include <cstdint>

namespace mk {

struct PlayStatics {
  // Moving frames since the battle result was last closed: counted by the field's character mover,
  // reset by the battle (result closed) and the frame's start-up.
  int32_t MonsterRadarIndicator = 0;
  // While set the character does not move and the radar is not evaluated: written by every part
  // that opens a panel (frame, field, battle, skills, quests, inventory, town).
  bool MonsterRadarLock = false;
  // Joystick control (else touch-to-move): written by the lobby (starting a game) and the frame's
  // start-up.
  bool IsJoystick = true;
  // Radar level at which the next encounter happens: written by the battle's end.
  float MonsterEncounterCurrentMax = 0.8f;
};

}  // namespace mk
