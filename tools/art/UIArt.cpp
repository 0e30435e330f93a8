// The pictures of the in-level interface: bars, panels, buttons, icons, the score bar and the
// magic meter, booster and goal pictures, drawn in the look of the board's pieces (shadow,
// dark rim, shaded body, highlight). Texts are drawn by the game itself.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/ArtKit.h"

namespace {

using namespace art;

// The interface's colours, taken from the board: the tiles' lavender blue and the pieces' hues.
const Px kIndigo = Rgb(0.27f, 0.22f, 0.55f);
const Px kLavender = Rgb(0.74f, 0.81f, 0.94f);
const Px kCream = Rgb(0.99f, 0.97f, 1.0f);
const Px kGold = Rgb(1.0f, 0.8f, 0.14f);
const Px kGreen = Rgb(0.3f, 0.78f, 0.3f);
const Px kOrange = Rgb(1.0f, 0.58f, 0.14f);
const Px kBlue = Rgb(0.24f, 0.55f, 0.96f);
const Px kRed = Rgb(0.92f, 0.27f, 0.3f);
const Px kPurple = Rgb(0.58f, 0.36f, 0.88f);
const Px kInk = Rgb(0.16f, 0.12f, 0.3f);
const Px kWhite = Rgb(1, 1, 1);

// Half the picture in drawing units (the shorter side spans 2).
V2 Half(const Image& img) {
  // Dividing both sides by the shorter one makes half of that side 1 and keeps units square. A 720
  // x 200 bar gives {3.6, 1}, and a square picture gives {1, 1}, which is why the round pictures
  // use plain numbers without calling this.
  const float m = static_cast<float>(std::min(img.w(), img.h()));
  return {img.w() / m, img.h() / m};
}

// A shape is a function giving the distance to its edge, negative inside, so the smaller of two
// distances covers both shapes. The result holds copies of both functions, so it can outlive the
// arguments.
Sdf Union(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
// Negating b turns it inside out, so a point counts as inside only when it is in a and outside b.
Sdf Subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
// `width` is half the thickness of the band: radius 0.58 with width 0.06 covers 0.52 to 0.64.
Sdf Ring(V2 c, float r, float width) {
  return [=](V2 p) { return std::fabs(Len(p - c) - r) - width; };
}
// A bar with round ends, `width` being its radius. The two ends must differ, because the
// projection divides by the squared length between them.
Sdf Segment(V2 a, V2 b, float width) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    // t is the nearest place along the line, 0 at a and 1 at b. The clamp holds points beyond
    // either end to that end, which is what rounds the caps.
    float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len({pa.x - ba.x * t, pa.y - ba.y * t}) - width;
  };
}
// Only the part of a ring between two angles (degrees, counter-clockwise from +x).
Sdf Arc(V2 c, float r, float width, float fromDeg, float toDeg) {
  return [=](V2 p) {
    V2 d = p - c;
    // atan2 gives -180 to 180, so the angle is raised by full turns until it is not below fromDeg.
    // For an arc from 40 to 320, a point straight down comes out as -90, becomes 270 and lies on
    // the arc; a point at 0 becomes 360 and falls in the gap.
    float a = std::atan2(d.y, d.x) * 180 / kPi;
    while (a < fromDeg) a += 360;
    if (a <= toDeg) return std::fabs(Len(d) - r) - width;
    // In the gap the nearest part of the arc is one of its two ends, so the distance is taken to a
    // dot of radius `width` there. This also gives the arc round caps.
    auto end = [&](float deg) {
      V2 e{c.x + r * std::cos(deg * kPi / 180), c.y + r * std::sin(deg * kPi / 180)};
      return Len(p - e) - width;
    };
    return std::min(end(fromDeg), end(toDeg));
  };
}

// A body in the board's look, lit from above, with its rim.
void Body(Image& img, const Sdf& shape, Px base) { DrawBody(img, shape, Gradient(base), Shade(base, 0.42f)); }

// A white glyph with a dark edge, as icons on buttons show.
void Glyph(Image& img, const Sdf& shape, Px ink = kWhite) {
  // The order matters: the shadow goes down first, then the grown dark copy, then the glyph
  // itself, which leaves just a 0.06 rim of the dark copy showing.
  img.Draw(Shift(shape, {0.02f, -0.05f}), Rgb(0, 0, 0, 0.35f), 3);
  img.Draw(Offset(shape, 0.06f), Shade(kInk, 0.9f));
  img.Draw(shape, ink);
}

// ---- panels and bars

void DrawBar(Image& img) {
  V2 h = Half(img);
  // The box stops short of the picture's edge to leave room for rim and shadow. With h.y = 1 it
  // spans -0.88 to 0.92, the rim adds 0.04 around it, and the shadow, moved down 0.06, reaches
  // -0.94.
  Sdf box = RoundBox({0, 0.02f}, {h.x - 0.04f, h.y - 0.1f}, 0.3f);
  img.Draw(Shift(box, {0, -0.06f}), Rgb(0, 0, 0, 0.35f), 5);
  img.Draw(Offset(box, 0.04f), Shade(kIndigo, 0.55f));
  // The last argument runs from 0 at the bottom of the picture to 1 at the top, so the bar is
  // lighter above.
  img.Draw(box, [=](V2 p) { return Mix(Shade(kIndigo, 0.85f), Mix(kIndigo, kLavender, 0.25f), (p.y + h.y) / (2 * h.y)); });
  // A faint gloss on the upper part: a band from 0.2 to 0.9 of h.y, cut by a copy of the box
  // shrunk by 0.06 so that it stays clear of the rim.
  img.Draw(Intersect(Offset(box, -0.06f), RoundBox({0, h.y * 0.55f}, {h.x, h.y * 0.35f}, 0.2f)), Rgb(1, 1, 1, 0.12f));
}

void DrawPanel(Image& img) {
  V2 h = Half(img);
  Sdf box = RoundBox({0, 0}, {h.x - 0.05f, h.y - 0.05f}, 0.14f);
  img.Draw(Shift(box, {0, -0.03f}), Rgb(0, 0, 0, 0.4f), 6);
  img.Draw(Offset(box, 0.03f), Shade(kIndigo, 0.7f));
  img.Draw(box, [=](V2 p) { return Mix(Mix(kLavender, kCream, 0.4f), kCream, (p.y + h.y) / (2 * h.y)); });
  // The header band the title sits on.
  Sdf band = Intersect(box, RoundBox({0, h.y - 0.2f}, {h.x, 0.2f}, 0.02f));
  // The band is 0.4 units tall, its top 0.05 cut off by the box. A unit is half the shorter side,
  // so 0.4 means 120 pixels in a 600 x 700 panel and 60 in a 580 x 300 one. The gradient runs from
  // 0 at the band's lower edge to 1 at the picture's top.
  img.Draw(band, [=](V2 p) { return Mix(kIndigo, Mix(kIndigo, kLavender, 0.35f), (p.y - h.y + 0.4f) / 0.4f); });
}

void DrawPlate(Image& img) {
  V2 h = Half(img);
  Sdf box = RoundBox({0, 0}, {h.x - 0.06f, h.y - 0.06f}, 0.3f);
  img.Draw(Offset(box, 0.05f), Shade(kIndigo, 0.5f));
  img.Draw(box, [=](V2 p) { return Mix(Rgb(0.2f, 0.16f, 0.42f), Rgb(0.33f, 0.28f, 0.62f), (p.y + h.y) / (2 * h.y)); });
}


// ---- buttons

void DrawButton(Image& img, Px base) {
  V2 h = Half(img);
  // The body sits above the middle to leave room for its raised edge and shadow. With h.y = 1 it
  // spans -0.78 to 0.9, the edge reaches -0.88 and the shadow -0.94, all within the picture.
  Sdf body = RoundBox({0, 0.06f}, {h.x - 0.06f, h.y - 0.16f}, 0.42f);
  img.Draw(Shift(body, {0, -0.1f}), Shade(base, 0.45f));  // the raised edge below: it looks pressable
  img.Draw(Shift(body, {0, -0.16f}), Rgb(0, 0, 0, 0.3f), 4);
  img.Draw(Offset(body, 0.04f), Shade(base, 0.4f));
  img.Draw(body, Gradient(base));
  img.Draw(Intersect(Offset(body, -0.08f), RoundBox({0, h.y * 0.45f}, {h.x, h.y * 0.3f}, 0.2f)), Rgb(1, 1, 1, 0.28f));
}

void DrawRoundButton(Image& img, Px base) {
  // As with the wide button, the disc is lifted by 0.05 so that the edge and shadow below it fit:
  // they reach -0.87 and -0.92.
  Sdf c = Circle({0, 0.05f}, 0.82f);
  img.Draw(Shift(c, {0, -0.1f}), Shade(base, 0.45f));
  img.Draw(Shift(c, {0, -0.15f}), Rgb(0, 0, 0, 0.3f), 4);
  img.Draw(Offset(c, 0.05f), Shade(base, 0.4f));
  img.Draw(c, Gradient(base));
  img.Draw(Intersect(Offset(c, -0.12f), Circle({-0.2f, 0.5f}, 0.5f)), Rgb(1, 1, 1, 0.3f));
}

// A sound switch: the round button with its glyph, struck through when off; pressed, it sits
// lower and darker.
void DrawSwitch(Image& img, const Sdf& glyph, bool off, bool pressed) {
  const Px base = off ? Rgb(0.5f, 0.5f, 0.6f) : kPurple;
  // Pressing lowers the disc by 0.07, from 0.05 to -0.02. The glyph offset below drops by the same
  // 0.07, so change both together or the glyph will slide on the button.
  Sdf c = Circle({0, pressed ? -0.02f : 0.05f}, 0.82f);
  // A pressed button has no raised edge, which makes it look pushed in.
  if (!pressed) img.Draw(Shift(c, {0, -0.1f}), Shade(base, 0.45f));
  img.Draw(Shift(c, {0, -0.12f}), Rgb(0, 0, 0, 0.3f), 4);
  img.Draw(Offset(c, 0.05f), Shade(base, 0.4f));
  img.Draw(c, Gradient(pressed ? Shade(base, 0.85f) : base));
  const V2 at{0, pressed ? -0.07f : 0};
  // Dividing the point by 0.85 shrinks the glyph, and multiplying the result by 0.85 turns it back
  // into a true distance. Without the second step the rim that Glyph adds would shrink as well.
  Glyph(img, Shift([=](V2 p) { return glyph({p.x / 0.85f, p.y / 0.85f}) * 0.85f; }, at));
  if (off) {
    // Drawn after the glyph so that it crosses over it, and moved by the same offset so that it
    // follows a pressed button.
    Sdf slash = Shift(Segment({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.09f), at);
    img.Draw(Offset(slash, 0.05f), kWhite);
    img.Draw(slash, kRed);
  }
}

// ---- icons (white glyphs; the button under them gives the colour)

Sdf PauseGlyph() { return Union(RoundBox({-0.26f, 0}, {0.13f, 0.5f}, 0.06f), RoundBox({0.26f, 0}, {0.13f, 0.5f}, 0.06f)); }
Sdf CloseGlyph() { return Union(Segment({-0.42f, -0.42f}, {0.42f, 0.42f}, 0.13f), Segment({-0.42f, 0.42f}, {0.42f, -0.42f}, 0.13f)); }
Sdf PlayGlyph() { return Polygon({{-0.3f, 0.5f}, {0.5f, 0}, {-0.3f, -0.5f}}, 0.08f); }
Sdf HomeGlyph() {
  Sdf roof = Polygon({{-0.62f, 0.05f}, {0, 0.6f}, {0.62f, 0.05f}}, 0.04f);
  Sdf house = RoundBox({0, -0.22f}, {0.42f, 0.32f}, 0.05f);
  // The door is cut after roof and walls are joined. It starts at the walls' lower edge, y =
  // -0.54, so it is open at the bottom.
  return Subtract(Union(roof, house), RoundBox({0, -0.34f}, {0.12f, 0.2f}, 0.03f));
}
Sdf RetryGlyph() {
  // The gap of 80 degrees is on the right. The arrow head sits over the arc's 40 degree end, near
  // (0.32, 0.27), and points down into the gap, so the arrow turns clockwise.
  Sdf arc = Arc({0, 0}, 0.42f, 0.1f, 40, 320);
  Sdf head = Polygon({{0.2f, 0.2f}, {0.62f, 0.42f}, {0.5f, -0.05f}}, 0.03f);
  return Union(arc, head);
}
Sdf NoteGlyph() {
  Sdf heads = Union(Circle({-0.3f, -0.38f}, 0.17f), Circle({0.32f, -0.3f}, 0.17f));
  // The right stem is 0.08 higher than the left, as is its head, and both stems start at their
  // head's centre. The beam's corners follow the stems' tops (0.5 and 0.58) and outer sides (-0.21
  // and 0.51), so moving a stem means moving the beam too.
  Sdf stems = Union(RoundBox({-0.16f, 0.06f}, {0.05f, 0.44f}, 0.02f), RoundBox({0.46f, 0.14f}, {0.05f, 0.44f}, 0.02f));
  Sdf beam = Polygon({{-0.21f, 0.5f}, {0.51f, 0.58f}, {0.51f, 0.4f}, {-0.21f, 0.32f}});
  return Union(Union(heads, stems), beam);
}
Sdf SpeakerGlyph() {
  Sdf box = Polygon({{-0.56f, 0.18f}, {-0.3f, 0.18f}, {0.02f, 0.48f}, {0.02f, -0.48f}, {-0.3f, -0.18f}, {-0.56f, -0.18f}}, 0.04f);
  // The two sound waves share one centre. Their range starts below zero, which Arc accepts because
  // atan2 gives negative angles too.
  return Union(box, Union(Arc({0.05f, 0}, 0.28f, 0.06f, -50, 50), Arc({0.05f, 0}, 0.5f, 0.06f, -50, 50)));
}
Sdf PlusGlyph() { return Union(RoundBox({0, 0}, {0.5f, 0.14f}, 0.05f), RoundBox({0, 0}, {0.14f, 0.5f}, 0.05f)); }
Sdf CheckGlyph() { return Union(Segment({-0.45f, 0}, {-0.12f, -0.35f}, 0.13f), Segment({-0.12f, -0.35f}, {0.5f, 0.4f}, 0.13f)); }
Sdf VideoGlyph() {
  return Union(RoundBox({-0.14f, 0}, {0.38f, 0.3f}, 0.08f), Polygon({{0.22f, 0}, {0.6f, 0.3f}, {0.6f, -0.3f}}, 0.03f));
}
Sdf ClockGlyph() {
  return Union(Ring({0, 0}, 0.5f, 0.09f), Union(Segment({0, 0}, {0, 0.3f}, 0.07f), Segment({0, 0}, {0.22f, -0.1f}, 0.07f)));
}
Sdf SwapGlyph() {
  Sdf top = Union(Segment({-0.45f, 0.2f}, {0.3f, 0.2f}, 0.08f), Polygon({{0.25f, 0.42f}, {0.6f, 0.2f}, {0.25f, -0.02f}}, 0.02f));
  Sdf bottom = Union(Segment({0.45f, -0.22f}, {-0.3f, -0.22f}, 0.08f), Polygon({{-0.25f, 0}, {-0.6f, -0.22f}, {-0.25f, -0.44f}}, 0.02f));
  return Union(top, bottom);
}

void DrawIcon(Image& img, const Sdf& glyph) { Glyph(img, glyph); }

void DrawCheckBadge(Image& img) {
  Body(img, Circle({0, 0}, 0.82f), kGreen);
  Glyph(img, CheckGlyph());
}

void DrawLock(Image& img) {
  Px steel = Rgb(0.62f, 0.64f, 0.72f);
  // The shackle is drawn before the body, which then covers the lower part of its round ends: they
  // reach down to 0.08, while the body's top is at 0.14.
  img.Draw(Offset(Arc({0, 0.18f}, 0.34f, 0.1f, 0, 180), 0.05f), Shade(steel, 0.4f));
  img.Draw(Arc({0, 0.18f}, 0.34f, 0.1f, 0, 180), Gradient(steel));
  Body(img, RoundBox({0, -0.3f}, {0.56f, 0.44f}, 0.12f), kGold);
  img.Draw(Union(Circle({0, -0.22f}, 0.11f), RoundBox({0, -0.42f}, {0.05f, 0.14f}, 0.02f)), Shade(kGold, 0.35f));
}

// ---- stars, coins, life, moves, time

void DrawStar(Image& img) {
  Sdf s = Polygon(Star(5, 0.92f, 0.42f, {0, -0.05f}), 0.08f);
  Body(img, s, kGold);
  img.Draw(Intersect(Offset(s, -0.12f), Circle({-0.15f, 0.35f}, 0.35f)), Rgb(1, 1, 1, 0.35f));
}

void DrawStarSlot(Image& img) {
  // The same outline as in DrawStar, so a star laid over its slot matches it. Change both
  // together.
  Sdf s = Polygon(Star(5, 0.92f, 0.42f, {0, -0.05f}), 0.08f);
  img.Draw(Offset(s, 0.05f), Rgb(0.12f, 0.1f, 0.25f, 0.9f));
  img.Draw(s, Rgb(0.32f, 0.28f, 0.5f, 0.9f));
}

void DrawCoin(Image& img) {
  Body(img, Circle({0, 0}, 0.84f), kGold);
  img.Draw(Ring({0, 0}, 0.58f, 0.06f), Shade(kGold, 0.6f));
  img.Draw(RoundBox({0, 0}, {0.1f, 0.36f}, 0.05f), Shade(kGold, 0.55f));
}

void DrawLife(Image& img) {
  Sdf lobes = Union(Circle({-0.3f, 0.22f}, 0.4f), Circle({0.3f, 0.22f}, 0.4f));
  // The triangle fills the notch under the lobes, which meet at about y = -0.05, and its flat top
  // at 0.08 stays hidden inside them. Joining the parts before drawing keeps the rim from running
  // between them.
  Sdf point = Polygon({{-0.68f, 0.08f}, {0.68f, 0.08f}, {0, -0.76f}}, 0.05f);
  Body(img, Union(lobes, point), kRed);
}

void DrawMoves(Image& img) {
  Body(img, Circle({0, 0}, 0.84f), kBlue);
  Glyph(img, [](V2 p) { return SwapGlyph()({p.x / 0.8f, p.y / 0.8f}) * 0.8f; });
}

void DrawClock(Image& img) {
  Body(img, Circle({0, 0}, 0.84f), kOrange);
  Glyph(img, ClockGlyph());
}

// ---- boosters

void DrawHammer(Image& img) {
  Px wood = Rgb(0.72f, 0.46f, 0.22f), steel = Rgb(0.66f, 0.7f, 0.8f);
  Sdf handle = Segment({-0.5f, -0.62f}, {0.18f, 0.2f}, 0.11f);
  DrawBody(img, handle, Gradient(wood), Shade(wood, 0.4f));
  Sdf head = [](V2 p) {
    // The head lies across the handle's end, turned with it.
    const float c = std::cos(kPi / 4.4f), s = std::sin(kPi / 4.4f);
    // Moves the point to the head's centre and turns it back by about 41 degrees, so the head can
    // be described as an upright box. Turning keeps distances unchanged, so the rim stays even.
    V2 q{(p.x - 0.24f) * c + (p.y - 0.3f) * s, -(p.x - 0.24f) * s + (p.y - 0.3f) * c};
    return RoundBox({0, 0}, {0.22f, 0.5f}, 0.08f)(q);
  };
  DrawBody(img, head, Gradient(steel), Shade(steel, 0.4f));
}

void DrawBoosterBomb(Image& img) {
  Sdf ball = Circle({-0.06f, -0.1f}, 0.66f);
  // The shade is darkest below y = -0.4 and lightens upwards; the clamp keeps the mix within 0 to
  // 1.
  DrawBody(img, ball, [](V2 p) { return Mix(Rgb(0.08f, 0.08f, 0.14f), Rgb(0.36f, 0.36f, 0.46f), std::clamp(p.y + 0.4f, 0.0f, 1.0f)); },
           Rgb(0.02f, 0.02f, 0.05f));
  img.Draw(Circle({-0.3f, 0.15f}, 0.14f), Rgb(1, 1, 1, 0.55f));
  img.Draw(RoundBox({0.38f, 0.52f}, {0.13f, 0.13f}, 0.04f), Rgb(0.4f, 0.4f, 0.48f));
  img.Draw(Polygon(Star(6, 0.34f, 0.12f, {0.58f, 0.74f})), kGold);
  img.Draw(Polygon(Star(6, 0.18f, 0.07f, {0.58f, 0.74f})), Rgb(1, 1, 0.9f));
}

void DrawBoosterSame(Image& img) {
  // A wand with the rainbow piece's colours at its tip: it takes every piece of one colour.
  Px wood = Rgb(0.3f, 0.2f, 0.5f);
  DrawBody(img, Segment({-0.58f, -0.6f}, {0.12f, 0.1f}, 0.09f), Gradient(wood), Shade(wood, 0.4f));
  Sdf star = Polygon(Star(5, 0.5f, 0.22f, {0.3f, 0.3f}), 0.05f);
  DrawBody(img, star,
           [](V2 p) {
             // Turns the direction from the star's centre into a share of a full turn, 0 to 1,
             // with the seam on the left. Straight up gives 0.25 + 0.5 = 0.75, and 0.75 * 6 = 4.5
             // picks colour 4.
             float a = std::atan2(p.y - 0.3f, p.x - 0.3f) / (2 * kPi) + 0.5f;
             // Exactly on the seam the share can be 1, which would give index 6; the remainder
             // brings it back to 0.
             int i = static_cast<int>(a * 6) % 6;
             return Mix(kColours[i], kWhite, 0.15f);
           },
           Rgb(0.2f, 0.12f, 0.3f));
  for (V2 c : {V2{-0.5f, 0.45f}, V2{0.7f, -0.35f}, V2{-0.1f, 0.75f}}) img.Draw(Polygon(Star(4, 0.14f, 0.04f, c)), kWhite);
}

void DrawBoosterSlot(Image& img) {
  Sdf c = Circle({0, 0}, 0.9f);
  img.Draw(Shift(c, {0, -0.06f}), Rgb(0, 0, 0, 0.35f), 4);
  img.Draw(Offset(c, 0.04f), Shade(kIndigo, 0.5f));
  img.Draw(c, [](V2 p) { return Mix(Rgb(0.85f, 0.88f, 0.98f), kCream, (p.y + 1) / 2); });
  img.Draw(Ring({0, 0}, 0.78f, 0.03f), Rgb(0.55f, 0.6f, 0.85f, 0.8f));
}

void DrawBadge(Image& img, Px base) {
  Sdf c = Circle({0, 0}, 0.84f);
  // The white border reaches 0.96, just inside the picture.
  img.Draw(Offset(c, 0.12f), kWhite);
  img.Draw(c, Gradient(base));
}

void DrawBuyBadge(Image& img) {
  DrawBadge(img, kGreen);
  img.Draw([](V2 p) { return PlusGlyph()({p.x / 0.8f, p.y / 0.8f}) * 0.8f; }, kWhite);
}

void DrawArmedGlow(Image& img) {
  // The opacity swings between 0.2 and 1 six times around the ring. The factor must be a whole
  // number, or the pattern would break where the angle jumps from 180 to -180 degrees.
  img.Draw(Ring({0, 0}, 0.86f, 0.1f), [](V2 p) {
    float a = std::atan2(p.y, p.x);
    return Rgb(1, 0.95f, 0.45f, 0.6f + 0.4f * std::sin(a * 6));
  }, 3);
}

// ---- score bar, meter, gift box, sunshine

void DrawScoreFrame(Image& img) {
  V2 h = Half(img);
  Sdf track = RoundBox({0, 0}, {h.x - 0.05f, 0.82f}, 0.8f);
  img.Draw(Offset(track, 0.1f), Shade(kIndigo, 0.5f));
  img.Draw(track, Rgb(0.16f, 0.13f, 0.32f));
}

void DrawScoreFill(Image& img) {
  V2 h = Half(img);
  // Smaller than the track in DrawScoreFrame by 0.2 above and below and 0.1 at each end, so the
  // track shows around it when the two equally large pictures are laid over each other.
  Sdf bar = RoundBox({0, 0}, {h.x - 0.15f, 0.62f}, 0.6f);
  img.Draw(bar, [=](V2 p) {
    // The hue depends on the place across the whole picture, cyan at the left and green at the
    // right; the next line then shades it from the bar's bottom to its top.
    Px c = Mix(Rgb(0.2f, 0.85f, 0.95f), Rgb(0.45f, 0.95f, 0.4f), (p.x + h.x) / (2 * h.x));
    return Mix(Shade(c, 0.8f), Mix(c, kWhite, 0.35f), (p.y + 0.62f) / 1.24f);
  });
}

void DrawMeterBack(Image& img) {
  Sdf c = Circle({0, 0}, 0.92f);
  img.Draw(Shift(c, {0, -0.05f}), Rgb(0, 0, 0, 0.35f), 4);
  img.Draw(c, Shade(kIndigo, 0.6f));
  // The darker middle leaves a band from 0.62 to 0.92 for the ring of DrawMeterFill, which covers
  // 0.64 to 0.9. Keep these radii in step.
  img.Draw(Circle({0, 0}, 0.62f), Rgb(0.16f, 0.13f, 0.32f));
}

void DrawMeterFill(Image& img) {
  img.Draw(Ring({0, 0}, 0.77f, 0.13f), [](V2 p) {
    // Passing x before y measures the angle clockwise from the top. A point at the far left gives
    // -0.25 + 0.5 = 0.25.
    float a = std::atan2(p.x, p.y) / (2 * kPi) + 0.5f;  // 0 at the bottom, round clockwise
    int i = static_cast<int>(a * 6) % 6;
    // t is how far the point lies between two neighbouring colours: a share of 0.25 gives 1.5, so
    // colours 1 and 2 mix half and half. The last colour runs into colour 0, so no seam shows at
    // the bottom.
    float t = a * 6 - std::floor(a * 6);
    return Mix(kColours[i], kColours[(i + 1) % 6], t);
  });
}

void DrawMeterGlow(Image& img) {
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    V2 tip{0.95f * std::cos(a), 0.95f * std::sin(a)};
    img.Draw(Segment({0, 0}, tip, 0.08f), Rgb(1, 0.95f, 0.6f, 0.5f), 6);
  }
  // The glow fades from 0.7 opacity at the centre to nothing at radius 0.5, over the place where
  // the eight rays meet.
  img.Draw(Circle({0, 0}, 0.5f), [](V2 p) { return Rgb(1, 0.95f, 0.7f, std::clamp(1 - Len(p) / 0.5f, 0.0f, 1.0f) * 0.7f); }, 4);
}

void DrawGiftbox(Image& img, bool open) {
  Px paper = kRed, ribbon = kGold;
  Sdf box = RoundBox({0, -0.3f}, {0.66f, 0.5f}, 0.08f);
  // Closed, the lid overlaps the box, whose top is at 0.2, by 0.08. Open, its lower edge is at
  // 0.39, which leaves a gap of 0.19. The ribbon on the lid repeats these two heights and must
  // follow them.
  Sdf lid = RoundBox({0, open ? 0.55f : 0.28f}, {0.76f, 0.16f}, 0.06f);
  if (open) {
    // Light and coins are drawn before box and lid, so they appear behind them and through the
    // gap.
    img.Draw(Polygon(Star(8, 0.95f, 0.4f, {0, 0.3f})), Rgb(1, 0.95f, 0.5f, 0.55f), 4);
    for (V2 c : {V2{-0.35f, 0.35f}, V2{0.2f, 0.5f}, V2{0.45f, 0.25f}}) {
      img.Draw(Offset(Circle(c, 0.16f), 0.03f), Shade(kGold, 0.45f));
      img.Draw(Circle(c, 0.16f), Gradient(kGold));
    }
  }
  Body(img, box, paper);
  Body(img, lid, paper);
  // The ribbon strip is taller than the box on purpose; the intersection trims it to the box's
  // outline.
  img.Draw(Intersect(box, RoundBox({0, -0.3f}, {0.12f, 0.6f}, 0)), Gradient(ribbon));
  img.Draw(Intersect(lid, RoundBox({0, open ? 0.55f : 0.28f}, {0.13f, 0.2f}, 0)), Gradient(ribbon));
  // The closed lid gets a bow of two loops, mirrored by s. Dividing x by 1.6 stretches each circle
  // of radius 0.12 into an ellipse 0.192 wide to either side.
  if (!open)
    for (float s : {-1.0f, 1.0f})
      DrawBody(img, [=](V2 p) { return Len({(p.x - s * 0.2f) / 1.6f, p.y - 0.55f}) - 0.12f; }, Gradient(ribbon), Shade(ribbon, 0.45f));
}

void DrawSunshine(Image& img) {
  for (int k = 0; k < 12; ++k) {
    float a = k * kPi / 6;
    // Each ray is a thin triangle from the centre, 0.1 radians to either side of its direction.
    // With rays 30 degrees apart and about 11 degrees wide, gaps remain between them.
    V2 l{0.98f * std::cos(a - 0.1f), 0.98f * std::sin(a - 0.1f)}, r{0.98f * std::cos(a + 0.1f), 0.98f * std::sin(a + 0.1f)};
    img.Draw(Polygon({{0, 0}, l, r}), [](V2 p) { return Rgb(1, 0.93f, 0.55f, 0.45f * std::clamp(1 - Len(p), 0.0f, 1.0f)); }, 2);
  }
}

// ---- goal pictures the board has no piece picture for

void DrawBear(Image& img) {
  Px fur = Rgb(0.95f, 0.55f, 0.65f);
  Sdf head = Circle({0, -0.08f}, 0.6f);
  // Head and ears are joined before drawing, so a single rim runs around the whole outline.
  Sdf ears = Union(Circle({-0.48f, 0.48f}, 0.24f), Circle({0.48f, 0.48f}, 0.24f));
  DrawBody(img, Union(head, ears), Gradient(fur), Shade(fur, 0.45f));
  img.Draw(Circle({0, -0.28f}, 0.24f), Mix(fur, kWhite, 0.5f));
  for (float x : {-0.22f, 0.22f}) img.Draw(Circle({x, 0.05f}, 0.08f), kInk);
  img.Draw(Circle({0, -0.2f}, 0.08f), kInk);
}

}  // namespace

// Draws and writes each picture in turn and returns how many could not be written, 0 meaning
// success. A failure does not stop the rest.
int DrawInterfacePictures(const std::string& root) {
  int failed = 0;
  // Each picture gets a fresh canvas of its own size, so nothing carries over between drawings.
  // The drawing functions take their proportions from that canvas, which is how one function
  // serves several sizes.
  auto write = [&](const std::string& rel, int w, int h, const std::function<void(Image&)>& draw) {
    Image img(w, h);
    draw(img);
    if (!WritePicture(root, rel, img)) ++failed;
  };
  const std::string ui = "Textures/ui/";
  write(ui + "bar_top", 720, 200, DrawBar);
  write(ui + "bar_bottom", 720, 300, DrawBar);
  write(ui + "panel", 600, 700, DrawPanel);
  write(ui + "banner", 580, 300, DrawPanel);  // the goal banner: its header band keeps its height
  write(ui + "plate", 180, 150, DrawPlate);
  write(ui + "plate_wide", 240, 64, DrawPlate);
  write(ui + "button_green", 300, 100, [](Image& i) { DrawButton(i, kGreen); });
  write(ui + "button_orange", 300, 100, [](Image& i) { DrawButton(i, kOrange); });
  write(ui + "button_blue", 300, 100, [](Image& i) { DrawButton(i, kBlue); });
  write(ui + "button_round", 100, 100, [](Image& i) { DrawRoundButton(i, kPurple); });
  // The cross is part of the close button, so that it reads as "close" and not as a red piece.
  write(ui + "button_close", 100, 100, [](Image& i) {
    DrawRoundButton(i, kRed);
    constexpr float k = 50.0f / 84.0f;
    const Sdf cross = CloseGlyph();
    // The cross is scaled by k in the same way as the switch glyphs, with the distance multiplied
    // back so that the rim keeps its full width.
    Glyph(i, [=](V2 p) { return cross({p.x / k, p.y / k}) * k; });
  });
  const std::pair<const char*, Sdf> icons[] = {
      {"icon_pause", PauseGlyph()}, {"icon_play", PlayGlyph()},
      {"icon_home", HomeGlyph()},   {"icon_retry", RetryGlyph()}, {"icon_video", VideoGlyph()}};
  // The glyph is copied into the lambda under a new name, because names from a structured binding
  // cannot be captured directly before C++20.
  for (const auto& [name, glyph] : icons) write(ui + name, 96, 96, [g = glyph](Image& i) { DrawIcon(i, g); });
  // Two kinds, on or off, pressed or not: eight pictures, with names such as
  // "switch_music_off_pressed".
  for (const auto& [kind, glyph] : {std::pair{"music", NoteGlyph()}, std::pair{"sound", SpeakerGlyph()}})
    for (bool off : {false, true})
      for (bool pressed : {false, true})
        write(ui + "switch_" + kind + (off ? "_off" : "_on") + (pressed ? "_pressed" : ""), 124, 124,
              [g = glyph, off, pressed](Image& i) { DrawSwitch(i, g, off, pressed); });
  write(ui + "check", 96, 96, DrawCheckBadge);
  write(ui + "lock", 96, 96, DrawLock);
  write(ui + "star", 96, 96, DrawStar);
  write(ui + "star_slot", 96, 96, DrawStarSlot);
  write(ui + "coin", 96, 96, DrawCoin);
  write(ui + "life", 96, 96, DrawLife);
  write(ui + "moves", 96, 96, DrawMoves);
  write(ui + "clock", 96, 96, DrawClock);
  write(ui + "booster_hammer", 112, 112, DrawHammer);
  write(ui + "booster_bomb", 112, 112, DrawBoosterBomb);
  write(ui + "booster_same", 112, 112, DrawBoosterSame);
  write(ui + "booster_slot", 124, 124, DrawBoosterSlot);
  write(ui + "booster_glow", 140, 140, DrawArmedGlow);
  write(ui + "badge", 48, 48, [](Image& i) { DrawBadge(i, kRed); });
  write(ui + "badge_buy", 48, 48, DrawBuyBadge);
  write(ui + "score_frame", 560, 44, DrawScoreFrame);
  write(ui + "score_fill", 560, 44, DrawScoreFill);
  write(ui + "meter_back", 140, 140, DrawMeterBack);
  write(ui + "meter_fill", 140, 140, DrawMeterFill);
  write(ui + "meter_glow", 180, 180, DrawMeterGlow);
  write(ui + "giftbox", 120, 120, [](Image& i) { DrawGiftbox(i, false); });
  write(ui + "giftbox_open", 200, 200, [](Image& i) { DrawGiftbox(i, true); });
  write(ui + "sunshine", 400, 400, DrawSunshine);
  write(ui + "goal_bear", 96, 96, DrawBear);

  return failed;
}
