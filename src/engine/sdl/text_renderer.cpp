/*
 * Turns text requests into SDL textures and keeps them for reuse. Get looks a request up by a
 * string key; on a miss, RenderBlock breaks the text into lines and draws each visible piece
 * twice, a wide dark edge under the coloured fill, on one surface that Get uploads. Opened faces
 * stay in faces_ until the destructor, while textures in cache_ go when EndFrame finds them stale.
 * Wrapping and drawing both measure with Measure, so pieces land where the layout expected them.
 * The renderer and SDL_ttf must still be alive when the object is destroyed.
 */
#include "engine/sdl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/numeric.h"

namespace mk {
namespace {

constexpr SDL_Color kOutline{16, 12, 24, 230};

// Adding 0.5 rounds to the nearest step, so 0.5 gives 128; the clamp holds colours outside 0..1 at
// 0 or 255.
uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::clamp(FloatToInt32(v * 255.0f + 0.5f), 0, 255));
}

// Bold has no flag here because it is a separate font file, chosen in Font.
int StyleFlags(const TextRun& run) {
  int f = TTF_STYLE_NORMAL;
  if (run.italic) f |= TTF_STYLE_ITALIC;
  if (run.underline) f |= TTF_STYLE_UNDERLINE;
  if (run.strike) f |= TTF_STYLE_STRIKETHROUGH;
  return f;
}

// The error_code overload makes an unreadable path count as missing instead of throwing.
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

TextRenderer::Fonts TextRenderer::DefaultFonts() {
  // A font shipped with the content wins over the system's.
  const std::filesystem::path dirs[] = {AssetsDir() / "fonts", "/usr/share/fonts/truetype/nanum"};
  // Each face is searched for on its own, so regular and bold may come from different directories;
  // one that is found nowhere stays empty.
  Fonts f;
  for (const auto& d : dirs) {
    if (f.regular.empty() && Exists(d / "NanumGothic.ttf")) f.regular = d / "NanumGothic.ttf";
    if (f.bold.empty() && Exists(d / "NanumGothicBold.ttf")) f.bold = d / "NanumGothicBold.ttf";
  }
  return f;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, Fonts fonts, Log* log)
    : renderer_(renderer), fonts_(std::move(fonts)), log_(log) {
  // Regular is checked first, so bold falls back to a path that is already verified or empty.
  // Without a regular face available() is false, even if a bold one exists.
  if (!fonts_.regular.empty() && !Exists(fonts_.regular)) fonts_.regular.clear();
  if (fonts_.bold.empty() || !Exists(fonts_.bold)) fonts_.bold = fonts_.regular;
}

TextRenderer::~TextRenderer() {
  Clear();
  for (auto& [key, font] : faces_)
    if (font) TTF_CloseFont(font);
}

// Pointers handed out by Get dangle after this. Entries whose rendering failed hold no texture,
// hence the test.
void TextRenderer::Clear() {
  for (auto& [key, e] : cache_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  cache_.clear();
}

// A sixteenth of the size, rounded to nearest and at least 1: size 32 gives 40 / 16 = 2, size 8
// gives 1.
int TextRenderer::OutlineFor(int pixelSize) { return std::max(1, (pixelSize + 8) / 16); }

TTF_Font* TextRenderer::Font(bool bold, int pixelSize, int outline) {
  // The outline is a setting of the font handle, so fill and edge need separate handles and the
  // thickness is part of the key.
  const auto key = std::make_tuple(bold, pixelSize, outline);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (available()) {
    f = TTF_OpenFont((bold ? fonts_.bold : fonts_.regular).string().c_str(), pixelSize);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (!f && log_) log_->Warning("font: " + std::string(TTF_GetError()));
  }
  // A failed open is stored as nullptr too, so the file is not tried again and the warning appears
  // once per key.
  faces_[key] = f;
  return f;
}

float TextRenderer::Measure(std::string_view text, const TextRun& run, int pixelSize) {
  // Widths are taken without an outline; RenderBlock adds the margin for it once around the whole
  // block.
  TTF_Font* f = Font(run.bold, pixelSize, 0);
  if (!f || text.empty()) return 0;
  TTF_SetFontStyle(f, StyleFlags(run));
  int w = 0, h = 0;
  TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
  // Handles are shared through faces_, so the style is put back for the next user.
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  return static_cast<float>(w);
}

// The pieces in the result refer to runs by index, so the caller has to keep the filled vector
// together with the lines.
std::vector<TextLine> TextRenderer::Layout(const TextRequest& request, std::vector<TextRun>& runs) {
  if (request.markup) {
    runs = ParseMarkup(request.text, request.color);
  } else {
    runs.clear();
    TextRun r;
    r.text = request.text;
    r.color = request.color;
    runs.push_back(std::move(r));
  }
  const int px = request.pixelSize;
  return WrapText(runs, static_cast<float>(request.wrapPixels), request.maxLines,
                  [&](std::string_view t, const TextRun& run) { return Measure(t, run, px); });
}

// The caller frees the returned surface. The result is nullptr if the regular face does not open,
// the surface cannot be made or no line has any width.
SDL_Surface* TextRenderer::RenderBlock(const TextRequest& request, int& lineCount) {
  TTF_Font* base = Font(false, request.pixelSize, 0);
  if (!base) return nullptr;
  std::vector<TextRun> runs;
  const std::vector<TextLine> lines = Layout(request, runs);
  lineCount = static_cast<int>(lines.size());
  float widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  if (widest <= 0) return nullptr;

  const int o = OutlineFor(request.pixelSize);
  const int skip = TTF_FontLineSkip(base);
  // The outline needs o pixels on both sides: a widest line of 100.3 at size 32 gives 101 + 2 * 2
  // = 105.
  const int w = FloatToInt32(std::ceil(widest)) + 2 * o;
  const int h = skip * static_cast<int>(lines.size()) + 2 * o;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return nullptr;
  // Blending mixes in the target's colour even where its alpha is 0, so the clear background
  // carries the outline colour to keep soft edges from picking up another tint.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, kOutline.r, kOutline.g, kOutline.b, 0));

  for (size_t li = 0; li < lines.size(); ++li) {
    const TextLine& line = lines[li];
    float x = 0;
    if (request.align == TextAlign::Center) x = (widest - line.width) * 0.5f;
    if (request.align == TextAlign::Right) x = widest - line.width;
    const int y = skip * static_cast<int>(li);
    for (const TextPiece& piece : line.pieces) {
      const TextRun& run = runs[piece.run];
      const float advance = Measure(piece.text, run, request.pixelSize);
      TTF_Font* fill = Font(run.bold, request.pixelSize, 0);
      TTF_Font* edge = Font(run.bold, request.pixelSize, o);
      const int px = FloatToInt32(std::floor(x));
      // Blank pieces are not drawn but still move x by their advance.
      const bool blank = piece.text.find_first_not_of(" \t") == std::string::npos;
      if (fill && edge && !blank) {
        const int style = StyleFlags(run);
        TTF_SetFontStyle(fill, style);
        TTF_SetFontStyle(edge, style);
        const SDL_Color c{Channel(run.color.r), Channel(run.color.g), Channel(run.color.b), 255};
        SDL_Surface* outline = TTF_RenderUTF8_Blended(edge, piece.text.c_str(), kOutline);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(fill, piece.text.c_str(), c);
        // The run's alpha is applied to both layers here, which is why the fill colour above is
        // opaque.
        const uint8_t alpha = Channel(run.color.a);
        if (outline) {
          SDL_SetSurfaceAlphaMod(outline, alpha);
          SDL_Rect at{px, y, 0, 0};
          SDL_BlitSurface(outline, nullptr, block, &at);
          SDL_FreeSurface(outline);
        }
        if (glyphs) {
          SDL_SetSurfaceAlphaMod(glyphs, alpha);
          // The edge image extends o pixels beyond the glyphs on each side, so the fill is shifted
          // by o to sit in its middle.
          SDL_Rect at{px + o, y + o, 0, 0};
          SDL_BlitSurface(glyphs, nullptr, block, &at);
          SDL_FreeSurface(glyphs);
        }
        TTF_SetFontStyle(fill, TTF_STYLE_NORMAL);
        TTF_SetFontStyle(edge, TTF_STYLE_NORMAL);
      }
      x += advance;
    }
  }
  return block;
}

// The pointer stays valid until EndFrame or Clear drops the entry; std::map does not move entries
// when others are added.
const TextTexture* TextRenderer::Get(const TextRequest& request) {
  if (request.text.empty() || request.pixelSize <= 0) return nullptr;
  if (!available()) {
    if (!warned_ && log_) log_->Warning("no font found: labels are not drawn");
    warned_ = true;
    return nullptr;
  }
  // The separator keeps text and size apart: without it "A1" at size 2 and "A" at size 12 would
  // begin alike.
  std::string key = request.text;
  key += '\x1f';
  key += std::to_string(request.pixelSize) + ',' + request.color.ToHex() + ',' +
         std::to_string(request.wrapPixels) + ',' + std::to_string(request.maxLines) + ',' +
         std::to_string(static_cast<int>(request.align)) + (request.markup ? ",m" : ",p");
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (SDL_Surface* s = RenderBlock(request, e.tex.lines)) {
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.tex.width = s->w;
    e.tex.height = s->h;
    if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
  }
  // Failures are cached as well, with a null texture, so a request that cannot be drawn is not
  // rendered again on each call.
  auto& stored = cache_.emplace(std::move(key), e).first->second;
  return stored.tex.texture ? &stored.tex : nullptr;
}

void TextRenderer::EndFrame(int keepFrames) {
  ++frame_;
  // Below 64 entries nothing is freed, however old.
  if (cache_.size() < 64) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // With keepFrames 120, an entry last used in frame 10 goes when the counter reaches 131.
    if (it->second.lastUsed + static_cast<uint64_t>(keepFrames) < frame_) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mk
