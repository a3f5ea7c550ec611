/*
 * Drives QmSocial against a ScriptedGamesService that keeps the cloud files and a log of its
 * calls, so the tests can check what was sent and in which order. Records go out through
 * SaveToCloud, which needs a connected, signed-in service and a CloudRecoverState that is no
 * longer 0. LoadFromCloud brings them back as a chain, the account first and then the slots, which
 * stops at the first open or read that fails. The scripted answers have arrived by the time a call
 * returns, so the expectations follow at once without waiting.
 */
#include "records/qm_social.h"

#include <gtest/gtest.h>

#include "record_test_util.h"
#include "records/file_manager.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"

namespace mk {
namespace {

class QmSocialTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeMemoryWorld();
  // A reference into the world above, so world has to be declared first: members are initialised
  // in declaration order.
  QmSocial& social = world->Get<QmSocial>();
  std::shared_ptr<ScriptedGamesService> service = std::make_shared<ScriptedGamesService>();

  // Meets every condition for a cloud write. State 2 is one of the two values that let writes
  // through; 1 does so as well, while 0 holds them back.
  void SignedInAndAnswered() {
    service->signedIn = true;
    social.Connect(service);
    world->prefs().SetInt("CloudRecoverState", 2);
  }
};

// A cloud save the player asked for is told how it went: written only when something was
// sent and every file of it was written.
TEST_F(QmSocialTest, ABatchOfCloudWritesSaysWhetherEachWasWritten) {
  struct Case {
    const char* what;
    bool signedIn;
    std::vector<std::string> failOpen;
    bool written;
  };
  const Case cases[] = {
      {"written", true, {}, true},
      {"one file could not be opened", true, {"QmkSlot2"}, false},
      {"nothing could be sent", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignedInAndAnswered();
    // All rows share one world and one service, and the helper has just set signedIn to true, so
    // the row's own values must be set after it.
    service->signedIn = c.signedIn;
    service->failOpen = c.failOpen;
    std::vector<bool> heard;
    // The batch is opened before the two writes so that both count towards one result. In the
    // second row QmkCommon is written and QmkSlot2 cannot be opened, and the single answer is
    // false.
    social.StartCloudBatch();
    world->Get<QmkCommon>().SaveToCloud();
    QmkSlot& slot = world->Get<QmkSlot>();
    // Index 2 makes the slot's cloud file QmkSlot2, the name the second row refuses to open.
    slot.SetCloudIndex(2);
    slot.SaveToCloud();
    social.WhenCloudWritesEnd([&](bool written) { heard.push_back(written); });
    EXPECT_EQ(heard, std::vector<bool>{c.written});
  }
  EXPECT_FALSE(social.ShowLeaderBoard("empty")) << "signed out: nothing shown";
}

TEST_F(QmSocialTest, CloudWritesNeedTheAnswerAndASignedInPlayer) {
  struct Case {
    const char* what;
    bool connected;
    bool signedIn;
    int32_t recoverState;
    bool sent;
  };
  const Case cases[] = {
      {"no service", false, false, 1, false},
      {"signed out", true, false, 1, false},
      {"question not answered", true, true, 0, false},
      {"declined the restore", true, true, 1, true},
      {"restored", true, true, 2, true},
  };
  for (const Case& c : cases) {
    // A new world and service for each row, so that a preference or file left by one row cannot
    // decide the next.
    auto w = test::MakeMemoryWorld();
    auto svc = std::make_shared<ScriptedGamesService>();
    svc->signedIn = c.signedIn;
    if (c.connected) w->Get<QmSocial>().Connect(svc);
    w->prefs().SetInt("CloudRecoverState", c.recoverState);
    w->Get<QmkCommon>().SaveToCloud();
    QmkSlot& slot = w->Get<QmkSlot>();
    slot.SetCloudIndex(2);
    slot.SaveToCloud();
    // A blocked write must not even try to open a file, so the whole call log is checked as well
    // as the two files.
    EXPECT_EQ(!svc->calls.empty(), c.sent) << c.what;
    EXPECT_EQ(svc->files.count("QmkCommon") == 1, c.sent) << c.what;
    EXPECT_EQ(svc->files.count("QmkSlot2") == 1, c.sent) << c.what;
  }
}

TEST_F(QmSocialTest, RecordWriteStampsTheLastSaveTime) {
  SignedInAndAnswered();
  // Fixing the clock makes the stamp predictable: 7 March 2024, 9:05:04 is written day first, as
  // 07/03/2024 09:05:04.
  world->clock().SetFixedLocal({2024, 3, 7, 9, 5, 4});
  social.SaveToCloud(1, R"({"LV":3})");
  EXPECT_EQ(service->files["QmkSlot1"], R"({"LV":3})");
  EXPECT_EQ(service->files["QmLastSave"], "07/03/2024 09:05:04");
  // The played time sent is the local time of day, here 9 h 5 min 4 s after midnight, and not a
  // measure of play.
  EXPECT_EQ(service->metadata["QmkSlot1"].playedTime,
            std::chrono::hours(9) + std::chrono::minutes(5) + std::chrono::seconds(4));
  // rfind with position 0 can match only at the start, so this is a prefix test. The gaps are
  // no-break spaces (U+00A0); ordinary spaces would not match.
  EXPECT_EQ(service->metadata["QmkSlot1"].description.rfind("Saved\u00A0Time\u00A0", 0), 0u);

  // A named write does not stamp again; a failed open writes nothing and stamps nothing.
  service->calls.clear();
  social.SaveToCloud("QmLastSave", "x");
  EXPECT_EQ(service->calls, (std::vector<std::string>{"open QmLastSave", "commit QmLastSave"}));
  service->calls.clear();
  service->failOpen = {"QmkCommon"};
  // Index 0 is the account's file, QmkCommon. The log ends at its failed open, with no commit and
  // no QmLastSave.
  social.SaveToCloud(0, "{}");
  EXPECT_EQ(service->calls, (std::vector<std::string>{"open QmkCommon"}));
}

TEST_F(QmSocialTest, SlotWithoutCloudFileSendsNothing) {
  SignedInAndAnswered();
  QmkSlot& slot = world->Get<QmkSlot>();
  slot.LV = 4;
  slot.SaveToCloud();  // index 0 would be the account's file
  EXPECT_TRUE(service->calls.empty());
}

TEST_F(QmSocialTest, RestoreReadsAccountThenSlotsAndEndsOnce) {
  SignedInAndAnswered();
  service->files = {{"QmkCommon", R"({"GOLD":900,"CHAR_LV":[1,1,1,1]})"},
                    {"QmkSlot1", R"({"LV":11,"XP":300})"},
                    {"QmkSlot2", ""},
                    {"QmkSlot3", R"({"LV":0})"},
                    {"QmkSlot4", R"({"LV":44})"}};
  int ended = 0;
  social.AddLoadEnded([&] { ++ended; });
  int removed = 0;
  auto token = social.AddLoadEnded([&] { ++removed; });
  social.RemoveLoadEnded(token);

  // Starting at 0 walks the whole chain: each file is read only after the one before it, through
  // QmkSlot4, and the end listeners run once after the last.
  social.LoadFromCloud(0);
  EXPECT_EQ(service->CallsStartingWith("read"),
            (std::vector<std::string>{"read QmkCommon", "read QmkSlot1", "read QmkSlot2",
                                      "read QmkSlot3", "read QmkSlot4"}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(removed, 0);

  QmkCommon& common = world->Get<QmkCommon>();
  EXPECT_EQ(common.GOLD, 900);
  // The account file sets all four levels to 1, then the slots overwrite their own entries: slot 1
  // gives 11, slot 2 has no record and keeps 1, slot 3 gives 0 although it is not stored, and slot
  // 4 gives 44.
  EXPECT_EQ(common.CHAR_LV, (std::vector<int32_t>{11, 1, 0, 44}));
  auto stored = [&](const char* key) {
    // Looks up the storage key itself, so it shows what was stored and not what the slot object
    // happens to hold in memory.
    return world->prefs().HasKey(world->PersistentDataPath() + "/" + key + "_QmkSlot");
  };
  EXPECT_TRUE(stored("MURKH0LD_SLOT_1"));
  EXPECT_FALSE(stored("MURKH0LD_SLOT_2"));  // empty file: nothing restored, chain goes on
  EXPECT_FALSE(stored("MURKH0LD_SLOT_3"));  // level 0 is never stored
  EXPECT_TRUE(stored("MURKH0LD_SLOT_4"));
}

TEST_F(QmSocialTest, RestoreStopsOnFailuresAndNeverEndsSignedOut) {
  struct Case {
    const char* what;
    bool signedIn;
    std::vector<std::string> failOpen, failRead;
    std::vector<std::string> reads;
    bool toast;
  };
  // A file that fails to open never reaches a read, so QmkSlot2 is missing from its row, while a
  // failed read is still logged and QmkSlot1 appears. Only the failed open calls
  // onRestoreOpenFailed.
  const Case cases[] = {
      {"signed out", false, {}, {}, {}, false},
      {"open fails", true, {"QmkSlot2"}, {}, {"read QmkCommon", "read QmkSlot1"}, true},
      {"read fails", true, {}, {"QmkSlot1"}, {"read QmkCommon", "read QmkSlot1"}, false},
  };
  for (const Case& c : cases) {
    auto w = test::MakeMemoryWorld();
    auto svc = std::make_shared<ScriptedGamesService>();
    svc->signedIn = c.signedIn;
    svc->failOpen = c.failOpen;
    svc->failRead = c.failRead;
    QmSocial& s = w->Get<QmSocial>();
    s.Connect(svc);
    bool toast = false;
    s.onRestoreOpenFailed = [&] { toast = true; };
    int ended = 0;
    s.AddLoadEnded([&] { ++ended; });
    s.LoadFromCloud(0);
    EXPECT_EQ(svc->CallsStartingWith("read"), c.reads) << c.what;
    EXPECT_EQ(toast, c.toast) << c.what;
    EXPECT_EQ(ended, 0) << c.what;
  }
}

TEST_F(QmSocialTest, ScoresAndAchievementsNeedASignedInPlayer) {
  // No service is connected yet, so this call only has to return without one.
  social.SendBoardCombo(5);
  service->signedIn = false;
  social.Connect(service);
  social.SendBoardWorldBoss(5);
  social.RevealAchievement(0, 100);
  EXPECT_TRUE(service->calls.empty());

  // The service changes state after Connect, so the sign-in has to be looked up at each call and
  // not remembered from the connection.
  service->signedIn = true;
  social.SendBoardWorldBoss(7);
  social.SendBoardGoldDonator(8);
  social.SendBoardCombo(9);
  social.RevealAchievement(19, 100);
  social.RevealAchievement(20, 100);  // no such achievement
  social.ShowLeaderBoard("empty");
  social.ShowLeaderBoard("board_combo");
  // The expected lines are built from the configured ids, so changing an id does not break the
  // test.
  GamesServiceIds& ids = social.ids();
  EXPECT_EQ(service->calls,
            (std::vector<std::string>{
                "score " + ids.boardWorldBoss + " 7", "score " + ids.boardGoldDonator + " 8",
                "score " + ids.boardCombo + " 9", "achievement " + ids.achievements[19] + " 100",
                "leaderboard ", "leaderboard board_combo"}));
}

TEST_F(QmSocialTest, SignInTakesTheUserName) {
  service->userName = "Moonlit";
  social.Connect(service);
  int authenticated = 0;
  social.SignIn([&] { ++authenticated; });
  EXPECT_EQ(authenticated, 1);
  EXPECT_EQ(world->Get<QmkCommon>().CHAR_NAME, "Moonlit");
  social.SignIn([&] { ++authenticated; });  // already signed in: at once
  EXPECT_EQ(authenticated, 2);
  // Two SignIn calls ran two callbacks but asked the service only once.
  EXPECT_EQ(service->CallsStartingWith("authenticate").size(), 1u);

  auto refused = std::make_shared<ScriptedGamesService>();
  refused->authenticateSucceeds = false;
  // Connecting another service drops the earlier sign-in. This one refuses, so the callback is not
  // run and the count stays at 2.
  social.Connect(refused);
  social.SignIn([&] { ++authenticated; });
  EXPECT_EQ(authenticated, 2);
}

}  // namespace
}  // namespace mk
