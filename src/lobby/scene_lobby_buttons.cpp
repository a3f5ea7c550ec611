/*
 * Turns a tap on a lobby widget into an action, by looking the widget's name up in a table of rows
 * that pair a name with a sound and a function. Start finds the partner components and puts a
 * LobbyClick on each button and toggle; a click then goes through Dispatch to the row's function,
 * which calls the lobby UI, manager, account panel, options screen or scene manager. Settings
 * switched through SetSetting are written to the player's preferences at once. Clicks do nothing
 * until Start has found the partners.
 */
#include "lobby/scene_lobby_buttons.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/url_opener.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/lobby_options.h"
#include "lobby/scene_lobby_account.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/sound_tags.h"
#include "records/stage_numbers.h"
#include "stage/play/play_statics.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = SFX_TAG;

// Passes a click on its object to the dispatcher, by the object's name.
class LobbyClick : public Component {
 public:
  explicit LobbyClick(SceneLobbyButtons& buttons) : buttons_(buttons) {}
  void OnClick() override { buttons_.Dispatch(object().name()); }

 private:
  SceneLobbyButtons& buttons_;
};

}  // namespace

// The letter is a template argument, so each instance is a plain function without captures that
// fits a table row. CouponLetter<'A'> types "A"; the zero after the letter ends the string.
template <char Key>
void SceneLobbyButtons::CouponLetter(SceneLobbyButtons& b) {
  const char key[] = {Key, 0};
  b.ui_->CouponKeyInput(key, false);
}

// The rows are constexpr and shared, so they capture nothing: each function is handed the
// dispatcher when it runs. A Numbered row covers a range of names and passes the number on:
// "Sprite 7" types "7", and "Sprite Options Key 1" rebinds action 0, because the key widgets count
// from 1 and KeyAction from 0. The match is by exact name, so a widget renamed in the layout needs
// its row renamed too.
std::span<const Tap<SceneLobbyButtons>> SceneLobbyButtons::Taps() {
  using B = SceneLobbyButtons;
  static constexpr Tap<B> kTaps[] = {
      {"Sprite Start", SFX::BUTTON_NORMAL, [](B& b) { b.StartGame(); }},
      {"Sprite CatLady", SFX::EQUIP_GENERAL, [](B& b) { b.ui_->CharacterSelect(0, true); }},
      {"Sprite Knight", SFX::EQUIP_GENERAL, [](B& b) { b.ui_->CharacterSelect(1, true); }},
      {"Sprite Wizard", SFX::EQUIP_GENERAL, [](B& b) { b.ui_->CharacterSelect(2, true); }},
      {"Sprite Noble", SFX::EQUIP_GENERAL, [](B& b) { b.SelectNoble(); }},
      {"Sprite CharOK", kOwnSound, [](B& b) { b.ConfirmCharacter(); }},
      {"Sprite CharBack", SFX::BUTTON_LIGHT, [](B& b) { b.ui_->TogglePanelCharacterDO(); }},
      {"Sprite Setting", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelSetting(true); }},
      {"Sprite SettingOK", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelSetting(false); }},
      {"GO SoundOn", SFX::BUTTON_NORMAL, [](B& b) { b.SetSetting(b.prefs().IS_SFX_ON, true); }},
      {"GO SoundOff", SFX::BUTTON_NORMAL, [](B& b) { b.SetSetting(b.prefs().IS_SFX_ON, false); }},
      {"GO BGMOn", SFX::BUTTON_NORMAL,
       [](B& b) {
         // The new value is stored first, so that the audio check after it works with the new
         // setting. The effects switch has no such second step.
         b.SetSetting(b.prefs().IS_BGM_ON, true);
         b.audio_->CheckSoundOnOff();
       }},
      {"GO BGMOff", SFX::BUTTON_NORMAL,
       [](B& b) {
         b.SetSetting(b.prefs().IS_BGM_ON, false);
         b.audio_->CheckSoundOnOff();
       }},
      {"GO JoystickOn", SFX::BUTTON_NORMAL,
       [](B& b) { b.SetSetting(b.prefs().IS_JOYSTICK, true); }},
      {"GO JoystickOff", SFX::BUTTON_NORMAL,
       [](B& b) { b.SetSetting(b.prefs().IS_JOYSTICK, false); }},
      {"Sprite Story", SFX::BUTTON_NORMAL,
       [](B& b) { b.world().Get<QmSceneManager>().LoadScenePrologue(); }},
      {"Sprite Story Prologue", kOwnSound,
       [](B& b) { b.world().Get<QmSceneManager>().LoadScenePrologue(); }},
      // The ending is seen by finishing the game; until then the button says so.
      {"Sprite Story Epilogue", SFX::BUTTON_NORMAL,
       [](B& b) { b.ui_->ShowToast("SceneLobbyButtons_EpilogueLocked", kNobleToastSeconds); }},
      {"Sprite QuitOK", kOwnSound, [](B& b) { b.engine().Quit(); }},
      {"Sprite QuitCancel", kOwnSound, [](B& b) { b.ui_->TogglePanelQuit(false); }},
      {"Sprite Update Now", kOwnSound,
       [](B& b) {
         // When the page can't be opened only the log says so; the panel stays as it is.
         if (!b.engine().urlOpener().Open(b.storeUrl)) {
           b.world().log().Warning("the store page could not be opened: " + b.storeUrl);
         }
       }},
      {"Sprite CloudLoad", kOwnSound,
       [](B& b) {
         b.ui_->TogglePanelCover(false);
         b.ui_->TogglePanelCloud(false);
         b.manager_->StartLoad();
       }},
      {"Sprite CloudCancel", kOwnSound, [](B& b) { b.ui_->TogglePanelCover(true); }},
      {"Sprite RecoveryCancel", kOwnSound, [](B& b) { b.ui_->TogglePanelCover(false); }},
      {"Sprite RecoveryConfirm", kOwnSound,
       [](B& b) {
         // The player declines the restore. With 1 stored here, and IsCloudNeverOpened set when
         // the panel opened, OpenCloudPanel does not ask again. "Sprite CloudCancel" only lays
         // this second question over the first, and "Sprite RecoveryCancel" takes it away again,
         // leaving the first one to be answered.
         b.ui_->TogglePanelCover(false);
         b.ui_->TogglePanelCloud(false);
         b.world().prefs().SetInt("CloudRecoverState", 1);
         b.world().prefs().Flush();
       }},
      {"Sprite CharName Frame", kOwnSound,
       [](B& b) {
         b.ui_->keyInputTypes = 0;  // the name, even when the coupon panel was opened before
         b.ui_->ShowTouchScreenKeyboard();
       }},
      {"Sprite CharName OK", SFX::SLIDE_WOODWINDOW,
       [](B& b) {
         // A name the rules accept names the adventurer when the options screen asked for one.
         if (b.ui_->DoCharNameOK() && b.options_->naming())
           b.options_->NameChosen(b.ui_->EnteredCharName());
       }},
      {"Sprite CharName Google", SFX::SLIDE_WOODWINDOW, [](B&) {}},
      {"Sprite DeleteNickname", SFX::SLIDE_WOODWINDOW, [](B&) {}},
      // ---- the online panels: postbox, coupons, rankings ----
      {"Sprite Coupon", SFX::BUTTON_NORMAL,
       [](B& b) {
         // Set before the panel opens, so that a keyboard opened from it edits the coupon label
         // and not the name.
         b.ui_->keyInputTypes = 1;
         b.ui_->TogglePanelCoupon(true);
       }},
      {"Sprite Coupon Close", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelCouponDO(); }},
      // The coupon frame always types a coupon, also after an entry has reset the keyboard kind.
      {"Sprite Coupon Frame", kOwnSound,
       [](B& b) {
         b.ui_->keyInputTypes = 1;
         b.ui_->ShowTouchScreenKeyboard();
       }},
      // The letter pad's keys and backspace play their sound in CouponKeyInput.
      {"Sprite Backspace", kOwnSound, [](B& b) { b.ui_->CouponKeyInput("", true); }},
      {"Sprite CouponCode OK", SFX::SLIDE_WOODWINDOW, [](B& b) { b.ui_->CouponEnter(); }},
      {"Sprite Enter", kOwnSound, [](B& b) { b.ui_->CouponEnter(); }},
      {Numbered("Sprite ", 0, 9), kOwnSound,
       [](B& b, int32_t n) { b.ui_->CouponKeyInput(std::to_string(n), false); }},
      {"Sprite A", kOwnSound, &B::CouponLetter<'A'>},
      {"Sprite B", kOwnSound, &B::CouponLetter<'B'>},
      {"Sprite C", kOwnSound, &B::CouponLetter<'C'>},
      {"Sprite D", kOwnSound, &B::CouponLetter<'D'>},
      {"Sprite E", kOwnSound, &B::CouponLetter<'E'>},
      {"Sprite F", kOwnSound, &B::CouponLetter<'F'>},
      {"Sprite G", kOwnSound, &B::CouponLetter<'G'>},
      {"Sprite H", kOwnSound, &B::CouponLetter<'H'>},
      {"Sprite I", kOwnSound, &B::CouponLetter<'I'>},
      {"Sprite J", kOwnSound, &B::CouponLetter<'J'>},
      {"Sprite K", kOwnSound, &B::CouponLetter<'K'>},
      {"Sprite L", kOwnSound, &B::CouponLetter<'L'>},
      {"Sprite M", kOwnSound, &B::CouponLetter<'M'>},
      {"Sprite N", kOwnSound, &B::CouponLetter<'N'>},
      {"Sprite O", kOwnSound, &B::CouponLetter<'O'>},
      {"Sprite P", kOwnSound, &B::CouponLetter<'P'>},
      {"Sprite Q", kOwnSound, &B::CouponLetter<'Q'>},
      {"Sprite R", kOwnSound, &B::CouponLetter<'R'>},
      {"Sprite S", kOwnSound, &B::CouponLetter<'S'>},
      {"Sprite T", kOwnSound, &B::CouponLetter<'T'>},
      {"Sprite U", kOwnSound, &B::CouponLetter<'U'>},
      {"Sprite V", kOwnSound, &B::CouponLetter<'V'>},
      {"Sprite W", kOwnSound, &B::CouponLetter<'W'>},
      {"Sprite X", kOwnSound, &B::CouponLetter<'X'>},
      {"Sprite Y", kOwnSound, &B::CouponLetter<'Y'>},
      {"Sprite Z", kOwnSound, &B::CouponLetter<'Z'>},
      {"Sprite Postbox", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelPostbox(true); }},
      {"Sprite Postbox Close", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelPostboxDO(); }},
      {"Sprite Postbox Open", SFX::UPGRADE_SUCCESS, [](B& b) { b.ui_->ReceivePostbox(); }},
      {"Sprite Postbox Refresh", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->RefreshPostbox(); }},
      {"Sprite Rank", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelRank(true); }},
      {"Sprite Rank Close", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelRank(false); }},

      // ---- the account panel (present when a server is set) ----
      {"Sprite Account", SFX::BUTTON_NORMAL, [](B& b) { b.account_->Open(); }},
      {"Sprite Account Close", SFX::BUTTON_LIGHT, [](B& b) { b.account_->Close(); }},
      {"Sprite Account Name", SFX::BUTTON_NORMAL, [](B& b) { b.account_->EditName(); }},
      {"Sprite Account Password", SFX::BUTTON_NORMAL, [](B& b) { b.account_->EditPassword(); }},
      {"Sprite Account Register", SFX::SLIDE_WOODWINDOW, [](B& b) { b.account_->Register(); }},
      {"Sprite Account SignIn", SFX::SLIDE_WOODWINDOW, [](B& b) { b.account_->SignIn(); }},
      {"Sprite Account SignOut", SFX::BUTTON_NORMAL, [](B& b) { b.account_->SignOut(); }},
      {"Sprite Account Dim"},
      {"Sprite Account Board"},

      // Dims, boards and frames keep taps from the widgets behind them.
      {"Sprite Shadow"},
      {"Sprite Character Frame"},
      {"Sprite Setting Dim"},
      {"Sprite Setting Frame"},
      {"Sprite Rank Dim"},
      {"Sprite Rank Board"},
      {"Sprite Postbox Board"},
      {"Sprite Coupon Board"},
      {"Sprite CharName Dim"},
      {"Sprite CharName Board"},
      {"Sprite Quit Dim"},
      {"Sprite Quit Board"},
      {"Sprite ForceUpdate Dim"},
      {"Sprite ForceUpdate Board"},
      {"Sprite Cloud Dim"},
      {"Sprite Cloud Board"},
      {"Sprite Cover Frame"},
      {"Sprite Loading Dim"},
      {"Sprite Loading Board"},
      // The options screen.
      {"Sprite Setting Options", SFX::BUTTON_NORMAL, [](B& b) { b.options_->Open(); }},
      {"Sprite OptionsBack", SFX::BUTTON_NORMAL, [](B& b) { b.options_->Close(); }},
      {"Sprite Options Name", SFX::BUTTON_NORMAL, [](B& b) { b.options_->OpenNaming(); }},
      {Press("Sprite Options Dim")},
      {Press("Sprite Options Frame")},
      {"Sprite Options Music Down", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepMusic(-1); }},
      {"Sprite Options Music Up", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepMusic(1); }},
      {"Sprite Options Effects Down", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepEffects(-1); }},
      {"Sprite Options Effects Up", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepEffects(1); }},
      {"GO Options English", SFX::BUTTON_NORMAL, [](B& b) { b.options_->SetLanguage("en"); }},
      {"GO Options Korean", SFX::BUTTON_NORMAL, [](B& b) { b.options_->SetLanguage("ko"); }},
      {"GO Options Fullscreen", SFX::BUTTON_NORMAL, [](B& b) { b.options_->SetFullscreen(true); }},
      {"GO Options Windowed", SFX::BUTTON_NORMAL, [](B& b) { b.options_->SetFullscreen(false); }},
      {"Sprite Options Size Down", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepSize(-1); }},
      {"Sprite Options Size Up", SFX::BUTTON_LIGHT, [](B& b) { b.options_->StepSize(1); }},
      {Numbered("Sprite Options Key ", 1, static_cast<int32_t>(kKeyActionCount)),
       SFX::BUTTON_NORMAL,
       [](B& b, int32_t n) { b.options_->StartRebind(static_cast<KeyAction>(n - 1)); }},
  };
  return kTaps;
}

// The rows and the layout name are static, so the returned table may go on referring to them after
// this call; the dispatcher itself must still be alive when the table is used.
TapTable SceneLobbyButtons::Table() {
  static constexpr std::string_view kLayouts[] = {kLayout};
  return TapTable(*this, Taps(), kLayouts);
}

void SceneLobbyButtons::Start() {
  Scene& s = scene();
  // Each of these four may come back null, and Dispatch then refuses the click. The audio and
  // sound partners come as references and need no such test.
  ui_ = s.FindComponent<SceneLobbyUI>();
  manager_ = s.FindComponent<SceneLobbyManager>();
  account_ = s.FindComponent<SceneLobbyAccount>();
  options_ = s.FindComponent<LobbyOptions>();
  audio_ = &SceneLobbyAudio::Of(s);
  sfx_ = &ScenePlaySFX::Of(s);
  // Every button and toggle of the lobby is dispatched by name, and has its row.
  std::vector<SceneObject*> targets;
  std::vector<TappableWidget> tappables;
  // The walk only collects; the click components are added after it, so that the scene isn't
  // changed while it is being visited. Both lists grow together: targets for the hooking,
  // tappables for the check.
  s.Visit(Search::All, [&](SceneObject& o) {
    if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) {
      targets.push_back(&o);
      tappables.push_back({kLayout, o.name()});
    }
    return true;
  });
  const TapTable tables[] = {Table()};
  // Runs before the clicks are hooked up and on the same table that Dispatch uses, so it checks
  // the very rows that clicks will meet.
  CheckTapTables(tappables, tables);
  for (SceneObject* o : targets) o->AddComponent<LobbyClick>(*this);
}

// The setting has to be a field of the record that prefs() returns, because that record is what
// gets saved. A bool from elsewhere would change but not be kept.
void SceneLobbyButtons::SetSetting(bool& setting, bool value) {
  setting = value;
  // Settings are kept at once, not only when the lobby is left.
  prefs().SavePrefs();
}

QmPlayerPrefs& SceneLobbyButtons::prefs() { return world().Get<QmPlayerPrefs>(); }

// The rows use ui_, manager_, account_ and options_ without testing them, so this one test stands
// for all of them; a click that comes before Start fails it as well. Otherwise the result is what
// the table's Run returns for a click of that name. A row that uses a further partner found by
// FindComponent needs it added here.
bool SceneLobbyButtons::Dispatch(std::string_view name) {
  if (!ui_ || !manager_ || !account_ || !options_) return false;
  return Table().Run(TapOn::Click, name, scene());
}

// While the flag is set, the start button shows the prologue instead of the characters. The flag
// is cleared and saved before the scene changes, so the next press goes on to the character panel
// even when the game was closed during the prologue.
void SceneLobbyButtons::StartGame() {
  QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
  if (prefs.IS_TO_SHOW_PROLOGUE) {
    prefs.IS_TO_SHOW_PROLOGUE = false;
    prefs.SavePrefs();
    world().Get<QmSceneManager>().LoadScenePrologue();
    return;
  }
  // The field reads the control mode from here when the stage starts.
  world().Get<PlayStatics>().IsJoystick = prefs.IS_JOYSTICK;
  // No stage is loaded yet: the panel's OK button does that through ConfirmCharacter.
  ui_->TogglePanelCharSelect(true);
}

// A locked Noble can still be looked at: the toast tells what is needed and the selection goes on,
// which makes CURRENT_CHAR_IDX 3. ConfirmCharacter is where a locked one is stopped.
void SceneLobbyButtons::SelectNoble() {
  if (world().Get<QmkCommon>().ANY_JOB != kAwakenedJob) {
    ui_->ShowToast("SceneLobbyButtons_NeedPlayAwaken", kNobleToastSeconds);
  }
  ui_->CharacterSelect(3, true);
}

void SceneLobbyButtons::ConfirmCharacter() {
  // Tested again here, since SelectNoble lets a locked Noble be selected and the stored index may
  // be 3 from an earlier visit. With index 3 and ANY_JOB at 6 the toast shows and no scene loads;
  // with ANY_JOB at 7 the town stage loads, as it does for the indices 0 to 2 whatever ANY_JOB is.
  if (world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX == 3 &&
      world().Get<QmkCommon>().ANY_JOB != kAwakenedJob) {
    ui_->ShowToast("SceneLobbyButtons_NotAllowed", kNobleToastSeconds);
    return;
  }
  world().Get<QmSceneManager>().LoadSceneStage(kTownStage, true);
}

}  // namespace mk
