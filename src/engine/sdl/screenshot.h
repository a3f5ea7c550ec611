#pragma once
// Pictures of the current frame without a window: a software renderer that draws into a plain
// surface, read back before anything is presented and stored as PNG. The script runner's
// "screenshot FILE" and the tests use it; it works with no display and no GPU.
#include <filesystem>
#include <memory>

#include "engine/art/image.h"
#include "engine/sdl/scene_drawer.h"
#include "engine/sdl/sdl_system.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace mk {

class Engine;
class Log;
class Scene;

class OffscreenCanvas {
 public:
  OffscreenCanvas(int width, int height, Log* log = nullptr, DrawerOptions options = {});
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  SceneDrawer& drawer() { return *drawer_; }

  void Draw(Scene& scene);
  // The pixels of the last Draw.
  Image ReadPixels() const;

 private:
  SdlSystem system_;
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
};

// The renderer's current target, read back (call it before SDL_RenderPresent).
Image ReadRendererPixels(SDL_Renderer* renderer);
// Stores an RGBA picture as PNG; false (and logged) when the file cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& file, Log* log = nullptr);

// Draws the engine's current scene at width x height and stores it as PNG. The canvas is kept in
// the engine's World for the next call of the same size; it draws with the DrawerOptions the World
// holds, when the program installed some (world.Emplace<DrawerOptions>(...)), so screenshots name
// tiles as the window does. False when there is no scene or the file cannot be written.
bool SaveScreenshot(Engine& engine, const std::filesystem::path& file, int width = 1920,
                    int height = 1080);

}  // namespace mk
