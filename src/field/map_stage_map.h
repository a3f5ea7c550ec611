#pragma once
// A stage map as read from assets/maps/stage_<n>.map (format in docs/maps.md): the tile grid
// with a blocked flag per cell, the named trigger areas and the named points. One map unit is
// one tile; x grows to the right and y downward is negative: cell (col, row) covers x in
// [col, col + 1] and y in [-(row + 1), -row], so the map spans x in [0, width] and y in
// [-height, 0].
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/tile_map.h"
#include "engine/scene/math.h"
#include "field/map_triggers.h"

namespace mk {

// Tile kinds; the value is the tile id stored in the TileMap. Append only: the ids are the
// order of this list.
enum class TileKind : int32_t {
  Grass,
  Path,
  Dirt,
  Sand,
  Snow,
  Ice,
  Stone,
  Floor,
  Carpet,
  Ash,
  Brush,
  Flowers,
  Bridge,
  Planks,
  Shallows,
  Door,
  Water,
  Lava,
  Chasm,
  Wall,
  Tree,
  Rock,
  Roof,
  Fence,
  Crystal,
  Pillar,
  Grave,
  Count
};

std::string_view TileKindName(TileKind kind);
std::optional<TileKind> TileKindFromName(std::string_view name);
// The sprite of a tile kind in a tileset: "tile_<tileset>_<kind>".
std::string TileSpriteName(std::string_view tileset, TileKind kind);

// Start and arrival points keep this much room around them: a character whose footprint is
// at most 0.7 x 0.7 map units stands there without touching a blocked cell.
inline constexpr Vec2 kWalkFootprintHalf{0.35f, 0.35f};

struct MapLegendEntry {
  char symbol = 0;
  TileKind kind = TileKind::Grass;
  bool blocked = false;
};

// Patrol settings of a map object: offsets from its start position, the wait at each point,
// the time of each leg and the wrap mode (1 loop, 2 ping-pong, 0 stop at the first target).
struct MapPatrol {
  std::vector<Vec2> path;
  float waitingTime = 1;
  float movingTime = 1;
  int32_t wrapMode = 2;
};

// A tutorial arrow over a map object: shown while the tutorial is at `step`, bobbing by
// `offset`.
struct MapArrow {
  int32_t step = 0;
  Vec2 offset{0, 0.3f};
};

struct MapArea {
  std::string name;     // the trigger name, exactly as the dispatch reads it
  TriggerName trigger;  // its meaning
  Rect rect;            // in map units
  bool hidden = false;  // the object starts inactive
  std::optional<MapPatrol> patrol;
  std::optional<MapArrow> arrow;
  int32_t line = 0;  // where the file defines it

  Vec2 center() const { return rect.Center(); }
};

struct MapPoint {
  std::string name;
  Vec2 position;
  int32_t line = 0;
};

struct StageMap {
  std::string file;  // as named in messages
  int32_t stage = 0;
  int32_t width = 0, height = 0;
  std::string tileset;
  // The four corner start points (top right, bottom right, top left, bottom left) of the
  // stages that start in a corner; none elsewhere.
  std::array<std::optional<Vec2>, 4> corners;
  std::string boss;  // the stage boss object the start-up places or reveals; may be empty
  std::vector<MapLegendEntry> legend;
  TileMap tiles;  // tile id (TileKind) and blocked flag per cell
  std::vector<MapArea> areas;
  std::vector<MapPoint> points;

  TileKind KindAt(TileCoord c) const { return static_cast<TileKind>(tiles.TileId(c)); }
  Rect Bounds() const { return {0, -static_cast<float>(height), static_cast<float>(width), 0}; }
  // Whether a footprint of the given half size centred on p lies inside the map and touches
  // no blocked cell.
  bool IsWalkable(Vec2 p, Vec2 halfSize = kWalkFootprintHalf) const;

  const MapArea* FindArea(std::string_view name) const;
  std::vector<const MapArea*> AreasOf(TriggerKind kind) const;
  // The gate leading to stage `target`, if the map has one.
  const MapArea* GateTo(int32_t target) const;
};

// A map file that cannot be used: the message names the file and the line.
class MapError : public std::runtime_error {
 public:
  MapError(const std::string& file, int32_t line, const std::string& message);
  const std::string& file() const { return file_; }
  int32_t line() const { return line_; }  // 0 when the fault is the whole file's
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int32_t line_;
  std::string message_;
};

// Reads a map from its text; `fileName` is used in messages. Throws MapError.
StageMap ParseStageMap(std::string_view text, const std::string& fileName);
// Reads a map file; `displayName` (default: the path) is used in messages.
StageMap LoadStageMap(const std::filesystem::path& file, const std::string& displayName = {});

// <assetsDir>/maps/stage_<n>.map
std::filesystem::path StageMapPath(int32_t stage, const std::filesystem::path& assetsDir);
// The map of a stage from the content folder, checked to be that stage's map.
StageMap LoadStageMap(int32_t stage, const std::filesystem::path& assetsDir);
StageMap LoadStageMap(int32_t stage);

}  // namespace mk
