/*
 * Covers how preferences get from storage into the fields of QmPlayerPrefs and back. LoadPrefs
 * falls back to a default when a key is absent or holds another type; SavePrefs writes the fields
 * and flushes, so another world over the same folder can load them.
 */
#include "records/qm_player_prefs.h"

#include <gtest/gtest.h>

#include "record_test_util.h"

namespace mk {
namespace {

TEST(QmPlayerPrefs, MissingOrMistypedValuesGiveTheDefaults) {
  auto world = test::MakeMemoryWorld();
  Preferences& p = world->prefs();
  // Mistyped values are not converted: the text "3" loads as slot 1, and the int 0 for IS_BGM_ON
  // loads as true.
  p.SetString("CURRENT_SLOT", "3");   // text where an int belongs
  p.SetBool("PREV_STAGE_IDX", true);  // bool where an int belongs
  p.SetInt("IS_BGM_ON", 0);           // int where a bool belongs
  p.SetString("IS_TO_SHOW_PROLOGUE", "false");
  // This and the next value have the right type and load as stored, so the defaults cannot come
  // from a load that reads nothing.
  p.SetInt("CURRENT_STAGE_IDX", 35);
  p.SetBool("PAL", true);
  QmPlayerPrefs& prefs = world->Get<QmPlayerPrefs>();
  prefs.CURRENT_CHAR_IDX = 3;  // overwritten by the default: nothing stored
  prefs.LoadPrefs();
  EXPECT_EQ(prefs.CURRENT_SLOT, 1);
  EXPECT_EQ(prefs.CURRENT_CHAR_STAT_TYPE, 1);
  EXPECT_EQ(prefs.CURRENT_CHAR_IDX, 0);
  EXPECT_EQ(prefs.CURRENT_STAGE_IDX, 35);
  EXPECT_EQ(prefs.PREV_STAGE_IDX, 10);
  EXPECT_EQ(prefs.CURRENT_ZONE_LEVEL, 0);
  EXPECT_TRUE(prefs.IS_BGM_ON);
  EXPECT_TRUE(prefs.IS_SFX_ON);
  EXPECT_TRUE(prefs.IS_TO_SHOW_PROLOGUE);
  EXPECT_FALSE(prefs.IS_TO_SHOW_EPILOGUE);
  EXPECT_TRUE(prefs.IS_JOYSTICK);
  EXPECT_EQ(prefs.CLOUD_SAVE, 0);
  EXPECT_EQ(prefs.K0PN, 0);
  EXPECT_TRUE(prefs.PAL);
}

TEST(QmPlayerPrefs, SavePrefsWritesEveryKeyAndFlushes) {
  // Locals are destroyed in reverse order, so both worlds are gone before dir is.
  test::TempDir dir;
  auto world = test::MakeWorld(dir.path());
  QmPlayerPrefs& prefs = world->Get<QmPlayerPrefs>();
  // Where the test above shows a default, the value here differs from it, so a key left unwritten
  // would show.
  prefs.CURRENT_SLOT = 4;
  prefs.CURRENT_CHAR_STAT_TYPE = 2;
  prefs.CURRENT_CHAR_IDX = 3;
  prefs.CURRENT_STAGE_IDX = 81;
  prefs.PREV_STAGE_IDX = 35;
  prefs.CURRENT_ZONE_LEVEL = 6;
  prefs.IS_BGM_ON = false;
  prefs.IS_SFX_ON = false;
  prefs.IS_TO_SHOW_PROLOGUE = false;
  prefs.IS_TO_SHOW_EPILOGUE = true;
  prefs.IS_JOYSTICK = false;
  prefs.CLOUD_SAVE = 2;
  prefs.K0PN = 9;
  prefs.PAL = true;
  prefs.SavePrefs();
  EXPECT_FALSE(world->prefs().HasPendingChanges());

  // A second installation opened while the first still runs sees the flushed values.
  auto reader = test::MakeWorld(dir.path());
  QmPlayerPrefs& back = reader->Get<QmPlayerPrefs>();
  back.LoadPrefs();
  EXPECT_EQ(back.CURRENT_SLOT, 4);
  EXPECT_EQ(back.CURRENT_CHAR_STAT_TYPE, 2);
  EXPECT_EQ(back.CURRENT_CHAR_IDX, 3);
  EXPECT_EQ(back.CURRENT_STAGE_IDX, 81);
  EXPECT_EQ(back.PREV_STAGE_IDX, 35);
  EXPECT_EQ(back.CURRENT_ZONE_LEVEL, 6);
  EXPECT_FALSE(back.IS_BGM_ON);
  EXPECT_FALSE(back.IS_SFX_ON);
  EXPECT_FALSE(back.IS_TO_SHOW_PROLOGUE);
  EXPECT_TRUE(back.IS_TO_SHOW_EPILOGUE);
  EXPECT_FALSE(back.IS_JOYSTICK);
  EXPECT_EQ(back.CLOUD_SAVE, 2);
  EXPECT_EQ(back.K0PN, 9);
  EXPECT_TRUE(back.PAL);
}

}  // namespace
}  // namespace mk
