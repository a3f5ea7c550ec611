#pragma once
// The sixteen quests, named by their place in QmkCommon's QUEST_LV and QUEST_VALUE (and in the
// "QuestName_<n>" texts). A plain enum, so the counters can still be indexed by it.
#include <cstdint>

namespace mk {

struct Quest {
  enum Id : int32_t {
    MonsterHunter = 0,
    StockTheArmory = 1,
    GearCollector = 2,
    PathOfGrowth = 3,
    HoningSteel = 4,
    GoldFever = 5,
    LabyrinthTreasure = 6,
    MasterUpgrader = 7,
    BossHunt = 8,
    CrystalConqueror = 9,
    FruitsOfResearch = 10,
    TrialOfAwakening = 11,
    MurkholdConqueror = 12,
    ThirstForBlood = 13,
    EchoOfTheEarth = 14,
    Hellbound = 15,
    kCount
  };
};

}  // namespace mk
