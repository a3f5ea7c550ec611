#pragma once
// Label text as textures: SDL_ttf with the Nanum Gothic faces (Hangul and Latin), colour markup by
// runs, wrapping (text_layout.h), alignment of the lines, and a dark outline that keeps the text
// readable over any picture. A texture is kept for as long as it is drawn and found again by
// everything that shapes it (text, size, colour, width, alignment, lines).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/scene/math.h"
#include "engine/sdl/text_layout.h"
#include "engine/ui/widgets.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace mk {

class Log;

struct TextRequest {
  std::string text;
  int pixelSize = 32;
  Color color;         // the colour outside markup codes (alpha is applied when drawing)
  int wrapPixels = 0;  // 0: one line per line feed
  int maxLines = 0;
  TextAlign align = TextAlign::Left;
  bool markup = true;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels, outline included
  int lines = 0;
};

class TextRenderer {
 public:
  // The regular and bold faces; missing files leave text undrawn (logged once).
  struct Fonts {
    std::filesystem::path regular, bold;
  };
  static Fonts DefaultFonts();

  TextRenderer(SDL_Renderer* renderer, Fonts fonts, Log* log = nullptr);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool available() const { return !fonts_.regular.empty(); }
  // nullptr for empty text or no font.
  const TextTexture* Get(const TextRequest& request);
  // The lines the request breaks into (what Get draws), for measuring and tests.
  std::vector<TextLine> Layout(const TextRequest& request, std::vector<TextRun>& runs);
  // Outline thickness in pixels for a size.
  static int OutlineFor(int pixelSize);

  // Frees textures that were not asked for in the last `frames` calls of EndFrame.
  void EndFrame(int keepFrames = 120);
  size_t cached() const { return cache_.size(); }
  void Clear();

 private:
  struct Entry {
    TextTexture tex;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(bool bold, int pixelSize, int outline);
  float Measure(std::string_view text, const TextRun& run, int pixelSize);
  SDL_Surface* RenderBlock(const TextRequest& request, int& lines);

  SDL_Renderer* renderer_;
  Fonts fonts_;
  Log* log_;
  bool warned_ = false;
  std::map<std::tuple<bool, int, int>, TTF_Font*> faces_;
  std::map<std::string, Entry, std::less<>> cache_;
  uint64_t frame_ = 0;
};

}  // namespace mk
