#pragma once
// Sprite pictures as textures of one SDL renderer, by sprite name: a PNG in the art folder
// (<art>/<name>.png) wins, otherwise the procedural generator draws the name. Textures are made on
// first use and kept; every one scales nearest-neighbour, so pixel art stays sharp.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/art/image.h"
#include "engine/art/sprite_generator.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace mk {

class Log;

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  bool fromFile = false;      // an art file, not the generator
  bool opaque = false;        // no transparent pixel: drawn without blending when not faded
  // No transparent pixel in the middle piece of a nine-sliced frame (a quarter in from each side).
  bool middleOpaque = false;
  bool nineSliced = false;  // a panel frame or button: its border is never stretched
  // A copy of the pixels (RGBA32), kept when the textures are asked to keep them: the software
  // renderer scales from it once instead of at every draw.
  SDL_Surface* pixels = nullptr;
};

class SpriteTextures {
 public:
  // artRoot: the folder of PNG overrides (usually <assets>/art); it need not exist.
  SpriteTextures(SDL_Renderer* renderer, std::filesystem::path artRoot, Log* log = nullptr);
  // Keep a copy of the pixels of every texture made from now on (SpriteTexture::pixels).
  void KeepPixels(bool keep) { keepPixels_ = keep; }
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // Never fails: an unknown name gives the generator's placeholder (logged once).
  const SpriteTexture& Get(std::string_view name);
  // An art file exists for the name / the generator draws the name.
  bool HasFile(std::string_view name) const;
  bool Generates(std::string_view name) const { return generator_.Knows(name); }
  // A texture of a picture drawn by the caller (the joystick's rings), cached under `key`.
  const SpriteTexture& GetImage(std::string_view key, const Image& image);
  size_t size() const { return textures_.size(); }
  void Clear();
  // Changes when Clear lets every texture go: whoever keeps texture pointers drops them.
  uint64_t generation() const { return generation_; }

 private:
  SpriteTexture Make(SDL_Surface* surface, bool fromFile);
  SpriteTexture FromImage(const Image& image);

  SDL_Renderer* renderer_;
  std::filesystem::path artRoot_;
  Log* log_;
  bool keepPixels_ = false;
  uint64_t generation_ = 0;
  SpriteGenerator generator_;
  std::map<std::string, SpriteTexture, std::less<>> textures_;
};

// An SDL surface (RGBA32) holding a copy of `image`; the caller frees it.
SDL_Surface* ImageToSurface(const Image& image);

}  // namespace mk
