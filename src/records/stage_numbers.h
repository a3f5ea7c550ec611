#pragma once
// The stages that the rules treat apart, and the character levels that open the ways to them.
// Every other stage number is a plain map of the world (1-5 and the stages listed in
// SceneNames::kStages).
#include <cstdint>

namespace mk {

inline constexpr int32_t kTownStage = 0;
// The first act's hunting stages, reached from the world map.
inline constexpr int32_t kFirstHuntStage = 1;
inline constexpr int32_t kLastHuntStage = 5;
// The Murkhold floors: timed and ranked (their clock is the dd clock).
inline constexpr int32_t kMurkholdStage = 6;
// The hidden stage behind the crystal.
inline constexpr int32_t kCrystalStage = 7;
// The awakening quest: the three devils.
inline constexpr int32_t kDevilsStage = 8;
inline constexpr int32_t kMazeStage = 9;
// The second act's hub; every stage from here on belongs to the second act.
inline constexpr int32_t kAct2Stage = 10;
// Where the portal leads, and the stage it counts as coming from.
inline constexpr int32_t kPortalStage = 80;
inline constexpr int32_t kPortalPrevStage = 79;
// The Armendis dungeon (the weird dungeon); gear cannot be changed from here on.
inline constexpr int32_t kArmendisStage = 81;

// Character levels that the ways ask for.
inline constexpr int32_t kMazeLv = 50;
inline constexpr int32_t kAct2Lv = 100;
inline constexpr int32_t kPortalLv = 250;
// Gear that asks for more than this level can be worn from it.
inline constexpr int32_t kGearLvCap = 99;

}  // namespace mk
