// TownPart: the artisan, the potion seller, the wheel, synthesis and exchange.
#include <algorithm>

#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/record_rules.h"
#include "records/sound_tags.h"
#include "stage/play/play_statics.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_frame.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"
#include "town/town_part.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
using VOICE = VOICE_TAG;

// Sells upgrades, potions, gear draws, materials and gold through five town panels. BindShops must
// run first, since the other methods use the widget pointers it stores. A tap listed in ShopTaps
// reaches a purchase method, which tests its conditions, then either refuses with a toast or
// spends through ui.rules() and goes on to redraw or report. Closing takes two stages: a DO method
// starts the slide, and the slide's hideOperation calls the matching Toggle method with false. The
// wheel alone spans several frames, with wheelRunning_ holding off a second draw.
constexpr int32_t kCells = 6;
constexpr float kToastSeconds = 1.5f;

// Static labels of the five panels, each named after its field.
constexpr std::string_view kStaticLabels[] = {"lblNPCArtisanName",    "lblNPCArtisanNote",
                                              "lblNPCArtisanNoteII",  "lblNPCArtisanAvailableClass",
                                              "lblNPCArtisanButton1", "lblNPCArtisanButton2",
                                              "lblNPCPotionName",     "lblNPCPotionNote",
                                              "lblNPCPotionNoteII",   "lblNPCPotionCarried",
                                              "lblNPCPotionButton1",  "lblNPCPotionButton2",
                                              "lblNPCPotionButton3",  "lblNPCWheelName",
                                              "lblNPCWheelNote",      "lblNPCWheelTicket1",
                                              "lblNPCWheelTicket2",   "lblNPCWheelTicket3",
                                              "lblNPCWheelTicket4",   "lblNPCWheelTicket5",
                                              "lblNPCWheelTicket6",   "lblNPCWheelButton2",
                                              "lblNPCWheelButton3",   "lblNPCSynthesisName",
                                              "lblNPCSynthesisNote",  "lblNPCSynthesisNoteII",
                                              "lblNPCSynthesisOK",    "lblNPCSynthesisMatBuy",
                                              "lblNPCExchangeName",   "lblNPCExchangeNote",
                                              "lblNPCExchangeRate",   "lblNPCExchangeButton1",
                                              "lblNPCExchangeButton2"};

// An index outside the list reads as 0, so a record with a shorter list looks as if it held none
// of the missing kinds. With four entries, index 5 and index -1 both give 0, and callers need no
// size check of their own.
int32_t CountAt(const std::vector<int32_t>& list, int32_t idx) {
  return idx >= 0 && static_cast<size_t>(idx) < list.size() ? list[static_cast<size_t>(idx)] : 0;
}

// The wheel's draw: 0..100 mapped onto the grades, rarer toward the top.
int32_t WheelGradeOf(int32_t a) {
  // Of the 101 values, 65 give grade 0, 15 give grade 1, 11 give grade 2, 5 give grade 3, 3 give
  // grade 4 (96 to 98) and 2 give grade 5 (99 and 100). The tests must stay in rising order,
  // because each relies on the earlier ones having failed: 80 fails the first two and lands in
  // grade 2.
  if (a < 65) return 0;
  if (a < 80) return 1;
  if (a < 91) return 2;
  if (a < 96) return 3;
  if (a <= 98) return 4;
  return 5;
}

}  // namespace

// ---- binding --------------------------------------------------------------------------------

void TownPart::BindShops(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  panelNPCArtisan = &bind.Object("panelNPCArtisan");
  lblNPCArtisanClass = &bind.Bind<Label>("lblNPCArtisanClass");
  lblNPCArtisanPrice = &bind.Bind<Label>("lblNPCArtisanPrice");
  lblNPCArtisanUpgradeLimit = &bind.Bind<Label>("lblNPCArtisanUpgradeLimit");
  btnNPCArtisanUpgrade = &bind.Bind<Button>("Sprite NPC Artisan Upgrade");

  panelNPCPotion = &bind.Object("panelNPCPotion");
  lblNPCPotionAmount = &bind.Bind<Label>("lblNPCPotionAmount");
  lblNPCPotionPrice = &bind.Bind<Label>("lblNPCPotionPrice");
  lblNPCPotionMaxPrice = &bind.Bind<Label>("lblNPCPotionMaxPrice");
  btnNPCPotionMax = &bind.Bind<Button>("Sprite NPC Potion Max");
  // This label may be missing from the scene, so unlike the other pointers stored here it can be
  // null, and LoadNPCPotionUI tests it before writing.
  lblBattlePotion = bind.TryBind<Label>("lblBattlePotion");

  panelNPCWheel = &bind.Object("panelNPCWheel");
  for (size_t i = 0; i < kCells; ++i) {
    lblNPCWheelTicket[i] = &bind.Bind<Label>(Format("lblNPCWheelTicket[{0}]", i));
    // Labels are numbered from 0 and the button objects from 1, so cell 0 belongs to "Sprite
    // Ticket Use 1". ShopTaps takes the 1 off again before it calls NPCWheelCommit.
    btnWheelClass[i] = &bind.Bind<Button>(Format("Sprite Ticket Use {0}", i + 1));
    goCellHighlight[i] = &bind.Object(Format("goCellHighlight[{0}]", i));
    lblNPCWheelCell[i] = &bind.Bind<Label>(Format("lblNPCWheelCell[{0}]", i));
    // Every ticket button reads the same.
    lang.AddLabel("lblNPCWheelButton1", bind.Bind<Label>(Format("lblNPCWheelUse[{0}]", i)));
  }
  for (size_t i = 0; i < lblNPCWheelRubyMin.size(); ++i)
    lblNPCWheelRubyMin[i] = &bind.Bind<Label>(Format("lblNPCWheelRubyMin[{0}]", i));
  btnNPCWheelQuit = &bind.Bind<Button>("Sprite NPC Wheel Cancel");
  btnNPCWheelRuby1 = &bind.Bind<Button>("Sprite NPC Wheel Ruby Pick 1");
  btnNPCWheelRuby2 = &bind.Bind<Button>("Sprite NPC Wheel Ruby Pick 2");

  panelNPCSynthesis = &bind.Object("panelNPCSynthesis");
  for (size_t i = 0; i < lblNPCChangeMaterial.size(); ++i)
    lblNPCChangeMaterial[i] = &bind.Bind<Label>(Format("lblNPCChangeMaterial[{0}]", i));

  panelNPCExchange = &bind.Object("panelNPCExchange");
  lblNPCExchangeGoldAmount = &bind.Bind<Label>("lblNPCExchangeGoldAmount");

  // Pairs each panel with the method that hides it. A new shop panel needs a row here, or its
  // slide would have no hideOperation from this part.
  const std::pair<SceneObject*, void (TownPart::*)(bool)> slides[] = {
      {panelNPCArtisan, &TownPart::TogglePanelNPCArtisan},
      {panelNPCPotion, &TownPart::TogglePanelNPCPotion},
      {panelNPCWheel, &TownPart::TogglePanelNPCWheel},
      {panelNPCSynthesis, &TownPart::TogglePanelNPCSynthesis},
      {panelNPCExchange, &TownPart::TogglePanelNPCExchange}};
  for (const auto& [panel, toggle] : slides) {
    DtMove* move = panel->GetComponent<DtMove>();
    // SlideShopPanelOut uses the DtMove component without a null test, so a layout that lacks one
    // has to fail here, at binding, and not at the first close.
    if (!move) throw LayoutError(kLayout, panel->name(), "has no slide");
    // The member pointer is captured by value, so the lambda does not depend on the local table.
    // It does keep this, so the part has to live as long as the slide can call back.
    move->hideOperation = [this, toggle] { (this->*toggle)(false); };
  }

  // Here the widget's name is also its text key. The ticket buttons above differ: six labels share
  // the one key lblNPCWheelButton1.
  for (std::string_view field : kStaticLabels)
    lang.AddLabel(std::string(field), bind.Bind<Label>(field));
}

// ---- taps -----------------------------------------------------------------------------------

std::span<const Tap<TownPart>> TownPart::ShopTaps() {
  // Rows with kOwnSound leave the sound to the handler, because ConvertMaterial and MatBuy play a
  // success effect or a refusal voice depending on the outcome. Giving such a row a fixed sound
  // would play it on top of either one.
  static constexpr Tap<TownPart> kTaps[] = {
      {"Sprite NPC Artisan Upgrade", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.NPCArtisanUpgrade(); }},
      {"Sprite NPC Artisan Cancel", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelNPCArtisanDO(); }},
      {"Sprite NPC Potion Purchase", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.NPCPotionPurchase(); }},
      {"Sprite NPC Potion Max", SFX::BUTTON_NORMAL, [](TownPart& t) { t.NPCPotionMaxPurchase(); }},
      {"Sprite NPC Potion Cancel", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelNPCPotionDO(); }},
      {"Sprite NPC Wheel Ruby Pick 1", SFX::BUTTON_HAMMER,
       [](TownPart& t) { t.NPCWheelCommitRuby(1, 0); }},
      {"Sprite NPC Wheel Ruby Pick 2", SFX::BUTTON_HAMMER,
       [](TownPart& t) { t.NPCWheelCommitRuby(2, 1); }},
      {"Sprite NPC Wheel Cancel", TapSound::Voice(VOICE::NO_PROBLEM),
       [](TownPart& t) { t.TogglePanelNPCWheelDO(); }},
      {"Sprite NPC Synthesis MatBuy", kOwnSound, [](TownPart& t) { t.MatBuy(); }},
      {"Sprite NPC Synthesis Cancel", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelNPCSynthesisDO(); }},
      {"Sprite NPC Exchange OK", SFX::BUTTON_NORMAL, [](TownPart& t) { t.ExchangeCommit(); }},
      {"Sprite NPC Exchange Cancel", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelNPCExchangeDO(); }},
      // Numbered families: the operation gets N - 1.
      {Numbered("Sprite Change ", 1, 5), kOwnSound,
       [](TownPart& t, int32_t n) { t.MaterialChange(n - 1); }},
      {Numbered("Sprite Reverse ", 1, 5), kOwnSound,
       [](TownPart& t, int32_t n) { t.MaterialChangeReverse(n - 1); }},
      {Numbered("Sprite Change Ten ", 1, 5), kOwnSound,
       [](TownPart& t, int32_t n) { t.MaterialChangeTen(n - 1); }},
      {Numbered("Sprite Reverse Ten ", 1, 5), kOwnSound,
       [](TownPart& t, int32_t n) { t.MaterialChangeReverseTen(n - 1); }},
      {Numbered("Sprite Ticket Use ", 1, 6), SFX::BUTTON_HAMMER,
       [](TownPart& t, int32_t n) { t.NPCWheelCommit(n - 1, true); }},
  };
  // The table is static, so the returned span stays valid after the call.
  return kTaps;
}

// ---- shared ---------------------------------------------------------------------------------

void TownPart::ToggleShopPanel(SceneObject* panel, bool flag) {
  // The shadow goes right below the panel, at whatever depth the layout gives it.
  const Panel* depth = panel->GetComponent<Panel>();
  // A panel without a Panel component counts as depth 0.
  ToggleHoldingPanel(*panel, flag, depth ? depth->depth : 0);
}

// Starts the close and leaves the hiding to hideOperation. An inactive panel takes the
// ShutdownComplete branch, as there is no visible slide to play.
void TownPart::SlideShopPanelOut(SceneObject* panel) {
  ui.frame().EnableJoystick(true);
  DtMove* move = panel->GetComponent<DtMove>();
  if (panel->activeInHierarchy())
    move->Shutdown();
  else
    move->ShutdownComplete();
  ui.frame().FadeShadowOut();
}

// Takes finished text, not a key, so a caller can fill in a number first, as NPCPotionMaxPurchase
// does with the needed level.
void TownPart::ShopToast(const std::string& localized) {
  ui.frame().TogglePanelToast(true, localized, kToastSeconds);
}

// Returns void so that a purchase method can write "return ShopRefuse(...)" and leave before
// anything is spent.
void TownPart::ShopRefuse(VOICE_TAG voice, std::string_view key) {
  ScenePlaySFX::Of(scene()).Play_VOICE(voice);
  ShopToast(LocalizationHelper::Localize(world(), key));
}

// ---- artisan --------------------------------------------------------------------------------

void TownPart::TogglePanelNPCArtisan(bool flag) {
  // The texts are loaded before the panel is shown, so it opens with current prices. Closing needs
  // no load.
  if (flag) LoadNPCArtisanUI();
  ToggleShopPanel(panelNPCArtisan, flag);
}

void TownPart::TogglePanelNPCArtisanDO() { SlideShopPanelOut(panelNPCArtisan); }

void TownPart::LoadNPCArtisanUI() {
  World& w = world();
  const int32_t artisanLv = w.Get<QmkCommon>().ARTISAN_LV;
  lblNPCArtisanClass->SetText(
      LocalizationHelper::Localize(w, Format("lblGuideGearClass[{0}]", artisanLv)));
  // Levels 0 to 4 can still be raised and 5 is the top, the same limit NPCArtisanUpgrade tests as
  // >= 5. The early return also skips the price and level lines, which have no next step to
  // describe.
  if (artisanLv > 4) {
    lblNPCArtisanPrice->SetText("MAX");
    btnNPCArtisanUpgrade->SetState(false);
    lblNPCArtisanUpgradeLimit->SetText("");
    return;
  }
  lblNPCArtisanPrice->SetText(Format("{0:N0}", Balance::GetGold_ArtisanUpgrade(w)));
  // The needed character level rises by 5 with each artisan level: artisan level 0 asks for 5,
  // level 2 for 15 and level 4 for 25.
  const int32_t needLv = WrapAdd(artisanLv * 5, 5);
  const bool levelOk = w.Get<QmkSlot>().LV >= needLv;
  btnNPCArtisanUpgrade->SetState(levelOk);
  lblNPCArtisanUpgradeLimit->SetText(
      levelOk ? std::string()
              : Format(LocalizationHelper::Localize(w, "lblNPCArtisanUpgradeLimit"), needLv));
}

void TownPart::NPCArtisanUpgrade() {
  World& w = world();
  QmkCommon& common = w.Get<QmkCommon>();
  const int64_t price = Balance::GetGold_ArtisanUpgrade(w);
  // Gold is tested before the maximum, so at level 5 a player short of gold gets the gold message
  // and not the maximum one.
  if (common.GOLD < price)
    return ShopRefuse(VOICE::NOT_ENOUGH_GOLD_F, "TogglePanelToast_NotEnoughGold");
  if (common.ARTISAN_LV >= 5) return ShopRefuse(VOICE::NEGATIVE_F, "TogglePanelToast_UpgradeMax");
  // The price was read before ARTISAN_LV changes, so this step is paid at the price shown for it.
  // The redraw after the increment then fetches the figures for the next step.
  ui.rules().AddGold(-price);
  common.ARTISAN_LV += 1;
  LoadNPCArtisanUI();
}

// ---- potion seller --------------------------------------------------------------------------

void TownPart::TogglePanelNPCPotion(bool flag) {
  if (flag) LoadNPCPotionUI();
  ToggleShopPanel(panelNPCPotion, flag);
}

void TownPart::TogglePanelNPCPotionDO() { SlideShopPanelOut(panelNPCPotion); }

void TownPart::LoadNPCPotionUI() {
  World& w = world();
  const QmkCommon& common = w.Get<QmkCommon>();
  lblNPCPotionAmount->SetText(Format("{0}/{1}", common.POTION, common.POTION_MAX));
  if (lblBattlePotion) lblBattlePotion->SetText(Format("{0}", common.POTION));
  // 15 is the highest cap. NPCPotionMaxPurchase tests the same limit as >= 15, so the two have to
  // change together.
  const bool full = common.POTION_MAX > 14;
  lblNPCPotionMaxPrice->SetText(full ? std::string("MAX")
                                     : Format("{0:N0}", Balance::GetGold_PotionMaxUpgrade(w)));
  btnNPCPotionMax->SetState(!full);
  lblNPCPotionPrice->SetText(Format("{0:N0}", Balance::GetGold_Potion(w)));
}

void TownPart::NPCPotionPurchase() {
  World& w = world();
  const QmkCommon& common = w.Get<QmkCommon>();
  const int64_t price = Balance::GetGold_Potion(w);
  if (common.GOLD < price)
    return ShopRefuse(VOICE::NOT_ENOUGH_GOLD_F, "TogglePanelToast_NotEnoughGold");
  // Using >= also refuses a record that already carries more potions than its cap.
  if (common.POTION >= common.POTION_MAX)
    return ShopRefuse(VOICE::NEGATIVE_F, "TogglePanelToast_Maximum_Amount");
  ui.rules().AddGold(-price);
  ui.rules().AddPotion(1);
  LoadNPCPotionUI();
}

void TownPart::NPCPotionMaxPurchase() {
  World& w = world();
  QmkCommon& common = w.Get<QmkCommon>();
  const int64_t price = Balance::GetGold_PotionMaxUpgrade(w);
  if (common.GOLD < price)
    return ShopRefuse(VOICE::NOT_ENOUGH_GOLD_F, "TogglePanelToast_NotEnoughGold");
  // Each extra slot asks for four more character levels: a cap of 5 needs level 5 * 4 - 8 = 12,
  // and a cap of 14 needs level 48.
  const int32_t needLv = WrapAdd(common.POTION_MAX * 4, -8);
  if (w.Get<QmkSlot>().LV < needLv) {
    // ShopRefuse can only show a text as it is localized. This one has the level filled in, so the
    // voice and the toast are issued separately.
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::IMPOSSIBLE_F);
    return ShopToast(
        Format(LocalizationHelper::Localize(w, "TogglePanelToast_Requirs_At_Least"), needLv));
  }
  // At the top cap the level test above still comes first and asks for 15 * 4 - 8 = 52, so a
  // player below that level gets the level message instead of this one.
  if (common.POTION_MAX >= 15)
    return ShopRefuse(VOICE::IMPOSSIBLE_F, "TogglePanelToast_UpgradeMax");
  ui.rules().AddGold(-price);
  common.POTION_MAX += 1;
  LoadNPCPotionUI();
}

// ---- wheel ----------------------------------------------------------------------------------

void TownPart::TogglePanelNPCWheel(bool flag) {
  if (flag) {
    World& w = world();
    for (size_t i = 0; i < kCells; ++i) {
      lblNPCWheelCell[i]->SetText(
          LocalizationHelper::Localize(w, Format("lblGuideGearClass[{0}]", i)));
      // The last result stays lit only while its light runs.
      if (!wheelRunning_) goCellHighlight[i]->SetActive(false);
    }
    const std::string atLeast = LocalizationHelper::Localize(w, "lblNPCWheelAtLeast");
    // Ruby pick i promises at least grade i + 1. These texts have to agree with the minimums 1 and
    // 2 that ShopTaps passes to NPCWheelCommitRuby.
    for (size_t i = 0; i < lblNPCWheelRubyMin.size(); ++i)
      lblNPCWheelRubyMin[i]->SetText(Format(
          atLeast, LocalizationHelper::Localize(w, Format("lblGuideGearClass[{0}]", i + 1))));
    NPCWheelLoad();
  }
  ToggleShopPanel(panelNPCWheel, flag);
}

void TownPart::TogglePanelNPCWheelDO() { SlideShopPanelOut(panelNPCWheel); }

// Sets each ticket button from the count held, so a kind with none left is off. HustleOnCells
// calls this after a draw, which is how the buttons that NPCWheelCommit switched off come back,
// but just for the kinds still owned.
void TownPart::NPCWheelLoad() {
  World& w = world();
  const std::vector<int32_t>& tickets = w.Get<QmkCommon>().GEAR_TICKET;
  const std::string owned = LocalizationHelper::Localize(w, "lblNPCWheelTicket");
  for (size_t i = 0; i < kCells; ++i) {
    const int32_t n = CountAt(tickets, static_cast<int32_t>(i));
    lblNPCWheelTicket[i]->SetText(Format(owned, n));
    btnWheelClass[i]->SetState(n > 0);
  }
}

void TownPart::NPCWheelCommitRuby(int32_t min, int32_t isFirst) {
  // Paying while a draw runs would buy nothing: the draw below would not start.
  if (wheelRunning_) return;
  // NPCWheelCommit makes the same test, but by then the rubies would be spent, so a full inventory
  // has to be caught before paying.
  if (ui.inventory().IsInventoryFull())
    return ShopToast(LocalizationHelper::Localize(world(), "TogglePanelToast_FullInventory"));
  // The two rows in ShopTaps pass isFirst as 0 or 1: 0 costs 30 rubies with a minimum grade of 1,
  // and 1 costs 30 + 20 = 50 with a minimum grade of 2.
  const int32_t price = 30 + 20 * isFirst;
  if (world().Get<QmkCommon>().GEMSTONE < price)
    return ShopRefuse(VOICE::NOT_ENOUGH_RUBY, "TogglePanelToast_NotEnoughRuby");
  ui.rules().AddRuby(-price);
  NPCWheelCommit(min, false);
}

// min has two roles: it is the lowest grade the draw can give and, with useTicket, also the kind
// of ticket that pays for it. Ruby draws come in already paid and pass false.
void TownPart::NPCWheelCommit(int32_t min, bool useTicket) {
  // One draw at a time; the buttons are off while it runs, so this only guards direct calls.
  if (wheelRunning_ || min < 0 || min >= kCells) return;
  World& w = world();
  if (ui.inventory().IsInventoryFull())
    return ShopToast(LocalizationHelper::Localize(w, "TogglePanelToast_FullInventory"));
  if (useTicket) {
    // A kind with no ticket left has its button off; never take one that is not there.
    if (CountAt(w.Get<QmkCommon>().GEAR_TICKET, min) <= 0) return;
    ui.rules().AddGearTicket(-1, min);
  }
  // Everything switched off here is switched on again at the end of HustleOnCells: the ticket
  // buttons through NPCWheelLoad, the other three by name. A button added to one place needs its
  // counterpart in the other.
  for (Button* b : btnWheelClass) b->SetState(false);
  btnNPCWheelQuit->SetState(false);
  btnNPCWheelRuby1->SetState(false);
  btnNPCWheelRuby2->SetState(false);

  // The result is settled before the light moves, and the animation merely shows it. With min 2, a
  // draw of 40 maps to grade 0 and is raised to 2, while a draw of 99 stays at grade 5.
  const int32_t grade = WheelGradeOf(w.random().RandInt(0, 101));
  // Set before the sequence starts, so a second commit meets the guard from this point on.
  wheelRunning_ = true;
  ui.StartSequence(HustleOnCells(std::max(grade, min), useTicket));
}

// Lights one cell and puts out the others in the same pass, so no caller has to clear the previous
// cell. Each call also plays the tick sound.
void TownPart::ToggleVerticalCellAt(int32_t idx) {
  for (size_t i = 0; i < kCells; ++i) goCellHighlight[i]->SetActive(static_cast<int32_t>(i) == idx);
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::BUTTON_LIGHT);
}

// The running light: four laps, slower each time, then cell by cell to the prize, which blinks.
Sequence TownPart::HustleOnCells(int32_t finalIdx, bool useTicket) {
  struct Lap {
    int32_t steps;
    double seconds;
  };
  // The steps are multiples of the six cells, so each row ends on cell 5 and the next begins at
  // cell 0 without a jump. The rows last 0.48, 0.72, 1.08 and 0.72 seconds, 3 seconds together.
  static constexpr Lap kLaps[] = {{12, 0.04}, {12, 0.06}, {12, 0.09}, {6, 0.12}};
  for (const Lap& lap : kLaps) {
    for (int32_t s = 0; s < lap.steps; ++s) {
      ToggleVerticalCellAt(s % kCells);
      co_await WaitSeconds(lap.seconds);
    }
  }
  // The end is inclusive: prize 0 still gets one step, and prize 5 takes six steps, or 1.2
  // seconds.
  for (int32_t c = 0; c <= finalIdx; ++c) {
    ToggleVerticalCellAt(c);
    co_await WaitSeconds(0.2);
  }
  SceneObject* prize = goCellHighlight[static_cast<size_t>(finalIdx)];
  // Each blink ends with the cell lit, so the prize stays marked after the seventh. The next
  // opening of the panel puts it out.
  for (int32_t blink = 0; blink < 7; ++blink) {
    prize->SetActive(false);
    co_await WaitSeconds(0.1);
    prize->SetActive(true);
    co_await WaitSeconds(0.1);
  }

  World& w = world();
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::UPGRADE_SUCCESS);
  // Nothing below suspends, so freeing the wheel, restoring the buttons and handing over the gear
  // all finish in the same step. A co_await added after this line would let a new draw start
  // before the gear is given.
  wheelRunning_ = false;
  NPCWheelLoad();
  btnNPCWheelQuit->SetState(true);
  btnNPCWheelRuby1->SetState(true);
  btnNPCWheelRuby2->SetState(true);
  // The upper bound is left out, so r runs from 3 to 17. At character level 40 with r = 10, a ruby
  // draw gives 50 and a ticket draw 55. At level 90 with r = 12 the sum is 102 and is cut to 99.
  const int32_t r = w.random().RandInt(3, 18);
  const int32_t reqLv =
      std::min(WrapAdd(WrapAdd(w.Get<QmkSlot>().LV, r), useTicket ? 5 : 0), int32_t{99});
  ui.inventory().DoPick(finalIdx, reqLv);
  ui.frame().CoolFXGold(true);
}

// ---- synthesis ------------------------------------------------------------------------------

void TownPart::TogglePanelNPCSynthesis(bool flag) {
  if (flag) LoadNPCSynthesisUI();
  ToggleShopPanel(panelNPCSynthesis, flag);
}

void TownPart::TogglePanelNPCSynthesisDO() { SlideShopPanelOut(panelNPCSynthesis); }

void TownPart::LoadNPCSynthesisUI() {
  const std::vector<int32_t>& materials = world().Get<QmkCommon>().Material;
  for (size_t i = 0; i < lblNPCChangeMaterial.size(); ++i)
    lblNPCChangeMaterial[i]->SetText(Format("{0:N0}", CountAt(materials, static_cast<int32_t>(i))));
}

// Common body of the four conversions below, which differ only in direction and amounts. Nothing
// is taken unless the full amount is there, so a conversion happens whole or not at all.
void TownPart::ConvertMaterial(int32_t from, int32_t take, int32_t to, int32_t give) {
  // Testing the smaller index against 0 and the larger against kCells covers both at once. An idx
  // of 5 from MaterialChange would make to equal 6 and stop here.
  if (std::min(from, to) < 0 || std::max(from, to) >= kCells) return;
  if (CountAt(world().Get<QmkCommon>().Material, from) < take)
    return ShopRefuse(VOICE::NEGATIVE_F, "TogglePanelToast_NotEnoughtMaterials");
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::UPGRADE_SUCCESS);
  ui.rules().AddMaterial(-take, from);
  ui.rules().AddMaterial(give, to);
  LoadNPCSynthesisUI();
}

// Ten of one kind make one of the next, but one turned back gives only five, so a round trip
// halves the stock: 10 becomes 1, then 5.
void TownPart::MaterialChange(int32_t idx) { ConvertMaterial(idx, 10, idx + 1, 1); }
// The same rate ten times over in one go. With 99 units it is refused, although MaterialChange
// would still work nine times.
void TownPart::MaterialChangeTen(int32_t idx) { ConvertMaterial(idx, 100, idx + 1, 10); }
void TownPart::MaterialChangeReverse(int32_t idx) { ConvertMaterial(idx + 1, 1, idx, 5); }
void TownPart::MaterialChangeReverseTen(int32_t idx) { ConvertMaterial(idx + 1, 10, idx, 50); }

void TownPart::MatBuy() {
  // The 20 here and the 20 passed to AddRuby are one price and have to change together. The
  // purchase adds 100 units of the material at index 3.
  if (world().Get<QmkCommon>().GEMSTONE < 20)
    return ShopRefuse(VOICE::NOT_ENOUGH_RUBY_F, "TogglePanelToast_NotEnoughRuby");
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::UPGRADE_SUCCESS);
  ui.rules().AddMaterial(100, 3);
  ui.rules().AddRuby(-20);
  LoadNPCSynthesisUI();
}

// ---- exchange -------------------------------------------------------------------------------

void TownPart::TogglePanelNPCExchange(bool flag) {
  if (flag) {
    World& w = world();
    // The amount comes from the same call, at the slot's current level, that ExchangeCommit pays
    // out with.
    lblNPCExchangeGoldAmount->SetText(
        Format("{0:N0}", Balance::GetGold_Exchange(w, w.Get<QmkSlot>().LV)));
  }
  ToggleShopPanel(panelNPCExchange, flag);
}

void TownPart::TogglePanelNPCExchangeDO() { SlideShopPanelOut(panelNPCExchange); }

void TownPart::ExchangeCommit() {
  World& w = world();
  // One exchange costs a single ruby, so testing for zero or less is the whole price check.
  if (w.Get<QmkCommon>().GEMSTONE <= 0)
    return ShopRefuse(VOICE::NOT_ENOUGH_RUBY_F, "TogglePanelToast_NotEnoughRuby");
  ui.rules().AddRuby(-1);
  // Worked out afresh when the tap comes, not taken from the label. The panel stays open
  // afterwards, so the player can exchange again.
  ui.rules().AddGold(Balance::GetGold_Exchange(w, w.Get<QmkSlot>().LV));
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::GOLD_EARN);
  ShopToast(LocalizationHelper::Localize(w, "TogglePanelToast_SuccessfulTransaction"));
}

}  // namespace mk
