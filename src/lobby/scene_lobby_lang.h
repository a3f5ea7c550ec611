#pragma once
// Fills the lobby's fixed labels with their texts when the scene is built.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace mk {

class SceneLobbyLang : public Component {
 public:
  struct Entry {
    std::string_view field;  // lblSettingBGM
    std::string_view key;    // SceneLobby_lblSettingBGM
  };
  // Every fixed label: the widget is "Label " and the field without its "lbl".
  static const std::vector<Entry>& Labels();
  static std::string WidgetName(std::string_view field);

  void Awake() override;
};

}  // namespace mk
