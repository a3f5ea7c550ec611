#include "lobby/scene_lobby_buttons.h"

#include <functional>
#include <optional>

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

// The names the lobby dispatches here; the online panels' rows follow.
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
};

// ---- the online panels: postbox, coupons, rankings ----
// Rows of (widget name or numbered family) -> sound -> action. The letter pad's keys and
// backspace play their sound in CouponKeyInput, so their rows have none.
struct OnlineTap {
  std::string_view name;
  std::optional<SFX> sound;
  void (*act)(SceneLobbyUI&, std::string_view name);
};
constexpr OnlineTap kOnlineTaps[] = {
    {"Sprite Coupon", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) {
       ui.keyInputTypes = 1;
       ui.TogglePanelCoupon(true);
     }},
    {"Sprite Coupon Close", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) { ui.TogglePanelCouponDO(); }},
    // The coupon frame always types a coupon, also after an entry has reset the keyboard kind.
    {"Sprite Coupon Frame", std::nullopt,
     [](SceneLobbyUI& ui, std::string_view) {
       ui.keyInputTypes = 1;
       ui.ShowTouchScreenKeyboard();
     }},
    {"Sprite Backspace", std::nullopt,
     [](SceneLobbyUI& ui, std::string_view) { ui.CouponKeyInput("", true); }},
    {"Sprite CouponCode OK", SFX::SLIDE_WOODWINDOW,
     [](SceneLobbyUI& ui, std::string_view) { ui.CouponEnter(); }},
    {"Sprite Enter", std::nullopt, [](SceneLobbyUI& ui, std::string_view) { ui.CouponEnter(); }},
    {"Sprite Postbox", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) { ui.TogglePanelPostbox(true); }},
    {"Sprite Postbox Close", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) { ui.TogglePanelPostboxDO(); }},
    {"Sprite Postbox Open", SFX::UPGRADE_SUCCESS,
     [](SceneLobbyUI& ui, std::string_view) { ui.ReceivePostbox(); }},
    {"Sprite Rank", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) { ui.TogglePanelRank(true); }},
    {"Sprite Rank Close", SFX::BUTTON_NORMAL,
     [](SceneLobbyUI& ui, std::string_view) { ui.TogglePanelRank(false); }},
};
// The letter pad: "Sprite A" ... "Sprite Z", "Sprite 0" ... "Sprite 9", one family.
constexpr std::string_view kCouponKeyPrefix = "Sprite ";
constexpr OnlineTap kCouponKeys = {"Sprite <letter or digit>", std::nullopt,
                                   [](SceneLobbyUI& ui, std::string_view name) {
                                     ui.CouponKeyInput(name.substr(kCouponKeyPrefix.size()), false);
                                   }};

const OnlineTap* FindOnlineTap(std::string_view name) {
  for (const OnlineTap& t : kOnlineTaps)
    if (t.name == name) return &t;
  if (SceneLobbyButtons::ParseCouponKey(name)) return &kCouponKeys;
  return nullptr;
}

}  // namespace

std::optional<char> SceneLobbyButtons::ParseCouponKey(std::string_view name) {
  if (name.size() != kCouponKeyPrefix.size() + 1 || !name.starts_with(kCouponKeyPrefix))
    return std::nullopt;
  const char c = name.back();
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  return std::nullopt;
}

bool SceneLobbyButtons::Dispatches(std::string_view name) {
  for (std::string_view n : kNames)
    if (n == name) return true;
  return FindOnlineTap(name) != nullptr;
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
  if (const OnlineTap* t = FindOnlineTap(name)) {
    if (t->sound) sound(*t->sound);
    t->act(ui, name);
    return true;
  }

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
    ui.keyInputTypes = 0;  // the name, even when the coupon panel was opened before
    ui.ShowTouchScreenKeyboard();
  } else if (name == "Sprite CharName OK") {
    sound(SFX::SLIDE_WOODWINDOW);
    ui.DoCharNameOK();
  } else if (name == "Sprite CharName Google" || name == "Sprite DeleteNickname") {
    sound(SFX::SLIDE_WOODWINDOW);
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
