// Formulas that put numbers into localized patterns, against a small text table of our own.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "balance_fixture.h"
#include "localization/language_store.h"

namespace mk {
namespace {

// Installs a LanguageStore over a tiny en.json, so the expected strings depend on these five
// entries alone and a key left out here shows the fallback.
class LocalizedTextTest : public BalanceTest {
 protected:
  LocalizedTextTest() {
    // The process id keeps test processes that run in parallel out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("murkhold-balance-texts-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store reads it.
    std::ofstream(dir_ / "en.json") << R"({
      "Balance_TimeRecordFormat": "{0}:{1:00}",
      "Balance_FloorFormat": "F{0}-{1}",
      "EquipClassName": "Plain ,Fine ,Keen ",
      "eq05010": "Iron Cap",
      "QuestIdx_15": "Beat the boss of stage 1"
    })";
    world.Emplace<LanguageStore>(world, dir_);
    world.Get<LanguageStore>().SetLanguage("en");
  }
  ~LocalizedTextTest() override {
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
};

TEST_F(LocalizedTextTest, TimeAndFloorFormats) {
  EXPECT_EQ(Balance::TimeRecordFormat(world, 600), "10:00");
  EXPECT_EQ(Balance::TimeRecordFormat(world, 59), "0:59");
  EXPECT_EQ(Balance::FloorFormat(world, 0), "F1-1");
  // Floors count from 0 with five to a group: 394 = 78 × 5 + 4, shown one-based as 79-5.
  EXPECT_EQ(Balance::FloorFormat(world, 394), "F79-5");
}

TEST_F(LocalizedTextTest, GradeAndItemNames) {
  EXPECT_EQ(QmConst::GradeName(world, 1), "Fine ");
  // The text lists three grades; the rest fall back to the built-in names.
  EXPECT_EQ(QmConst::GradeName(world, 5), "[Artifact] ");
  EXPECT_EQ(QmConst::hashEquipName(world)["eq05010"], "Iron Cap");
  EXPECT_EQ(QmConst::EquipDisplayName(world, "eq05010", 2), "[00CAFF]Keen [00FF00]Iron Cap");
  // eq05000 has no entry in the table, so the code itself stands in for the name.
  EXPECT_EQ(QmConst::EquipDisplayName(world, "eq05000", 0), "[DBDBDB]Plain [FFFFFF]eq05000");
}

TEST_F(LocalizedTextTest, QuestObjectives) {
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 8, 0), "Beat the boss of stage 1");
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 7, 2), "+5");
  // Quest 5 has no objective text, so the result is empty.
  EXPECT_EQ(Balance::GetQuestRewardStringByIdx(world, 5, 0), "");
}

}  // namespace
}  // namespace mk
