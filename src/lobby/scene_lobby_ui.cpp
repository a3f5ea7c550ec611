/*
 * Shows the lobby: binds its widgets, opens and closes its panels, fills in the characters, takes
 * typed names and coupon codes, and asks about the cloud save. Start binds the widgets first, and
 * the rest relies on them. Update delivers the online services' answers and then follows a running
 * text entry. The panels share the IsPanelOn flag, and three of them share one shadow, so the
 * order of toggles matters. Callbacks that can come after the scene has gone hold an ObjectRef and
 * look their target up again instead of keeping a pointer.
 */
#include "lobby/scene_lobby_ui.h"

#include <string>

#include "engine/format.h"
#include "engine/input/text_entry.h"
#include "engine/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/pool_util.h"
#include "engine/ui/widgets.h"
#include "engine/version.h"
#include "engine/world.h"
#include "localization/localization_helper.h"
#include "records/balance.h"
#include "records/char_name.h"
#include "records/file_manager.h"
#include "records/online_account.h"
#include "records/qm_online.h"
#include "records/qm_player_prefs.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "stage/ui/panel_motion.h"

namespace mk {
namespace {

constexpr int kCharPanelDepth = 2;
constexpr int kPostboxCouponDepth = 5;
constexpr double kNameToastSeconds = 2;
constexpr double kCloudFailToastSeconds = 2;
constexpr double kKeptRecordToastSeconds = 5;
constexpr size_t kNameShortest = 3, kNameLongest = 12;
constexpr double kServerDownToastSeconds = 3;

// Whether the lobby has said that the server is down, once per outage across lobby entries.
struct ServerDownNotice {
  bool said = false;
};

std::string Name(std::string_view prefix, std::string_view character) {
  return std::string(prefix) + std::string(character);
}

}  // namespace

std::string SceneLobbyUI::Text(std::string_view key) {
  return LocalizationHelper::Localize(world(), key);
}

// Two widgets may be missing: the version label, bound with TryBind, and the lock on the Noble,
// looked up with Find; both are tested before use. The character widgets are found by name, one
// set for each entry of kCharacterNames.
void SceneLobbyUI::BindWidgets() {
  Binder bind(scene(), std::string(kLayout));
  lblVersion = bind.TryBind<Label>("Label Version");
  for (size_t i = 0; i < kCharacters; ++i) {
    const std::string_view c = kCharacterNames[i];
    togCharSelect[i] = &bind.Bind<Toggle>(Name("Sprite ", c));
    lblCharLv[i] = &bind.Bind<Label>(Name("Label CharLv ", c));
    lblCharXP[i] = &bind.Bind<Label>(Name("Label CharXP ", c));
    sprCharXP[i] = &bind.Bind<Sprite>(Name("Sprite CharXP ", c));
    sprCharIllust[i] = &bind.Object(Name("Sprite CharIllust ", c));
  }
  sprCharType = &bind.Bind<Sprite>("Sprite CharType");
  lblCharStory = &bind.Bind<Label>("Label CharStory");
  lblCharType = &bind.Bind<Label>("Label CharType");
  lblCharNameNow = &bind.Bind<Label>("Label CharNameNow");
  lblToast = &bind.Bind<Label>("Label Toast");
  togSoundOn = &bind.Bind<Toggle>("GO SoundOn");
  togSoundOff = &bind.Bind<Toggle>("GO SoundOff");
  togBGMOn = &bind.Bind<Toggle>("GO BGMOn");
  togBGMOff = &bind.Bind<Toggle>("GO BGMOff");
  togJoystickOn = &bind.Bind<Toggle>("GO JoystickOn");
  togJoystickOff = &bind.Bind<Toggle>("GO JoystickOff");
  LastSave = &bind.Bind<Label>("Label LastSave");
  FirstCloudDecs = &bind.Bind<Label>("Label FirstCloudDecs");
  ButtonOK = &bind.Bind<Label>("Label ButtonOK");
  ButtonNo = &bind.Bind<Label>("Label ButtonNo");
  SecondCloudUpper = &bind.Bind<Label>("Label SecondCloudUpper");
  SecondCloudDecs = &bind.Bind<Label>("Label SecondCloudDecs");
  SecondCloudCancel = &bind.Bind<Label>("Label SecondCloudCancel");
  SecondCloudOK = &bind.Bind<Label>("Label SecondCloudOK");
  panelCharacter = &bind.Object("Panel Character");
  panelSetting = &bind.Object("Panel Setting");
  panelQuit = &bind.Object("Panel Quit");
  panelLoading = &bind.Object("Panel Loading");
  panelCharName = &bind.Object("Panel CharName");
  panelRank = &bind.Object("Panel Rank");
  panelPostbox = &bind.Object("Panel Postbox");
  panelCoupon = &bind.Object("Panel Coupon");
  panelCloud = &bind.Object("Panel Cloud");
  panelCover = &bind.Object("Panel Cover");
  panelForceUpdate = &bind.Object("Panel ForceUpdate");
  panelToast = &bind.Object("Panel Toast");
  goShadow = &bind.Object("Panel Shadow");
  goNobleLock = scene().Find("Sprite Noble Lock");
  goCoolFXGold = &bind.Template("FX CoolGold");

  slides_[0] = &bind.Bind<DtMove>("Panel Character");
  slides_[1] = &bind.Bind<DtMove>("Panel Postbox");
  slides_[2] = &bind.Bind<DtMove>("Panel Coupon");
  // hideOperation does the actual closing. The DO methods only start the slide and the shadow's
  // fade and leave the panel active; the indices 0, 1 and 2 used there have to match this order.
  slides_[0]->hideOperation = [this] { TogglePanelCharSelect(false); };
  slides_[1]->hideOperation = [this] { TogglePanelPostbox(false); };
  slides_[2]->hideOperation = [this] { TogglePanelCoupon(false); };
  shadowFade_ = &bind.Bind<Tw_Alpha>("Sprite Shadow");
  shadowPanel_ = &bind.Bind<Panel>("Panel Shadow");
  BindOnlineWidgets(bind);
}

void SceneLobbyUI::BindOnlineWidgets(Binder& bind) {
  lblCodeEntered = &bind.Bind<Label>("Label CouponCode");
  codeFontSize_ = lblCodeEntered->fontSize;
  uiGridPostbox = &bind.Bind<Grid>("uiGridPostbox");
  uiScrollViewPostbox = &bind.Bind<ScrollView>("uiScrollViewPostbox");
  goPostboxItem = &bind.Template("goPostboxItem");
  goPostboxNButton = &bind.Object("Sprite Postbox NButton");
  goPostboxEmpty = &bind.Object("Label PostboxEmpty");
  uiGridRank = &bind.Bind<Grid>("uiGridRank");
  uiScrollViewRank = &bind.Bind<ScrollView>("uiScrollViewRank");
  goRankItem = &bind.Template("goRankItem");
  uiGridRankBoss = &bind.Bind<Grid>("uiGridRankBoss");
  uiScrollViewRankBoss = &bind.Bind<ScrollView>("uiScrollViewRankBoss");
  goRankBossItem = &bind.Template("goRankBossItem");
  sprMyRankCharFace = &bind.Bind<Sprite>("Sprite MyRankCharFace");
  sprMyRankCharFace2 = &bind.Bind<Sprite>("Sprite MyRankCharFace2");
  lblMyRankIdx = &bind.Bind<Label>("Label MyRankIdx");
  lblMyRankIdx2 = &bind.Bind<Label>("Label MyRankIdx2");
  lblMyRankNickname = &bind.Bind<Label>("Label MyRankNickname");
  lblMyRankNickname2 = &bind.Bind<Label>("Label MyRankNickname2");
  lblMyRankLv = &bind.Bind<Label>("Label MyRankLv");
  lblMyRankTier = &bind.Bind<Label>("Label MyRankTier");
  lblMyRankTime = &bind.Bind<Label>("Label MyRankTime");
  lblRankLevelStatus = &bind.Bind<Label>("Label RankLevelStatus");
  lblRankBossStatus = &bind.Bind<Label>("Label RankBossStatus");
}

void SceneLobbyUI::Start() {
  BindWidgets();
  if (lblVersion) lblVersion->SetText(std::string("v") + Version());
  LoadLastCharInfo();
  TogglePanelCloud(false);
  ShowPostboxState();
  RequestGiftList();
  ResumeKeptRequests();
  WatchServer();
  // A stored record that could not be opened was kept aside at load: say so once.
  if (FileManager::TakeKeptNotice(world()))
    ShowToast("SceneLobbyUI_SaveKept", kKeptRecordToastSeconds);

  QmSocial& social = world().Get<QmSocial>();
  // The games service may answer after the lobby has gone: the callbacks look the lobby up anew.
  const ObjectRef self = object().ref();
  // In place before SignIn is called, and taken off again in OnDestroy.
  social.onRestoreOpenFailed = [self] {
    if (SceneObject* o = self.get())
      if (auto* ui = o->GetComponent<SceneLobbyUI>())
        ui->ShowToast("QmSocial_FailCloud", kCloudFailToastSeconds);
  };
  social.SignIn([self] {
    if (SceneObject* o = self.get())
      if (auto* ui = o->GetComponent<SceneLobbyUI>()) ui->OpenCloudPanel();
  });
}

void SceneLobbyUI::WatchServer() {
  const ObjectRef self = object().ref();
  // Every frame: a flag and a pointer, read as soon as an answer has changed them.
  scene().scheduler().Repeat(
      0, 0,
      [self] {
        SceneObject* o = self.get();
        SceneLobbyUI* ui = o ? o->GetComponent<SceneLobbyUI>() : nullptr;
        if (!ui) return;
        const auto& account = ui->world().Get<QmAccount>().account;
        ServerDownNotice& notice = ui->world().Get<ServerDownNotice>();
        const bool down = account && account->ServerDown();
        if (down && !notice.said)
          ui->ShowToast("SceneLobbyUI_ServerOffline", kServerDownToastSeconds);
        // Follows the server's state: an outage gives one toast when it is first seen, the
        // server's return sets this back to false, and the next outage gives a toast again.
        notice.said = down;
      },
      nullptr, TimeKind::Real);
}

void SceneLobbyUI::OnDestroy() {
  world().Get<QmSocial>().onRestoreOpenFailed = nullptr;
  // The entry is the engine's and would outlive the scene. Without a pending one of the lobby's
  // own it is left alone, as the account panel uses it too.
  if (namePending_ || couponPending_) engine().textEntry().Close();
}

// ---- panels ----

void SceneLobbyUI::TogglePanelCharSelect(bool flag) {
  // One flag for the panels together, holding what the last toggle said. The manager's back key
  // reads it to choose between closing panels and asking about quitting.
  IsPanelOn = flag;
  panelCharacter->SetActive(flag);
  TogglePanelShadow(flag, kCharPanelDepth);
}

void SceneLobbyUI::TogglePanelCharacterDO() {
  // A panel already closed is left alone, so neither the slide nor the shadow's fade starts for
  // it. For an open one TogglePanelCharSelect(false) follows through hideOperation.
  if (!panelCharacter->activeSelf()) return;
  slides_[0]->Shutdown();
  shadowFade_->HideTween();
}

void SceneLobbyUI::TogglePanelSetting(bool flag) {
  IsPanelOn = flag;
  if (flag) {
    // Read at each opening, so the toggles match the current settings: with IS_SFX_ON false,
    // togSoundOn goes off and togSoundOff on.
    const QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
    // Exactly one of each pair on.
    const auto pair = [](Toggle* on, Toggle* off, bool value) {
      on->SetValue(value, false);
      off->SetValue(!value, false);
    };
    pair(togSoundOn, togSoundOff, prefs.IS_SFX_ON);
    pair(togBGMOn, togBGMOff, prefs.IS_BGM_ON);
    pair(togJoystickOn, togJoystickOff, prefs.IS_JOYSTICK);
  }
  panelSetting->SetActive(flag);
}

void SceneLobbyUI::TogglePanelQuit(bool flag) {
  IsPanelOn = flag;
  panelQuit->SetActive(flag);
}

void SceneLobbyUI::TogglePanelLoading(bool flag) {
  IsPanelOn = flag;
  panelLoading->SetActive(flag);
}

void SceneLobbyUI::TogglePanelCharName(bool flag) {
  IsPanelOn = flag;
  panelCharName->SetActive(flag);
}

void SceneLobbyUI::TogglePanelRank(bool flag) {
  IsPanelOn = flag;
  // The lists are filled afresh each time the panel opens.
  if (flag && !panelRank->activeSelf()) {
    LoadCharRank();
    RequestRankings();
  }
  // Comes after the test above: activated first, the panel would already count as open and the
  // lists would not be filled.
  panelRank->SetActive(flag);
}

void SceneLobbyUI::TogglePanelPostbox(bool flag) {
  IsPanelOn = flag;
  panelPostbox->SetActive(flag);
  TogglePanelShadow(flag, kPostboxCouponDepth);
}

void SceneLobbyUI::TogglePanelPostboxDO() {
  if (!panelPostbox->activeSelf()) return;
  slides_[1]->Shutdown();
  shadowFade_->HideTween();
}

void SceneLobbyUI::TogglePanelCoupon(bool flag) {
  IsPanelOn = flag;
  panelCoupon->SetActive(flag);
  TogglePanelShadow(flag, kPostboxCouponDepth);
}

void SceneLobbyUI::TogglePanelCouponDO() {
  if (!panelCoupon->activeSelf()) return;
  slides_[2]->Shutdown();
  shadowFade_->HideTween();
}

void SceneLobbyUI::TogglePanelCover(bool flag) { panelCover->SetActive(flag); }

void SceneLobbyUI::TogglePanelForceUpdate(bool flag) { panelForceUpdate->SetActive(flag); }

void SceneLobbyUI::TogglePanelCloud(bool flag) {
  SetLocalizeCloudPanel();
  panelCloud->SetActive(flag);
}

void SceneLobbyUI::TogglePanelShadow(bool flag, int depthOfMaster) {
  // The shadow sits one below its panel: depth 1 for the characters (2 - 1), 4 for the postbox and
  // the coupons (5 - 1). The three share one shadow, so closing one of them hides it for the
  // others as well.
  if (flag) shadowPanel_->depth = depthOfMaster - 1;
  goShadow->SetActive(flag);
}

void SceneLobbyUI::TogglePanelToast(bool flag, std::string_view localizatedmsg, double delay) {
  lblToast->SetText(std::string(localizatedmsg));
  panelToast->SetActive(flag);
  // The old timer must go, or it would hide the new message early: a 3-second toast at 0 s
  // followed by a 2-second one at 2 s would vanish at 3 s instead of 4 s. The timer's own call
  // comes back here with flag false and starts no new one.
  scene().scheduler().Cancel(toastTimer_);
  toastTimer_ = {};
  if (flag) {
    toastTimer_ = Delay(
        delay, [this] { TogglePanelToast(false, "", 0); }, TimeKind::Real);
  }
}

void SceneLobbyUI::ShowToast(std::string_view key, double delay) {
  TogglePanelToast(true, Text(key), delay);
}

void SceneLobbyUI::HideAllPanels() {
  // These close at once, without the slide of the DO methods, and leave IsPanelOn false; a caller
  // that needs the earlier value has to read it first.
  TogglePanelSetting(false);
  TogglePanelQuit(false);
  TogglePanelCharSelect(false);
  // The frames of the postbox, the coupons, the rankings and the name close too: the back key
  // never leaves a panel open behind the quit question.
  TogglePanelRank(false);
  TogglePanelPostbox(false);
  TogglePanelCoupon(false);
  TogglePanelCharName(false);
  if (SceneObject* options = scene().Find("Panel Options")) options->SetActive(false);
}

// ---- characters ----

std::string SceneLobbyUI::CharLevelText(int32_t level) {
  // Up to 99 the level goes through Balance::ShownLevel. From 100 on the surplus over 99 is shown
  // behind the 99: 100 gives "+1" and 120 gives "+21".
  if (level < 100) return Format("{0}", Balance::ShownLevel(level));
  return Format("99[ffff00]+{0}", level - 99);
}

// xp is a fraction, not a percentage: 0.256 becomes "25.6%". LoadLastCharInfo gives the same
// fraction to the bar's fill.
std::string SceneLobbyUI::CharXPText(float xp) { return Format("{0:F1}%", xp * 100.0f); }

void SceneLobbyUI::LoadLastCharInfo() {
  int32_t idx = world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX;
  if (idx < 0 || idx >= kCharacters) idx = 0;  // a stored index out of range means the first
  togCharSelect[static_cast<size_t>(idx)]->SetValue(true);
  CharacterSelect(idx, false);

  const QmkCommon& common = world().Get<QmkCommon>();
  // 7 is the same value as kAwakenedJob in the button dispatcher, where it decides whether the
  // Noble may start a stage; the two have to change together.
  if (goNobleLock) goNobleLock->SetActive(common.ANY_JOB != 7);
  for (size_t i = 0; i < kCharacters; ++i) {
    // The stored lists may be shorter than kCharacters; a character without an entry keeps what
    // its widgets showed before.
    if (i < common.CHAR_LV.size()) lblCharLv[i]->SetText(CharLevelText(common.CHAR_LV[i]));
    if (i < common.CHAR_XP.size()) {
      lblCharXP[i]->SetText(CharXPText(common.CHAR_XP[i]));
      sprCharXP[i]->SetFill(common.CHAR_XP[i]);
    }
  }
}

void SceneLobbyUI::CharacterSelect(int32_t idx, bool coolFX) {
  // Ignored rather than corrected, unlike the stored index in LoadLastCharInfo, because idx is
  // used below to index the character tables.
  if (idx < 0 || idx >= kCharacters) return;
  const size_t i = static_cast<size_t>(idx);
  QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
  // Changes the record in memory only; it is kept with the next SavePrefs. Slots count from 1, so
  // index 2 is slot 3, with the texts "charStory_2" and "charTypeTxt_2".
  prefs.CURRENT_CHAR_IDX = idx;
  prefs.CURRENT_SLOT = idx + 1;
  prefs.CURRENT_CHAR_STAT_TYPE = kStatTypes[i];
  ApplyCharIllust(idx);
  sprCharType->spriteName = std::string(kTypeSprites[i]);
  lblCharStory->SetText(Text("charStory_" + std::to_string(idx)));
  lblCharType->SetText(Text("charTypeTxt_" + std::to_string(idx)));
  if (coolFX && panelCharacter->activeInHierarchy()) {
    // The sparkle rises over the illustration, in the character panel.
    // The pool's holder is made at the scene's root; it goes into the panel to be drawn there.
    SceneObject& fx =
        world().Get<PoolUtil>().Instantiate(*goCoolFXGold, sprCharIllust[i]->localPosition());
    // The first sparkle moves the pool's holder into the panel; later ones find it with a parent
    // and leave it there. Without a holder the sparkle itself is moved.
    if (SceneObject* holder = fx.parent()) {
      if (!holder->parent()) holder->SetParent(panelCharacter);
    } else {
      fx.SetParent(panelCharacter);
    }
  }
}

void SceneLobbyUI::ApplyCharIllust(int32_t idx) {
  for (size_t i = 0; i < kCharacters; ++i)
    sprCharIllust[i]->SetActive(static_cast<int32_t>(i) == idx);
}

// ---- name entry ----

void SceneLobbyUI::ShowTouchScreenKeyboard() {
  TextEntryRequest request;
  // 1 means the coupon label, any other value the name. The buttons set keyInputTypes before they
  // call this.
  if (keyInputTypes == 1) {
    request.kind = TextEntryKind::NamePhonePad;
    request.prefill = lblCodeEntered->text;
  } else {
    request.prefill = lblCharNameNow->text;
    request.placeholder = Text("SceneLobbyUI_nameHolder");
  }
  engine().textEntry().Open(std::move(request));
  // Exactly one of the two flags is set, and it tells Update which label to write. nameBefore_
  // keeps the old text for either kind, so a cancelled entry can be undone.
  namePending_ = keyInputTypes != 1;
  couponPending_ = keyInputTypes == 1;
  nameBefore_ = keyInputTypes == 1 ? lblCodeEntered->text : lblCharNameNow->text;
}

void SceneLobbyUI::Update(float) {
  // The online services' answers arrive here, on the main thread, once a frame.
  world().Get<QmOnline>().DeliverAnswers();
  // The answers above are delivered even when nothing is being typed, so this return has to stay
  // below them.
  if (!namePending_ && !couponPending_) return;
  // Chosen before the flags are cleared below. The test at the end compares the label, not the
  // flags, so a code is fitted also in the frame that ends the entry.
  Label& target = couponPending_ ? *lblCodeEntered : *lblCharNameNow;
  TextEntry& entry = engine().textEntry();
  switch (entry.status()) {
    case TextEntryStatus::Visible:
      target.SetText(entry.text());  // what is being typed, as typed
      break;
    case TextEntryStatus::Done:
      target.SetText(couponPending_ ? FilterCouponCode(entry.text())
                                    : FilterCharName(entry.text()));
      namePending_ = couponPending_ = false;
      entry.Close();
      break;
    case TextEntryStatus::Canceled:
    case TextEntryStatus::Closed:
      target.SetText(nameBefore_);
      namePending_ = couponPending_ = false;
      entry.Close();
      break;
  }
  if (&target == lblCodeEntered) FitCouponCode();
}

bool SceneLobbyUI::DoCharNameOK() {
  // Lengths 3 to 12 pass; 2 and 13 get the toast. Only the verdict is given here: the caller takes
  // the name with EnteredCharName.
  const size_t n = CharCount(lblCharNameNow->text);
  if (n < kNameShortest || n > kNameLongest) {
    ShowToast("SceneLobbyUI_LongOrShortName", kNameToastSeconds);
    return false;
  }
  return true;
}

const std::string& SceneLobbyUI::EnteredCharName() const { return lblCharNameNow->text; }

// ---- cloud ----

void SceneLobbyUI::OpenCloudPanel() {
  SetLocalizeCloudPanel();
  Preferences& stored = world().prefs();
  const int32_t recoverState = stored.GetInt("CloudRecoverState", 0);
  const int32_t neverOpened = stored.GetInt("IsCloudNeverOpened", 0);
  // The question is skipped only when both are non-zero. A first visit has 0 and 0 and is asked; 0
  // and 1 are then stored, so a player who leaves without answering is asked again at the next
  // sign-in. An answer stores 1 (keep this game) or 2 (restored) and ends the asking.
  if (recoverState != 0 && neverOpened != 0) return;
  stored.SetInt("CloudRecoverState", 0);
  stored.SetInt("IsCloudNeverOpened", 1);
  stored.Flush();
  TogglePanelCloud(true);
}

void SceneLobbyUI::SetLocalizeCloudPanel() {
  // Blank until the answer comes, and it stays blank when nobody is signed in or the answer is
  // empty, so a text from an earlier opening doesn't linger.
  LastSave->SetText("");
  QmSocial& social = world().Get<QmSocial>();
  if (social.IsSignedIn()) {
    const ObjectRef label = LastSave->object().ref();
    World& w = world();
    social.GetLastSaveData([label, &w](std::string text) {
      if (text.empty()) return;
      if (SceneObject* o = label.get())
        if (auto* l = o->GetComponent<Label>())
          l->SetText(Format(LocalizationHelper::Localize(w, "lobbyCloudSaveLastSave"), text));
    });
  }
  FirstCloudDecs->SetText(Text("lobbyCloudSaveFirstDecs"));
  ButtonOK->SetText(Text("lobbyCloudYES"));
  ButtonNo->SetText(Text("lobbyCloudNO"));
  SecondCloudUpper->SetText(Text("lobbyCloudLoadDecsFirst"));
  SecondCloudDecs->SetText(Text("lobbyCloudLoadDecsSecond"));
  SecondCloudCancel->SetText(Text("lblRecoveryCancel"));
  SecondCloudOK->SetText(Text("lblRecoveryConfirm"));
}

}  // namespace mk
