#pragma once
// Screenshots read back as RGBA pixels, for the window's tests, and where a UI object lies in
// them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/UI.h"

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

struct PictureBox {
  int x0, y0, x1, y1;  // picture pixels, y down
};

// Where a UI object lies in the picture.
inline PictureBox BoxOf(const std::string& path) {
  engine::GameObject* go = engine::EventSystem::FindByPath(path);
  auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform) : nullptr;
  engine::Canvas* cv = rt ? engine::Canvas::Of(rt) : nullptr;
  EXPECT_TRUE(rt && cv) << path;
  if (!rt || !cv) return {0, 0, 0, 0};
  const auto c = rt->GetWorldCorners();
  const engine::Vector2 a = cv->WorldToScreen(c[0]), b = cv->WorldToScreen(c[2]);
  return {static_cast<int>(a.x), 1280 - static_cast<int>(b.y), static_cast<int>(b.x), 1280 - static_cast<int>(a.y)};
}

// Pixels inside the box that the test takes for the colour it looks for.
inline int Count(const Picture& pic, PictureBox b, const std::function<bool(Rgba)>& is) {
  int n = 0;
  for (int y = std::max(0, b.y0); y < std::min(pic.h, b.y1); ++y)
    for (int x = std::max(0, b.x0); x < std::min(pic.w, b.x1); ++x) n += is(pic.At(x, y));
  return n;
}
inline bool White(Rgba c) { return c.r > 230 && c.g > 230 && c.b > 230; }
inline bool Gold(Rgba c) { return c.r > 200 && c.g > 150 && c.b < 140; }

}  // namespace
