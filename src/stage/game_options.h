#pragma once
// The player's options past the design's on/off settings: how loud music and effects play, and
// the keys of the battle's skills, the potion and the pause. Kept in the stored preferences and
// changed on the options screen. One per World: world.Get<GameOptions>().
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

class World;

enum class KeyAction : int32_t { Skill1, Skill2, Skill3, Skill4, Potion, Pause, kCount };
inline constexpr size_t kKeyActionCount = static_cast<size_t>(KeyAction::kCount);

class GameOptions {
 public:
  static constexpr int32_t kVolumeSteps = 10;  // 0 silent .. 10 full
  static constexpr std::string_view kMusicVolumeKey = "MusicVolume";
  static constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";

  explicit GameOptions(World& world);

  int32_t musicVolume() const { return music_; }
  int32_t effectsVolume() const { return effects_; }
  // 0..1, what the sound players scale their volumes by.
  float musicLevel() const { return static_cast<float>(music_) / kVolumeSteps; }
  float effectsLevel() const { return static_cast<float>(effects_) / kVolumeSteps; }
  // Kept at once; values outside 0..kVolumeSteps are brought inside.
  void SetMusicVolume(int32_t steps);
  void SetEffectsVolume(int32_t steps);

  // The key of an action, as the input names keys ("1", "q", "space").
  const std::string& Key(KeyAction action) const { return keys_[Index(action)]; }
  // The action a key is bound to, or kCount.
  KeyAction ActionOf(std::string_view key) const;
  // Binds `key` to `action`; an action that had the key takes the one `action` gave up. Keys the
  // game keeps for itself (walking, back, full screen, text entry) are refused: false.
  bool Bind(KeyAction action, std::string_view key);
  static bool IsReservedKey(std::string_view key);
  static std::string_view DefaultKey(KeyAction action);
  static std::string PreferenceKey(KeyAction action);
  // How a key is written on a button: "1", "Q", "Space".
  static std::string KeyLabel(std::string_view key);

 private:
  static size_t Index(KeyAction a) { return static_cast<size_t>(a); }
  void Store();

  World& world_;
  int32_t music_ = kVolumeSteps, effects_ = kVolumeSteps;
  std::array<std::string, kKeyActionCount> keys_;
};

}  // namespace mk
