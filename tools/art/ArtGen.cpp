// match3-art: draws the game's first art set with our own code and writes it as PNG files.
//   match3-art ASSET_DIR
// Pieces are told apart by shape as well as colour (circle, rounded square, star, triangle,
// diamond, hexagon), so a player who cannot tell red from green still can play. Shapes are
// signed distance functions, so every edge is anti-aliased the same way at any size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tools/art/ArtKit.h"

namespace {

using namespace art;

// A line breaker: the piece with a white band and arrow heads along its line.
void DrawLine(Image& img, int colour, bool vertical) {
  // The plain piece has to go down first, because every later Draw paints over what is already
  // there.
  DrawPiece(img, colour);
  // The clip shape is the piece pulled in by 0.06, so a horizontal band ends before the edge. Its
  // rim below grows the band by 0.04, which still leaves 0.02 of the piece's own colour outside
  // it.
  Sdf band = Intersect(Offset(PieceShape(colour), -0.06f), RoundBox({0, 0}, {0.95f, 0.11f}, 0.05f));
  // The tip at 0.92 grows by the 0.03 rounding and then by the 0.05 rim, reaching exactly 1.0, the
  // border of the picture. A longer head would be cut off.
  Sdf right = Polygon({{0.6f, 0.28f}, {0.92f, 0}, {0.6f, -0.28f}}, 0.03f);
  Sdf left = Polygon({{-0.6f, 0.28f}, {-0.6f, -0.28f}, {-0.92f, 0}}, 0.03f);
  // Rotate90 turns a shape a quarter turn counter-clockwise, so the head at (0.92, 0) moves to (0,
  // 0.92) and `left` becomes the lower one.
  if (vertical) band = Rotate90(band), right = Rotate90(right), left = Rotate90(left);
  Px ink = Rgb(1, 1, 1, 0.95f), rim = Shade(kColours[colour], 0.35f);
  for (const Sdf& s : {right, left}) {
    img.Draw(Offset(s, 0.05f), rim);
    img.Draw(s, ink);
  }
  img.Draw(Offset(band, 0.04f), Px{rim.r, rim.g, rim.b, 0.6f});
  img.Draw(band, ink);
}

// A bomb breaker: the piece carrying a round black bomb with a lit fuse.
void DrawBomb(Image& img, int colour) {
  DrawPiece(img, colour);
  Sdf bomb = Circle({-0.04f, -0.06f}, 0.4f);
  img.Draw(Offset(bomb, 0.05f), Rgb(1, 1, 1, 0.9f));
  // The blend factor is p.y + 0.3 and the bomb spans y from -0.46 to 0.34. It is therefore flat
  // dark below -0.3 and gets to 0.64 at the top, short of the full lighter colour.
  img.Draw(bomb, [](V2 p) { return Mix(Rgb(0.05f, 0.05f, 0.1f), Rgb(0.3f, 0.3f, 0.4f), std::clamp(p.y + 0.3f, 0.0f, 1.0f)); });
  img.Draw(Circle({-0.16f, 0.08f}, 0.1f), Rgb(1, 1, 1, 0.6f));
  img.Draw(RoundBox({0.26f, 0.34f}, {0.08f, 0.1f}, 0.03f), Rgb(0.35f, 0.35f, 0.4f));
  img.Draw(Polygon(Star(4, 0.26f, 0.08f, {0.42f, 0.56f})), Rgb(1, 0.95f, 0.5f));
}

// The rainbow piece: a ball of the six colours around a white core.
void DrawRainbow(Image& img) {
  Sdf ball = Circle({0, 0}, 0.8f);
  auto hue = [](V2 p) {
    // Worked example: straight right gives a = 0.5, k = 3 and t = 0, which is pure kColours[3];
    // straight up gives a = 0.75, k = 4.5, the middle of sector 4.
    float a = std::atan2(p.y, p.x) / (2 * kPi) + 0.5f;  // 0..1 round the ball
    float k = a * 6;
    // atan2 can return exactly pi on the left side, which makes k = 6. The modulo wraps that to
    // sector 0 instead of reading past the six colours.
    int i = static_cast<int>(k) % 6;
    float t = k - std::floor(k);
    // Soft seams between neighbouring colours.
    Px c = Mix(kColours[i], kColours[(i + 1) % 6], std::clamp((t - 0.8f) / 0.2f, 0.0f, 1.0f));
    // White at the centre fades out to the full sector colour at radius 0.45, halfway at 0.225.
    // This also hides the point where all six sectors meet.
    float r = Len(p);
    return Mix(Rgb(1, 1, 1), c, std::clamp(r / 0.45f, 0.0f, 1.0f));
  };
  DrawBody(img, ball, hue, Rgb(0.2f, 0.12f, 0.3f));
  img.Draw(Polygon(Star(4, 0.34f, 0.1f)), Rgb(1, 1, 1, 0.95f));
}

// The goal bar's pictures of "any bomb", "any line breaker" and the bonus coin.
void DrawGoalBomb(Image& img) {
  Sdf bomb = Circle({-0.06f, -0.1f}, 0.62f);
  // This picture doesn't go through DrawBody, so it lays its own shadow with the same shift,
  // darkness and softness to match the others. The shadow must come before the bomb.
  img.Draw(Shift(bomb, {0.03f, -0.06f}), Rgb(0, 0, 0, 0.35f), 4);
  img.Draw(Offset(bomb, 0.06f), Rgb(1, 1, 1, 0.9f));
  img.Draw(bomb, [](V2 p) { return Mix(Rgb(0.05f, 0.05f, 0.1f), Rgb(0.32f, 0.32f, 0.42f), std::clamp(p.y + 0.5f, 0.0f, 1.0f)); });
  img.Draw(Circle({-0.26f, 0.12f}, 0.15f), Rgb(1, 1, 1, 0.6f));
  img.Draw(RoundBox({0.36f, 0.5f}, {0.11f, 0.14f}, 0.04f), Rgb(0.35f, 0.35f, 0.4f));
  img.Draw(Polygon(Star(4, 0.3f, 0.09f, {0.55f, 0.74f})), Rgb(1, 0.95f, 0.5f));
}

void DrawGoalLine(Image& img) {
  Sdf disk = Circle({0, 0}, 0.8f);
  DrawBody(img, disk, Gradient(Rgb(0.55f, 0.58f, 0.66f)), Rgb(0.2f, 0.2f, 0.26f));
  // Both passes paint on the same disk and make a cross with four heads. The shapes are rebuilt in
  // each pass, so the rotation applies to fresh horizontal ones. Tips reach 0.74 + 0.03 = 0.77,
  // inside the disk's 0.8.
  for (bool vertical : {false, true}) {
    Sdf band = RoundBox({0, 0}, {0.62f, 0.08f}, 0.04f);
    Sdf right = Polygon({{0.44f, 0.24f}, {0.74f, 0}, {0.44f, -0.24f}}, 0.03f);
    Sdf left = Polygon({{-0.44f, 0.24f}, {-0.44f, -0.24f}, {-0.74f, 0}}, 0.03f);
    if (vertical) band = Rotate90(band), right = Rotate90(right), left = Rotate90(left);
    for (const Sdf& s : {band, right, left}) img.Draw(s, Rgb(1, 1, 1, 0.95f));
  }
}

void DrawCoin(Image& img) {
  Sdf coin = Circle({0, 0}, 0.82f);
  DrawBody(img, coin, Gradient(Rgb(1.0f, 0.78f, 0.18f)), Rgb(0.55f, 0.33f, 0.05f));
  // Taking the absolute distance from a circle of radius 0.58 and subtracting 0.05 gives a ring
  // from 0.53 to 0.63. The star's points end at 0.36, well inside it.
  img.Draw([](V2 p) { return std::fabs(Len(p) - 0.58f) - 0.05f; }, Rgb(0.8f, 0.52f, 0.08f, 0.8f));
  img.Draw(Polygon(Star(5, 0.36f, 0.16f)), Rgb(1, 0.95f, 0.7f));
}

void DrawTile(Image& img, bool dark) {
  // Shade leaves alpha alone, so both layers carry 0.92. Where the inner face covers the outer
  // box, the result is 0.92 + 0.92 * 0.08 = 0.9936, while the border stays at 0.92.
  Px top = dark ? Rgb(0.50f, 0.58f, 0.78f, 0.92f) : Rgb(0.74f, 0.81f, 0.94f, 0.92f);
  Sdf tile = RoundBox({0, 0}, {0.98f, 0.98f}, 0.14f);
  img.Draw(tile, Shade(top, 0.85f));
  // The inner face sits 0.02 high, which leaves a border of 0.10 at the bottom and 0.06 at the
  // top. The blend needs no clamp, since pixel centres in a square picture stay within -1..1.
  img.Draw(RoundBox({0, 0.02f}, {0.9f, 0.9f}, 0.1f), [=](V2 p) { return Mix(Shade(top, 0.95f), top, (p.y + 1) / 2); });
}

// One unit is half the shorter side, so a 240 x 80 picture runs from -3 to 3 across and the body
// is 0.96 * 3 = 2.88 wide each way. The picture must be at least as wide as it is high. The ratio
// starts with a float, so there is no integer division.
void DrawButton(Image& img) {
  // Drawn white: the image's colour tints it.
  Sdf body = RoundBox({0, 0}, {0.96f * img.w() / img.h(), 0.9f}, 0.35f);
  img.Draw(Shift(body, {0, -0.06f}), Rgb(0, 0, 0, 0.3f), 3);
  img.Draw(body, [](V2 p) { return Mix(Rgb(0.78f, 0.78f, 0.8f), Rgb(1, 1, 1), (p.y + 1) / 2); });
  img.Draw(Intersect(body, RoundBox({0, 0.55f}, {0.9f * img.w() / img.h(), 0.25f}, 0.2f)), Rgb(1, 1, 1, 0.5f));
}

void DrawRing(Image& img) {
  Sdf ring = [](V2 p) { return std::fabs(Len(p) - 0.8f) - 0.14f; };
  img.Draw(ring, Rgb(1, 1, 1));
}

void DrawParticle(Image& img) {
  // Two fades multiply here: the paint's alpha falls with the distance from the centre, and
  // softness 6 spreads the edge. In a 32-pixel picture the edge runs from about 0.36 to 0.74; at
  // 0.55 cover is 0.5 and paint alpha 0.45, giving about 0.23.
  img.Draw(Circle({0, 0}, 0.55f), [](V2 p) { return Rgb(1, 1, 1, std::clamp(1 - Len(p), 0.0f, 1.0f)); }, 6);
}


// ---- blockers and the other piece kinds: told apart by shape, layers shown as notches.

// n small marks in a row across the lower part of a piece (layer counts).
void DrawNotches(Image& img, int n, Px ink) {
  for (int k = 0; k < n; ++k) {
    // Centres the row on x = 0: n = 3 gives -0.26, 0 and 0.26, and n = 2 gives -0.13 and 0.13.
    // Dots are 0.18 across, so a gap of 0.08 remains. Zero draws nothing.
    float x = (k - (n - 1) / 2.0f) * 0.26f;
    img.Draw(Circle({x, -0.5f}, 0.09f), ink);
  }
}

void DrawStone(Image& img, int layers, bool oily) {
  Px base = oily ? Rgb(0.28f, 0.26f, 0.3f) : Rgb(0.62f, 0.6f, 0.58f);
  Sdf block = Polygon({{-0.8f, -0.62f}, {-0.86f, 0.3f}, {-0.4f, 0.8f}, {0.45f, 0.78f}, {0.86f, 0.25f}, {0.78f, -0.66f}}, 0.08f);
  DrawBody(img, block, Gradient(base), Shade(base, 0.45f));
  img.Draw(Polygon({{-0.3f, 0.5f}, {-0.05f, 0.1f}, {0.02f, 0.14f}, {-0.22f, 0.55f}}), Shade(base, 0.6f));
  if (oily) img.Draw(Circle({0.25f, 0.2f}, 0.22f), Rgb(0.05f, 0.05f, 0.08f, 0.8f));
  DrawNotches(img, layers, Rgb(1, 1, 1, 0.85f));
}

void DrawMoveStaticStone(Image& img, int layers) {
  Px base = Rgb(0.55f, 0.42f, 0.3f);
  DrawBody(img, RoundBox({0, 0}, {0.78f, 0.78f}, 0.12f), Gradient(base), Shade(base, 0.45f));
  img.Draw(Polygon({{-0.25f, 0.35f}, {0.25f, 0.35f}, {0, 0.05f}}), Rgb(1, 1, 1, 0.8f));  // falls, never swaps
  DrawNotches(img, layers, Rgb(1, 1, 1, 0.85f));
}

void DrawCoconut(Image& img, int layers) {
  Px base = Rgb(0.45f, 0.28f, 0.15f);
  DrawBody(img, Circle({0, 0}, 0.8f), Gradient(base), Shade(base, 0.45f));
  for (V2 c : {V2{-0.22f, 0.22f}, V2{0.22f, 0.22f}, V2{0, -0.08f}}) img.Draw(Circle(c, 0.1f), Rgb(0.2f, 0.12f, 0.06f));
  DrawNotches(img, layers, Rgb(1, 0.95f, 0.85f, 0.9f));
}

void DrawEgg(Image& img, int colour) {
  Px shell = Rgb(0.98f, 0.96f, 0.9f);
  Sdf egg = [](V2 p) { return Len({p.x / (p.y > 0 ? 0.66f : 0.78f), p.y / 0.86f}) - 1; };
  // The scaled length minus 1 is not a distance in picture units. Multiplying by 0.7, near the
  // egg's half-axes, brings it close, so that DrawBody's rim and highlight offsets come out at
  // about the intended width.
  DrawBody(img, [=](V2 p) { return egg(p) * 0.7f; }, Gradient(shell), Rgb(0.5f, 0.45f, 0.4f));
  for (V2 c : {V2{-0.25f, -0.2f}, V2{0.2f, 0.1f}, V2{0.05f, -0.45f}}) img.Draw(Circle(c, 0.13f), kColours[colour]);
}

void DrawFish(Image& img, int colour) {
  Px base = kColours[colour];
  Sdf body = [](V2 p) { return Len({(p.x + 0.12f) / 0.62f, p.y / 0.42f}) - 1; };
  Sdf tail = Polygon({{0.4f, 0}, {0.9f, 0.42f}, {0.9f, -0.42f}}, 0.04f);
  // The minimum of two distances is their union. The factor 0.4 brings the ellipse near true
  // units, so the rim is of similar width on body and tail, and it does not move the outline. The
  // body ends at x = 0.5 and the tail begins at 0.4, so they overlap.
  Sdf fish = [=](V2 p) { return std::min(body(p) * 0.4f, tail(p)); };
  DrawBody(img, fish, Gradient(base), Shade(base, 0.42f));
  img.Draw(Circle({-0.42f, 0.1f}, 0.09f), Rgb(1, 1, 1));
  img.Draw(Circle({-0.44f, 0.1f}, 0.045f), Rgb(0, 0, 0));
}

void DrawTimebomb(Image& img, int colour) {
  DrawPiece(img, colour);
  img.Draw(Circle({0, 0}, 0.5f), Rgb(1, 1, 1, 0.92f));
  // The two hands cross at the centre of the white face, the longer one reaching up to 0.37 and
  // the shorter one right to 0.28.
  img.Draw(RoundBox({0, 0.17f}, {0.04f, 0.2f}, 0.02f), Rgb(0.1f, 0.1f, 0.1f));
  img.Draw(RoundBox({0.13f, 0}, {0.15f, 0.04f}, 0.02f), Rgb(0.1f, 0.1f, 0.1f));
}

void DrawTimerFrame(Image& img) {
  // The ring covers radii 0.49 to 0.61, starting just inside the 0.5 radius of DrawTimebomb's
  // face. Everything else stays transparent.
  img.Draw([](V2 p) { return std::fabs(Len(p) - 0.55f) - 0.06f; }, Rgb(0.2f, 0.2f, 0.25f));
}

void DrawCat(Image& img, bool second) {
  Px fur = second ? Rgb(0.95f, 0.65f, 0.3f) : Rgb(0.55f, 0.55f, 0.6f);
  Sdf head = Circle({0, -0.08f}, 0.68f);
  Sdf ears = [](V2 p) {
    return std::min(Polygon({{-0.62f, 0.2f}, {-0.5f, 0.88f}, {-0.12f, 0.5f}})(p), Polygon({{0.62f, 0.2f}, {0.12f, 0.5f}, {0.5f, 0.88f}})(p));
  };
  // Head and ears are joined before DrawBody, so one shadow and one rim go round the whole
  // outline. Drawn one by one, they would show a rim where they meet.
  DrawBody(img, [=](V2 p) { return std::min(head(p), ears(p)); }, Gradient(fur), Shade(fur, 0.42f));
  for (float x : {-0.25f, 0.25f}) img.Draw(Circle({x, 0.02f}, 0.1f), Rgb(0.1f, 0.1f, 0.1f));
  img.Draw(Polygon({{-0.08f, -0.2f}, {0.08f, -0.2f}, {0, -0.3f}}), Rgb(0.9f, 0.4f, 0.5f));
}

void DrawMonster(Image& img) {
  Px skin = Rgb(0.35f, 0.7f, 0.35f);
  DrawBody(img, RoundBox({0, -0.05f}, {0.75f, 0.72f}, 0.4f), Gradient(skin), Shade(skin, 0.4f));
  for (float x : {-0.28f, 0.28f}) {
    img.Draw(Circle({x, 0.18f}, 0.17f), Rgb(1, 1, 1));
    img.Draw(Circle({x, 0.15f}, 0.08f), Rgb(0, 0, 0));
  }
  img.Draw(RoundBox({0, -0.35f}, {0.35f, 0.08f}, 0.06f), Rgb(0.15f, 0.05f, 0.05f));
}

void DrawFireflyBox(Image& img) {
  Px wood = Rgb(0.6f, 0.4f, 0.2f);
  DrawBody(img, RoundBox({0, 0}, {0.8f, 0.72f}, 0.08f), Gradient(wood), Shade(wood, 0.45f));
  for (float y : {-0.3f, 0.1f, 0.5f}) img.Draw(RoundBox({0, y}, {0.74f, 0.03f}, 0.01f), Shade(wood, 0.55f));
}

void DrawFirefly(Image& img) {
  // The alpha reaches zero at 0.6, the circle's own radius, so the glow ends without a visible
  // edge.
  img.Draw(Circle({0, 0}, 0.6f), [](V2 p) { return Rgb(1, 0.95f, 0.4f, std::clamp(1 - Len(p) / 0.6f, 0.0f, 1.0f)); }, 4);
  img.Draw(Circle({0, 0}, 0.22f), Rgb(1, 0.9f, 0.3f));
}

void DrawChocolate(Image& img, int layers) {
  Px base = Rgb(0.4f, 0.22f, 0.12f);
  DrawBody(img, RoundBox({0, 0}, {0.82f, 0.82f}, 0.08f), Gradient(base), Shade(base, 0.5f));
  for (float x : {-0.4f, 0.4f})
    for (float y : {-0.4f, 0.4f}) img.Draw(RoundBox({x, y}, {0.3f, 0.3f}, 0.05f), Mix(base, Rgb(1, 1, 1), 0.12f));
  // One bar stands for every count above 1, so a third layer would need a mark of its own.
  if (layers > 1) img.Draw(RoundBox({0, 0}, {0.16f, 0.82f}, 0.02f), Rgb(0.95f, 0.9f, 0.8f, 0.9f));
}

void DrawHardStone(Image& img, int layers) {
  Px base = Rgb(0.36f, 0.4f, 0.48f);
  // Eight corners are 45 degrees apart, so starting at 22.5 puts flat sides at the top, bottom,
  // left and right.
  DrawBody(img, Polygon(Regular(8, 0.86f, 22.5f), 0.04f), Gradient(base), Shade(base, 0.4f));
  img.Draw(Polygon(Regular(8, 0.5f, 22.5f)), Mix(base, Rgb(1, 1, 1), 0.15f));
  DrawNotches(img, layers, Rgb(1, 1, 1, 0.9f));
}

void DrawBasketFrame(Image& img) {
  Px wood = Rgb(0.66f, 0.45f, 0.22f);
  img.Draw([](V2 p) { return std::fabs(RoundBox({0, -0.1f}, {0.82f, 0.62f}, 0.14f)(p)) - 0.07f; }, wood);
  img.Draw([](V2 p) { return std::fabs(Len({p.x, p.y - 0.35f}) - 0.55f) - 0.05f; }, Shade(wood, 0.8f));
}

// A basket of colour c filled to `fill` thirds: it produces when the last third is hit.
void DrawBasket(Image& img, int colour, int fill) {
  Px wood = Rgb(0.72f, 0.5f, 0.26f);
  DrawBody(img, Polygon({{-0.78f, 0.1f}, {0.78f, 0.1f}, {0.6f, -0.72f}, {-0.6f, -0.72f}}, 0.05f), Gradient(wood),
           Shade(wood, 0.45f));
  // The balls are centred like the notches: three sit at -0.42, 0 and 0.42. They are painted after
  // the basket and overlap its upper edge, and the 0.42 step just clears their 0.4 width.
  for (int k = 0; k < fill; ++k) img.Draw(Circle({(k - (fill - 1) / 2.0f) * 0.42f, 0.22f}, 0.2f), kColours[colour]);
}

// One quarter of a 2 x 2 cake: the corner it sits in rounds off, the rest joins its neighbours.
void DrawCake(Image& img, int part, int layers) {
  // Parts run left to right, then top to bottom, with y pointing up. Part 0 is the top left one,
  // so the centre lies right and down: sx = 1, sy = -1.
  const float sx = (part % 2 == 0) ? 1.0f : -1.0f, sy = (part < 2) ? -1.0f : 1.0f;  // towards the centre
  Px sponge = Rgb(0.96f, 0.85f, 0.62f), cream = Rgb(1, 0.75f, 0.8f);
  Sdf quarter = [=](V2 p) {
    V2 q{p.x * sx, p.y * sy};  // the cake's centre lies towards +x, +y
    // The box runs from -0.95 to 1.55. On the two sides facing the centre it passes the picture's
    // border at 1, so those sides are cut straight and meet the next quarter, while the outer
    // sides keep a 0.05 margin and one round corner.
    return RoundBox({0.3f, 0.3f}, {1.25f, 1.25f}, 0.5f)(q);
  };
  img.Draw(quarter, Shade(sponge, 0.8f));
  img.Draw(Offset(quarter, -0.08f), sponge);
  // Dots start on the outer side and step towards the cake's centre: for sx = 1 they are at -0.35,
  // -0.05 and 0.25. They lie in the outer half vertically, mirrored with the quarter.
  for (int k = 0; k < layers; ++k) img.Draw(Circle({-sx * 0.35f + sx * 0.3f * k, -sy * 0.3f}, 0.14f), cream);
}

void DrawMoveOil(Image& img, int layers) {
  Px oil = Rgb(0.08f, 0.08f, 0.12f, 0.55f);
  img.Draw([](V2 p) { return Len({p.x / 0.9f, p.y / 0.6f}) - 1; }, oil, 3);
  // The cap keeps the row inside the picture: nine dots would put the outer ones at 1.04, while
  // five end at 0.61. Counts from 5 up therefore look the same.
  DrawNotches(img, std::min(layers, 5), Rgb(1, 1, 1, 0.7f));
}

}  // namespace

// The tutorials' help pictures (HelpArt.cpp), drawn from the piece art written before them.
int DrawHelpPictures(const std::string& root, const std::string& fontFile);
// The words over the board and the timebomb's numbers (WordArt.cpp).
int DrawWordsAndNumbers(const std::string& root, const std::string& fontFile);
// The in-level interface's pictures (UIArt.cpp).
int DrawInterfacePictures(const std::string& root);
// The blockers' and the boosters' pictures over the board (BlockerArt.cpp).
int DrawBlockerArt(const std::string& root);
// The screens around the levels (MenuArt.cpp), drawn from the interface's pictures.
int DrawMenuPictures(const std::string& root, const std::string& fontFile);

// Writes the whole set under the given folder. A picture that cannot be saved is counted and the
// run goes on. Returns 2 for wrong arguments, 1 if anything failed, otherwise 0.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: match3-art ASSET_DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  int failed = 0;
  // Each call starts from a new, fully transparent picture, runs `draw` on it at once and saves
  // it, so the drawing functions keep no state between pictures.
  auto write = [&](const std::string& rel, int w, int h, const std::function<void(Image&)>& draw) {
    Image img(w, h);
    draw(img);
    std::string file = root + "/" + rel + ".png";
    if (img.Save(file)) {
      std::printf("%s\n", file.c_str());
      // Board pictures span one board cell, 2 world units, as the cell art does.
      if (rel.rfind("Textures/symbol/", 0) == 0 && w == kPiece && h == kPiece) {
        // Save has already created the folder by now. The side file shares the picture's stem, so
        // f0.png gets f0.sprite.json; pictures under Sprites or Textures/tile get none.
        std::ofstream(root + "/" + rel + ".sprite.json", std::ios::binary) << "{\"pixelsPerUnit\": " << kPiecePixelsPerUnit << "}";
      }
    } else {
      std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), SDL_GetError());
      ++failed;
    }
  };
  // Names as the static configuration builds them: prefix + file index (colour - 1).
  for (int c = 0; c < 6; ++c) {
    const std::string n = std::to_string(c);
    write("Textures/symbol/f" + n, kPiece, kPiece, [c](Image& i) { DrawPiece(i, c); });
    write("Textures/symbol/row" + n, kPiece, kPiece, [c](Image& i) { DrawLine(i, c, false); });
    write("Textures/symbol/col" + n, kPiece, kPiece, [c](Image& i) { DrawLine(i, c, true); });
    write("Textures/symbol/bomb" + n, kPiece, kPiece, [c](Image& i) { DrawBomb(i, c); });
  }
  write("Textures/symbol/same", kPiece, kPiece, DrawRainbow);
  for (int c = 0; c < 6; ++c) {
    const std::string n = std::to_string(c);
    write("Textures/symbol/egg" + n, kPiece, kPiece, [c](Image& i) { DrawEgg(i, c); });
    // Butterfly pictures count from 1.
    write("Textures/symbol/fish" + std::to_string(c + 1), kPiece, kPiece, [c](Image& i) { DrawFish(i, c); });
    write("Textures/symbol/timer_bomb" + n, kPiece, kPiece, [c](Image& i) { DrawTimebomb(i, c); });
  }
  for (int n = 1; n <= 5; ++n) {
    const std::string k = std::to_string(n);
    write("Textures/symbol/stone" + k, kPiece, kPiece, [n](Image& i) { DrawStone(i, n, false); });
    write("Textures/symbol/move_static_stone" + k, kPiece, kPiece, [n](Image& i) { DrawMoveStaticStone(i, n); });
    write("Textures/symbol/move_stone" + k, kPiece, kPiece, [n](Image& i) { DrawCoconut(i, n); });
  }
  write("Textures/symbol/stone_oil", kPiece, kPiece, [](Image& i) { DrawStone(i, 1, true); });
  write("Textures/symbol/timer_frame", kPiece, kPiece, DrawTimerFrame);
  write("Textures/symbol/f12", kPiece, kPiece, [](Image& i) { DrawCat(i, false); });
  write("Textures/symbol/f13", kPiece, kPiece, [](Image& i) { DrawCat(i, true); });
  write("Textures/symbol/monster", kPiece, kPiece, DrawMonster);
  write("Textures/symbol/firefly_box", kPiece, kPiece, DrawFireflyBox);
  // At 32 pixels this fails the size test in `write`, so it gets no side file although it lies in
  // the symbol folder.
  write("Textures/symbol/firefly", 32, 32, DrawFirefly);
  write("Textures/symbol/chocolate1", kPiece, kPiece, [](Image& i) { DrawChocolate(i, 1); });
  write("Textures/symbol/chocolate2", kPiece, kPiece, [](Image& i) { DrawChocolate(i, 2); });
  for (int n = 1; n <= 5; ++n)
    write("Sprites/hardstone" + std::to_string(n), kPiece, kPiece, [n](Image& i) { DrawHardStone(i, n); });
  write("Sprites/basket_frame", kPiece, kPiece, DrawBasketFrame);
  for (int c = 0; c < 6; ++c)
    for (int d = 1; d <= 3; ++d)
      write("Sprites/basket" + std::to_string(c) + "_" + std::to_string(d), kPiece, kPiece,
            [c, d](Image& i) { DrawBasket(i, c, d); });
  // The order must match DrawCake's part numbers, or a quarter would be saved under another
  // corner's name.
  const char* cakeParts[4] = {"left_top", "right_top", "left_bottom", "right_bottom"};
  for (int part = 0; part < 4; ++part)
    for (int n = 1; n <= 3; ++n)
      write(std::string("Textures/symbol/cake_") + cakeParts[part] + std::to_string(n), kPiece, kPiece,
            [part, n](Image& i) { DrawCake(i, part, n); });
  for (int n = 1; n <= 9; ++n)
    write("Textures/symbol/moveoil" + std::to_string(n), kPiece, kPiece, [n](Image& i) { DrawMoveOil(i, n); });
  write("Textures/tile/LightTile", kPiece, kPiece, [](Image& i) { DrawTile(i, false); });
  write("Textures/tile/DarkTile", kPiece, kPiece, [](Image& i) { DrawTile(i, true); });
  write("Textures/ui/button", 240, 80, DrawButton);
  write("Textures/ui/ring", 128, 128, DrawRing);
  write("Textures/fx/particle", 32, 32, DrawParticle);
  write("Textures/symbol/target_bomb", kPiece, kPiece, DrawGoalBomb);
  write("Textures/symbol/target_line", kPiece, kPiece, DrawGoalLine);
  write("Textures/fx/coin", kPiece, kPiece, DrawCoin);
  // These calls come after the writes above because the help pictures read piece art from disk;
  // moved earlier, they would find it absent or left from a previous run. Their results are added
  // to the failure count.
  failed += DrawHelpPictures(root, MATCH3_ART_FONT);
  failed += DrawWordsAndNumbers(root, MATCH3_ART_FONT);
  failed += DrawInterfacePictures(root);
  failed += DrawBlockerArt(root);
  // Must stay after DrawInterfacePictures, whose output it draws from.
  failed += DrawMenuPictures(root, MATCH3_ART_FONT);
  // Folds the count into 1, since many systems keep just the low 8 bits of an exit status and 256
  // failures would read as success.
  return failed ? 1 : 0;
}
