#pragma once
// One subsystem's share of the stage controller: its widgets, its operations and its rows of the
// button table. The controller (ScenePlayUI) owns one of each part and is the facade the button
// dispatcher and the field triggers call.
#include <string_view>

namespace mk {

class Engine;
class Scene;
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
  // Taps by the exact name of the tapped object; true when this part owns the name.
  virtual bool OnPress(std::string_view name) { return false; }
  virtual bool OnClick(std::string_view name) { return false; }

 protected:
  World& world() const;
  Scene& scene() const;
  Engine& engine() const;

  ScenePlayUI& ui;
};

}  // namespace mk
