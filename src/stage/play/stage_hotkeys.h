#pragma once
// The keyboard's way into a stage: the keys of the options screen fire the battle's four skills
// and the potion as a tap on their buttons would (nothing when the button could not be tapped),
// and the pause key stops the game's time under a "Paused" screen until it is pressed again or the
// screen is tapped.
#include <array>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace mk {

class GameOptions;
class Label;

class StageHotkeys : public Cloneable<StageHotkeys> {
 public:
  // The buttons the keys stand for, in the order of the key actions.
  static constexpr std::array<std::string_view, 5> kButtons = {
      "Sprite Battle Skill A", "Sprite Battle Skill B", "Sprite Battle Skill C",
      "Sprite Battle Skill D", "Sprite Battle Potion"};

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  void SetPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  // Taps the button when a finger could: shown, enabled and not covered at its centre.
  bool TapIfReachable(SceneObject& button);

  const GameOptions* options_ = nullptr;  // the keys, found at start
  std::array<ObjectRef, 5> buttons_;
  SceneObject* goPaused_ = nullptr;
  Label* lblPausedNote_ = nullptr;
  bool paused_ = false;
  float scaleBefore_ = 1;
};

}  // namespace mk
