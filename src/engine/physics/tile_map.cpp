/*
 * Keeps a grid of tile ids and blocked flags and moves boxes against it. World positions have y
 * up; they are converted to cell units counted right and down from the origin, and results are
 * converted back. MoveBox sweeps a box along x and then y, while SlideBox builds on it and on
 * OverlapsBlocked to ease a stopped box sideways into a nearby opening. Cells outside the grid
 * count as blocked throughout.
 */
#include "engine/physics/tile_map.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric.h"

namespace mk {
namespace {

// Slack for float round-off at cell edges: a box left flush against a wall must not be seen
// inside it (or past it) on the next move.
constexpr float kEdge = 1e-4f;

// Going through FloatToInt32 makes huge or NaN coordinates saturate, where a plain cast would be
// undefined.
int32_t Floor(float v) { return FloatToInt32(std::floor(v)); }
int32_t Ceil(float v) { return FloatToInt32(std::ceil(v)); }

}  // namespace

// A negative size gives an empty map, and a tile size that is not positive becomes 1 so the
// divisions hold. The initializers read earlier members, so width_ and height_ must be declared
// before ids_, and ids_ before blocked_.
TileMap::TileMap(int32_t width, int32_t height, float tileSize, Vec2 origin)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      tileSize_(tileSize > 0 ? tileSize : 1),
      origin_(origin),
      ids_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0),
      blocked_(ids_.size(), 0) {}

int32_t TileMap::TileId(TileCoord c) const { return InBounds(c) ? ids_[Index(c)] : -1; }

void TileMap::SetTile(TileCoord c, int32_t id, bool blocked) {
  if (!InBounds(c)) return;
  ids_[Index(c)] = id;
  blocked_[Index(c)] = blocked ? 1 : 0;
}

bool TileMap::IsBlocked(TileCoord c) const { return !InBounds(c) || blocked_[Index(c)] != 0; }

void TileMap::SetBlocked(TileCoord c, bool blocked) {
  if (InBounds(c)) blocked_[Index(c)] = blocked ? 1 : 0;
}

// With tile size 2 and origin (0, 0), world (3, -1) is column 1, row 0. Flooring keeps points just
// left of or above the map at -1 instead of folding them into cell 0.
TileCoord TileMap::WorldToTile(Vec2 world) const {
  return {Floor((world.x - origin_.x) / tileSize_), Floor((origin_.y - world.y) / tileSize_)};
}

Vec2 TileMap::TileCenter(TileCoord c) const {
  return {origin_.x + (static_cast<float>(c.col) + 0.5f) * tileSize_,
          origin_.y - (static_cast<float>(c.row) + 0.5f) * tileSize_};
}

Rect TileMap::TileRect(TileCoord c) const {
  return Rect::FromCenter(TileCenter(c), {tileSize_, tileSize_});
}

// Both ends are included; a range with row1 below row0 is empty and gives false.
bool TileMap::AnyBlockedInColumn(int32_t col, int32_t row0, int32_t row1) const {
  for (int32_t r = row0; r <= row1; ++r)
    if (IsBlocked({col, r})) return true;
  return false;
}

bool TileMap::AnyBlockedInRow(int32_t row, int32_t col0, int32_t col1) const {
  for (int32_t c = col0; c <= col1; ++c)
    if (IsBlocked({c, row})) return true;
  return false;
}

bool TileMap::OverlapsBlocked(Vec2 center, Vec2 halfSize) const {
  // In cell units, y growing downward.
  const float cx = (center.x - origin_.x) / tileSize_, cy = (origin_.y - center.y) / tileSize_;
  const float hx = halfSize.x / tileSize_, hy = halfSize.y / tileSize_;
  // A box spanning 1 to 2 covers only cell 1: Floor(1.0001) is 1 and Ceil(1.9999) - 1 is 1, so a
  // neighbour it merely touches is not counted.
  const int32_t c0 = Floor(cx - hx + kEdge), c1 = Ceil(cx + hx - kEdge) - 1;
  const int32_t r0 = Floor(cy - hy + kEdge), r1 = Ceil(cy + hy - kEdge) - 1;
  for (int32_t r = r0; r <= r1; ++r)
    if (AnyBlockedInRow(r, c0, c1)) return true;
  return false;
}

// Tests every cell the leading edge enters, so a fast move cannot jump a thin wall. Cells that
// edge is already in are not tested, which lets a box that starts inside a block move out.
Vec2 TileMap::MoveBox(Vec2 center, Vec2 halfSize, Vec2 delta) const {
  float cx = (center.x - origin_.x) / tileSize_, cy = (origin_.y - center.y) / tileSize_;
  const float hx = halfSize.x / tileSize_, hy = halfSize.y / tileSize_;
  const float dx = delta.x / tileSize_, dy = -delta.y / tileSize_;

  // A NaN or infinite component leaves this axis where it was.
  if (dx != 0 && std::isfinite(dx)) {
    const int32_t r0 = Floor(cy - hy + kEdge), r1 = Ceil(cy + hy - kEdge) - 1;
    if (dx > 0) {
      const float edge = cx + hx;
      // From edge 2.3 with dx 2 the target is 4.3 and columns 3 and 4 are tested; if 4 is blocked,
      // the edge stops at 4.
      float target = edge + dx;
      // Cells the right edge enters on the way.
      for (int32_t c = Ceil(edge - kEdge); c <= Ceil(target - kEdge) - 1; ++c) {
        if (AnyBlockedInColumn(c, r0, r1)) {
          target = static_cast<float>(c);
          break;
        }
      }
      cx = target - hx;
    } else {
      const float edge = cx - hx;
      float target = edge + dx;
      // Mirror case: from 2.3 to 0.3 it tests columns 1 and 0, and a blocked 0 stops the edge at
      // 1, its right side.
      for (int32_t c = Floor(edge + kEdge) - 1; c >= Floor(target + kEdge); --c) {
        if (AnyBlockedInColumn(c, r0, r1)) {
          target = static_cast<float>(c + 1);
          break;
        }
      }
      cx = target + hx;
    }
  }
  if (dy != 0 && std::isfinite(dy)) {
    // Uses cx as the x pass left it; the old columns could miss a block now under the box.
    const int32_t c0 = Floor(cx - hx + kEdge), c1 = Ceil(cx + hx - kEdge) - 1;
    if (dy > 0) {  // downward in cell rows
      const float edge = cy + hy;
      float target = edge + dy;
      for (int32_t r = Ceil(edge - kEdge); r <= Ceil(target - kEdge) - 1; ++r) {
        if (AnyBlockedInRow(r, c0, c1)) {
          target = static_cast<float>(r);
          break;
        }
      }
      cy = target - hy;
    } else {
      const float edge = cy - hy;
      float target = edge + dy;
      for (int32_t r = Floor(edge + kEdge) - 1; r >= Floor(target + kEdge); --r) {
        if (AnyBlockedInRow(r, c0, c1)) {
          target = static_cast<float>(r + 1);
          break;
        }
      }
      cy = target + hy;
    }
  }
  return {origin_.x + cx * tileSize_, origin_.y - cy * tileSize_};
}

Vec2 TileMap::SlideBox(Vec2 center, Vec2 halfSize, Vec2 delta, float slip) const {
  const Vec2 to = MoveBox(center, halfSize, delta);
  const bool alongX = delta.y == 0 && delta.x != 0, alongY = delta.x == 0 && delta.y != 0;
  // Diagonal pushes get the plain move. Written as !(slip > 0) so that NaN is turned away too, and
  // an infinite slip would keep the search below from being bounded.
  if (!(alongX || alongY) || !(slip > 0) || !std::isfinite(slip)) return to;
  const float want = std::fabs(alongX ? delta.x : delta.y);
  // Travel lost to the wall; it also caps the sideways step further down.
  const float cut = want - std::fabs(alongX ? to.x - center.x : to.y - center.y);
  if (cut <= kEdge * tileSize_) return to;
  // A nudge past the wall, in the push's direction: is the way open from a place shifted across?
  const float ahead = std::min(cut, tileSize_ * 0.05f);
  const Vec2 forward =
      alongX ? Vec2{delta.x > 0 ? ahead : -ahead, 0} : Vec2{0, delta.y > 0 ? ahead : -ahead};
  const Vec2 across = alongX ? Vec2{0, 1} : Vec2{1, 0};
  const float step = tileSize_ / 64;
  // Nearest shifts are tried first. The extra half step keeps round-off from dropping the last
  // one: with tile size 1 and slip 0.25, d runs through 16 steps of 1/64.
  for (float d = step; d <= slip + step * 0.5f; d += step) {
    int32_t open = 0;
    float sign = 0;
    for (float s : {1.0f, -1.0f}) {
      const Vec2 shifted = to + across * (s * d);
      // The shifted place must be free and so must the one just ahead of it, otherwise the box
      // would still face the wall there.
      if (!OverlapsBlocked(shifted, halfSize) && !OverlapsBlocked(shifted + forward, halfSize)) {
        ++open;
        sign = s;
      }
    }
    // Moved by MoveBox so that walls on the way still stop it. With d 0.25 and cut 0.1 it shifts
    // 0.1, leaving the rest to later pushes.
    if (open == 1) return MoveBox(to, halfSize, across * (sign * std::min(d, cut)));
    if (open == 2) return to;  // squarely in front of a one-cell gap's middle: no side to pick
  }
  return to;
}

}  // namespace mk
