// Drop and pick rolls, value curves and the attribute shuffle of new gear.
#include <algorithm>
#include <set>
#include <string>

#include "balance_fixture.h"

namespace mk {
namespace {

struct Code {
  int32_t type, grade, picture;
};

Code Parse(const std::string& code) {
  EXPECT_EQ(code.size(), 7u) << code;
  EXPECT_EQ(code.substr(0, 2), "eq") << code;
  char t = code[2];
  return {t <= '9' ? t - '0' : t - 'a' + 10, code[3] - '0', std::stoi(code.substr(4))};
}

class GearRollTest : public BalanceTest {
 protected:
  GearRollTest() {
    slot.DIFF_BUFF_LUCK_BOOST = -0.25f;  // cancels the base 25 %: LUCK_FINAL = 0
    slot.LV = 50;                        // above every level cap
  }
  float Luck() { return slot.LUCK_FINAL(); }
};

TEST_F(GearRollTest, DropGradeThresholdsWithoutLuck) {
  ASSERT_EQ(Luck(), 0.0f);
  struct Case {
    double x;
    const char* code;
  };
  // A = 1000 / 3.6 = 277.78; grades at A/4, A/8, A/20, A/32 and A/100.
  const Case cases[] = {
      {1001, "-1"},       {277.78, "-1"},     {277.7777, "eqa0000"}, {69.445, "eqa0000"},
      {69.44, "eqa1000"}, {34.73, "eqa1000"}, {34.72, "eqa2000"},    {13.88, "eqa3000"},
      {8.69, "eqa3000"},  {8.68, "eqa4000"},  {2.78, "eqa4000"},     {2.77, "eqa5000"},
      {0, "eqa5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    world.random().ClearScript();
    // x, pool draw (firstCase), type "a", demotion draw, picture.
    Script({c.x, 0, 4, 50, 0});
    EXPECT_EQ(Balance::DropGear(world, 50, 0, false), c.code);
    // A miss draws nothing after the first number.
    EXPECT_EQ(world.random().ScriptedLeft(), std::string(c.code) == "-1" ? 4u : 0u);
  }
}

TEST_F(GearRollTest, LuckAndResearchRaiseTheDropGrades) {
  struct Case {
    float luck;
    int32_t gold4, ruby4;
    double x;
    int32_t grade;
  };
  const Case cases[] = {
      {1.0f, 0, 0, 14.0, 4},    // A/32 × 1.7 = 14.76
      {1.0f, 0, 0, 15.0, 3},    // A/20 × 1.6 = 22.2
      {1.0f, 0, 0, 5.0, 5},     // A/100 × 1.9 = 5.28
      {0.0f, 100, 10, 3.5, 5},  // research only lifts the top grade: A/100 × 1.36 = 3.78
      {0.0f, 100, 10, 8.0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    slot.DIFF_BUFF_LUCK_BOOST = c.luck - 0.25f;
    common.GoldResearchLv[4] = c.gold4;
    common.RubyResearchLv[4] = c.ruby4;
    ASSERT_FLOAT_EQ(Luck(), c.luck);
    Script({c.x, 0, 4, 50, 0});
    EXPECT_EQ(Parse(Balance::DropGear(world, 50, 0, false)).grade, c.grade);
  }
}

TEST_F(GearRollTest, LevelCapsFloorAndDemotion) {
  struct Case {
    const char* what;
    int32_t lv, mobLv, minClass;
    bool ticket;
    double x;
    int32_t c;  // demotion draw; -1 when none is drawn
    int32_t grade;
  };
  const Case cases[] = {
      {"level 4 caps at 1", 4, 50, 0, false, 2.0, 50, 1},
      {"level 9 caps at 2", 9, 50, 0, false, 2.0, 50, 2},
      {"level 19 caps at 3", 19, 50, 0, false, 2.0, 50, 3},
      {"level 34 caps at 4", 34, 50, 0, false, 2.0, 50, 4},
      {"level 35 keeps 5", 35, 50, 0, false, 2.0, 50, 5},
      {"tickets are not capped and not demoted", 4, 20, 0, true, 2.0, -1, 5},
      {"floor", 50, 50, 3, false, 100.0, 50, 3},
      {"monster 29, c 19: 5 becomes 4", 50, 29, 0, false, 2.0, 19, 4},
      {"monster 29, c 19: 4 becomes 3", 50, 29, 0, false, 8.0, 19, 3},
      {"monster 29, c 20: kept", 50, 29, 0, false, 2.0, 20, 5},
      {"monster 30: kept", 50, 30, 0, false, 2.0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slot.LV = c.lv;
    world.random().ClearScript();
    if (c.c >= 0)
      Script({c.x, 0, 4, static_cast<double>(c.c), 0});
    else
      Script({c.x, 0, 4, 0});
    EXPECT_EQ(Parse(Balance::DropGear(world, c.mobLv, c.minClass, c.ticket)).grade, c.grade);
    EXPECT_EQ(world.random().ScriptedLeft(), 0u);
  }
}

TEST_F(GearRollTest, TypePoolByMonsterLevel) {
  struct Case {
    int32_t mobLv, k, lastIndex;
    char type;
  };
  // The last entry of each pool: a smaller pool refuses the index, another pool shows a
  // different type.
  const Case cases[] = {
      {13, 120, 5, 'b'}, {14, 74, 5, 'b'}, {14, 75, 3, '5'},  {25, 120, 3, '5'}, {26, 59, 5, 'b'},
      {26, 60, 3, '5'},  {26, 99, 3, '5'}, {26, 100, 1, '9'}, {90, 120, 1, '9'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mob " + std::to_string(c.mobLv) + " k " + std::to_string(c.k));
    Script({100, static_cast<double>(c.k), static_cast<double>(c.lastIndex), 50, 0});
    EXPECT_EQ(Balance::DropGear(world, c.mobLv, 0, false)[2], c.type);
  }
  // k is drawn from 0..120 inclusive.
  Script({100, 121});
  EXPECT_THROW(Balance::DropGear(world, 50, 0, false), std::logic_error);
}

TEST_F(GearRollTest, GradeFourSwapsPendantRingAndSecondSword) {
  // x 8 rolls grade 4; sword2 (first pool, last entry) is swapped for the last entry of
  // the swap pool, the one-handed sword.
  Script({8.0, 0, 5, 50, 8, 8});
  EXPECT_EQ(Balance::DropGear(world, 50, 0, false), "eqa4008");
  Script({8.0, 100, 1, 50, 0, 5});
  EXPECT_EQ(Balance::DropGear(world, 50, 0, false), "eq04005");
  // Grade 5 rings exist: no swap, pictures 0..4.
  Script({2.0, 100, 1, 50, 4});
  EXPECT_EQ(Balance::DropGear(world, 50, 0, false), "eq95004");
  Script({2.0, 100, 1, 50, 5});
  EXPECT_THROW(Balance::DropGear(world, 50, 0, false), std::logic_error);
}

TEST_F(GearRollTest, PickGradeThresholds) {
  struct Case {
    int32_t x, grade;
  };
  // Integer rolls against A/4, A/8, A/20, A/38 and A/120.
  const Case cases[] = {{1000, 0}, {70, 0}, {69, 1}, {35, 1}, {34, 2}, {14, 2},
                        {13, 3},   {8, 3},  {7, 4},  {3, 4},  {2, 5},  {0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Script({static_cast<double>(c.x), 0, 4, 0});
    EXPECT_EQ(Parse(Balance::PickGear(world, 0, true)).grade, c.grade);
    EXPECT_EQ(world.random().ScriptedLeft(), 0u);  // no demotion draw
  }
  Script({1001});
  EXPECT_THROW(Balance::PickGear(world, 0, true), std::logic_error);

  // Luck 1: grade 4 scales by 0.6 L like the others (A/38 × 1.6 = 11.7).
  slot.DIFF_BUFF_LUCK_BOOST = 0.75f;
  Script({11, 0, 4, 0, 12, 0, 4, 0, 3, 0, 4, 0});
  EXPECT_EQ(Parse(Balance::PickGear(world, 0, true)).grade, 4);
  EXPECT_EQ(Parse(Balance::PickGear(world, 0, true)).grade, 3);
  EXPECT_EQ(Parse(Balance::PickGear(world, 0, true)).grade, 5);
}

TEST_F(GearRollTest, BoxesIgnoreTheLevelCaps) {
  slot.LV = 4;
  Script({1000, 0, 4, 0});
  EXPECT_EQ(Parse(Balance::PickGear(world, 3, true)).grade, 3);
  Script({2, 0, 4, 0});
  EXPECT_EQ(Parse(Balance::PickGear(world, 0, false)).grade, 1);
}

TEST_F(GearRollTest, EveryRolledCodeNamesAnExistingPicture) {
  world.random().Seed(2024);
  slot.DIFF_BUFF_LUCK_BOOST = 3.0f;  // plenty of high grades
  for (int i = 0; i < 4000; ++i) {
    int32_t mobLv = i % 60;
    slot.LV = i % 40;
    bool pick = i % 2 == 1;
    std::string code = pick ? Balance::PickGear(world, i % 6, i % 3 == 0)
                            : Balance::DropGear(world, mobLv, 0, false);
    if (code == "-1") continue;
    Code c = Parse(code);
    ASSERT_GE(c.grade, 0);
    ASSERT_LE(c.grade, 5);
    ASSERT_LT(c.picture, QmConst::EquipItemCountPerClass[c.type][c.grade]) << code;
    if (c.grade == 4) {
      ASSERT_TRUE(c.type != 8 && c.type != 9 && c.type != 11) << code;
    }
    if (!pick) {
      // Below level 14 only the first pool is used (a grade-4 second sword is swapped).
      if (mobLv < 14 && c.grade != 4) {
        ASSERT_TRUE(c.type == 1 || c.type == 2 || c.type == 6 || c.type == 7 || c.type >= 10)
            << code;
      }
      if (slot.LV <= 4) {
        ASSERT_LE(c.grade, 1) << code;
      }
    }
  }
}

TEST_F(BalanceTest, SuitableValueCurves) {
  struct Case {
    int32_t R;
    float value;
  };
  // 3..150: slow growth below 34, faster to 67, then straight to the end at 100.
  const Case cases[] = {{0, 3.0f},      {33, 27.255f}, {34, 44.4834f},
                        {66, 83.5266f}, {67, 101.49f}, {100, 150.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(Balance::GetSuitableValueII(3, 150, c.R), c.value, 1e-3) << c.R;

  // Level above 100 counts as 100, times the random spread [1, 1.07].
  Script({1.07, 1.0});
  EXPECT_NEAR(Balance::GetSuitableValue(world, 1, 43, 150), 42 * 1.07f + 1, 1e-4);
  EXPECT_NEAR(Balance::GetSuitableValue(world, 1, 43, 50), 22.0f, 1e-4);
  Script({1.08});
  EXPECT_THROW(Balance::GetSuitableValue(world, 1, 43, 50), std::logic_error);
}

TEST_F(BalanceTest, RandomUniqueDrawsThirtyDistinctValues) {
  world.random().Seed(5);
  std::array<int32_t, 30> all = Balance::GetRandomUnique(world, 0, 30);
  std::array<int32_t, 30> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(sorted[i], i);

  std::array<int32_t, 30> wide = Balance::GetRandomUnique(world, 0, 34);
  EXPECT_EQ(std::set<int32_t>(wide.begin(), wide.end()).size(), 30u);
  EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](int32_t v) { return v >= 0 && v < 34; }));

  // A repeated draw is thrown away and drawn again.
  Script({7, 7, 2});
  std::array<int32_t, 30> redrawn = Balance::GetRandomUnique(world, 0, 33);
  EXPECT_EQ(redrawn[0], 7);
  EXPECT_EQ(redrawn[1], 2);
  EXPECT_EQ(std::set<int32_t>(redrawn.begin(), redrawn.end()).size(), 30u);

  // Too small a range cannot be all distinct, but it still returns.
  std::array<int32_t, 30> small = Balance::GetRandomUnique(world, 0, 5);
  EXPECT_EQ(std::set<int32_t>(small.begin(), small.begin() + 5).size(), 5u);
}

TEST_F(BalanceTest, WeaponAttackSpeedByGrade) {
  struct Case {
    int32_t grade, highest;
  };
  for (Case c : {Case{0, 129}, Case{1, 149}, Case{2, 169}, Case{3, 199}, Case{5, 199}}) {
    EXPECT_TRUE(DrawsIntRange([&] { return Balance::Get_AtkSpd_ByGearClass(world, c.grade); }, 100,
                              c.highest))
        << c.grade;
  }
}

}  // namespace
}  // namespace mk
