/*
 * Rasterises shapes into a grid of ramp and level cells and turns that grid into an image.
 * Rectangles, ellipses, rings, polygons and thick lines hand Fill a bounding box and an inside
 * test; Fill walks the pixels and PlotShaded picks each level from the light. Parts are drawn on a
 * Layer, which shares its parent's ramp table so ids mean the same on both, and are then merged
 * with Over. Render comes last, and the two free functions work on the finished picture.
 */
#include "engine/art/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric.h"

namespace mk::art {
namespace {

// If the conversion lands above v, one is taken off: a 0 for -0.5 becomes -1.
int Floor(float v) {
  const int i = FloatToInt32(v);
  return (static_cast<float>(i) > v) ? i - 1 : i;
}

// Light level 0..4 for a point (u, v) of a shape normalised to [-1, 1].
int LitLevel(Light light, float u, float v) {
  // For a sphere the centre gives 0.25, level 3; (-0.5, -0.5) gives 0.675, level 4; (0.5, 0.5)
  // gives -0.625, level 1.
  float l = 0.0f;
  switch (light) {
    case Light::Flat:
      return 2;
    case Light::Sphere:
      l = -(0.55f * u + 0.75f * v) + (1.0f - (u * u + v * v)) * 0.45f - 0.2f;
      break;
    case Light::CylX:
      // This peaks at about 0.61 near u = -0.85, just under the 0.62 for level 4, so a cylinder
      // reaches its brightest level only with a positive offset. CylY does the same in v.
      l = -0.85f * u + (1.0f - u * u) * 0.5f - 0.25f;
      break;
    case Light::CylY:
      l = -0.85f * v + (1.0f - v * v) * 0.5f - 0.25f;
      break;
  }
  if (l > 0.62f) return 4;
  if (l > 0.22f) return 3;
  if (l > -0.28f) return 2;
  if (l > -0.7f) return 1;
  return 0;
}

}  // namespace

// The ramp table starts with one placeholder, so the first id from AddRamp is 1 and ramp 0 can
// mean an empty cell.
Canvas::Canvas(int width, int height)
    : w_(width),
      h_(height),
      cells_(static_cast<size_t>(width * height)),
      ramps_(std::make_shared<std::vector<Ramp>>(1)) {}

// The table is shared, not copied: a ramp added later through either canvas is known to both.
Canvas Canvas::Layer() const {
  Canvas c(w_, h_);
  c.ramps_ = ramps_;
  c.mirror_ = mirror_;
  return c;
}

// Cells store the id in a uint8_t, so ids must stay below 256. Growing the vector can also
// invalidate references from RampById.
int Canvas::AddRamp(const Ramp& ramp) {
  ramps_->push_back(ramp);
  return static_cast<int>(ramps_->size() - 1);
}

// Off-canvas positions count as empty, so neighbour tests may step over the border.
bool Canvas::Filled(int x, int y) const {
  return x >= 0 && y >= 0 && x < w_ && y < h_ && At(x, y).ramp != 0;
}
int Canvas::RampAt(int x, int y) const { return Filled(x, y) ? At(x, y).ramp : 0; }
int Canvas::LevelAt(int x, int y) const { return Filled(x, y) ? At(x, y).level : 0; }

void Canvas::Plot(int x, int y, int ramp, int level) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  // Level 5 passes, so callers can plot outline pixels. Ramp 0 forces level 0, which leaves a
  // plain empty cell.
  At(x, y) = {static_cast<uint8_t>(ramp), static_cast<uint8_t>(ramp ? std::clamp(level, 0, 5) : 0)};
}

void Canvas::Erase(int x, int y) { Plot(x, y, 0, 0); }

void Canvas::Tint(int x, int y, int delta) {
  // An outline cell shifted and clamped to 4 would turn into the brightest body colour.
  if (!Filled(x, y) || At(x, y).level == kOutlineLevel) return;
  At(x, y).level = static_cast<uint8_t>(std::clamp(At(x, y).level + delta, 0, 4));
}

void Canvas::PlotShaded(int x, int y, int ramp, Shade shade, const Box& box) {
  if (ramp == 0) {
    Erase(x, y);
    return;
  }
  int level = shade.level;
  if (shade.light != Light::Flat) {
    const float cx = (box.x0 + box.x1) * 0.5f;
    const float cy = (box.y0 + box.y1) * 0.5f;
    // The floor of 0.5 prevents a division by zero for a box without width or height.
    const float rx = std::max(0.5f, (box.x1 - box.x0) * 0.5f);
    const float ry = std::max(0.5f, (box.y1 - box.y0) * 0.5f);
    const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
    const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
    level = LitLevel(shade.light, u, v) + shade.level;
  }
  // Stopping at 4 keeps a bright offset from turning body pixels into outline.
  Plot(x, y, ramp, std::clamp(level, 0, 4));
}

void Canvas::Fill(const Box& box, int ramp, Shade shade, bool (*inside)(const void*, float, float),
                  const void* ctx) {
  // Only the pixel range is clipped. PlotShaded gets the whole box, so a shape hanging off the
  // canvas is lit as if all of it were visible.
  const int x0 = std::max(0, Floor(box.x0));
  const int y0 = std::max(0, Floor(box.y0));
  const int x1 = std::min(w_ - 1, Floor(box.x1));
  const int y1 = std::min(h_ - 1, Floor(box.y1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (inside(ctx, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
        PlotShaded(x, y, ramp, shade, box);
}

void Canvas::Rect(float x0, float y0, float x1, float y1, int ramp, Shade shade) {
  struct R {
    float x0, y0, x1, y1;
  };
  auto draw = [&](R r) {
    Fill(
        {r.x0, r.y0, r.x1, r.y1}, ramp, shade,
        [](const void* c, float px, float py) {
          const R& q = *static_cast<const R*>(c);
          // Half-open edges let rectangles that share an edge meet without a gap or an overlap.
          return px >= q.x0 && px < q.x1 && py >= q.y0 && py < q.y1;
        },
        &r);
  };
  draw({x0, y0, x1, y1});
  const float w = static_cast<float>(w_);
  // Mirroring swaps left and right, so x1 supplies the new left edge; otherwise the range would be
  // empty.
  if (mirror_) draw({w - x1, y0, w - x0, y1});
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, int ramp, Shade shade) {
  struct E {
    float cx, cy, rx, ry;
  };
  auto draw = [&](E e) {
    Fill(
        {e.cx - e.rx, e.cy - e.ry, e.cx + e.rx, e.cy + e.ry}, ramp, shade,
        [](const void* c, float px, float py) {
          const E& q = *static_cast<const E*>(c);
          const float u = (px - q.cx) / q.rx;
          const float v = (py - q.cy) / q.ry;
          return u * u + v * v <= 1.0f;
        },
        &e);
  };
  // The inside test divides by both radii.
  if (rx <= 0 || ry <= 0) return;
  draw({cx, cy, rx, ry});
  if (mirror_) draw({static_cast<float>(w_) - cx, cy, rx, ry});
}

void Canvas::Ring(float cx, float cy, float rx, float ry, float t, int ramp, Shade shade) {
  struct E {
    float cx, cy, rx, ry, t;
  };
  auto draw = [&](E e) {
    Fill(
        {e.cx - e.rx, e.cy - e.ry, e.cx + e.rx, e.cy + e.ry}, ramp, shade,
        [](const void* c, float px, float py) {
          const E& q = *static_cast<const E*>(c);
          const float u = (px - q.cx) / q.rx;
          const float v = (py - q.cy) / q.ry;
          // The thickness is taken inwards. Once it reaches a radius, the inner one stays at 0.01
          // and the hole all but closes.
          const float iu = (px - q.cx) / std::max(0.01f, q.rx - q.t);
          const float iv = (py - q.cy) / std::max(0.01f, q.ry - q.t);
          return u * u + v * v <= 1.0f && iu * iu + iv * iv > 1.0f;
        },
        &e);
  };
  if (rx <= 0 || ry <= 0) return;
  draw({cx, cy, rx, ry, t});
  if (mirror_) draw({static_cast<float>(w_) - cx, cy, rx, ry, t});
}

void Canvas::PolygonImpl(const std::vector<Pt>& pts, int ramp, Shade shade) {
  // This also protects the pts[0] read below.
  if (pts.size() < 3) return;
  Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Pt& p : pts) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  Fill(
      box, ramp, shade,
      [](const void* c, float px, float py) {
        const auto& poly = *static_cast<const std::vector<Pt>*>(c);
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
          const Pt& a = poly[i];
          const Pt& b = poly[j];
          // Even-odd rule: each edge crossed to the right of the point flips the result. A
          // horizontal edge fails the first test, so the division never sees a zero height.
          if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
            in = !in;
        }
        return in;
      },
      &pts);
}

void Canvas::Polygon(const std::vector<Pt>& pts, int ramp, Shade shade) {
  PolygonImpl(pts, ramp, shade);
  if (mirror_) {
    std::vector<Pt> m = pts;
    for (Pt& p : m) p.x = static_cast<float>(w_) - p.x;
    PolygonImpl(m, ramp, shade);
  }
}

void Canvas::Polygon(std::initializer_list<Pt> pts, int ramp, Shade shade) {
  Polygon(std::vector<Pt>(pts), ramp, shade);
}

void Canvas::LineImpl(float x0, float y0, float x1, float y1, float width, int ramp, Shade shade) {
  struct L {
    float x0, y0, x1, y1, r2;
  };
  const float r = width * 0.5f;
  L l{x0, y0, x1, y1, r * r};
  Fill(
      {std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r},
      ramp, shade,
      [](const void* c, float px, float py) {
        const L& q = *static_cast<const L*>(c);
        const float dx = q.x1 - q.x0, dy = q.y1 - q.y0;
        const float len2 = dx * dx + dy * dy;
        // t is the nearest point along the segment; clamping it makes the round ends. A segment of
        // zero length becomes a dot.
        float t = len2 > 0 ? ((px - q.x0) * dx + (py - q.y0) * dy) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = q.x0 + t * dx - px, ey = q.y0 + t * dy - py;
        return ex * ex + ey * ey <= q.r2;
      },
      &l);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, int ramp, Shade shade) {
  LineImpl(x0, y0, x1, y1, width, ramp, shade);
  if (mirror_) {
    const float w = static_cast<float>(w_);
    LineImpl(w - x0, y0, w - x1, y1, width, ramp, shade);
  }
}

// Integer error stepping that plots both end points. Mirroring uses w_ - 1 - x because these are
// pixel indices, not continuous coordinates.
void Canvas::Stroke(int x0, int y0, int x1, int y1, int ramp, int level) {
  auto draw = [&](int ax, int ay, int bx, int by) {
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Plot(ax, ay, ramp, level);
      if (ax == bx && ay == by) break;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        ax += sx;
      }
      if (e2 <= dx) {
        err += dx;
        ay += sy;
      }
    }
  };
  draw(x0, y0, x1, y1);
  if (mirror_) draw(w_ - 1 - x0, y0, w_ - 1 - x1, y1);
}

void Canvas::EdgeLight(int up, int down) {
  std::vector<Cell> next = cells_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Cell& c = At(x, y);
      if (c.ramp == 0 || c.level == kOutlineLevel) continue;
      int d = 0;
      // The upper-left test wins, so a one-pixel line is only brightened.
      if (!Filled(x - 1, y) || !Filled(x, y - 1))
        d += up;
      else if (!Filled(x + 1, y) || !Filled(x, y + 1))
        d -= down;
      next[static_cast<size_t>(y * w_ + x)].level =
          static_cast<uint8_t>(std::clamp(c.level + d, 0, 4));
    }
  cells_ = std::move(next);
}

void Canvas::Over(const Canvas& top, bool outline) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Cell& t = top.At(x, y);
      // Both canvases must have the same size, since At does no bounds check.
      if (t.ramp != 0) {
        At(x, y) = t;
        continue;
      }
      if (!outline) continue;
      static constexpr int kN[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
      for (const auto& n : kN) {
        const int nx = x + n[0], ny = y + n[1];
        if (!top.Filled(nx, ny)) continue;
        const Cell& c = top.At(nx, ny);
        // Outline cells grow no second outline. Otherwise the first outlined neighbour, in the
        // order up, left, right, down, lends its ramp, and the line covers whatever lay below.
        if (c.level == kOutlineLevel || !RampById(c.ramp).outlined) continue;
        At(x, y) = {c.ramp, static_cast<uint8_t>(kOutlineLevel)};
        break;
      }
    }
}

void Canvas::Clear() { std::fill(cells_.begin(), cells_.end(), Cell{}); }

bool Canvas::AnyFilled() const {
  return std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.ramp != 0; });
}

Image Canvas::Render(bool outerOutline) const {
  Canvas out = *this;
  if (outerOutline) {
    // Laying the drawing over an empty layer puts the outline into the free pixels around it.
    Canvas empty = Layer();
    empty.Over(*this, true);
    out = std::move(empty);
  }
  Image img(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Cell& c = out.At(x, y);
      if (c.ramp == 0) continue;
      const Ramp& r = RampById(c.ramp);
      img.Set(x, y, c.level == kOutlineLevel ? r.outline : r.c[c.level]);
    }
  return img;
}

void AddGlow(Image& image, Rgba color, int radius) {
  // Distances are measured on a copy, so fresh glow pixels don't spread more glow.
  const Image src = image;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (src.At(x, y).a > 0) continue;
      int best = radius + 1;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int d = std::abs(dx) + std::abs(dy);
          if (d < best && src.At(x + dx, y + dy).a > 128) best = d;
        }
      if (best > radius) continue;
      // Falls off by distance; the outer ring is dithered, in keeping with the pixel look.
      const int a = 190 * (radius + 1 - best) / (radius + 1);
      // With radius 1 the outer ring is the whole glow: a checkerboard of alpha 190 * 1 / 2 = 95.
      if (best == radius && (x + y) % 2 == 1) continue;
      image.Set(x, y, WithAlpha(color, static_cast<uint8_t>(a)));
    }
}

void TintImage(Image& image, Rgba color, int percent) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba c = image.At(x, y);
      if (c.a == 0) continue;
      Rgba m = Mix(c, color, percent);
      // Putting the old alpha back keeps the silhouette unchanged.
      m.a = c.a;
      image.Set(x, y, m);
    }
}

}  // namespace mk::art
