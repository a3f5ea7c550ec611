/*
 * Runs the lobby's options screen: it fills the labels and toggles, passes each change on to the
 * options, window or language objects, and reads the result back. Awake must come first, since it
 * binds the widgets that the other methods use unchecked. Changes end in Refresh, which redraws
 * from the stored state and not from what was asked for, except a new language, which loads the
 * lobby again. Two short-lived states steer the rest: waiting_ holds the action whose key Update
 * is listening for, and naming_ tells that the name panel was opened from here.
 */
#include "lobby/lobby_options.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/window_control.h"
#include "engine/world.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/language_store.h"
#include "localization/localization_controller.h"
#include "localization/localization_helper.h"
#include "records/char_name.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "stage/qm_scene_manager.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

// Static captions: widget name, text key.
constexpr std::pair<const char*, const char*> kCaptions[] = {
    {"Label SettingOptions", "LobbyOptions_Open"},
    {"Label OptionsTitle", "LobbyOptions_Title"},
    {"Label OptionsMusic", "LobbyOptions_Music"},
    {"Label OptionsEffects", "LobbyOptions_Effects"},
    {"Label OptionsLanguage", "LobbyOptions_Language"},
    {"Label OptionsDisplay", "LobbyOptions_Display"},
    {"Label OptionsFullscreen", "LobbyOptions_Fullscreen"},
    {"Label OptionsWindowed", "LobbyOptions_Windowed"},
    {"Label OptionsSize", "LobbyOptions_Size"},
    {"Label OptionsKeys", "LobbyOptions_Keys"},
    {"Label OptionsBack", "LobbyOptions_Back"},
    {"Label OptionsName", "LobbyOptions_Name"},
};
// The text key of each key action's name, in the order of the actions.
constexpr std::array<const char*, kKeyActionCount> kKeyNames = {
    "LobbyOptions_KeySkill1", "LobbyOptions_KeySkill2", "LobbyOptions_KeySkill3",
    "LobbyOptions_KeySkill4", "LobbyOptions_KeyPotion", "LobbyOptions_KeyPause"};

// Captions that read the same in every language.
constexpr std::pair<const char*, const char*> kFixed[] = {
    {"Label OptionsMusicDown", "-"},     {"Label OptionsMusicUp", "+"},
    {"Label OptionsEffectsDown", "-"},   {"Label OptionsEffectsUp", "+"},
    {"Label OptionsSizeDown", "<"},      {"Label OptionsSizeUp", ">"},
    {"Label OptionsEnglish", "English"}, {"Label OptionsKorean", "한국어"},
};

std::string Percent(int32_t steps) {
  // Multiplied before dividing, as whole-number division would otherwise give 0 for anything below
  // full volume. On a scale of 10 steps, 7 would read 70%.
  return Format("{0}%", steps * 100 / GameOptions::kVolumeSteps);
}

// The offered size nearest the window's, by area.
size_t NearestSize(WindowSize now) {
  size_t best = 0;
  int64_t gap = -1;
  for (size_t i = 0; i < WindowControl::kSizes.size(); ++i) {
    const WindowSize s = WindowControl::kSizes[i];
    // Areas are taken in 64 bits so that the products cannot overflow. The extra 1 for another
    // width breaks ties between equal areas: for a window of 1280×720, a 960×960 entry would score
    // 1 and lose to an exact match with 0.
    const int64_t d = std::abs(int64_t{s.width} * s.height - int64_t{now.width} * now.height) +
                      (s.width == now.width ? 0 : 1);
    // A negative gap means nothing has been compared yet. The strict comparison keeps the earlier
    // entry on a tie.
    if (gap < 0 || d < gap) {
      gap = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

void LobbyOptions::Awake() {
  Binder bind(scene(), std::string(SceneLobbyUI::kLayout));
  panel_ = &bind.Object("Panel Options");
  for (const auto& [widget, key] : kCaptions) bind.Bind<Label>(widget).SetText(Text(key));
  for (const auto& [widget, text] : kFixed) bind.Bind<Label>(widget).SetText(text);
  lblMusic_ = &bind.Bind<Label>("lblOptionsMusic");
  lblEffects_ = &bind.Bind<Label>("lblOptionsEffects");
  lblSize_ = &bind.Bind<Label>("lblOptionsSize");
  lblName_ = &bind.Bind<Label>("lblOptionsName");
  lblKeyNote_ = &bind.Bind<Label>("lblOptionsKeyNote");
  for (size_t i = 0; i < kKeyActionCount; ++i) {
    // The labels showing the keys count from 0 and those naming the actions from 1: i = 0 fills
    // "lblOptionsKey[0]" and "Label OptionsKeyName 1".
    lblKeys_[i] = &bind.Bind<Label>("lblOptionsKey[" + std::to_string(i) + "]");
    bind.Bind<Label>("Label OptionsKeyName " + std::to_string(i + 1)).SetText(Text(kKeyNames[i]));
  }
  togEnglish_ = &bind.Bind<Toggle>("GO Options English");
  togKorean_ = &bind.Bind<Toggle>("GO Options Korean");
  togFullscreen_ = &bind.Bind<Toggle>("GO Options Fullscreen");
  togWindowed_ = &bind.Bind<Toggle>("GO Options Windowed");
  Refresh();
}

std::string LobbyOptions::Text(const char* key) const {
  return LocalizationHelper::Localize(world(), key);
}

void LobbyOptions::Open() {
  // Looked up on first need and then kept. Without a lobby UI in the scene the options still open,
  // and just the calls to it are left out.
  if (!ui_) ui_ = scene().FindComponent<SceneLobbyUI>();
  if (ui_) ui_->TogglePanelSetting(false);
  // Set after the toggle, so that this value stands whatever the toggle did to it: the options are
  // now the open panel.
  if (ui_) ui_->IsPanelOn = true;
  // Drops a key wait left from an earlier visit, so the first key pressed here does not rebind
  // anything.
  waiting_ = KeyAction::kCount;
  Refresh();
  Note(Text("LobbyOptions_KeyNote"));
  panel_->SetActive(true);
}

void LobbyOptions::Close() {
  waiting_ = KeyAction::kCount;
  panel_->SetActive(false);
  if (!ui_) ui_ = scene().FindComponent<SceneLobbyUI>();
  if (ui_) ui_->TogglePanelSetting(true);
}

void LobbyOptions::Refresh() {
  const GameOptions& o = world().Get<GameOptions>();
  const std::string& name = world().Get<QmkCommon>().CHAR_NAME;
  // A name that CharCount puts below 3 is replaced on screen by the not-connected text; the stored
  // name is not touched.
  lblName_->SetText(CharCount(name) < 3 ? Text("lblCharName_NotConnected") : name);
  lblMusic_->SetText(Percent(o.musicVolume()));
  lblEffects_->SetText(Percent(o.effectsVolume()));
  const WindowControl& w = engine().windowControl();
  const WindowSize size = w.size();
  lblSize_->SetText(Format("{0} × {1}", size.width, size.height));
  for (size_t i = 0; i < kKeyActionCount; ++i)
    lblKeys_[i]->SetText(GameOptions::KeyLabel(o.Key(static_cast<KeyAction>(i))));
  // Any language other than "ko" lights the English toggle, so one of the two is always on.
  const bool korean = world().Get<LanguageStore>().CurrentLanguage() == "ko";
  togKorean_->SetValue(korean, false);
  togEnglish_->SetValue(!korean, false);
  togFullscreen_->SetValue(w.fullscreen(), false);
  togWindowed_->SetValue(!w.fullscreen(), false);
}

void LobbyOptions::Note(const std::string& text) { lblKeyNote_->SetText(text); }

void LobbyOptions::StepMusic(int32_t by) {
  GameOptions& o = world().Get<GameOptions>();
  // The sum is not bounded here. Refresh reads the volume back, so the label shows what
  // GameOptions made of it.
  o.SetMusicVolume(o.musicVolume() + by);
  SceneLobbyAudio::Of(scene()).ApplyMusicLevel();
  Refresh();
}

void LobbyOptions::StepEffects(int32_t by) {
  GameOptions& o = world().Get<GameOptions>();
  o.SetEffectsVolume(o.effectsVolume() + by);
  Refresh();
}

void LobbyOptions::SetLanguage(const char* code) {
  if (world().Get<LanguageStore>().CurrentLanguage() == code) return;
  // Kept as the player's choice over the device's, then the lobby is shown again in it.
  world().prefs().SetString(std::string(LocalizationController::kOverridePreference), code);
  world().prefs().Flush();
  world().Get<LocalizationController>().SetLocale(code);
  // The captions are set in Awake and Refresh leaves them alone, so the lobby has to be built anew
  // for them to change language.
  world().Get<QmSceneManager>().LoadSceneLobby();
}

void LobbyOptions::SetFullscreen(bool on) {
  engine().windowControl().SetFullscreen(on);
  Refresh();
}

void LobbyOptions::StepSize(int32_t by) {
  WindowControl& w = engine().windowControl();
  const size_t n = WindowControl::kSizes.size();
  const size_t at = NearestSize(w.size());
  // Worked out in signed numbers, as 0 - 1 in size_t would wrap to a huge index. From the first
  // size a step of -1 gives -1, clamped to 0, and the size stays; past the last entry it stops in
  // the same way.
  const size_t next = static_cast<size_t>(
      std::clamp<int64_t>(static_cast<int64_t>(at) + by, 0, static_cast<int64_t>(n) - 1));
  w.SetSize(WindowControl::kSizes[next]);
  Refresh();
}

void LobbyOptions::OpenNaming() {
  if (!ui_) ui_ = scene().FindComponent<SceneLobbyUI>();
  if (!ui_) return;
  // Signed in, the name is the account's (the boards and the postbox know the player by it).
  if (world().Get<QmSocial>().IsSignedIn()) {
    Note(Text("LobbyOptions_NameFromAccount"));
    return;
  }
  panel_->SetActive(false);
  // NameChosen ignores names unless this is set, so a name panel opened for another reason does
  // not lead back to the options.
  naming_ = true;
  ui_->TogglePanelCharName(true);
}

void LobbyOptions::NameChosen(const std::string& name) {
  if (!naming_) return;
  naming_ = false;
  world().Get<QmkCommon>().CHAR_NAME = name;
  world().Get<QmkCommon>().Save();  // kept at once, as the settings are
  if (ui_) ui_->TogglePanelCharName(false);
  Open();
  // Open writes the usual key note, so this message has to come after it or it would be
  // overwritten at once.
  Note(Format(Text("LobbyOptions_Named"), name));
}

void LobbyOptions::StartRebind(KeyAction action) {
  // kCount is the mark for not waiting, so it cannot stand for an action to rebind.
  if (action == KeyAction::kCount) return;
  waiting_ = action;
  Note(Format(Text("LobbyOptions_KeyWait"), Text(kKeyNames[static_cast<size_t>(action)])));
}

void LobbyOptions::Update(float) {
  if (!rebinding()) return;
  // The back key hid the screen with the lobby's other panels: nothing to bind any more.
  if (!panel_->activeInHierarchy()) {
    waiting_ = KeyAction::kCount;
    return;
  }
  const std::string_view key = engine().input().AnyKeyDown();
  // Escape is not bound and leaves waiting_ as it is; a later update ends the wait once it finds
  // the panel hidden.
  if (key.empty() || key == "escape") return;  // the back key closes the screen as elsewhere
  GameOptions& o = world().Get<GameOptions>();
  if (!o.Bind(waiting_, key)) {
    Note(Text("LobbyOptions_KeyRefused"));
    return;  // still waiting for a key that may be used
  }
  waiting_ = KeyAction::kCount;
  Refresh();
  Note(Text("LobbyOptions_KeyNote"));
}

}  // namespace mk
