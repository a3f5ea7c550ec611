#pragma once
// Widgets are components that draw in the UI: the base class with depth, tint/alpha and size,
// the Panel that groups them, and the UiRoot that fixes the design frame.
//
// Coordinates: a widget's rect is in the design frame of its UiRoot (1920x1080, origin at the
// centre, y up): its position relative to the nearest UiRoot ancestor, its size times the scale
// on the way. Without a UiRoot above, world coordinates are used as they are.
//
// Draw and tap order: by the depth of the nearest Panel above (or on) the widget, then by the
// widget's own depth, then by order in the tree (later on top).
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace mk {

class Panel;

class Widget : public Component {
 public:
  int depth = 0;
  Color color;  // tint; color.a is the alpha
  Vec2 size;    // width and height in design units, before scale

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // A short kind name ("label", "sprite"...), as layout files write it.
  virtual std::string_view kind() const = 0;
  // Taps reach the top-most hit target under the pointer (buttons, toggles, joysticks...).
  virtual bool IsHitTarget() const { return false; }

  // The size used for hit testing; by default `size`.
  virtual Vec2 HitSize() const { return size; }
  Rect DesignRect() const;
  Vec2 DesignPosition() const;
  // Alpha times the alphas of the panels above.
  float FinalAlpha() const;
  // The nearest panel on this object or above (nullptr: none).
  Panel* OwnerPanel() const;
  int PanelDepth() const;
};

// A group of widgets with a depth and an alpha of its own (a panel fades all it holds).
class Panel : public Cloneable<Panel, Widget> {
 public:
  std::string_view kind() const override { return "panel"; }
};

// The top of a UI tree: widgets below it are placed in its design frame.
class UiRoot : public Cloneable<UiRoot> {
 public:
  float manualHeight = 1080;
  float manualWidth = 1920;
};

}  // namespace mk
