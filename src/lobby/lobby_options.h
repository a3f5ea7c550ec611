#pragma once
// The options screen of the lobby, opened from the settings panel: music and effect volumes, the
// language, full screen and the window's size, and the keys of the battle's skills, the potion
// and the pause. Every choice is kept at once (GameOptions, the stored preferences, the window).
#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "stage/game_options.h"

namespace mk {

class Label;
class SceneObject;
class SceneLobbyUI;
class Toggle;

class LobbyOptions : public Cloneable<LobbyOptions> {
 public:
  void Awake() override;
  void Update(float dt) override;

  // Shown from the settings panel (which closes); closing goes back to it.
  void Open();
  void Close();
  void StepMusic(int32_t by);
  void StepEffects(int32_t by);
  void SetLanguage(const char* code);
  void SetFullscreen(bool on);
  void StepSize(int32_t by);
  // The next key pressed becomes the key of `action` (Esc, the back key, gives up).
  void StartRebind(KeyAction action);
  bool rebinding() const { return waiting_ != KeyAction::kCount; }
  // The name panel, to name the adventurer while no account is signed in; an accepted name
  // (NameChosen, from the panel's OK) is kept with the records.
  void OpenNaming();
  void NameChosen(const std::string& name);
  bool naming() const { return naming_; }

 private:
  std::string Text(const char* key) const;
  void Refresh();
  void Note(const std::string& text);

  SceneObject* panel_ = nullptr;
  SceneLobbyUI* ui_ = nullptr;
  Label* lblMusic_ = nullptr;
  Label* lblEffects_ = nullptr;
  Label* lblSize_ = nullptr;
  Label* lblName_ = nullptr;
  Label* lblKeyNote_ = nullptr;
  std::array<Label*, kKeyActionCount> lblKeys_{};
  Toggle* togEnglish_ = nullptr;
  Toggle* togKorean_ = nullptr;
  Toggle* togFullscreen_ = nullptr;
  Toggle* togWindowed_ = nullptr;
  KeyAction waiting_ = KeyAction::kCount;
  bool naming_ = false;
};

}  // namespace mk
