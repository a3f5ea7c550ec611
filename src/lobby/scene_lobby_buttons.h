#pragma once
// The lobby's click dispatcher: every button and toggle of the lobby is dispatched here by its
// exact name, through the lobby's tap table.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "stage/tap_table.h"

#ifndef MURKHOLD_STORE_URL
#define MURKHOLD_STORE_URL "https://murkhold.example/store"
#endif

namespace mk {

class LobbyOptions;
class QmPlayerPrefs;
class SceneLobbyAudio;
class SceneLobbyManager;
class SceneLobbyAccount;
class SceneLobbyUI;
class ScenePlaySFX;

class SceneLobbyButtons : public Component {
 public:
  static constexpr double kNobleToastSeconds = 3;
  static constexpr int32_t kAwakenedJob = 7;
  static constexpr const char* kLayout = "ui/scene_lobby.json";

  // The game's page in the store ("Sprite Update Now").
  std::string storeUrl = MURKHOLD_STORE_URL;

  // Finds its partners, checks its table against the lobby's buttons and hooks every one of them.
  void Start() override;
  // The click of the widget named `name`; false for a name the lobby does not dispatch.
  bool Dispatch(std::string_view name);
  // The lobby's tap table.
  TapTable Table();

 private:
  std::span<const Tap<SceneLobbyButtons>> Taps();
  // A letter key of the coupon pad.
  template <char Key>
  static void CouponLetter(SceneLobbyButtons& b);
  QmPlayerPrefs& prefs();
  void StartGame();
  void ConfirmCharacter();
  void SelectNoble();
  void SetSetting(bool& setting, bool value);

  SceneLobbyUI* ui_ = nullptr;
  SceneLobbyManager* manager_ = nullptr;
  SceneLobbyAccount* account_ = nullptr;
  LobbyOptions* options_ = nullptr;
  SceneLobbyAudio* audio_ = nullptr;
  ScenePlaySFX* sfx_ = nullptr;
};

}  // namespace mk
