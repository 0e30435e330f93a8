// The pictures of the screens around the levels: the start screen, the level map (its
// backdrop, level cells, chests and tab bar), the leaderboard, the daily calendar, the offers
// and the tutorial hand. Drawn with the kit the board's pieces are drawn with, so the menus
// share their shadow, rim and gloss; lettering is DejaVu Sans Bold with a dark outline.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/ArtKit.h"

namespace {

using namespace art;

// ---- placing shapes and pictures inside a bigger picture

// A shape drawn at `c` with `k` times its size.
Sdf Placed(const Sdf& s, V2 c, float k) {
  // The point is taken into the shape's own space and the distance is scaled back by k, so rims
  // and soft edges keep their width in the big picture. With k = 0.22 a distance of 0.5 in the
  // shape counts as 0.11. The lambda keeps its own copy of s, so the result may outlive the
  // arguments. k must not be 0.
  return [=](V2 p) { return s({(p.x - c.x) / k, (p.y - c.y) / k}) * k; };
}
// Takes the same c and k as the shape it fills, or the gradient slips off it. A colour needs no
// scaling back.
Paint PlacedPaint(const Paint& paint, V2 c, float k) {
  return [=](V2 p) { return paint({(p.x - c.x) / k, (p.y - c.y) / k}); };
}
// A piece of the board at `c`, `k` times its own size.
void PieceAt(Image& img, int colour, V2 c, float k) {
  // The index picks both the colour and the shape and is not checked here.
  const Px base = kColours[colour];
  DrawBody(img, Placed(PieceShape(colour), c, k), PlacedPaint(Gradient(base), c, k), Shade(base, 0.42f));
}
// The nearer of the two shapes wins. Both are held by copy, so unions can be nested freely.
Sdf Union(const Sdf& a, const Sdf& b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
// width is half the band's thickness: r 0.68 with width 0.035 covers 0.645 to 0.715 from the
// centre.
Sdf Ring(V2 c, float r, float width) {
  return [=](V2 p) { return std::fabs(Len(p - c) - r) - width; };
}
// Above y1 and below y0 the end colours go on. The default range fits a picture 2 units high;
// taller ones pass their own half height.
Paint Vertical(Px bottom, Px top, float y0 = -1, float y1 = 1) {
  return [=](V2 p) { return Mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The image's extent in units (the shorter side is 2 units).
V2 Half(const Image& img) {
  // A 720 x 1280 picture gives {1, 1.78}, a 640 x 320 one {2, 1}. Shapes are placed in these
  // units, with y upwards from the centre, while lettering and pasted pictures use pixels from the
  // top left.
  const float u = std::min(img.w(), img.h()) / 2.0f;
  return {img.w() / 2.0f / u, img.h() / 2.0f / u};
}

// A surface over the picture, its top-left corner at pixel (x, y), w x h pixels, tinted.
void Blit(Image& img, SDL_Surface* s, float x, float y, float w, float h, Px tint = Rgb(1, 1, 1)) {
  // Converted to a fixed r, g, b, a byte order for the reads below. This makes a new surface,
  // freed at the end; the caller still owns s.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  const auto* px = static_cast<const unsigned char*>(rgba->pixels);
  for (int py = std::max(0, int(y)); py < std::min(img.h(), int(y + h)); ++py)
    for (int qx = std::max(0, int(x)); qx < std::min(img.w(), int(x + w)); ++qx) {
      const float u = (qx + 0.5f - x) / w * rgba->w, v = (py + 0.5f - y) / h * rgba->h;
      // The nearest source pixel is taken, with no smoothing between neighbours; the clamp keeps
      // rounding at the far edge inside the source.
      const int sx = std::clamp(int(u), 0, rgba->w - 1), sy = std::clamp(int(v), 0, rgba->h - 1);
      const unsigned char* q = px + sy * rgba->pitch + sx * 4;
      // The tint multiplies all four channels, so white lettering takes on exactly the tint's
      // colour and a picture with the default tint stays as it is.
      img.Blend(qx, py, {q[0] / 255.0f * tint.r, q[1] / 255.0f * tint.g, q[2] / 255.0f * tint.b, q[3] / 255.0f * tint.a});
    }
  SDL_FreeSurface(rgba);
}

// A committed picture of the art set, drawn into the box.
void Picture(Image& img, const std::string& root, const std::string& rel, float x, float y, float w, float h) {
  // The file must have been written before. One that cannot be read is reported and left out, and
  // the drawing goes on without it.
  SDL_Surface* s = IMG_Load((root + "/" + rel + ".png").c_str());
  if (!s) {
    std::fprintf(stderr, "menu art: cannot read %s: %s\n", rel.c_str(), IMG_GetError());
    return;
  }
  Blit(img, s, x, y, w, h);
  SDL_FreeSurface(s);
}

// Writes outlined text and keeps one open font for each size asked for. It owns those fonts and
// closes them in its destructor, so it has to be gone before TTF_Quit.
class Lettering {
 public:
  // Only the path is stored; a font is opened when its size is first needed.
  explicit Lettering(const std::string& file) : file_(file) {}
  ~Lettering() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  }
  // Opening one size tells whether the font file can be used. That font stays in the list.
  bool ok() { return Font(40) != nullptr; }
  // Text centred on pixel (cx, cy), `size` pixels high, with a dark outline.
  void Write(Image& img, const std::string& text, float cx, float cy, int size, Px fill, Px outline, int outlinePx) {
    // Two passes on the same centre: the thicker outlined glyphs in the outline colour, then the
    // plain ones over them. cx and cy are pixels from the top left, not the units the shapes use.
    TTF_Font* f = Font(size);
    if (!f) return;
    if (outlinePx > 0) {
      // The outline is a setting of the font itself and the fonts are shared between calls, so it
      // is put back to 0 before the fill is rendered; otherwise the fill would be as thick as its
      // outline.
      TTF_SetFontOutline(f, outlinePx);
      // Rendered in white, so that the tint in Blit alone decides the colour.
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        Blit(img, s, cx - s->w / 2.0f, cy - s->h / 2.0f, float(s->w), float(s->h), outline);
        SDL_FreeSurface(s);
      }
      TTF_SetFontOutline(f, 0);
    }
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      Blit(img, s, cx - s->w / 2.0f, cy - s->h / 2.0f, float(s->w), float(s->h), fill);
      SDL_FreeSurface(s);
    }
  }

 private:
  // Returns the font already open at this size or opens it. A failed open gives null and is not
  // remembered, so the next call tries again. The pointer belongs to this object; callers must not
  // close it.
  TTF_Font* Font(int size) {
    for (auto& [s, f] : fonts_)
      if (s == size) return f;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), size);
    if (f) fonts_.push_back({size, f});
    return f;
  }
  std::string file_;
  // Size and font, each size once. A handful of sizes is searched faster than a map would be
  // worth.
  std::vector<std::pair<int, TTF_Font*>> fonts_;
};

const Px kInk = Rgb(0.18f, 0.14f, 0.38f);
const Px kNavy = Rgb(0.17f, 0.13f, 0.36f);
const Px kHeader = Rgb(0.38f, 0.34f, 0.66f);
const Px kGold = Rgb(1.0f, 0.80f, 0.22f);
const Px kCream = Rgb(0.97f, 0.96f, 1.0f);

// ---- the start screen

void DrawSplashBackground(Image& img) {
  // The backdrop reaches a unit past the picture on all sides, so that no softened edge shows at
  // the border.
  const V2 h = Half(img);
  img.Draw(RoundBox({0, 0}, {h.x + 1, h.y + 1}, 0), Vertical(Rgb(0.36f, 0.18f, 0.50f), Rgb(0.12f, 0.09f, 0.30f), -h.y, h.y));
  // The glow's alpha is 0.22 in its centre and reaches 0 at 0.22 / 0.17 = 1.29 units, just inside
  // the circle's radius of 1.3, so the circle has no visible rim.
  img.Draw(Circle({0, 0.9f}, 1.3f), [](V2 p) { return Rgb(0.75f, 0.55f, 1.0f, std::clamp(0.22f - 0.17f * Len({p.x, p.y - 0.9f}), 0.0f, 1.0f)); }, 30);
  // Pieces drifting in the dark, each a little blurred, told apart by shape.
  const struct { V2 c; float k; int colour; float a; } drift[] = {
      {{-0.78f, 1.45f}, 0.16f, 0, 0.35f}, {{0.72f, 1.30f}, 0.20f, 4, 0.3f}, {{-0.55f, -0.95f}, 0.18f, 2, 0.3f},
      {{0.80f, -0.35f}, 0.14f, 3, 0.35f}, {{-0.85f, 0.25f}, 0.12f, 5, 0.3f}, {{0.35f, -1.45f}, 0.22f, 1, 0.25f},
      {{0.0f, 1.62f}, 0.10f, 3, 0.3f}, {{-0.25f, -1.55f}, 0.12f, 4, 0.3f}};
  for (const auto& d : drift) {
    const Px c = kColours[d.colour];
    img.Draw(Placed(PieceShape(d.colour), d.c, d.k), Px{c.r, c.g, c.b, d.a}, 2);
  }
}

// The picture is 640 x 320, so x runs from -2 to 2 and the four pieces sit near the corners. The
// words come last and lie over them. Their places are fractions of the height in pixels: 0.36 and
// 0.72 of 320 are 115 and 230.
void DrawLogo(Image& img, Lettering& letters) {
  PieceAt(img, 0, {-1.78f, 0.62f}, 0.22f);
  PieceAt(img, 2, {1.78f, 0.66f}, 0.24f);
  PieceAt(img, 4, {-1.45f, -0.66f}, 0.2f);
  PieceAt(img, 3, {1.48f, -0.64f}, 0.2f);
  letters.Write(img, "MATCH", img.w() / 2.0f, img.h() * 0.36f, 110, kGold, kNavy, 7);
  letters.Write(img, "THREE", img.w() / 2.0f, img.h() * 0.72f, 84, Rgb(1, 1, 1), kNavy, 6);
}

// A corner radius of half the height makes round ends. At 480 x 56 a unit is 28 pixels, so the
// trough is inset by 0.28 * 28, about 8 pixels. The fill picture, 464 x 40, is 16 smaller both
// ways and so fits the trough; change the sizes and the inset together.
void DrawBarFrame(Image& img) {
  const V2 h = Half(img);
  img.Draw(RoundBox({0, 0}, {h.x, h.y}, h.y), kNavy);
  img.Draw(RoundBox({0, 0}, {h.x - 0.28f, h.y - 0.28f}, h.y - 0.28f), Rgb(0.08f, 0.06f, 0.18f));
}

void DrawBarFill(Image& img) {
  const V2 h = Half(img);
  Sdf bar = RoundBox({0, 0}, {h.x, h.y}, h.y);
  img.Draw(bar, Vertical(Rgb(0.25f, 0.62f, 0.20f), Rgb(0.55f, 0.90f, 0.35f)));
  // The gloss is cut to the bar's own shape so that it cannot spill past the round ends.
  img.Draw(Intersect(bar, RoundBox({0, 0.45f}, {h.x - 0.3f, 0.22f}, 0.2f)), Rgb(1, 1, 1, 0.35f));
}

// ---- the level map

void DrawMapBackground(Image& img) {
  const V2 h = Half(img);
  img.Draw(RoundBox({0, 0}, {h.x + 1, h.y + 1}, 0), Vertical(Rgb(0.36f, 0.62f, 0.42f), Rgb(0.42f, 0.62f, 0.92f), -h.y, h.y));
  // Soft hills and clouds behind the road.
  const struct { V2 c; float r; Px col; } hills[] = {
      {{-0.9f, -1.9f}, 1.1f, Rgb(0.30f, 0.58f, 0.34f, 0.6f)}, {{0.8f, -2.0f}, 1.2f, Rgb(0.26f, 0.52f, 0.32f, 0.6f)},
      {{-1.3f, -0.3f}, 0.8f, Rgb(0.40f, 0.68f, 0.44f, 0.45f)}, {{1.3f, 0.4f}, 0.8f, Rgb(0.40f, 0.68f, 0.48f, 0.4f)}};
  // The hills are half transparent, so they take on the sky's gradient and darken where they
  // overlap.
  for (const auto& hl : hills) img.Draw(Circle(hl.c, hl.r), hl.col, 20);
  const V2 clouds[] = {{-0.55f, 1.35f}, {0.6f, 0.95f}, {-0.4f, 0.35f}};
  for (V2 c : clouds) {
    // The three circles are joined before drawing. Drawn one by one at alpha 0.55 they would show
    // brighter patches where they overlap.
    Sdf cloud = Union(Union(Circle({c.x - 0.16f, c.y}, 0.13f), Circle({c.x + 0.02f, c.y + 0.06f}, 0.17f)), Circle({c.x + 0.2f, c.y}, 0.12f));
    img.Draw(cloud, Rgb(1, 1, 1, 0.55f), 6);
  }
}

// Both states share the disc and ring and differ in colour and ring strength; the locked one goes
// on to get the padlock.
void DrawLevelCell(Image& img, bool open) {
  const Px base = open ? Rgb(0.36f, 0.42f, 0.95f) : Rgb(0.56f, 0.56f, 0.64f);
  Sdf disc = Circle({0, 0}, 0.82f);
  DrawBody(img, disc, Gradient(base), Shade(base, 0.4f));
  img.Draw(Ring({0, 0}, 0.68f, 0.035f), Rgb(1, 1, 1, open ? 0.45f : 0.25f));
  if (open) return;
  // A small padlock where the number would stand.
  const Px metal = Rgb(0.92f, 0.90f, 0.96f);
  // The shackle is a full ring. The lock's body, whose top is at y = 0.08, is drawn after it and
  // hides the lower part.
  img.Draw(Ring({0, 0.12f}, 0.2f, 0.055f), metal);
  img.Draw(RoundBox({0, -0.16f}, {0.3f, 0.24f}, 0.06f), metal);
  img.Draw(Circle({0, -0.14f}, 0.06f), Shade(base, 0.5f));
}

// A treasure chest: wooden body, lid, two metal bands and a lock plate. `open` lifts the lid
// over a warm light.
void DrawChest(Image& img, bool blue, bool open) {
  // blue picks only the wood's colour; the shape depends on open alone.
  const Px wood = blue ? Rgb(0.25f, 0.45f, 0.90f) : Rgb(0.88f, 0.24f, 0.30f);
  const Px band = kGold;
  Sdf body = RoundBox({0, -0.3f}, {0.86f, 0.5f}, 0.12f);
  Sdf lid = open ? Polygon({{-0.9f, 0.22f}, {0.9f, 0.22f}, {0.78f, 0.9f}, {-0.78f, 0.9f}}, 0.08f)
                 : RoundBox({0, 0.38f}, {0.9f, 0.3f}, 0.2f);
  // Drawn before the body and lid, so that the light shows only around and between them. Its alpha
  // falls from 0.9 in the centre to 0.2 at the circle's edge.
  if (open) img.Draw(Circle({0, 0.25f}, 0.7f), [](V2 p) { return Rgb(1, 0.95f, 0.6f, std::clamp(0.9f - Len({p.x, p.y - 0.25f}), 0.0f, 0.9f)); }, 10);
  DrawBody(img, body, Gradient(wood), Shade(wood, 0.4f));
  DrawBody(img, lid, Gradient(Mix(wood, Rgb(1, 1, 1), 0.12f)), Shade(wood, 0.4f));
  for (float x : {-0.5f, 0.5f}) {
    // The bands are cut out of the body and the lid, so they follow either lid's outline without
    // measures of their own.
    img.Draw(Intersect(body, RoundBox({x, -0.3f}, {0.09f, 0.6f}, 0.02f)), band);
    img.Draw(Intersect(lid, RoundBox({x, 0.5f}, {0.09f, 0.6f}, 0.02f)), band);
  }
  // The plate and its keyhole both move down by 0.2 when the chest is open; keep the two offsets
  // equal.
  img.Draw(RoundBox({0, open ? -0.12f : 0.08f}, {0.17f, 0.2f}, 0.05f), Shade(band, 0.85f));
  img.Draw(Circle({0, open ? -0.1f : 0.1f}, 0.06f), kNavy);
  if (open) img.Draw(Polygon(Star(4, 0.26f, 0.07f, {0.55f, 0.72f})), Rgb(1, 1, 0.85f));
}

void DrawGlow(Image& img, Px colour) {
  for (int k = 0; k < 12; ++k) {
    const float a = k * kPi / 6;
    Sdf ray = Polygon({{0, 0}, {std::cos(a - 0.12f) * 1.1f, std::sin(a - 0.12f) * 1.1f}, {std::cos(a + 0.12f) * 1.1f, std::sin(a + 0.12f) * 1.1f}});
    img.Draw(ray, [=](V2 p) { return Px{colour.r, colour.g, colour.b, std::clamp(0.5f * (1 - Len(p)), 0.0f, 1.0f)}; }, 3);
  }
  img.Draw(Circle({0, 0}, 0.7f), [=](V2 p) { return Px{colour.r, colour.g, colour.b, std::clamp(0.8f * (1 - Len(p) / 0.7f), 0.0f, 1.0f)}; }, 6);
}

// The inactive tab is one translucent plate. The active one is built from the back: shadow, rim,
// face, then a gloss clipped to the tab.
void DrawTab(Image& img, bool on) {
  const V2 h = Half(img);
  Sdf tab = RoundBox({0, 0}, {h.x - 0.05f, h.y - 0.05f}, 0.3f);
  if (!on) {
    img.Draw(tab, Rgb(0.12f, 0.09f, 0.28f, 0.35f));
    return;
  }
  img.Draw(Shift(tab, {0, -0.05f}), Rgb(0, 0, 0, 0.3f), 3);
  img.Draw(Offset(tab, 0.04f), kNavy);
  img.Draw(tab, Vertical(Shade(kHeader, 0.8f), Mix(kHeader, Rgb(1, 1, 1), 0.3f)));
  img.Draw(Intersect(tab, RoundBox({0, h.y * 0.55f}, {h.x - 0.2f, h.y * 0.3f}, 0.2f)), Rgb(1, 1, 1, 0.25f));
}

void DrawIconStore(Image& img) {
  const Px bag = Rgb(1.0f, 0.62f, 0.2f);
  DrawBody(img, Polygon({{-0.62f, 0.3f}, {0.62f, 0.3f}, {0.72f, -0.78f}, {-0.72f, -0.78f}}, 0.08f), Gradient(bag), Shade(bag, 0.4f));
  // The second shape is a half plane, negative above y = 0.3, so only the upper half of the ring
  // is left as the bag's handle.
  img.Draw(Intersect(Ring({0, 0.3f}, 0.32f, 0.07f), [](V2 p) { return 0.3f - p.y; }), Shade(bag, 0.45f));
  img.Draw(Circle({0, -0.25f}, 0.2f), kGold);
  img.Draw(Polygon(Star(5, 0.14f, 0.06f, {0, -0.25f})), Rgb(1, 1, 1, 0.9f));
}

void DrawIconMap(Image& img) {
  const Px pin = Rgb(0.92f, 0.28f, 0.34f);
  Sdf head = Circle({0, 0.25f}, 0.5f);
  Sdf tip = Polygon({{-0.42f, 0.05f}, {0.42f, 0.05f}, {0, -0.85f}}, 0.04f);
  // Head and tip are joined first, so that one rim runs round the whole pin and none across it.
  DrawBody(img, Union(head, tip), Gradient(pin), Shade(pin, 0.4f));
  img.Draw(Circle({0, 0.25f}, 0.2f), Rgb(1, 1, 1));
}

void DrawIconTrophy(Image& img) {
  const Px cup = kGold;
  // The circle would reach y = 0.9; the half plane cuts it flat at 0.75, which gives the cup its
  // brim.
  Sdf bowl = Intersect(Circle({0, 0.35f}, 0.55f), [](V2 p) { return p.y - 0.75f; });
  Sdf handles = Union(Ring({-0.5f, 0.35f}, 0.2f, 0.06f), Ring({0.5f, 0.35f}, 0.2f, 0.06f));
  Sdf stem = RoundBox({0, -0.35f}, {0.1f, 0.2f}, 0.03f);
  Sdf base = RoundBox({0, -0.66f}, {0.4f, 0.12f}, 0.05f);
  // All parts are one shape for the rim and the gradient, so the handles' inner halves vanish into
  // the bowl.
  DrawBody(img, Union(Union(Union(bowl, handles), stem), base), Gradient(cup), Shade(cup, 0.45f));
  img.Draw(Polygon(Star(5, 0.2f, 0.09f, {0, 0.3f})), Rgb(1, 1, 1, 0.85f));
}

void DrawInfinity(Image& img) {
  // Two loops that cross in the middle.
  Sdf loops = Union(Ring({-0.44f, 0}, 0.34f, 0.14f), Ring({0.44f, 0}, 0.34f, 0.14f));
  // The rim is grown from both loops together and drawn first. The loops reach 0.04 past the
  // middle from each side, as 0.34 + 0.14 is more than 0.44, so they join there.
  img.Draw(Offset(loops, 0.06f), kNavy);
  img.Draw(loops, Vertical(Rgb(1, 0.55f, 0.75f), Rgb(1, 1, 1)));
}

void DrawPlus(Image& img) {
  const Px green = Rgb(0.3f, 0.72f, 0.3f);
  DrawBody(img, Circle({0, 0}, 0.82f), Gradient(green), Shade(green, 0.4f));
  img.Draw(Union(RoundBox({0, 0}, {0.46f, 0.13f}, 0.06f), RoundBox({0, 0}, {0.13f, 0.46f}, 0.06f)), Rgb(1, 1, 1));
}

void DrawMedal(Image& img, int place, Lettering& letters) {
  // 1 is gold, 2 silver and any other place bronze.
  const Px metal = place == 1 ? kGold : place == 2 ? Rgb(0.78f, 0.80f, 0.86f) : Rgb(0.80f, 0.52f, 0.28f);
  img.Draw(Polygon({{-0.5f, 0.9f}, {-0.15f, 0.9f}, {0.1f, 0.1f}, {-0.2f, 0.05f}}), Rgb(0.85f, 0.25f, 0.3f));
  img.Draw(Polygon({{0.5f, 0.9f}, {0.15f, 0.9f}, {-0.1f, 0.1f}, {0.2f, 0.05f}}), Rgb(0.25f, 0.4f, 0.9f));
  // Drawn after the two ribbon strips, so that the disc hides their lower ends.
  DrawBody(img, Circle({0, -0.25f}, 0.62f), Gradient(metal), Shade(metal, 0.45f));
  // The disc's centre is at y = -0.25 in units, which is (1 + 0.25) / 2 = 0.625 of the height from
  // the top. Move the disc and this fraction has to follow.
  letters.Write(img, std::to_string(place), img.w() / 2.0f, img.h() * 0.625f, img.h() * 2 / 5, Rgb(1, 1, 1), Shade(metal, 0.4f), 2);
}

// n chooses the colour, wrapping after four, and its parity chooses which way the pupils look.
void DrawAvatar(Image& img, int n) {
  const Px skin[] = {Rgb(0.98f, 0.70f, 0.40f), Rgb(0.55f, 0.80f, 0.50f), Rgb(0.60f, 0.65f, 0.98f), Rgb(0.95f, 0.55f, 0.70f)};
  const Px c = skin[n % 4];
  DrawBody(img, Circle({0, 0}, 0.82f), Gradient(c), Shade(c, 0.4f));
  for (float x : {-0.28f, 0.28f}) {
    img.Draw(Circle({x, 0.12f}, 0.15f), Rgb(1, 1, 1));
    img.Draw(Circle({x + (n % 2 ? 0.03f : -0.03f), 0.1f}, 0.07f), kNavy);
  }
  // The half plane keeps only the part of the ring below y = -0.2, an arc open at the top: a
  // smile.
  img.Draw(Intersect(Ring({0, -0.12f}, 0.32f, 0.05f), [](V2 p) { return p.y + 0.2f; }), kNavy);
  if (n == 2) img.Draw(Polygon({{-0.5f, 0.62f}, {0, 1.0f}, {0.5f, 0.62f}}, 0.05f), kGold);  // a crown
}

// The card is inset by 0.06 units, which leaves room inside the picture for the rim of 0.03 and
// the shifted shadow. These and the radius are measured in half the shorter side: at 600 x 110 a
// unit is 55 pixels, so the inset is about 3.
void DrawCard(Image& img, Px face, Px rim, float radius) {
  const V2 h = Half(img);
  Sdf card = RoundBox({0, 0}, {h.x - 0.06f, h.y - 0.06f}, radius);
  img.Draw(Shift(card, {0, -0.03f}), Rgb(0, 0, 0, 0.25f), 3);
  img.Draw(Offset(card, 0.03f), rim);
  img.Draw(card, Vertical(Shade(face, 0.94f), face));
}

void DrawRibbon(Image& img, const char* text, Lettering& letters) {
  const V2 h = Half(img);
  const Px red = Rgb(0.88f, 0.26f, 0.32f);
  // s mirrors one tail into the other, with its notch cut inwards at h.x - 0.35. The tails begin
  // at h.x - 0.6 and the band drawn next reaches h.x - 0.55, so it covers the joins.
  for (float s : {-1.0f, 1.0f})
    img.Draw(Polygon({{s * (h.x - 0.05f), 0.45f}, {s * (h.x - 0.6f), 0.45f}, {s * (h.x - 0.6f), -0.55f}, {s * (h.x - 0.05f), -0.55f}, {s * (h.x - 0.35f), -0.05f}}), Shade(red, 0.7f));
  DrawBody(img, RoundBox({0, 0.1f}, {h.x - 0.55f, 0.55f}, 0.12f), Gradient(red), Shade(red, 0.45f));
  letters.Write(img, text, img.w() / 2.0f, img.h() * 0.44f, int(img.h() * 0.36f), Rgb(1, 1, 1), Shade(red, 0.4f), 3);
}

// A star of 14 shallow points, its radius going between 0.95 and 0.78, makes the jagged seal.
void DrawSaleBadge(Image& img, Lettering& letters) {
  const Px red = Rgb(0.92f, 0.24f, 0.28f);
  DrawBody(img, Polygon(Star(14, 0.95f, 0.78f), 0.02f), Gradient(red), Shade(red, 0.45f));
  letters.Write(img, "SALE", img.w() / 2.0f, img.h() / 2.0f, int(img.h() * 0.26f), Rgb(1, 1, 1), Shade(red, 0.4f), 2);
}

// The tutorial's pointing hand: a glove, index finger up and a little to the left.
void DrawHand(Image& img) {
  Sdf palm = RoundBox({0.1f, -0.42f}, {0.5f, 0.44f}, 0.26f);
  Sdf finger = RoundBox({-0.2f, 0.32f}, {0.16f, 0.6f}, 0.15f);
  Sdf thumb = Polygon({{-0.58f, -0.1f}, {-0.36f, -0.02f}, {-0.24f, -0.5f}, {-0.5f, -0.6f}}, 0.1f);
  // Joined before drawing, so that the rim follows the hand's outline and does not cross it where
  // finger and thumb meet the palm.
  Sdf hand = Union(Union(palm, finger), thumb);
  DrawBody(img, hand, Gradient(Rgb(1, 1, 1)), kNavy);
  for (float x : {0.14f, 0.4f}) img.Draw(RoundBox({x, -0.1f}, {0.025f, 0.14f}, 0.01f), Rgb(0.6f, 0.6f, 0.7f));
}

// The buy panel's picture: the item, "x3" and its price in coins.
void DrawBuyPicture(Image& img, const std::string& root, const std::string& piece, int price, Lettering& letters) {
  // The layout is in fractions of the picture. At 320 x 240 the item is a square of about 134
  // pixels at (42, 24) and the coin one of 48 at (70, 168). The price is only lettered here.
  DrawCard(img, kCream, Rgb(0.72f, 0.70f, 0.86f), 0.2f);
  Picture(img, root, piece, img.w() * 0.13f, img.h() * 0.1f, img.h() * 0.56f, img.h() * 0.56f);
  letters.Write(img, "x3", img.w() * 0.72f, img.h() * 0.36f, int(img.h() * 0.24f), Rgb(1, 1, 1), kNavy, 4);
  Picture(img, root, "Textures/ui/coin", img.w() * 0.22f, img.h() * 0.7f, img.h() * 0.2f, img.h() * 0.2f);
  letters.Write(img, std::to_string(price), img.w() * 0.56f, img.h() * 0.8f, int(img.h() * 0.17f), kGold, kNavy, 3);
}

}  // namespace

// Every picture of this file under ROOT; the number that could not be written.
int DrawMenuPictures(const std::string& root, const std::string& fontFile) {
  // Returns the number of files that could not be written, or 1 when the font library or the font
  // cannot be opened, in which case nothing is drawn.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "menu art: %s\n", TTF_GetError());
    return 1;
  }
  int failed = 0;
  {
    // The inner block exists for this object: its destructor closes the fonts at the closing
    // brace, before TTF_Quit below.
    Lettering letters(fontFile);
    if (!letters.ok()) {
      std::fprintf(stderr, "menu art: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
      // No font has been opened on this path, so letters has nothing left to close when it is
      // destroyed after this call.
      TTF_Quit();
      return 1;
    }
    // Paints at once and saves under Textures/menu. A failure is counted and the run goes on. The
    // pixel size also sets the units the painter works in, as the shorter side is always 2 units.
    auto write = [&](const std::string& name, int w, int h, const std::function<void(Image&)>& draw) {
      Image img(w, h);
      draw(img);
      if (!WritePicture(root, "Textures/menu/" + name, img)) ++failed;
    };
    write("splash_bg", 720, 1280, DrawSplashBackground);
    write("logo", 640, 320, [&](Image& i) { DrawLogo(i, letters); });
    write("bar_frame", 480, 56, DrawBarFrame);
    write("bar_fill", 464, 40, DrawBarFill);
    write("map_bg", 720, 1280, DrawMapBackground);
    write("level_open", 116, 116, [](Image& i) { DrawLevelCell(i, true); });
    write("level_locked", 116, 116, [](Image& i) { DrawLevelCell(i, false); });
    write("chest_blue", 240, 208, [](Image& i) { DrawChest(i, true, false); });
    write("chest_red", 240, 208, [](Image& i) { DrawChest(i, false, false); });
    write("chest_blue_ready", 240, 208, [](Image& i) { DrawChest(i, true, true); });
    write("chest_red_ready", 240, 208, [](Image& i) { DrawChest(i, false, true); });
    write("chest_glow", 150, 150, [](Image& i) { DrawGlow(i, Rgb(1, 0.9f, 0.45f)); });
    write("day_glow", 180, 220, [](Image& i) { DrawGlow(i, Rgb(1, 0.95f, 0.55f)); });
    write("tab_on", 220, 130, [](Image& i) { DrawTab(i, true); });
    write("tab_off", 220, 130, [](Image& i) { DrawTab(i, false); });
    write("icon_store", 96, 96, DrawIconStore);
    write("icon_map", 96, 96, DrawIconMap);
    write("icon_trophy", 96, 96, DrawIconTrophy);
    write("infinity", 96, 64, DrawInfinity);
    write("plus", 56, 56, DrawPlus);
    // Counted from 1, because m is the place itself, lettered on the medal.
    for (int m = 1; m <= 3; ++m) write("medal" + std::to_string(m), 80, 80, [&](Image& i) { DrawMedal(i, m, letters); });
    for (int a = 0; a < 4; ++a) write("avatar" + std::to_string(a), 96, 96, [a](Image& i) { DrawAvatar(i, a); });
    write("coming_soon", 420, 130, [&](Image& i) { DrawRibbon(i, "Coming soon", letters); });
    write("row", 600, 110, [](Image& i) { DrawCard(i, kCream, Rgb(0.55f, 0.52f, 0.80f), 0.25f); });
    write("store_cell", 620, 160, [](Image& i) { DrawCard(i, kCream, Rgb(0.55f, 0.52f, 0.80f), 0.2f); });
    write("day_card", 130, 170, [](Image& i) { DrawCard(i, Rgb(1, 0.97f, 0.88f), Rgb(0.85f, 0.62f, 0.3f), 0.2f); });
    write("day_card_wide", 270, 170, [](Image& i) { DrawCard(i, Rgb(1, 0.97f, 0.88f), Rgb(0.85f, 0.62f, 0.3f), 0.2f); });
    write("day_done", 130, 170, [](Image& i) { DrawCard(i, Rgb(0.84f, 0.84f, 0.9f), Rgb(0.55f, 0.55f, 0.65f), 0.2f); });
    write("day_done_wide", 270, 170, [](Image& i) { DrawCard(i, Rgb(0.84f, 0.84f, 0.9f), Rgb(0.55f, 0.55f, 0.65f), 0.2f); });
    write("sale_badge", 150, 150, [&](Image& i) { DrawSaleBadge(i, letters); });
    write("hand", 96, 96, DrawHand);
    // The hand is a sprite over the board: a little under one cell across.
    std::FILE* side = std::fopen((root + "/Textures/menu/hand.sprite.json").c_str(), "wb");
    if (side) {
      std::fputs("{\"pixelsPerUnit\": 60}", side);
      std::fclose(side);
    } else {
      // The scale file counts as a failure like any picture, since the hand would otherwise be
      // shown at the wrong size.
      ++failed;
    }
    // These three paste in the piece and coin pictures from root, so those must have been drawn in
    // an earlier step.
    write("buy_colrow", 320, 240, [&](Image& i) { DrawBuyPicture(i, root, "Textures/symbol/row0", 400, letters); });
    write("buy_bomb", 320, 240, [&](Image& i) { DrawBuyPicture(i, root, "Textures/symbol/bomb4", 500, letters); });
    write("buy_same", 320, 240, [&](Image& i) { DrawBuyPicture(i, root, "Textures/symbol/same", 400, letters); });
  }
  TTF_Quit();
  return failed;
}
