// The postbox, the coupons and the rankings, fed by scripted online services.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/format.h"
#include "engine/random.h"
#include "engine/ui/widgets.h"
#include "lobby/char_name.h"
#include "lobby/kept_requests.h"
#include "lobby/lobby_rows.h"
#include "lobby/postbox_texts.h"
#include "lobby_fixture.h"
#include "records/online_account.h"
#include "records/online_services.h"
#include "records/qm_online.h"
#include "records/qmk_common.h"

namespace mk::lobbytest {
namespace {

// Adds scripted online services to the lobby fixture. The service object belongs to the fixture
// and not to the game, so its script, its gift list and its record of calls outlive a restart
// through Open() and also Uninstall().
class LobbyOnlineTest : public LobbyTest {
 public:
  // The lobby with the scripted services connected before it starts.
  void Open(std::function<void(World&)> before = {}) {
    Launch(false, [this, before](World& w) {
      // The stored preferences of an earlier start stay as they were.
      QmPlayerPrefs& prefs = w.Get<QmPlayerPrefs>();
      // Loading comes before saving so that the save carries the values of an earlier start, such
      // as the K0PN marker the coupon tests need after a restart, instead of fresh defaults.
      prefs.LoadPrefs();
      prefs.IS_TO_SHOW_PROLOGUE = false;
      prefs.SavePrefs();
      w.Get<QmOnline>().Connect(online);
      // This runs after the preferences were saved above, so a test that changes them here has to
      // save them again itself.
      if (before) before(w);
    });
    h().Frames(1);  // the gift list's answer
  }

  // The amounts shown in the postbox rows, top to bottom, as "Gold 500".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (size_t i = 0; i < ui().uiGridPostbox->object().childCount(); ++i) {
      SceneObject& row = ui().uiGridPostbox->object().child(i);
      // A row marked for destruction can still be a child of the grid, and counting it would mix
      // cleared gifts with new ones.
      if (row.pendingDestroy()) continue;
      auto* item = row.GetComponent<PostboxItem>();
      out.push_back(item->lblItemType->text + " " + item->lblItemAmount->text);
    }
    return out;
  }
  QmkCommon& common() { return world().Get<QmkCommon>(); }
  // Nothing left of an earlier installation in the data folder.
  void Uninstall() {
    // The game is shut down before its folder is emptied, so that it cannot write there
    // afterwards. The folder itself stays, because the next Open() uses the same path.
    harness.reset();
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(e.path());
  }

  std::shared_ptr<ScriptedOnlineServices> online = std::make_shared<ScriptedOnlineServices>();
};

// A gift text is a row of CODE_amount entries divided by '!'. An amount has to be plain digits
// that fit 32 bits: 2147483648 is one above the largest int32_t and is skipped, as are -3, +4 and
// 5x, while RBY_7 at the end of the same text still counts. Empty pieces between the marks are
// passed over.
TEST_F(LobbyOnlineTest, GiftTextsShowTheirRowsAndAReceiptPaysThem) {
  struct Case {
    const char* text;
    std::vector<std::string> rows;  // as shown, "Gold 500"
    int64_t gold;                   // added when the same text is received
    int32_t rubies;
  };
  const Case cases[] = {
      {"GOLD_500!RBY_20!", {"Gold 500", "Rubies 20"}, 500, 20},
      {"NICKNAME_Ada!GOLD_5", {"Gold 5"}, 5, 0},
      {"NICK_x!RBY_1234567", {"Rubies 1,234,567"}, 0, 1234567},
      // Malformed entries are skipped, the others kept.
      {"GOLD500!GOLD_5", {"Gold 5"}, 5, 0},
      {"GOLD_abc!GOLD_-3!GOLD_+4!GOLD_5x!GOLD_2147483648!RBY_7", {"Rubies 7"}, 0, 7},
      {"!!GOLD_1!!!", {"Gold 1"}, 1, 0},
      // Codes other than GOLD and RBY add nothing.
      {"XP_40!gold_3!RBY_2", {"Rubies 2"}, 0, 2},
      // Too short to read.
      {"RB_1", {}, 0, 0},
      {"", {}, 0, 0},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui().ClearPostboxItem();
    // The frame lets the rows of the case before go, so that each case starts from an empty grid.
    h().Frames(1);
    ui().ProcessPostboxLoadUI(c.text);
    EXPECT_EQ(Rows(), c.rows);
    // The balances run on from case to case, so the payment is checked as a difference and not as
    // a total.
    const int64_t gold = common().GOLD;
    const int32_t rubies = common().GEMSTONE;
    // The text is handed over directly, without the service, so the rows shown and the amounts
    // paid are checked against the same input.
    ui().ProcessPostboxReceive(c.text);
    EXPECT_EQ(common().GOLD - gold, c.gold);
    EXPECT_EQ(common().GEMSTONE - rubies, c.rubies);
  }
}

TEST_F(LobbyOnlineTest, TheLobbyShowsTheWaitingGiftsAndClaimAllTakesThem) {
  online->giftList = "GOLD_500!RBY_20!";
  Open([](World& w) { w.Get<QmkCommon>().GOLD = 100; });
  EXPECT_EQ(online->calls, std::vector<std::string>{"gift list"});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Gold 500", "Rubies 20"}));
  EXPECT_TRUE(h().IsVisible("Sprite Postbox NButton"));
  h().Tap("Sprite Postbox");
  EXPECT_FALSE(h().IsVisible("Label PostboxEmpty"));

  h().Tap("Sprite Postbox Open");
  h().Wait(1);
  EXPECT_FALSE(h().IsVisible("Panel Postbox"));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(ui().CheckIfPostboxIsAlreadyAdded()) << "the list keeps its entries";
  EXPECT_FALSE(h().IsVisible("Sprite Postbox NButton"));
  EXPECT_EQ(common().GOLD, 600);
  EXPECT_EQ(common().GEMSTONE, 20);
  EXPECT_EQ(Toast(), Format(Text("SceneLobbyUI_PostboxReceived"), "500 Gold, 20 Rubies"));
  // The received gifts are kept at once, not only at the next pause.
  common().Load();
  EXPECT_EQ(common().GOLD, 600);

  // Nothing waits any more; the lobby's next start shows the empty note.
  Open();
  EXPECT_TRUE(Rows().empty());
  h().Tap("Sprite Postbox");
  EXPECT_TRUE(h().IsVisible("Label PostboxEmpty"));
  EXPECT_EQ(h().LabelText("Label PostboxEmpty"), Text("SceneLobby_lblPostboxEmpty"));

  // A gift sent while the lobby is open shows after a refresh.
  online->giftList = "RBY_3!";
  h().Tap("Sprite Postbox Refresh");
  h().Frames(1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Rubies 3"});
  EXPECT_FALSE(h().IsVisible("Label PostboxEmpty"));
  EXPECT_TRUE(h().IsVisible("Sprite Postbox NButton"));
}

// A receipt whose answer never came keeps its key, across a new start, until an answer pays;
// a second receipt asked for meanwhile goes with the same key.
TEST_F(LobbyOnlineTest, AReceiptKeepsItsKeyUntilItsAnswerHasPaid) {
  online->giftList = "GOLD_500";
  Open();
  online->failing = true;
  h().Tap("Sprite Postbox");
  h().Tap("Sprite Postbox Open");
  h().Frames(2);
  ASSERT_EQ(online->keys.size(), 1u);
  const std::string key = online->keys[0];
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(world().prefs().GetString(KeptRequests::kReceiptKey), key);

  Open();  // the next start asks again, with the same key
  EXPECT_EQ(online->keys.size(), 2u);
  EXPECT_EQ(online->keys.back(), key);
  online->failing = false;
  Open();
  h().Frames(1);
  EXPECT_EQ(online->keys.back(), key);
  EXPECT_EQ(common().GOLD, 500);
  EXPECT_EQ(world().prefs().GetString(KeptRequests::kReceiptKey), "") << "dropped once paid";
  // The key went in the flush that kept the gold.
  common().Load();
  EXPECT_EQ(common().GOLD, 500);
  Open();
  EXPECT_EQ(online->keys.size(), 3u) << "nothing kept, nothing asked again";
}

// The server goes down while signed in: the lobby says so once, the postbox says the server
// cannot be reached, and the account panel that the sign-in is kept.
TEST_F(LobbyOnlineTest, AServerThatIsDownIsSaidOnceAndThePanelsSayWhereThingsStand) {
  struct DownAccount : OnlineAccount {
    bool down = true;
    bool IsSignedIn() const override { return !down; }
    bool KeepsSignIn() const override { return true; }
    bool ServerDown() const override { return down; }
    std::string UserName() const override { return "Wanderer"; }
    void Register(const std::string&, const std::string&,
                  std::function<void(std::string)>) override {}
    void SignIn(const std::string&, const std::string&, std::function<void(std::string)>) override {
    }
    void SignOut() override {}
  };
  auto account = std::make_shared<DownAccount>();
  online->connected = false;
  Open([account](World& w) { w.Get<QmAccount>().account = account; });
  h().Frames(2);
  EXPECT_EQ(Toast(), Text("SceneLobbyUI_ServerOffline"));
  h().Wait(4);
  EXPECT_EQ(Toast(), "") << "said once";
  h().Tap("Sprite Postbox");
  EXPECT_EQ(h().LabelText("Label PostboxEmpty"), Text("SceneLobbyUI_PostboxOffline"));
  h().Tap("Sprite Postbox Close");
  h().Wait(1);
  h().Tap("Sprite Account");
  h().Frames(1);
  EXPECT_EQ(h().LabelText("Label Account Status"),
            Format(Text("SceneLobbyAccount_ServerDown"), "Wanderer"));
  h().Tap("Sprite Account Close");
  h().Wait(1);

  // Back up, then down again: said again.
  account->down = false;
  h().Wait(1);
  account->down = true;
  h().Wait(1);
  EXPECT_EQ(Toast(), Text("SceneLobbyUI_ServerOffline"));
}

TEST_F(LobbyOnlineTest, AReceiptThatFailsTakesNothingAndShowsTheGiftsAgain) {
  online->giftList = "GOLD_500";
  Open();
  // The failure begins only after Open() has fetched the list, so the gift is already on show and
  // it is the receipt that fails.
  online->failing = true;
  h().Tap("Sprite Postbox");
  h().Tap("Sprite Postbox Open");
  h().Frames(2);
  EXPECT_EQ(Toast(), Text("SceneLobbyUI_PostboxNotReceived"));
  EXPECT_EQ(common().GOLD, 0);
  online->failing = false;
  ui().ClearPostboxItem();
  ui().ReceivePostbox();  // the gift list asked again comes first
  h().Frames(2);
  // Exactly 500 shows that the failed attempt left the gift with the service and that it was paid
  // once, not once for each attempt.
  EXPECT_EQ(common().GOLD, 500);
}

TEST_F(LobbyOnlineTest, OfflineThePostboxIsEmptyWithoutABadge) {
  // Launch() is used here in place of Open(), so QmOnline is never given a service.
  Launch(false, SkipPrologue);
  h().Frames(1);
  EXPECT_FALSE(h().IsVisible("Sprite Postbox NButton"));
  h().Tap("Sprite Postbox");
  EXPECT_TRUE(h().IsVisible("Label PostboxEmpty"));
  // Receiving from an empty postbox closes it and says nothing.
  h().Tap("Sprite Postbox Open");
  h().Frames(2);
  EXPECT_EQ(Toast(), "");
  h().Wait(1);
  EXPECT_FALSE(h().IsVisible("Panel Postbox"));
}

TEST_F(LobbyOnlineTest, CouponVerdictsPayWhatTheyNameAndCloseThePanel) {
  struct Case {
    const char* what;
    const char* json;
    int32_t rubies;
    std::vector<int32_t> tickets;  // GEAR_TICKET[2..5] added
    std::string toast;
  };
  const Case cases[] = {
      {"rubies and legendary gear",
       R"({"result":"1","items":[{"item_code":"RBY","item_count":"10"},)"
       R"({"item_code":"LEG","item_count":"2"}]})",
       10,
       {0, 2, 0, 0},
       "루비 10개  전설 장비 2개  "},
      {"every kind of ticket, unknown codes and bad counts skipped",
       R"({"result":"1","items":[{"item_code":"RAR","item_count":"1"},{"item_code":"GEM",)"
       R"("item_count":"5"},{"item_code":"ANC","item_count":"x"},{"item_code":"ART",)"
       R"("item_count":"3"},{"item_code":"ANC","item_count":"4"}]})",
       0,
       {1, 0, 4, 3},
       "희귀 장비 1개  유물 장비 3개  고대 장비 4개  "},
      {"the count as the server wrote it",
       R"({"result":"1","items":[{"item_code":"RBY","item_count":"007"}]})",
       7,
       {0, 0, 0, 0},
       "루비 007개  "},
      {"refused",
       R"({"result":"0","error_code":"E12","error_msg":"Already used"})",
       0,
       {0, 0, 0, 0},
       "Already used"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    common().GEMSTONE = 0;
    common().GEAR_TICKET.assign(6, 0);
    h().Tap("Sprite Coupon");
    ui().ProcessResult(c.json);
    EXPECT_EQ(common().GEMSTONE, c.rubies);
    EXPECT_EQ(std::vector<int32_t>(common().GEAR_TICKET.begin() + 2, common().GEAR_TICKET.end()),
              c.tickets);
    EXPECT_EQ(Toast(), c.toast);
    h().Wait(1);
    EXPECT_FALSE(h().IsVisible("Panel Coupon"));
  }
  // A verdict that cannot be read changes nothing and says the coupon was not checked.
  for (const char* bad : {"", "not json", "[1,2]", R"({"result":)"}) {
    SCOPED_TRACE(bad);
    ui().ProcessResult(bad);
    EXPECT_EQ(Toast(), Text("SceneCoupon_NotChecked"));
    EXPECT_EQ(common().GEMSTONE, 0);
  }
}

// The random pick chooses the reward: 0 gives 300 rubies, 1 gives 70,000,000 gold, 2 gives two
// tickets in slot 5 and 3 gives three tickets in slot 4. The last two share one toast, so only the
// slots tell them apart.
TEST_F(LobbyOnlineTest, TheLocalCouponPaysOncePerInstallation) {
  struct Case {
    int32_t pick;
    const char* toastKey;
    int32_t rubies;
    int64_t gold;
    int32_t ancient, artifact;
  };
  const Case cases[] = {
      {0, "SceneLobbyUI_You got 300 Rubies", 300, 0, 0, 0},
      {1, "SceneLobbyUI_You got 70M Gold", 0, 70000000, 0, 0},
      {2, "SceneLobbyUI_You got Gear Tickets", 0, 0, 0, 2},
      {3, "SceneLobbyUI_You got Gear Tickets", 0, 0, 3, 0},
  };
  const std::string word(SceneLobbyUI::LocalCouponWord());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toastKey);
    Uninstall();  // each case on a new installation
    Open();
    // Open() builds a new World with its own random source, so the pick has to be scripted after
    // it.
    world().random().Script({static_cast<double>(c.pick)});
    h().Tap("Sprite Coupon");
    ui().lblCodeEntered->SetText("x" + word + "9");  // contains the word
    h().Tap("Sprite CouponCode OK");
    EXPECT_EQ(Toast(), Text(c.toastKey));
    EXPECT_EQ(common().GEMSTONE, c.rubies);
    EXPECT_EQ(common().GOLD, c.gold);
    EXPECT_EQ(common().GEAR_TICKET[4], c.ancient);
    EXPECT_EQ(common().GEAR_TICKET[5], c.artifact);
    // Paying moves the marker to 60, which is past the limit tested below, and that is what closes
    // the coupon for this installation.
    EXPECT_EQ(world().Get<QmPlayerPrefs>().K0PN, 60);
    EXPECT_EQ(ui().lblCodeEntered->text, "");
    // The one call is the gift list asked for by Open(), so a second one would be the coupon going
    // out to the server.
    EXPECT_TRUE(online->calls.size() == 1) << "a local coupon is not sent out";

    // Again, and again after the next start of the game: nothing.
    for (int start = 0; start < 2; ++start) {
      h().Wait(3);  // the first toast has gone
      if (start == 1) Open();
      h().Tap("Sprite Coupon");
      ui().lblCodeEntered->SetText(word);
      h().Tap("Sprite CouponCode OK");
      EXPECT_EQ(Toast(), "");
      // In the second round the game has been started again, so an unchanged balance also shows
      // that the reward was stored and not only held in memory.
      EXPECT_EQ(common().GEMSTONE, c.rubies);
      EXPECT_EQ(common().GOLD, c.gold);
      EXPECT_EQ(ui().lblCodeEntered->text, "");
    }
    // The service outlives Uninstall(), and the restart above added another gift list call.
    // Without this the count of one call would fail in the next case.
    online->calls.clear();
  }
}

TEST_F(LobbyOnlineTest, TheLocalCouponOpensUpToTheMarker) {
  const std::string word(SceneLobbyUI::LocalCouponWord());
  // The edge lies between 54, the last marker that still pays, and 55, the first that does not. 60
  // is the value a paid coupon leaves behind.
  for (const auto& [marker, pays] : {std::pair{0, true}, {54, true}, {55, false}, {60, false}}) {
    SCOPED_TRACE(marker);
    Uninstall();
    Open([m = marker](World& w) {
      w.Get<QmPlayerPrefs>().K0PN = m;
      w.Get<QmPlayerPrefs>().SavePrefs();
    });
    // Pick 0 is the 300 rubies, so a paying marker shows up in GEMSTONE.
    world().random().Script({0});
    h().Tap("Sprite Coupon");
    ui().lblCodeEntered->SetText(word);
    ui().CouponEnter();
    EXPECT_EQ(common().GEMSTONE, pays ? 300 : 0);
  }
}

TEST_F(LobbyOnlineTest, TheCodeIsTypedKeptAndCheckedAsThePadAndTheServerSay) {
  online->couponResult = R"({"result":"1","items":[{"item_code":"RBY","item_count":"5"}]})";
  Open();
  h().Tap("Sprite Coupon");
  // Backspace on an empty code leaves it empty.
  h().Tap("Sprite Backspace");
  EXPECT_EQ(ui().lblCodeEntered->text, "");
  for (const char* key : {"Sprite A", "Sprite B", "Sprite 7", "Sprite Backspace", "Sprite Z"})
    h().Tap(key);
  // Backspace takes the 7 before Z is added, which leaves A, B and Z.
  EXPECT_EQ(ui().lblCodeEntered->text, "ABZ");
  // Too short: refused and cleared, and the keyboard kind stays the coupon's.
  h().Tap("Sprite Enter");
  EXPECT_EQ(Toast(), Text("SceneCoupon_InvalidCouponCode"));
  EXPECT_EQ(ui().lblCodeEntered->text, "");
  // A refused code leaves the pad in coupon mode, so the player can type another at once. A code
  // that is sent sets this to 0, as checked below.
  EXPECT_EQ(ui().keyInputTypes, 1);

  for (const char* key : {"Sprite Q", "Sprite 1", "Sprite W", "Sprite 2", "Sprite E"}) h().Tap(key);
  h().Tap("Sprite Enter");
  EXPECT_EQ(ui().lblCodeEntered->text, "");
  EXPECT_EQ(ui().keyInputTypes, 0);
  // Five characters are enough to be sent, where the three of ABZ were refused. The request goes
  // out during the tap itself, but its answer waits for the next frame.
  EXPECT_EQ(online->calls.back(), "coupon Q1W2E");
  EXPECT_EQ(common().GEMSTONE, 0) << "the verdict comes later, on the main thread";
  h().Frames(1);
  EXPECT_EQ(common().GEMSTONE, 5);
  EXPECT_EQ(Toast(), "루비 5개  ");

  // A long code is kept whole and drawn smaller, so that it stays in its frame.
  h().Wait(1);  // the verdict closed the panel
  h().Tap("Sprite Coupon");
  const int full = ui().lblCodeEntered->fontSize;
  for (int i = 0; i < 13; ++i) h().Tap("Sprite W");
  // Thirteen W still fit at full size. Twice as many would need twice the width, so the size drops
  // to half while the text stays complete.
  EXPECT_EQ(ui().lblCodeEntered->fontSize, full);
  for (int i = 0; i < 13; ++i) h().Tap("Sprite W");
  EXPECT_EQ(ui().lblCodeEntered->text, std::string(26, 'W'));
  EXPECT_EQ(ui().lblCodeEntered->fontSize, full / 2);
  h().Tap("Sprite Enter");
  h().Frames(1);
  EXPECT_EQ(ui().lblCodeEntered->fontSize, full) << "the next code starts at full size";
}

TEST_F(LobbyOnlineTest, ACouponThatCannotBeCheckedKeepsThePanelOpen) {
  struct Case {
    const char* what;
    bool connected, failing;
    const char* toastKey;  // nullptr: nothing shown
  };
  // Offline a code the device does not know shows nothing, as it would with no server at all;
  // a server that was reached but failed says so.
  const Case cases[] = {{"no service", false, false, nullptr},
                        {"a failing service", true, true, "SceneCoupon_NotChecked"}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online->connected = c.connected;
    online->failing = c.failing;
    h().Tap("Sprite Coupon");
    // Six characters pass the length check, so the code gets as far as the service in both cases.
    ui().lblCodeEntered->SetText("HELLO1");
    h().Tap("Sprite CouponCode OK");
    h().Frames(1);
    // The scripted service notes the call even while it is not connected, so both cases can check
    // that the code was handed on.
    EXPECT_EQ(online->calls.back(), "coupon HELLO1");
    EXPECT_EQ(Toast(), c.toastKey ? Text(c.toastKey) : "");
    EXPECT_EQ(ui().lblCodeEntered->text, "");
    EXPECT_TRUE(h().IsVisible("Panel Coupon"));
    // A toast left from this case would be taken for one of the next.
    h().Wait(3);  // the toast has gone
  }
}

// Unlike FilterCharName, which keeps Hangul syllables and the case of letters, this filter drops
// 쿠폰 and raises small letters, so "ab c-12 3" becomes ABC123.
TEST(CouponCode, TheKeyboardKeepsLettersAndDigitsInCapitals) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab c-12 3", "ABC123"}, {"  ", ""}, {"쿠폰AB!?", "AB"}, {"Zz09", "ZZ09"}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(FilterCouponCode(typed), kept) << typed;
}

TEST_F(LobbyOnlineTest, RankRowsShowMedalsForTheFirstThreeOnly) {
  struct Case {
    int32_t rank;
    const char* frame;
    bool lit;
  };
  const Case cases[] = {{1, "ribbon_on_stone_frame_gold", true},
                        {2, "ribbon_on_stone_frame_silver", true},
                        {3, "ribbon_on_stone_frame_bronze", true},
                        {4, "ribbon_on_stone_frame_iron", false},
                        {120, "ribbon_on_stone_frame_iron", false}};
  for (const Case& c : cases) {
    // Character "1" is drawn as profile_boy and "2" in the dungeon rows as profile_wizard. The
    // last dungeon field is a time in seconds, so 125 is shown as 02:05.
    online->levelRows.push_back({c.rank, "1", 150, "Knight" + std::to_string(c.rank), "rank_001"});
    online->dungeonRows.push_back({c.rank, "2", 0, "Wizard", "12", "125"});
  }
  Open();
  h().Tap("Sprite Rank");
  h().Frames(1);
  // These are assertions because the code below reads row 3 and every row up to the number of
  // cases, which would run past a shorter list.
  ASSERT_EQ(ui().lstRankItems.size(), std::size(cases));
  ASSERT_EQ(ui().lstRankBossItems.size(), std::size(cases));
  // Row 3 holds rank 4, the first without a medal. Its colour is the measure for the others: ranks
  // 1 to 3 must differ from it and rank 120 must match it.
  const Color plain = ui().lstRankItems[3]->lblRankIdx->color;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.rank);
    const RankItem& level = *ui().lstRankItems[i];
    EXPECT_EQ(level.sprRankIdxBack->spriteName, c.frame);
    EXPECT_EQ(level.lblRankIdx->color != plain, c.lit);
    EXPECT_EQ(level.lblRankIdx->text, std::to_string(c.rank) + "등");
    EXPECT_EQ(level.lblRankLv->text, "Lv.150");
    EXPECT_EQ(level.sprRankCharFace->spriteName, "profile_boy");
    const RankBossItem& boss = *ui().lstRankBossItems[i];
    EXPECT_EQ(boss.sprRankIdxBack->spriteName, c.frame);
    EXPECT_EQ(boss.lblRankTime->text, "02:05");
    EXPECT_EQ(boss.lblRankTier->text, Format(Text("RankBossItem_LableRankTier"), "12"));
    EXPECT_EQ(boss.sprCharFace->spriteName, "profile_wizard");
  }
  EXPECT_FALSE(h().IsVisible("Label RankLevelStatus"));

  // A row refilled from a medal rank to a plain one loses the medal; a row past the list is
  // no row.
  ui().UpdateRankItemBoss(0, 9, "0", 0, "Cat", "3", "61");
  // Row 0 held rank 1 with the gold frame, so the iron one shows that a refill resets the look as
  // well as the texts.
  EXPECT_EQ(ui().lstRankBossItems[0]->sprRankIdxBack->spriteName, "ribbon_on_stone_frame_iron");
  EXPECT_EQ(ui().lstRankBossItems[0]->lblRankTime->text, "01:01");
  // The rows run from 0 to 4, so index 5 is the first one past the list.
  ui().UpdateRankItemBoss(std::size(cases), 1, "0", 0, "Nobody", "1", "1");
  for (const RankBossItem* row : ui().lstRankBossItems)
    EXPECT_NE(row->lblRankNickname->text, "Nobody");
}

// The two lists treat bad data differently. A level row with an unknown character keeps its place
// and only hides the face, while a dungeon row whose time is no valid number of seconds is left
// out altogether.
TEST_F(LobbyOnlineTest, RankRowsFromOutsideThatDoNotFitAreShownSafelyOrSkipped) {
  // Names are shown as written: colour codes in them are no markup.
  online->levelRows = {{1, "9", 5, "[ff0000]Ghost", ""}, {2, "x", 5, "Nameless", "rank_002"}};
  online->dungeonRows = {{1, "0", 0, "Cat", "3", "soon"},
                         {2, "0", 0, "Cat", "3", "-5"},
                         {3, "0", 0, "[00ff00]Cat", "3", "59"}};
  Open([](World& w) { w.Get<QmkCommon>().CHAR_NAME = "[b]Ada"; });
  h().Tap("Sprite Rank");
  h().Frames(1);
  EXPECT_EQ(h().LabelText("uiGridRank/0/Label RankNickname"), "[ff0000]Ghost");
  // The first two dungeon rows are skipped, so the one with rank 3 moves up to the first place in
  // the grid.
  EXPECT_EQ(h().LabelText("uiGridRankBoss/0/Label RankNickname"), "[00ff00]Cat");
  EXPECT_EQ(h().LabelText("Label MyRankNickname"), "[b]Ada");
  EXPECT_EQ(h().LabelText("Label MyRankNickname2"), "[b]Ada");
  ASSERT_EQ(ui().lstRankItems.size(), 2u);
  EXPECT_FALSE(ui().lstRankItems[0]->sprRankCharFace->enabled()) << "no character 9";
  EXPECT_FALSE(ui().lstRankItems[0]->sprRankSign->enabled());
  EXPECT_FALSE(ui().lstRankItems[1]->sprRankCharFace->enabled());
  ASSERT_EQ(ui().lstRankBossItems.size(), 1u) << "times that are no seconds are skipped";
  EXPECT_EQ(ui().lstRankBossItems[0]->lblRankTime->text, "00:59");
}

// An empty list can have three reasons, and each has its own text: no service connected, a
// connected service that fails, and a good answer without rows. Until the answer comes, a waiting
// text stands in the same label.
TEST_F(LobbyOnlineTest, TheRankPanelSaysWhyAListIsEmpty) {
  struct Case {
    const char* what;
    bool connected, failing;
    const char* key;
  };
  const Case cases[] = {{"no source", false, false, "SceneLobbyUI_RankNoSource"},
                        {"failing", true, true, "SceneLobbyUI_RankFailed"},
                        {"nobody", true, false, "SceneLobbyUI_RankNobody"}};
  Open([](World& w) {
    QmkCommon& c = w.Get<QmkCommon>();
    c.CHAR_NAME = "Ada";
    c.RANK_LV = 87;
    c.RANK_TIER = 12;
    c.RANK_TIME = 125;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online->connected = c.connected;
    online->failing = c.failing;
    // Opening the panel asks for the lists again, so the flags set above take effect without a new
    // start of the game.
    h().Tap("Sprite Rank");
    EXPECT_EQ(h().LabelText("Label RankLevelStatus"), Text("SceneLobbyUI_RankWaiting"));
    h().Frames(1);
    EXPECT_EQ(h().LabelText("Label RankLevelStatus"), Text(c.key));
    EXPECT_EQ(h().LabelText("Label RankBossStatus"), Text(c.key));
    // Closing it here makes the tap of the next round an opening one.
    h().Tap("Sprite Rank Close");
  }
  // The player's own rows.
  EXPECT_EQ(h().LabelText("Label MyRankNickname"), "Ada");
  EXPECT_EQ(h().LabelText("Label MyRankNickname2"), "Ada");
  EXPECT_EQ(h().LabelText("Label MyRankLv"), Format(Text("SceneLobbyUI_Lv"), 87));
  EXPECT_EQ(h().LabelText("Label MyRankTier"), Format(Text("SceneLobbyUI_Tier"), 12));
  // The record holds seconds, as the dungeon rows do: 125 is two minutes and five seconds.
  EXPECT_EQ(h().LabelText("Label MyRankTime"), "02:05");
  EXPECT_EQ(ui().sprMyRankCharFace->spriteName, "profile_cat");
  EXPECT_EQ(h().LabelText("Label MyRankIdx"), "");
}

// Payment must not depend on the lobby's objects, because an answer can arrive after the scene has
// been left. Gifts and coupon rewards go into the records and are saved, while rows meant for a
// destroyed panel are dropped.
TEST_F(LobbyOnlineTest, AnswersAfterTheLobbyHasGoneStillPayButTouchNoPanel) {
  online->giftList = "GOLD_500";
  online->couponResult = R"({"result":"1","items":[{"item_code":"RBY","item_count":"5"}]})";
  Open();
  ui().TogglePanelRank(true);
  ui().ReceivePostbox();
  ui().lblCodeEntered->SetText("HELLO1");
  ui().CouponEnter();
  // Four requests are open: the two ranking lists, the gift receipt and the coupon.
  EXPECT_EQ(online->PendingAnswers(), 4u);
  h().engine().LoadScene("Scene Prologue");  // the lobby is gone before they come
  // The answers are delivered by hand, so the test can count them and be sure that they came after
  // the change of scene.
  EXPECT_EQ(world().Get<QmOnline>().DeliverAnswers(), 4u);
  // The rank rows have nowhere to go; what the server gave is still paid, and kept.
  common().Load();
  // Loading replaced the values in memory with the stored ones, so these amounts must have been
  // saved.
  EXPECT_EQ(common().GOLD, 500);
  EXPECT_EQ(common().GEMSTONE, 5);
}

}  // namespace
}  // namespace mk::lobbytest
