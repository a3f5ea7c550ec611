/*
 * Pixel access, alpha blending and simple copies over one flat byte vector. At and Set hold the
 * bounds check and the index sum, and Blend, Draw, Scaled and FlippedX reach pixels through them,
 * so a picture drawn partly outside the target is clipped pixel by pixel.
 */
#include "engine/art/image.h"

namespace mk {

// A negative size becomes 0, which leaves the vector empty and makes Contains refuse every
// coordinate.
Image::Image(int width, int height, Rgba fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (size_t i = 0; i < bytes_.size(); i += 4) {
    bytes_[i] = fill.r;
    bytes_[i + 1] = fill.g;
    bytes_[i + 2] = fill.b;
    bytes_[i + 3] = fill.a;
  }
}

Rgba Image::At(int x, int y) const {
  if (!Contains(x, y)) return {};
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]};
}

void Image::Set(int x, int y, Rgba c) {
  if (!Contains(x, y)) return;
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  bytes_[i] = c.r;
  bytes_[i + 1] = c.g;
  bytes_[i + 2] = c.b;
  bytes_[i + 3] = c.a;
}

void Image::Blend(int x, int y, Rgba c) {
  if (!Contains(x, y) || c.a == 0) return;
  if (c.a == 255) {
    Set(x, y, c);
    return;
  }
  // Integer source-over so the result is the same everywhere.
  const Rgba d = At(x, y);
  const int sa = c.a;
  // What is left of the old pixel's weight: c.a = 128 over an opaque pixel gives da = 127 and oa =
  // 255. c.a is 1 to 254 here, so oa is at least 1 and mix never divides by zero.
  const int da = d.a * (255 - sa) / 255;
  const int oa = sa + da;
  auto mix = [&](int s, int dd) { return static_cast<uint8_t>((s * sa + dd * da) / oa); };
  Set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(oa)});
}

void Image::Draw(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) Blend(x + sx, y + sy, src.At(sx, sy));
}

Image Image::Scaled(int factor) const {
  if (factor <= 1) return *this;
  Image out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.Set(x, y, At(x / factor, y / factor));
  return out;
}

Image Image::FlippedX() const {
  Image out(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.Set(width_ - 1 - x, y, At(x, y));
  return out;
}

}  // namespace mk
