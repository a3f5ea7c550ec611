/*
 * Exercises Preferences on a real file: typed reads with their defaults, and which values outlive
 * a session that was not flushed. The fixture gives each test its own path and clears it before
 * and after.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mk {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mk-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Values left by an earlier run under the same folder name would otherwise show up in the
    // test.
    std::filesystem::remove_all(dir_);
    file_ = dir_ / "p.sqlite3";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_, file_;
};

TEST_F(PreferencesTest, TypedValuesAndDefaults) {
  Preferences p(file_);
  p.SetInt("n", -5);
  p.SetBool("b", true);
  p.SetString("s", "한글 text");
  EXPECT_EQ(p.GetInt("n", 9), -5);
  EXPECT_TRUE(p.GetBool("b", false));
  EXPECT_EQ(p.GetString("s"), "한글 text");
  // Wrong type or missing key: the default.
  EXPECT_EQ(p.GetInt("b", 9), 9);
  EXPECT_FALSE(p.GetBool("n", false));
  EXPECT_EQ(p.GetString("n", "d"), "d");
  EXPECT_EQ(p.GetInt("missing", 7), 7);
  EXPECT_FALSE(p.HasKey("missing"));
  p.DeleteKey("n");
  EXPECT_FALSE(p.HasKey("n"));
}

TEST_F(PreferencesTest, OnlyFlushedValuesSurviveAnAbandonedProcess) {
  {
    Preferences p(file_);
    p.SetInt("kept", 1);
    ASSERT_TRUE(p.Flush());
    // Both changes stay pending in p, so the second connection still reads 1 for "kept".
    p.SetInt("kept", 2);
    p.SetInt("lost", 3);
    // Simulate a crash: another connection sees only the committed state.
    Preferences other(file_);
    EXPECT_EQ(other.GetInt("kept"), 1);
    EXPECT_FALSE(other.HasKey("lost"));
  }
  // The inner block has closed both connections by now.
  Preferences reopened(file_);
  EXPECT_EQ(reopened.GetInt("kept"), 2);  // the destructor flushes on an orderly close
}

}  // namespace
}  // namespace mk
