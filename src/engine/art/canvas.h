#pragma once
// The drawing surface of the generator. A pixel holds a ramp and a level on it, not a colour:
// shapes are filled with a lighting model (light from the top left), parts are laid over each
// other with a 1-px dark outline between them, and only Render() turns levels into colours.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/art/image.h"
#include "engine/art/palette.h"

namespace mk::art {

enum class Light {
  Flat,    // one level
  Sphere,  // round body lit from the top left
  CylX,    // upright cylinder: lit from the left
  CylY,    // lying cylinder: lit from the top
};

struct Shade {
  Light light = Light::Flat;
  int level = 2;  // Flat: the level; others: added to the lit level
};
constexpr Shade Flat(int level = 2) { return {Light::Flat, level}; }
constexpr Shade Sphere(int offset = 0) { return {Light::Sphere, offset}; }
constexpr Shade CylX(int offset = 0) { return {Light::CylX, offset}; }
constexpr Shade CylY(int offset = 0) { return {Light::CylY, offset}; }

struct Pt {
  float x, y;
};

inline constexpr int kOutlineLevel = 5;

class Canvas {
 public:
  Canvas(int width, int height);
  // An empty canvas of the same size sharing this canvas's ramps.
  Canvas Layer() const;

  int width() const { return w_; }
  int height() const { return h_; }

  int AddRamp(const Ramp& ramp);
  const Ramp& RampById(int id) const { return (*ramps_)[static_cast<size_t>(id)]; }

  // While on, every shape is drawn a second time mirrored about the vertical centre line
  // (lit from the same side, so the light stays top-left).
  void SetMirror(bool on) { mirror_ = on; }

  bool Filled(int x, int y) const;
  int RampAt(int x, int y) const;
  int LevelAt(int x, int y) const;
  void Plot(int x, int y, int ramp, int level);
  void Erase(int x, int y);
  // Shifts the level of a filled pixel.
  void Tint(int x, int y, int delta);

  // Shapes take continuous coordinates: pixel (x, y) covers [x, x+1) x [y, y+1) and is inside
  // when its centre is. ramp 0 erases.
  void Rect(float x0, float y0, float x1, float y1, int ramp, Shade shade = {});
  void Ellipse(float cx, float cy, float rx, float ry, int ramp, Shade shade = {});
  void Ring(float cx, float cy, float rx, float ry, float thickness, int ramp, Shade shade = {});
  void Polygon(std::initializer_list<Pt> pts, int ramp, Shade shade = {});
  void Polygon(const std::vector<Pt>& pts, int ramp, Shade shade = {});
  // A segment with round ends.
  void Line(float x0, float y0, float x1, float y1, float width, int ramp, Shade shade = {});
  // Exactly one pixel wide, integer end points.
  void Stroke(int x0, int y0, int x1, int y1, int ramp, int level);

  // Lights the upper-left edge of this canvas's shapes and darkens the lower-right edge: a
  // quick volume for flat-filled parts.
  void EdgeLight(int up = 1, int down = 1);
  // Lays `top` over this canvas; with `outline`, a dark 1-px line is drawn around top's parts.
  void Over(const Canvas& top, bool outline = true);
  void Clear();
  bool AnyFilled() const;

  // Colours, with a 1-px outline around everything that is not yet outlined.
  Image Render(bool outerOutline = true) const;

 private:
  struct Cell {
    uint8_t ramp = 0;
    uint8_t level = 0;
  };
  struct Box {
    float x0, y0, x1, y1;
  };
  void Fill(const Box& box, int ramp, Shade shade, bool (*inside)(const void*, float, float),
            const void* ctx);
  void PlotShaded(int x, int y, int ramp, Shade shade, const Box& box);
  void PolygonImpl(const std::vector<Pt>& pts, int ramp, Shade shade);
  void LineImpl(float x0, float y0, float x1, float y1, float width, int ramp, Shade shade);
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y * w_ + x)]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y * w_ + x)]; }

  int w_, h_;
  bool mirror_ = false;
  std::vector<Cell> cells_;
  std::shared_ptr<std::vector<Ramp>> ramps_;
};

// Soft light around the opaque pixels (grade glow, magic): alpha falls off with distance.
void AddGlow(Image& image, Rgba color, int radius);
// Recolours every opaque pixel of `image` toward `color` by percent (for silhouettes).
void TintImage(Image& image, Rgba color, int percent);

}  // namespace mk::art
