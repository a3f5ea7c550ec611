#pragma once
// A grid of tiles in map units: a tile id and a blocked flag per cell, conversions between
// world points and cells, and the collision check that keeps a moving box out of blocked
// cells. Column 0 is on the left, row 0 at the top; rows run downward (toward -y), so with
// the default origin (0, 0) and tile size 1, cell (c, r) covers x in [c, c+1] and
// y in [-(r+1), -r], as the stage maps place their points.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace mk {

struct TileCoord {
  int32_t col = 0, row = 0;
  bool operator==(const TileCoord&) const = default;
};

class TileMap {
 public:
  TileMap() = default;
  // origin: the world point of the top-left corner of cell (0, 0).
  TileMap(int32_t width, int32_t height, float tileSize = 1, Vec2 origin = {});

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  float tileSize() const { return tileSize_; }
  Vec2 origin() const { return origin_; }

  bool InBounds(TileCoord c) const {
    return c.col >= 0 && c.row >= 0 && c.col < width_ && c.row < height_;
  }
  // -1 outside the map.
  int32_t TileId(TileCoord c) const;
  void SetTile(TileCoord c, int32_t id, bool blocked);
  // Cells outside the map count as blocked: nothing walks off the map.
  bool IsBlocked(TileCoord c) const;
  void SetBlocked(TileCoord c, bool blocked);

  TileCoord WorldToTile(Vec2 world) const;
  Vec2 TileCenter(TileCoord c) const;
  Rect TileRect(TileCoord c) const;

  // Whether a box (world centre and half size) overlaps a blocked cell; touching does not.
  bool OverlapsBlocked(Vec2 center, Vec2 halfSize) const;
  // Moves the box by delta, first along x, then along y; on each axis it stops flush against
  // the first blocked cell in its way (however long the move, nothing is skipped), so a box
  // pushed diagonally into a wall slides along it. Returns the new centre. A box that starts
  // inside a blocked cell may move out of it.
  Vec2 MoveBox(Vec2 center, Vec2 halfSize, Vec2 delta) const;
  // MoveBox, and round corners: a box pushed straight along one axis into the corner of a
  // blocked cell that it overlaps by at most `slip` across the push is turned aside, along the
  // wall toward the opening, by as much as the push was cut short. Pressed flat against a wall
  // or squarely against a pillar it stays put, as with MoveBox.
  Vec2 SlideBox(Vec2 center, Vec2 halfSize, Vec2 delta, float slip) const;

 private:
  size_t Index(TileCoord c) const {
    return static_cast<size_t>(c.row) * static_cast<size_t>(width_) + static_cast<size_t>(c.col);
  }
  bool AnyBlockedInColumn(int32_t col, int32_t row0, int32_t row1) const;
  bool AnyBlockedInRow(int32_t row, int32_t col0, int32_t col1) const;

  int32_t width_ = 0, height_ = 0;
  float tileSize_ = 1;
  Vec2 origin_;
  std::vector<int32_t> ids_;
  std::vector<uint8_t> blocked_;
};

// A tile map placed in a scene (what the renderer draws, what movement checks against).
class TileMapLayer : public Cloneable<TileMapLayer> {
 public:
  TileMap map;
  std::string tileset;  // sprite name family of the tiles
  // Beyond its edges the map is drawn on with its nearest edge tile, so a camera allowed past
  // the edge (CameraFollow::margin) shows more of the same border instead of nothing.
  bool extendEdges = false;
};

}  // namespace mk
