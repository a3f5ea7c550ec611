// The storage suite, run against every backend: SQLite always, PostgreSQL when the test is
// started by with_postgres.sh (MURKHOLD_TEST_PG names the server it started).
#include "server/store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "common/temp_dir.h"
#include "server/sql.h"

namespace mk::server {
namespace {

// Each TEST_P below runs once per backend name and starts from empty storage, so tests may reuse
// account names and count rows exactly.
class StoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      const char* url = std::getenv("MURKHOLD_TEST_PG");
      // The skip returns from SetUp before store_ is set; the test body then does not run, so the
      // null pointer is not touched.
      if (!url || !*url)
        GTEST_SKIP() << "no PostgreSQL here; ctest runs this under with_postgres.sh";
      target_ = url;
      // All PostgreSQL tests share one database, so the schema is dropped to clear what the
      // previous test left. SQLite needs no such step because its file lies in a new folder. This
      // destroys everything in the public schema of the database the variable names.
      OpenPostgres(target_)->Script("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    } else {
      target_ = (dir_.path() / "server.db").string();
    }
    store_ = OpenStore(target_, 8);
  }

  // A refused name is recorded as a failure but does not stop the test, which goes on with id 0.
  int64_t NewAccount(const std::string& name) {
    auto id = store_->CreateAccount(name, "hash", 100);
    EXPECT_TRUE(id.has_value()) << name;
    return id.value_or(0);
  }

  // Members are destroyed in reverse order, so the store goes before the folder object that holds
  // its file.
  test::TempDir dir_{"mk-store"};
  std::string target_;
  std::unique_ptr<Store> store_;
};

// The database holds password and token hashes: nobody but its owner may read it or its journals.
TEST(SqliteStore, TheDatabaseFilesAreOwnerOnly) {
  test::TempDir dir("mk-store-perms");
  const auto db = dir.path() / "server.db";
  auto store = OpenStore(db.string(), 2);
  ASSERT_TRUE(store->CreateAccount("Hidden", "hash", 1).has_value());
  // The store is still open and has just written, which is when SQLite's -wal and -shm files exist
  // beside the database; closing the last connection normally removes them.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat st {};
    const std::string file = db.string() + suffix;
    ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
    // The mask keeps the group and other bits: mode 0600 gives 0, while 0644 would give 044 and
    // fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << file;
  }
}

TEST_P(StoreTest, MigrationsRunOnceAndKeepTheData) {
  EXPECT_EQ(store_->SchemaVersion(), 4);
  EXPECT_TRUE(store_->Healthy());
  NewAccount("Keeper");
  // Closes the first store before the same target is opened again, so the second one has to find
  // the schema and the account in storage.
  store_.reset();
  auto again = OpenStore(target_, 2);
  EXPECT_EQ(again->SchemaVersion(), 4);
  EXPECT_TRUE(again->FindAccount("keeper").has_value());
}

TEST_P(StoreTest, NamesAreUniqueWithoutCaseAndBansEndSessions) {
  const int64_t id = NewAccount("Arwen");
  EXPECT_FALSE(store_->CreateAccount("ARWEN", "h", 1).has_value());
  // The last two arguments are the creation and expiry times. At time 160 "live" (200) still
  // counts and "old" (150) does not, so the cleanup deletes exactly one token.
  store_->AddToken("live", id, 100, 200);
  store_->AddToken("old", id, 100, 150);
  EXPECT_TRUE(store_->FindToken("live", 160).has_value());
  EXPECT_FALSE(store_->FindToken("old", 160).has_value()) << "expired";
  EXPECT_FALSE(store_->FindToken("nope", 160).has_value());
  EXPECT_EQ(store_->DeleteExpiredTokens(160), 1);

  EXPECT_TRUE(store_->SetBanned("arwen", true));
  // The token has not expired at 160; the ban alone makes it unusable.
  EXPECT_FALSE(store_->FindToken("live", 160).has_value());
  EXPECT_TRUE(store_->FindAccount("Arwen")->banned);
  EXPECT_FALSE(store_->SetBanned("nobody", true));
  store_->DeleteToken("live");
}

// A write names the revision it was based on. If that is the stored revision, it replaces the copy
// whatever its played time; if not, it wins only with strictly more played time.
TEST_P(StoreTest, ASaveConflictKeepsTheLongerPlayedTime) {
  const int64_t id = NewAccount("Saver");
  auto put = [&](int64_t played, int64_t base, const std::string& data) {
    return store_->PutSave(id, {"QmkSlot1", data, played, "d", 0, 0}, base, 10, std::nullopt);
  };
  // No copy yet: written at revision 1.
  SaveResult first = put(5000, 0, "a");
  ASSERT_TRUE(first.written);
  EXPECT_EQ(first.current.revision, 1);

  // The cases run in order, each on the state the last one left. From revision 1: the first writes
  // played time 100 as revision 2; the second, with 50 on stale base 1, loses; the third, with
  // 900000, becomes revision 3; the fourth ties at 900000 and changes nothing.
  struct Case {
    const char* what;
    int64_t played;
    bool staleBase;
    bool written;
  } cases[] = {
      {"a writer that saw the stored copy replaces it, even with less played time", 100, false,
       true},
      {"a conflicting writer with less played time loses", 50, true, false},
      {"a conflicting writer with more played time wins", 900000, true, true},
      {"an equal played time keeps the stored copy", 900000, true, false},
  };
  for (const Case& c : cases) {
    const auto before = store_->GetSave(id, "QmkSlot1");
    ASSERT_TRUE(before);
    const int64_t base = c.staleBase ? before->revision - 1 : before->revision;
    SaveResult r = put(c.played, base, c.what);
    EXPECT_EQ(r.written, c.written) << c.what;
    const auto after = store_->GetSave(id, "QmkSlot1");
    EXPECT_EQ(after->data, c.written ? std::string(c.what) : before->data) << c.what;
    EXPECT_EQ(after->revision, before->revision + (c.written ? 1 : 0)) << c.what;
  }
  EXPECT_EQ(store_->ListSaves(id).size(), 1u);
  EXPECT_FALSE(store_->GetSave(id, "QmkSlot2").has_value());
}

// Scores of 70, 40 and 40 give ranks 1, 2 and 2. Within the tie the earlier submission is listed
// first: Aaa reached 40 at time 1, Ccc at time 4.
TEST_P(StoreTest, BoardsKeepTheBestScoreAndRankTiesTogether) {
  const int64_t a = NewAccount("Aaa"), b = NewAccount("Bbb"), c = NewAccount("Ccc");
  EXPECT_EQ(store_->SubmitScore("board_combo", a, 40, 1), 40);
  EXPECT_EQ(store_->SubmitScore("board_combo", a, 10, 2), 40) << "a lower score keeps the best";
  store_->SubmitScore("board_combo", b, 70, 3);
  store_->SubmitScore("board_combo", c, 40, 4);
  store_->SubmitScore("board_world_boss", c, 99, 4);

  auto top = store_->TopScores("board_combo", 10);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].name, "Bbb");
  EXPECT_EQ(top[1].rank, 2);
  EXPECT_EQ(top[2].rank, 2) << "equal scores share a rank";
  EXPECT_EQ(top[1].name, "Aaa") << "the earlier score first";
  EXPECT_EQ(store_->OwnRank("board_combo", c)->rank, 2);
  EXPECT_FALSE(store_->OwnRank("board_combo", NewAccount("Ddd")).has_value());

  // A banned player leaves the listing and the ranks close up, so Aaa moves from 2 to 1. The score
  // row itself remains, which is why the reset below still counts 3.
  store_->SetBanned("Bbb", true);
  EXPECT_EQ(store_->TopScores("board_combo", 10).size(), 2u);
  EXPECT_EQ(store_->OwnRank("board_combo", a)->rank, 1);

  EXPECT_EQ(store_->ResetBoard("board_combo"), 3);
  EXPECT_TRUE(store_->TopScores("board_combo", 10).empty());
  EXPECT_EQ(store_->TopScores("board_world_boss", 10).size(), 1u);
}

// The call returns true only for the report that first reaches 100. Later reports neither lower
// the progress nor move the unlock time, which stays at 2.
TEST_P(StoreTest, AnAchievementUnlocksOnce) {
  const int64_t id = NewAccount("Hunter");
  EXPECT_FALSE(store_->ReportAchievement(id, "achievement_03", 40, 1));
  EXPECT_TRUE(store_->ReportAchievement(id, "achievement_03", 100, 2));
  EXPECT_FALSE(store_->ReportAchievement(id, "achievement_03", 100, 3));
  EXPECT_FALSE(store_->ReportAchievement(id, "achievement_03", 10, 4));
  auto list = store_->ListAchievements(id);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].progress, 100);
  EXPECT_EQ(list[0].unlockedAt, 2);
}

TEST_P(StoreTest, EachGiftIsHandedOutOnceUnderConcurrentReceipts) {
  const int64_t id = NewAccount("Lucky");
  const int64_t other = NewAccount("Other");
  for (int k = 1; k <= 20; ++k) store_->AddGift(id, {"GOLD", k}, k);
  // Returns how many accounts got the gift, here both. Lucky then has 20 gifts of GOLD and one of
  // RBY, 21 in all.
  EXPECT_EQ(store_->AddGiftToAll({"RBY", 5}, 30), 2);
  EXPECT_EQ(store_->PendingGifts(id).size(), 21u);

  std::atomic<int64_t> received{0}, sum{0};
  std::vector<std::thread> threads;
  // Six threads compete for the same gifts. How they are split does not matter, only the totals,
  // so the counters are atomic.
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      for (const Gift& g : store_->ReceiveGifts(id, 50)) {
        ++received;
        sum += g.amount;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(received.load(), 21);
  // The amounts 1 to 20 add up to 210, plus 5 makes 215. Together with the count of 21, this
  // exposes a gift that is lost or handed out twice.
  EXPECT_EQ(sum.load(), 20 * 21 / 2 + 5);
  EXPECT_TRUE(store_->ReceiveGifts(id, 60).empty());
  EXPECT_EQ(store_->PendingGifts(other).size(), 1u) << "another player's gifts stay";
}

TEST_P(StoreTest, CouponsCountTheirUsesAndOnePerAccount) {
  // After the items come the expiry time, the use limit and the uses so far. A 0 as expiry or as
  // limit means there is none.
  ASSERT_TRUE(store_->CreateCoupon({"SPRING", {{"RBY", 10}, {"LEG", 2}}, 0, 3, 0}, 1));
  EXPECT_FALSE(store_->CreateCoupon({"SPRING", {{"RBY", 1}}, 0, 1, 0}, 1));
  ASSERT_TRUE(store_->CreateCoupon({"OLDONE", {{"ART", 1}}, 1000, 0, 0}, 1));

  const int64_t first = NewAccount("First");
  CouponResult r = store_->RedeemCoupon("SPRING", first, 10);
  ASSERT_EQ(r.outcome, CouponOutcome::Granted);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[1].code, "LEG");
  EXPECT_EQ(r.items[1].count, 2);
  EXPECT_EQ(store_->RedeemCoupon("SPRING", first, 11).outcome, CouponOutcome::AlreadyUsed);
  EXPECT_EQ(store_->RedeemCoupon("NOSUCH", first, 11).outcome, CouponOutcome::NotFound);
  // The expiry moment itself is already too late: with expiry 1000, a request at 999 is granted
  // and one at 1000 is refused.
  EXPECT_EQ(store_->RedeemCoupon("OLDONE", first, 999).outcome, CouponOutcome::Granted);
  EXPECT_EQ(store_->RedeemCoupon("OLDONE", NewAccount("Late"), 1000).outcome,
            CouponOutcome::Expired);

  // Two uses are left; six players try at once.
  std::vector<int64_t> players;
  for (int k = 0; k < 6; ++k) players.push_back(NewAccount("Racer" + std::to_string(k)));
  // Sized before the threads start, so each writes its own element and no lock is needed.
  std::vector<CouponOutcome> outcomes(players.size());
  std::vector<std::thread> threads;
  for (size_t k = 0; k < players.size(); ++k)
    threads.emplace_back(
        [&, k] { outcomes[k] = store_->RedeemCoupon("SPRING", players[k], 20).outcome; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), CouponOutcome::Granted), 2);
  EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), CouponOutcome::UsedUp), 4);
  // One use by First and two by the racers; the four refused attempts are not counted.
  EXPECT_EQ(store_->ListCoupons()[0].uses, 3);
  // A player turned away as used up is still told so, not that they used it.
  const size_t refused = static_cast<size_t>(
      std::find(outcomes.begin(), outcomes.end(), CouponOutcome::UsedUp) - outcomes.begin());
  // If nobody was refused, find returns the end and the index would be 6, one past the last
  // player.
  ASSERT_LT(refused, players.size());
  EXPECT_EQ(store_->RedeemCoupon("SPRING", players[refused], 30).outcome, CouponOutcome::UsedUp);
}

// A retry of a receipt or a coupon whose answer was lost gets that answer again, also when
// the retries race each other, and only while the answer is kept.
TEST_P(StoreTest, AKeyedRequestIsAnsweredAgainAndDoneOnce) {
  const int64_t id = NewAccount("Retrier");
  const int64_t other = NewAccount("Bystander");
  store_->AddGift(id, {"GOLD", 500}, 1);
  store_->AddGift(id, {"RBY", 20}, 1);
  ASSERT_TRUE(store_->CreateCoupon({"AUTUMN", {{"RBY", 7}}, 0, 0, 0}, 1));

  std::vector<std::vector<Gift>> answers(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < answers.size(); ++t)
    threads.emplace_back([&, t] { answers[t] = store_->ReceiveGiftsOnce(id, "key-one", 10); });
  // Whichever thread does the real receipt, the other five must get the same two gifts in the same
  // order, not an empty list.
  for (auto& t : threads) t.join();
  for (const auto& a : answers) {
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].code, "GOLD");
    EXPECT_EQ(a[0].amount, 500);
    EXPECT_EQ(a[1].amount, 20);
  }
  // Arrives after the answer for "key-one" was kept, so a retry with that key must leave it
  // pending until a new key asks for it.
  store_->AddGift(id, {"GOLD", 9}, 11);
  EXPECT_EQ(store_->ReceiveGiftsOnce(id, "key-one", 12).size(), 2u) << "the kept answer, again";
  EXPECT_EQ(store_->PendingGifts(id).size(), 1u) << "a retry takes nothing new";
  EXPECT_EQ(store_->ReceiveGiftsOnce(id, "key-two", 13).size(), 1u);
  EXPECT_TRUE(store_->ReceiveGiftsOnce(other, "key-one", 13).empty()) << "keys are per account";

  for (int k = 0; k < 3; ++k) {
    CouponResult r = store_->RedeemCouponOnce("AUTUMN", id, "coupon-key", 20 + k);
    ASSERT_EQ(r.outcome, CouponOutcome::Granted) << k;
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].count, 7);
  }
  EXPECT_EQ(store_->ListCoupons()[0].uses, 1);
  // The same coupon with a new key is a new request, so the rule of one use per account applies.
  EXPECT_EQ(store_->RedeemCouponOnce("AUTUMN", id, "coupon-other", 30).outcome,
            CouponOutcome::AlreadyUsed);
  EXPECT_EQ(store_->RedeemCouponOnce("NOSUCH", id, "coupon-none", 30).outcome,
            CouponOutcome::NotFound);
  // "key-one" already belongs to this account's gift receipt; using it for a coupon throws instead
  // of replaying an answer of the wrong kind.
  EXPECT_THROW(store_->RedeemCouponOnce("AUTUMN", id, "key-one", 30), Store::KeyReused);

  // Long after, the key is let go: a request with it is a new one.
  const int64_t later = 20 + Store::kReplyKeepSeconds + 1;
  EXPECT_EQ(store_->RedeemCouponOnce("AUTUMN", id, "coupon-key", later).outcome,
            CouponOutcome::AlreadyUsed);
}

// Saving QmkCommon with a profile fills the rankings and boards without any SubmitScore call.
// Level order is High 80, Fast 50, Low 20; Dungeon order puts tier 5 in 150 before tier 5 in 200,
// then tier 2.
TEST_P(StoreTest, SavedAccountRecordsFeedTheRankingsAndLevelBoards) {
  struct Player {
    const char* name;
    Profile profile;
  } players[] = {
      {"Low", {1, 20, 2, 300, {5, 20, 1, 0}, ""}},
      {"High", {0, 80, 5, 200, {80, 3, 1, 0}, "sign1"}},
      {"Fast", {2, 50, 5, 150, {1, 1, 50, 0}, ""}},
  };
  std::vector<int64_t> ids;
  for (const Player& p : players) {
    ids.push_back(NewAccount(p.name));
    ASSERT_TRUE(
        store_->PutSave(ids.back(), {"QmkCommon", "{}", 1, "d", 0, 0}, 0, 5, p.profile).written);
  }
  auto level = store_->TopRanking(Store::Ranking::Level, 10);
  ASSERT_EQ(level.size(), 3u);
  EXPECT_EQ(level[0].name, "High");
  EXPECT_EQ(level[0].profile.sign, "sign1");
  EXPECT_EQ(level[2].name, "Low");
  auto dungeon = store_->TopRanking(Store::Ranking::Dungeon, 10);
  ASSERT_EQ(dungeon.size(), 3u);
  EXPECT_EQ(dungeon[0].name, "Fast") << "same tier: the quicker time first";
  EXPECT_EQ(store_->OwnRanking(Store::Ranking::Dungeon, ids[1])->rank, 2);
  EXPECT_EQ(store_->OwnRanking(Store::Ranking::Level, ids[0])->rank, 3);

  EXPECT_EQ(store_->TopScores("board_level_wizard", 10)[0].name, "Fast");
  // Tier 5 in time 150 gives 50000 - 150 + 600 = 50450, ahead of High's 50400 with time 200.
  EXPECT_EQ(store_->TopScores("board_dragon_slayer", 10)[0].score, 10000 * 5 - 150 + 600);
  EXPECT_TRUE(store_->TopScores("board_level_noble", 10).empty()) << "level 0 is not on a board";

  // A restored, older record lowers the boards again.
  Profile lower = players[1].profile;
  lower.rankLv = 10;
  // Base 1 is the stored revision, so the save is accepted. Its level replaces the board entry
  // outright, unlike SubmitScore, which keeps the best.
  store_->PutSave(ids[1], {"QmkCommon", "{}", 2, "d", 0, 0}, 1, 6, lower);
  EXPECT_EQ(store_->OwnRank("board_best_level", ids[1])->score, 10);
}

// PostgreSQL only when a server was started for the run, so that plain runs list no skips.
std::vector<std::string> Backends() {
  std::vector<std::string> backends = {"sqlite"};
  // An empty variable counts as unset, the same test that SetUp makes.
  if (const char* url = std::getenv("MURKHOLD_TEST_PG"); url && *url)
    backends.push_back("postgres");
  return backends;
}

// The name function makes the tests end in /Sqlite or /Postgres instead of an index, so a filter
// can select one backend.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           return p.param == "sqlite" ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace mk::server
