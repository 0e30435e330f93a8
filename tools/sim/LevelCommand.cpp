// match3-sim level <number>: reads a level the way the game does and prints its level data
// as one JSON object, keys in the order of the level model.
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"
#include "tools/sim/SimCommand.h"

namespace {

using json = nlohmann::ordered_json;
using namespace game;

// A scoped enum has no implicit conversion to int, so the cast is made here for every enum field.
template <class E>
int Num(E e) {
  return static_cast<int>(e);
}

json Pos(const GridPos& p) { return json::array({p.row, p.column}); }

// Starting from json::array() makes an empty vector print as [], where a default json value would
// print as null.
template <class T, class F>
json List(const std::vector<T>& v, F f) {
  json a = json::array();
  for (const auto& x : v) a.push_back(f(x));
  return a;
}
// Keeps two cases apart in the output: an absent list is null, a present but empty one is [].
template <class T, class F>
json OptList(const std::optional<std::vector<T>>& v, F f) {
  return v ? List(*v, f) : json(nullptr);
}
auto Same = [](const auto& x) { return json(x); };
auto EnumNum = [](const auto& x) { return json(Num(x)); };

// ordered_json keeps keys in the order they are first assigned, so moving a line here changes the
// printed text.
json ItemDataJson(const ItemData& d) {
  json o;
  o["type"] = Num(d.type);
  o["color"] = d.color;
  o["layerNumber"] = d.layerNumber;
  o["cakePart"] = d.cakePart;
  o["cakeIndex"] = d.cakeIndex;
  o["isOriginalRandom"] = d.isOriginalRandom;
  if (d.movableOil) {
    json m;
    m["layerNumber"] = d.movableOil->layerNumber;
    o["movableOil"] = m;
  } else {
    o["movableOil"] = nullptr;
  }
  return o;
}

// Reads the loader's fields as LoadLevel left them, so it belongs after a successful load. Key
// order is again the order of the assignments.
json LevelJson(const LevelLoader& l) {
  json o;
  o["level"] = l.level;
  o["moves"] = l.moves;
  o["timeMode"] = l.timeMode;
  o["timeTotal"] = l.timeTotal;
  o["row"] = l.row;
  o["column"] = l.column;
  o["ColorCount"] = l.ColorCount;
  o["tileLayerData"] = List(l.tileLayerData, EnumNum);
  o["spawnerTileData"] = List(l.spawnerTileData, Same);
  o["itemLayerData"] = List(l.itemLayerData, EnumNum);
  o["hideConfigItemLayerData"] = List(l.hideConfigItemLayerData, EnumNum);
  o["itemDetailedInfomation"] = List(l.itemDetailedInfomation, ItemDataJson);
  o["jellyLayerData"] = List(l.jellyLayerData, EnumNum);
  o["bearLayerData"] = List(l.bearLayerData, [](const TargetBearData& b) {
    json x;
    x["type"] = b.type;
    x["nodes"] = json::array();
    x["order"] = b.order;
    x["cleared"] = b.cleared;
    return x;
  });
  o["lockLayerData"] = List(l.lockLayerData, EnumNum);
  o["oilLayerData"] = List(l.oilLayerData, EnumNum);
  o["footclothValue"] = OptList(l.footclothValue, Same);
  // Dereferenced with no null branch, unlike the OptList fields: the targets must be set by the
  // time this runs.
  o["gameTargetData"] = List(*l.gameTargetData, [](const GameTarget& g) {
    json x;
    x["type"] = Num(g.type);
    x["itemType"] = Num(g.itemType);
    x["color"] = g.color;
    x["amount"] = g.amount;
    x["spritePath"] = g.spritePath;
    return x;
  });
  // A JSON object can have only string keys, so each portal is a pair of positions instead: from
  // row 1, column 2 to row 5, column 2 gives [[1,2],[5,2]].
  json portals = json::array();
  for (auto& [from, to] : l.fromToDict) portals.push_back(json::array({Pos(from), Pos(to)}));
  o["fromToDict"] = portals;
  json multi = json::array();
  // Here the second element is a list of exits, so even a single exit is nested: [[1,2],[[5,2]]].
  for (auto& [from, exits] : l.dictMultipleFromTo) multi.push_back(json::array({Pos(from), List(exits, Pos)}));
  o["dictMultipleFromTo"] = multi;
  json ratios = json::array();
  for (auto& [key, value] : l.ratioDict) ratios.push_back(json::array({key, value}));
  o["ratioDict"] = ratios;
  o["roadData"] = List(l.roadData, [](const std::vector<GridPos>& r) { return List(r, Pos); });
  o["barData"] = List(l.barData, [](const std::vector<GridPos>& r) { return List(r, Pos); });
  o["mapExitData"] = List(l.mapExitData, Pos);
  o["timebombValue"] = OptList(l.timebombValue, Same);
  o["timebommValueMatrix"] = OptList(l.timebommValueMatrix, [](const std::vector<std::string>& r) { return json(r); });
  o["mapValue"] = List(l.mapValue, Same);
  o["magicChargePoint"] = l.magicChargePoint;
  o["AutoOilTarget"] = l.AutoOilTarget;
  o["hasHelp"] = l.hasHelp;
  o["fromOneToMulti"] = l.fromOneToMulti;
  o["helpMagic"] = l.helpMagic;
  o["helpImage"] = l.helpImage ? json(*l.helpImage) : json(nullptr);
  o["helpScreen"] = OptList(l.helpScreen, Same);
  o["helpPointsList"] = List(l.helpPointsList, Pos);
  o["helpMagicPoint"] = Pos(l.helpMagicPoint);
  o["magicSelectList"] = List(l.magicSelectList, Same);
  o["bRoadData"] = List(l.bRoadData, [](bool b) { return json(b); });
  o["bearTypes"] = OptList(l.bearTypes, Same);
  return o;
}

constexpr const char* kUsage = "level <number> [--file PATH] [--assets DIR] [--test-screens]";

// Options are taken out of a copy of the arguments first, because TakeLevelNumber refuses whatever
// is left beside the number.
int Run(const sim::Args& argsIn) {
  sim::Args args = argsIn;
  const bool testScreens = sim::TakeFlag(args, "--test-screens");
  std::string file;
  const bool hasFile = sim::HasFlag(args, "--file");
  // TakeOption returns false both for a missing flag and for a flag with no value; testing hasFile
  // first leaves only the second case as an error.
  if (hasFile && !sim::TakeOption(args, "--file", file)) return sim::UsageError("--file takes a path", kUsage);
  int level = 0;
  // -1 means the number was read and the run goes on; zero or more is an exit status.
  if (int rc = sim::TakeLevelNumber(args, kUsage, level); rc >= 0) return rc;

  // Must be set before LoadLevel below for the load to see it.
  if (testScreens) ConfigReader::SetUseTestScreenSource([] { return true; });
  if (hasFile) {
    auto text = sim::ReadInput(file, "a level file");
    if (!text) return 1;
    // The text is registered under the path that belongs to this level number, so LoadLevel takes
    // the same route for a given file as for a shipped level. The asset folder check is made only
    // when no file is given.
    engine::Resources::OverrideText(ConfigReader::LevelPath(level), std::move(*text), file);
  } else if (!sim::PrepareAssets()) {
    return 1;
  }

  // Empties the log capture, so that the Take after the load returns only lines logged from here
  // on.
  engine::Log::Take();
  LevelLoader& loader = LevelLoader::Instance();
  // The result is kept rather than acted on at once, so the log lines explaining a failure are
  // printed before the return. With --verbose they have been echoed already, and the loop prints
  // none.
  const bool loaded = loader.LoadLevel(level);
  // Warnings (a level read as written but likely not as meant) and the error of a failed
  // load go to standard error; standard output holds only the level data.
  for (auto& line : engine::Log::Take())
    if (line.level != engine::LogLevel::Info && !engine::Log::Enabled())
      std::fprintf(stderr, "%s%s\n", line.level == engine::LogLevel::Warning ? "warning: " : "", line.text.c_str());
  if (!loaded) return 1;
  // Level text is bytes; a stray non-UTF-8 byte in a token must not stop the output.
  std::string out = LevelJson(loader).dump(-1, ' ', false, json::error_handler_t::replace);
  std::fprintf(stdout, "%s\n", out.c_str());
  return 0;
}

// Constructed during program start, which is how the command gets into the table before main looks
// it up.
const sim::Registrar reg{{"level", kUsage, &Run}};

}  // namespace
