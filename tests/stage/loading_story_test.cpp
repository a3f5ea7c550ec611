/*
 * Drives the loading, story, prologue and ending scenes through the test engine and checks what
 * the player sees and what gets stored. Each test loads a scene, steps frames or game time by
 * hand, then reads labels, the scene name or the saved records. The stage to load comes from the
 * stored preferences, so tests set it before loading the scene. Expected texts come from the
 * localization tables, except where a test supplies its own story text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/format.h"
#include "localization/localization_helper.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "stage/loading_manager.h"
#include "stage/story_scenes.h"
#include "stage_fixture.h"

namespace mk::stagetest {
namespace {

std::string Text(World& world, const std::string& key) {
  return LocalizationHelper::Localize(world, key);
}

TEST_F(FlowTest, TheLoadingTextSaysOneHundredAndTheBarIsFullFromNinetyPercent) {
  engine.LoadScene("Scene Loading");
  engine.RunFrames(1);
  auto& loading = *scene().FindComponent<LoadingManager>();
  const std::string pattern = Text(world, "LoadingManager_lblLoading");
  struct Row {
    float progress;
    int shown;
    float fill;
  };
  // Below 0.9 the number and the bar follow the progress, 0.85 giving 85; from 0.9 both jump to
  // full.
  for (const Row& r : {Row{0, 0, 0}, Row{0.85f, 85, 0.85f}, Row{0.9f, 100, 1}, Row{1, 100, 1}}) {
    loading.ShowProgress(r.progress);
    EXPECT_EQ(loading.lblLoading->text, Format(pattern, r.shown)) << r.progress;
    EXPECT_FLOAT_EQ(loading.sprLoading->fillAmount, r.fill) << r.progress;
  }
}

TEST_F(FlowTest, TheLoadingSceneLoadsTheStoredStageWhoseManagerLoadsTheRecords) {
  QmkSlot& slot = world.Get<QmkSlot>();
  slot.LV = 5;
  slot.Save();
  // Spoils the value in memory after saving, so the 5 expected below can only come from the stored
  // record.
  slot.LV = 0;
  world.prefs().SetInt("CURRENT_STAGE_IDX", 35);
  // Fixes the random pick, so the tip shown is LoadingTips_4.
  world.random().Script({4});

  engine.LoadScene("Scene Loading");
  std::vector<std::string> shown;
  for (int frame = 0; frame < 10 && sceneName() == "Scene Loading"; ++frame) {
    engine.RunFrames(1);
    // Checked again because the frame just run may have switched scenes, and the loading labels
    // belong to the old one.
    if (sceneName() == "Scene Loading") {
      EXPECT_EQ(label("Label Loading Tips").text, Text(world, "LoadingTips_4"));
      EXPECT_EQ(label("Label Loading Remove").text, Text(world, "LoadingManager_lblLoadingRemove"));
      shown.push_back(label("Label Loading").plainText());
    }
  }
  EXPECT_EQ(sceneName(), "Scene Stage 35");
  EXPECT_EQ(builtStages, std::vector<int32_t>{35});
  EXPECT_EQ(slot.LV, 5);
  const std::string pattern = Text(world, "LoadingManager_lblLoading");
  // The third frame shows 60 % and ends with the switch.
  EXPECT_EQ(shown, (std::vector<std::string>{Format(pattern, 0), Format(pattern, 30)}));
}

TEST_F(FlowTest, AStoredStageWithoutASceneLoadsTheTown) {
  world.prefs().SetInt("CURRENT_STAGE_IDX", 42);
  engine.LoadScene("Scene Loading");
  engine.RunFrames(5);
  EXPECT_EQ(sceneName(), "Scene Stage Town");
  EXPECT_TRUE(world.log().Contains("stage 42 has no scene"));
}

TEST_F(FlowTest, StoryTextTypesOneCharacterPerPauseAndStaysLockedUntilDone) {
  engine.RegisterScene("Story", [](Scene& s) {
    GameSceneSetup setup;
    setup.assetsDir = MURKHOLD_ASSETS_DIR;
    AddStageComponents(setup.layoutOptions);
    AddUiComponents(setup.layoutOptions);
    LoadSceneLayout(s, setup, "scene_story.json");
  });
  engine.LoadScene("Story");
  auto& story = *scene().FindComponent<SceneStoryLang>();
  // Each of these letters takes three bytes in UTF-8, so the steps below also show that typing
  // advances by whole characters. The text is replaced before the first frame starts typing.
  story.talkKor = {"가나다"};
  Label& text = label("Label Story");

  engine.RunFrame(0);
  EXPECT_EQ(text.text, "가");
  EXPECT_TRUE(story.isLock);
  story.StartAutoType();  // ignored while typing
  EXPECT_EQ(story.talkIdx, 1);
  // The pause is 0.02 s: 0.019 falls just short and the next 0.001 completes it.
  engine.RunFrame(0.019);
  EXPECT_EQ(text.text, "가");
  engine.RunFrame(0.001);
  EXPECT_EQ(text.text, "가나");
  engine.RunFrame(0.02);
  EXPECT_EQ(text.text, "가나다");
  EXPECT_TRUE(story.isLock);  // the pause after the last character still runs
  engine.RunFrame(0.02);
  EXPECT_FALSE(story.isLock);

  // Its one text shown, a new start only locks it for good.
  story.StartAutoType();
  EXPECT_TRUE(story.isLock);
  engine.RunFrame(1);
  EXPECT_EQ(text.text, "가나다");
  EXPECT_TRUE(story.isLock);
}

TEST_F(FlowTest, TheEndingTypesOnlyThePartBeforeTheFirstComma) {
  engine.LoadScene("Scene Ending");
  engine.RunFrame(0);
  auto& ending = *scene().FindComponent<SceneEndingLang>();
  EXPECT_FLOAT_EQ(ending.pauseDelay, 0.03f);
  // size() counts bytes, so this relies on the text starting with a one-byte character.
  EXPECT_EQ(label("Label Ending").text.size(), 1u);
  // At 0.03 s a character this is time for about 1000 characters.
  engine.RunGameSeconds(30);
  const std::string full = Text(world, "SceneEndingLang_TalkText");
  // Without a comma the comparison below would accept the whole text and prove nothing about the
  // cut.
  ASSERT_NE(full.find(','), std::string::npos);
  EXPECT_EQ(label("Label Ending").text, full.substr(0, full.find(',')));
  EXPECT_FALSE(ending.isLock);
  EXPECT_EQ(label("Label Next").text, Text(world, "Prologue_LableNext"));
}

TEST_F(FlowTest, ThePrologueShowsItsTextsAndItsNextButtonWritesOnlyTheSlot) {
  engine.LoadScene("Scene Prologue");
  engine.RunFrames(1);
  EXPECT_EQ(label("Label Prologue").text, Text(world, "Prologue_LablePrologueText"));
  EXPECT_EQ(label("Label Next").text, Text(world, "Prologue_LableNext"));

  // Both records are changed in memory, so a button that saved everything would store the common
  // one too.
  world.Get<QmkSlot>().LV = 3;
  world.Get<QmkCommon>().GOLD = 3;
  Tap("Sprite Next");
  EXPECT_EQ(sceneName(), "Scene Lobby");
  EXPECT_TRUE(Stored(kSlot1));
  EXPECT_FALSE(Stored(kCommon));
}

TEST_F(FlowTest, TheEndingsNextButtonGoesToTheLobbyWithEverythingSaved) {
  engine.LoadScene("Scene Ending");
  engine.RunFrames(1);
  world.Get<QmkCommon>().GOLD = 3;
  Tap("Sprite Next");
  EXPECT_EQ(sceneName(), "Scene Lobby");
  EXPECT_TRUE(Stored(kCommon));
}

}  // namespace
}  // namespace mk::stagetest
