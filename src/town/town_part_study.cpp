// TownPart: research, donation, skins and special masks.
#include <chrono>

#include "engine/clock.h"
#include "engine/format.h"
#include "engine/numeric.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "gear/gear_work_part.h"
#include "gear/inventory_part.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "records/balance.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/record_rules.h"
#include "records/skin_rental.h"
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

// Runs four town panels: research levels bought with gold or rubies, gold donations, skins rented
// for rubies, and a display of special masks. BindStudy has to come first, as it fills study_,
// where the other methods find their widgets. Taps lead to ResearchUpgrade, GoldDonation or
// SkinsApplyIdx, which make their checks before spending, then write to QmkCommon and update what
// is on screen. To close a panel, its DO method starts the slide, and the slide's hideOperation
// calls the Toggle method with false.
constexpr int32_t kGoldResearchMax = 150;
constexpr int32_t kRubyResearchMax = 110;
// The gold research level whose reaching counts for the research quest.
constexpr int32_t kResearchQuestLv = 100;
// The line whose bonus per level is smaller (monster hit points reduced).
constexpr size_t kFineLine = 3;
// Compared with the gold the player owns, not with the share given away.
constexpr int64_t kLeastDonation = 1000;
// The price of one rental in rubies, the same for each skin.
constexpr int32_t kSkinRent = 30;
// The character level each of the nine skins asks for.
constexpr std::array<int32_t, 9> kSkinReqLv{50, 50, 50, 75, 75, 75, 99, 99, 99};
constexpr auto kSkinRental = std::chrono::hours(3);
// The same three hours as kSkinRental, in minutes for the countdown text: 3 * 60 = 180. One sets
// the finish time and the other the time shown, so change them together.
constexpr int32_t kSkinRentalMinutes = 180;
constexpr const char* kSkinPicture = "walk_skin{0}_02";

// Turns a voice tag into the plain number StudyRefuse takes, so that kNoVoice, which is below
// zero, can go through the same parameter and mean silence.
constexpr int32_t V(VOICE t) { return static_cast<int32_t>(t); }
constexpr int32_t kNoVoice = -1;

// Records of older versions may hold shorter lists: reading past them reads 0, writing first
// grows them.
int32_t At(const std::vector<int32_t>& v, size_t i, int32_t otherwise = 0) {
  // The fallback lets a caller tell a missing entry from a stored 0. Research levels use the
  // default 0, while RedrawSpecialMasks passes -1.
  return i < v.size() ? v[i] : otherwise;
}
int32_t& Grow(std::vector<int32_t>& v, size_t i) {
  // A list of two written at index 4 becomes five long, with the new entries at 0. The returned
  // reference is good only until the vector grows again, so use it at once.
  if (v.size() <= i) v.resize(i + 1, 0);
  return v[i];
}

void SetText(Label* l, std::string text) {
  // A null label is skipped. The HUD's skin timer depends on this, since it is bound with TryBind.
  if (l) l->SetText(std::move(text));
}

// A panel that is not showing has nothing to slide: it is put away at once.
void SlideOut(DtMove* motion, SceneObject* panel) {
  if (panel->activeInHierarchy())
    motion->Shutdown();
  else
    motion->ShutdownComplete();
}

int32_t PanelDepthOf(SceneObject* panel) {
  // Both a null panel and one without a Panel component give depth 0.
  const Panel* p = panel ? panel->GetComponent<Panel>() : nullptr;
  return p ? p->depth : 0;
}

}  // namespace

// ---- binding and taps -----------------------------------------------------------------------

void TownPart::BindStudy(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  StudyWidgets& w = study_;

  w.panelResearch = &bind.Object("panelResearch");
  w.researchSlide = &bind.Bind<DtMove>("panelResearch");
  w.researchSlide->hideOperation = [this] { TogglePanelResearch(false); };
  for (size_t i = 0; i < StudyWidgets::kResearchLines; ++i) {
    w.lblGoldResearchLv[i] = &bind.Bind<Label>(Format("lblGoldResearchLv[{0}]", i));
    w.lblGoldResearchCurrent[i] = &bind.Bind<Label>(Format("lblGoldResearchCurrent[{0}]", i));
    w.lblGoldResearchNext[i] = &bind.Bind<Label>(Format("lblGoldResearchNext[{0}]", i));
    w.lblGoldResearchPrice[i] = &bind.Bind<Label>(Format("lblGoldResearchPrice[{0}]", i));
    w.lblRubyResearchLv[i] = &bind.Bind<Label>(Format("lblRubyResearchLv[{0}]", i));
    w.lblRubyResearchCurrent[i] = &bind.Bind<Label>(Format("lblRubyResearchCurrent[{0}]", i));
    w.lblRubyResearchNext[i] = &bind.Bind<Label>(Format("lblRubyResearchNext[{0}]", i));
    w.lblRubyResearchPrice[i] = &bind.Bind<Label>(Format("lblRubyResearchPrice[{0}]", i));
  }
  lang.AddLabel("lblResearchTabGold", bind.Bind<Label>("lblResearchTabGold"));
  lang.AddLabel("lblResearchTabRuby", bind.Bind<Label>("lblResearchTabRuby"));
  for (std::string_view side : {"Gold", "Ruby"}) {
    for (size_t n = 1; n <= StudyWidgets::kResearchLines; ++n) {
      // These names count from 1, while the level and price labels above count from 0. The
      // widget's name also serves as its text key.
      const std::string name = Format("lblResearch{0}Name{1}", side, n);
      lang.AddLabel(name, bind.Bind<Label>(name));
    }
    for (size_t n = 5; n <= 6; ++n) {
      const std::string name = Format("lblResearch{0}NameDes{1}", side, n);
      lang.AddLabel(name, bind.Bind<Label>(name));
    }
  }

  w.panelDonation = &bind.Object("panelDonation");
  w.donationSlide = &bind.Bind<DtMove>("panelDonation");
  w.donationSlide->hideOperation = [this] { TogglePanelDonation(false); };
  w.lblDonationGross = &bind.Bind<Label>("lblDonationGross");
  for (const char* name :
       {"lblDonationTitle", "lblDonationRank", "lblDonation10", "lblDonation50", "lblDonationNote"})
    lang.AddLabel(name, bind.Bind<Label>(name));

  w.panelSkins = &bind.Object("panelSkins");
  w.skinsSlide = &bind.Bind<DtMove>("panelSkins");
  w.skinsSlide->hideOperation = [this] { TogglePanelSkins(false); };
  lang.AddLabel("lblSkinsTitle", bind.Bind<Label>("lblSkinsTitle"));
  // The labels are collected in skin order because AddArray takes a whole list under one key,
  // which gives each skin its own text. The vectors are moved from below and should not be used
  // after that.
  std::vector<Label*> names, features, rents, applies;
  for (size_t i = 0; i < StudyWidgets::kSkins; ++i) {
    names.push_back(&bind.Bind<Label>(Format("lblSkinsName[{0}]", i)));
    features.push_back(&bind.Bind<Label>(Format("lblSkinsFeature[{0}]", i)));
    rents.push_back(&bind.Bind<Label>(Format("lblSkinsRent[{0}]", i)));
    applies.push_back(&bind.Bind<Label>(Format("lblSkinsApply[{0}]", i)));
    // Every buy button reads the same text.
    lang.AddLabel("lblSkinsBuy", bind.Bind<Label>(Format("lblSkinsBuy[{0}]", i)));
    // The level text is built from the table SkinsApplyIdx checks, so what is shown and what is
    // asked agree: index 3 reads "Lv.75". It is set once here and is not registered with lang.
    bind.Bind<Label>(Format("lblSkinsLv[{0}]", i)).SetText(Format("Lv.{0}", kSkinReqLv[i]));
  }
  lang.AddArray("lblSkinsName", std::move(names));
  lang.AddArray("lblSkinsFeature", std::move(features));
  lang.AddArray("lblSkinsRent", std::move(rents));
  lang.AddArray("lblSkinsApply", std::move(applies));
  lang.AddLabel("lblSkinsNote", bind.Bind<Label>("lblSkinsNote"));
  // The HUD's indicator, when this stage has the HUD.
  w.goSkins = scene().Find("goSkins");
  w.sprSkins = bind.TryBind<Sprite>("sprSkins");
  w.lblSkinsTime = bind.TryBind<Label>("lblSkinsTime");

  w.panelSpecialMask = &bind.Object("panelSpecialMask");
  w.specialMaskSlide = &bind.Bind<DtMove>("panelSpecialMask");
  w.specialMaskSlide->hideOperation = [this] { TogglePanelSpecialMask(false); };
  for (size_t j = 0; j < StudyWidgets::kSpecialMasks; ++j) {
    w.lblSpecialMask[j] = &bind.Bind<Label>(Format("lblSpecialMask[{0}]", j));
    w.sprSpecialMask[j] = &bind.Bind<Sprite>(Format("sprSpecialMask[{0}]", j));
  }
  for (const char* name :
       {"lblSpecialMaskTitle", "lblSpecialMaskNote", "lblSpecialMaskNoteII", "lblSpecialMaskOK"})
    lang.AddLabel(name, bind.Bind<Label>(name));
}

// The HUD's Research, Skins and Items buttons act on press in the frame's table and call the
// toggles below; this family has no press rows of its own.
std::span<const Tap<TownPart>> TownPart::StudyTaps() {
  static constexpr Tap<TownPart> kTaps[] = {
      {"Sprite Research Close", SFX::BUTTON_NORMAL, [](TownPart& t) { t.TogglePanelResearchDO(); }},
      {"Sprite Donation 10", kOwnSound, [](TownPart& t) { t.GoldDonation(0.1f); }},
      {"Sprite Donation 50", kOwnSound, [](TownPart& t) { t.GoldDonation(0.5f); }},
      {"Sprite Donation Close", SFX::BUTTON_LIGHT, [](TownPart& t) { t.TogglePanelDonationDO(); }},
      {"Sprite Donation Rank", kOwnSound,
       [](TownPart& t) {
         // When the board cannot be opened the call returns false, and the player gets the offline
         // toast without a voice.
         QmSocial& social = t.world().Get<QmSocial>();
         if (!social.ShowLeaderBoard(social.ids().boardGoldDonator))
           t.StudyRefuse(kNoVoice, "TogglePanelToast_RankingsOffline", 2);
       }},
      {"Sprite Skins Close", SFX::BUTTON_LIGHT, [](TownPart& t) { t.TogglePanelSkinsDO(); }},
      {"Sprite SpecialMask OK", SFX::BUTTON_NORMAL,
       [](TownPart& t) { t.TogglePanelSpecialMaskDO(); }},
      {Numbered("Sprite Gold Research ", 1, 6), SFX::BUTTON_HAMMER,
       [](TownPart& t, int32_t n) { t.ResearchUpgrade(n - 1, true); }},
      {Numbered("Sprite Ruby Research ", 1, 6), SFX::BUTTON_HAMMER,
       [](TownPart& t, int32_t n) { t.ResearchUpgrade(n - 1, false); }},
      {Numbered("Sprite Skins Rent ", 1, 9), kOwnSound,
       [](TownPart& t, int32_t n) { t.SkinsApplyIdx(n - 1); }},
      {Numbered("Sprite Skins Buy ", 1, 9), TapSound::Voice(VOICE::NEGATIVE),
       [](TownPart& t, int32_t) { t.StudyRefuse(kNoVoice, "TogglePanelToast_Mushrooms", 1.5f); }},
  };
  return kTaps;
}

void TownPart::StudyToast(std::string_view key, std::string text, float seconds) {
  // The key is kept next to the shown text, because the text is localized and may have numbers
  // filled in, so it could not tell which message was raised last.
  studyToastKey_ = std::string(key);
  ui.frame().TogglePanelToast(true, text, seconds);
}

// Meant for messages that need no number. Those with one, such as the level a skin asks for, are
// formatted by the caller and go to StudyToast directly.
void TownPart::StudyRefuse(int32_t voice, std::string_view key, float seconds) {
  if (voice >= 0) ScenePlaySFX::Of(scene()).Play_VOICE(static_cast<VOICE>(voice));
  StudyToast(key, LocalizationHelper::Localize(world(), key), seconds);
}

// ---- research -------------------------------------------------------------------------------

void TownPart::TogglePanelResearch(bool flag) {
  if (flag) LoadResearchData();
  ToggleHoldingPanel(*study_.panelResearch, flag, PanelDepthOf(study_.panelResearch));
}

void TownPart::TogglePanelResearchDO() {
  ui.frame().EnableJoystick(true);
  // Of the four close methods here, this one alone reloads gear in the inventory. The call sits in
  // the DO method, so hiding the panel through TogglePanelResearch(false) alone does not run it.
  ui.inventory().LoadInvenLGears();
  SlideOut(study_.researchSlide, study_.panelResearch);
  ui.frame().FadeShadowOut();
}

void TownPart::LoadResearchData() {
  World& w = world();
  const QmkCommon& c = w.Get<QmkCommon>();
  const std::string current = LocalizationHelper::Localize(w, "lblGoldResearchCurrent");
  const std::string next = LocalizationHelper::Localize(w, "lblGoldResearchNext");
  StudyWidgets& s = study_;
  for (size_t i = 0; i < StudyWidgets::kResearchLines; ++i) {
    const bool fine = i == kFineLine;
    const int32_t g = At(c.GoldResearchLv, i);
    // Each gold level counts 0.3, or 0.1 on the fine line. Level 10 shows about 3 now and 3.3
    // next, and on the fine line about 1 and 1.1.
    const float goldStep = fine ? 0.1f : 0.3f;
    SetText(s.lblGoldResearchLv[i], Format("Lv.{0}", g));
    SetText(s.lblGoldResearchCurrent[i], Format(current, static_cast<float>(g) * goldStep));
    SetText(s.lblGoldResearchNext[i], Format(next, static_cast<float>(WrapAdd(g, 1)) * goldStep));
    SetText(s.lblGoldResearchPrice[i], Format("{0:N0}", Balance::GetGold_Research(g)));

    const int32_t r = At(c.RubyResearchLv, i);
    SetText(s.lblRubyResearchLv[i], Format("Lv.{0}", r));
    // A ruby level counts a full 1, shown as a whole number, so level 10 reads 10 now and 11 next.
    // On the fine line it counts 0.3, which gives about 3 and 3.3.
    if (fine) {
      SetText(s.lblRubyResearchCurrent[i], Format(current, static_cast<float>(r) * 0.3f));
      SetText(s.lblRubyResearchNext[i], Format(next, static_cast<float>(WrapAdd(r, 1)) * 0.3f));
    } else {
      SetText(s.lblRubyResearchCurrent[i], Format(current, r));
      SetText(s.lblRubyResearchNext[i], Format(next, WrapAdd(r, 1)));
    }
    SetText(s.lblRubyResearchPrice[i], Format("{0}", Balance::GetRuby_Research(r)));
  }
}

void TownPart::ResearchUpgrade(int32_t idx, bool IsGold) {
  // The index later goes to Grow, which would lengthen the saved list for a value past the last
  // line, so it has to be checked before anything else.
  if (idx < 0 || static_cast<size_t>(idx) >= StudyWidgets::kResearchLines) return;
  const size_t i = static_cast<size_t>(idx);
  QmkCommon& c = world().Get<QmkCommon>();
  ScenePlaySFX& players = ScenePlaySFX::Of(scene());
  if (IsGold) {
    const int32_t lv = At(c.GoldResearchLv, i);
    // Level 149 can still be raised to 150, and at 150 the upgrade is refused before a price is
    // asked for.
    if (lv > kGoldResearchMax - 1) {
      StudyRefuse(kNoVoice, "TogglePanelToast_UpgradeMax", 1.5f);
      return;
    }
    const int64_t price = Balance::GetGold_Research(lv);
    if (c.GOLD < price) {
      StudyRefuse(V(VOICE::NOT_ENOUGH_GOLD_F), "TogglePanelToast_NotEnoughGold", 1.5f);
      return;
    }
    players.Play_SFX(SFX::GOLD_SPEND);
    ui.rules().AddGold(-price);
    // Grow lengthens a list that is too short, so the first purchase on a missing line goes from 0
    // to 1. The new level is kept for the quest test below.
    const int32_t now = ++Grow(c.GoldResearchLv, i);
    LoadResearchData();
    // Testing for equality makes the quest count on the purchase that goes from 99 to 100 and not
    // on later ones. The first line passes 1, not 0.
    if (now == kResearchQuestLv) ui.rules().AddQuestValue(Quest::FruitsOfResearch, idx + 1);
    return;
  }
  const int32_t lv = At(c.RubyResearchLv, i);
  // Same order of checks as for gold, with a cap of 110, so 109 is the last level that can be
  // raised. No quest is counted in this branch.
  if (lv > kRubyResearchMax - 1) {
    StudyRefuse(kNoVoice, "TogglePanelToast_UpgradeMax", 1.5f);
    return;
  }
  const int32_t price = Balance::GetRuby_Research(lv);
  if (c.GEMSTONE < price) {
    StudyRefuse(V(VOICE::NOT_ENOUGH_RUBY_F), "TogglePanelToast_NotEnoughRuby", 1.5f);
    return;
  }
  players.Play_VOICE(VOICE::FANTASTIC_F);
  ui.rules().AddRuby(-price);
  ++Grow(c.RubyResearchLv, i);
  LoadResearchData();
}

// ---- donation -------------------------------------------------------------------------------

void TownPart::TogglePanelDonation(bool flag) {
  if (flag) {
    // The total is read on each opening. While the panel stays open, GoldDonation rewrites the
    // label itself.
    const int64_t total = world().Get<QmkCommon>().GOLD_DONATION;
    SetText(study_.lblDonationGross, Format(LocalizationHelper::Localize(world(), "total"), total));
  }
  ToggleHoldingPanel(*study_.panelDonation, flag, PanelDepthOf(study_.panelDonation));
}

void TownPart::TogglePanelDonationDO() {
  ui.frame().EnableJoystick(true);
  SlideOut(study_.donationSlide, study_.panelDonation);
  ui.frame().FadeShadowOut();
}

void TownPart::GoldDonation(float percent) {
  World& w = world();
  QmkCommon& c = w.Get<QmkCommon>();
  // The limit applies to the gold owned, so 1,000 gold is enough for the 10 percent button even
  // though only about 100 is given.
  if (c.GOLD < kLeastDonation) {
    StudyRefuse(V(VOICE::NEGATIVE), "TogglePanelToast_Least_1000_Gold", 1.5f);
    return;
  }
  // The share is taken in single precision, as the donor board has always counted it.
  const int64_t e = FloatToInt64(static_cast<float>(c.GOLD) * percent);
  // The same e leaves the purse and enters the total, so rounding cannot make the two differ. With
  // 50,000 gold, the 50 percent button moves 25,000.
  ui.rules().AddGold(-e);
  c.GOLD_DONATION = WrapAdd64(c.GOLD_DONATION, e);
  // The board receives the running total and not this one gift, so the call has to come after the
  // addition.
  w.Get<QmSocial>().SendBoardGoldDonator(c.GOLD_DONATION);
  SetText(study_.lblDonationGross,
          Format(LocalizationHelper::Localize(w, "total"), c.GOLD_DONATION));
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::GOLD_SPEND);
  StudyToast("TogglePanelToast_Donated",
             Format(LocalizationHelper::Localize(w, "TogglePanelToast_Donated"), e), 2);
}

// ---- skins ----------------------------------------------------------------------------------

void TownPart::TogglePanelSkins(bool flag) {
  // Nothing is loaded on opening, because the texts bound for this panel in BindStudy do not
  // depend on the player's records.
  ToggleHoldingPanel(*study_.panelSkins, flag, PanelDepthOf(study_.panelSkins));
}

void TownPart::TogglePanelSkinsDO() {
  ui.frame().EnableJoystick(true);
  SlideOut(study_.skinsSlide, study_.panelSkins);
  ui.frame().FadeShadowOut();
}

void TownPart::SkinsApplyIdx(int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= StudyWidgets::kSkins) return;
  World& w = world();
  QmkCommon& c = w.Get<QmkCommon>();
  const int32_t reqLv = kSkinReqLv[static_cast<size_t>(idx)];
  // Rubies are tested before the level, so a player who lacks both is told about the rubies. Both
  // tests come before the spending below.
  if (c.GEMSTONE < kSkinRent) {
    StudyRefuse(V(VOICE::NOT_ENOUGH_RUBY_F), "TogglePanelToast_NotEnoughRuby", 1.5f);
    return;
  }
  if (w.Get<QmkSlot>().LV < reqLv) {
    ScenePlaySFX::Of(scene()).Play_VOICE(VOICE::NEGATIVE);
    StudyToast("TogglePanelToast_YouNeedLvL",
               Format(LocalizationHelper::Localize(w, "TogglePanelToast_YouNeedLvL"), reqLv), 2);
    return;
  }
  ui.rules().AddRuby(-kSkinRent);
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::ACHIEVEMENT);
  ui.frame().CoolFXGold(false);
  // The record counts skins from 1 while idx counts from 0. An idx of 4 is stored as 5 and selects
  // the picture walk_skin5_02.
  c.CURRENT_SKIN_IDX = idx + 1;
  // The time runs from now and replaces the earlier one. Renting again with one hour left ends
  // three hours from now, not four.
  c.SKIN_FINISH_TIME = SkinRental::FinishTime(w.clock().Now() + kSkinRental);
  StudyWidgets& s = study_;
  // The three HUD widgets can be null in a stage without the HUD. The rental is recorded either
  // way, and only the display is skipped.
  if (s.goSkins) s.goSkins->SetActive(true);
  if (s.sprSkins) s.sprSkins->spriteName = Format(kSkinPicture, c.CURRENT_SKIN_IDX);
  c.CURRENT_SKIN_TIME = kSkinRentalMinutes;
  SetText(s.lblSkinsTime,
          Format(LocalizationHelper::Localize(w, "lblSkinsTime"), kSkinRentalMinutes));
  // Called after the skin fields are written, so whatever it reads from the record is already the
  // new skin.
  ui.frame().LoadCharacterSprites();
  // The skin's bonuses (more hit points, mana) show on the HUD at once, as in the bag.
  ui.gearWork().UpdateCharacterStats();
  // A successful rental closes the panel, while the refusals above leave it open for another
  // choice.
  TogglePanelSkinsDO();
}

// ---- special masks --------------------------------------------------------------------------

void TownPart::TogglePanelSpecialMask(bool flag) {
  // The redraw does not look at flag, so it runs on closing as well as on opening.
  RedrawSpecialMasks();
  ToggleHoldingPanel(*study_.panelSpecialMask, flag, PanelDepthOf(study_.panelSpecialMask));
}

void TownPart::TogglePanelSpecialMaskDO() {
  ui.frame().EnableJoystick(true);
  SlideOut(study_.specialMaskSlide, study_.panelSpecialMask);
  ui.frame().FadeShadowOut();
}

// A mask never found keeps the dark tint of the panel's design; once found it shows in full
// colour for the rest of the scene.
void TownPart::RedrawSpecialMasks() {
  World& w = world();
  const QmkCommon& c = w.Get<QmkCommon>();
  for (size_t j = 0; j < StudyWidgets::kSpecialMasks; ++j) {
    // A value of -1 means not found, and entries past the end of the list read the same way. A 0
    // means found with nothing to count, and another value is shown as a number: -1, 0 and 7 give
    // the "none" text, the "found" text and "7".
    const int32_t v = At(c.SPECIALMASK, j, -1);
    if (v == -1) {
      study_.lblSpecialMask[j]->SetText(LocalizationHelper::Localize(w, "lblSpecialMask_None"));
      continue;
    }
    // Only a found mask has its colour changed, since the loop has already moved on for the
    // others.
    study_.sprSpecialMask[j]->color = Color{1, 1, 1, 1};
    study_.lblSpecialMask[j]->SetText(
        v == 0 ? LocalizationHelper::Localize(w, "lblSpecialMask_Found") : Format("{0}", v));
  }
}

}  // namespace mk
