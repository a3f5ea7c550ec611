/*
 * Turns sprite names and caller-drawn images into textures of one renderer and caches them in a
 * single map. Get looks for an art file and falls back to the generator; both ways end in Make,
 * which uploads the surface, measures its opacity and sets blending and scaling. The map owns the
 * textures and kept pixels until Clear, which also raises the generation so that holders of old
 * pointers can notice.
 */
#include "engine/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/log.h"

namespace mk {
namespace {

struct Opacity {
  bool whole = false;   // no transparent pixel
  bool middle = false;  // none in the middle, a quarter in from each side
};

Opacity FindOpacity(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return {true, true};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return {};
  // The middle is the half-open range from a quarter to the width less that quarter: a width of 10
  // gives columns 2 to 7.
  const int x0 = rgba->w / 4, x1 = rgba->w - x0, y0 = rgba->h / 4, y1 = rgba->h - y0;
  // Under 4 pixels either way a quarter rounds to zero, so the middle is not judged apart; Make
  // still counts it opaque when the whole picture is.
  Opacity o{true, rgba->w >= 4 && rgba->h >= 4};
  // Stops at the first row by which both answers are already no.
  for (int y = 0; y < rgba->h && (o.whole || o.middle); ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    for (int x = 0; x < rgba->w; ++x)
      if (row[static_cast<size_t>(x) * 4 + 3] != 255) {
        o.whole = false;
        if (x >= x0 && x < x1 && y >= y0 && y < y1) o.middle = false;
      }
  }
  SDL_FreeSurface(rgba);
  return o;
}

}  // namespace

SDL_Surface* ImageToSurface(const Image& image) {
  if (image.empty()) return nullptr;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  const size_t row = static_cast<size_t>(image.width()) * 4;
  const uint8_t* src = image.bytes().data();
  auto* dst = static_cast<uint8_t*>(s->pixels);
  // Copied row by row because SDL may pad its rows, making the pitch larger than width times 4.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                src + static_cast<size_t>(y) * row, row);
  return s;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::filesystem::path artRoot, Log* log)
    : renderer_(renderer), artRoot_(std::move(artRoot)), log_(log) {}

SpriteTextures::~SpriteTextures() { Clear(); }

// Needs the renderer still alive, since destroying a renderer also frees its textures. References
// returned by Get and GetImage end here.
void SpriteTextures::Clear() {
  for (auto& [name, t] : textures_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
  }
  textures_.clear();
  ++generation_;
}

// The caller keeps ownership of the surface passed in and frees it afterwards; a null one gives an
// empty SpriteTexture.
SpriteTexture SpriteTextures::Make(SDL_Surface* surface, bool fromFile) {
  SpriteTexture t;
  if (!surface) return t;
  if (keepPixels_) {
    // The texture is made from the kept copy, so both hold the same pixels.
    t.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (t.pixels) surface = t.pixels;
  }
  t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  t.width = surface->w;
  t.height = surface->h;
  t.fromFile = fromFile;
  const Opacity opacity = FindOpacity(surface);
  t.opaque = opacity.whole;
  t.middleOpaque = opacity.whole || opacity.middle;
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
  } else if (log_) {
    log_->Warning("texture: " + std::string(SDL_GetError()));
  }
  return t;
}

SpriteTexture SpriteTextures::FromImage(const Image& image) {
  SDL_Surface* s = ImageToSurface(image);
  SpriteTexture t = Make(s, false);
  if (s) SDL_FreeSurface(s);
  return t;
}

const SpriteTexture& SpriteTextures::Get(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  SpriteTexture t;
  if (auto file = FindArtFile(name, artRoot_)) {
    SDL_Surface* s = IMG_Load(file->string().c_str());
    if (s) {
      t = Make(s, true);
      SDL_FreeSurface(s);
    } else if (log_) {
      log_->Warning("art file " + file->filename().string() + " unreadable: " + IMG_GetError());
    }
  }
  // Reached with no texture when there is no file, when it cannot be read, or when its upload
  // failed; the generator covers all three.
  if (!t.texture) {
    if (!generator_.Knows(name) && log_)
      log_->Warning("no picture for sprite \"" + std::string(name) + "\"");
    t = FromImage(generator_.Generate(name));
  }
  t.nineSliced = IsNineSliced(name);
  // Map nodes do not move, so the returned reference survives later additions.
  return textures_.emplace(std::string(name), t).first->second;
}

bool SpriteTextures::HasFile(std::string_view name) const {
  return FindArtFile(name, artRoot_).has_value();
}

// Keys share the map with sprite names, so a key must not equal one. Once a key is stored the
// image argument is ignored: a changed picture needs another key or a Clear.
const SpriteTexture& SpriteTextures::GetImage(std::string_view key, const Image& image) {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  return textures_.emplace(std::string(key), FromImage(image)).first->second;
}

}  // namespace mk
