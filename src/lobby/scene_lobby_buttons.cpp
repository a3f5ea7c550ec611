#include "lobby/scene_lobby_buttons.h"

#include <functional>
#include <span>
#include <vector>

#include "engine/input/url_opener.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
#include "records/stage_numbers.h"
#include "stage/play/play_statics.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = QmConst::SFX_TAG;

// Passes a click on its object to the dispatcher, by the object's name.
class LobbyClick : public Component {
 public:
  explicit LobbyClick(SceneLobbyButtons& buttons) : buttons_(buttons) {}
  void OnClick() override { buttons_.Dispatch(object().name()); }

 private:
  SceneLobbyButtons& buttons_;
};

}  // namespace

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
      // Nothing yet: the ending is seen by finishing the game.
      {"Sprite Story Epilogue"},
      {"Sprite QuitOK", kOwnSound, [](B& b) { b.engine().Quit(); }},
      {"Sprite QuitCancel", kOwnSound, [](B& b) { b.ui_->TogglePanelQuit(false); }},
      {"Sprite Update Now", kOwnSound,
       [](B& b) {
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
         b.ui_->TogglePanelCover(false);
         b.ui_->TogglePanelCloud(false);
         b.world().prefs().SetInt("CloudRecoverState", 1);
         b.world().prefs().Flush();
       }},
      {"Sprite CharName Frame", kOwnSound, [](B& b) { b.ui_->ShowTouchScreenKeyboard(); }},
      {"Sprite CharName OK", SFX::SLIDE_WOODWINDOW, [](B& b) { b.ui_->DoCharNameOK(); }},
      {"Sprite CharName Google", SFX::SLIDE_WOODWINDOW, [](B&) {}},
      {"Sprite DeleteNickname", SFX::SLIDE_WOODWINDOW, [](B&) {}},
      {"Sprite Rank", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelRank(true); }},
      {"Sprite Rank Close", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelRank(false); }},
      {"Sprite Postbox", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelPostbox(true); }},
      {"Sprite Postbox Close", SFX::BUTTON_LIGHT, [](B& b) { b.ui_->TogglePanelPostboxDO(); }},
      {"Sprite Coupon", SFX::BUTTON_NORMAL, [](B& b) { b.ui_->TogglePanelCoupon(true); }},
      {"Sprite Coupon Close", SFX::BUTTON_LIGHT, [](B& b) { b.ui_->TogglePanelCouponDO(); }},
      // Their contents come with the postbox and the coupons.
      {"Sprite Postbox Open", SFX::BUTTON_NORMAL, [](B&) {}},
      {"Sprite Coupon Frame", SFX::BUTTON_NORMAL, [](B&) {}},
      {"Sprite CouponCode OK", SFX::BUTTON_NORMAL, [](B&) {}},

      // Dims, boards and frames keep taps from the widgets behind them.
      {"Sprite Shadow"},
      {"Sprite Character Frame"},
      {"Sprite Setting Dim"},
      {"Sprite Setting Frame"},
      {"Sprite Rank Dim"},
      {"Sprite Rank Board"},
      {"Sprite Postbox Dim"},
      {"Sprite Postbox Board"},
      {"Sprite Coupon Dim"},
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
  };
  return kTaps;
}

TapTable SceneLobbyButtons::Table() {
  static constexpr std::string_view kLayouts[] = {kLayout};
  return TapTable(*this, Taps(), kLayouts);
}

void SceneLobbyButtons::Start() {
  Scene& s = scene();
  ui_ = s.FindComponent<SceneLobbyUI>();
  manager_ = s.FindComponent<SceneLobbyManager>();
  audio_ = &SceneLobbyAudio::Of(s);
  sfx_ = &ScenePlaySFX::Of(s);
  // Every button and toggle of the lobby is dispatched by name, and has its row.
  std::vector<SceneObject*> targets;
  std::vector<TappableWidget> tappables;
  s.Visit(Search::All, [&](SceneObject& o) {
    if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) {
      targets.push_back(&o);
      tappables.push_back({kLayout, o.name()});
    }
    return true;
  });
  const TapTable tables[] = {Table()};
  CheckTapTables(tappables, tables);
  for (SceneObject* o : targets) o->AddComponent<LobbyClick>(*this);
}

void SceneLobbyButtons::SetSetting(bool& setting, bool value) {
  setting = value;
  // Settings are kept at once, not only when the lobby is left.
  prefs().SavePrefs();
}

QmPlayerPrefs& SceneLobbyButtons::prefs() { return world().Get<QmPlayerPrefs>(); }

bool SceneLobbyButtons::Dispatch(std::string_view name) {
  if (!ui_ || !manager_) return false;
  return Table().Run(TapOn::Click, name, scene());
}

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
  ui_->TogglePanelCharSelect(true);
}

void SceneLobbyButtons::SelectNoble() {
  if (world().Get<QmkCommon>().ANY_JOB != kAwakenedJob) {
    ui_->ShowToast("SceneLobbyButtons_NeedPlayAwaken", kNobleToastSeconds);
  }
  ui_->CharacterSelect(3, true);
}

void SceneLobbyButtons::ConfirmCharacter() {
  if (world().Get<QmPlayerPrefs>().CURRENT_CHAR_IDX == 3 &&
      world().Get<QmkCommon>().ANY_JOB != kAwakenedJob) {
    ui_->ShowToast("SceneLobbyButtons_NotAllowed", kNobleToastSeconds);
    return;
  }
  world().Get<QmSceneManager>().LoadSceneStage(kTownStage, true);
}

}  // namespace mk
