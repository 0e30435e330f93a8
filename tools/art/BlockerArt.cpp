// The pictures of the blockers around the pieces and of the in-level boosters over the board:
// bars between cells, conveyor roads and the exit markers, the jelly bear under the jelly, the
// hammer and the bomb that fall on the board; with the templates and the animation
// controllers that show them, and the fish a butterfly sends.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/art/ArtKit.h"

namespace {

using namespace art;

const Px kWood = Rgb(0.62f, 0.42f, 0.22f);
const Px kBelt = Rgb(0.32f, 0.34f, 0.4f);

// A wooden bar along one edge of a cell: across the picture, a few nails.
void DrawBar(Image& img, bool vertical) {
  Sdf bar = RoundBox({0, 0}, vertical ? V2{0.5f, 0.97f} : V2{0.97f, 0.5f}, 0.35f);
  img.Draw(Offset(bar, 0.06f), Shade(kWood, 0.4f));
  img.Draw(bar, [=](V2 p) { return Mix(Shade(kWood, 0.8f), kWood, std::clamp(((vertical ? p.x : p.y) + 1) / 2, 0.0f, 1.0f)); });
  for (float t : {-0.6f, 0.0f, 0.6f}) img.Draw(Circle(vertical ? V2{0, t} : V2{t, 0}, 0.16f), Rgb(0.85f, 0.85f, 0.8f));
}

// Chevrons along a belt, pointing the way the road carries its pieces (towards -x).
void DrawChevrons(Image& img, const std::function<V2(V2)>& toBelt) {
  for (float x : {-0.55f, 0.05f, 0.65f}) {
    Sdf chevron = Polygon({{x - 0.22f, 0}, {x + 0.05f, 0.3f}, {x + 0.2f, 0.3f}, {x - 0.07f, 0}, {x + 0.2f, -0.3f}, {x + 0.05f, -0.3f}});
    img.Draw([=](V2 p) { return chevron(toBelt(p)); }, Rgb(0.95f, 0.8f, 0.3f, 0.9f));
  }
}

void DrawRoadBar(Image& img) {
  img.Draw(RoundBox({0, 0}, {1.0f, 0.62f}, 0.04f), kBelt);
  for (float y : {-0.58f, 0.58f}) img.Draw(RoundBox({0, y}, {1.0f, 0.06f}, 0.02f), Shade(kBelt, 0.6f));
  DrawChevrons(img, [](V2 p) { return p; });
}

// A quarter turn of the belt, from the left edge round to the bottom edge.
void DrawRoadAngle(Image& img) {
  const V2 c{-1, -1};
  Sdf ring = [=](V2 p) { return std::fabs(Len(p - c) - 1) - 0.62f; };
  Sdf quarter = Intersect(ring, RoundBox({0, 0}, {1, 1}, 0));
  img.Draw(quarter, kBelt);
  img.Draw(Intersect([=](V2 p) { return std::fabs(Len(p - c) - 1.58f) - 0.06f; }, RoundBox({0, 0}, {1, 1}, 0)),
           Shade(kBelt, 0.6f));
  // Chevrons follow the arc: a point's angle round the corner is its place along the belt.
  DrawChevrons(img, [=](V2 p) {
    V2 d = p - c;
    const float a = std::atan2(d.y, d.x);  // 0 .. pi/2 across the picture
    return V2{-1 + a / (kPi / 2) * 2, Len(d) - 1};
  });
}

void DrawExit(Image& img) {
  Sdf arrow = Polygon({{-0.35f, 0.7f}, {0.35f, 0.7f}, {0.35f, 0.05f}, {0.75f, 0.05f}, {0, -0.8f}, {-0.75f, 0.05f}, {-0.35f, 0.05f}}, 0.06f);
  DrawBody(img, arrow, Gradient(Rgb(0.3f, 0.85f, 0.45f)), Rgb(0.1f, 0.35f, 0.15f));
}

// The jelly bear lies under the jelly, as tall as two cells for every one it is wide.
void DrawJellyBear(Image& img) {
  const Px fur = Rgb(0.93f, 0.55f, 0.62f, 0.95f);
  const float ax = static_cast<float>(img.w()) / img.h();  // units across: the picture is tall
  Sdf body = RoundBox({0, -0.18f}, {ax * 0.78f, 0.7f}, ax * 0.6f);
  Sdf head = Circle({0, 0.62f}, ax * 0.62f);
  Sdf ears = [=](V2 p) { return std::min(Circle({-ax * 0.5f, 0.9f}, ax * 0.2f)(p), Circle({ax * 0.5f, 0.9f}, ax * 0.2f)(p)); };
  Sdf bear = [=](V2 p) { return std::min({body(p), head(p), ears(p)}); };
  DrawBody(img, bear, Gradient(fur), Rgb(0.55f, 0.22f, 0.3f));
  for (float x : {-ax * 0.22f, ax * 0.22f}) img.Draw(Circle({x, 0.66f}, ax * 0.07f), Rgb(0.2f, 0.08f, 0.1f));
  img.Draw(Circle({0, 0.5f}, ax * 0.1f), Rgb(0.45f, 0.15f, 0.2f));
  img.Draw(Circle({0, -0.2f}, ax * 0.42f), Rgb(1, 0.85f, 0.88f, 0.6f));
}

void DrawHammer(Image& img) {
  Sdf handle = RoundBox({0.18f, -0.32f}, {0.1f, 0.62f}, 0.06f);
  Sdf head = RoundBox({0.18f, 0.42f}, {0.62f, 0.26f}, 0.08f);
  DrawBody(img, handle, Gradient(kWood), Shade(kWood, 0.4f));
  DrawBody(img, head, Gradient(Rgb(0.62f, 0.66f, 0.74f)), Rgb(0.2f, 0.22f, 0.28f));
  img.Draw(RoundBox({0.18f, 0.42f}, {0.5f, 0.05f}, 0.02f), Rgb(1, 1, 1, 0.35f));
}

void DrawBlackBomb(Image& img) {
  Sdf bomb = Circle({-0.05f, -0.1f}, 0.62f);
  DrawBody(img, bomb, [](V2 p) { return Mix(Rgb(0.05f, 0.05f, 0.1f), Rgb(0.35f, 0.35f, 0.45f), std::clamp(p.y + 0.5f, 0.0f, 1.0f)); },
           Rgb(0, 0, 0));
  img.Draw(RoundBox({0.38f, 0.5f}, {0.12f, 0.14f}, 0.04f), Rgb(0.4f, 0.4f, 0.45f));
  img.Draw(Polygon(Star(5, 0.28f, 0.1f, {0.6f, 0.76f})), Rgb(1, 0.9f, 0.4f));
}

void Write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string SpriteTemplate(const std::string& name, const std::string& sprite, int order) {
  return "{\n  \"name\": \"" + name + "\",\n  \"components\": [\n    {\"type\": \"SpriteRenderer\", \"sprite\": \"" +
         sprite + "\", \"sortingOrder\": " + std::to_string(order) + "}\n  ]\n}\n";
}

// An animation over the board: the controller on the root, the picture on its child "Body",
// which the curves move, so that the root stays where it was put.
std::string AnimatedTemplate(const std::string& name, const std::string& sprite, const std::string& controller) {
  return "{\n  \"name\": \"" + name + "\",\n  \"components\": [{\"type\": \"Animator\", \"controller\": \"" + controller +
         "\"}],\n  \"children\": [\n    {\"name\": \"Body\", \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"" +
         sprite + "\", \"sortingLayer\": \"UI\", \"sortingOrder\": 120}]}\n  ]\n}\n";
}

std::string Controller(const std::string& state, const std::string& curves) {
  return "{\n  \"defaultState\": \"" + state + "\",\n  \"states\": [\n    {\"name\": \"" + state +
         "\", \"duration\": 1, \"curves\": [{\"path\": \"Body\", " + curves + "}]}\n  ]\n}\n";
}

}  // namespace

int DrawBlockerArt(const std::string& root) {
  int failed = 0;
  auto draw = [&](const std::string& rel, int w, int h, const std::function<void(Image&)>& paint) {
    Image img(w, h);
    paint(img);
    const std::string file = root + "/" + rel + ".png";
    if (!img.Save(file)) {
      std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), SDL_GetError());
      ++failed;
      return;
    }
    std::printf("%s\n", file.c_str());
    // Board pictures at the board's scale: 40 pixels a world unit, a cell is 2.
    Write(root + "/" + rel + ".sprite.json", "{\"pixelsPerUnit\": " + std::to_string(kPiecePixelsPerUnit) + "}");
  };
  draw("Textures/map/map_bar_d0", 12, kPiece, [](Image& i) { DrawBar(i, true); });
  draw("Textures/map/map_bar_d1", kPiece, 12, [](Image& i) { DrawBar(i, false); });
  draw("Textures/map/map_road_bar", kPiece, kPiece, DrawRoadBar);
  draw("Textures/map/map_road_angle", kPiece, kPiece, DrawRoadAngle);
  draw("Textures/map/map_exit", 40, 40, DrawExit);
  // The board scales the bear by (0.325, 0.17) a cell: 2 / 0.325 and 2 / 0.17 units at rest.
  draw("Textures/bear/jellybear", 246, 470, DrawJellyBear);
  draw("Textures/anim/hammer", kPiece, kPiece, DrawHammer);
  draw("Textures/anim/bomb", kPiece, kPiece, DrawBlackBomb);

  // What shows them: the bars and the bear as templates, the boosters' animations with their
  // controllers, and the fish a butterfly sends.
  std::filesystem::create_directories(root + "/Prefabs/Anim");
  std::filesystem::create_directories(root + "/Animations");
  std::filesystem::create_directories(root + "/Animator");
  Write(root + "/Prefabs/PlayScene/map_bar_d0.json", SpriteTemplate("map_bar_d0", "Textures/map/map_bar_d0", 3));
  Write(root + "/Prefabs/PlayScene/map_bar_d1.json", SpriteTemplate("map_bar_d1", "Textures/map/map_bar_d1", 3));
  Write(root + "/Prefabs/JellyBear/jellybear.json", SpriteTemplate("jellybear", "Textures/bear/jellybear", 1));
  Write(root + "/Prefabs/Anim/hammer.json", AnimatedTemplate("hammer", "Textures/anim/hammer", "Animations/hammer"));
  Write(root + "/Prefabs/Anim/bomb.json", AnimatedTemplate("bomb", "Textures/anim/bomb", "Animations/bomb"));
  Write(root + "/Prefabs/Anim/magicSame.json", AnimatedTemplate("magicSame", "Textures/symbol/same", "Animations/magicSame"));
  // The hammer lifts and strikes at 0.65 s; the bomb drops onto the cell by 0.85 s; the
  // rainbow swells and spins away.
  Write(root + "/Animations/hammer.json",
        Controller("Blow", "\"rotation\": [[0, 0], [0.45, 35], [0.65, -40], [0.8, -30], [1, -30]]"));
  Write(root + "/Animations/bomb.json",
        Controller("Drop", "\"position\": [[0, 0, 4, 0], [0.85, 0, 0, 0], [1, 0, 0, 0]], "
                           "\"scale\": [[0, 0.6], [0.85, 1], [0.92, 1.3], [1, 1.3]]"));
  Write(root + "/Animations/magicSame.json",
        Controller("Cast", "\"scale\": [[0, 0], [0.5, 1.4], [0.85, 1.2], [1, 0]], \"rotation\": [[0, 0], [1, 270]]"));
  std::string fish = "{\n  \"defaultState\": \"FishAnim0\",\n  \"states\": [";
  for (int c = 0; c < 6; ++c)
    fish += std::string(c ? "," : "") + "\n    {\"name\": \"FishAnim" + std::to_string(c) +
            "\", \"duration\": 0.4, \"loop\": true, \"curves\": {\"rotation\": [[0, 0], [0.1, 12], [0.3, -12], [0.4, 0]]}}";
  Write(root + "/Animator/Fish.json", fish + "\n  ]\n}\n");
  return failed;
}
