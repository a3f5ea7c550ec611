/*
 * Runs scene switches of QmSceneManager from a known state and checks what was written and which
 * scene came up. A Switch row holds one call with its expected results; the parameterised test
 * seeds the records, makes the call, then compares the stored records, the stored stage index and
 * the current scene name. Two further tests cover leaving the prologue with untouched records and
 * switching with no engine set.
 */
#include "stage/qm_scene_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage_fixture.h"

namespace mk::stagetest {
namespace {

struct Switch {
  const char* name;
  std::function<void(QmSceneManager&)> run;
  bool savesAccount, savesSlot;
  // The test stores 7 beforehand, so a row that expects 7 says the switch left the stored index
  // alone.
  int storedStage;  // "CURRENT_STAGE_IDX" in the stored preferences afterwards
  const char* scene;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

class SceneSwitchTest : public FlowTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(SceneSwitchTest, SavesWhatTheSwitchSavesThenLoadsItsScene) {
  const Switch& s = GetParam();
  // A played character in stage 7, nothing saved yet.
  world.prefs().SetInt("CURRENT_STAGE_IDX", 7);
  world.prefs().Flush();
  world.Get<QmPlayerPrefs>().LoadPrefs();
  // The slot needs real values here: with the records left at their defaults, leaving the prologue
  // writes no slot, as the fresh character test below shows.
  world.Get<QmkSlot>().LV = 5;
  world.Get<QmkCommon>().GOLD = 9;
  // Both records must be absent before the call, or a record found afterwards would not prove that
  // the switch wrote it.
  ASSERT_FALSE(Stored(kSlot1));
  ASSERT_FALSE(Stored(kCommon));

  s.run(world.Get<QmSceneManager>());
  EXPECT_EQ(Stored(kCommon), s.savesAccount);
  EXPECT_EQ(Stored(kSlot1), s.savesSlot);
  EXPECT_EQ(world.prefs().GetInt("CURRENT_STAGE_IDX", -1), s.storedStage);
  EXPECT_EQ(sceneName(), s.scene);
}

// The row names become the test name suffixes, so they must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    EachSwitch, SceneSwitchTest,
    ::testing::Values(
        Switch{"Lobby", [](QmSceneManager& m) { m.LoadSceneLobby(); }, true, true, 0,
               "Scene Lobby"},
        // From the prologue only the slot is written; the stage 0 it sets is not stored.
        Switch{"LobbyFromPrologue", [](QmSceneManager& m) { m.LoadSceneLobbyFromPrologue(); },
               false, true, 7, "Scene Lobby"},
        Switch{"Prologue", [](QmSceneManager& m) { m.LoadScenePrologue(); }, true, false, 7,
               "Scene Prologue"},
        Switch{"Ending", [](QmSceneManager& m) { m.LoadSceneEnding(); }, true, false, 7,
               "Scene Ending"},
        // Into the town from the lobby: the slot is not loaded there, so it is not written.
        Switch{"TownFromLobby", [](QmSceneManager& m) { m.LoadSceneStage(0, true); }, true, false,
               0, "Scene Loading"},
        Switch{"TownFromStage", [](QmSceneManager& m) { m.LoadSceneStage(0, false); }, true, true,
               0, "Scene Loading"},
        Switch{"StageFromStage", [](QmSceneManager& m) { m.LoadSceneStage(35, false); }, true, true,
               35, "Scene Loading"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FlowTest, AFreshCharacterIsNotWrittenOnTheWayOutOfThePrologue) {
  world.Get<QmSceneManager>().LoadSceneLobbyFromPrologue();
  EXPECT_FALSE(Stored(kSlot1));
  EXPECT_EQ(sceneName(), "Scene Lobby");
}

TEST_F(FlowTest, WithoutAnEngineASwitchOnlySavesAndSaysSo) {
  QmSceneManager& scenes = world.Get<QmSceneManager>();
  scenes.SetEngine(nullptr);
  world.Get<QmkCommon>().GOLD = 1;
  // The account is still saved; only the loading step is replaced by a log line naming the scene.
  scenes.LoadSceneEnding();
  EXPECT_TRUE(Stored(kCommon));
  EXPECT_TRUE(world.log().Contains("no engine to load \"Scene Ending\""));
}

}  // namespace
}  // namespace mk::stagetest
