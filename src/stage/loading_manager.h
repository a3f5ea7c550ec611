#pragma once
// The loading scene: reads the stage to enter from the stored preferences, loads its scene without
// blocking the frame and shows the progress, a random tip and a fixed note.
#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scheduler.h"

namespace mk {

class Label;
class Sprite;
struct SceneLoad;

class LoadingManager : public Component {
 public:
  static constexpr std::string_view kLayout = "ui/scene_loading.json";
  // Widgets of the loading layout.
  static constexpr std::string_view kSprLoading = "Sprite Loading";
  static constexpr std::string_view kLblLoading = "Label Loading";
  static constexpr std::string_view kLblLoadingTips = "Label Loading Tips";
  static constexpr std::string_view kLblLoadingRemove = "Label Loading Remove";
  static constexpr std::string_view kSprTitleLogo = "Sprite Title Logo";
  // Tips are "LoadingTips_0" .. "LoadingTips_8".
  static constexpr int32_t kTipCount = 9;

  Sprite* sprLoading = nullptr;
  Label* lblLoading = nullptr;
  Label* lblLoadingTips = nullptr;
  Label* lblLoadingRemove = nullptr;
  Sprite* sprTitleLogo = nullptr;

  void Start() override;
  // One frame's display of load progress p (0..1): the bar is full and the text says 100 from 0.9
  // on, since the last tenth is the switch itself.
  void ShowProgress(float p);
  // The load under way (nullptr before Start or when none could start).
  const SceneLoad* load() const { return load_.get(); }

 private:
  Sequence LoadSequence();

  std::shared_ptr<const SceneLoad> load_;
};

}  // namespace mk
