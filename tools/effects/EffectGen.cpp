/*
 * Makes the JSON assets for particle effects and simple skeletal animations from tables held in
 * code, and writes them under an asset folder. Small preset functions fill in particle systems,
 * the effect table groups these under a path, and each entry is turned into a template whose first
 * system sits on the root and whose others become children. Each skeleton gives two files, its
 * animation data and a template that refers to it. All texts are made in memory before the first
 * is written. Neither clock nor random source is used: seeds come from the names, so the same
 * tables give the same texts.
 */
#include "tools/effects/EffectGen.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace effectgen {
namespace {

using Json = nlohmann::ordered_json;

// Alpha defaults to 1, so the three-number colours in the tables below are opaque.
struct Rgba {
  float r, g, b, a = 1;
};

// The piece colours (file index 0..5), as the art draws them.
const Rgba kPiece[6] = {{0.90f, 0.20f, 0.22f}, {1.00f, 0.56f, 0.10f}, {0.98f, 0.84f, 0.12f},
                        {0.25f, 0.75f, 0.26f}, {0.20f, 0.50f, 0.95f}, {0.63f, 0.30f, 0.86f}};
const Rgba kWhite{1, 1, 1}, kGold{1, 0.85f, 0.3f}, kStone{0.62f, 0.58f, 0.55f}, kChoc{0.45f, 0.27f, 0.15f},
    kOil{0.15f, 0.13f, 0.2f}, kJelly{0.95f, 0.45f, 0.75f}, kSteel{0.8f, 0.85f, 0.95f}, kCyan{0.4f, 0.9f, 1},
    kMagic{0.85f, 0.55f, 1};

// Three decimals: the files read as written, not as float noise.
double R(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

// Written in the order r, g, b, a. The rounding in R matters here: 0.56f is held as about
// 0.560000002 and goes out as 0.56.
Json Colour(Rgba c) { return Json::array({R(c.r), R(c.g), R(c.b), R(c.a)}); }

// One particle system: a burst or a stream of soft sprites.
struct Sys {
  Rgba color = kWhite;
  // `burst` and `rate` both start at 0, and each preset below sets one of them: a burst for
  // one-off effects, a rate for the looping ones.
  int burst = 0;
  float rate = 0;
  float duration = 0.6f;
  bool looping = false;
  float lifetime = 0.5f;
  float speed = 2;
  float size = 0.3f;
  // Smaller than the default `size`, so a system shrinks unless its preset says otherwise. Flash
  // and Glow set it above their size and grow instead.
  float endSize = 0.05f;
  float endAlpha = 0;
  float spread = 360;
  float gravity = 0;
  bool worldSpace = false;
  // No preset changes this, so every effect here draws the same sprite and differs by colour, size
  // and motion.
  const char* sprite = "Textures/fx/particle";
};

// The seed is passed apart from the settings because two systems with equal settings can sit in
// one effect and still need different seeds. The ordered JSON type keeps the keys in the order
// given here.
Json System(const Sys& s, uint32_t seed) {
  Json j = {{"type", "ParticleSystem"}, {"duration", R(s.duration)}, {"looping", s.looping}, {"rate", R(s.rate)},
            {"burst", s.burst},         {"lifetime", R(s.lifetime)}, {"speed", R(s.speed)},   {"size", R(s.size)},
            {"endSize", R(s.endSize)},  {"endAlpha", R(s.endAlpha)}, {"spread", R(s.spread)}, {"gravity", R(s.gravity)},
            {"worldSpace", s.worldSpace}, {"color", Colour(s.color)}, {"sprite", s.sprite}, {"seed", seed}};
  return j;
}

// The 32-bit FNV-1a hash of the name, relying on unsigned wrap-around. Unlike std::hash, whose
// values may differ between libraries, it gives the same seed everywhere. Reading the bytes as
// unsigned keeps the result independent of whether char is signed. A hash of 0 is turned into 1,
// so no seed is ever 0.
uint32_t Seed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1;
}

// An effect template: its own system, more as children, and its end (a pool return after
// `selfReturn` seconds, or none: the spawner or the scene ends it).
Json Effect(const std::string& name, const std::vector<Sys>& systems, float selfReturn) {
  Json root = {{"name", name}, {"layer", "FX"}};
  Json comps = Json::array();
  // There must be at least one system, since front() on an empty list is undefined.
  comps.push_back(System(systems.front(), Seed(name)));
  if (selfReturn > 0) comps.push_back({{"type", "FXSelfDestroy"}, {"destroyTime", R(selfReturn)}});
  root["components"] = comps;
  if (systems.size() > 1) {
    Json children = Json::array();
    // The root has already used system 0. An effect with three systems, such as
    // effect_rainbow_blast, gets the children effect_rainbow_blast_1 and effect_rainbow_blast_2.
    // The seed text has no underscore, so renaming an effect changes the seeds of all its systems.
    for (size_t i = 1; i < systems.size(); ++i)
      children.push_back({{"name", name + "_" + std::to_string(i)},
                          {"layer", "FX"},
                          {"components", Json::array({System(systems[i], Seed(name + std::to_string(i)))})}});
    root["children"] = children;
  }
  return root;
}

// A single sprite that stands still and swells to 1.6 times its size while it fades: the default
// 1.2 ends at 1.92 after a quarter of a second.
Sys Flash(Rgba c, float size = 1.2f) {
  Sys s;
  s.color = c;
  s.burst = 1;
  s.lifetime = 0.25f;
  s.speed = 0;
  s.size = size;
  s.endSize = size * 1.6f;
  return s;
}
// The base of Chunks, Streak and Rise, so a change to what it sets or leaves at the defaults
// reaches them too.
Sys Sparks(Rgba c, int n, float speed = 3, float life = 0.5f, float size = 0.25f) {
  Sys s;
  s.color = c;
  s.burst = n;
  s.speed = speed;
  s.lifetime = life;
  s.size = size;
  return s;
}
// Heavy debris: it shrinks only from 0.35 to 0.2 and keeps 0.3 of its alpha, so the pieces can
// still be seen at the end of their life. The gravity has the opposite sign to that in Rise.
Sys Chunks(Rgba c, int n) {
  Sys s = Sparks(c, n, 3.5f, 0.6f, 0.35f);
  s.gravity = 9;
  s.endSize = 0.2f;
  s.endAlpha = 0.3f;
  return s;
}
Sys Streak(Rgba c, float spread, int n) {
  Sys s = Sparks(c, n, 9, 0.35f, 0.4f);
  s.spread = spread;
  return s;
}
// At 6 sprites a second living 0.8 seconds each, about five overlap at a time, which makes a
// steady light. It loops, so something else has to end it; the table uses it only in entries
// without a timer.
Sys Glow(Rgba c, float size, float duration) {
  Sys s;
  s.color = c;
  s.rate = 6;
  s.duration = duration;
  s.looping = true;
  s.lifetime = 0.8f;
  s.speed = 0.2f;
  s.size = size;
  s.endSize = size * 1.3f;
  return s;
}
// World space leaves each sprite where it was emitted while the emitter moves on, and that makes
// the tail. About 14 are alive at once (40 a second for 0.35 seconds). It loops, so the note on
// Glow about ending it holds here as well.
Sys Trail(Rgba c) {
  Sys s;
  s.color = c;
  s.rate = 40;
  s.duration = 1;
  s.looping = true;
  s.lifetime = 0.35f;
  s.speed = 0.3f;
  s.size = 0.3f;
  s.worldSpace = true;
  return s;
}
Sys Rise(Rgba c, int n) {
  Sys s = Sparks(c, n, 2, 0.8f, 0.3f);
  s.spread = 60;
  s.gravity = -1;
  return s;
}

// `path` is relative to the asset folder and has no extension; MakeAll takes its last part as the
// template's name. The order of `systems` counts, because the first becomes the root.
struct Def {
  std::string path;
  std::vector<Sys> systems;
  float selfReturn;  // seconds; 0: the spawner or the scene ends it
};

// The pool returns effects spawned to end by their own timer; every other effect is ended by its
// spawner (a timed destroy) or its scene, and so carries no timer of its own.
constexpr float kOwnTimer = 1.5f;

std::vector<Def> Effects() {
  std::vector<Def> d;
  const std::string common = "Effects/Common/", hd = "Effects/hd/";
  // The digit in the file name is also the index into kPiece, so the order of that table decides
  // which colour each file gets.
  for (int c = 0; c < 6; ++c) {
    d.push_back({hd + "effect_destroy_f" + std::to_string(c), {Flash(kPiece[c], 0.9f), Sparks(kPiece[c], 10)}, kOwnTimer});
    d.push_back({common + "effect_egg_f" + std::to_string(c), {Flash(kWhite, 0.8f), Chunks(kPiece[c], 8)}, 0});
  }
  // The debris grows with the number, from 10 pieces for stone1 to 18 for stone5. Only the first
  // carries its own timer.
  for (int n = 1; n <= 5; ++n) d.push_back({hd + "effect_xiaochu_stone" + std::to_string(n), {Chunks(kStone, 8 + 2 * n)}, n == 1 ? kOwnTimer : 0});
  for (int n = 1; n <= 2; ++n) {
    d.push_back({hd + "effect_destroy_jelly" + std::to_string(n), {Flash(kJelly), Sparks(kJelly, 8, 2)}, kOwnTimer});
    d.push_back({hd + "effect_destroy_lock" + std::to_string(n), {Flash(kSteel, 0.8f), Chunks(kSteel, 6)}, 0});
    d.push_back({hd + "effect_xiaochu_move_stone" + std::to_string(n), {Chunks({0.55f, 0.4f, 0.25f}, 10)}, 0});
  }
  // The number changes nothing but the name, and through it the seeds, so the six files of a kind
  // look alike in colour and count.
  for (int n = 1; n <= 6; ++n) {
    d.push_back({"FX/FXExplosionHardStone" + std::to_string(n), {Flash(kStone), Chunks(kStone, 12)}, 0});
    d.push_back({"FX/FXExplosionCake" + std::to_string(n), {Flash({1, 0.9f, 0.95f}), Chunks({1, 0.75f, 0.85f}, 12)}, 0});
  }
  d.push_back({hd + "effect_xiaochu_stone_oil", {Chunks(kStone, 10), Sparks(kOil, 6, 1.5f)}, 0});
  // Shares its last path part with the hd stone1 above, and so its name and seed. With the same 10
  // pieces and the same timer, the two files come out with equal text.
  d.push_back({common + "effect_xiaochu_stone1", {Chunks(kStone, 10)}, kOwnTimer});
  d.push_back({common + "effect_xiaochu_chocolate", {Chunks(kChoc, 12)}, 0});
  d.push_back({common + "effect_xiaochu_move_oil", {Flash(kOil, 0.9f), Sparks(kOil, 10, 2)}, 0});
  d.push_back({common + "effect_collect", {Flash(kGold, 0.7f), Sparks(kGold, 12, 2.5f)}, 0});
  d.push_back({common + "effect_shijianboom", {Flash({1, 0.5f, 0.2f}, 2), Sparks({1, 0.6f, 0.2f}, 24, 5)}, 0});
  // The two streaks have equal settings; only their seeds tell them apart, one made from the name
  // and one from the name followed by 1.
  d.push_back({common + "effect_hengxiao_jianhua1", {Streak(kCyan, 10, 8), Streak(kCyan, 10, 8)}, kOwnTimer});
  d.push_back({common + "effect_shuxiao_jianhua1", {Streak(kCyan, 10, 8), Streak(kCyan, 10, 8)}, kOwnTimer});
  d.push_back({common + "effect_xiaochu_hengshuxiao_top", {Flash(kCyan, 1), Streak(kWhite, 20, 6)}, kOwnTimer});
  d.push_back({common + "effect_hengxiao_daiji", {Glow(kCyan, 1, 2)}, 0});
  d.push_back({common + "effect_bomb_explode", {Flash({1, 0.7f, 0.3f}, 2.5f), Sparks({1, 0.6f, 0.2f}, 30, 6)}, 0});
  // Has the same systems as effect_bomb_explode but returns itself, so the two are not
  // interchangeable for a spawner that does its own removal.
  d.push_back({common + "effect_bomb_explode_new", {Flash({1, 0.7f, 0.3f}, 2.5f), Sparks({1, 0.6f, 0.2f}, 30, 6)}, kOwnTimer});
  d.push_back({common + "effect_rainbow_blast", {Flash(kWhite, 3), Sparks(kMagic, 30, 7), Sparks(kCyan, 20, 5)}, 0});
  d.push_back({common + "effect_same_fashe", {Glow(kMagic, 1.4f, 2), Sparks(kMagic, 6, 1)}, 0});
  d.push_back({common + "effect_same_fly1", {Trail(kMagic)}, 0});
  d.push_back({common + "effect_same_fly_end", {Flash(kMagic, 1.5f), Sparks(kMagic, 16, 4)}, 0});
  d.push_back({common + "effect_same_shouji", {Flash(kMagic, 0.9f), Sparks(kWhite, 8, 2)}, 0});
  d.push_back({common + "effect_same_shouji_normal", {Glow(kMagic, 0.9f, 3)}, 0});
  d.push_back({common + "effect_same_daiji", {Glow(kMagic, 1.2f, 3)}, 0});
  d.push_back({common + "effect_same_tow", {Streak(kMagic, 8, 20), Streak(kWhite, 8, 12)}, 0});
  d.push_back({common + "effect_xiaochu_same_tow1", {Flash(kWhite, 4), Sparks(kMagic, 40, 8)}, 0});
  d.push_back({common + "effect_same_two1", {Flash(kMagic, 2), Sparks(kMagic, 20, 5)}, 0});
  d.push_back({common + "effect_same_two2", {Flash(kCyan, 2), Sparks(kCyan, 20, 5)}, 0});
  d.push_back({common + "effect_symbol_box", {Glow(kGold, 1.1f, 3)}, 0});
  d.push_back({common + "effect_shoujiwu", {Sparks(kGold, 10, 2)}, 0});
  d.push_back({common + "effect_chuizi_daji", {Flash(kWhite, 1.5f), Chunks(kStone, 10)}, 0});
  d.push_back({common + "effect_chuansongmen", {Glow({0.3f, 0.8f, 1}, 1.2f, 2), Rise({0.3f, 0.8f, 1}, 4)}, 0});
  d.push_back({common + "effect_chuansongmen1", {Glow({1, 0.6f, 0.2f}, 1.2f, 2), Rise({1, 0.6f, 0.2f}, 4)}, 0});
  // Spawned with no timed removal by the combo word: its own timer returns it.
  d.push_back({common + "effect_score_middle", {Sparks(kGold, 14, 3)}, kOwnTimer});
  d.push_back({common + "effect_juneng_fly", {Trail(kGold)}, 0});
  d.push_back({"FX/Sphere_02", {Glow(kCyan, 1.5f, 2)}, 0});
  d.push_back({"FX/Star_Burst_03", {Flash(kGold, 2), Sparks(kGold, 20, 5)}, 0});
  d.push_back({"FX/CFX_Firework_Blue", {Flash({0.4f, 0.6f, 1}, 1.5f), Chunks({0.4f, 0.6f, 1}, 30)}, 0});
  d.push_back({"FX/CFX_Firework_Trails_Gravity", {Chunks(kGold, 24), Chunks(kPiece[0], 12)}, 0});
  return d;
}

// ---------------------------------------------------------------- skeletal animations

Json Curve(std::vector<std::pair<float, float>> keys) {
  Json a = Json::array();
  // Each key becomes a [time, value] pair, so {0.5f, 1.06f} is written as [0.5, 1.06]. Keys are
  // neither sorted nor checked; the tables list them by rising time.
  for (auto& [t, v] : keys) a.push_back(Json::array({R(t), R(v)}));
  return a;
}

struct Skel {
  std::string name;  // "Prefabs/SpineAnim/<name>" and "Spine/<name>"
  // Must hold a skin called "default", because MakeAll names that one as the initial skin of every
  // template.
  Json skins;
  Json animations;
  std::string startAnimation;  // played looped at start; empty for none
};

std::vector<Skel> Skeletons() {
  std::vector<Skel> s;
  // The starting animation ends on the scale it began with, so its loop has no jump. The other one
  // shrinks and fades to 0 by its last key at 0.8, which is also its duration, and is left for
  // something else to start.
  s.push_back({"Lihe",
               {{"default", {{"sprite", "Textures/ui/giftbox"}, {"scale", 1.2}}}},
               {{"animation3_1", {{"duration", 1.0}, {"curves", {{"scale", Curve({{0, 1}, {0.5f, 1.06f}, {1, 1}})}}}}},
                {"animation3_3",
                 {{"duration", 0.8},
                  {"curves", {{"scale", Curve({{0, 1}, {0.2f, 1.3f}, {0.5f, 0.9f}, {0.8f, 0}})},
                              {"alpha", Curve({{0, 1}, {0.6f, 1}, {0.8f, 0}})}}}}}},
               "animation3_1"});
  s.push_back({"jellybear",
               {{"default", {{"sprite", "Textures/symbol/f12"}}}},
               {{"jellybear_heng", {{"duration", 0.6}, {"curves", {{"rotation", Curve({{0, 0}, {0.3f, -8}, {0.6f, 0}})}}}}},
                {"jellybear_shu", {{"duration", 0.6}, {"curves", {{"scale", Curve({{0, 1}, {0.3f, 1.12f}, {0.6f, 1}})}}}}}},
               "jellybear_shu"});
  // One full turn a second: -360 looks the same as 0, so the loop does not show.
  s.push_back({"spine_loading",
               {{"default", {{"sprite", "Textures/ui/ring"}}}},
               {{"animation", {{"duration", 1.0}, {"curves", {{"rotation", Curve({{0, 0}, {1, -360}})}}}}}},
               "animation"});
  // The position keys hold a time and two values, which Curve cannot express, so they are written
  // out as arrays by hand.
  s.push_back({"SpineImageGroup",
               {{"default", {{"sprite", "Textures/symbol/same"}}}},
               {{"animation",
                 {{"duration", 1.6},
                  {"curves", {{"position", Json::array({Json::array({0, 0, 0}), Json::array({0.8, 0, 0.15}),
                                                        Json::array({1.6, 0, 0})})}}}}}},
               "animation"});
  return s;
}

}  // namespace

std::vector<AssetFile> MakeAll() {
  std::vector<AssetFile> out;
  for (const Def& d : Effects()) {
    // With no slash in the path, npos + 1 wraps to 0 and the whole path is the name.
    // "FX/Sphere_02" gives "Sphere_02".
    const std::string name = d.path.substr(d.path.find_last_of('/') + 1);
    out.push_back({d.path + ".json", Effect(name, d.systems, d.selfReturn).dump(2) + "\n"});
  }
  for (const Skel& k : Skeletons()) {
    Json set = {{"skins", k.skins}, {"animations", k.animations}};
    out.push_back({"Spine/" + k.name + ".json", set.dump(2) + "\n"});
    // The reference to the data file leaves out ".json", while the file itself is written with it.
    // Both must be built from the same name or the template points at nothing.
    Json anim = {{"type", "SkeletonAnimation"}, {"skeletonData", "Spine/" + k.name}, {"initialSkin", "default"}};
    if (!k.startAnimation.empty()) {
      anim["animation"] = k.startAnimation;
      anim["loop"] = true;
    }
    Json t = {{"name", k.name}, {"components", Json::array({anim})}};
    out.push_back({"Prefabs/SpineAnim/" + k.name + ".json", t.dump(2) + "\n"});
  }
  return out;
}

// Stops at the first file that cannot be written and names it in `error`; files written before it
// stay as they are. On success `error` is left untouched.
bool WriteAll(const std::string& assetDir, std::string& error) {
  for (const AssetFile& f : MakeAll()) {
    const std::filesystem::path file = std::filesystem::path(assetDir) / f.file;
    // The result is not looked at, because a folder that could not be made shows up as a failed
    // open just below.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps line ends as "\n" on Windows as well, so the files have the same bytes on
    // each platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << f.text;
    // Also catches a file that did not open, as the stream is then already in a failed state.
    if (!out) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

}  // namespace effectgen
