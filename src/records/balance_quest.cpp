// Quest goals, rewards and objective texts; the time and floor display formats.
#include <array>
#include <string>

#include "engine/format.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qm_const.h"

namespace mk {
namespace {

// The quest index is tested before it is used on the table. Levels count from 0, so a quest with 5
// levels accepts 0 to 4.
bool InLevels(int32_t q, int32_t lv) {
  return q >= 0 && q < static_cast<int32_t>(QmConst::QuestMaxLv.size()) && lv >= 0 &&
         lv < QmConst::QuestMaxLv[static_cast<size_t>(q)];
}

// Has no range check: InLevels must have passed, and each list needs at least as many entries as
// QuestMaxLv allows that quest.
template <size_t N>
int32_t At(const std::array<int32_t, N>& values, int32_t lv) {
  return values[static_cast<size_t>(lv)];
}

}  // namespace

int32_t Balance::GetQuestMaxValueByIdx(int32_t q, int32_t lv) {
  // Quests 1 and 2 (gear entering the bag) and the one-off maze quest keep their goal
  // whatever the level.
  if (q == 1 || q == 2) return 10;
  if (q == 6) return 1;
  // Here -1 marks an unknown quest or level; the fixed goals above never reach this test.
  if (!InLevels(q, lv)) return -1;
  switch (q) {
    case 0:
      return At(std::array<int32_t, 5>{10, 100, 1000, 10000, 100000}, lv);
    case 3:
      return At(std::array<int32_t, 7>{5, 10, 25, 50, 75, 100, 200}, lv);
    case 4:
      return At(std::array<int32_t, 7>{10, 20, 40, 60, 80, 100, 120}, lv);
    case 5:
      return At(
          std::array<int32_t, 7>{1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000},
          lv);
    case 7:
      return At(std::array<int32_t, 5>{1, 3, 5, 7, 10}, lv);
    case 12:
      return At(std::array<int32_t, 7>{1, 3, 5, 10, 15, 20, 25}, lv);
    default:
      // The goal is the level counted from 1: level 0 asks for 1, level 4 for 5.
      return lv + 1;  // 8, 9, 10, 11, 13, 14, 15
  }
}

int32_t Balance::GetQuestRewardAmountByIdx(int32_t q, int32_t lv) {
  // Covers every quest, including 1, 2 and 6, whose goals are given without a level check.
  if (!InLevels(q, lv)) return 0;
  switch (q) {
    case 0:
      return At(std::array<int32_t, 5>{5000, 50000, 500000, 5000000, 50000000}, lv);
    case 1:
      return 5;
    case 2:
      return 5 * lv + 5;
    case 3:
      return At(std::array<int32_t, 7>{10, 20, 30, 40, 50, 70, 100}, lv);
    case 4:
      return 5 * lv + 5;
    case 5:
    case 6:
      return 2;
    case 7:
    case 8:
      return 10 * lv + 10;
    case 9:
      return At(
          std::array<int32_t, 7>{1000000, 2000000, 3000000, 5000000, 7000000, 10000000, 20000000},
          lv);
    case 10:
    case 11:
    case 12:
      return 2;
    case 13:
    case 14:
      return 5;
    case 15:
      // Fits 32 bits up to level 6 (2,100,000,000); an eighth level would overflow.
      return 300000000 * (lv + 1);
    default:
      return 0;
  }
}

// Quests with a text per level own a run of key numbers from a fixed start: quest 2 at level 3
// gives QuestIdx_10. Quest 1 has room for six levels, 1 to 6, before it runs into quest 2, so
// adding levels means renumbering keys.
std::string Balance::QuestObjectiveKey(int32_t q, int32_t lv) {
  if (!InLevels(q, lv)) return {};
  auto key = [](int32_t n) { return "QuestIdx_" + std::to_string(n); };
  switch (q) {
    case 0:
      return key(0);
    case 1:
      return key(1 + lv);
    case 2:
      return key(7 + lv);
    case 3:
    case 4:
      return key(13);
    case 5:
      return {};
    case 6:
      return key(14);
    case 7:
      // Taken from the goal table so that text and goal cannot drift apart: level 2 shows "+5".
      return "+" + std::to_string(GetQuestMaxValueByIdx(7, lv));
    case 8:
      return key(15 + lv);
    case 9:
      return key(20 + lv);
    case 10:
      return key(27 + lv);
    case 11:
      return key(33 + lv);
    case 12:
      return key(37 + lv);
    case 13:
    case 14:
      return key(44 + lv);
    case 15:
      return key(49);
    default:
      return {};
  }
}

std::string Balance::GetQuestRewardStringByIdx(World& world, int32_t q, int32_t lv) {
  std::string key = QuestObjectiveKey(q, lv);
  // The upgrade quest shows its target level as it is; every other text is a key.
  if (key.empty() || q == 7) return key;
  return LocalizationHelper::Localize(world, key);
}

// The localized text is itself the format pattern and receives the two parts as arguments 0 and 1.
std::string Balance::TimeRecordFormat(World& world, int32_t time) {
  TwoParts p = TimeRecordParts(time);
  return Format(LocalizationHelper::Localize(world, "Balance_TimeRecordFormat"), p.first, p.second);
}

std::string Balance::FloorFormat(World& world, int32_t floor) {
  TwoParts p = FloorParts(floor);
  return Format(LocalizationHelper::Localize(world, "Balance_FloorFormat"), p.first, p.second);
}

}  // namespace mk
