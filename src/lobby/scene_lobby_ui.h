#pragma once
// The lobby's panels and what they show: the character panel with the four characters' levels,
// the settings, quit, cloud, loading, name, toast and the empty rank, postbox and coupon frames.
// Widgets are bound once when the scene starts.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"

namespace mk {

class DtMove;
class Label;
class Panel;
class SceneObject;
class Sprite;
class Toggle;
class Tw_Alpha;

class SceneLobbyUI : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_lobby.json";
  static constexpr int kCharacters = 4;
  // Widget names of the characters' parts end with these.
  static constexpr std::array<std::string_view, kCharacters> kCharacterNames = {"CatLady", "Knight",
                                                                                "Wizard", "Noble"};
  static constexpr std::array<int32_t, kCharacters> kStatTypes = {1, 0, 2, 2};
  static constexpr std::array<std::string_view, kCharacters> kTypeSprites = {
      "type_dexterity", "type_strength", "type_intelligence", "type_intelligence"};

  bool IsPanelOn = false;
  int32_t keyInputTypes = 0;  // 1 while the coupon entry uses the keyboard, 0 for the name

  // ---- widgets ----
  Label* lblVersion = nullptr;
  std::array<Toggle*, kCharacters> togCharSelect{};
  std::array<Label*, kCharacters> lblCharLv{};
  std::array<Label*, kCharacters> lblCharXP{};
  std::array<Sprite*, kCharacters> sprCharXP{};
  std::array<SceneObject*, kCharacters> sprCharIllust{};
  Sprite* sprCharType = nullptr;
  Label* lblCharStory = nullptr;
  Label* lblCharType = nullptr;
  Label* lblCharNameNow = nullptr;
  Label* lblToast = nullptr;
  Toggle* togSoundOn = nullptr;
  Toggle* togSoundOff = nullptr;
  Toggle* togBGMOn = nullptr;
  Toggle* togBGMOff = nullptr;
  Toggle* togJoystickOn = nullptr;
  Toggle* togJoystickOff = nullptr;
  // The cloud panel's texts.
  Label* LastSave = nullptr;
  Label* FirstCloudDecs = nullptr;
  Label* ButtonOK = nullptr;
  Label* ButtonNo = nullptr;
  Label* SecondCloudUpper = nullptr;
  Label* SecondCloudDecs = nullptr;
  Label* SecondCloudCancel = nullptr;
  Label* SecondCloudOK = nullptr;
  SceneObject* panelCharacter = nullptr;
  SceneObject* panelSetting = nullptr;
  SceneObject* panelQuit = nullptr;
  SceneObject* panelLoading = nullptr;
  SceneObject* panelCharName = nullptr;
  SceneObject* panelRank = nullptr;
  SceneObject* panelPostbox = nullptr;
  SceneObject* panelCoupon = nullptr;
  SceneObject* panelCloud = nullptr;
  SceneObject* panelCover = nullptr;
  SceneObject* panelForceUpdate = nullptr;
  SceneObject* panelToast = nullptr;
  SceneObject* goShadow = nullptr;
  SceneObject* goNobleLock = nullptr;         // over the noble until a character has awakened
  const SceneObject* goCoolFXGold = nullptr;  // template, spawned through the pool

  void Start() override;
  // The name entry's result, once the player has finished typing.
  void Update(float dt) override;
  void OnDestroy() override;

  // ---- panels ----
  void TogglePanelCharSelect(bool flag);
  void TogglePanelCharacterDO();
  void TogglePanelSetting(bool flag);
  void TogglePanelQuit(bool flag);
  void TogglePanelLoading(bool flag);
  void TogglePanelCharName(bool flag);
  void TogglePanelRank(bool flag);
  void TogglePanelPostbox(bool flag);
  void TogglePanelPostboxDO();
  void TogglePanelCoupon(bool flag);
  void TogglePanelCouponDO();
  void TogglePanelCover(bool flag);
  void TogglePanelForceUpdate(bool flag);
  void TogglePanelCloud(bool flag);
  void TogglePanelShadow(bool flag, int depthOfMaster);
  // Shows `localizatedmsg` (already localized) for `delay` real seconds; a newer toast replaces
  // an older one and keeps its own time.
  void TogglePanelToast(bool flag, std::string_view localizatedmsg, double delay);
  // A toast of a localization key.
  void ShowToast(std::string_view key, double delay);
  // Closes every modal panel.
  void HideAllPanels();

  // ---- characters ----
  void CharacterSelect(int32_t idx, bool coolFX);
  void LoadLastCharInfo();
  void ApplyCharIllust(int32_t idx);
  static std::string CharLevelText(int32_t level);
  static std::string CharXPText(float xp);

  // ---- name entry ----
  void ShowTouchScreenKeyboard();
  void DoCharNameOK();

  // ---- cloud ----
  void OpenCloudPanel();
  void SetLocalizeCloudPanel();

 private:
  void BindWidgets();
  std::string Text(std::string_view key);

  std::array<DtMove*, 3> slides_{};  // character, postbox, coupon
  Tw_Alpha* shadowFade_ = nullptr;
  Panel* shadowPanel_ = nullptr;
  TimerHandle toastTimer_;
  bool namePending_ = false;
  std::string nameBefore_;
};

}  // namespace mk
