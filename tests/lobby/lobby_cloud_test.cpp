// The cloud question at start and the timed restore behind it.
#include "engine/format.h"
#include "engine/ui/widgets.h"
#include "lobby_fixture.h"
#include "records/qmk_common.h"

namespace mk::lobbytest {
namespace {

// Follows the cloud question from launch through declining, restoring, timing out and failing.
// Launch(true) starts signed in, and stored values survive from one Launch to the next within a
// test, which is how a remembered answer is checked. The fake service supplies the cloud files and
// can hold reads back or refuse to open a file. CloudRecoverState records the outcome: 1 after
// declining, 2 after a restore.
TEST_F(LobbyTest, TheCloudQuestionComesUntilAnsweredAndNeverAfterDeclining) {
  Launch(true);
  EXPECT_TRUE(h().IsVisible("Panel Cloud"));
  EXPECT_FALSE(h().IsVisible("Panel Cover"));
  EXPECT_EQ(StoredInt("IsCloudNeverOpened"), 1);
  EXPECT_EQ(h().LabelText("Label FirstCloudDecs"), Text("lobbyCloudSaveFirstDecs"));

  Launch(true);  // left unanswered: asked again
  ASSERT_TRUE(h().IsVisible("Panel Cloud"));
  // Cancelling only raises a second confirmation over the question; nothing is stored as declined
  // until Sprite RecoveryConfirm.
  h().Tap("Sprite CloudCancel");
  EXPECT_TRUE(h().IsVisible("Panel Cover"));
  h().Tap("Sprite RecoveryCancel");  // back to the question
  EXPECT_FALSE(h().IsVisible("Panel Cover"));
  EXPECT_TRUE(h().IsVisible("Panel Cloud"));
  h().Tap("Sprite CloudCancel");
  h().Tap("Sprite RecoveryConfirm");
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
  EXPECT_EQ(StoredInt("CloudRecoverState"), 1);

  Launch(true);
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
}

TEST_F(LobbyTest, SignedOutThereIsNoQuestion) {
  Launch(false);
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
  EXPECT_EQ(StoredInt("IsCloudNeverOpened"), -1);
  EXPECT_EQ(h().LabelText("Label LastSave"), "");
}

TEST_F(LobbyTest, TheQuestionShowsTheLastCloudSave) {
  service->files["QmLastSave"] = "02/03/2024 10:11:12";
  Launch(true);
  EXPECT_EQ(h().LabelText("Label LastSave"),
            Format(Text("lobbyCloudSaveLastSave"), "02/03/2024 10:11:12"));
}

TEST_F(LobbyTest, ARestoreReadsTheCloudRecordsReloadsTheLobbyAndIsNotAskedAgain) {
  service->files["QmkCommon"] = R"({"GOLD":4321,"CHAR_LV":[12,1,1,0]})";
  Launch(true);
  // Counting starts after Launch, so the one reload expected below is the restore's own.
  CountLoads();
  h().Tap("Sprite CloudLoad");
  EXPECT_TRUE(h().IsVisible("Panel Loading"));
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
  h().Wait(1.1);
  EXPECT_EQ(h().SceneName(), "Scene Lobby");
  EXPECT_EQ(Reloads(), 1);  // a fresh lobby, reading the restored records
  EXPECT_EQ(world().Get<QmkCommon>().GOLD, 4321);
  EXPECT_EQ(h().LabelText("Label CharLv CatLady"), "12");
  EXPECT_EQ(StoredInt("CloudRecoverState"), 2);
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
  // A handler left behind would act for a lobby that has been replaced.
  EXPECT_EQ(world().Get<QmSocial>().LoadEndedCount(), 0u);  // the old lobby took its action along

  Launch(true);
  EXPECT_FALSE(h().IsVisible("Panel Cloud"));
}

TEST_F(LobbyTest, ARestoreThatTakesTooLongGivesUpAfter15sButALateEndStillReloads) {
  service->files["QmkCommon"] = R"({"GOLD":777})";
  Launch(true);
  // Keeps the restore pending until Release, so the wait below can run past the 15 s limit: still
  // loading at 14.9 s, given up at 15.1 s.
  service->holdReads = true;
  h().Tap("Sprite CloudLoad");
  h().Wait(14.9);
  EXPECT_TRUE(h().IsVisible("Panel Loading"));
  EXPECT_EQ(Toast(), "");
  h().Wait(0.2);
  EXPECT_FALSE(h().IsVisible("Panel Loading"));
  EXPECT_EQ(Toast(), Text("QmSocial_FailCloud"));
  EXPECT_EQ(world().Get<QmkCommon>().GOLD, 0);  // nothing restored yet
  // Giving up is not an answer: the state becomes neither 1 nor 2, and the pending reads are not
  // cancelled.
  EXPECT_EQ(StoredInt("CloudRecoverState"), 0);

  CountLoads();
  service->Release();
  h().Frames(1);
  EXPECT_EQ(h().SceneName(), "Scene Lobby");
  EXPECT_EQ(Reloads(), 1);
  EXPECT_EQ(world().Get<QmkCommon>().GOLD, 777);
  EXPECT_EQ(StoredInt("CloudRecoverState"), 2);
  EXPECT_EQ(world().Get<QmSocial>().LoadEndedCount(), 0u);
}

TEST_F(LobbyTest, ARestoreEndingAfterTheLobbyWasLeftDoesNotPullThePlayerBack) {
  Launch(true);
  service->holdReads = true;
  h().Tap("Sprite CloudLoad");
  // Well inside the 15 s limit, so the restore is still pending when the lobby is left.
  h().Wait(2);
  h().Tap("Sprite Start");  // the first start: the prologue
  ASSERT_EQ(h().SceneName(), "Scene Prologue");
  EXPECT_EQ(world().Get<QmSocial>().LoadEndedCount(), 0u);
  service->Release();
  // Gives a wrongly requested lobby load a frame to show itself before the scene is checked.
  h().Frames(1);
  EXPECT_EQ(h().SceneName(), "Scene Prologue");
}

TEST_F(LobbyTest, ACloudFileThatCannotBeOpenedShowsTheFailureWhileInTheLobbyOnly) {
  // One file that cannot be opened is enough to report the restore as failed.
  service->failOpen = {"QmkSlot2"};
  Launch(true);
  h().Tap("Sprite CloudLoad");
  h().Wait(1.1);
  EXPECT_EQ(Toast(), Text("QmSocial_FailCloud"));
  EXPECT_EQ(h().SceneName(), "Scene Lobby");

  h().Tap("Sprite Start");  // to the prologue: the lobby is gone, so is its toast
  // Leaving must empty this callback, or a later failure would call into the lobby that is gone.
  EXPECT_FALSE(static_cast<bool>(world().Get<QmSocial>().onRestoreOpenFailed));
}

}  // namespace
}  // namespace mk::lobbytest
