// Quests: counters and their one notice per stage visit, the rows of the quest panel, rewards and
// the panel itself.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/ui/widgets.h"
#include "play/play_fixture.h"
#include "progression/quest_part.h"
#include "records/record_rules.h"
#include "stage/play/ahl.h"

namespace mk::playtest {
namespace {

// The ceiling a quest counter stops at; the gold tests expect it wherever the true sum no longer
// fits 32 bits.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Each test starts inside stage 1. The records are written directly and the widgets are read back,
// so a test has to refresh the rows in between, through CheckQuestUI() or by opening the panel.
class QuestTest : public PlayTest {
 protected:
  void SetUp() override { Enter(); }
  // Loading the stage again is what makes a new visit. Both pointers belong to the controller of
  // the current visit, so they are replaced together.
  void Enter() {
    ui = &EnterStage(1);
    quests = &ui->quests();
  }
  // Writes past AddQuestValue, so a test can begin at any count without raising a notice and using
  // up the visit's only one.
  void SetQuest(int32_t q, int32_t lv, int32_t value) {
    common().QUEST_LV[static_cast<size_t>(q)] = lv;
    common().QUEST_VALUE[static_cast<size_t>(q)] = value;
  }
  int32_t Value(int32_t q) { return common().QUEST_VALUE[static_cast<size_t>(q)]; }
  int32_t Level(int32_t q) { return common().QUEST_LV[static_cast<size_t>(q)]; }
  // Completion notices of this visit: the quest banners shown.
  size_t Notices() const {
    size_t n = 0;
    // Only direct children of the top panel count, and a banner that is switched off is left out.
    SceneObject& top = *ui->ahl().panelTopMost;
    for (size_t i = 0; i < top.childCount(); ++i)
      if (top.child(i).name() == "goQuestReward(Clone)" && top.child(i).activeSelf()) ++n;
    return n;
  }
  // Reads the label and not the record, so it shows the old text until the row is refreshed.
  std::string Prog(int32_t q) { return quests->lblQuestProg[static_cast<size_t>(q)]->plainText(); }
  std::string Amount(int32_t q) {
    return quests->lblQuestRewardAmount[static_cast<size_t>(q)]->plainText();
  }
  bool CanCollect(int32_t q) { return quests->btnQuestReward[static_cast<size_t>(q)]->isEnabled; }

  ScenePlayUI* ui = nullptr;
  QuestPart* quests = nullptr;
};

// A count that lands on the goal raises the notice; one that jumps over it is counted silently.
// For quest 5 at level 0, 999 + 1 = 1000 is announced, while 0 + 5000 is not.
TEST_F(QuestTest, CountersRiseAndOnlyAnExactHitOfTheGoalIsAnnounced) {
  struct Case {
    int32_t q, lv, start;
    int64_t add;
    int32_t want;
    bool notice;
  };
  const Case cases[] = {
      {0, 0, 9, 1, 10, true},        // the tenth monster ever
      {0, 1, 99, 1, 100, true},      //
      {5, 0, 0, 5000, 5000, false},  // gold jumping past its goal
      {5, 0, 999, 1, 1000, true},    //
      {5, 3, 10, -500, 10, false},   // only gold gained counts
      {3, 2, 20, 5, 25, true},       // five levels at once
      {8, 2, 0, 3, 3, true},         // the stage-3 boss
      {10, 0, 0, 3, 3, false},       // the third research first: past the goal of 1
      {10, 0, 0, 1, 1, true},        //
      {6, 0, 0, 1, 1, true},         // the maze's reward point
      {12, 3, 0, 10, 10, true},      // Murkhold floor 10
      {15, 2, 2, 1, 3, true},        //
      {4, 7, -2, 1, -1, false},      // beyond the last levels: never announced
      {10, 6, -2, 1, -1, false},     //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quest " << c.q << " level " << c.lv << " +" << c.add);
    // A fresh visit for each row: a notice sets tempLock, which would silence the rows after it,
    // and its banner would still be counted.
    Enter();
    SetQuest(c.q, c.lv, c.start);
    world().Get<RecordRules>().AddQuestValue(c.q, c.add);
    EXPECT_EQ(Value(c.q), c.want);
    EXPECT_EQ(Notices(), c.notice ? 1u : 0u);
    EXPECT_EQ(quests->tempLock, c.notice);
  }
  // Quest numbers outside the sixteen count for nothing.
  common().QUEST_VALUE[16] = 0;
  // The quests are numbered 0 to 15. Slot 16 was zeroed first, so a stray count landing there
  // would show.
  world().Get<RecordRules>().AddQuestValue(16, 1);
  world().Get<RecordRules>().AddQuestValue(-1, 1);
  EXPECT_EQ(common().QUEST_VALUE[16], 0);
}

TEST_F(QuestTest, TheGoldQuestCountsWholeGoldAmountsWithoutWrapping) {
  SetQuest(5, 6, 2000000000);
  // 2,000,000,000 + 3,000,000,000 passes the 32-bit limit of 2,147,483,647, so the counter stops
  // there. The amount must stay 64 bits wide on its way in: cut to 32 bits it would turn negative
  // and be ignored like a loss.
  world().Get<RecordRules>().AddQuestValue(5, 3000000000LL);
  EXPECT_EQ(Value(5), kMax);
  // One more at the ceiling must change nothing; a wrapped counter would turn negative and the
  // reward would be out of reach.
  world().Get<RecordRules>().AddQuestValue(5, 1);
  EXPECT_EQ(Value(5), kMax);
  quests->CheckQuestUI();
  EXPECT_TRUE(CanCollect(5));  // past the last goal of 1,000,000,000

  SetQuest(5, 0, 0);
  // Cut to 32 bits this amount would be 705,032,704, a believable count, so only the exact ceiling
  // proves that nothing was lost.
  world().Get<RecordRules>().AddQuestValue(5, 5000000000LL);
  EXPECT_EQ(Value(5), kMax);

  // Finished, it keeps counting gold and stays finished.
  SetQuest(5, 7, kMax - 10);
  world().Get<RecordRules>().AddQuestValue(5, 1000);
  quests->CheckQuestUI();
  EXPECT_EQ(Value(5), kMax);
  // Level 7 lies past the last goal, so even a full counter leaves the button off.
  EXPECT_FALSE(CanCollect(5));
  EXPECT_EQ(Prog(5), "All done!");
}

TEST_F(QuestTest, OnlyTheFirstCompletionOfAStageVisitIsAnnounced) {
  SetQuest(0, 0, 9);
  SetQuest(3, 0, 4);
  // Both quests stand one short of their goals, 9 of 10 and 4 of 5. The order of the two calls
  // decides whose title the banner carries.
  world().Get<RecordRules>().AddQuestValue(0, 1);
  world().Get<RecordRules>().AddQuestValue(3, 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(ui->ahl().lblQuestRewardXP->text, "Monster Hunter");
  EXPECT_EQ(Value(3), 5);  // counted all the same

  Enter();  // a new visit
  EXPECT_FALSE(quests->tempLock);
  SetQuest(4, 0, 9);
  world().Get<RecordRules>().AddQuestValue(4, 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(ui->ahl().lblQuestRewardXP->text, "Honing Steel");
}

// The bar is the count divided by the goal, 3 / 10 = 0.3, and it stays at 1 once the goal is
// passed, as with 150 of 100. A finished quest shows a full bar, a reward of 0 and a button that
// is off.
TEST_F(QuestTest, RowsShowProgressObjectiveRewardAndWhetherTheRewardCanBeCollected) {
  struct Case {
    int32_t q, lv, value;
    const char* prog;
    const char* amount;
    bool collect;
    float bar;
  };
  const Case cases[] = {
      {0, 0, 3, "Monsters defeated: 3 / 10", "5,000", false, 0.3f},
      {0, 1, 150, "Claim reward", "50,000", true, 1},
      {0, 5, 0, "All done!", "0", false, 1},
      {5, 6, 12345, "12,345 / 1,000,000,000", "2", false, 12345 / 1e9f},
      {1, 2, 4, "Belts found: 4 / 10", "5", false, 0.4f},
      {7, 1, 0, "+3", "20", false, 0},
      {9, 0, 0, "Defeat the Crystal Hollow boss on Novice", "1,000,000", false, 0},
      {6, 0, 1, "Claim reward", "2", true, 1},
      {6, 1, 0, "All done!", "0", false, 1},
      {14, 4, 2, "Artifact gear with hidden power: 2 / 5", "5", false, 0.4f},
      {15, 2, 0, "Hell awakenings: 0 / 3", "900,000,000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog);
    SetQuest(c.q, c.lv, c.value);
    quests->CheckQuestUI();
    EXPECT_EQ(Prog(c.q), c.prog);
    EXPECT_EQ(Amount(c.q), c.amount);
    EXPECT_EQ(CanCollect(c.q), c.collect);
    // The tolerance has to stay this small: 12,345 of 1,000,000,000 fills only 0.0000123 of the
    // bar, which a wider one could not tell from empty.
    EXPECT_NEAR(quests->barQuestProg[static_cast<size_t>(c.q)]->value(), c.bar, 1e-6);
  }
}

// RewardOf works from the quest and level alone, so no stage is entered. The first number of a
// reward is the amount its row displays; the second is 0 for gold and rubies. A level past the
// last, such as quest 15 at level 3, pays 0 gold.
TEST(QuestRewards, EachQuestPaysItsKindOfReward) {
  using K = QuestPart::RewardKind;
  struct Case {
    int32_t q, lv;
    QuestPart::Reward want;
  };
  const Case cases[] = {
      {0, 0, {K::Gold, 5000, 0}},       {0, 4, {K::Gold, 50000000, 0}},
      {1, 3, {K::Material, 5, 5}},      {2, 4, {K::Material, 25, 5}},
      {3, 6, {K::Ruby, 100, 0}},        {4, 2, {K::Ruby, 15, 0}},
      {5, 0, {K::GearTicket, 2, 3}},    {6, 0, {K::GearTicket, 2, 5}},
      {7, 4, {K::Ruby, 50, 0}},         {8, 0, {K::Ruby, 10, 0}},
      {9, 6, {K::Gold, 20000000, 0}},   {10, 5, {K::GearTicket, 2, 4}},
      {11, 3, {K::GearTicket, 2, 4}},   {12, 6, {K::GearTicket, 2, 4}},
      {13, 0, {K::Material, 5, 5}},     {14, 4, {K::Material, 5, 5}},
      {15, 2, {K::Gold, 900000000, 0}}, {15, 3, {K::Gold, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestPart::RewardOf(c.q, c.lv), c.want) << c.q << " at " << c.lv;
  }
}

TEST_F(QuestTest, CollectingStartsTheNextLevelFromNothingAndRefreshesTheRow) {
  // The panel is opened first because Tap acts on the button on screen and throws when it cannot
  // be tapped.
  quests->TogglePanelQuest(true);
  SetQuest(0, 1, 150);
  quests->CheckQuestUI();
  // Button names count from 1 and quests from 0, so quest 0 has "Sprite Reward 1" and quest 15
  // "Sprite Reward 16".
  harness->Tap("Sprite Reward 1");
  EXPECT_EQ(Level(0), 2);
  // The 50 monsters beyond the goal of 100 are not carried into the next level.
  EXPECT_EQ(Value(0), 0);
  EXPECT_EQ(Prog(0), "Monsters defeated: 0 / 1,000");
  EXPECT_EQ(Amount(0), "500,000");
  EXPECT_FALSE(CanCollect(0));
  EXPECT_THROW(harness->Tap("Sprite Reward 1"), HarnessError);  // the button is off now
  EXPECT_NE(scene().Find("goStarBright(Clone)"), nullptr);

  // The maze quest is collected once.
  SetQuest(6, 0, 1);
  quests->CheckQuestUI();
  harness->Tap("Sprite Reward 7");
  EXPECT_EQ(Level(6), 1);
  EXPECT_EQ(Prog(6), "All done!");
  EXPECT_FALSE(CanCollect(6));

  // The hell-up quest's third reward finishes it.
  SetQuest(15, 0, 0);
  for (int32_t lv = 0; lv < 3; ++lv) {
    // Collecting puts the count back to 0, so adding lv + 1 lands exactly on the next goal each
    // time.
    world().Get<RecordRules>().AddQuestValue(15, lv + 1);  // goals 1, 2, 3 hell-ups
    quests->CheckQuestUI();
    // Stops the test here when the button is off, before the tap below would throw.
    ASSERT_TRUE(CanCollect(15)) << lv;
    harness->Tap("Sprite Reward 16");
  }
  EXPECT_EQ(Level(15), 3);
  EXPECT_EQ(Prog(15), "All done!");
  EXPECT_EQ(Amount(15), "0");
}

// A reward says what came in: gold flies up as a number, tickets are named in a toast.
TEST_F(QuestTest, CollectingShowsWhatWasReceived) {
  quests->TogglePanelQuest(true);
  SetQuest(0, 0, 10);
  quests->CheckQuestUI();
  harness->Tap("Sprite Reward 1");
  SceneObject* gold = scene().Find("goGoldPlus(Clone)");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->GetComponentInChildren<Label>()->plainText(), "+5,000");

  SetQuest(6, 0, 1);  // the maze's treasure: gear tickets
  quests->CheckQuestUI();
  harness->Tap("Sprite Reward 7");
  EXPECT_TRUE(scene().Find("goToast")->activeSelf());
  // Looks for one word only, so the toast's wording and amount may change. It relies on the
  // fixture having set the language to English.
  EXPECT_NE(scene().Find("lblToast")->GetComponent<Label>()->plainText().find("Ticket"),
            std::string::npos);
}

TEST_F(QuestTest, TheHudButtonOpensThePanelAndCloseSlidesItAway) {
  SetQuest(0, 0, 4);
  // OnPressed hands the name straight to the controller, without a touch on the HUD. The count of
  // 4 was set without a refresh, so the row can show it only if opening the panel updates it.
  ui->OnPressed("Sprite Mission Frame");
  EXPECT_TRUE(quests->panelQuest->activeInHierarchy());
  EXPECT_FALSE(statics().CharacterMayMove());
  EXPECT_TRUE(ui->IsPanelOn);
  EXPECT_EQ(Prog(0), "Monsters defeated: 4 / 10");  // refreshed on opening
  harness->Wait(1.2);
  EXPECT_NEAR(quests->panelQuest->localPosition().y, 0, 1e-3);  // slid in

  harness->Tap("Sprite Quest Close");
  // The two short waits bracket the slide: the panel must still be active after 0.3 seconds and
  // gone after 0.6. Movement is given back only once it has closed.
  harness->Wait(0.3);
  EXPECT_TRUE(quests->panelQuest->activeSelf());  // still sliding out
  harness->Wait(0.3);
  EXPECT_FALSE(quests->panelQuest->activeSelf());
  EXPECT_TRUE(statics().CharacterMayMove());
  EXPECT_FALSE(ui->IsPanelOn);
}

TEST_F(QuestTest, TheBadgeShowsWithTheNoticeAndHidesWhenThePanelOpens) {
  SceneObject* badge = scene().Find("goNButton[3]");
  if (!badge) GTEST_SKIP() << "this HUD has no quest badge";
  SetQuest(0, 0, 9);
  // 9 + 1 meets the goal of 10 exactly, which is what raises the notice and the badge with it.
  world().Get<RecordRules>().AddQuestValue(0, 1);
  EXPECT_TRUE(badge->activeSelf());
  ui->OnPressed("Sprite Mission Frame");
  EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
}  // namespace mk::playtest
