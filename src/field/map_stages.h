#pragma once
// The stages that have a scene and a map, and where the character is placed when a stage
// starts: the four corners of the roaming-boss stages, the corners of the Murkhold floors and
// the arrival point chosen by the stage and the stage the character came from.
#include <array>
#include <cstdint>
#include <span>

#include "engine/scene/math.h"

namespace mk {

inline constexpr std::array<int32_t, 36> kStages = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 35,
                                                    36, 37, 38, 39, 45, 46, 47, 48, 49, 55, 56, 58,
                                                    59, 65, 67, 68, 69, 75, 76, 77, 78, 79, 80, 81};

bool StageExists(int32_t stage);
// Stages 1-5, 7 and 81: the character starts in a random corner and the stage boss stands in
// another one.
bool IsCornerStartStage(int32_t stage);

// Corner points in the order top right, bottom right, top left, bottom left (z -2).
inline constexpr std::array<Vec3, 4> kStartCorners = {Vec3{17, -2, -2}, Vec3{16.5f, -17.5f, -2},
                                                      Vec3{1.5f, -2, -2}, Vec3{1.5f, -18, -2}};
// The corners of the Murkhold floors (stage 6).
inline constexpr std::array<Vec3, 4> kMurkholdCorners = {Vec3{3, -3, -2}, Vec3{3, -28, -2},
                                                         Vec3{28, -3, -2}, Vec3{28, -29, -2}};

inline constexpr int32_t kAnyStage = -1;

enum class StartRule {
  Corner,  // a random corner of kStartCorners
  Point,   // a fixed point
  Keep,    // stay where the scene placed the character
};

struct StartPosition {
  StartRule rule = StartRule::Point;
  Vec2 point;
  bool operator==(const StartPosition&) const = default;
};

// One line of the start-position table: arriving in `stage` from `prevStage` (kAnyStage for
// every stage without a line of its own) places the character as `start` says.
struct StartArrival {
  int32_t stage = 0;
  int32_t prevStage = kAnyStage;
  StartPosition start;
};

// Every line of the table, stage by stage, the kAnyStage line of a stage last. Corner stages
// have no lines; a stage without lines starts at (3, -2.2).
std::span<const StartArrival> StartArrivals();

StartPosition StartPositionFor(int32_t stage, int32_t prevStage);

}  // namespace mk
