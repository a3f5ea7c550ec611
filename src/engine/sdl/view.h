#pragma once
// Where the design frame lands in the window: the UI's fixed frame (1920x1080, origin at the
// centre, y up) is scaled uniformly to fit the window and centred; the rest of the window extends
// the same coordinates beyond the frame's edges. Unanchored widgets sit in the centred frame,
// anchored ones (widget.h) move out to the window's edges, and the field fills the whole window
// at the same scale, so every point of the window maps to a design point.
#include "engine/scene/math.h"

namespace mk {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner, y down
};

class ViewTransform {
 public:
  ViewTransform() = default;
  // The window's drawable size in pixels and the design frame's size.
  ViewTransform(int pixelWidth, int pixelHeight, float designWidth = 1920,
                float designHeight = 1080);

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  Vec2 designSize() const { return design_; }
  // Pixels per design unit.
  float scale() const { return scale_; }
  // The design frame in pixels (the centred area of unanchored widgets).
  PixelRect frame() const { return frame_; }
  // The design-frame extent of the whole window: at least the design size.
  Vec2 visibleDesignSize() const;

  Vec2 DesignToPixel(Vec2 design) const;
  Vec2 PixelToDesign(Vec2 pixel) const;
  // A design rect (y up) as a pixel rect (y down).
  PixelRect ToPixels(const Rect& design) const;

 private:
  int pixelWidth_ = 1920, pixelHeight_ = 1080;
  Vec2 design_{1920, 1080};
  float scale_ = 1;
  PixelRect frame_{0, 0, 1920, 1080};
};

}  // namespace mk
