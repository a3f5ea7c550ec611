/*
 * Draws scenes into a plain memory surface with SDL's software renderer and turns the pixels into
 * PNG files. The canvas builds surface, renderer and drawer in that order, each resting on the one
 * before, and releases them in reverse. A screenshot runs through Draw, ReadPixels and SavePng,
 * with the canvas kept in the World between calls.
 */
#include "engine/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/log.h"
#include "engine/scene/engine.h"
#include "engine/sdl/sprite_textures.h"
#include "engine/world.h"

namespace mk {

OffscreenCanvas::OffscreenCanvas(int width, int height, Log* log, DrawerOptions options)
    : system_(0), width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) throw std::runtime_error("offscreen surface: " + SdlError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // A constructor that throws gets no destructor call, so the surface is freed by hand here.
    SDL_FreeSurface(surface_);
    throw std::runtime_error("software renderer: " + SdlError());
  }
  drawer_ = std::make_unique<SceneDrawer>(renderer_, log, std::move(options));
  drawer_->SetOutputPixels(surface_);
}

OffscreenCanvas::~OffscreenCanvas() {
  drawer_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenCanvas::Draw(Scene& scene) { drawer_->Draw(scene); }

Image OffscreenCanvas::ReadPixels() const { return ReadRendererPixels(renderer_); }

Image ReadRendererPixels(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {};
  Image img(w, h);
  // The pitch is four bytes per pixel with no row padding: 1920 pixels make 7680 bytes.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.bytes().data(), w * 4) !=
      0)
    return {};
  return img;
}

bool SavePng(const Image& image, const std::filesystem::path& file, Log* log) {
  SDL_Surface* s = ImageToSurface(image);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok && log) log->Warning("screenshot " + file.string() + ": " + IMG_GetError());
  // Freed on success and failure alike, after the error text has been read.
  SDL_FreeSurface(s);
  return ok;
}

bool SaveScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  Scene* scene = engine.scene();
  if (!scene || width <= 0 || height <= 0) return false;
  World& world = engine.world();
  OffscreenCanvas* canvas = world.Find<OffscreenCanvas>();
  // Another size needs a new canvas. The options are copied only at that point, so later changes
  // to them do not reach a kept canvas.
  if (!canvas || canvas->width() != width || canvas->height() != height) {
    const DrawerOptions* settings = world.Find<DrawerOptions>();
    canvas = &world.Emplace<OffscreenCanvas>(width, height, &world.log(),
                                             settings ? *settings : DrawerOptions{});
  }
  canvas->Draw(*scene);
  return SavePng(canvas->ReadPixels(), file, &world.log());
}

}  // namespace mk
