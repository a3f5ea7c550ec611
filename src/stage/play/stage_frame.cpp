/*
 * Runs the HUD and the system panels of a stage: counters, toasts, the back panel with its save
 * buttons, the guide and short-lived effects. Bind comes first, since it fills the widget pointers
 * that the other methods mostly use unchecked and subscribes ShowRecordChange to the record's
 * changes. Taps ties button names to methods here or in other parts. Opening and closing panels
 * goes through ui.IsPanelOn, which the whole stage shares and OnBackKey reads. A cloud restore
 * spans several callbacks, held together by restoreToken_, restoreHookSet_ and restoreRun_.
 */
#include "stage/play/stage_frame.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/format.h"
#include "engine/input/joystick.h"
#include "engine/input/url_opener.h"
#include "engine/numeric.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "field/battle_part.h"
#include "field/field_part.h"
#include "gear/inventory_part.h"
#include "localization/language_store.h"
#include "localization/localization_helper.h"
#include "progression/quest_part.h"
#include "progression/skill_tree_part.h"
#include "records/file_manager.h"
#include "records/qm_const.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/qmk_slot.h"
#include "records/quest_ids.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/ahl.h"
#include "stage/play/play_statics.h"
#include "stage/play/qm_const_state.h"
#include "stage/play/scene_play_lang.h"
#include "stage/play/scene_play_ui.h"
#include "stage/play/stage_hotkeys.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"
#include "stage/ui/panel_motion.h"
#include "town/town_part.h"

namespace mk {
namespace {

using SFX = SFX_TAG;

// Gives the layout's name for an array element, counted from 0: Indexed("goNButton", 2) is
// "goNButton[2]".
std::string Indexed(std::string_view field, size_t i) {
  return std::string(field) + "[" + std::to_string(i) + "]";
}

// Static labels of the HUD and the system panels, each named after its field.
constexpr std::string_view kStaticLabels[] = {
    "lblCoverWait",       "lblRecoveryNote",   "lblRecoveryNoteII",
    "lblRecoveryNoteIII", "lblRecoveryCancel", "lblRecoveryConfirm",
    "lblBackNote",        "lblBackNoteII",     "lblBackLobby",
    "lblBackTown",        "lblBackCancel",     "lblDataRecovery",
    "lblDataSave",        "lblAskReviewNote",  "lblAskReviewNoteII",
    "lblAskReviewCancel", "lblAskReviewOK",    "lblWarning",
    "lblLoading",         "lblShow",           "lblHide",
    "lblSkill",           "lblItem",           "lblInventory",
    "lblResearch",        "lblQuest",          "lblGuide",
    "lblRankings",        "lblSkinsFrame"};

constexpr std::string_view kGuideLabels[] = {
    "lblTabGear",          "lblTabStage",        "lblTabNPC",
    "lblGuideNPCTitle",    "lblGuideStageTitle", "lblGuideStageTitle2",
    "lblGuideStageDetail", "lblGuideGearTitle",  "lblGuideGearDetail"};

struct GuideArray {
  std::string_view field;
  size_t count;
};
// BindPanels binds elements 0 to count - 1 of each field, so a count of 12 covers
// lblGuideNPCName[0] to lblGuideNPCName[11]. A change here needs the same change in the layout.
constexpr GuideArray kGuideArrays[] = {{"lblGuideNPCName", 12},     {"lblGuideNPCLocation", 12},
                                       {"lblGuideNPCFeature", 12},  {"lblGuideStageName", 7},
                                       {"lblGuideStageFeature", 7}, {"lblGuideStageLimit", 7},
                                       {"lblGuideGearClass", 8}};

// The HUD buttons that the show/hide switch affects, in the order of hudButtons_.
constexpr std::string_view kHudButtons[] = {"goBtnHide",     "goBtnQuest",     "goBtnItem",
                                            "goBtnResearch", "goBtnInventory", "goBtnSkill",
                                            "goBtnSkins"};

// Panels that only tell something close with their one button, which does nothing else.
constexpr std::string_view kDismissButtons[] = {"Sprite NPC Tutorial OK", "Sprite NPC Weapon OK",
                                                "Sprite BattleResult OK", "Sprite AskReview Later"};

// The buttons that close or decline what they sit on: "Sprite Quest Close", "Sprite BackCancel",
// "Sprite Difficulty No", and the dismiss buttons above.
bool IsCloseButtonName(std::string_view name) {
  // Only the end of the name counts, and case matters: "Sprite Guide Close" and "Sprite
  // RecoveryCancel" pass, "Sprite BackOK" does not. A new button whose name ends this way becomes
  // a target of the back key.
  for (std::string_view word : {"Close", "Cancel"})
    if (name.ends_with(word)) return true;
  // The leading space asks for "No" as a word of its own, so a longer word that happens to end in
  // these letters does not match.
  return name.ends_with(" No") || std::find(std::begin(kDismissButtons), std::end(kDismissButtons),
                                            name) != std::end(kDismissButtons);
}

// Whether `o` lies on one of the fight's own panels.
bool OwnedByFight(ScenePlayUI& ui, const SceneObject& o) {
  // Climbs from the object itself to the root, so a button counts at whatever depth it sits in the
  // panel. A panel pointer that is null matches nothing, because p is never null inside the loop.
  const BattlePart& b = ui.battle();
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == b.panelBattle() || p == b.panelBattleResult() || p == b.panelBattleQuit() ||
        p == b.panelGameOver())
      return true;
  return false;
}

// Half of a 1920 by 1080 design frame centred on the origin, so its corners are (-960, -540) and
// (960, 540).
constexpr float kDesignHalfWidth = 960;
constexpr float kDesignHalfHeight = 540;
constexpr float kCloudToastSeconds = 2;

}  // namespace

// The callbacks left with QmSocial capture this frame, so they must be taken back before it goes.
// Find is used with a null check because the social service may already be gone when the world is
// torn down.
StageFrame::~StageFrame() {
  QmSocial* social = world().Find<QmSocial>();
  if (!social) return;
  if (restoreToken_) social->RemoveLoadEnded(*restoreToken_);
  if (restoreHookSet_) social->onRestoreOpenFailed = nullptr;
}

// ---- Binding --------------------------------------------------------------------------------

void StageFrame::Bind(ScenePlayLang& lang) {
  Binder bind(scene(), kLayout);
  BindHud(bind, lang);
  BindPanels(bind, lang);
  FindSceneObjects();
  // Subscribed last: ShowRecordChange writes to the counter labels without a null check, so they
  // have to be bound before a change can arrive.
  listening_ =
      world().Get<RecordRules>().Listen([this](const RecordChange& c) { ShowRecordChange(c); });
}

void StageFrame::BindHud(const Binder& bind, ScenePlayLang& lang) {
  lblGold = &bind.Bind<Label>("lblGold");
  lblRuby = &bind.Bind<Label>("lblRuby");
  lblMask = &bind.Bind<Label>("lblMask");
  lblKey = &bind.Bind<Label>("lblKey");
  lblBone = &bind.Bind<Label>("lblBone");
  lblCombo = &bind.Bind<Label>("lblCombo");
  lblStageGameMode = &bind.Bind<Label>("lblStageGameMode");
  lblStageName = &bind.Bind<Label>("lblStageName");
  lblQuestBar = &bind.Bind<Label>("lblQuestBar");
  lblCharName = &bind.Bind<Label>("lblCharName");
  lblCharOccupation = &bind.Bind<Label>("lblCharOccupation");
  lblCharHP = &bind.Bind<Label>("lblCharHP");
  lblCharMP = &bind.Bind<Label>("lblCharMP");
  lblSkinsTime = &bind.Bind<Label>("lblSkinsTime");
  sprCharHP = &bind.Bind<Sprite>("sprCharHP");
  sprCharMP = &bind.Bind<Sprite>("sprCharMP");
  sprCharFace = &bind.Bind<Sprite>("sprCharFace");
  sprSkins = &bind.Bind<Sprite>("sprSkins");
  ui2dCharacter = &bind.Bind<Picture>("ui2dCharacter");
  goSkins = &bind.Object("goSkins");
  goSpecialBuffXP = &bind.Object("goSpecialBuffXP");
  goBloodSplatter = &bind.Object("goBloodSplatter");
  goWarning = &bind.Object("goWarning");
  goJoystick = &bind.Object("goJoystick");
  movement_ = &bind.Bind<Joystick>("Movement");
  for (size_t i = 0; i < goEventLetter.size(); ++i)
    goEventLetter[i] = &bind.Object(Indexed("goEventLetter", i));
  for (size_t i = 0; i < goNButton.size(); ++i)
    goNButton[i] = &bind.Object(Indexed("goNButton", i));
  // The loop runs to the size of hudButtons_ but indexes kHudButtons, so both must have the same
  // length; a longer hudButtons_ would read past the names.
  for (size_t i = 0; i < hudButtons_.size(); ++i) hudButtons_[i] = &bind.Object(kHudButtons[i]);
  goBtnShow = &bind.Object("goBtnShow");
  goHealFX = &bind.Template("goHealFX");
  goCoolFXGold = &bind.Template("goCoolFXGold");
  fxLayer_ = &bind.Object("goFXLayer");
}

void StageFrame::BindPanels(const Binder& bind, ScenePlayLang& lang) {
  goToast = &bind.Object("goToast");
  lblToast = &bind.Bind<Label>("lblToast");
  panelCover = &bind.Object("panelCover");
  panelLoading = &bind.Object("panelLoading");
  panelBack = &bind.Object("Panel Back");
  btnCloudSave_ = &bind.Object("Sprite CloudSave");
  btnCloudRestore_ = &bind.Object("Sprite CloudRestore");
  btnCloudLink_ = &bind.Object("Sprite CloudLink");
  btnBackToTown = &bind.Bind<Button>("Sprite BackToTown");
  lblLastSave = &bind.Bind<Label>("lblLastSave");
  // Keeps the object together with the position the layout gave it. LayOutPanelBack computes from
  // these stored positions and not from the current ones, so opening the panel repeatedly does not
  // push the widgets further each time.
  const auto place = [&bind](const char* name) {
    SceneObject& o = bind.Object(name);
    return BackPlace{&o, o.localPosition()};
  };
  backAbove_ = {place("lblBackNote"), place("lblBackNoteII"), place("Sprite BackOK"),
                place("Sprite BackToTown")};
  backBelow_ = {place("lblLastSave"), place("Sprite BackCancel")};
  sprBackFrame_ = &bind.Bind<Sprite>("Sprite Back Frame");
  backFrameSize_ = sprBackFrame_->size;
  // The height between the OK button and the cloud row, which is the room to close up when that
  // row is hidden. Index 2 is "Sprite BackOK", so the order of backAbove_ matters. With OK at y =
  // -40 and the cloud button at y = -140 the gap is 100.
  backCloudGap_ = backAbove_[2].at.y - btnCloudSave_->localPosition().y;
  panelRecovery = &bind.Object("panelRecovery");
  panelGuide = &bind.Object("panelGuide");
  guideSlide_ = &bind.Bind<DtMove>("panelGuide");
  // The slide's hook for switching the guide off. TogglePanelGuideDO does not call
  // TogglePanelGuide(false) itself and leaves that step to the slide.
  guideSlide_->hideOperation = [this] { TogglePanelGuide(false); };
  panelAskReview = &bind.Object("panelAskReview");
  panelShadow = &bind.Bind<Panel>("panelShadow");
  goShadow = &bind.Bind<Tw_Alpha>("goShadow");

  for (std::string_view field : kStaticLabels)
    lang.AddLabel(std::string(field), bind.Bind<Label>(field));
  for (std::string_view field : kGuideLabels)
    lang.AddLabel(std::string(field), bind.Bind<Label>(field));
  for (const GuideArray& a : kGuideArrays) {
    std::vector<Label*> labels;
    // Labels are collected in index order and registered once under the bare field name, so
    // element i of a translated array belongs to label i.
    for (size_t i = 0; i < a.count; ++i) labels.push_back(&bind.Bind<Label>(Indexed(a.field, i)));
    lang.AddArray(std::string(a.field), std::move(labels));
  }
}

// Widgets that live in the layouts of other parts: looked up once, skipped when a layout has none.
void StageFrame::FindSceneObjects() {
  // These pointers may stay null, unlike the ones bound above, so code that uses them has to check
  // first.
  for (size_t i = 0; i < goStageProg.size(); ++i)
    goStageProg[i] = scene().Find(Indexed("goStageProg", i));
  goSetEffects = scene().Find("goSetEffects");
  // Gives null both when the object is missing and when it carries no Label, so one check covers
  // both cases.
  const auto label = [this](std::string_view name) -> Label* {
    SceneObject* o = scene().Find(name);
    return o ? o->GetComponent<Label>() : nullptr;
  };
  lblNPCPotionAmount_ = label("lblNPCPotionAmount");
  lblBattlePotion_ = label("lblBattlePotion");
}

// ---- Taps -----------------------------------------------------------------------------------

std::span<const Tap<StageFrame>> StageFrame::Taps() {
  // One constant table serves all frames, so its lambdas capture nothing and receive the frame as
  // an argument. Rows wrapped in Press act when the button goes down, the plain ones on click.
  static constexpr Tap<StageFrame> kTaps[] = {
      // The HUD's buttons open their panels as soon as they are pressed (the skill panel's own
      // part owns its button).
      {Press("Sprite Mission Frame"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) {
         f.ui.quests().TogglePanelQuest(true);
         f.ui.quests().EnableQuestNButton(false);
       }},
      {Press("Sprite Inventory Frame"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) {
         // Cleared before the panel opens, so that a shared storage mode set elsewhere does not
         // carry over into the inventory opened from the HUD.
         f.world().Get<QmConstState>().IsSharedStorage = false;
         f.ui.inventory().TogglePanelInventory(true);
         f.ui.inventory().EnableInventoryRNButton(false);
       }},
      {Press("Sprite Research Frame"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) {
         f.ui.town().TogglePanelResearch(true);
         f.ui.inventory().EnableInventoryRNButton(false);
       }},
      {Press("Sprite Skins Frame"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) { f.ui.town().TogglePanelSkins(true); }},
      {Press("Sprite SpecialMask"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) { f.ui.town().TogglePanelSpecialMask(true); }},
      {Press("Sprite Guide"), SFX::BUTTON_LIGHT, [](StageFrame& f) { f.TogglePanelGuide(true); }},
      {Press("Sprite Quit"), SFX::BUTTON_HAMMER, [](StageFrame& f) { f.TogglePanelBack(true); }},
      {Press("Sprite Rankings"), SFX::BUTTON_LIGHT,
       [](StageFrame& f) {
         // When the leaderboard reports that it cannot show, the player gets a two-second toast,
         // so the tap does not seem to be lost.
         if (!f.world().Get<QmSocial>().ShowLeaderBoard("empty"))
           f.TogglePanelToast(
               true, LocalizationHelper::Localize(f.world(), "TogglePanelToast_RankingsOffline"),
               kCloudToastSeconds);
       }},

      {"Sprite Hide", SFX::BUTTON_HAMMER,
       [](StageFrame& f) {
         // ToggleHUDButtons changes only the widgets, so the choice is noted in QmkCommon
         // separately. The Hide and Show rows must keep the two in step.
         f.ToggleHUDButtons(false);
         f.world().Get<QmkCommon>().HUD_BUTTONS_HIDDEN = true;
       }},
      {"Sprite Show", SFX::BUTTON_HAMMER,
       [](StageFrame& f) {
         f.ToggleHUDButtons(true);
         f.world().Get<QmkCommon>().HUD_BUTTONS_HIDDEN = false;
       }},
      {"Sprite Guide Close", SFX::BUTTON_HAMMER, [](StageFrame& f) { f.TogglePanelGuideDO(); }},
      {"Sprite BackCancel", SFX::BUTTON_NORMAL, [](StageFrame& f) { f.TogglePanelBack(false); }},
      {"Sprite BackOK", SFX::BUTTON_NORMAL,
       [](StageFrame& f) {
         // Save first: the scene change ends this stage, and the records should be written before
         // it is asked for.
         f.SaveAll();
         f.world().Get<QmSceneManager>().LoadSceneLobby();
       }},
      {"Sprite BackToTown", kOwnSound,
       [](StageFrame& f) {
         f.SaveAll();
         f.world().Get<QmSceneManager>().LoadSceneStage(kTownStage, false);
       }},
      {"Sprite CloudSave", SFX::BUTTON_NORMAL, [](StageFrame& f) { f.CloudSave(); }},
      {"Sprite CloudRestore", SFX::BUTTON_NORMAL,
       [](StageFrame& f) { f.TogglePanelRecovery(true); }},
      {"Sprite RecoveryCancel", SFX::BUTTON_NORMAL,
       [](StageFrame& f) { f.TogglePanelRecovery(false); }},
      {"Sprite RecoveryConfirm", kOwnSound, [](StageFrame& f) { f.CloudRestore(); }},
      {"Sprite CloudLink", SFX::BUTTON_NORMAL, [](StageFrame&) {}},
      {"Sprite AskReview Now", kOwnSound,
       [](StageFrame& f) {
         f.engine().urlOpener().Open(f.world().Get<QmConstState>().StorePage);
         f.TogglePanelAskReview(false);
       }},
      {"Sprite AskReview Later", SFX::BUTTON_NORMAL,
       [](StageFrame& f) { f.TogglePanelAskReview(false); }},

      // Dims and covers keep taps from the widgets behind them; the guide's tabs switch
      // themselves.
      {"Sprite Shadow Blocker"},
      {Press("Sprite Paused Dim"), kOwnSound,
       [](StageFrame& f) {
         if (auto* keys = f.scene().FindComponent<StageHotkeys>()) keys->SetPaused(false);
       }},
      {"Sprite Back Dim"},
      {"Sprite Recovery Dim"},
      {"Sprite AskReview Dim"},
      {"Sprite Cover"},
      {"Sprite Loading Fill"},
      {"Sprite Tab NPC"},
      {"Sprite Tab Stage"},
      {"Sprite Tab Gear"},
  };
  return kTaps;
}

void StageFrame::ListTaps(std::vector<TapTable>& tables) {
  static constexpr std::string_view kLayouts[] = {kLayout};
  tables.emplace_back(*this, Taps(), kLayouts);
}

// ---- Cloud restore --------------------------------------------------------------------------

void StageFrame::CloudRestore() {
  // Registers the outcomes first and starts the load last. There are three ways out: the load ends
  // and the town opens, the restore fails to open, or the timer runs out. The last two go through
  // EndRestore(false), which lifts the cover and tells the player.
  TogglePanelCover(true);
  QmSocial& social = world().Get<QmSocial>();
  if (!social.IsSignedIn()) {
    // Nothing to load: the cover must not stay up.
    EndRestore(false);
    return;
  }
  // One restart action however often the player confirms; registered before the load starts, as
  // a service may finish it at once.
  if (!restoreToken_) {
    restoreToken_ = social.AddLoadEnded([this] {
      EndRestore(true);
      world().Get<QmSceneManager>().LoadSceneStage(kTownStage, false);
    });
  }
  social.onRestoreOpenFailed = [this] { EndRestore(false); };
  restoreHookSet_ = true;
  // The number lets a timer recognise its own attempt. Starting from 0, the first confirm is run
  // 1; a failure raises the counter to 2 and a second confirm to 3. When the first timer fires it
  // compares 1 with 3 and leaves the second attempt alone.
  const uint64_t run = ++restoreRun_;
  // A file that cannot be read ends the chain without a word: give up after a while.
  ui.Delay(
      kRestoreTimeoutSeconds,
      [this, run] {
        // The hook test is needed as well as the number: a successful end clears restoreHookSet_
        // but leaves restoreRun_ as it is, so the number alone would let the timer report a
        // failure while the town loads.
        if (run == restoreRun_ && restoreHookSet_) EndRestore(false);
      },
      TimeKind::Real);
  social.LoadFromCloud(0);
}

void StageFrame::EndRestore(bool reachedEnd) {
  QmSocial& social = world().Get<QmSocial>();
  // Cleared only if this frame set it. The call for a player who is not signed in gets here before
  // a hook is set.
  if (restoreHookSet_) {
    social.onRestoreOpenFailed = nullptr;
    restoreHookSet_ = false;
  }
  // On success the cover stays up, which keeps taps off the old stage until the town replaces it.
  if (reachedEnd) return;  // the town is being loaded with the restored records
  ++restoreRun_;
  TogglePanelCover(false);
  TogglePanelRecovery(false);
  ScenePlaySFX::Of(scene()).Play_VOICE(VOICE_TAG::NEGATIVE);
  TogglePanelToast(true, LocalizationHelper::Localize(world(), "QmSocial_FailCloud"), 2);
}

// ---- Counters -------------------------------------------------------------------------------

void StageFrame::SetCounter(Label* label, int64_t value) {
  // N0 groups the digits and drops decimals, so 1234567 reads 1,234,567.
  label->SetText(Format("{0:N0}", value));
}

// The HUD's counters follow the record's changes, and gains show their effect.
void StageFrame::ShowRecordChange(const RecordChange& c) {
  // Texts come from the record and not from c.amount, so the record must already hold the new
  // value when a change is reported. The amount only decides about the effect: a gain of 3 shows
  // one, a loss of 3 just updates the number.
  const QmkCommon& common = world().Get<QmkCommon>();
  switch (c.counter) {
    case RecordCounter::Gold:
      SetCounter(lblGold, common.GOLD);
      break;
    case RecordCounter::Ruby:
      SetCounter(lblRuby, common.GEMSTONE);
      break;
    case RecordCounter::Mask:
      // showTotem takes 0 for a mask, 1 for a key and 2 for a bone.
      if (c.amount > 0) ui.ahl().showTotem(0);
      SetCounter(lblMask, common.MASK);
      break;
    case RecordCounter::Key:
      if (c.amount > 0) ui.ahl().showTotem(1);
      SetCounter(lblKey, common.KEY);
      break;
    case RecordCounter::Bone:
      if (c.amount > 0) ui.ahl().showTotem(2);
      SetCounter(lblBone, common.BONE);
      break;
    case RecordCounter::SpecialMask:
      if (c.amount > 0) ui.ahl().showSpecialMask(c.index);
      break;
    case RecordCounter::Material:
      if (c.amount > 0) ui.ahl().showMaterial(c.index, static_cast<int32_t>(c.amount));
      break;
    case RecordCounter::Potion:
      // Both labels belong to other layouts and may be missing. The first shows stock and limit,
      // such as 3/10, the second only the stock.
      if (lblNPCPotionAmount_)
        lblNPCPotionAmount_->SetText(Format("{0}/{1}", common.POTION, common.POTION_MAX));
      if (lblBattlePotion_) lblBattlePotion_->SetText(Format("{0}", common.POTION));
      break;
    // Nothing to show here for these two. Naming them instead of adding a default lets a compiler
    // warn when a new counter is not handled.
    case RecordCounter::GearTicket:
    case RecordCounter::Quest:
      break;
  }
}

// ---- Toast, cover, loading ------------------------------------------------------------------

void StageFrame::TogglePanelToast(bool flag, const std::string& localizedMessage, float second) {
  goToast->SetActive(flag);
  // Hiding needs no text, sound or timer, so the message and the time that come with a false flag
  // are ignored.
  if (!flag) return;
  lblToast->SetText(localizedMessage);
  ScenePlaySFX::Of(scene()).Play_SFX(SFX::BUTTON_NORMAL);
  // Each toast hides whatever toast shows when its own time is up, so an earlier timer can end a
  // later toast early.
  ui.Delay(second, [this] { TogglePanelToast(false, {}, 1.5f); });
}

void StageFrame::TogglePanelCover(bool flag) { panelCover->SetActive(flag); }
void StageFrame::TogglePanelLoading(bool flag) { panelLoading->SetActive(flag); }

// ---- System panels --------------------------------------------------------------------------

SceneObject* StageFrame::TopCloseButton() {
  // Searched from the end of the list, so the result relies on CollectWidgets putting the top-most
  // widgets last.
  const std::vector<Widget*> all = UiEvents::CollectWidgets(scene());
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Widget& w = **it;
    // Widgets that take no taps neither close anything nor shield what lies behind them.
    if (!w.IsHitTarget()) continue;
    if (IsCloseButtonName(w.object().name())) return &w.object();
    // A dim over the whole frame keeps the panels behind it from being closed past it.
    const Rect r = w.DesignRect();
    // Two opposite corners are enough to prove that a rectangle covers the frame. A centred dim of
    // 2000 by 1200 contains both and ends the search; a panel of 1200 by 800 reaches only (600,
    // 400), so the search goes on behind it.
    if (r.Contains({-kDesignHalfWidth, -kDesignHalfHeight}) &&
        r.Contains({kDesignHalfWidth, kDesignHalfHeight}))
      return nullptr;
  }
  return nullptr;
}

void StageFrame::OnBackKey() {
  // The top-most open panel closes first, as its own close button would close it. While a fight
  // holds the stage only the fight's own questions and results do: any other panel (the world
  // boss's, whose close refills the character) waits for the player, and the pause menu for the
  // fight's end.
  if (SceneObject* close = TopCloseButton()) {
    // The return below applies even when the tap is held back, so during a fight the key is used
    // up and does not fall through to the back panel.
    if (!ui.IsBattleOn || OwnedByFight(ui, *close)) UiEvents::Tap(*close);
    return;
  }
  // The back panel does not count itself as a modal panel, so the key alone would only ever
  // reopen it: a second press closes it.
  const bool showing = panelBack && panelBack->activeSelf();
  // Opens only when neither this panel nor another one is showing; in the other cases the argument
  // is false.
  TogglePanelBack(!showing && !ui.IsPanelOn);
}

void StageFrame::TogglePanelBack(bool flag) {
  // During a battle the call has no effect in either direction, so a panel that is open then also
  // stays open.
  if (ui.IsBattleOn) return;
  // Asked anew on each call, so the cloud buttons and the layout follow a sign-in or sign-out made
  // since the last time.
  const bool signedIn = world().Get<QmSocial>().IsSignedIn();
  btnCloudSave_->SetActive(signedIn);
  btnCloudRestore_->SetActive(signedIn);
  btnCloudLink_->SetActive(false);
  LayOutPanelBack(signedIn);
  panelBack->SetActive(flag);
  if (flag) lblLastSave->SetText(world().Get<QmkCommon>().SAVE_LAST_TIME);
  // Off in the town itself, where the button would lead back to the same stage.
  btnBackToTown->SetState(ui.current_stage_idx != kTownStage);
  // Closing leaves the radar locked while another panel is open.
  if (flag || !ui.IsPanelOn) ui.statics().SetPanelOpen(flag);
}

void StageFrame::LayOutPanelBack(bool cloudRow) {
  // Without the cloud row the two groups close up towards each other, each by half the gap. With a
  // gap of 100, the upper widgets move down 50, the lower ones up 50, and a frame 600 high becomes
  // 500. With the row shown, half is 0 and the layout's own places and size return.
  const float half = cloudRow ? 0 : backCloudGap_ * 0.5f;
  for (const BackPlace& p : backAbove_) p.object->SetLocalPosition(p.at - Vec3{0, half, 0});
  for (const BackPlace& p : backBelow_) p.object->SetLocalPosition(p.at + Vec3{0, half, 0});
  sprBackFrame_->size = {backFrameSize_.x, backFrameSize_.y - 2 * half};
}

void StageFrame::TogglePanelRecovery(bool flag) { panelRecovery->SetActive(flag); }

void StageFrame::TogglePanelGuide(bool flag) {
  // The guide's object has to carry a Panel, as its depth is read without a check.
  ToggleHoldingPanel(*panelGuide, flag, panelGuide->GetComponent<Panel>()->depth);
}

void StageFrame::TogglePanelGuideDO() {
  // The joystick comes back at once, while the guide slides out and the shadow fades.
  EnableJoystick(true);
  guideSlide_->Shutdown();
  FadeShadowOut();
}

void StageFrame::TogglePanelAskReview(bool flag) {
  // Set directly because this panel does not use the shadow, which otherwise sets the flag. It is
  // a single flag and not a count: closing this panel clears it for the whole stage.
  ui.IsPanelOn = flag;
  panelAskReview->SetActive(flag);
  EnableJoystick(!flag);
}

void StageFrame::TogglePanelShadow(bool flag, int32_t depthOfMaster) {
  ui.IsPanelOn = flag;
  // One step below its master, so a panel at depth 20 gets its shadow at 19: it dims what lies
  // behind but not the panel itself. The depth is left alone on closing.
  if (flag) panelShadow->depth = depthOfMaster - 1;
  panelShadow->object().SetActive(flag);
}

// Starts the fade only. IsPanelOn is not touched here; TogglePanelShadow clears it.
void StageFrame::FadeShadowOut() { goShadow->HideTween(); }

void StageFrame::SaveData() {
  // The batch must be a named variable: it lasts to the end of the function and so spans both
  // saves, while an unnamed one would end on this line.
  FileManager::SaveBatch batch(world());
  world().Get<QmkCommon>().Save();
  world().Get<QmkSlot>().Save();
}

void StageFrame::CloudSave() {
  // The batch has to be open before SaveAll, which issues the cloud writes whose common result is
  // awaited below.
  world().Get<QmSocial>().StartCloudBatch();
  SaveAll();
  // The stage may have ended before the cloud answers: the frame is looked up anew.
  const ObjectRef self = ui.object().ref();
  world().Get<QmSocial>().WhenCloudWritesEnd([self](bool written) {
    SceneObject* o = self.get();
    ScenePlayUI* play = o ? o->GetComponent<ScenePlayUI>() : nullptr;
    if (!play) return;
    StageFrame* f = &play->frame();
    // The panel closes only once the cloud has answered. If a battle has begun by then,
    // TogglePanelBack returns early and the toast still appears.
    f->TogglePanelBack(false);
    f->TogglePanelToast(
        true,
        LocalizationHelper::Localize(
            f->world(), written ? "TogglePanelToast_CloudSaved" : "QmSocial_FailCloud"),
        kCloudToastSeconds);
  });
}

// Goes further than SaveData by also sending both records to the cloud, each after its local save.
// There is no sign-in check here, so callers may use it in either state and the records decide
// what to do.
void StageFrame::SaveAll() {
  FileManager::SaveBatch batch(world());
  QmkSlot& slot = world().Get<QmkSlot>();
  QmkCommon& common = world().Get<QmkCommon>();
  slot.Save();
  slot.SaveToCloud();
  common.Save();
  common.SaveToCloud();
}

// ---- Effects and overlays -------------------------------------------------------------------

void StageFrame::SpawnEffect(SceneObject* original, Vec3 sceneUnits) {
  // Callers give scene units, while the HUD is laid out in design units. Any z in the argument is
  // dropped.
  const Vec3 at{sceneUnits.x * kDesignUnitsPerSceneUnit, sceneUnits.y * kDesignUnitsPerSceneUnit,
                0};
  SceneObject& fx = world().Get<PoolUtil>().Instantiate(*original, at);
  // Pooled copies live under their pool's holder; the HUD draws them in its effect layer.
  if (fx.parent() != fxLayer_) fx.SetParent(fxLayer_);
  // Set again after the possible change of parent, so that the place counts from the effect layer.
  // A reused copy that is already in the layer skips the change but still needs its new place.
  fx.SetLocalPosition(at);
}

void StageFrame::SpawnEffectBehindCharacter(SceneObject* original, Vec2 size) {
  SceneObject* character = ui.field().character();
  if (!character) return;
  SceneObject& fx = world().Get<PoolUtil>().Instantiate(*original, Vec3{0, 0, 0});
  // As a child the effect moves along with the character. For a height of 3 its centre lies 3 *
  // 0.5 - 0.5 = 1 above the character's origin, so a centred sprite reaches down to 0.5 below it.
  fx.SetParent(character);
  // The character's feet stand in the foot of the light.
  fx.SetLocalPosition({0, size.y * 0.5f - 0.5f, 0});
  if (auto* sprite = fx.GetComponent<Sprite>()) {
    sprite->size = size;
    sprite->depth = -1;
  }
}

void StageFrame::CoolFXGold(bool defaultPosNOnce) {
  // True gives a single burst in the centre of the HUD, false three scattered ones.
  if (defaultPosNOnce) {
    SpawnEffect(goCoolFXGold, {0, 0, 0});
    return;
  }
  // Where the sparkles land is looks only: it draws from the effects' own random numbers.
  Random& fxRandom = engine().effectRandom();
  // Each copy draws its own place, up to 1.5 scene units to the side and 0.7 up or down from the
  // centre.
  for (int i = 0; i < 3; ++i)
    SpawnEffect(goCoolFXGold,
                {fxRandom.RandFloat(-1.5f, 1.5f), fxRandom.RandFloat(-0.7f, 0.7f), 0});
}

void StageFrame::EnableBloodSplatter(bool flag) { goBloodSplatter->SetActive(flag); }
void StageFrame::EnableWarning(bool flag) { goWarning->SetActive(flag); }

void StageFrame::EnableJoystick(bool flag) {
  // Without joystick control both directions are skipped, so panels can call this without asking
  // for the setting.
  if (!ui.statics().IsJoystick) return;
  goJoystick->SetActive(flag);
  movement_->SetEnabled(flag);
}

void StageFrame::SwitchNButton(int32_t type, bool flag) {
  // Types outside the array are ignored. The sign is tested before the cast, which would turn -1
  // into a huge index.
  if (type < 0 || static_cast<size_t>(type) >= goNButton.size()) return;
  goNButton[static_cast<size_t>(type)]->SetActive(flag);
}

void StageFrame::ToggleSetEffects(bool flag) {
  // Null in a stage whose layouts have no such group.
  if (!goSetEffects) return;
  // The group itself starts hidden in the layout, so it follows its children.
  goSetEffects->SetActive(flag);
  for (size_t i = 0; i < goSetEffects->childCount(); ++i) goSetEffects->child(i).SetActive(flag);
}

void StageFrame::CheckEventLetter() {
  const QmkCommon& common = world().Get<QmkCommon>();
  // While the event is off this leaves the letters as they are; it does not hide them.
  if (!common.EVENT_LETTER_ON) return;
  // The size test must come first, since the saved list may be shorter than the row of letters.
  // With 3 saved entries, letter 3 fails the test and is switched off without reading past the
  // end.
  for (size_t i = 0; i < goEventLetter.size(); ++i)
    goEventLetter[i]->SetActive(i < common.EVENT_LETTER.size() && common.EVENT_LETTER[i]);
}

void StageFrame::ToggleHUDButtons(bool flag) {
  // The Hide button is one of these, and the Show button takes the opposite state, so one of the
  // two is there to switch back with.
  for (SceneObject* o : hudButtons_) o->SetActive(flag);
  goBtnShow->SetActive(!flag);
}

}  // namespace mk
