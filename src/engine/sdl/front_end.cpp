#include "engine/sdl/front_end.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/sdl/screenshot.h"
#include "engine/world.h"

namespace mk {
namespace {

constexpr int kMinWidth = 480, kMinHeight = 270;
constexpr double kLongestStep = 0.25;  // a stall is not caught up beyond this

uint32_t Subsystems(bool headless) {
  return headless ? SDL_INIT_VIDEO | SDL_INIT_EVENTS
                  : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
}

// Large blocks (pictures, sounds) get pages of their own, given back when they are freed. Left to
// itself the allocator raises that bar each time such a block goes, and the next ones (a picture
// scaled for a battle, the surfaces it was made in) are carved from the heap and stay there. The
// heap's free top is kept up to a few megabytes, not handed back and taken again every frame for
// what the GPU driver allocates per frame.
void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}

// Gives the memory the allocator holds free back to the system. A scene change frees a scene and
// what loading the next one took, scattered between what stays, where the allocator would keep it.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Whole milliseconds of sleep before a frame due in `seconds`, rounded up: a frame at most a
// millisecond late (its time carries over) rather than the loop turning idle.
int SleepMillis(double seconds) { return static_cast<int>(std::ceil(seconds * 1000 - 1e-6)); }

}  // namespace

namespace {

// The options screen's view of the window.
class Window : public WindowControl {
 public:
  explicit Window(SdlFrontEnd& front) : front_(front) {}
  bool fullscreen() const override { return front_.fullscreen(); }
  void SetFullscreen(bool on) override { front_.SetFullscreen(on); }
  WindowSize size() const override { return {front_.windowWidth(), front_.windowHeight()}; }
  void SetSize(WindowSize size) override { front_.SetWindowSize(size.width, size.height); }

 private:
  SdlFrontEnd& front_;
};

}  // namespace

SdlFrontEnd::SdlFrontEnd(Engine& engine, FrontEndOptions options)
    : engine_(engine),
      options_(std::move(options)),
      system_(Subsystems(options_.headless), options_.headless) {
  GiveLargeBlocksBack();
  World& world = engine_.world();
  Preferences& prefs = world.prefs();
  windowW_ = options_.width;
  windowH_ = options_.height;
  if (!options_.headless) {
    windowW_ = prefs.GetInt(kWidthKey, windowW_);
    windowH_ = prefs.GetInt(kHeightKey, windowH_);
    fullscreen_ = options_.fullscreen || prefs.GetBool(kFullscreenKey, false);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      windowW_ = std::min(windowW_, usable.w);
      windowH_ = std::min(windowH_, usable.h);
    }
  }
  windowW_ = std::clamp(windowW_, kMinWidth, 16384);
  windowH_ = std::clamp(windowH_, kMinHeight, 16384);

  // Drawn in software, the picture goes to the window as it is: through GL (often drawn in
  // software too, without a GPU) it would cost more than the drawing. The environment may say
  // otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The renderer may gather a frame's draws and send them at once, also when the environment
  // names the driver (SDL then turns that off unless asked): every pixel the drawer touches itself
  // is flushed first.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) flags = SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             windowW_, windowH_, flags);
  if (!window_) throw std::runtime_error("no window: " + SdlError());
  if (options_.headless) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) {
      world.log().Warning("no accelerated renderer (" + SdlError() + "); drawing in software");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (fullscreen_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw std::runtime_error("no renderer: " + SdlError());
  }
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  drawer_ = std::make_unique<SceneDrawer>(renderer_, &world.log(), options_.drawer);
  AudioOptions audio = options_.audio;
  if (!options_.sound) audio.enabled = false;
  audio_ = std::make_unique<SdlAudio>(&world.log(), audio);
  input_ = std::make_unique<SdlInput>(engine_);
  textEntry_ = std::make_unique<SdlTextEntry>();
  urlOpener_ = std::make_unique<SdlUrlOpener>(&world.log());
  engine_.SetRenderer(&counter_);
  engine_.SetAudio(audio_.get());
  if (!options_.headless) {
    engine_.SetTextEntry(textEntry_.get());
    engine_.SetUrlOpener(urlOpener_.get());
    windowControl_ = std::make_unique<Window>(*this);
    engine_.SetWindowControl(windowControl_.get());
  }
  lastTicks_ = SDL_GetPerformanceCounter();
}

SdlFrontEnd::~SdlFrontEnd() {
  StoreWindowPreferences();
  engine_.SetRenderer(nullptr);
  engine_.SetAudio(nullptr);
  engine_.SetTextEntry(nullptr);
  engine_.SetUrlOpener(nullptr);
  engine_.SetWindowControl(nullptr);
  input_.reset();
  audio_.reset();
  drawer_.reset();  // its textures belong to the renderer
  if (canvas_) SDL_DestroyTexture(canvas_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlFrontEnd::StoreWindowPreferences() {
  if (options_.headless) return;
  Preferences& prefs = engine_.world().prefs();
  prefs.SetInt(kWidthKey, windowW_);
  prefs.SetInt(kHeightKey, windowH_);
  prefs.SetBool(kFullscreenKey, fullscreen_);
  prefs.Flush();
}

ViewTransform SdlFrontEnd::view() const { return drawer_->ViewFor(engine_.scene()); }

Vec2 SdlFrontEnd::PixelsPerPoint() const {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return {1, 1};
  return {static_cast<float>(pw) / static_cast<float>(ww),
          static_cast<float>(ph) / static_cast<float>(wh)};
}

void SdlFrontEnd::SetFullscreen(bool on) {
  if (options_.headless || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    engine_.world().log().Warning("full screen: " + SdlError());
    return;
  }
  fullscreen_ = on;
  // Back in a window, at the size it had: not every video driver restores it by itself.
  if (!on) SDL_SetWindowSize(window_, windowW_, windowH_);
  redraw_ = true;
  StoreWindowPreferences();
}

void SdlFrontEnd::SetWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  windowW_ = width;
  windowH_ = height;
  if (!options_.headless && !fullscreen_) SDL_SetWindowSize(window_, width, height);
  redraw_ = true;
  StoreWindowPreferences();
}

void SdlFrontEnd::HandleEvent(const SDL_Event& e) {
  if (textEntry_->Handle(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      engine_.Quit();
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          engine_.Quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          input_->ReleaseAll();
          engine_.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) break;
          [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_.SetPaused(false);
          lastTicks_ = SDL_GetPerformanceCounter();  // the pause is not game time
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (!fullscreen_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
            windowW_ = e.window.data1;
            windowH_ = e.window.data2;
          }
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          redraw_ = true;
          break;
        default:
          break;
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;  // the kept picture is gone
      return;
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
        if (!e.key.repeat) SetFullscreen(!fullscreen_);
        return;
      }
      break;
    }
    default:
      break;
  }
  input_->Handle(e, view(), PixelsPerPoint());
}

bool SdlFrontEnd::Tick(double realSeconds) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (engine_.quitRequested()) return false;
  input_->Update();
  if (Scene* s = engine_.scene()) {
    const ViewTransform v = view();
    SceneDrawer::FitUiToWindow(*s, v.pixelWidth(), v.pixelHeight());
  }
  engine_.Step(std::min(realSeconds, kLongestStep));
  if (engine_.quitRequested()) return false;
  if (counter_.frames != drawnFrames_ || redraw_) Present();
  // Once a new scene has drawn for a moment (its pictures made, the last one's gone).
  constexpr int kSettleFrames = 30;
  if (Scene* s = engine_.scene()) {
    if (s->serial() != scene_) {
      scene_ = s->serial();
      framesInScene_ = 0;
    }
    if (framesInScene_ < kSettleFrames && ++framesInScene_ == kSettleFrames) ReturnFreeMemory();
  }
  if (engine_.paused()) {
    SDL_WaitEventTimeout(nullptr, 100);  // nothing moves: sleep until something happens
  } else if (const int ms = SleepMillis(engine_.secondsToNextFrame()); ms > 0) {
    // Until the next frame is due, or earlier for input. With vsync the present above has
    // already waited for the screen, and the next frame is due at once.
    SDL_WaitEventTimeout(nullptr, ms);
  }
  return true;
}

void SdlFrontEnd::Run() {
  lastTicks_ = SDL_GetPerformanceCounter();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - lastTicks_) / frequency;
    lastTicks_ = now;
    if (!Tick(dt)) break;
  }
  StoreWindowPreferences();
}

void SdlFrontEnd::Draw() {
  drawnFrames_ = counter_.frames;
  // The window's pixels may be gone (exposed, resized): all of it is drawn again.
  if (redraw_) drawer_->Invalidate();
  redraw_ = false;
  // Some window systems change the size without telling the renderer (full screen with no window
  // manager): its view would stay the old size in a corner of the new output.
  int w = 0, h = 0;
  SDL_Rect viewport{};
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderGetViewport(renderer_, &viewport);
  if (viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h)
    SDL_RenderSetViewport(renderer_, nullptr);
  // Drawn in software, the picture lies in the window's own pixels, which stay from one frame to
  // the next: the drawer dims them in place and repaints only what changed. Else it lies in a
  // texture kept between frames, repainted the same way and copied to the window.
  using Kept = FrontEndOptions::Kept;
  const bool inWindow = software_ && options_.kept == Kept::Auto;
  SDL_Surface* pixels = inWindow ? SDL_GetWindowSurface(window_) : nullptr;
  if (pixels && (pixels->w != w || pixels->h != h)) pixels = nullptr;  // not what it draws on
  drawer_->SetOutputPixels(pixels);
  SDL_Texture* canvas = !inWindow && options_.kept != Kept::None ? Canvas(w, h) : nullptr;
  if (canvas && SDL_SetRenderTarget(renderer_, canvas) != 0) {
    engine_.world().log().Warning("drawn whole every frame: no drawing into a texture (" +
                                  SdlError() + ")");
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = canvas = nullptr;
    canvasFailed_ = true;
  }
  drawer_->SetKeptOutput(canvas);
  if (Scene* s = engine_.scene()) {
    drawer_->Draw(*s);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawer_->Invalidate();
  }
  if (canvas) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas, nullptr, nullptr);
  }
}

SDL_Texture* SdlFrontEnd::Canvas(int w, int h) {
  if (canvasFailed_ || w <= 0 || h <= 0) return nullptr;
  int cw = 0, ch = 0;
  if (canvas_ && SDL_QueryTexture(canvas_, nullptr, nullptr, &cw, &ch) == 0 && cw == w && ch == h)
    return canvas_;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ =
      SDL_RenderTargetSupported(renderer_)
          ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
          : nullptr;
  if (!canvas_) {
    engine_.world().log().Warning("drawn whole every frame: no texture to keep the picture in (" +
                                  SdlError() + ")");
    canvasFailed_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  drawer_->Invalidate();  // a new texture may take the old one's address, not its pixels
  return canvas_;
}

void SdlFrontEnd::Present() {
  Draw();
  SDL_RenderPresent(renderer_);
}

Image SdlFrontEnd::Capture() {
  Draw();
  redraw_ = true;  // what was drawn was read, not shown
  return ReadRendererPixels(renderer_);
}

bool SdlFrontEnd::SaveScreenshot(const std::filesystem::path& file) {
  return SavePng(Capture(), file, &engine_.world().log());
}

void SdlFrontEnd::ShowError(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace mk
