#pragma once
// One subsystem's share of the stage controller: its widgets, its operations and its tap table. The
// controller (ScenePlayUI) owns one of each part and is the facade the button dispatcher and the
// field triggers call.
#include <cstdint>
#include <string_view>
#include <vector>

#include "stage/tap_table.h"

namespace mk {

class Engine;
class Scene;
class SceneObject;
class ScenePlayLang;
class ScenePlayUI;
class World;

class PlayPart {
 public:
  explicit PlayPart(ScenePlayUI& owner) : ui(owner) {}
  virtual ~PlayPart() = default;
  PlayPart(const PlayPart&) = delete;
  PlayPart& operator=(const PlayPart&) = delete;

  // Once at scene start, before the start-up sequence: fetch this part's widgets from its own
  // layout (a missing one is a LayoutError) and hand its static labels to `lang`.
  virtual void Bind(ScenePlayLang& lang) {}
  // Hands the controller this part's tap tables (stage/tap_table.h), once at scene start, after
  // Bind: the controller checks them against the stage's layouts and dispatches taps by them.
  virtual void ListTaps(std::vector<TapTable>& tables) {}
  // A tap answered by this part's own tables alone; true when one of its rows owns the name.
  bool OnPress(std::string_view name);
  bool OnClick(std::string_view name);

 protected:
  World& world() const;
  Scene& scene() const;
  Engine& engine() const;
  // Opens or closes a panel that holds the character, the same way for every such panel: the
  // panel flag, the field mode, the joystick (off while open; the slide-out turns it back on) and
  // the shadow right below the panel.
  void ToggleHoldingPanel(SceneObject& panel, bool flag, int32_t shadowDepth);

  ScenePlayUI& ui;
};

}  // namespace mk
