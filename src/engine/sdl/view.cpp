/*
 * Fits a design frame into the window at one scale and converts between design units (origin at
 * the window's centre, y up) and pixels (origin top left, y down).
 */
#include "engine/sdl/view.h"

#include <algorithm>

namespace mk {

// The lower bounds keep scale_ above zero, which the divisions in visibleDesignSize and
// PixelToDesign rely on.
ViewTransform::ViewTransform(int pixelWidth, int pixelHeight, float designWidth, float designHeight)
    : pixelWidth_(std::max(pixelWidth, 1)),
      pixelHeight_(std::max(pixelHeight, 1)),
      design_{designWidth > 0 ? designWidth : 1920, designHeight > 0 ? designHeight : 1080} {
  const float w = static_cast<float>(pixelWidth_);
  const float h = static_cast<float>(pixelHeight_);
  // The smaller ratio lets the whole frame fit: a 2560x1080 window gives min(1.33, 1) = 1, and the
  // frame starts at x = 320.
  scale_ = std::min(w / design_.x, h / design_.y);
  const float fw = design_.x * scale_;
  const float fh = design_.y * scale_;
  frame_ = {(w - fw) * 0.5f, (h - fh) * 0.5f, fw, fh};
}

Vec2 ViewTransform::visibleDesignSize() const {
  return {static_cast<float>(pixelWidth_) / scale_, static_cast<float>(pixelHeight_) / scale_};
}

Vec2 ViewTransform::DesignToPixel(Vec2 design) const {
  return {static_cast<float>(pixelWidth_) * 0.5f + design.x * scale_,
          static_cast<float>(pixelHeight_) * 0.5f - design.y * scale_};
}

Vec2 ViewTransform::PixelToDesign(Vec2 pixel) const {
  return {(pixel.x - static_cast<float>(pixelWidth_) * 0.5f) / scale_,
          (static_cast<float>(pixelHeight_) * 0.5f - pixel.y) / scale_};
}

PixelRect ViewTransform::ToPixels(const Rect& design) const {
  const Vec2 topLeft = DesignToPixel({design.left, design.top});
  return {topLeft.x, topLeft.y, design.Width() * scale_, design.Height() * scale_};
}

}  // namespace mk
