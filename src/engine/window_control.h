#pragma once
// The game's window as the options screen sees it: full screen or a window of a chosen size.
// The desktop front end sets one of its own; the engine's default, used headless and by tests,
// keeps the choices and changes no window.
#include <array>
#include <cstdint>

namespace mk {

struct WindowSize {
  int32_t width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};

class WindowControl {
 public:
  // The window sizes offered, smallest first.
  static constexpr std::array<WindowSize, 5> kSizes = {
      {{1024, 768}, {1280, 720}, {1440, 1080}, {1600, 900}, {1920, 1080}}};

  virtual ~WindowControl() = default;

  virtual bool fullscreen() const { return fullscreen_; }
  virtual void SetFullscreen(bool on) { fullscreen_ = on; }
  // The windowed size (kept while full screen).
  virtual WindowSize size() const { return size_; }
  virtual void SetSize(WindowSize size) { size_ = size; }

 private:
  bool fullscreen_ = false;
  WindowSize size_{1280, 720};
};

}  // namespace mk
