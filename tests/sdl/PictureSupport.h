#pragma once
// Screenshots read back as RGBA pixels, for the window's tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgba {
  int r, g, b, a;
};

// A loaded PNG, as RGBA bytes.
struct Picture {
  int w = 0, h = 0;
  std::vector<Uint8> px;
  Rgba At(int x, int y) const {
    const Uint8* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

Picture LoadPng(const std::string& file) {
  Picture pic;
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return pic;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return pic;
  pic.w = c->w, pic.h = c->h;
  pic.px.resize(size_t(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&pic.px[size_t(y) * c->w * 4], static_cast<Uint8*>(c->pixels) + y * c->pitch, size_t(c->w) * 4);
  SDL_FreeSurface(c);
  return pic;
}

}  // namespace
