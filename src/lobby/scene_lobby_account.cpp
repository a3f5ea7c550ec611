/*
 * Drives the panel where a player types a name and a password and registers, signs in or signs
 * out. EditName and EditPassword open the engine's text entry, Update polls it and takes the
 * finished text, and Send passes both texts to the server account with a callback for the answer.
 * editing_ tells which field the open entry belongs to, busy_ holds back a second request, and
 * Refresh writes the labels from that state. Start has to run first, as the other methods use the
 * widgets it binds.
 */
#include "lobby/scene_lobby_account.h"

#include "engine/format.h"
#include "engine/input/text_entry.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "engine/world.h"
#include "lobby/scene_lobby_ui.h"
#include "localization/localization_helper.h"
#include "records/char_name.h"
#include "records/online_account.h"
#include "records/qm_const.h"
#include "records/qm_social.h"
#include "records/qmk_common.h"
#include "records/sound_tags.h"
#include "stage/sound_players.h"

namespace mk {
namespace {

using SFX = SFX_TAG;
constexpr std::string_view kLayout = "scene_lobby.json";

// The labels the panel fills once, key by widget.
constexpr std::pair<std::string_view, std::string_view> kTexts[] = {
    {"Label Account", "SceneLobbyAccount_Button"},
    {"Label AccountTitle", "SceneLobbyAccount_Title"},
    {"Label Account Register", "SceneLobbyAccount_Register"},
    {"Label Account SignIn", "SceneLobbyAccount_SignIn"},
    {"Label Account SignOut", "SceneLobbyAccount_SignOut"},
    {"Label Account Close", "SceneLobbyAccount_Close"},
};

// Server answers the panel has words for; anything else is "failed".
constexpr std::string_view kErrors[] = {"name_taken",      "bad_name", "bad_password",
                                        "bad_credentials", "banned",   "rate_limited",
                                        "offline"};

// Null when no server is set. The pointer is asked for anew at each use, since the World's
// QmAccount owns the object.
OnlineAccount* Account(World& world) { return world.Get<QmAccount>().account.get(); }

}  // namespace

void SceneLobbyAccount::Start() {
  Binder bind(scene(), std::string(kLayout));
  panel_ = &bind.Object("Panel Account");
  button_ = &bind.Object("Sprite Account");
  signOut_ = &bind.Object("Sprite Account SignOut");
  lblName_ = &bind.Bind<Label>("Label Account Name");
  lblPassword_ = &bind.Bind<Label>("Label Account Password");
  lblStatus_ = &bind.Bind<Label>("Label Account Status");
  for (const auto& [widget, key] : kTexts)
    bind.Bind<Label>(widget).SetText(LocalizationHelper::Localize(world(), key));
  sfx_ = &ScenePlaySFX::Of(scene());
  // No server set: the game is offline and the panel has nothing to offer.
  button_->SetActive(Account(world()) != nullptr);
  panel_->SetActive(false);
  Refresh();
}

// Without a server a request to open turns into a close. Closing drops the password and an
// unfinished entry, so Update no longer takes its text, but keeps the typed name for the next
// opening.
void SceneLobbyAccount::TogglePanelAccount(bool flag) {
  if (!Account(world())) flag = false;
  panel_->SetActive(flag);
  if (!flag && editing_ != Editing::None) {
    engine().textEntry().Close();
    editing_ = Editing::None;
  }
  if (!flag) password_.clear();
  Refresh();
}

void SceneLobbyAccount::EditName() {
  TextEntryRequest request;
  request.prefill = name_;
  request.kind = TextEntryKind::NamePhonePad;
  engine().textEntry().Open(request);
  editing_ = Editing::Name;
}

// No prefill: the password is typed from the start each time and replaces the old one whole.
void SceneLobbyAccount::EditPassword() {
  TextEntryRequest request;
  request.secure = true;
  engine().textEntry().Open(request);
  editing_ = Editing::Password;
}

void SceneLobbyAccount::Update(float) {
  if (editing_ == Editing::None) return;
  TextEntry& entry = engine().textEntry();
  switch (entry.status()) {
    case TextEntryStatus::Visible:
    case TextEntryStatus::Closed:
      return;
    case TextEntryStatus::Done:
      if (editing_ == Editing::Name) {
        name_ = FilterCharName(entry.text());
      } else {
        password_ = entry.text();
      }
      // Done and Canceled end alike, but a cancelled entry leaves the field as it was. The entry
      // is closed only after its text has been read.
      [[fallthrough]];
    case TextEntryStatus::Canceled:
      entry.Close();
      editing_ = Editing::None;
      Refresh();
      return;
  }
}

void SceneLobbyAccount::Register() { Send(true); }
void SceneLobbyAccount::SignIn() { Send(false); }

void SceneLobbyAccount::Send(bool registering) {
  OnlineAccount* account = Account(world());
  if (!account || busy_) return;
  if (name_.empty() || password_.empty()) {
    SetStatus(LocalizationHelper::Localize(world(), "SceneLobbyAccount_Empty"));
    return;
  }
  // Set before the request goes out: an answer that came at once would clear it, and setting it
  // afterwards would then lock the panel.
  busy_ = true;
  SetStatus(LocalizationHelper::Localize(world(), "SceneLobbyAccount_Working"));
  // The panel may be gone when the answer comes: look it up again then.
  const ObjectRef self = object().ref();
  World* w = &world();
  auto done = [self, w, registering](std::string error) {
    SceneObject* o = self.get();
    SceneLobbyAccount* panel = o ? o->GetComponent<SceneLobbyAccount>() : nullptr;
    if (panel) {
      // Cleared before Refresh runs below, which leaves the status line alone while busy_ is set.
      // The password goes on success and failure alike, so a new try needs it typed again.
      panel->busy_ = false;
      panel->password_.clear();
    }
    if (error.empty()) {
      OnlineAccount* a = Account(*w);
      QmkCommon& common = w->Get<QmkCommon>();
      common.CHAR_NAME = a ? a->UserName() : common.CHAR_NAME;
      common.Save();
      if (registering) {
        // A new account has nothing in the cloud to restore: the question is answered "keep
        // this device's game", which the cloud copies from now on.
        w->prefs().SetInt("CloudRecoverState", 1);
        // OpenCloudPanel keeps quiet only when both values are non-zero, so both are written
        // before the sign-in below can lead to it.
        w->prefs().SetInt("IsCloudNeverOpened", 1);
        w->prefs().Flush();
      }
      // Signed in: the lobby goes on as after its own sign-in (the restore question).
      w->Get<QmSocial>().SignIn([self] {
        if (SceneObject* obj = self.get())
          if (auto* lobby = obj->scene().FindComponent<SceneLobbyUI>()) lobby->OpenCloudPanel();
      });
      if (panel) panel->TogglePanelAccount(false);
      return;
    }
    if (!panel) return;
    bool known = false;
    for (std::string_view e : kErrors) known = known || e == error;
    // Refresh writes the plain sign-in status, so the error text has to follow it. "banned" is in
    // kErrors and gives the key ending in "_banned"; a word that is not in the list gives
    // "_failed".
    panel->Refresh();
    panel->SetStatus(LocalizationHelper::Localize(
        *w, "SceneLobbyAccount_Error_" + (known ? error : std::string("failed"))));
  };
  if (registering) {
    account->Register(name_, password_, done);
  } else {
    account->SignIn(name_, password_, done);
  }
}

void SceneLobbyAccount::SignOut() {
  if (OnlineAccount* account = Account(world())) account->SignOut();
  Refresh();
}

void SceneLobbyAccount::SetStatus(const std::string& text) { lblStatus_->SetText(text); }

void SceneLobbyAccount::Refresh() {
  OnlineAccount* account = Account(world());
  const bool signedIn = account && account->IsSignedIn();
  lblName_->SetText(
      name_.empty() ? LocalizationHelper::Localize(world(), "SceneLobbyAccount_NameHint") : name_);
  // At most 16 stars are shown: 5 characters give 5 stars, 30 give 16.
  lblPassword_->SetText(
      password_.empty() ? LocalizationHelper::Localize(world(), "SceneLobbyAccount_PasswordHint")
                        : std::string(std::min<size_t>(CharCount(password_), 16), '*'));
  // A sign-in kept while the server is down is still one: the panel says where it stands.
  const bool kept = account && account->KeepsSignIn();
  signOut_->SetActive(kept);
  if (busy_) return;
  const char* status = signedIn ? "SceneLobbyAccount_SignedIn"
                       : kept   ? "SceneLobbyAccount_ServerDown"
                                : "SceneLobbyAccount_SignedOut";
  SetStatus(kept ? Format(LocalizationHelper::Localize(world(), status), account->UserName())
                 : LocalizationHelper::Localize(world(), status));
}

void SceneLobbyAccount::OnDestroy() {
  // The text entry belongs to the engine and would stay open after the panel. It is closed only
  // when this panel opened it, as the lobby's name and coupon fields use it too.
  if (editing_ != Editing::None) engine().textEntry().Close();
  password_.clear();
}

}  // namespace mk
