#pragma once
// The notice across the top of every scene while progress cannot be saved: why, in the
// player's language. The save is tried again every few seconds and the notice goes once it is
// written. It also says once that a save of this device was restored from a kept copy.
#include <string_view>

#include "engine/preferences.h"
#include "engine/scene/component.h"

namespace mk {

class Label;
class Scene;
class SceneObject;

class SaveNotice : public Component {
 public:
  static constexpr float kRetrySeconds = 5;
  static constexpr float kRestoredSeconds = 8;
  static constexpr int kPanelDepth = 900;  // above every panel of the game's layouts

  // Adds the notice to the scene's UI (nothing when the scene has none).
  static void AddTo(Scene& scene);
  // The text key that names why saving failed.
  static std::string_view TextKey(Preferences::Failure failure);

  void Start() override;
  void Update(float dt) override;
  void OnApplicationPause(bool paused) override;

  // What the notice shows now (empty: hidden).
  std::string_view shownKey() const { return shownKey_; }

 private:
  void Refresh();
  void Show(std::string_view key);

  SceneObject* panel_ = nullptr;
  Label* label_ = nullptr;
  std::string_view shownKey_;
  float sinceRetry_ = 0;
  float restoredLeft_ = 0;
};

}  // namespace mk
