#pragma once
// The names of the field triggers a map may place. The character's trigger dispatch reads
// the same names, so a map can only use names from this vocabulary; numbers inside names
// ("GATE 67", "ZONE 2") are plain decimal integers after a single space.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mk {

enum class TriggerKind {
  Npc,             // "NPC Potion", "NPC Storage", ...
  Area,            // "AREA 1" ... "AREA 6"
  Portal,          // "PORTAL"
  Gate,            // "GATE n": leads to stage n
  GateTemp,        // "GATE TEMP": a gate that is closed
  Zone,            // "ZONE 1" ... "ZONE 5"
  Boss,            // "Boss n", n inside the boss level table (1 ... 18)
  MazeExit,        // "Maze Exit"
  MazeExitFake,    // "Maze Exit Fake"
  MazeReward,      // "Maze Reward"
  MazeRewardFake,  // "Maze Reward Fake"
};

struct TriggerName {
  TriggerKind kind = TriggerKind::Npc;
  // Gate: the stage; Zone, Area, Boss: n; Npc: the index into kNpcTriggerNames.
  int32_t number = 0;
  bool operator==(const TriggerName&) const = default;
};

// The NPC triggers a map may place; the field's table of town people says what each does.
inline constexpr auto kNpcTriggerNames = std::to_array<std::string_view>(
    {"NPC WorldMap", "NPC Hunter", "NPC Exchange", "NPC Synthesis", "NPC Assassin", "NPC Murkhold",
     "NPC Noble", "NPC Potion", "NPC Wheel", "NPC Artisan", "NPC Skill", "NPC Weapon",
     "NPC Tutorial", "NPC Storage", "NPC Maze"});

inline constexpr int32_t kZoneCount = 5;
inline constexpr int32_t kTutorialAreaCount = 6;
inline constexpr int32_t kBossNumberMax = 18;  // the boss level table has 18 entries

// The meaning of a trigger name, or nothing for a name outside the vocabulary. Numbers must
// be written plainly: "GATE 35", never "GATE 035" or "GATE +35". A gate number is not checked
// against the stages here.
std::optional<TriggerName> ParseTriggerName(std::string_view name);

// Zones and the maze's decoys may appear several times on one map; every other trigger
// names one object.
bool TriggerMayRepeat(TriggerKind kind);

}  // namespace mk
