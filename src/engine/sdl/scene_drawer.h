#pragma once
// Draws a scene with an SDL renderer: the field (tile map layers, then the sprites of objects
// outside the UI, through the camera) under the UI (every widget of the UI roots in draw order, in
// the letterboxed design frame). Draw does not present; the caller does (or reads the pixels first,
// for a screenshot).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/math.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/sdl/text_renderer.h"
#include "engine/sdl/view.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Point;
struct SDL_Surface;
struct SDL_Vertex;

namespace mk {

class Camera;
class Joystick;
class Label;
class Log;
class Picture;
class Scene;
class SceneObject;
class Sprite;
class TileMapLayer;
class UiRoot;
class Widget;

struct DrawerOptions {
  std::filesystem::path artRoot;  // empty: <assets>/art
  TextRenderer::Fonts fonts;      // empty: the default faces
  Color background{0.055f, 0.047f, 0.078f, 1};
  // Pixels of a sprite picture per map unit, for field sprites that give no size.
  float pixelsPerUnit = 16;
  // Square pictures stretched out of square (frames, buttons, panel backgrounds) keep their
  // borders: nine pieces, corners unstretched.
  bool sliceFrames = true;
  // With the software renderer, pictures drawn at another size are scaled once and kept at that
  // size (nine-sliced frames whole), so each draw is a plain copy. Off: scaled at every draw.
  bool prescale = true;
  // What an opaque picture drawn later covers entirely is not drawn.
  bool skipHidden = true;
  // The sprite name of a tile id in a tileset (the field knows its tile kinds); empty: the default,
  // "tile_<tileset>_<id>".
  std::function<std::string(const std::string& tileset, int32_t id)> tileSprite;
};

struct DrawStats {
  int tiles = 0, sprites = 0, labels = 0, pictures = 0, joysticks = 0;
  int scaledMade = 0;      // pictures scaled to a new size in this draw
  int64_t repainted = 0;   // output pixels drawn again (the rest kept what the last draw left)
  int hidden = 0;          // draws skipped: an opaque picture drawn later covers them
  int64_t keptPixels = 0;  // of the pictures kept scaled, after this draw
};

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, Log* log, DrawerOptions options = {});
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  void Draw(Scene& scene);
  // The view of the renderer's current output for `scene` (its UI root's design frame).
  ViewTransform ViewFor(Scene* scene) const;
  // Tells the scene's UI roots how much of their frame a window of this size shows (anchors).
  // Looks for the roots only when the size, the scene or its roots have changed since the last fit.
  static void FitUiToWindow(Scene& scene, int pixelWidth, int pixelHeight);
  const ViewTransform& lastView() const { return view_; }
  const DrawStats& lastStats() const { return stats_; }

  SpriteTextures& sprites() { return sprites_; }
  TextRenderer& text() { return text_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The software renderer's output, when the drawer may change its pixels itself (a dim) and
  // they stay from one draw to the next: then a draw repaints only where it differs from the last.
  void SetOutputPixels(SDL_Surface* output) { output_ = output; }
  // The output keeps its pixels from one draw to the next (a texture the caller shows and keeps):
  // a draw repaints only where it differs from the last. `output` names it; nullptr: it does not.
  // When it is the renderer's target and most of the picture changed, the draw is painted
  // straight onto the window instead (no copy of it through the texture while everything moves);
  // paintedOnWindow() tells, and the texture is painted whole again once the picture rests.
  void SetKeptOutput(const void* output) { keptOutput_ = output; }
  bool paintedOnWindow() const { return paintedOnWindow_; }
  // Someone else drew on the output, or it may have lost its pixels: the next draw repaints all.
  void Invalidate();

  // The default sprite name of a tile: "tile_<tileset>_<id>".
  static std::string DefaultTileSprite(const std::string& tileset, int32_t id);

 private:
  struct Placement {
    Vec2 centre;       // design frame
    Vec2 size;         // design units, scale applied
    Vec2 scale{1, 1};  // the object's scale in the design frame (text grows with it)
    float rotation = 0;
    bool flipX = false, flipY = false;
  };

  // A picture kept at the size it is drawn at.
  struct ScaledPicture {
    SDL_Texture* texture = nullptr;
    uint64_t usedInDraw = 0;
    int w = 0, h = 0;
    // Of a picture larger than the output, only the part it shows is kept: that part's place in
    // the whole picture (w x h is its size).
    int cx = 0, cy = 0;
    // An opaque inner rect (a frame's fill), copied without blending; sw 0: none.
    int sx = 0, sy = 0, sw = 0, sh = 0;
  };

  // hidden: the UI covers it all; the camera only follows.
  void DrawField(Scene& scene, Camera& camera, const std::vector<Widget*>& widgets, bool hidden);
  // An opaque picture over the whole output: nothing drawn before it shows.
  bool CoversOutput(Widget& w);
  // A tile's pictures: one, four variants spread over the map, or four frames of water.
  struct TileLook {
    std::array<const SpriteTexture*, 4> pictures{};
    int count = 1;
    bool animated = false;
  };
  const TileLook& Look(const std::string& tileset, int32_t id);
  void DrawTiles(const TileMapLayer& layer, const Camera& camera, double seconds);
  void DrawWidget(Widget& w, const Placement& at);
  void DrawSprite(const Sprite& s, const Placement& at, Color tint, float alpha);
  void DrawPicture(const Picture& p, const Placement& at, Color tint, float alpha);
  void DrawLabel(const Label& l, const Placement& at, float alpha);
  void DrawJoystick(const Joystick& j, const Placement& at, float alpha);
  void DrawTexture(const SpriteTexture& t, const Placement& at, Color tint, float alpha, float fill,
                   int fillDirection);
  bool SetClipFor(const Widget& w);
  // A see-through colour over `where` of the output, blended in place when it is drawn: false
  // when it cannot be.
  bool DimInPlace(const SDL_Rect& where, SDL_Color colour);
  struct DimTables;
  const DimTables* DimTablesFor(SDL_Color colour);
  void BlendDim(const SDL_Rect& where, SDL_Color colour);
  Placement UiPlacement(const Widget& w);
  Placement FieldPlacement(const Widget& w, const Camera& camera);
  Vec2 NativeSize(const Widget& w);
  // The nine pieces of a frame stretched to pixel edges (x0, y0)-(x1, y1); false when the picture
  // is drawn whole.
  struct Piece {
    int sx, sy, sw, sh;  // picture pixels
    float x, y, w, h;    // output pixels
  };
  bool Slices(const SpriteTexture& t, float x0, float y0, float x1, float y1,
              std::array<Piece, 9>& pieces) const;
  // `t` (whole, or nine-sliced) scaled to w x h and mirrored by `flip` once, kept while
  // it is drawn; nullptr when there is nothing to scale or it cannot be (the caller draws `t`).
  // `at`: where it is drawn, when only the part the output shows may be kept.
  const ScaledPicture* Scaled(const SpriteTexture& t, int w, int h, bool sliced, int flip,
                              const SDL_Point* at = nullptr);
  // `part` of `picture` (RGBA32) scaled to w x h and mirrored by `flip`, scaled alone.
  static SDL_Surface* ScalePart(SDL_Surface* picture, int w, int h, int flip, const SDL_Rect& part);
  // A w x h picture of one colour and alpha, kept while it is drawn; nullptr when a fill does as
  // well.
  SDL_Texture* KeptFill(int w, int h, SDL_Color colour);
  // Copies a kept picture to whole-pixel `x`, `y`; splitOpaque: it is blended at full alpha, so
  // its opaque middle is copied without blending.
  void CopyKept(const ScaledPicture& p, int x, int y, bool splitOpaque);
  // all: every picture not used in this draw goes.
  void DropUnusedScaled(bool all);
  // How long a kept picture no longer drawn stays, and how long ago a move counts as moving.
  static constexpr uint64_t kKeepDraws = 120;
  // What a draw puts on the output, recorded, then drawn where it differs from the last draw's.
  struct Retained;
  void Paint();

  SDL_Renderer* renderer_;
  Log* log_;
  DrawerOptions options_;
  SpriteTextures sprites_;
  TextRenderer text_;
  ViewTransform view_;
  DrawStats stats_;
  std::map<std::pair<std::string, int32_t>, TileLook> tileLooks_;
  const Widget* clipOwner_ = nullptr;
  struct ScaledKey {
    SDL_Texture* source;
    int w, h;
    bool sliced;
    int flip;                            // for a fill (no source): its colour and alpha
    int cx = 0, cy = 0, cw = 0, ch = 0;  // the part kept; cw 0: all of it
    auto operator<=>(const ScaledKey&) const = default;
  };
  bool prescale_ = false;      // the options allow it and the renderer draws in software
  uint32_t outputFormat_ = 0;  // the output's channel order, with alpha: kept pictures'
  SDL_Surface* output_ = nullptr;
  const void* keptOutput_ = nullptr;
  bool paintedOnWindow_ = false;
  // What a dim of one colour makes of the output's pixels, two channels at a time (the blitter
  // may carry between the two it works on together): lanes 0 and 2, lanes 1 and 3.
  struct DimTables {
    int64_t key = -1;  // the colour and output format they are for
    std::vector<uint32_t> even, odd;
    std::vector<uint32_t> lanes;  // 4 x 256, one table per channel, when the channels keep apart
  };
  std::unique_ptr<Retained> retained_;
  std::vector<DimTables> dims_;  // a few colours: a scene may have more than one dim
  uint64_t draws_ = 0;
  uint64_t drawnScene_ = 0;  // its serial
  // The camera the last draw found, and for which scene and state of the cameras.
  Camera* camera_ = nullptr;
  uint64_t cameraScene_ = 0, cameraChanges_ = ~uint64_t{0};
  uint64_t spriteGeneration_ = 0;
  int64_t scaledPixels_ = 0;
  std::map<ScaledKey, ScaledPicture> scaled_;
  // Keeps `out` (freed here) as the picture of `key`; end() when it cannot be made a texture.
  std::map<ScaledKey, ScaledPicture>::iterator Keep(const ScaledKey& key, const SpriteTexture& t,
                                                    SDL_Surface* out);
  // When a picture larger than the output was last kept in part: one that moves is kept whole.
  std::map<ScaledKey, uint64_t> croppedInDraw_;
  // The root ViewFor found, and for which scene and state of the roots.
  mutable const Scene* viewScene_ = nullptr;
  mutable uint64_t viewChanges_ = ~uint64_t{0};
  mutable const UiRoot* viewRoot_ = nullptr;
};

}  // namespace mk
