#pragma once
// Bringing SDL and its companion libraries (fonts, images) up and down. Each SdlSystem holds the
// subsystems it asked for until it goes away; SDL counts the requests, so several front ends,
// canvases and tests can share one process.
#include <cstdint>
#include <string>

namespace mk {

class SdlSystem {
 public:
  // subsystems: SDL_INIT_* flags. Throws std::runtime_error when SDL refuses them. Fonts (SDL_ttf)
  // and PNG loading (SDL_image) are always brought up. With headlessVideo, video starts with no
  // window system (the "dummy" driver, software rendering) unless it is already running: for
  // screenshots and headless runs.
  explicit SdlSystem(uint32_t subsystems, bool headlessVideo = false);
  ~SdlSystem();
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;

  uint32_t subsystems() const { return subsystems_; }

 private:
  uint32_t subsystems_ = 0;
  bool ttf_ = false;
  bool image_ = false;
};

// SDL's last error as a string.
std::string SdlError();

}  // namespace mk
