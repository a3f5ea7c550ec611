#pragma once
// The lobby's click dispatcher: every widget of the lobby that does something is dispatched here
// by its exact name, with its sound.
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

#ifndef MURKHOLD_STORE_URL
#define MURKHOLD_STORE_URL "https://murkhold.example/store"
#endif

namespace mk {

class SceneLobbyAudio;
class SceneLobbyManager;
class SceneLobbyUI;
class ScenePlaySFX;

class SceneLobbyButtons : public Component {
 public:
  static constexpr double kNobleToastSeconds = 3;
  static constexpr int32_t kAwakenedJob = 7;

  // The game's page in the store ("Sprite Update Now").
  std::string storeUrl = MURKHOLD_STORE_URL;

  // Finds its partners and hooks every dispatched widget of the scene.
  void Start() override;
  // The click of the widget named `name`; false for a name the lobby does not dispatch.
  bool Dispatch(std::string_view name);
  // Whether the lobby dispatches clicks of this widget name.
  static bool Dispatches(std::string_view name);
  // The key of a letter-pad name ("Sprite Q" -> 'Q', "Sprite 7" -> '7').
  static std::optional<char> ParseCouponKey(std::string_view name);

 private:
  void StartGame();
  void ConfirmCharacter();
  void SelectNoble();
  void SetSetting(bool& setting, bool value);

  SceneLobbyUI* ui_ = nullptr;
  SceneLobbyManager* manager_ = nullptr;
  SceneLobbyAudio* audio_ = nullptr;
  ScenePlaySFX* sfx_ = nullptr;
};

}  // namespace mk
