#pragma once
// An RGBA8 picture in memory: what the sprite generator draws and the PNG writer stores.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mk {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pixels outside the picture read as transparent and ignore writes.
  Rgba At(int x, int y) const;
  void Set(int x, int y, Rgba c);
  // Source-over with the pixel already there.
  void Blend(int x, int y, Rgba c);

  // Row-major, four bytes per pixel, top row first.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

  // Copies `src` with its top-left corner at (x, y), blending by alpha.
  void Draw(const Image& src, int x, int y);
  // Each pixel becomes a factor x factor block (the pixel look survives scaling).
  Image Scaled(int factor) const;
  Image FlippedX() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bytes_;
};

}  // namespace mk
