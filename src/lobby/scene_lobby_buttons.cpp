#include "lobby/scene_lobby_buttons.h"

#include <functional>

#include "engine/input/url_opener.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/world.h"
#include "lobby/scene_lobby_manager.h"
#include "lobby/scene_lobby_ui.h"
#include "records/qm_const.h"
#include "records/qm_player_prefs.h"
#include "records/qmk_common.h"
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

// The names the lobby dispatches; the postbox, coupon and rank contents have their own.
constexpr std::string_view kNames[] = {
    "Sprite Start",
    "Sprite CatLady",
    "Sprite Knight",
    "Sprite Wizard",
    "Sprite Noble",
    "Sprite CharOK",
    "Sprite CharBack",
    "Sprite Setting",
    "Sprite SettingOK",
    "GO SoundOn",
    "GO SoundOff",
    "GO BGMOn",
    "GO BGMOff",
    "GO JoystickOn",
    "GO JoystickOff",
    "Sprite Story",
    "Sprite Story Prologue",
    "Sprite Story Epilogue",
    "Sprite QuitOK",
    "Sprite QuitCancel",
    "Sprite Update Now",
    "Sprite CloudLoad",
    "Sprite CloudCancel",
    "Sprite RecoveryCancel",
    "Sprite RecoveryConfirm",
    "Sprite CharName Frame",
    "Sprite CharName OK",
    "Sprite CharName Google",
    "Sprite DeleteNickname",
    "Sprite Rank",
    "Sprite Rank Close",
    "Sprite Postbox",
    "Sprite Postbox Close",
    "Sprite Postbox Open",
    "Sprite Coupon",
    "Sprite Coupon Close",
    "Sprite Coupon Frame",
    "Sprite CouponCode OK",
};

}  // namespace

bool SceneLobbyButtons::Dispatches(std::string_view name) {
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

void SceneLobbyButtons::Start() {
  Scene& s = scene();
  ui_ = s.FindComponent<SceneLobbyUI>();
  manager_ = s.FindComponent<SceneLobbyManager>();
  audio_ = &SceneLobbyAudio::Of(s);
  sfx_ = &ScenePlaySFX::Of(s);
  std::vector<SceneObject*> targets;
  s.Visit(Search::All, [&](SceneObject& o) {
    if (Dispatches(o.name())) targets.push_back(&o);
    return true;
  });
  for (SceneObject* o : targets) o->AddComponent<LobbyClick>(*this);
}

void SceneLobbyButtons::SetSetting(bool& setting, bool value) {
  setting = value;
  // Settings are kept at once, not only when the lobby is left.
  world().Get<QmPlayerPrefs>().SavePrefs();
}

bool SceneLobbyButtons::Dispatch(std::string_view name) {
  if (!ui_ || !manager_) return false;
  SceneLobbyUI& ui = *ui_;
  QmPlayerPrefs& prefs = world().Get<QmPlayerPrefs>();
  QmSceneManager& scenes = world().Get<QmSceneManager>();
  const auto sound = [this](SFX tag) { sfx_->Play_SFX(tag); };

  if (name == "Sprite Start") {
    sound(SFX::BUTTON_NORMAL);
    StartGame();
  } else if (name == "Sprite CatLady" || name == "Sprite Knight" || name == "Sprite Wizard") {
    sound(SFX::EQUIP_GENERAL);
    ui.CharacterSelect(name == "Sprite CatLady" ? 0 : name == "Sprite Knight" ? 1 : 2, true);
  } else if (name == "Sprite Noble") {
    sound(SFX::EQUIP_GENERAL);
    SelectNoble();
  } else if (name == "Sprite CharOK") {
    ConfirmCharacter();
  } else if (name == "Sprite CharBack") {
    sound(SFX::BUTTON_LIGHT);
    ui.TogglePanelCharacterDO();
  } else if (name == "Sprite Setting" || name == "Sprite SettingOK") {
    sound(SFX::BUTTON_NORMAL);
    ui.TogglePanelSetting(name == "Sprite Setting");
  } else if (name == "GO SoundOn" || name == "GO SoundOff") {
    sound(SFX::BUTTON_NORMAL);
    SetSetting(prefs.IS_SFX_ON, name == "GO SoundOn");
  } else if (name == "GO BGMOn" || name == "GO BGMOff") {
    sound(SFX::BUTTON_NORMAL);
    SetSetting(prefs.IS_BGM_ON, name == "GO BGMOn");
    audio_->CheckSoundOnOff();
  } else if (name == "GO JoystickOn" || name == "GO JoystickOff") {
    sound(SFX::BUTTON_NORMAL);
    SetSetting(prefs.IS_JOYSTICK, name == "GO JoystickOn");
  } else if (name == "Sprite Story") {
    sound(SFX::BUTTON_NORMAL);
    scenes.LoadScenePrologue();
  } else if (name == "Sprite Story Prologue") {
    scenes.LoadScenePrologue();
  } else if (name == "Sprite Story Epilogue") {
    // Nothing yet: the ending is seen by finishing the game.
  } else if (name == "Sprite QuitOK") {
    engine().Quit();
  } else if (name == "Sprite QuitCancel") {
    ui.TogglePanelQuit(false);
  } else if (name == "Sprite Update Now") {
    if (!engine().urlOpener().Open(storeUrl)) {
      world().log().Warning("the store page could not be opened: " + storeUrl);
    }
  } else if (name == "Sprite CloudLoad") {
    ui.TogglePanelCover(false);
    ui.TogglePanelCloud(false);
    manager_->StartLoad();
  } else if (name == "Sprite CloudCancel") {
    ui.TogglePanelCover(true);
  } else if (name == "Sprite RecoveryCancel") {
    ui.TogglePanelCover(false);
  } else if (name == "Sprite RecoveryConfirm") {
    ui.TogglePanelCover(false);
    ui.TogglePanelCloud(false);
    world().prefs().SetInt("CloudRecoverState", 1);
    world().prefs().Flush();
  } else if (name == "Sprite CharName Frame") {
    ui.ShowTouchScreenKeyboard();
  } else if (name == "Sprite CharName OK") {
    sound(SFX::SLIDE_WOODWINDOW);
    ui.DoCharNameOK();
  } else if (name == "Sprite CharName Google" || name == "Sprite DeleteNickname") {
    sound(SFX::SLIDE_WOODWINDOW);
  } else if (name == "Sprite Rank" || name == "Sprite Rank Close") {
    sound(SFX::BUTTON_NORMAL);
    ui.TogglePanelRank(name == "Sprite Rank");
  } else if (name == "Sprite Postbox") {
    sound(SFX::BUTTON_NORMAL);
    ui.TogglePanelPostbox(true);
  } else if (name == "Sprite Postbox Close") {
    sound(SFX::BUTTON_LIGHT);
    ui.TogglePanelPostboxDO();
  } else if (name == "Sprite Coupon") {
    sound(SFX::BUTTON_NORMAL);
    ui.TogglePanelCoupon(true);
  } else if (name == "Sprite Coupon Close") {
    sound(SFX::BUTTON_LIGHT);
    ui.TogglePanelCouponDO();
  } else if (name == "Sprite Postbox Open" || name == "Sprite Coupon Frame" ||
             name == "Sprite CouponCode OK") {
    sound(SFX::BUTTON_NORMAL);  // their contents come with the postbox and the coupons
  } else {
    return false;
  }
  return true;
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
  world().Get<QmSceneManager>().LoadSceneStage(0, true);
}

}  // namespace mk
