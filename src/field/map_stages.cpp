/*
 * Decides where the character is put when a stage starts, and which stage numbers count as real. A
 * start lookup tries the corner stages first, then the row for the exact pair of stages, then the
 * stage's kAnyStage row, and last one fixed point. The data is constant and no state is kept, so
 * the functions can be called in any order.
 */
#include "field/map_stages.h"

#include <algorithm>

#include "records/stage_numbers.h"

namespace mk {
namespace {

// Shorthand for a fixed-point row.
constexpr StartPosition At(float x, float y) { return {StartRule::Point, {x, y}}; }
// The point stays at its default, so all Keep rows compare equal under StartPosition's operator==,
// which looks at the point as well as the rule.
constexpr StartPosition kKeep{StartRule::Keep, {}};

// Stage, previous stage, placement. Arrival points sit beside the gate that leads back to
// the previous stage.
constexpr StartArrival kArrivals[] = {
    {0, kAnyStage, At(8.8f, -8)},
    {6, kAnyStage, At(3, -2.2f)},
    {8, kAnyStage, At(1.5f, -2.3f)},
    {9, kAnyStage, At(0.95f, -1.75f)},
    {10, 47, At(9.11f, -1.53f)},
    {10, 56, At(1.59f, -9.95f)},
    {10, 58, At(17.57f, -9.62f)},
    {10, 67, At(9.64f, -17.31f)},
    {10, kAnyStage, At(8.8f, -8)},
    {35, 35, At(17.7f, -15)},
    // Coming back from 36 through the east gate lands beside that gate, not at the north
    // road where the gate to 80 is.
    {35, 36, At(17.7f, -15)},
    {35, kAnyStage, At(16.16f, -1.2f)},
    {36, 35, At(1.36f, -8.5f)},
    {36, 46, At(1.36f, -17.9f)},
    {36, 37, At(17.83f, -17.14f)},
    {36, kAnyStage, kKeep},
    {37, 36, At(1.04f, -3.18f)},
    {37, 47, At(1.4f, -17.85f)},
    {37, 38, At(17.95f, -9.82f)},
    {37, kAnyStage, At(10.46f, -1.14f)},
    {38, 37, At(1.31f, -11.34f)},
    {38, 39, At(17.65f, -11.7f)},
    {38, kAnyStage, kKeep},
    {39, 38, At(1.35f, -14.64f)},
    {39, kAnyStage, At(13.63f, -1.14f)},
    {45, 55, At(14.56f, -17.86f)},
    {45, kAnyStage, At(1.58f, -9.03f)},
    {46, 36, At(3.04f, -1.34f)},
    {46, 56, At(16.51f, -18.09f)},
    {46, kAnyStage, kKeep},
    {47, 37, At(10.32f, -1.3f)},
    {47, 48, At(17.76f, -15.61f)},
    {47, 10, At(2.05f, -18.01f)},
    {47, kAnyStage, kKeep},
    {48, 47, At(1.24f, -3.02f)},
    {48, 49, At(18.07f, -14.89f)},
    {48, kAnyStage, kKeep},
    {49, 48, At(1.24f, -12.29f)},
    {49, 59, At(13.91f, -18.21f)},
    {49, kAnyStage, At(17.83f, -2.35f)},
    {55, 45, At(12.69f, -1.36f)},
    {55, 56, At(17.74f, -11.02f)},
    {55, 65, At(18.3f, -17.46f)},
    {55, kAnyStage, kKeep},
    {56, 46, At(9.08f, -1.18f)},
    {56, 10, At(17.76f, -13.97f)},
    {56, 55, At(1.13f, -18.06f)},
    {56, kAnyStage, kKeep},
    {58, 10, At(1.24f, -8.1f)},
    {58, 59, At(17.91f, -11.38f)},
    {58, kAnyStage, kKeep},
    {59, 49, At(15.52f, -1.38f)},
    {59, 58, At(0.97f, -7.22f)},
    {59, kAnyStage, At(17.72f, -15.83f)},
    {65, 55, At(4.3f, -1.31f)},
    {65, 75, At(11.5f, -17.93f)},
    {65, kAnyStage, At(1.53f, -11.34f)},
    {67, 10, At(2.41f, -1.14f)},
    {67, 68, At(18.03f, -6.91f)},
    {67, 77, At(5.63f, -18.01f)},
    {67, kAnyStage, kKeep},
    {68, 67, At(1.14f, -11.05f)},
    {68, 78, At(15.17f, -17.8f)},
    {68, kAnyStage, kKeep},
    {69, 79, At(7.24f, -17.62f)},
    {69, kAnyStage, At(17.43f, -5.57f)},
    {75, 65, At(3.7f, -1.47f)},
    {75, kAnyStage, kKeep},
    {76, 77, At(17.9f, -9.67f)},
    {76, kAnyStage, kKeep},
    {77, 67, At(11.96f, -1.05f)},
    {77, 76, At(1.18f, -17.4f)},
    {77, kAnyStage, kKeep},
    {78, 68, At(8.18f, -1.09f)},
    {78, 79, At(17.7f, -12.41f)},
    {78, kAnyStage, kKeep},
    {79, 78, At(1.35f, -8.87f)},
    {79, 69, At(8.19f, -1.35f)},
    {79, kAnyStage, At(13.34f, -17.96f)},
    {80, 79, At(16.85f, -1.37f)},
    {80, 49, At(1.29f, -4.49f)},
    {80, 59, At(1.29f, -9.27f)},
    {80, 69, At(1.29f, -16)},
    {80, 35, At(2.38f, -18.14f)},
    {80, 37, At(10.45f, -18.14f)},
    {80, 39, At(17.77f, -18.14f)},
    {80, 45, At(18, -5.52f)},
    {80, 65, At(18, -13.53f)},
    {80, kAnyStage, kKeep},
};

// Fallback for a stage without any row. It has the same coordinates as the row of stage 6 but is a
// separate value, so changing one leaves the other alone.
constexpr StartPosition kUnlisted = At(3, -2.2f);

}  // namespace

bool StageExists(int32_t stage) {
  // The numbers in kStages have gaps, so a range test would not do: 10 and 35 are found, 11 and 34
  // are not.
  return std::find(kStages.begin(), kStages.end(), stage) != kStages.end();
}

bool IsCornerStartStage(int32_t stage) {
  // StartPositionFor asks this before it reads the table, so a row added for one of these stages
  // would have no effect.
  return (stage >= kFirstHuntStage && stage <= kLastHuntStage) || stage == kCrystalStage ||
         stage == kArmendisStage;
}

// The span views a constant array with static storage, so callers may keep it.
std::span<const StartArrival> StartArrivals() { return kArrivals; }

StartPosition StartPositionFor(int32_t stage, int32_t prevStage) {
  if (IsCornerStartStage(stage)) return {StartRule::Corner, {}};
  const StartArrival* other = nullptr;
  for (const StartArrival& a : kArrivals) {
    // An exact row returns at once, while the kAnyStage row is only remembered, so the result does
    // not depend on which of the two comes first. Stage 10 from 47 gives (9.11, -1.53); stage 10
    // from 35 has no exact row and gives (8.8, -8).
    if (a.stage != stage) continue;
    if (a.prevStage == prevStage) return a.start;
    if (a.prevStage == kAnyStage) other = &a;
  }
  // Reached when no row names this previous stage.
  return other ? other->start : kUnlisted;
}

}  // namespace mk
