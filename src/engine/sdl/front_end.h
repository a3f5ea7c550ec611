#pragma once
// The desktop program's shell around an Engine: a resizable window (F11 or Alt+Enter for full
// screen; its size is remembered in the stored preferences), an SDL renderer, the sound backend,
// input, and the main loop that steps the engine at its fixed 60 Hz and draws each new frame. Focus
// lost pauses the engine and focus regained resumes it; closing the window quits it, so the game
// saves as it does on a phone.
//
// Headless (no window shown): the dummy video driver and the software renderer, for scripted runs
// that take screenshots.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/art/image.h"
#include "engine/scene/renderer.h"
#include "engine/sdl/scene_drawer.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_system.h"
#include "engine/sdl/sdl_text_entry.h"
#include "engine/window_control.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace mk {

class Engine;

struct FrontEndOptions {
  std::string title = "Murkhold";
  int width = 1280, height = 720;  // before a size is stored
  bool headless = false;
  bool fullscreen = false;  // at start, over the stored choice
  bool sound = true;
  bool vsync = true;
  // Where the picture stays from one frame to the next, so that a frame repaints only what
  // changed: the window's own pixels when it is drawn in software, else a texture of its size
  // copied to the window. Texture: that texture whatever the renderer; None: drawn whole.
  enum class Kept { Auto, Texture, None };
  Kept kept = Kept::Auto;
  DrawerOptions drawer;
  AudioOptions audio;
};

class SdlFrontEnd {
 public:
  // Stored preference keys of the window.
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";
  static constexpr const char* kFullscreenKey = "WindowFullscreen";

  // Sets itself as the engine's renderer and audio backend (and gives them back when it goes); the
  // engine and its World must outlive it. Throws std::runtime_error when no window or renderer can
  // be made.
  explicit SdlFrontEnd(Engine& engine, FrontEndOptions options = {});
  ~SdlFrontEnd();
  // A message box for an error that ends the game (nothing when no display can show it).
  static void ShowError(const std::string& title, const std::string& message);
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Runs until the engine is asked to quit (the window closed, or the game quits).
  void Run();
  // One turn of the loop: events, `realSeconds` of engine time, and a draw when a frame ran. False
  // once the engine is quitting.
  bool Tick(double realSeconds);
  // Handles one event (exposed for tests, which push their own).
  void HandleEvent(const SDL_Event& e);

  // Draws the current scene and shows it.
  void Present();
  // Draws the current scene and returns its pixels (nothing is shown).
  Image Capture();
  bool SaveScreenshot(const std::filesystem::path& file);

  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // The windowed size, taken at once when in a window, else on leaving full screen.
  void SetWindowSize(int width, int height);
  // The windowed size (kept while full screen).
  int windowWidth() const { return windowW_; }
  int windowHeight() const { return windowH_; }
  // Writes the window's size and mode to the stored preferences.
  void StoreWindowPreferences();

  Engine& engine() { return engine_; }
  SceneDrawer& drawer() { return *drawer_; }
  SdlAudio& audio() { return *audio_; }
  SdlInput& input() { return *input_; }
  SDL_Window* window() const { return window_; }
  bool software() const { return software_; }
  ViewTransform view() const;

 private:
  // Counts the engine's frames; the drawing happens once per turn of the loop.
  class FrameCounter : public Renderer {
   public:
    void Render(Scene&) override { ++frames; }
    uint64_t frames = 0;
  };
  void Draw();
  // The texture the picture is kept in, of the output's size; nullptr: none.
  SDL_Texture* Canvas(int w, int h);
  Vec2 PixelsPerPoint() const;

  Engine& engine_;
  FrontEndOptions options_;
  SdlSystem system_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  bool canvasFailed_ = false;  // said once: the window is drawn whole
  std::unique_ptr<SceneDrawer> drawer_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlTextEntry> textEntry_;
  std::unique_ptr<SdlUrlOpener> urlOpener_;
  std::unique_ptr<WindowControl> windowControl_;
  FrameCounter counter_;
  uint64_t drawnFrames_ = 0;
  uint64_t scene_ = 0;  // the serial of the scene drawn, and for how many turns of the loop
  int framesInScene_ = 0;
  bool redraw_ = true;
  bool software_ = false;  // the renderer draws into the window's pixels
  bool fullscreen_ = false;
  int windowW_ = 0, windowH_ = 0;
  uint64_t lastTicks_ = 0;
};

}  // namespace mk
