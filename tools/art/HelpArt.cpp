// The help pictures of the tutorial levels: a card with the pieces its lesson is about, drawn
// from the piece art already written, and one line of text; beside each, the template the
// tutorial overlay shows it by ("Textures/help/<name>").
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Pixel coordinates run from the top left corner, y downwards. Canvas clips to this size, and the
// row of icons and the caption are placed by it.
constexpr int kW = 840, kH = 300;    // the card, in pixels
constexpr int kPixelsPerUnit = 120;  // 7 x 2.5 world units before the overlay's scale
// Side of one icon slot. With the 8 pixel gap a slot takes 112, so the longest lessons, six icons
// in all, need 6 * 112 + 96 = 768 of the card's 840 pixels. A seventh icon would need 880 and run
// off the card.
constexpr int kIcon = 104;

// Straight colour, not multiplied by its alpha, each channel 0 to 1. Over and Blit both count on
// that.
struct Rgba {
  float r, g, b, a;
};

// The card being painted: row-major pixels, fully transparent at first. Every shape and picture
// reaches them through Over, so the order of the calls is the order of the layers.
class Canvas {
 public:
  Canvas() : px_(size_t(kW) * kH, Rgba{0, 0, 0, 0}) {}
  // Source-over blending. The sum of the weighted colours is divided by the resulting alpha to get
  // a straight colour back: a half opaque red over an empty pixel stays pure red at alpha 0.5, and
  // over an opaque one the alpha comes out as 0.5 + 1 * 0.5 = 1.
  void Over(int x, int y, Rgba c) {
    // The clipping is done here, so callers such as Blit may run past the card's edges.
    if (x < 0 || y < 0 || x >= kW || y >= kH || c.a <= 0) return;
    Rgba& d = px_[size_t(y) * kW + x];
    const float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d = {(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
         (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
  }
  // A shape given by its signed distance in pixels (negative inside), edges smoothed.
  template <typename F>
  void Fill(int x0, int y0, int x1, int y1, Rgba c, F distance) {
    // The box is half open and only limits the work: whatever part of the shape lies outside it is
    // not drawn, so callers pass it with a margin.
    for (int y = std::max(0, y0); y < std::min(kH, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kW, x1); ++x) {
        // Distance is taken at the pixel's centre. On the edge (0) the pixel is half covered, from
        // half a pixel inside (-0.5) fully, from half a pixel outside not at all.
        const float cover = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        if (cover > 0) Over(x, y, {c.r, c.g, c.b, c.a * cover});
      }
  }
  // (x, y) is the top left corner. The point is folded into one quarter and measured against the
  // rectangle shrunk by the radius. For the card's rim (x 4, w 832, radius 36) the middle of the
  // left edge gives qx = 416 - 416 + 36 = 36, and 36 - 36 = 0, which is on the edge.
  void RoundRect(float x, float y, float w, float h, float radius, Rgba c) {
    Fill(int(x) - 1, int(y) - 1, int(x + w) + 2, int(y + h) + 2, c, [=](float px, float py) {
      const float qx = std::fabs(px - (x + w / 2)) - w / 2 + radius, qy = std::fabs(py - (y + h / 2)) - h / 2 + radius;
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    });
  }
  void Disc(float cx, float cy, float r, Rgba c) {
    Fill(int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2, c,
         [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; });
  }
  // A surface drawn into the box, scaled with bilinear sampling.
  void Blit(SDL_Surface* s, float x, float y, float w, float h) {
    // The conversion fixes the byte order to r, g, b, a whatever the source's format, which the
    // reads below depend on. It makes a new surface; the source stays the caller's to free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    const auto* p = static_cast<const unsigned char*>(rgba->pixels);
    // Coordinates are clamped, so samples beyond the border repeat the outermost pixels.
    auto at = [&](int sx, int sy) {
      sx = std::clamp(sx, 0, rgba->w - 1);
      sy = std::clamp(sy, 0, rgba->h - 1);
      const unsigned char* q = p + sy * rgba->pitch + sx * 4;
      return Rgba{q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f, q[3] / 255.0f};
    };
    for (int py = int(y); py < int(y + h); ++py)
      for (int px = int(x); px < int(x + w); ++px) {
        // Pixel centres are mapped to pixel centres, hence the halves. A source 208 wide in a box
        // 104 wide at x = 0: pixel 0 gives 0.5 / 104 * 208 - 0.5 = 0.5, midway between source
        // pixels 0 and 1.
        const float u = (px + 0.5f - x) / w * rgba->w - 0.5f, v = (py + 0.5f - y) / h * rgba->h - 0.5f;
        const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
        const float fu = u - u0, fv = v - v0;
        Rgba c{0, 0, 0, 0};
        const Rgba k[4] = {at(u0, v0), at(u0 + 1, v0), at(u0, v0 + 1), at(u0 + 1, v0 + 1)};
        const float wgt[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
        // Colours are weighted by their alpha as well, so that the hidden colour of transparent
        // pixels does not bleed into the picture's edges.
        for (int i = 0; i < 4; ++i) {
          c.r += k[i].r * k[i].a * wgt[i];
          c.g += k[i].g * k[i].a * wgt[i];
          c.b += k[i].b * k[i].a * wgt[i];
          c.a += k[i].a * wgt[i];
        }
        // Back to straight colour for Over; the test also keeps the division from meeting a zero
        // alpha.
        if (c.a > 0) Over(px, py, {c.r / c.a, c.g / c.a, c.b / c.a, c.a});
      }
    SDL_FreeSurface(rgba);
  }
  bool Save(const std::string& file) const {
    std::vector<unsigned char> bytes(px_.size() * 4);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < px_.size(); ++i) {
      bytes[i * 4] = byte(px_[i].r);
      bytes[i * 4 + 1] = byte(px_[i].g);
      bytes[i * 4 + 2] = byte(px_[i].b);
      bytes[i * 4 + 3] = byte(px_[i].a);
    }
    // The surface borrows the buffer instead of copying it, so bytes has to live until the PNG is
    // saved; freeing the surface leaves the buffer alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  std::vector<Rgba> px_;
};

// One picture: groups of icons ("a+b" draws b over a) with an arrow between the "before" and
// the "after" group, and the caption under them. Drawn here: "bear", a portal's mouth at the
// bottom of its cell ("portal_in") or at the top ("portal_out"), "bar" on the cell's left and
// the exit marker under the cell ("exit").
struct Lesson {
  // Also the file name under Textures/help and the name inside the template, so it must be unique.
  const char* name;
  // One string for each icon slot, left to right; DrawIcon splits it at the plus signs.
  std::vector<std::string> before, after;
  const char* caption;
};

// A conveyor road's cell under a piece.
const std::string kRoad = "../map/map_road_bar+";

// Built on the first call and kept for the whole run, so references into it stay valid. The list
// uses kRoad, so it must not be asked for before this file's globals are set up.
const std::vector<Lesson>& Lessons() {
  static const std::vector<Lesson> l = {
      {"swap", {"f0", "f0", "f1"}, {"f0", "f0", "f0"}, "Swap two pieces to line up three"},
      {"four", {"f0", "f0", "f0", "f0"}, {"col0"}, "Four in a row leave a line breaker"},
      {"ell", {"f0", "f0", "f0", "f0", "f0"}, {"bomb0"}, "An L or a T of five leaves a bomb"},
      {"five", {"f0", "f0", "f0", "f0", "f0"}, {"same"}, "Five in a row leave a rainbow piece"},
      {"jelly", {"cell/jelly1+f0"}, {"f0"}, "Match over the jelly to clear it"},
      {"lock", {"f0+cell/lock1"}, {"f0"}, "Match a locked piece to free it"},
      {"stone", {"stone1", "f0"}, {"f0"}, "Match beside a stone to break it"},
      {"oil", {"f0+cell/oil1"}, {"f0"}, "Match a piece under oil to wash it"},
      {"chocolate", {"chocolate1", "f0"}, {"f0"}, "Break chocolate before it spreads"},
      {"bear", {"cell/jelly1+bear"}, {"bear"}, "Clear the jelly over a bear to free it"},
      {"hardstone", {"../../Sprites/hardstone1", "row0"}, {"f0"}, "Only a sweep breaks a hard stone"},
      {"cat", {"f12"}, {"f12+exit"}, "Bring the cats down to the bottom"},
      {"coconut", {"move_stone1", "f0"}, {"f0"}, "Match beside a coconut to crack it"},
      {"exit", {"f12", "f13"}, {"f12+exit", "f13+exit"}, "Bring each cat to an exit"},
      {"mss", {"move_static_stone1"}, {"f0"}, "Heavy stones fall but never swap"},
      {"timebomb", {"timer_bomb0"}, {"f0"}, "Match a timebomb before it hits zero"},
      {"monster", {"monster"}, {"f0", "f1"}, "Win before the monster climbs up"},
      {"butterfly", {"f0"}, {"fish1"}, "A matched butterfly sends out fish"},
      {"egg", {"egg0"}, {"f0"}, "Match an egg to hatch it"},
      {"factory", {"../../Sprites/basket0_3"}, {"f0", "f0"}, "Three hits and a basket pours pieces"},
      {"cake", {"cake_left_top3", "cake_right_top3"}, {"same"}, "Wear a cake down to clear the board"},
      {"firefly", {"firefly_box"}, {"firefly"}, "Every hit lets a firefly out"},
      {"footcloth", {"cell/footcloth+f0"}, {"cell/footcloth+f0", "cell/footcloth+f0"}, "A match on the cloth spreads it"},
      {"portal", {"f0+portal_in"}, {"portal_out+f0"}, "Pieces fall through a portal below"},
      {"road", {kRoad + "f0", kRoad + "f1", kRoad + "f2"}, {kRoad + "f1", kRoad + "f2", kRoad + "f0"},
       "The road moves its pieces along"},
      {"bar", {"f0", "bar+f1"}, {"f0", "bar+f1"}, "No piece swaps or falls across a bar"},
      {"timed", {"../ui/clock"}, {"f0", "f0", "f0"}, "Meet the goals before time runs out"},
      {"multiportal", {"f0+portal_in"}, {"portal_out+f0", "portal_out+f0"}, "One portal can feed two exits"},
      {"hidden", {"stone1"}, {"same"}, "Break the stones to find what hides"},
  };
  return l;
}

// (x, y) is the slot's top left corner and all measures are fractions of size. The ears come
// before the head, which covers their inner parts, and the nose comes after the light muzzle it
// sits on.
void DrawBear(Canvas& c, float x, float y, float size) {
  const Rgba fur{0.62f, 0.42f, 0.24f, 1}, light{0.86f, 0.70f, 0.50f, 1}, ink{0.18f, 0.10f, 0.06f, 1};
  const float cx = x + size / 2, cy = y + size / 2 + size * 0.05f;
  c.Disc(cx - size * 0.28f, cy - size * 0.28f, size * 0.14f, fur);
  c.Disc(cx + size * 0.28f, cy - size * 0.28f, size * 0.14f, fur);
  c.Disc(cx, cy, size * 0.36f, fur);
  c.Disc(cx, cy + size * 0.12f, size * 0.16f, light);
  c.Disc(cx - size * 0.13f, cy - size * 0.08f, size * 0.045f, ink);
  c.Disc(cx + size * 0.13f, cy - size * 0.08f, size * 0.045f, ink);
  c.Disc(cx, cy + size * 0.07f, size * 0.05f, ink);
}

// The portal as the board shows it: a cyan glow, flattened, with a dark mouth.
void DrawPortal(Canvas& c, float x, float y, float size, bool bottom) {
  // In a slot at y = 48 with size 104 the mouth's centre is at 141.6 for the bottom and 58.4 for
  // the top.
  const float cx = x + size / 2, cy = y + (bottom ? size * 0.9f : size * 0.1f);
  // The point is scaled so that the ellipse becomes a unit circle, then the distance is scaled
  // back by the half height b. That is exact at the top and bottom; the narrow ends come out a
  // little softer.
  auto ellipse = [&](float a, float b, Rgba col) {
    c.Fill(int(cx - a) - 2, int(cy - b) - 2, int(cx + a) + 3, int(cy + b) + 3, col,
           [=](float px, float py) { return (std::hypot((px - cx) / a, (py - cy) / b) - 1) * b; });
  };
  // From the widest to the narrowest, since each ellipse covers the middle of the one before.
  ellipse(size * 0.5f, size * 0.17f, {0.3f, 0.8f, 1.0f, 0.35f});
  ellipse(size * 0.44f, size * 0.13f, {0.3f, 0.8f, 1.0f, 1});
  ellipse(size * 0.36f, size * 0.08f, {0.06f, 0.16f, 0.32f, 1});
}

// Draws the parts of a spec from left to right, each over the last: "f0+cell/lock1" puts the lock
// on the piece. It stops with false at the first file it cannot read, with the earlier parts
// already on the canvas, so the caller has to drop that canvas.
bool DrawIcon(Canvas& c, const std::string& root, const std::string& spec, float x, float y) {
  size_t start = 0;
  while (start <= spec.size()) {
    const size_t plus = spec.find('+', start);
    const std::string part = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (part == "bear") {
      DrawBear(c, x, y, kIcon);
    } else if (part == "portal_in" || part == "portal_out") {
      DrawPortal(c, x, y, kIcon, part == "portal_in");
    } else if (part == "exit") {
      SDL_Surface* s = IMG_Load((root + "/Textures/map/map_exit.png").c_str());
      if (!s) {
        std::fprintf(stderr, "help picture: cannot read the exit marker\n");
        return false;
      }
      // The 48 pixel marker is centred on the slot and hangs 26 pixels below it. With the slots at
      // y = 48 it ends at 178, above the caption's band, which starts at 196.
      c.Blit(s, x + kIcon / 2.0f - 24, y + kIcon - 22, 48, 48);
      SDL_FreeSurface(s);
    } else if (part == "bar") {
      // In the gap before the cell, in the board's bar colours.
      c.RoundRect(x - 13, y - 4, 18, kIcon + 8, 7, {0.53f, 0.36f, 0.19f, 1});
      // The light core lies 4 pixels inside the dark bar on all sides: x - 9 to x + 1 within x -
      // 13 to x + 5.
      c.RoundRect(x - 9, y, 10, kIcon, 4, {0.78f, 0.73f, 0.65f, 1});
    } else {
      // Only "cell/" names are taken from Textures directly; the others start in Textures/symbol,
      // which is why some specs climb out of it: "../ui/clock" ends up at Textures/ui/clock.png.
      const std::string file = root + "/Textures/" + (part.rfind("cell/", 0) == 0 ? part : "symbol/" + part) + ".png";
      SDL_Surface* s = IMG_Load(file.c_str());
      if (!s) {
        std::fprintf(stderr, "help picture: cannot read %s\n", file.c_str());
        return false;
      }
      c.Blit(s, x, y, kIcon, kIcon);
      SDL_FreeSurface(s);
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return true;
}

// y is the arrow's middle line. The shaft ends at x + 44 and the head begins at x + 36, so the two
// overlap without a seam.
void DrawArrow(Canvas& c, float x, float y) {
  const Rgba ink{0.36f, 0.22f, 0.12f, 1};
  c.RoundRect(x, y - 9, 44, 18, 6, ink);
  c.Fill(int(x) + 30, int(y) - 30, int(x) + 80, int(y) + 31, ink, [=](float px, float py) {
    // A triangle pointing right: the largest of its three edge distances.
    const float d1 = (x + 36) - px, d2 = (px - (x + 36)) * 0.5f + (py - y) - 28, d3 = (px - (x + 36)) * 0.5f - (py - y) - 28;
    // The slanted edges' formulas grow by about 1.12 a pixel; 0.9 brings them back near true
    // pixels, so all three edges are smoothed alike.
    return std::max({d1, d2 * 0.9f, d3 * 0.9f});
  });
}

// Paints a whole card in memory and writes files only once every icon and the caption are on it,
// so a missing piece picture leaves no half-drawn card behind.
bool DrawLesson(const std::string& root, TTF_Font* font, const Lesson& l) {
  Canvas c;
  c.RoundRect(4, 4, kW - 8, kH - 8, 36, {0.36f, 0.22f, 0.12f, 1});
  c.RoundRect(12, 12, kW - 24, kH - 24, 30, {0.99f, 0.95f, 0.84f, 1});
  const float gap = 8, arrow = 96;
  // Each icon brings its gap along. For three icons on both sides this is 6 * 112 + 96 = 768, and
  // the row starts at x = 36.
  const float width = (l.before.size() + l.after.size()) * (kIcon + gap) + arrow;
  float x = (kW - width) / 2;
  const float y = 48;
  for (auto& icon : l.before) {
    if (!DrawIcon(c, root, icon, x, y)) return false;
    x += kIcon + gap;
  }
  DrawArrow(c, x + 8, y + kIcon / 2.0f);
  x += arrow;
  for (auto& icon : l.after) {
    if (!DrawIcon(c, root, icon, x, y)) return false;
    x += kIcon + gap;
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, l.caption, SDL_Color{92, 56, 30, 255});
  if (!text) return false;
  // A caption wider than 780 pixels is shrunk, keeping its proportions, and then centred in the
  // band of 70 pixels from y = 196. A text of 1000 x 50 becomes 780 x 39 and starts at y = 211.5.
  const float tw = std::min<float>(text->w, kW - 60), th = text->h * tw / text->w;
  c.Blit(text, (kW - tw) / 2, 196 + (70 - th) / 2, tw, th);
  SDL_FreeSurface(text);

  const std::string base = root + "/Textures/help/" + l.name;
  // Saving does not create folders, so this one must exist first. This overload throws if it
  // cannot be made.
  std::filesystem::create_directories(root + "/Textures/help");
  // The picture goes first: if it fails, neither the scale file nor the template is written for
  // it.
  if (!c.Save(base + ".png")) return false;
  std::ofstream(base + ".sprite.json", std::ios::binary) << "{\"pixelsPerUnit\": " << kPixelsPerUnit << "}";
  // The template: one sprite, drawn on the interface's layer above the dimmed board.
  std::ofstream(base + ".json", std::ios::binary)
      << "{\n  \"name\": \"" << l.name << "\",\n  \"components\": [\n    {\n      \"type\": \"SpriteRenderer\",\n"
      << "      \"sprite\": \"Textures/help/" << l.name << "\",\n      \"sortingLayer\": \"UI\",\n"
      << "      \"sortingOrder\": 40\n    }\n  ]\n}\n";
  std::printf("%s.png\n", base.c_str());
  return true;
}

}  // namespace

// Returns how many lessons failed, 0 when all were drawn; 1 also stands for a font library or font
// that would not open. One failed lesson does not stop the rest. The piece, cell and map pictures
// must already be under root.
int DrawHelpPictures(const std::string& root, const std::string& fontFile) {
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "help pictures: %s\n", TTF_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 44);
  if (!font) {
    std::fprintf(stderr, "help pictures: cannot open %s: %s\n", fontFile.c_str(), TTF_GetError());
    TTF_Quit();
    return 1;
  }
  int failed = 0;
  for (const Lesson& l : Lessons())
    if (!DrawLesson(root, font, l)) {
      std::fprintf(stderr, "help picture %s not drawn\n", l.name);
      ++failed;
    }
  // The font has to be closed before the library is shut down.
  TTF_CloseFont(font);
  TTF_Quit();
  return failed;
}
