#include "engine/sdl/sdl_text_entry.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/log.h"

namespace mk {

SdlTextEntry::SdlTextEntry() {
  // SDL starts with text input on; the game's keys are plain keys until an entry opens.
  SDL_StopTextInput();
}

#ifdef __EMSCRIPTEN__
// In the browser the page shows a text field of its own, which brings up a phone's keyboard, and
// hands its text back (web/index.html).
void SdlTextEntry::Show(const TextEntryRequest& request) {
  EM_ASM(
      {
        if (Module.murkholdShowKeyboard) Module.murkholdShowKeyboard(UTF8ToString($0), $1);
      },
      request.prefill.c_str(), request.secure ? 1 : 0);
}
void SdlTextEntry::Hide() {
  EM_ASM({
    if (Module.murkholdHideKeyboard) Module.murkholdHideKeyboard();
  });
}
#else
void SdlTextEntry::Show(const TextEntryRequest&) { SDL_StartTextInput(); }
void SdlTextEntry::Hide() { SDL_StopTextInput(); }
#endif

bool SdlTextEntry::Handle(const SDL_Event& e) {
  if (!visible()) return false;
  switch (e.type) {
    case SDL_TEXTINPUT:
      Append(e.text.text);
      return true;
    // Text still being composed is taken but not appended; the finished characters arrive as
    // SDL_TEXTINPUT.
    case SDL_TEXTEDITING:
      return true;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          Finish();
          break;
        case SDLK_ESCAPE:
          Cancel();
          break;
        case SDLK_BACKSPACE:
          Backspace();
          break;
        default:
          break;
      }
      // Other keys are taken as well, so typing "w" does not also move the player.
      return true;
    case SDL_KEYUP:
      return true;
    default:
      return false;
  }
}

bool SdlUrlOpener::Launch(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  if (log_) log_->Warning("cannot open the address " + url + ": " + SDL_GetError());
  return false;
}

}  // namespace mk
