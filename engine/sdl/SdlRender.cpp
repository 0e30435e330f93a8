#include "engine/sdl/SdlRender.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <tuple>
#include <cctype>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/sdl/RichText.h"

namespace engine::sdl {
namespace {

// Text textures not drawn for this many frames are dropped; a changing counter would
// otherwise keep one texture per value it ever showed.
constexpr uint64_t kTextKeepFrames = 120;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Pixel coordinates as int, kept in a range where the cast is defined whatever the data.
int ToInt(float v) { return static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f)); }

bool Finite(const DrawCommand& c) {
  for (float f : {c.position.x, c.position.y, c.size.x, c.size.y, c.scale.x, c.scale.y, c.rotation, c.pivot.x,
                  c.pivot.y, c.clip.x, c.clip.y, c.clip.width, c.clip.height})
    if (!std::isfinite(f)) return false;
  return true;
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// A point of the command's rectangle, in 0..1 of its width and height (v up), to world units.
Vector2 RectToWorld(const DrawCommand& c, Vector2 size, float u, float v) {
  float lx = (u - c.pivot.x) * size.x * c.scale.x;
  float ly = (v - c.pivot.y) * size.y * c.scale.y;
  float rad = c.rotation * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {c.position.x + lx * cs - ly * sn, c.position.y + lx * sn + ly * cs};
}

Vector2 CommandSize(const DrawCommand& c) {
  if ((c.size.x == 0 || c.size.y == 0) && c.sprite) return c.sprite->sizeInUnits();
  return c.size;
}

// The parts of the unit square a filled image shows, as a triangle fan around fan[0]
// (radial) or a quad (linear). Points are in 0..1 of the rectangle, v up.
std::vector<Vector2> FillPolygon(const DrawCommand& c) {
  float amount = Mathf::Clamp01(c.fillAmount);
  std::vector<Vector2> pts;
  if (c.fillMethod == FillMethod::Horizontal || c.fillMethod == FillMethod::Vertical) {
    float lo = 0, hi = amount;
    if (c.fillOrigin == 1) lo = 1 - amount, hi = 1;
    if (c.fillMethod == FillMethod::Horizontal)
      pts = {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
    else
      pts = {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
    return pts;
  }
  Vector2 centre;
  float start = 0, range = 0;  // degrees; the sweep goes clockwise (down) from start
  int o = std::clamp(c.fillOrigin, 0, 3);
  if (c.fillMethod == FillMethod::Radial360) {
    static const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    centre = {0.5f, 0.5f};
    start = starts[o];
    range = 360;
  } else if (c.fillMethod == FillMethod::Radial180) {
    static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // bottom, left, top, right
    static const float normals[4] = {90, 0, -90, 180};
    centre = centres[o];
    start = normals[o] + 90;
    range = 180;
  } else {
    static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
    static const float bisectors[4] = {45, -45, -135, 135};
    centre = centres[o];
    start = bisectors[o] + 45;
    range = 90;
  }
  float sweep = amount * range;
  if (sweep <= 0) return pts;
  float dir = c.fillClockwise ? -1.0f : 1.0f;
  if (!c.fillClockwise) start -= range;  // counter-clockwise starts at the other end
  // Angles along the sweep where the boundary bends (the square's corners), plus both ends.
  std::vector<float> steps{0, sweep};
  const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vector2 k : corners) {
    Vector2 d = k - centre;
    if (d.magnitude() < 1e-5f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    float t = (a - start) * dir;
    t = std::fmod(t, 360.0f);
    if (t < 0) t += 360;
    if (t > 0 && t < sweep) steps.push_back(t);
  }
  std::sort(steps.begin(), steps.end());
  pts.push_back(centre);
  for (float t : steps) {
    float a = (start + dir * t) * Mathf::Deg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    float best = 1e9f;
    auto consider = [&](float tt) {
      if (tt > 1e-6f && tt < best) best = tt;
    };
    if (dx > 1e-6f) consider((1 - centre.x) / dx);
    if (dx < -1e-6f) consider(-centre.x / dx);
    if (dy > 1e-6f) consider((1 - centre.y) / dy);
    if (dy < -1e-6f) consider(-centre.y / dy);
    if (best > 1e8f) best = 0;
    pts.push_back({centre.x + dx * best, centre.y + dy * best});
  }
  return pts;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [file, tex] : textures_)
    if (tex) SDL_DestroyTexture(tex);
  for (auto& [key, e] : texts_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

namespace {
std::string& FontFolder() {
  static std::string folder = MATCH3_FONT_DIR;
  return folder;
}
}  // namespace

void SdlRenderBackend::SetFontFolder(const std::string& folder) { FontFolder() = folder; }

std::string SdlRenderBackend::FontFile(const std::string& fontName) {
  std::string n = Lower(fontName);
  const char* face = "DejaVuSans.ttf";
  if (n.find("mono") != std::string::npos)
    face = n.find("bold") != std::string::npos ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf";
  else if (n.find("bold") != std::string::npos)
    face = "DejaVuSans-Bold.ttf";
  return FontFolder() + "/" + face;
}

SdlRenderBackend::View SdlRenderBackend::ViewFor(int depth) const {
  for (auto& [d, v] : views_)
    if (d == depth) return v;
  View v;
  v.ppu = height_ / 12.8f;
  return v;
}

SDL_Texture* SdlRenderBackend::Texture(const std::string& file) {
  auto it = textures_.find(file);
  if (it != textures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* loaded = file.empty() ? nullptr : IMG_Load(file.c_str())) {
    // ARGB is what window surfaces use: the software renderer then blends without converting.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb) {
      tex = SDL_CreateTextureFromSurface(renderer_, argb);
      SDL_FreeSurface(argb);
    }
  }
  if (!tex)
    Log::Warning("Missing texture: " + file);
  else
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  textures_.emplace(file, tex);
  return tex;
}

TTF_Font* SdlRenderBackend::Font(const std::string& file, int px) {
  auto key = std::make_pair(file, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), px);
  if (!font) {
    // One line per file, whatever the sizes asked for.
    bool logged = std::any_of(fonts_.begin(), fonts_.end(), [&](auto& e) { return e.first.first == file; });
    if (!logged) Log::Warning("Missing font: " + file);
  }
  fonts_.emplace(key, font);
  return font;
}

void SdlRenderBackend::ApplyClip(const DrawCommand& c, const View& v) {
  if (!c.clipped) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return;
  }
  int x = ToInt(std::floor((c.clip.x - v.cx) * v.ppu + width_ / 2.0f));
  int y = ToInt(std::floor(height_ / 2.0f - (c.clip.y + c.clip.height - v.cy) * v.ppu));
  int w = ToInt(std::ceil(c.clip.width * v.ppu));
  int h = ToInt(std::ceil(c.clip.height * v.ppu));
  if (clipOn_ && x == clipX_ && y == clipY_ && w == clipW_ && h == clipH_) return;
  SDL_Rect r{x, y, std::max(w, 0), std::max(h, 0)};
  SDL_RenderSetClipRect(renderer_, &r);
  clipOn_ = true;
  clipX_ = x, clipY_ = y, clipW_ = w, clipH_ = h;
}

void SdlRenderBackend::Present(const std::vector<DrawCommand>& commands) {
  ++frame_;
  drawn_ = 0;
  drewFrame_ = true;
  views_.clear();
  Color background = Color::black();
  bool first = true;
  for (Camera* cam : Camera::allCameras()) {
    if (first) background = cam->backgroundColor;
    first = false;
    bool known = std::any_of(views_.begin(), views_.end(), [&](auto& e) { return e.first == cam->depth; });
    if (known) continue;
    Vector3 p = cam->transform->position();
    float half = cam->orthographicSize > 1e-6f ? cam->orthographicSize : 1e-6f;
    views_.push_back({cam->depth, View{p.x, p.y, height_ / (2 * half)}});
  }
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  textScale_ = std::clamp(std::min(sx, sy), 0.25f, 4.0f);
  // Letterbox bars stay black; the game area takes the first camera's background.
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b), 255);
  SDL_RenderFillRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  for (const DrawCommand& c : commands) {
    // Nothing to see, or geometry gone wrong upstream (a zero scale divided by): skipped
    // rather than handed to SDL.
    if (!(c.color.a > 0.0f) || !Finite(c)) continue;
    const View v = ViewFor(c.cameraDepth);
    if (c.material && c.material->shader == kSoftMaskShader)
      DrawSoftMasked(c, v);
    else
      DrawOne(c, v);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  EvictTexts();
}

void SdlRenderBackend::DrawOne(const DrawCommand& c, const View& v) {
  ApplyClip(c, v);
  if (c.kind == DrawCommand::Kind::Text)
    DrawText(c, v);
  else
    DrawQuad(c, v);
}

// The edge fade of a scrolled list: full strength between "_yMin" and "_yMax" (fractions of the
// screen's height from its top), fading to nothing over "_yRangeTop" above and "_yRangeBottom"
// below, drawn as the whole graphic cut into strips of falling alpha.
void SdlRenderBackend::DrawSoftMasked(const DrawCommand& c, const View& v) {
  const Material& m = *c.material;
  // A fraction of the screen's height from the top, as a world height.
  auto world = [&](float fromTop) { return v.cy + (height_ / 2.0f - fromTop * height_) / v.ppu; };
  const Rect full = c.clipped ? c.clip : Rect{-1e6f, -1e6f, 2e6f, 2e6f};
  auto part = [&](float fromTop0, float fromTop1, float alpha) {
    const float top = world(fromTop0), bottom = world(fromTop1);
    DrawCommand d = c;
    const float y0 = std::max(bottom, full.y), y1 = std::min(top, full.y + full.height);
    if (y1 <= y0 || alpha <= 0) return;
    d.clipped = true;
    d.clip = {full.x, y0, full.width, y1 - y0};
    d.color.a *= alpha;
    DrawOne(d, v);
  };
  const float yMin = m.GetFloat("_yMin"), yMax = m.GetFloat("_yMax");
  const float rangeTop = m.GetFloat("_yRangeTop"), rangeBottom = m.GetFloat("_yRangeBottom");
  part(yMin, yMax, 1);
  constexpr float kStrip = 6;  // pixels
  for (const auto& [from, range, down] : {std::tuple{yMin, rangeTop, false}, std::tuple{yMax, rangeBottom, true}}) {
    const int strips = std::max(1, static_cast<int>(std::ceil(range * height_ / kStrip)));
    if (range <= 0) continue;
    for (int k = 0; k < strips; ++k) {
      const float a = (k + 0.5f) / strips;  // 0 at the band's inner edge, 1 at its outer one
      const float s0 = down ? from + range * k / strips : from - range * (k + 1) / strips;
      const float s1 = down ? from + range * (k + 1) / strips : from - range * k / strips;
      part(s0, s1, 1 - a);
    }
  }
}

void SdlRenderBackend::DrawQuad(const DrawCommand& c, const View& v) {
  SDL_Texture* tex = nullptr;
  if (c.kind == DrawCommand::Kind::Sprite && c.sprite) {
    tex = Texture(c.sprite->textureFile);
    if (!tex) {
      DrawPlaceholder(c, v);
      return;
    }
  }
  if (c.filled || c.rotation != 0 || !tex) {
    DrawFilled(c, v, tex);
    return;
  }
  // The common case, a plain sprite: one blit (the software renderer's fastest path).
  Vector2 size = CommandSize(c);
  float w = std::fabs(size.x * c.scale.x) * v.ppu, h = std::fabs(size.y * c.scale.y) * v.ppu;
  if (w <= 0 || h <= 0) return;
  bool fx = c.flipX != (c.scale.x < 0), fy = c.flipY != (c.scale.y < 0);
  float px = (c.position.x - v.cx) * v.ppu + width_ / 2.0f;
  float py = height_ / 2.0f - (c.position.y - v.cy) * v.ppu;
  float pivX = fx ? 1 - c.pivot.x : c.pivot.x;
  float pivY = fy ? 1 - c.pivot.y : c.pivot.y;
  SDL_FRect dst{px - pivX * w, py - (1 - pivY) * h, w, h};
  int tw = c.sprite->textureWidth, th = c.sprite->textureHeight;
  if (tw <= 0 || th <= 0) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const Rect& r = c.sprite->rect;
  SDL_Rect src{0, 0, tw, th};
  if (r.width > 0 && r.height > 0)
    src = {ToInt(r.x), ToInt(th - r.y - r.height), ToInt(r.width), ToInt(r.height)};
  SDL_SetTextureColorMod(tex, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
  SDL_SetTextureAlphaMod(tex, Byte(c.color.a));
  int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  ++drawn_;
}

void SdlRenderBackend::DrawFilled(const DrawCommand& c, const View& v, SDL_Texture* tex) {
  std::vector<Vector2> poly;
  bool fan = false;
  if (c.filled) {
    poly = FillPolygon(c);
    fan = c.fillMethod != FillMethod::Horizontal && c.fillMethod != FillMethod::Vertical;
  } else {
    poly = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  }
  if (poly.size() < 3) return;
  Vector2 size = CommandSize(c);
  int tw = 1, th = 1;
  Rect r{0, 0, 1, 1};
  if (tex) {
    tw = c.sprite->textureWidth, th = c.sprite->textureHeight;
    if (tw <= 0 || th <= 0) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    r = c.sprite->rect;
    if (r.width <= 0 || r.height <= 0) r = {0, 0, float(tw), float(th)};
  }
  SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
  std::vector<SDL_Vertex> verts;
  verts.reserve(poly.size());
  // A flip mirrors the picture about its pivot, as a negative scale does (and as the blit
  // path draws it).
  DrawCommand m = c;
  if (c.flipX) m.scale.x = -m.scale.x;
  if (c.flipY) m.scale.y = -m.scale.y;
  for (Vector2 p : poly) {
    Vector2 w = RectToWorld(m, size, p.x, p.y);
    float tu = p.x, tv = p.y;
    SDL_Vertex vx;
    vx.position = {(w.x - v.cx) * v.ppu + width_ / 2.0f, height_ / 2.0f - (w.y - v.cy) * v.ppu};
    vx.color = col;
    vx.tex_coord = {(r.x + tu * r.width) / tw, 1 - (r.y + tv * r.height) / th};
    verts.push_back(vx);
  }
  std::vector<int> idx;
  if (fan) {
    for (size_t i = 1; i + 1 < verts.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  } else {
    idx = {0, 1, 2, 0, 2, 3};
  }
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
  ++drawn_;
}

void SdlRenderBackend::DrawPlaceholder(const DrawCommand& c, const View& v) {
#ifdef NDEBUG
  (void)c;
  (void)v;
#else
  // Debug builds show a missing picture as a magenta square, so it is noticed.
  DrawCommand p = c;
  p.kind = DrawCommand::Kind::Rect;
  p.size = CommandSize(c);
  if (p.size.x == 0 || p.size.y == 0) p.size = {0.5f, 0.5f};
  p.sprite = nullptr;
  p.filled = false;
  p.color = {1, 0, 1, 0.8f};
  DrawFilled(p, v, nullptr);
#endif
}

void SdlRenderBackend::DrawText(const DrawCommand& c, const View& v) {
  if (c.text.empty()) return;
  // The font size is in the text's own units, like its rectangle; the scale takes both to
  // world units. Glyphs are made at the window's real pixel size, so a large or HiDPI window
  // shows sharp text.
  const float k = textScale_;
  float pxf = c.fontSize * std::fabs(c.scale.y) * v.ppu * k;
  if (!(pxf >= 1)) return;
  int px = ToInt(std::min(std::round(pxf), 1024.0f));
  std::string file = FontFile(c.font);
  float boxW = std::fabs(c.size.x * c.scale.x) * v.ppu, boxH = std::fabs(c.size.y * c.scale.y) * v.ppu;
  int wrap = boxW >= 1 ? ToInt(std::min(boxW * k, 65536.0f)) : 0;
  int col = static_cast<int>(c.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(c.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const bool rich = HasRichTextTags(c.text);

  std::string key = file;
  key += '\x1f';
  key += std::to_string(px) + '\x1f' + std::to_string(wrap) + '\x1f' + std::to_string(col) + '\x1f';
  if (rich) {
    // Marked-up spans keep their own colours, so the text's colour is part of the picture.
    for (float f : {c.color.r, c.color.g, c.color.b}) key += std::to_string(Byte(f)) + ',';
  }
  key += c.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextEntry e;
    SDL_Surface* s = nullptr;
    if (rich) {
      s = RenderRich(c, file, px, col);
    } else if (TTF_Font* font = Font(file, px)) {
      TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
      TTF_SetFontWrappedAlign(font, col == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                    : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
      s = TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), SDL_Color{255, 255, 255, 255},
                                         static_cast<Uint32>(wrap));
    }
    if (s) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.w = s->w, e.h = s->h;
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    it = texts_.emplace(key, e).first;
  }
  TextEntry& e = it->second;
  e.lastUsed = frame_;
  if (!e.texture) return;

  // The box's top-left corner (unrotated), then the text inside it by the alignment.
  float w = e.w / k, h = e.h / k;
  float px0 = (c.position.x - v.cx) * v.ppu + width_ / 2.0f;
  float py0 = height_ / 2.0f - (c.position.y - v.cy) * v.ppu;
  float left = px0 - c.pivot.x * boxW, top = py0 - (1 - c.pivot.y) * boxH;
  float x = col == 0 ? left : col == 1 ? left + (boxW - w) / 2 : left + boxW - w;
  float y = row == 0 ? top : row == 1 ? top + (boxH - h) / 2 : top + boxH - h;
  SDL_FRect dst{x, y, w, h};
  SDL_FPoint centre{px0 - dst.x, py0 - dst.y};
  if (rich)
    SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  else
    SDL_SetTextureColorMod(e.texture, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
  SDL_SetTextureAlphaMod(e.texture, Byte(c.color.a));
  SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, -c.rotation, &centre, SDL_FLIP_NONE);
  ++drawn_;
}

SDL_Surface* SdlRenderBackend::RenderRich(const DrawCommand& c, const std::string& file, int px, int col) {
  struct Piece {
    SDL_Surface* s;
    int ascent;
  };
  struct Line {
    std::vector<Piece> pieces;
    int w = 0, ascent = 0, height = 0;
  };
  const float sizeScale = c.fontSize > 0 ? float(px) / float(c.fontSize) : 1.0f;
  std::vector<Line> lines;
  for (const auto& spans : ParseRichText(c.text)) {
    Line line;
    for (const TextSpan& span : spans) {
      int spanPx = span.size > 0 ? std::max(1, static_cast<int>(std::lround(span.size * sizeScale))) : px;
      std::string face = span.bold ? FontFile(c.font + " bold") : file;
      TTF_Font* font = Font(face, std::min(spanPx, 1024));
      if (!font) continue;
      line.ascent = std::max(line.ascent, TTF_FontAscent(font));
      line.height = std::max(line.height, TTF_FontLineSkip(font));
      if (span.text.empty()) continue;
      Color col3 = span.coloured ? span.color : Color{c.color.r, c.color.g, c.color.b, 1};
      TTF_SetFontStyle(font, span.italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, span.text.c_str(),
                                              SDL_Color{Byte(col3.r), Byte(col3.g), Byte(col3.b), Byte(col3.a)});
      TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
      if (!s) continue;
      line.pieces.push_back({s, TTF_FontAscent(font)});
      line.w += s->w;
    }
    lines.push_back(std::move(line));
  }
  int w = 0, h = 0;
  for (auto& l : lines) w = std::max(w, l.w), h += l.height;
  SDL_Surface* out = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
  int y = 0;
  for (auto& l : lines) {
    int x = col == 0 ? 0 : col == 1 ? (w - l.w) / 2 : w - l.w;
    for (auto& p : l.pieces) {
      if (out) {
        SDL_Rect at{x, y + l.ascent - p.ascent, p.s->w, p.s->h};
        SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);  // spans never overlap: copy as they are
        SDL_BlitSurface(p.s, nullptr, out, &at);
      }
      x += p.s->w;
      SDL_FreeSurface(p.s);
    }
    y += l.height;
  }
  return out;
}

void SdlRenderBackend::EvictTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
