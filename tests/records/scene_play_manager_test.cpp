/*
 * Drives ScenePlayManager through the scene-loaded, pause and quit notifications and looks at what
 * they load and store. Records are put into in-memory preferences, the manager moves them between
 * there and the World's live slot, account and player preferences, and the tests compare the two
 * sides. The last test adds a scripted games service to see which files a pause commits, and in
 * what order.
 */
#include "records/scene_play_manager.h"

#include <gtest/gtest.h>

#include "record_test_util.h"
#include "records/file_manager.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

class ScenePlayManagerTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeMemoryWorld();

  // Goes through FileManager, so the manager can load the JSON as it would a saved record.
  void Store(std::string_view recordName, const std::string& json) {
    FileManager::StoreText(*world, world->PersistentDataPath(), recordName, json);
  }
  // Returns the stored text as it is, still enciphered, so two saves of one record can be told
  // apart.
  std::string Stored(const std::string& recordName) {
    return world->prefs().GetString(world->PersistentDataPath() + "/" + recordName);
  }
};

TEST_F(ScenePlayManagerTest, LoadsThePlayedCharactersSlotOncePerScene) {
  struct Case {
    int32_t charIdx;
    int32_t lv;
  };
  // Slot k holds level k × 10 and index n plays slot n + 1, so index 2 gives level 30. Index 7 has
  // no slot of its own and falls back to slot 1, level 10, while the preference itself stays 7.
  for (Case c : {Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 40}, Case{7, 10}}) {
    world = test::MakeMemoryWorld();
    for (int k = 1; k <= 4; ++k)
      Store("MURKH0LD_SLOT_" + std::to_string(k) + "_QmkSlot",
            R"({"LV":)" + std::to_string(k * 10) + "}");
    Store("MURKH0LD_COMMON_QmkCommon", R"({"GOLD":500})");
    world->prefs().SetInt("CURRENT_CHAR_IDX", c.charIdx);
    ScenePlayManager manager(*world);
    manager.OnSceneLoaded();
    EXPECT_EQ(world->Get<QmkSlot>().LV, c.lv) << c.charIdx;
    EXPECT_EQ(world->Get<QmkCommon>().GOLD, 500);
    EXPECT_EQ(world->Get<QmPlayerPrefs>().CURRENT_CHAR_IDX, c.charIdx);
  }

  // A second notification in the same scene reloads nothing.
  world->Get<QmkSlot>().LV = 77;
  world->Get<QmkCommon>().GOLD = 1;
  ScenePlayManager manager(*world);
  manager.OnSceneLoaded();
  // Set between two calls on the same manager: a reload would bring back the stored level 10 in
  // place of 78.
  world->Get<QmkSlot>().LV = 78;
  manager.OnSceneLoaded();
  EXPECT_EQ(world->Get<QmkSlot>().LV, 78);
}

TEST_F(ScenePlayManagerTest, EveryPauseSavesAndResumeReloadsNothing) {
  ScenePlayManager manager(*world);
  manager.OnSceneLoaded();
  QmkSlot& slot = world->Get<QmkSlot>();
  QmkCommon& common = world->Get<QmkCommon>();
  slot.LV = 5;
  common.GOLD = 100;
  world->Get<QmPlayerPrefs>().CURRENT_STAGE_IDX = 4;

  manager.OnApplicationPause(true);
  std::string slotFirst = Stored("MURKH0LD_SLOT_1_QmkSlot");
  std::string commonFirst = Stored("MURKH0LD_COMMON_QmkCommon");
  EXPECT_NE(slotFirst, "");
  EXPECT_EQ(world->prefs().GetInt("CURRENT_STAGE_IDX"), 4);
  manager.OnApplicationPause(true);
  // Nothing changed between the pauses, yet the texts differ because each save enciphers anew.
  // Equal texts would mean that the second pause had skipped its save.
  EXPECT_NE(Stored("MURKH0LD_SLOT_1_QmkSlot"), slotFirst);
  EXPECT_NE(Stored("MURKH0LD_COMMON_QmkCommon"), commonFirst);

  // Changes made after the pause survive the resume.
  slot.LV = 6;
  common.GOLD = 200;
  manager.OnApplicationPause(false);
  EXPECT_EQ(slot.LV, 6);
  EXPECT_EQ(common.GOLD, 200);

  manager.OnApplicationQuit();
  QmkSlotData saved;
  ASSERT_TRUE(record_json::OverwriteFromJson(
      saved,
      FileManager::LoadText(*world, world->PersistentDataPath(), "MURKH0LD_SLOT_1_QmkSlot")));
  // Level 6 was set after the second pause, so the stored record must have been written since
  // then.
  EXPECT_EQ(saved.LV, 6);
  EXPECT_FALSE(world->prefs().HasPendingChanges());
}

TEST_F(ScenePlayManagerTest, PauseOffersAccountThenSlotToTheCloud) {
  auto service = std::make_shared<ScriptedGamesService>();
  service->signedIn = true;
  world->Get<QmSocial>().Connect(service);
  world->prefs().SetInt("CloudRecoverState", 1);
  // Set before the scene loads, so that the third character's slot is the one played and committed
  // as QmkSlot3.
  world->prefs().SetInt("CURRENT_CHAR_IDX", 2);
  ScenePlayManager manager(*world);
  manager.OnSceneLoaded();
  world->Get<QmkSlot>().LV = 3;
  manager.OnApplicationPause(true);
  // QmLastSave is committed after each record, so it appears twice.
  EXPECT_EQ(service->CallsStartingWith("commit"),
            (std::vector<std::string>{"commit QmkCommon", "commit QmLastSave", "commit QmkSlot3",
                                      "commit QmLastSave"}));
  // The cloud file holds the record's plain JSON, unlike the enciphered text in the preferences.
  EXPECT_EQ(service->files["QmkSlot3"], record_json::ToJson(world->Get<QmkSlot>()));
}

}  // namespace
}  // namespace mk
