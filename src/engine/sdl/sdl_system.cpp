#include "engine/sdl/sdl_system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>

namespace mk {
namespace {

// SDL_image keeps no count of its own; IMG_Quit would pull PNG support from under a second user, so
// users are counted here.
int imageUsers = 0;

}  // namespace

std::string SdlError() {
  const char* e = SDL_GetError();
  return e ? e : "";
}

SdlSystem::SdlSystem(uint32_t subsystems, bool headlessVideo) {
  if (headlessVideo && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The dummy driver's window surface is a plain buffer; "accelerating" it through a software
    // renderer only adds a copy (three times slower here).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Touches arrive as touches; the mouse events SDL would make up from them double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(subsystems) != 0)
    throw std::runtime_error("SDL could not start: " + SdlError());
  subsystems_ = subsystems;
  if (TTF_Init() != 0) {
    SDL_QuitSubSystem(subsystems_);
    throw std::runtime_error("SDL_ttf could not start: " + std::string(TTF_GetError()));
  }
  ttf_ = true;
  if (imageUsers++ == 0) IMG_Init(IMG_INIT_PNG);
  image_ = true;
}

SdlSystem::~SdlSystem() {
  if (image_ && --imageUsers == 0) IMG_Quit();
  if (ttf_) TTF_Quit();
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

}  // namespace mk
