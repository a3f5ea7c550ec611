#include "records/record_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/random.h"
#include "record_test_util.h"
#include "records/qmk_common.h"
#include "records/quest_ids.h"

namespace mk {
namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

class RecordRulesTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeMemoryWorld();
  QmkCommon& common = world->Get<QmkCommon>();
  RecordRules& rules = world->Get<RecordRules>();

  int32_t GoldQuest() {
    return common.QUEST_VALUE.size() > Quest::GoldFever ? common.QUEST_VALUE[Quest::GoldFever] : 0;
  }
};

// Earned gold counts for the gold quest; a gift of the same gold does not, and both stop at the
// top of the range.
TEST_F(RecordRulesTest, EarnedGoldCountsForTheQuestAndGiftedGoldDoesNot) {
  rules.AddGold(500);
  EXPECT_EQ(common.GOLD, 500);
  EXPECT_EQ(GoldQuest(), 500);
  rules.AddGold(-200);  // spending counts for nothing
  EXPECT_EQ(GoldQuest(), 500);
  rules.GrantGold(1000);
  EXPECT_EQ(common.GOLD, 1300);
  EXPECT_EQ(GoldQuest(), 500);

  common.GOLD = kMax64 - 5;
  rules.GrantGold(100);
  EXPECT_EQ(common.GOLD, kMax64);
  rules.AddGold(100);
  EXPECT_EQ(common.GOLD, kMax64);
}

// Gifted rubies saturate and never meet the ninth skin's draw; earned rubies wrap as the tables
// expect and a single one may become five under that skin.
TEST_F(RecordRulesTest, GiftedRubiesSaturateAndSkipTheSkinRule) {
  common.CURRENT_SKIN_IDX = 9;
  world->random().Script({5});
  rules.GrantRuby(1);
  EXPECT_EQ(common.GEMSTONE, 1);
  EXPECT_EQ(world->random().ScriptedLeft(), 1u);
  rules.AddRuby(1);
  EXPECT_EQ(common.GEMSTONE, 6);

  common.GEMSTONE = kMax32 - 1;
  rules.GrantRuby(10);
  EXPECT_EQ(common.GEMSTONE, kMax32);
  common.CURRENT_SKIN_IDX = 0;
  rules.AddRuby(1);
  EXPECT_EQ(common.GEMSTONE, std::numeric_limits<int32_t>::min());
}

TEST_F(RecordRulesTest, IndexedCountersGrowToTheirIndexAndIgnoreANegativeOne) {
  common.Material.clear();
  common.GEAR_TICKET = {kMax32};
  rules.AddMaterial(4, 3);
  rules.AddMaterial(4, -1);
  EXPECT_EQ(common.Material, (std::vector<int32_t>{0, 0, 0, 4}));
  rules.GrantGearTicket(5, 0);
  EXPECT_EQ(common.GEAR_TICKET[0], kMax32);
  rules.AddGearTicket(2, 2);
  EXPECT_EQ(common.GEAR_TICKET, (std::vector<int32_t>{kMax32, 0, 2}));
}

// Listeners hear each change with what it added, a quest goal when it is reached, and nothing
// once their Listening is gone — also when the rules go first.
TEST_F(RecordRulesTest, ListenersHearChangesUntilTheyStop) {
  std::vector<RecordChange> heard;
  auto listening = std::make_unique<RecordRules::Listening>(
      rules.Listen([&](const RecordChange& c) { heard.push_back(c); }));
  rules.AddGold(10);  // the gold quest's first goal is 1000
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].counter, RecordCounter::Quest);
  EXPECT_FALSE(heard[0].questGoalReached);
  EXPECT_EQ(heard[1].counter, RecordCounter::Gold);
  EXPECT_EQ(heard[1].amount, 10);
  rules.AddQuestValue(Quest::GoldFever, 990);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[2].questGoalReached);
  EXPECT_EQ(heard[2].index, Quest::GoldFever);

  listening.reset();
  rules.AddKey(1);
  EXPECT_EQ(heard.size(), 3u);

  auto other = test::MakeMemoryWorld();
  RecordRules::Listening outliving =
      other->Get<RecordRules>().Listen([&](const RecordChange& c) { heard.push_back(c); });
  other.reset();  // destroying `outliving` later must not touch the freed rules
}

}  // namespace
}  // namespace mk
