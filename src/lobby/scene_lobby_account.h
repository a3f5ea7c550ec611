#pragma once
// The lobby's sign-in panel for the game's server: type a name and a password, then register
// or sign in; sign out. Shown only when a server is set. The password lives in this panel
// until it is sent and is never stored.
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "records/qm_const.h"

namespace mk {

class Label;
class SceneObject;
class ScenePlaySFX;

class SceneLobbyAccount : public Component {
 public:
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  void TogglePanelAccount(bool flag);
  const std::string& typedName() const { return name_; }

  // What the panel's buttons do (the lobby's tap table calls them).
  void Open() { TogglePanelAccount(true); }
  void Close() { TogglePanelAccount(false); }
  void EditName();
  void EditPassword();
  void Register();
  void SignIn();
  void SignOut();

 private:
  void Send(bool registering);
  void Refresh();
  void SetStatus(const std::string& text);

  enum class Editing { None, Name, Password };
  Editing editing_ = Editing::None;
  bool busy_ = false;
  std::string name_, password_;
  SceneObject* panel_ = nullptr;
  SceneObject* button_ = nullptr;
  SceneObject* signOut_ = nullptr;
  Label* lblName_ = nullptr;
  Label* lblPassword_ = nullptr;
  Label* lblStatus_ = nullptr;
  ScenePlaySFX* sfx_ = nullptr;
};

}  // namespace mk
