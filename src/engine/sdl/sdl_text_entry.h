#pragma once
// The desktop's keyboard for text entries (the system's text input, which also brings up an input
// method for Hangul; Enter finishes, Escape gives up) and its opener of web addresses.
#include <string>

#include "engine/input/text_entry.h"
#include "engine/input/url_opener.h"

union SDL_Event;

namespace mk {

class Log;

class SdlTextEntry : public TextEntry {
 public:
  SdlTextEntry();
  // Feeds text and editing keys to an open entry; true when the event was taken (so it is not
  // also a game key: Escape while typing is not the back key).
  bool Handle(const SDL_Event& e);

 protected:
  void Show(const TextEntryRequest& request) override;
  void Hide() override;
};

class SdlUrlOpener : public UrlOpener {
 public:
  explicit SdlUrlOpener(Log* log) : log_(log) {}

 protected:
  bool Launch(const std::string& url) override;

 private:
  Log* log_;
};

}  // namespace mk
