#pragma once
// Widgets are components that draw in the UI: the base class with depth, tint/alpha and size,
// the Panel that groups them, and the UiRoot that fixes the design frame.
//
// Coordinates: a widget's rect is in the design frame of its UiRoot (1920x1080, origin at the
// centre, y up): its position relative to the nearest UiRoot ancestor, its size times the scale
// on the way. Without a UiRoot above, world coordinates are used as they are.
//
// Anchors: a window wider or taller than the design frame shows more than 1920x1080 around it.
// An object with a UiAnchor (any object below a UiRoot; its children move with it) is shifted
// by the extra half width/height towards its edge or corner, so it sticks to the window's edge;
// objects without one stay in the centred frame. Anchors on nested objects add up.
//
// Draw and tap order: by the depth of the nearest Panel above (or on) the widget, then by the
// widget's own depth, then by order in the tree (later on top).
#include <cstdint>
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
// Counted: a drawer that fitted a scene's roots need not look for them again until roots come
// or go.
class UiRoot : public Cloneable<UiRoot, Counted<UiRoot>> {
 public:
  float manualHeight = 1080;
  float manualWidth = 1920;
  // Half the extent of the window in design units; the front end sets it from the window's size
  // when the window or the scene's roots change. Never less than half the design frame (without a
  // window: exactly that).
  float visibleHalfWidth = 960;
  float visibleHalfHeight = 540;

  // From the window's size in design units (its pixel size over the frame's scale).
  void SetVisibleSize(Vec2 designSize);
  // The shift of an object anchored towards `direction` (each of x, y in -1, 0, 1).
  Vec2 AnchorShift(Vec2 direction) const;
};

enum class Anchor { Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// Where an anchor points: x and y in -1, 0, 1 (y up).
Vec2 AnchorDirection(Anchor a);

// Sticks its object to an edge or corner of the window (see the top of this file).
class UiAnchor : public Cloneable<UiAnchor> {
 public:
  Anchor anchor = Anchor::Center;
};

// The sum of the anchor shifts of `o` and its ancestors up to the nearest UiRoot, in that root's
// frame; zero without a UiRoot above.
Vec2 AnchorOffset(const SceneObject& o);

}  // namespace mk
