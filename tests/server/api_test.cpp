// The real server on a loopback port, driven by the game's real client: the session and its
// kept token, the games service under QmSocial, and the lobby's online services.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "common/temp_dir.h"
#include "engine/world.h"
#include "online/http_games_service.h"
#include "online/http_online_services.h"
#include "online/server_session.h"
#include "records/balance.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_json.h"
#include "server_process.h"

namespace mk {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Drains answers until `done` holds (or 15 s pass).
template <class F>
bool PumpUntil(ServerSession& s, F done) {
  const auto until = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < until) {
    s.DeliverAnswers();
    if (done()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

void PumpIdle(ServerSession& s) {
  PumpUntil(s, [&] { return !s.Busy(); });
}

ServerAnswer CallAndWait(ServerSession& s, const std::string& method, const std::string& path,
                         const json& body = nullptr, bool auth = true) {
  std::optional<ServerAnswer> answer;
  s.Call(method, path, body, auth, [&](ServerAnswer a) { answer = std::move(a); });
  EXPECT_TRUE(PumpUntil(s, [&] { return answer.has_value(); })) << method << " " << path;
  return answer.value_or(ServerAnswer{});
}

// One raw request, outside any session, for what the game never sends.
HttpResponse Raw(const std::string& method, const std::string& url, const std::string& body,
                 const std::string& token = "") {
  HttpClient client;
  std::promise<HttpResponse> promise;
  HttpRequest r{method, url, body, {}};
  if (!token.empty()) r.headers.push_back("Authorization: Bearer " + token);
  client.Send(r, [&](HttpResponse res) { promise.set_value(std::move(res)); });
  return promise.get_future().get();
}

class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir("mk-server");
    // The suite's many requests come from one address; the limits have their own test.
    server_ =
        new test::ServerProcess(dir_->path() / "server",
                                {"--rate-auth", "50/100", "--rate-ip", "0", "--rate-account", "0"});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }

  // A device: its own data folder and session.
  std::shared_ptr<ServerSession> Device(const std::string& name) {
    return std::make_shared<ServerSession>(server_->url(), dir_->path() / name);
  }

  std::shared_ptr<ServerSession> Registered(const std::string& name) {
    auto s = Device(name);
    std::optional<std::string> error;
    s->Register(name, "correct horse " + name, [&](std::string e) { error = e; });
    EXPECT_TRUE(PumpUntil(*s, [&] { return error.has_value(); }));
    EXPECT_EQ(error.value_or("?"), "");
    return s;
  }

  static test::TempDir* dir_;
  static test::ServerProcess* server_;
};

test::TempDir* ServerTest::dir_ = nullptr;
test::ServerProcess* ServerTest::server_ = nullptr;

TEST_F(ServerTest, RegisterSignInAndTheKeptToken) {
  auto first = Registered("Maelis");
  EXPECT_TRUE(first->IsSignedIn());
  EXPECT_EQ(first->userName(), "Maelis");

  // The token is kept owner-only; the password is not kept at all.
  const auto tokenFile = dir_->path() / "Maelis" / ServerSession::kTokenFile;
  struct stat st {};
  ASSERT_EQ(stat(tokenFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(tokenFile);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept.find("correct horse"), std::string::npos);

  // The next start resumes with the kept token.
  auto again = Device("Maelis");
  std::optional<bool> resumed;
  again->Resume([&](bool ok) { resumed = ok; });
  ASSERT_TRUE(PumpUntil(*again, [&] { return resumed.has_value(); }));
  EXPECT_TRUE(*resumed);

  struct Case {
    const char* what;
    bool signIn;
    std::string name, password, error;
  } cases[] = {
      {"a taken name, in other case", false, "MAELIS", "another password", "name_taken"},
      {"a name too short", false, "Ab", "long enough pw", "bad_name"},
      {"a name with a blank", false, "Ma elis", "long enough pw", "bad_name"},
      {"a password too short", false, "Newcomer", "short", "bad_password"},
      {"the wrong password", true, "Maelis", "wrong password", "bad_credentials"},
      {"an unknown name", true, "Nobody1", "whatever pw", "bad_credentials"},
      {"the right password, in other case", true, "maelis", "correct horse Maelis", ""},
  };
  for (const Case& c : cases) {
    auto s = Device(std::string("case-") + c.name);
    std::optional<std::string> error;
    auto done = [&](std::string e) { error = e; };
    c.signIn ? s->SignIn(c.name, c.password, done) : s->Register(c.name, c.password, done);
    ASSERT_TRUE(PumpUntil(*s, [&] { return error.has_value(); })) << c.what;
    EXPECT_EQ(*error, c.error) << c.what;
  }
}

// Someone else's wrong guesses hold a name back, but not the player on the device that signed in
// with it before: the device keeps the key the server gave it, also after signing out and at
// its next start.
TEST_F(ServerTest, ThePlayersDeviceSignsInWhileGuessesHoldTheNameBack) {
  auto device = Registered("Keyward");
  EXPECT_TRUE(std::filesystem::exists(dir_->path() / "Keyward" / ServerSession::kDeviceKeyFile));
  device->SignOut();
  PumpIdle(*device);
  auto signIn = [&](ServerSession& s, const std::string& password) {
    std::optional<std::string> error;
    s.SignIn("Keyward", password, [&](std::string e) { error = e; });
    EXPECT_TRUE(PumpUntil(s, [&] { return error.has_value(); }));
    return error.value_or("?");
  };
  auto guesser = Device("Keyward guesser");
  for (int i = 0; i < 8; ++i) signIn(*guesser, "a wrong guess " + std::to_string(i));
  EXPECT_EQ(signIn(*guesser, "correct horse Keyward"), "sign_in_delayed");
  auto restarted = Device("Keyward");  // the player's device, started again
  EXPECT_EQ(signIn(*restarted, "correct horse Keyward"), "");
}

TEST_F(ServerTest, BadTokensAreRefusedAndSignOutEndsTheToken) {
  auto s = Registered("Tokenia");
  std::ifstream in(dir_->path() / "Tokenia" / ServerSession::kTokenFile);
  const std::string token = json::parse(in).value("token", "");
  ASSERT_EQ(token.size(), 64u);
  const std::string me = server_->url() + "/v1/me";
  EXPECT_EQ(Raw("GET", me, "", token).status, 200);
  for (const std::string& bad : {std::string(""), std::string("x"), std::string(64, 'a'),
                                 token.substr(0, 63) + (token.back() == '0' ? "1" : "0")})
    EXPECT_EQ(Raw("GET", me, "", bad).status, 401) << bad;

  // A failed sign-in to another name leaves the session as it was.
  std::optional<std::string> error;
  s->SignIn("Tokenia", "not the password", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*s, [&] { return error.has_value(); }));
  EXPECT_EQ(*error, "bad_credentials");
  EXPECT_TRUE(s->IsSignedIn());

  s->SignOut();
  PumpIdle(*s);
  EXPECT_FALSE(s->HasToken());
  EXPECT_FALSE(std::filesystem::exists(dir_->path() / "Tokenia" / ServerSession::kTokenFile));
  EXPECT_EQ(Raw("GET", me, "", token).status, 401);

  // The server ends a token the device still holds; the device signs in again while a request
  // with the old token is queued behind it. That late refusal must not end the new sign-in.
  auto d = Registered("Stalia");
  std::ifstream kept(dir_->path() / "Stalia" / ServerSession::kTokenFile);
  const std::string old = json::parse(kept).value("token", "");
  ASSERT_EQ(Raw("DELETE", server_->url() + "/v1/sessions/current", "", old).status, 204);
  std::optional<std::string> again;
  d->SignIn("Stalia", "correct horse Stalia", [&](std::string e) { again = e; });
  d->Call("GET", "/v1/me", nullptr, true, nullptr);
  PumpIdle(*d);
  EXPECT_EQ(again.value_or("?"), "");
  EXPECT_TRUE(d->IsSignedIn());
  EXPECT_TRUE(std::filesystem::exists(dir_->path() / "Stalia" / ServerSession::kTokenFile));
}

TEST_F(ServerTest, CloudSaveThenRestoreOnAnotherDeviceInOrder) {
  Registered("Cloudy");
  // The game starts again with the kept token: signing in checks it and takes the name.
  auto session = Device("Cloudy");
  World world(
      {.dataDir = dir_->path() / "Cloudy-world", .deviceId = "dev-a", .inMemoryPreferences = true});
  world.prefs().SetInt("CloudRecoverState", 1);
  QmSocial& social = world.Get<QmSocial>();
  social.Connect(std::make_shared<HttpGamesService>(session, nullptr));
  std::optional<bool> signedIn;
  social.SignIn([&] { signedIn = true; });
  ASSERT_TRUE(PumpUntil(*session, [&] { return signedIn.has_value(); }));
  EXPECT_EQ(world.Get<QmkCommon>().CHAR_NAME, "Cloudy");

  QmkCommon& common = world.Get<QmkCommon>();
  common.Load();
  common.GOLD = 987654321;
  common.SaveToCloud();
  QmkSlot& slot = world.Get<QmkSlot>();
  for (int idx = 1; idx <= 4; ++idx) {
    slot.Load("MURKH0LD_SLOT_" + std::to_string(idx));
    slot.LV = 10 * idx;
    slot.SetCloudIndex(idx);
    slot.SaveToCloud();
  }
  PumpIdle(*session);
  auto files = CallAndWait(*session, "GET", "/v1/saves").body["files"];
  ASSERT_EQ(files.size(), 6u) << files.dump();
  auto stamp = CallAndWait(*session, "GET", "/v1/saves/QmLastSave").body;
  EXPECT_EQ(stamp.value("data", "").size(), 19u) << "dd/MM/yyyy HH:mm:ss";
  EXPECT_NE(files[0].value("description", "").find("Saved\u00A0Time\u00A0"), std::string::npos);

  // Another device signs in with the password and restores.
  auto other = Device("Cloudy-b");
  std::optional<std::string> error;
  other->SignIn("Cloudy", "correct horse Cloudy", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*other, [&] { return error.has_value(); }));
  World world2({.dataDir = dir_->path() / "Cloudy-world2",
                .deviceId = "dev-b",
                .inMemoryPreferences = true});
  QmSocial& social2 = world2.Get<QmSocial>();
  social2.Connect(std::make_shared<HttpGamesService>(other, nullptr));
  int ended = 0;
  social2.AddLoadEnded([&] { ++ended; });
  const size_t logBefore = server_->Log().size();
  social2.LoadFromCloud(0);
  ASSERT_TRUE(PumpUntil(*other, [&] { return ended > 0; }));
  PumpIdle(*other);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(world2.Get<QmkCommon>().GOLD, 987654321);
  EXPECT_EQ(world2.Get<QmkCommon>().CHAR_LV.at(3), 40);

  // The server saw the five files read in the game's order (the last line may land just after
  // its answer).
  std::string log = server_->Log().substr(logBefore);
  for (int i = 0; i < 200 && log.find("/v1/saves/QmkSlot4") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = server_->Log().substr(logBefore);
  }
  size_t at = 0;
  for (const char* file : {"QmkCommon", "QmkSlot1", "QmkSlot2", "QmkSlot3", "QmkSlot4"}) {
    const size_t found = log.find(std::string("\"path\":\"/v1/saves/") + file + "\"", at);
    ASSERT_NE(found, std::string::npos) << file;
    at = found;
  }
}

TEST_F(ServerTest, TwoDevicesConflictAndTheLongerPlayedTimeStays) {
  auto a = Registered("Twofold");
  auto b = Device("Twofold-b");
  std::optional<std::string> error;
  b->SignIn("Twofold", "correct horse Twofold", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*b, [&] { return error.has_value(); }));
  HttpGamesService devA(a, nullptr), devB(b, nullptr);

  auto open = [](HttpGamesService& d, ServerSession& s) {
    std::optional<bool> ok;
    d.Open("QmkSlot2", [&](bool r) { ok = r; });
    PumpUntil(s, [&] { return ok.has_value(); });
    return ok.value_or(false);
  };
  auto commit = [](HttpGamesService& d, ServerSession& s, const std::string& text, int64_t ms) {
    std::optional<bool> ok;
    d.Commit("QmkSlot2", GamesService::Bytes(text.begin(), text.end()),
             {std::chrono::milliseconds(ms), "d"}, [&](bool r) { ok = r; });
    PumpUntil(s, [&] { return ok.has_value(); });
    return ok.value_or(false);
  };
  ASSERT_TRUE(open(devA, *a));
  ASSERT_TRUE(open(devB, *b));
  EXPECT_TRUE(commit(devA, *a, R"({"LV":50})", 50'000'000));
  // B opened before A wrote: a conflict, and B's copy has the shorter played time.
  EXPECT_TRUE(commit(devB, *b, R"({"LV":3})", 1'000));
  EXPECT_EQ(CallAndWait(*a, "GET", "/v1/saves/QmkSlot2").body.value("data", ""), R"({"LV":50})");
  // B's next save is still the shorter copy: it loses again rather than replacing A's.
  EXPECT_TRUE(commit(devB, *b, R"({"LV":4})", 2'000));
  EXPECT_EQ(CallAndWait(*a, "GET", "/v1/saves/QmkSlot2").body.value("data", ""), R"({"LV":50})");
  // With a longer played time the conflicting copy wins.
  EXPECT_TRUE(commit(devB, *b, R"({"LV":60})", 60'000'000));
  EXPECT_EQ(CallAndWait(*a, "GET", "/v1/saves/QmkSlot2").body.value("data", ""), R"({"LV":60})");
  // A writer that opened the latest copy just replaces it.
  ASSERT_TRUE(open(devA, *a));
  EXPECT_TRUE(commit(devA, *a, R"({"LV":61})", 10));
  EXPECT_EQ(CallAndWait(*b, "GET", "/v1/saves/QmkSlot2").body.value("data", ""), R"({"LV":61})");
}

TEST_F(ServerTest, ScoresAchievementsAndImpossibleValues) {
  auto session = Registered("Scorer");
  World world({.dataDir = dir_->path() / "Scorer-world", .inMemoryPreferences = true});
  QmSocial& social = world.Get<QmSocial>();
  std::vector<std::string> opened;
  social.Connect(std::make_shared<HttpGamesService>(
      session, [&](const std::string& url) { opened.push_back(url); }));
  social.ShowLeaderBoard("empty");
  social.ShowLeaderBoard("board_combo");
  EXPECT_EQ(opened, (std::vector<std::string>{server_->url() + "/leaderboard",
                                              server_->url() + "/leaderboard?board=board_combo"}));
  social.SendBoardCombo(77);
  social.SendBoardCombo(12);
  social.SendBoardWorldBoss(Balance::DDScore(3, 100));
  social.RevealAchievement(0, 100);
  social.RevealAchievement(0, 100);
  PumpIdle(*session);

  auto own = CallAndWait(*session, "GET", "/v1/boards/board_combo/me").body;
  EXPECT_EQ(own.value("score", 0), 77);
  EXPECT_EQ(own.value("rank", 0), 1);
  EXPECT_EQ(CallAndWait(*session, "GET", "/v1/boards/board_world_boss/me").body.value("score", 0),
            30500);
  auto list = CallAndWait(*session, "GET", "/v1/achievements").body["achievements"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].value("unlocked", false));
  EXPECT_FALSE(
      CallAndWait(*session, "POST", "/v1/achievements/achievement_00", json{{"progress", 100}})
          .body.value("newlyUnlocked", true));

  struct Case {
    std::string path;
    json body;
    long status;
  } cases[] = {
      {"/v1/boards/board_combo/scores", {{"score", 0}}, 422},
      {"/v1/boards/board_combo/scores", {{"score", 5000000000LL}}, 422},
      {"/v1/boards/board_world_boss/scores", {{"score", 10000 * 396 + 600}}, 422},
      {"/v1/boards/board_gold_donator/scores", {{"score", -1}}, 422},
      {"/v1/boards/board_combo/scores", {{"score", "12"}}, 400},
      {"/v1/boards/board_best_level/scores", {{"score", 50}}, 403},
      {"/v1/boards/no_such_board/scores", {{"score", 5}}, 404},
      {"/v1/achievements/achievement_20", {{"progress", 100}}, 404},
      {"/v1/achievements/achievement_05", {{"progress", 101}}, 422},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CallAndWait(*session, "POST", c.path, c.body).status, c.status) << c.path << c.body;
  EXPECT_EQ(CallAndWait(*session, "GET", "/v1/boards/board_combo/me").body.value("score", 0), 77);
}

TEST_F(ServerTest, AGiftIsReceivedExactlyOnceAndACouponOncePerPlayer) {
  auto session = Registered("Giftee");
  const auto db = dir_->path() / "server";
  ASSERT_EQ(test::RunAdmin(db, "gift Giftee GOLD 500"), 0);
  ASSERT_EQ(test::RunAdmin(db, "gift-all RBY 20"), 0);
  ASSERT_NE(test::RunAdmin(db, "gift Giftee GEMS 5"), 0);
  ASSERT_EQ(test::RunAdmin(db, "coupon-create WINTER2026 --items RBY:10,LEG:2 --uses 100"), 0);

  HttpOnlineServices online(session);
  std::vector<OnlineAnswer<std::string>> answers;
  auto keep = [&](OnlineAnswer<std::string> a) { answers.push_back(std::move(a)); };
  auto drain = [&](size_t n) {
    return PumpUntil(*session, [&] {
      online.DeliverAnswers();
      return answers.size() >= n;
    });
  };
  online.RequestGiftList(keep);
  online.ReceiveGifts("", keep);
  online.ReceiveGifts("", keep);
  online.VerifyCoupon("WINTER2026", "", keep);
  online.VerifyCoupon("winter-2026", "", keep);
  online.VerifyCoupon("NOTACOUPON", "", keep);
  ASSERT_TRUE(drain(6));
  for (const auto& a : answers) EXPECT_TRUE(a.ok()) << a.error;
  EXPECT_EQ(answers[0].value, "GOLD_500!RBY_20!");
  EXPECT_EQ(answers[1].value, "GOLD_500!RBY_20!");
  EXPECT_EQ(answers[2].value, "") << "a second receipt finds nothing";

  const json granted = json::parse(answers[3].value);
  EXPECT_EQ(granted["result"], "1");
  EXPECT_EQ(granted["items"], json::parse(R"([{"item_code":"RBY","item_count":"10"},
                                             {"item_code":"LEG","item_count":"2"}])"));
  const json twice = json::parse(answers[4].value);
  EXPECT_EQ(twice["result"], "0");
  EXPECT_EQ(twice["error_code"], "already_used");
  EXPECT_FALSE(twice.value("error_msg", "").empty());
  EXPECT_EQ(json::parse(answers[5].value)["error_code"], "not_found");
}

// A client that lost an answer asks again with the same key and hears the same answer; a key
// is checked, and belongs to one kind of request.
TEST_F(ServerTest, AKeyedReceiptOrCouponIsAnsweredAgainToARetry) {
  auto session = Registered("Keyholder");
  const auto db = dir_->path() / "server";
  ASSERT_EQ(test::RunAdmin(db, "gift Keyholder GOLD 300"), 0);
  ASSERT_EQ(test::RunAdmin(db, "coupon-create KEYED2026 --items RBY:007"), 0);
  std::ifstream in(dir_->path() / "Keyholder" / ServerSession::kTokenFile);
  const std::string token = json::parse(in)["token"];
  auto keyed = [&](const std::string& path, const std::string& body, const std::string& key) {
    HttpClient client;
    std::promise<HttpResponse> promise;
    HttpRequest r{"POST", server_->url() + path, body, {"Authorization: Bearer " + token}};
    r.headers.push_back("Idempotency-Key: " + key);
    client.Send(r, [&](HttpResponse res) { promise.set_value(std::move(res)); });
    return promise.get_future().get();
  };
  const std::string key = "0123456789abcdef0123456789abcdef";
  const HttpResponse first = keyed("/v1/gifts/receive", "{}", key);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(json::parse(first.body)["text"], "GOLD_300!");
  ASSERT_EQ(test::RunAdmin(db, "gift Keyholder GOLD 5"), 0);
  EXPECT_EQ(keyed("/v1/gifts/receive", "{}", key).body, first.body);
  EXPECT_EQ(json::parse(keyed("/v1/gifts/receive", "{}", key + "2").body)["text"], "GOLD_5!");

  const std::string coupon = R"({"code":"KEYED2026","lang":"ko"})";
  const HttpResponse granted = keyed("/v1/coupons/redeem", coupon, "coupon-" + key);
  EXPECT_EQ(json::parse(granted.body)["result"], "1");
  EXPECT_EQ(keyed("/v1/coupons/redeem", coupon, "coupon-" + key).body, granted.body);
  EXPECT_EQ(json::parse(keyed("/v1/coupons/redeem", coupon, "other-" + key).body)["error_code"],
            "already_used");
  EXPECT_EQ(keyed("/v1/coupons/redeem", coupon, key).status, 422) << "a receipt's key";
  for (const std::string& bad :
       std::vector<std::string>{"short", std::string(129, 'k'), "with space in it 0123"})
    EXPECT_EQ(keyed("/v1/gifts/receive", "{}", bad).status, 400) << bad;
}

TEST_F(ServerTest, RankingsFollowTheSavedAccountRecord) {
  auto session = Registered("Ranker");
  QmkCommonData common;
  common.CHAR_LV = {3, 44, 1, 0};
  common.RANK_LV = 44;
  common.RANK_TIER = 7;
  common.RANK_TIME = 321;
  // Eleven three-byte characters: longer than the kept sign, which must not end mid-character.
  for (int k = 0; k < 11; ++k) common.SIGN += "\xEA\xB0\x80";
  ASSERT_TRUE(CallAndWait(*session, "PUT", "/v1/saves/QmkCommon",
                          {{"data", record_json::ToJson(common)}, {"playedTimeMs", 1}})
                  .ok());
  HttpOnlineServices online(session);
  std::optional<OnlineAnswer<std::vector<RankLevelRow>>> level;
  std::optional<OnlineAnswer<std::vector<RankDungeonRow>>> dungeon;
  online.RequestLevelRanking([&](auto a) { level = a; });
  online.RequestDungeonRanking([&](auto a) { dungeon = a; });
  ASSERT_TRUE(PumpUntil(*session, [&] {
    online.DeliverAnswers();
    return level && dungeon;
  }));
  ASSERT_TRUE(level->ok());
  auto mine = std::find_if(level->value.begin(), level->value.end(),
                           [](const RankLevelRow& r) { return r.nickname == "Ranker"; });
  ASSERT_NE(mine, level->value.end());
  EXPECT_EQ(mine->charLv, 44);
  EXPECT_EQ(mine->charIdx, "1");
  EXPECT_EQ(mine->sign, common.SIGN.substr(0, 30));
  ASSERT_FALSE(dungeon->value.empty());
  EXPECT_EQ(dungeon->value[0].nickname, "Ranker");
  EXPECT_EQ(dungeon->value[0].rankTier, "7");
  EXPECT_EQ(dungeon->value[0].rankTime, "321");
}

TEST_F(ServerTest, BodiesThatAreTooLargeMalformedOrNotRecordsAreRefused) {
  auto session = Registered("Bodyguard");
  std::ifstream in(dir_->path() / "Bodyguard" / ServerSession::kTokenFile);
  const std::string token = json::parse(in).value("token", "");
  const std::string url = server_->url() + "/v1/saves/QmkSlot1";
  struct Case {
    const char* what;
    std::string body;
    long status;
  } cases[] = {
      {"larger than the limit",
       json{{"data", std::string(300 * 1024, 'x')}, {"playedTimeMs", 1}}.dump(), 413},
      {"not JSON", "{\"data\":", 400},
      {"not an object", "[1,2]", 400},
      {"no data", R"({"playedTimeMs":1})", 400},
      {"a record that is not JSON", R"({"data":"{LV:","playedTimeMs":1})", 422},
      {"a field of the wrong type", R"({"data":"{\"LV\":\"ten\"}","playedTimeMs":1})", 422},
      {"a negative played time", R"({"data":"{}","playedTimeMs":-5})", 400},
  };
  for (const Case& c : cases) EXPECT_EQ(Raw("PUT", url, c.body, token).status, c.status) << c.what;
  EXPECT_EQ(
      Raw("PUT", server_->url() + "/v1/saves/Other", R"({"data":"{}","playedTimeMs":1})", token)
          .status,
      404);
  EXPECT_EQ(Raw("PUT", server_->url() + "/v1/saves/QmLastSave",
                R"({"data":"yesterday","playedTimeMs":1})", token)
                .status,
            422);
  // Nothing refused was stored.
  EXPECT_EQ(CallAndWait(*session, "GET", "/v1/saves/QmkSlot1").body.value("revision", -1), 0);
}

TEST_F(ServerTest, TheLogHoldsNoPasswordOrToken) {
  auto session = Registered("Quietus");
  CallAndWait(*session, "GET", "/v1/me");
  std::ifstream in(dir_->path() / "Quietus" / ServerSession::kTokenFile);
  const std::string token = json::parse(in).value("token", "");
  // The server writes a request's log line after its answer has gone: give it a moment.
  std::string log = server_->Log();
  for (int i = 0; i < 200 && log.find("\"path\":\"/v1/me\"") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = server_->Log();
  }
  EXPECT_NE(log.find("\"path\":\"/v1/me\""), std::string::npos);
  EXPECT_EQ(log.find("correct horse"), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
  for (size_t at = 0; (at = log.find('\n', at)) != std::string::npos; ++at) {
    const size_t start = log.rfind('\n', at - 1);
    const std::string line = log.substr(start == std::string::npos ? 0 : start + 1, at - start - 1);
    if (line.empty()) continue;
    EXPECT_FALSE(json::parse(line, nullptr, false).is_discarded()) << line;
  }
}

TEST(ServerLimits, TheRateLimitAnswers429) {
  test::TempDir dir("mk-server-rate");
  test::ServerProcess server(dir.path(), {"--rate-ip", "1/3"});
  std::vector<long> statuses;
  for (int k = 0; k < 5; ++k)
    statuses.push_back(Raw("GET", server.url() + "/v1/boards/board_combo", "").status);
  EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429, 429}));
  std::this_thread::sleep_for(1100ms);
  EXPECT_EQ(Raw("GET", server.url() + "/v1/boards/board_combo", "").status, 200) << "it refills";
  EXPECT_EQ(Raw("GET", server.url() + "/v1/health", "").status, 200) << "health is never limited";
}

TEST(ServerLimits, NoServerMeansSignedOutAndTheGameGoesOn) {
  test::TempDir dir("mk-offline");
  std::string url;
  {
    // A port that was free a moment ago and has nothing listening now.
    test::ServerProcess gone(dir.path() / "gone");
    url = gone.url();
  }
  auto session = std::make_shared<ServerSession>(url, dir.path());
  std::optional<std::string> error;
  session->SignIn("Someone", "some password", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*session, [&] { return error.has_value(); }));
  EXPECT_EQ(*error, "offline");
  EXPECT_FALSE(session->IsSignedIn());
  HttpOnlineServices online(session);
  std::optional<OnlineAnswer<std::string>> gifts;
  online.RequestGiftList([&](auto a) { gifts = a; });
  ASSERT_TRUE(PumpUntil(*session, [&] {
    online.DeliverAnswers();
    return gifts.has_value();
  }));
  EXPECT_EQ(gifts->status, OnlineStatus::NotConnected);
}

// The token goes with every request: plain http only to this machine.
TEST(ServerLimits, PlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool usable;
  } cases[] = {
      {"https://example.com", true},
      {"http://127.0.0.1:8470", true},
      {"http://localhost:8470/", true},
      {"http://[::1]:8470", true},
      {"http://example.com", false},
      {"http://127.0.0.1@example.com", false},
      {"http://127.0.0.1:8470@example.com/", false},
      {"http://127.0.0.1.example.com", false},
      {"ftp://127.0.0.1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ServerSession::IsUsableAddress(c.url), c.usable) << c.url;
}

TEST(ServerLimits, TheServerSpeaksTlsWithItsCertificate) {
  test::TempDir dir("mk-server-tls");
  const auto cert = dir.path() / "cert.pem", key = dir.path() / "key.pem";
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
      "-addext subjectAltName=DNS:localhost -keyout '" +
      key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a test certificate";
  test::ServerProcess server(dir.path() / "srv",
                             {"--tls-cert", cert.string(), "--tls-key", key.string()});
  const std::string url = "https://localhost:" + std::to_string(server.port());

  // Trusting that certificate, the client signs up; trusting only the system's, it cannot.
  auto trusting = std::make_shared<ServerSession>(url, dir.path() / "a",
                                                  HttpClientOptions{.caFile = cert.string()});
  std::optional<std::string> error;
  trusting->Register("Secure1", "over tls please", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*trusting, [&] { return error.has_value(); }));
  EXPECT_EQ(*error, "");
  auto wary = std::make_shared<ServerSession>(url, dir.path() / "b");
  error.reset();
  wary->SignIn("Secure1", "over tls please", [&](std::string e) { error = e; });
  ASSERT_TRUE(PumpUntil(*wary, [&] { return error.has_value(); }));
  EXPECT_EQ(*error, "offline");
}

}  // namespace
}  // namespace mk
