/*
 * Holds the two volumes and the six action keys in memory, loading them from the preferences once
 * at construction. Lookups such as ActionOf read only the copies in memory, while each setter
 * changes its copy and then has Store write the whole set back. Between them, the constructor and
 * Bind keep every action on a key of its own.
 */
#include "stage/game_options.h"

#include <algorithm>
#include <cctype>

#include "engine/world.h"

namespace mk {
namespace {

constexpr std::array<std::string_view, kKeyActionCount> kDefaultKeys = {"1", "2", "3",
                                                                        "4", "q", "p"};
// In KeyAction order, like the defaults above. These names form the preference keys, so renaming
// one loses the players' stored binding for it.
constexpr std::array<std::string_view, kKeyActionCount> kActionNames = {
    "Skill1", "Skill2", "Skill3", "Skill4", "Potion", "Pause"};

// Walking, the back key, full screen and what text entry needs stay the game's own.
constexpr std::string_view kReserved[] = {
    "up",     "down",  "left", "right", "w",         "a",        "s",         "d",      "escape",
    "return", "enter", "f11",  "tab",   "backspace", "left alt", "right alt", "ac back"};

}  // namespace

GameOptions::GameOptions(World& world) : world_(world) {
  Preferences& p = world.prefs();
  // A missing volume counts as full, and a stored one out of range is clamped.
  music_ = std::clamp(p.GetInt(std::string(kMusicVolumeKey), kVolumeSteps), 0, kVolumeSteps);
  effects_ = std::clamp(p.GetInt(std::string(kEffectsVolumeKey), kVolumeSteps), 0, kVolumeSteps);
  // A stored key is taken when it is usable; a set that binds one key twice was not written by
  // the game, and gives way to the defaults whole, so no action is ever left without its key.
  for (size_t i = 0; i < kKeyActionCount; ++i) {
    const std::string stored = p.GetString(PreferenceKey(static_cast<KeyAction>(i)), "");
    const bool usable = !stored.empty() && stored.size() <= 24 && !IsReservedKey(stored);
    keys_[i] = usable ? stored : std::string(kDefaultKeys[i]);
  }
  // Falling back can itself cause a clash: with "2" stored for Skill1 and nothing for Skill2, both
  // hold "2" here, and all six return to defaults. The stored values stay as they were until the
  // next Store.
  for (size_t i = 0; i < kKeyActionCount; ++i)
    for (size_t j = i + 1; j < kKeyActionCount; ++j)
      if (keys_[i] == keys_[j]) {
        for (size_t k = 0; k < kKeyActionCount; ++k) keys_[k] = std::string(kDefaultKeys[k]);
        return;
      }
}

void GameOptions::SetMusicVolume(int32_t steps) {
  music_ = std::clamp(steps, 0, kVolumeSteps);
  Store();
}

void GameOptions::SetEffectsVolume(int32_t steps) {
  effects_ = std::clamp(steps, 0, kVolumeSteps);
  Store();
}

KeyAction GameOptions::ActionOf(std::string_view key) const {
  for (size_t i = 0; i < kKeyActionCount; ++i)
    if (keys_[i] == key) return static_cast<KeyAction>(i);
  return KeyAction::kCount;
}

bool GameOptions::Bind(KeyAction action, std::string_view key) {
  if (action == KeyAction::kCount || key.empty() || IsReservedKey(key)) return false;
  const KeyAction holder = ActionOf(key);
  // Must come before the assignment below, which overwrites the key being handed over. From the
  // defaults, binding Skill1 to "2" gives Skill2 "1".
  if (holder != KeyAction::kCount && holder != action) keys_[Index(holder)] = keys_[Index(action)];
  keys_[Index(action)] = std::string(key);
  Store();
  return true;
}

bool GameOptions::IsReservedKey(std::string_view key) {
  return std::find(std::begin(kReserved), std::end(kReserved), key) != std::end(kReserved);
}

std::string_view GameOptions::DefaultKey(KeyAction action) {
  return action == KeyAction::kCount ? std::string_view() : kDefaultKeys[Index(action)];
}

// Skill1 is stored under "KeySkill1". The action must not be kCount, which has no name in the
// table.
std::string GameOptions::PreferenceKey(KeyAction action) {
  return "Key" + std::string(kActionNames[Index(action)]);
}

std::string GameOptions::KeyLabel(std::string_view key) {
  std::string out(key);
  bool start = true;
  for (char& c : out) {
    // "left alt" becomes "Left Alt"; the cast is needed because toupper is undefined for negative
    // char values.
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return out;
}

void GameOptions::Store() {
  Preferences& p = world_.prefs();
  p.SetInt(std::string(kMusicVolumeKey), music_);
  p.SetInt(std::string(kEffectsVolumeKey), effects_);
  for (size_t i = 0; i < kKeyActionCount; ++i)
    p.SetString(PreferenceKey(static_cast<KeyAction>(i)), keys_[i]);
  p.Flush();
}

}  // namespace mk
