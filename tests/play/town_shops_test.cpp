// The town's shops: the artisan, the potion seller, the wheel, synthesis and exchange. Refusals in
// their order and without a charge, prices and level gates, the wheel's draw and running light,
// and the material chain at its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/format.h"
#include "engine/random.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "play/play_fixture.h"
#include "records/record_json.h"
#include "town/town_part.h"

namespace mk::playtest {
namespace {

// Drives the town's shops through a play harness and checks the records, labels, sounds and toasts
// that result. A test sets the common record and the slot, then either taps a button by its scene
// name or calls the town part directly, and reads the outcome back. SetUp empties the purse,
// tickets and materials, so a test grants exactly what its case needs. The wheel tests build on
// the same fixture and script the random source, because the draw decides how long the light runs
// and therefore how long to wait. Panel labels are drawn on opening, so records are set before a
// panel is toggled.
class ShopsTest : public PlayTest {
 protected:
  void SetUp() override {
    ui = &EnterStage(0);
    slot().LV = 30;
    common().GOLD = 0;
    common().GEMSTONE = 0;
    common().GEAR_TICKET = {0, 0, 0, 0, 0, 0};
    common().Material = {0, 0, 0, 0, 0, 0};
    // Cleared last, so sounds made while entering the stage cannot satisfy a later check.
    audio().Clear();
  }

  TownPart& town() { return ui->town(); }
  // The cast is to a reference, so it throws if the engine runs with any audio other than the
  // silent one that records clips.
  SilentAudio& audio() { return dynamic_cast<SilentAudio&>(engine().audio()); }
  std::vector<std::string> Clips() { return audio().PlayedClips(); }
  // Searches every clip since the last Clear, so a test that wants one action's sound must clear
  // just before it.
  bool Played(std::string_view clip) {
    const auto clips = Clips();
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
  }
  bool AnyVoice() {
    const auto clips = Clips();
    return std::any_of(clips.begin(), clips.end(),
                       [](const std::string& c) { return c.starts_with("voice_"); });
  }
  std::string Text(std::string_view key) { return LocalizationHelper::Localize(world(), key); }
  std::string Label(std::string_view name) { return harness->LabelText(name); }
  bool Visible(std::string_view name) { return harness->IsVisible(name); }
  bool Tappable(std::string_view name) { return harness->IsTappable(name); }
  // A hidden toast reads as an empty string; otherwise text left in the label from an earlier
  // toast would pass for a new one.
  std::string Toast() { return Visible("goToast") ? Label("lblToast") : std::string(); }
  // Adds through the inventory part rather than writing the list. The refusal rows use 35 items as
  // a full bag and 34 as a bag with one place left.
  void FillBag(int32_t n) {
    for (int32_t i = 0; i < n; ++i) ui->inventory().AddEquipToInvenR("eq00001", 0, 0);
  }
  size_t BagCount() { return slot().lstEquipInvenR.size(); }

  ScenePlayUI* ui = nullptr;
};

// ---- refusals -------------------------------------------------------------------------------

TEST_F(ShopsTest, EachRefusalComesInTheOrderWrittenAndTakesNothing) {
  // One refused action: how to prepare the records, what to call, and the toast and voice expected
  // from it.
  struct Row {
    const char* what;
    std::function<void()> setUp;
    std::function<void(TownPart&)> act;
    std::string toast;  // the key, or the text when it is a format
    const char* voice;  // nullptr: no voice line
  };
  // Far more gold than any price here, so the gold check passes and the next refusal in line is
  // the one that answers.
  const auto rich = [this] { common().GOLD = 1'000'000'000; };
  // Rows come in groups that break several rules at once and then remove the first. The artisan at
  // level 5 without gold complains of gold; with gold, of the maximum. That pins the order of the
  // checks and not just their presence.
  const std::vector<Row> rows = {
      {"artisan at the top without gold", [this] { common().ARTISAN_LV = 5; },
       [](TownPart& p) { p.NPCArtisanUpgrade(); }, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold_f"},
      {"artisan at the top",
       [&, this] {
         rich();
         common().ARTISAN_LV = 5;
       },
       [](TownPart& p) { p.NPCArtisanUpgrade(); }, "TogglePanelToast_UpgradeMax",
       "voice_negative_f"},
      {"artisan one gold short", [this] { common().GOLD = 3939; },
       [](TownPart& p) { p.NPCArtisanUpgrade(); }, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold_f"},
      {"potion with a full pouch and no gold", [this] { common().POTION = common().POTION_MAX; },
       [](TownPart& p) { p.NPCPotionPurchase(); }, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold_f"},
      {"potion with a full pouch",
       [&, this] {
         // With gold in hand the full pouch is what refuses; the row before has the same pouch and
         // no gold.
         rich();
         common().POTION = common().POTION_MAX;
       },
       [](TownPart& p) { p.NPCPotionPurchase(); }, "TogglePanelToast_Maximum_Amount",
       "voice_negative_f"},
      {"pouch at the top without gold or level",
       [this] {
         // Level and pouch size would both refuse as well, but gold is asked for first.
         slot().LV = 1;
         common().POTION_MAX = 15;
       },
       [](TownPart& p) { p.NPCPotionMaxPurchase(); }, "TogglePanelToast_NotEnoughGold",
       "voice_not_enough_gold_f"},
      {"pouch below its level",
       [&, this] {
         // A pouch of 3 asks for level 4, so level 3 is one short.
         rich();
         slot().LV = 3;
         common().POTION_MAX = 3;
       },
       [](TownPart& p) { p.NPCPotionMaxPurchase(); }, "Requires level 4 or higher.",
       "voice_impossible_f"},
      {"pouch at the top below its level",
       [&, this] {
         // Both the level and the top size stand in the way. The level is named first, and a pouch
         // of 15 asks for 52, which is 4 x (15 - 2).
         rich();
         slot().LV = 1;
         common().POTION_MAX = 15;
       },
       [](TownPart& p) { p.NPCPotionMaxPurchase(); }, "Requires level 52 or higher.",
       "voice_impossible_f"},
      {"pouch at the top",
       [&, this] {
         // Level 99 clears the 52 asked for at this size, leaving the top size as the reason.
         rich();
         slot().LV = 99;
         common().POTION_MAX = 15;
       },
       [](TownPart& p) { p.NPCPotionMaxPurchase(); }, "TogglePanelToast_UpgradeMax",
       "voice_impossible_f"},
      {"ruby draw with a full bag and no rubies", [this] { FillBag(35); },
       [](TownPart& p) { p.NPCWheelCommitRuby(1, 0); }, "TogglePanelToast_FullInventory", nullptr},
      {"ruby draw with a full bag",
       [this] {
         FillBag(35);
         // More than the 50 rubies this draw costs, so the full bag alone can refuse it.
         common().GEMSTONE = 100;
       },
       [](TownPart& p) { p.NPCWheelCommitRuby(2, 1); }, "TogglePanelToast_FullInventory", nullptr},
      {"ticket draw with a full bag",
       [this] {
         FillBag(35);
         // The one ticket lies at index 3, the kind the call spends, so a missing ticket cannot be
         // the cause.
         common().GEAR_TICKET = {0, 0, 0, 1, 0, 0};
       },
       [](TownPart& p) { p.NPCWheelCommit(3, true); }, "TogglePanelToast_FullInventory", nullptr},
      {"first ruby draw one short",
       [this] {
         // One place is left in the bag, so the draw gets past the bag check and fails on 29
         // rubies against a price of 30.
         FillBag(34);
         common().GEMSTONE = 29;
       },
       [](TownPart& p) { p.NPCWheelCommitRuby(1, 0); }, "TogglePanelToast_NotEnoughRuby",
       "voice_not_enough_ruby"},
      {"second ruby draw one short", [this] { common().GEMSTONE = 49; },
       [](TownPart& p) { p.NPCWheelCommitRuby(2, 1); }, "TogglePanelToast_NotEnoughRuby",
       "voice_not_enough_ruby"},
      {"change with nine", [this] { common().Material = {9, 0, 0, 0, 0, 0}; },
       [](TownPart& p) { p.MaterialChange(0); }, "TogglePanelToast_NotEnoughtMaterials",
       "voice_negative_f"},
      {"ten-fold change with 99", [this] { common().Material = {0, 0, 99, 0, 0, 0}; },
       [](TownPart& p) { p.MaterialChangeTen(2); }, "TogglePanelToast_NotEnoughtMaterials",
       "voice_negative_f"},
      {"reverse with none above", [this] { common().Material = {50, 0, 0, 0, 0, 0}; },
       [](TownPart& p) { p.MaterialChangeReverse(0); }, "TogglePanelToast_NotEnoughtMaterials",
       "voice_negative_f"},
      {"ten-fold reverse with nine above", [this] { common().Material = {0, 0, 0, 0, 0, 9}; },
       [](TownPart& p) { p.MaterialChangeReverseTen(4); }, "TogglePanelToast_NotEnoughtMaterials",
       "voice_negative_f"},
      {"material purchase one ruby short", [this] { common().GEMSTONE = 19; },
       [](TownPart& p) { p.MatBuy(); }, "TogglePanelToast_NotEnoughRuby",
       "voice_not_enough_ruby_f"},
      {"exchange without rubies", [] {}, [](TownPart& p) { p.ExchangeCommit(); },
       "TogglePanelToast_NotEnoughRuby", "voice_not_enough_ruby_f"},
  };
  for (const Row& r : rows) {
    // SetUp is run again by hand because the rows share one test: without it the gold, level or
    // materials of one row would leak into the next.
    SetUp();
    slot().lstEquipInvenR.clear();
    // The list was emptied directly in the record, so the inventory has to reload from it before a
    // row fills the bag again.
    ui->inventory().LoadInvenRGears();
    r.setUp();
    // The whole common record is compared as text, so a change to any field it writes shows up,
    // not just a wrong price. It is taken after the row's own preparation, which would otherwise
    // count as a change.
    const std::string before = record_json::ToJson(common());
    const size_t bag = BagCount();
    // Filling the bag may have made sounds; from here on the clips belong to the refused action.
    audio().Clear();
    r.act(town());
    // Keys share a prefix and are localized before comparing. The level messages carry a number,
    // so those rows hold the finished text, compared as it stands.
    EXPECT_EQ(Toast(), r.toast.starts_with("TogglePanelToast_") ? Text(r.toast) : r.toast)
        << r.what;
    // A row without a voice demands that no voice line played at all; other sounds are left
    // unchecked.
    if (r.voice)
      EXPECT_TRUE(Played(r.voice)) << r.what;
    else
      EXPECT_FALSE(AnyVoice()) << r.what;
    EXPECT_EQ(record_json::ToJson(common()), before) << r.what;
    EXPECT_EQ(BagCount(), bag) << r.what;
    // A refused draw must not start the light, since a running wheel keeps the panel's buttons
    // off.
    EXPECT_FALSE(town().wheelRunning()) << r.what;
    harness->Wait(2.1);  // the toast goes
  }
}

// ---- artisan and potion seller --------------------------------------------------------------

TEST_F(ShopsTest, TheArtisanAsksFiveLevelsAStepAndShowsMaxAtTheTop) {
  struct Row {
    int32_t artisanLv, lv;
    const char* grade;
    const char* price;
    bool enabled;
    const char* limit;
  };
  // The step from artisan level n asks for character level 5 x (n + 1): from 0 it is 5, from 1 it
  // is 10, from 4 it is 25. Rows sit on the gate or one below it. At 5 there is no next step, so
  // the button is off with no level text.
  const Row rows[] = {{0, 4, "Common", "3,940", false, "Available from level 5"},
                      {0, 5, "Common", "3,940", true, ""},
                      {1, 9, "Uncommon", "11,820", false, "Available from level 10"},
                      {2, 15, "Rare", "51,220", true, ""},
                      {4, 24, "Ancient", "736,780", false, "Available from level 25"},
                      {5, 99, "Artifact", "MAX", false, ""}};
  for (const Row& r : rows) {
    common().ARTISAN_LV = r.artisanLv;
    slot().LV = r.lv;
    // Opened after the records are set, because opening draws the labels; the close below lets the
    // next row open it afresh.
    town().TogglePanelNPCArtisan(true);
    EXPECT_EQ(Label("lblNPCArtisanClass"), r.grade) << r.artisanLv;
    EXPECT_EQ(Label("lblNPCArtisanPrice"), r.price) << r.artisanLv;
    // Gold is 0 throughout, so an enabled button here shows that the level and the top decide it,
    // not the purse.
    EXPECT_EQ(Tappable("Sprite NPC Artisan Upgrade"), r.enabled) << r.artisanLv << " " << r.lv;
    EXPECT_EQ(Label("lblNPCArtisanUpgradeLimit"), r.limit) << r.artisanLv << " " << r.lv;
    town().TogglePanelNPCArtisan(false);
  }
}

TEST_F(ShopsTest, PaidServicesTakeTheirPriceAndShowTheNewState) {
  slot().LV = 30;
  // Exactly the three prices paid below: 7,212 in all, 3,272 after the artisan, 1,435 after the
  // potion and 0 after the pouch. A wrong charge at any step breaks a later one.
  common().GOLD = 3940 + 1837 + 1435;
  common().POTION = 0;
  common().POTION_MAX = 3;
  town().TogglePanelNPCArtisan(true);
  harness->Tap("Sprite NPC Artisan Upgrade");
  EXPECT_EQ(common().ARTISAN_LV, 1);
  EXPECT_EQ(common().GOLD, 1837 + 1435);
  EXPECT_EQ(Label("lblNPCArtisanClass"), "Uncommon");
  EXPECT_EQ(Label("lblNPCArtisanPrice"), "11,820");
  EXPECT_EQ(Label("lblGold"), "3,272");

  town().TogglePanelNPCPotion(true);
  EXPECT_EQ(Label("lblNPCPotionAmount"), "0/3");
  // The exact share is 1,837.5, so the half coin is dropped and not rounded up.
  EXPECT_EQ(Label("lblNPCPotionPrice"), "1,837");  // 70 % of 2,625 at level 30
  // The pouch of 3 costs 655 + 780.
  EXPECT_EQ(Label("lblNPCPotionMaxPrice"), "1,435");
  harness->Tap("Sprite NPC Potion Purchase");
  EXPECT_EQ(common().POTION, 1);
  EXPECT_EQ(Label("lblNPCPotionAmount"), "1/3");
  harness->Tap("Sprite NPC Potion Max");
  EXPECT_EQ(common().POTION_MAX, 4);
  EXPECT_EQ(common().GOLD, 0);
  // Raising the pouch changes its size and leaves the potions held alone.
  EXPECT_EQ(Label("lblNPCPotionAmount"), "1/4");
  EXPECT_EQ(Label("lblNPCPotionMaxPrice"), "6,020");  // 655 * 2^3 + 780

  // The pouch at its top shows MAX and its button is off.
  common().POTION_MAX = 15;
  // The record was changed behind an open panel, so its labels must be redrawn by hand.
  town().LoadNPCPotionUI();
  EXPECT_EQ(Label("lblNPCPotionMaxPrice"), "MAX");
  EXPECT_FALSE(Tappable("Sprite NPC Potion Max"));
}

TEST_F(ShopsTest, ThePouchLevelRuleAtItsEnds) {
  struct Row {
    int32_t potionMax, lv;
    bool raised;
  };
  // The level needed is 4 x (size - 2): a pouch of 3 asks for 4 and a pouch of 14 for 48. Each
  // pair stands on the gate and one level below it.
  for (const Row r : {Row{3, 4, true}, Row{3, 3, false}, Row{14, 48, true}, Row{14, 47, false}}) {
    // Refilled for each row, since a successful raise is charged and a refusal must come from the
    // level alone.
    common().GOLD = 1'000'000'000;
    common().POTION_MAX = r.potionMax;
    slot().LV = r.lv;
    town().NPCPotionMaxPurchase();
    EXPECT_EQ(common().POTION_MAX, r.raised ? r.potionMax + 1 : r.potionMax)
        << r.potionMax << " at " << r.lv;
  }
}

// ---- exchange and the material purchase -----------------------------------------------------

TEST_F(ShopsTest, TheLastRubyExchangesAndTheNextIsRefused) {
  slot().LV = 30;
  common().GEMSTONE = 1;
  town().TogglePanelNPCExchange(true);
  EXPECT_EQ(Label("lblNPCExchangeGoldAmount"), "183,750");  // 2,625 x (80 - 10)
  harness->Tap("Sprite NPC Exchange OK");
  EXPECT_EQ(common().GEMSTONE, 0);
  EXPECT_EQ(common().GOLD, 183750);
  EXPECT_EQ(Toast(), Text("TogglePanelToast_SuccessfulTransaction"));
  EXPECT_TRUE(Played("sfx_gold_earn"));
  // No time passes between the two taps, so the refusal has to replace the success toast that may
  // still be showing.
  harness->Tap("Sprite NPC Exchange OK");
  EXPECT_EQ(common().GOLD, 183750);
  EXPECT_EQ(Toast(), Text("TogglePanelToast_NotEnoughRuby"));
}

TEST_F(ShopsTest, TheMaterialPurchaseAlwaysAddsTheFourthKind) {
  // Exactly the price; one ruby less is refused in the refusal table.
  common().GEMSTONE = 20;
  town().TogglePanelNPCSynthesis(true);
  harness->Tap("Sprite NPC Synthesis MatBuy");
  // The hundred pieces land at index 3 and the other kinds stay untouched.
  EXPECT_EQ(common().Material, (std::vector<int32_t>{0, 0, 0, 100, 0, 0}));
  EXPECT_EQ(common().GEMSTONE, 0);
  EXPECT_EQ(Label("lblNPCChangeMaterial[3]"), "100");
  EXPECT_TRUE(Played("sfx_upgrade_success"));
}

// ---- synthesis ------------------------------------------------------------------------------

TEST_F(ShopsTest, TheMaterialChainAtItsEdges) {
  using M = std::vector<int32_t>;
  // Button numbers start at 1 and the vector at 0, so "Sprite Change 5" turns index 4 into index
  // 5.
  struct Row {
    const char* button;
    M before, after;
  };
  // Ten of a kind become one of the next, and one of the next comes back as five. The ten-fold
  // buttons do this ten times or not at all: with 3 and 10 held, the reverse adds 50 and leaves 53
  // and 0, while 99 pieces are refused instead of partly changed.
  const Row rows[] = {
      {"Sprite Change 5", {0, 0, 0, 0, 10, 0}, {0, 0, 0, 0, 0, 1}},  // up to the top kind
      {"Sprite Reverse 1", {0, 1, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}},
      {"Sprite Change 3", {0, 0, 99, 0, 0, 0}, {0, 0, 89, 1, 0, 0}},
      {"Sprite Change Ten 3", {0, 0, 99, 0, 0, 0}, {0, 0, 99, 0, 0, 0}},  // refused
      {"Sprite Change Ten 1", {100, 0, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0}},
      {"Sprite Reverse Ten 5", {0, 0, 0, 0, 3, 10}, {0, 0, 0, 0, 53, 0}},
      {"Sprite Reverse Ten 2", {0, 0, 9, 0, 0, 0}, {0, 0, 9, 0, 0, 0}},  // refused
  };
  for (const Row& r : rows) {
    common().Material = r.before;
    town().TogglePanelNPCSynthesis(true);  // opening shows the counts
    harness->Tap(r.button);
    EXPECT_EQ(common().Material, r.after) << r.button;
    // The labels are compared after refused rows too, so they must show the counts that were kept.
    for (size_t k = 0; k < 6; ++k)
      EXPECT_EQ(Label(Format("lblNPCChangeMaterial[{0}]", k)), Format("{0:N0}", r.after[k]))
          << r.button << " " << k;
  }
}

// ---- wheel ----------------------------------------------------------------------------------

class WheelTest : public ShopsTest {
 protected:
  // Three stretches of 12 steps and one of 6, each slower than the last: 0.48 + 0.72 + 1.08 + 0.72
  // = 3.00 s. With six cells, 12 steps pass over the row twice.
  static constexpr double kLaps = 12 * 0.04 + 12 * 0.06 + 12 * 0.09 + 6 * 0.12;
  // From the commit to the prize: the laps, the walk to the prize, seven blinks.
  static double Duration(int32_t finalIdx) { return kLaps + (finalIdx + 1) * 0.2 + 7 * 0.2; }

  // The grade of the item the last draw put into the bag.
  int32_t NewItemGrade() { return slot().lstEquipInvenR.back().Class; }
  // The required level of the newest item. It relies on the draw adding at the end of the list and
  // must not be called with an empty bag.
  int32_t NewItemLevel() { return slot().lstEquipInvenR.back().Extra; }
  // Gives -1 when no cell is lit, as in the dark half of a blink. Were several lit, the highest
  // index would be returned.
  int32_t Lit() {
    int32_t lit = -1;
    for (int32_t i = 0; i < 6; ++i)
      if (Visible(Format("goCellHighlight[{0}]", i))) lit = i;
    return lit;
  }
};

TEST_F(WheelTest, TheDrawMapsOntoGradesAndNeverFallsBelowTheMinimum) {
  struct Row {
    int32_t draw, min, cell;
  };
  // Both ends of each band: 0 to 64 is cell 0, 65 to 79 cell 1, 80 to 90 cell 2, 91 to 95 cell 3,
  // 96 to 98 cell 4, 99 and 100 cell 5. The last row of cases adds a minimum: 12 with minimum 3 is
  // lifted to 3, while 99 with minimum 2 stays at 5.
  const Row rows[] = {{0, 0, 0},  {64, 0, 0}, {65, 0, 1}, {79, 0, 1}, {80, 0, 2}, {90, 0, 2},
                      {91, 0, 3}, {95, 0, 3}, {96, 0, 4}, {98, 0, 4}, {99, 0, 5}, {100, 0, 5},
                      {12, 3, 3}, {90, 2, 2}, {99, 2, 5}, {0, 5, 5},  {70, 1, 1}};
  town().TogglePanelNPCWheel(true);
  for (const Row& r : rows) {
    common().GEAR_TICKET = {1, 1, 1, 1, 1, 1};
    // The first scripted number is the draw and the second is the random part of the item's level,
    // so their order matters.
    world().random().Script({static_cast<double>(r.draw), 3});
    town().NPCWheelCommit(r.min, true);
    // Stops the test at once, because waiting and reading the bag would mean nothing if no draw
    // had begun.
    ASSERT_TRUE(town().wheelRunning());
    harness->Wait(Duration(r.cell) + 0.1);
    EXPECT_FALSE(town().wheelRunning()) << r.draw << " min " << r.min;
    EXPECT_EQ(Lit(), r.cell) << r.draw << " min " << r.min;
    // The grade is checked as at least that of the lit cell, not as equal to it.
    EXPECT_GE(NewItemGrade(), r.cell) << r.draw << " min " << r.min;
    EXPECT_EQ(common().GEAR_TICKET[static_cast<size_t>(r.min)], 0);
  }
}

TEST_F(WheelTest, TheLightRunsFourLapsThenWalksToThePrizeAndBlinks) {
  // Frames of 1/60 s after the commit, and the cell lit then (-1: none), for a prize in cell 3.
  struct Row {
    // Frames are counted from the commit, not from the row before, and must rise from row to row.
    int32_t frame, lit;
  };
  // Each frame falls inside a step, away from its edges. Frame 41 is 0.683 s; less the 0.48 s of
  // the first stretch that leaves 0.203 s, or three full steps of 0.06 s, so cell 3 is lit.
  const Row rows[] = {
      {1, 0},    {18, 1},             // first lap, 0.04 s a step
      {41, 3},   {69, 5},             // second lap, 0.06 s
      {134, 5},                       // third lap, 0.09 s
      {155, 2},  {176, 5},            // the last six steps, 0.12 s
      {186, 0},  {210, 2}, {222, 3},  // to the prize, 0.2 s a cell
      {231, -1}, {237, 3}, {309, 3},  // seven blinks of 0.1 s off, 0.1 s on
  };
  common().GEAR_TICKET = {1, 0, 0, 0, 0, 0};
  town().TogglePanelNPCWheel(true);
  // The panel gets time to open before the clips are cleared, so the click count at the end starts
  // from the run itself.
  harness->Wait(1.1);
  audio().Clear();
  world().random().Script({91, 3});
  town().NPCWheelCommit(0, true);
  int32_t done = 0;
  for (const Row& r : rows) {
    harness->Frames(r.frame - done);
    done = r.frame;
    EXPECT_EQ(Lit(), r.lit) << "frame " << r.frame;
    EXPECT_TRUE(town().wheelRunning()) << "frame " << r.frame;
  }
  // 315 frames are 5.25 s, just past the end of the last blink.
  harness->Frames(315 - done);  // 5.2 s in all
  EXPECT_FALSE(town().wheelRunning());
  EXPECT_TRUE(Tappable("Sprite NPC Wheel Cancel"));
  // Every step of the light clicks; the blinks are silent.
  const auto clips = Clips();
  // 42 steps in the laps and 4 to reach cell 3 give 46 clicks; a sound on the blinks would push
  // the count higher.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "sfx_button_light"), 12 * 3 + 6 + 4);
}

TEST_F(WheelTest, TheButtonsRestWhileTheLightRunsAndWakeAtItsEnd) {
  slot().LV = 40;
  common().GEAR_TICKET = {0, 0, 2, 0, 0, 0};
  common().GEMSTONE = 100;
  town().TogglePanelNPCWheel(true);
  EXPECT_EQ(Label("lblNPCWheelTicket[2]"), "Owned: 2");
  EXPECT_TRUE(Tappable("Sprite Ticket Use 3"));
  EXPECT_FALSE(Tappable("Sprite Ticket Use 1"));

  world().random().Script({10, 17});  // a common draw lifted to rare; r = 17
  harness->Tap("Sprite Ticket Use 3");
  EXPECT_EQ(common().GEAR_TICKET[2], 1);  // taken before the light runs
  // The record already holds 1, but the label is not redrawn until the light stops.
  EXPECT_EQ(Label("lblNPCWheelTicket[2]"), "Owned: 2");
  const std::vector<std::string> buttons = {"Sprite Ticket Use 3", "Sprite NPC Wheel Cancel",
                                            "Sprite NPC Wheel Ruby Pick 1",
                                            "Sprite NPC Wheel Ruby Pick 2"};
  const size_t bag = BagCount();
  // The draw of 10 is lifted to cell 2, so the run lasts 3.0 + 0.6 + 1.4 = 5.0 s. This stops 0.1 s
  // short of it, and the next wait steps over the end.
  harness->Wait(Duration(2) - 0.1);
  EXPECT_TRUE(town().wheelRunning());
  for (const std::string& b : buttons) EXPECT_FALSE(Tappable(b)) << b;
  // The prize reaches the bag at the end of the run, although the ticket is already spent.
  EXPECT_EQ(BagCount(), bag);

  harness->Wait(0.2);
  EXPECT_FALSE(town().wheelRunning());
  for (const std::string& b : buttons) EXPECT_TRUE(Tappable(b)) << b;
  EXPECT_EQ(Label("lblNPCWheelTicket[2]"), "Owned: 1");
  EXPECT_EQ(BagCount(), bag + 1);
  // Character level, plus the scripted 17, plus the 5 that a ticket draw adds over a ruby draw.
  EXPECT_EQ(NewItemLevel(), 40 + 17 + 5);
  EXPECT_TRUE(Played("sfx_upgrade_success"));

  // The rubies pay before the light too, and the last ticket turns its button off.
  harness->Tap("Sprite NPC Wheel Ruby Pick 2");
  EXPECT_EQ(common().GEMSTONE, 50);
  // This draw and the next are not scripted, so the wait covers the longest run, the one that ends
  // in cell 5.
  harness->Wait(Duration(5));
  harness->Tap("Sprite Ticket Use 3");
  harness->Wait(Duration(5));
  EXPECT_FALSE(Tappable("Sprite Ticket Use 3"));
  EXPECT_EQ(BagCount(), bag + 3);
}

TEST_F(WheelTest, TheRequiredLevelIsCappedAt99) {
  struct Row {
    int32_t lv, r;
    bool ticket;
    int32_t reqLv;
  };
  // The level is that of the character plus r, plus 5 for a ticket, held at 99. So 80 + 14 gives
  // 94 by ruby and exactly 99 by ticket, and 95 + 17 + 5 = 117 is cut to 99. A character above 99
  // still gets 99.
  const Row rows[] = {{10, 3, false, 13}, {10, 3, true, 18},  {80, 14, false, 94},
                      {80, 14, true, 99}, {95, 17, true, 99}, {120, 3, false, 99}};
  common().GEMSTONE = 1000;
  town().TogglePanelNPCWheel(true);
  for (const Row& row : rows) {
    slot().LV = row.lv;
    common().GEAR_TICKET = {1, 0, 0, 0, 0, 0};
    world().random().Script({0, static_cast<double>(row.r)});
    if (row.ticket)
      town().NPCWheelCommit(0, true);
    else
      town().NPCWheelCommitRuby(1, 0);
    // The draw of 0 stays in cell 0 with this ticket, while the ruby draw is timed for cell 1, so
    // its light walks one step further.
    harness->Wait(Duration(row.ticket ? 0 : 1) + 0.1);
    EXPECT_EQ(NewItemLevel(), row.reqLv) << row.lv << " +" << row.r << " " << row.ticket;
  }
}

// ---- panels ---------------------------------------------------------------------------------

TEST_F(ShopsTest, EveryButtonOfTheShopPanelsHasATap) {
  std::vector<std::string> unclaimed;
  // Held in a std::function so that the lambda can call itself for the children.
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    // OnClick runs the action as well as reporting whether the name is known, so the walk really
    // presses each button, with the purse left empty by SetUp.
    if (o.GetComponent<Button>() && !town().OnClick(o.name())) unclaimed.push_back(o.name());
    for (size_t i = 0; i < o.childCount(); ++i) walk(o.child(i));
  };
  for (const char* panel : {"panelNPCArtisan", "panelNPCPotion", "panelNPCWheel",
                            "panelNPCSynthesis", "panelNPCExchange"})
    walk(*scene().Find(panel));
  // The message is built only on failure, so front() is not reached while the list is empty.
  EXPECT_TRUE(unclaimed.empty()) << unclaimed.front();
}

TEST_F(ShopsTest, EveryShopPanelLocksTheFieldAndItsCancelSlidesItAway) {
  struct Row {
    void (TownPart::*toggle)(bool);
    const char* panel;
    const char* cancel;
  };
  const Row rows[] = {
      {&TownPart::TogglePanelNPCArtisan, "panelNPCArtisan", "Sprite NPC Artisan Cancel"},
      {&TownPart::TogglePanelNPCPotion, "panelNPCPotion", "Sprite NPC Potion Cancel"},
      {&TownPart::TogglePanelNPCWheel, "panelNPCWheel", "Sprite NPC Wheel Cancel"},
      {&TownPart::TogglePanelNPCSynthesis, "panelNPCSynthesis", "Sprite NPC Synthesis Cancel"},
      {&TownPart::TogglePanelNPCExchange, "panelNPCExchange", "Sprite NPC Exchange Cancel"},
  };
  for (const Row& r : rows) {
    (town().*r.toggle)(true);
    harness->Wait(1.1);
    EXPECT_TRUE(Visible(r.panel)) << r.panel;
    EXPECT_FALSE(statics().CharacterMayMove()) << r.panel;
    EXPECT_TRUE(ui->IsPanelOn) << r.panel;
    EXPECT_FALSE(Visible("Movement")) << r.panel;
    EXPECT_TRUE(Visible("panelShadow")) << r.panel;
    // The shadow must lie directly beneath the open panel: deep enough not to cover it, yet above
    // whatever has a lower depth.
    EXPECT_EQ(scene().Find("panelShadow")->GetComponent<Panel>()->depth,
              scene().Find(r.panel)->GetComponent<Panel>()->depth - 1)
        << r.panel;
    harness->Tap(r.cancel);
    EXPECT_TRUE(Visible(r.panel)) << r.panel;  // still sliding
    // Movement and the panel flag are checked after the slide has ended, not at the tap.
    harness->Wait(0.6);
    EXPECT_FALSE(Visible(r.panel)) << r.panel;
    EXPECT_TRUE(statics().CharacterMayMove()) << r.panel;
    EXPECT_FALSE(ui->IsPanelOn) << r.panel;
    EXPECT_TRUE(Visible("Movement")) << r.panel;
  }
  EXPECT_TRUE(Played("voice_no_problem"));  // the wheel's farewell
}

}  // namespace
}  // namespace mk::playtest
