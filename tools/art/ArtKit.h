#pragma once
// The drawing kit of the art generator: shapes as signed distance functions (so every edge is
// anti-aliased the same way at any size), an RGBA picture that paints them and writes PNG,
// and the look the board's pieces share (shadow, dark rim, shaded body, highlight), so that
// every picture of the game is drawn in one style.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace art {

inline constexpr float kPi = 3.14159265358979f;

struct Px {
  float r = 0, g = 0, b = 0, a = 0;
};
inline Px Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline Px Mix(Px x, Px y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Px Shade(Px c, float k) { return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a}; }

struct V2 {
  float x, y;
};
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }

// Distance (in units of half the picture) to a shape's edge: negative inside.
using Sdf = std::function<float(V2)>;
// The colour of a shape at a point (same units).
using Paint = std::function<Px(V2)>;

inline Sdf Circle(V2 c, float r) {
  return [=](V2 p) { return Len(p - c) - r; };
}
inline Sdf RoundBox(V2 c, V2 half, float radius) {
  return [=](V2 p) {
    V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    V2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}
// Any simple polygon (convex or not), by its corners in order.
inline Sdf Polygon(std::vector<V2> v, float rounding = 0) {
  return [=](V2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      V2 e = v[j] - v[i], w = p - v[i];
      float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      V2 b{w.x - e.x * t, w.y - e.y * t};
      d = std::min(d, Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d) - rounding;
  };
}
inline std::vector<V2> Regular(int n, float r, float startDeg, V2 c = {0, 0}) {
  std::vector<V2> v;
  for (int i = 0; i < n; ++i) {
    float a = (startDeg + 360.0f * i / n) * kPi / 180;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}
inline std::vector<V2> Star(int points, float outer, float inner, V2 c = {0, 0}) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (90 + 180.0f * i / points) * kPi / 180;
    float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}
inline Sdf Offset(Sdf s, float by) {
  return [=](V2 p) { return s(p) - by; };
}
inline Sdf Shift(Sdf s, V2 by) {
  return [=](V2 p) { return s({p.x - by.x, p.y - by.y}); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
inline Sdf Rotate90(Sdf s) {
  return [=](V2 p) { return s({p.y, -p.x}); };
}

class Image {
 public:
  Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Paints a shape over what is there. softness widens the edge (shadows).
  void Draw(const Sdf& shape, const Paint& paint, float softness = 1) {
    const float unitPx = std::min(w_, h_) / 2.0f;  // pixels per unit
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Pixel centre in units, y up, the origin in the middle.
        V2 p{(x + 0.5f - w_ / 2.0f) / unitPx, (h_ / 2.0f - y - 0.5f) / unitPx};
        float d = shape(p) * unitPx / softness;
        float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Px c = paint(p);
        Over(px_[size_t(y) * w_ + x], c, c.a * cover);
      }
  }
  void Draw(const Sdf& shape, Px colour, float softness = 1) {
    Draw(shape, [=](V2) { return colour; }, softness);
  }
  // One pixel painted over what is there (y down from the top).
  void Blend(int x, int y, Px c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
    Over(px_[size_t(y) * w_ + x], c, c.a);
  }

  bool Save(const std::string& file) const {
    std::vector<unsigned char> bytes(size_t(w_) * h_ * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Px& p = px_[i];
      bytes[i * 4 + 0] = Byte(p.r);
      bytes[i * 4 + 1] = Byte(p.g);
      bytes[i * 4 + 2] = Byte(p.b);
      bytes[i * 4 + 3] = Byte(p.a);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  static unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
  // Straight-alpha "over".
  static void Over(Px& dst, Px src, float a) {
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
  }
  int w_, h_;
  std::vector<Px> px_;
};

inline constexpr int kPiece = 80;               // pixels across a board picture
inline constexpr int kPiecePixelsPerUnit = 40;  // so a board picture spans a 2-unit board cell

// Colour n (file index n, colour n + 1 in the game) and its shape.
inline const Px kColours[6] = {
    Rgb(0.90f, 0.20f, 0.22f),  // red
    Rgb(1.00f, 0.56f, 0.10f),  // orange
    Rgb(0.98f, 0.84f, 0.12f),  // yellow
    Rgb(0.25f, 0.75f, 0.26f),  // green
    Rgb(0.20f, 0.50f, 0.95f),  // blue
    Rgb(0.63f, 0.30f, 0.86f),  // purple
};

inline Sdf PieceShape(int colour) {
  switch (colour) {
    case 0: return Circle({0, 0}, 0.78f);
    case 1: return RoundBox({0, 0}, {0.72f, 0.72f}, 0.2f);
    case 2: return Polygon(Star(5, 0.9f, 0.45f, {0, -0.04f}), 0.06f);
    case 3: return Polygon(Regular(3, 0.86f, 90, {0, -0.14f}), 0.1f);
    case 4: return Polygon(Regular(4, 0.86f, 90), 0.08f);
    default: return Polygon(Regular(6, 0.8f, 0), 0.06f);
  }
}

// Shadow, dark rim, shaded body and a highlight: the look every piece shares.
inline void DrawBody(Image& img, const Sdf& shape, const Paint& body, Px rim) {
  img.Draw(Shift(shape, {0.03f, -0.06f}), Rgb(0, 0, 0, 0.35f), 4);
  img.Draw(Offset(shape, 0.05f), rim);
  img.Draw(shape, body);
  Sdf gloss = Intersect(Offset(shape, -0.1f), Circle({-0.28f, 0.5f}, 0.5f));
  img.Draw(gloss, [](V2 p) { return Rgb(1, 1, 1, std::clamp(0.15f + 0.35f * (p.y - 0.1f), 0.0f, 0.45f)); });
}

inline Paint Gradient(Px base) {
  return [=](V2 p) {
    float t = std::clamp((p.y + 1) / 2, 0.0f, 1.0f);
    Px c = Mix(Shade(base, 0.72f), Mix(base, Rgb(1, 1, 1), 0.25f), t);
    return c;
  };
}

inline void DrawPiece(Image& img, int colour) {
  Px base = kColours[colour];
  DrawBody(img, PieceShape(colour), Gradient(base), Shade(base, 0.42f));
}

// Writes the picture as ROOT/REL.png and names it on standard output; false when it fails.
inline bool WritePicture(const std::string& root, const std::string& rel, const Image& img) {
  const std::string file = root + "/" + rel + ".png";
  if (!img.Save(file)) {
    std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), SDL_GetError());
    return false;
  }
  std::printf("%s\n", file.c_str());
  return true;
}

}  // namespace art
