// Every shipped level file, checked beyond what the reader needs: line ends, sizes, every
// layer exactly one entry per cell, positions on cells, and goals the level can meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "tests/level/LevelFixture.h"

namespace {

using namespace game;
namespace fs = std::filesystem;

// Finds the level files on disk, loads each with LevelLoader and gathers broken rules in a Lint,
// so one run can name several problems of a file. CheckBytes reads the raw text, CheckLayers
// compares the loaded layers and some sections read again from the text with the grid, and
// CheckGoals weighs each goal against what the level holds. The last two need a loader whose
// LoadLevel succeeded and the same text it was loaded from. The second test sends damaged copies
// of a good level through these functions to show that the rules fire.
struct LevelFile {
  std::string folder;  // "Screens" or "TestScreens"
  int number = 0;
  fs::path path;
};

std::vector<LevelFile> ShippedLevels() {
  std::vector<LevelFile> out;
  // regex_match needs the whole name to fit, so a companion such as level_001_001.hide is not
  // taken for a level.
  const std::regex name("level_001_([0-9]+)");
  for (const char* folder : {"Screens", "TestScreens"}) {
    fs::path dir = fs::path(MATCH3_ASSETS) / "Levels" / folder;
    if (!fs::is_directory(dir)) continue;
    // The order of a directory_iterator is unspecified, so nothing may rely on level 1 coming
    // first.
    for (auto& e : fs::directory_iterator(dir)) {
      std::smatch m;
      std::string file = e.path().filename().string();
      if (std::regex_match(file, m, name)) out.push_back({folder, std::stoi(m[1]), e.path()});
    }
  }
  return out;
}

class Lint {
 public:
  std::vector<std::string> problems;
  // Records the message and returns either way. A caller that cannot go on after a failure has to
  // guard the next step or return itself.
  void Check(bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  }
};

// Stops at the first bad byte, since a file with bare LF line ends would otherwise give a message
// for each line. The search for a disabled section therefore runs only when the scan got through.
void CheckBytes(Lint& lint, const std::string& text, const std::string& what) {
  lint.Check(!text.empty() && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n", what + ": last line must end with CR LF");
  for (size_t i = 0; i < text.size(); ++i) {
    // As a plain char a byte from 0x80 up may be negative; unsigned, 0xC3 is reported as 195 and
    // not as -61.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') {
        lint.Check(false, what + ": lone CR at byte " + std::to_string(i));
        return;
      }
      // Steps over the LF of the pair, which the next pass would otherwise report as a lone one.
      ++i;
    } else if (c == '\n') {
      lint.Check(false, what + ": lone LF at byte " + std::to_string(i));
      return;
    } else if (c < 0x20 || c >= 0x7f) {
      lint.Check(false, what + ": byte " + std::to_string(c) + " at " + std::to_string(i) + " is not printable ASCII");
      return;
    }
  }
  lint.Check(text.find("[-") == std::string::npos, what + ": disabled section");
}

// Side neighbours only: a diagonal step gives 2 and the same cell gives 0.
bool Neighbours(GridPos a, GridPos b) { return std::abs(a.row - b.row) + std::abs(a.column - b.column) == 1; }

void CheckLayers(Lint& lint, const LevelLoader& l, const std::string& text) {
  const int R = l.row, C = l.column;
  const size_t cells = static_cast<size_t>(R * C);
  const auto screen = ConfigReader::ReadKey(text, "screen");
  // Dereferences its argument, so the section must be present; for the optional oil and lock
  // layers that is tested first.
  auto lines = [](const std::optional<std::string>& t) { return ConfigReader::Split(ConfigReader::Trim(*t), "\r\n"); };

  lint.Check(R >= 1 && R <= 10 && C >= 1 && C <= 10, "grid is larger than 10 x 10");
  lint.Check(l.moves >= 1, "moves_total below 1");
  // Lines are counted apart from values because mapValue is flat: a 3 x 4 level written as four
  // lines of three would still give 12 values.
  lint.Check(lines(ConfigReader::ReadKey(screen, "map")).size() == static_cast<size_t>(R), "[map] must have one line per row");
  lint.Check(l.mapValue.size() == cells, "[map] must give one value per cell");
  lint.Check(lines(ConfigReader::ReadKey(screen, "symbol")).size() == static_cast<size_t>(R), "[symbol] must have one line per row");
  // These sections are optional: one that is absent gives an empty result and is skipped.
  for (const char* key : {"move_static_stone", "jelly", "firefly", "moveoil", "footcloth"})
    if (auto v = ConfigReader::ParseMatrix(ConfigReader::ReadKey(screen, key)))
      lint.Check(v->size() == cells, std::string("[") + key + "] must have one digit per cell");
  for (const char* key : {"factory_symbol", "hardstone", "jelly_bear"})
    if (auto v = ConfigReader::ParseMatrixString(ConfigReader::ReadKey(screen, key)))
      lint.Check(v->size() == cells, std::string("[") + key + "] must have one character per cell");
  for (const char* key : {"oil", "lock"})
    if (auto t = ConfigReader::ReadKey(screen, key)) {
      auto ls = lines(t);
      // Checked line by line, because a total hides a shift: in a grid nine wide, lines of 8 and
      // 10 still add up to 18.
      bool ok = ls.size() == static_cast<size_t>(R);
      for (auto& line : ls) ok = ok && line.size() == static_cast<size_t>(C);
      lint.Check(ok, std::string("[") + key + "] must have R lines of C digits");
    }
  if (auto tools = ConfigReader::ParseMatrixStringV2(ConfigReader::ReadKey(screen, "tool")))
    lint.Check(tools->size() == cells, "[tool] must have one token per cell (rows without a trailing comma)");
  if (l.timebombValue) {
    // The sizes are compared before the loop uses them as indexes, and ok in the loop condition
    // stops it at the first difference. With nine columns, flat entry 20 is compared with row 2,
    // column 2.
    bool ok = l.timebombValue->size() == cells && l.timebommValueMatrix->size() == static_cast<size_t>(R);
    for (size_t i = 0; ok && i < cells; ++i)
      ok = (*l.timebommValueMatrix)[i / static_cast<size_t>(C)][i % static_cast<size_t>(C)] == (*l.timebombValue)[i];
    lint.Check(ok, "[timer] rows and flat reading disagree (a trailing comma or a timebomb in the last column)");
    // The number a timebomb shows is a picture of its own.
    for (const std::string& t : *l.timebombValue)
      if (t != "0" && !t.empty())
        lint.Check(fs::exists(fs::path(MATCH3_ASSETS) / ("Textures/symbol/num" + t + ".png")), "no picture for the timebomb count " + t);
  }
  if (auto help = ConfigReader::ReadKey(text, "help")) {
    if (l.helpScreen) lint.Check(l.helpScreen->size() == cells, "[help_screen] must have one digit per cell");
    // The lesson's picture is a template with its sprite, as the tutorial loads it.
    if (l.helpImage && !l.helpImage->empty()) {
      // Cuts the name at its first dot. Without a dot, find gives npos and substr keeps the whole
      // name.
      const std::string name = l.helpImage->substr(0, l.helpImage->find('.'));
      const fs::path pic = fs::path(MATCH3_ASSETS) / "Textures/help" / name;
      lint.Check(fs::exists(pic.string() + ".json") && fs::exists(pic.string() + ".png"), "no help picture Textures/help/" + name);
    }
    if (l.helpMagic.empty()) {
      bool ok = l.helpPointsList.size() >= 2;
      for (auto& p : l.helpPointsList) ok = ok && l.MapValueAt(p.Index(C)) == 1;
      lint.Check(ok, "a swap lesson needs two help points on cells");
    }
  }

  auto onCell = [&](GridPos p) { return l.MapValueAt(p.Index(C)) == 1; };
  for (int s : l.spawnerTileData) lint.Check(l.MapValueAt(s) == 1, "spawner on a hole");
  for (auto& p : l.mapExitData) lint.Check(onCell(p), "exit on a hole");
  for (auto& [entrance, exitPos] : l.fromToDict)
    lint.Check(onCell(entrance) && onCell(exitPos) && !(entrance == exitPos), "portal must join two different cells");
  for (auto& bar : l.barData) lint.Check(onCell(bar[0]) && onCell(bar[1]) && Neighbours(bar[0], bar[1]), "bar must lie between two neighbouring cells");
  // Shared by all roads, so a cell is reported both when another road uses it and when the same
  // road comes back to it.
  std::set<int> roadCells;
  for (auto& road : l.roadData)
    for (size_t i = 0; i < road.size(); ++i) {
      lint.Check(onCell(road[i]), "road on a hole");
      lint.Check(roadCells.insert(road[i].Index(C)).second, "a cell lies on two roads");
      // Each cell is compared with the one before it; the last is not compared with the first, so
      // a road need not close into a ring.
      if (i > 0) lint.Check(Neighbours(road[i - 1], road[i]), "road cells must follow each other");
    }
  for (size_t i = 0; i < cells; ++i) {
    if (l.mapValue[i] == 1) continue;
    lint.Check(l.itemLayerData[i] == ItemType::None, "piece on a hole at cell " + std::to_string(i));
    // The oil, footcloth and hidden layers may be shorter than the grid or absent, so their length
    // is tested before the entry is read.
    if (i < l.oilLayerData.size()) lint.Check(l.oilLayerData[i] == OilType::None, "oil on a hole");
    if (l.footclothValue && i < l.footclothValue->size()) lint.Check((*l.footclothValue)[i] == 0, "footcloth on a hole");
    if (i < l.hideConfigItemLayerData.size()) lint.Check(l.hideConfigItemLayerData[i] == ItemType::None, "hidden piece on a hole");
  }
  for (auto k : l.hideConfigItemLayerData) lint.Check(k != ItemType::Cake, "hidden layer must not hold a cake");
}

void CheckGoals(Lint& lint, const LevelLoader& l, const std::string& text) {
  const auto target = ConfigReader::ReadKey(text, "target");
  lint.Check(!l.gameTargetData->empty(), "no goal");
  // A plain search for target_firefly would also hit target_firefly_auto, so the shorter name is
  // read as a key instead.
  lint.Check(!(target->find("target_firefly_auto") != std::string::npos && ConfigReader::ReadKey(target, "target_firefly")),
             "target_firefly together with target_firefly_auto");
  auto count = [&](auto pred) {
    int n = 0;
    for (auto k : l.itemLayerData)
      if (pred(k)) ++n;
    return n;
  };
  // Cats also wait under stones, in the hidden layer.
  auto countWithHidden = [&](auto pred) {
    int n = count(pred);
    for (auto k : l.hideConfigItemLayerData)
      if (pred(k)) ++n;
    return n;
  };
  // With position 0, rfind can match only at the start of the key, so this is a "starts with"
  // test: radio_stone does not take in radio_move_stone.
  auto refill = [&](std::string_view prefix) {
    for (auto& [key, value] : l.ratioDict)
      if (key.rfind(prefix, 0) == 0) return true;
    return false;
  };
  int oil = 0, locks = 0, jelly = 0, fireflies = 0, bears = 0, cloth = 0;
  // Oil and locks add the number of their enum value, so a higher kind weighs more; jelly below
  // counts cells.
  for (auto o : l.oilLayerData) oil += static_cast<int>(o);
  for (auto k : l.lockLayerData) locks += static_cast<int>(k);
  for (auto j : l.jellyLayerData) jelly += j != JellyType::None;
  // One box counts as many fireflies as it has layers: two boxes of 3 and 2 cover a goal of 5.
  for (auto& d : l.itemDetailedInfomation)
    if (d.type == ItemType::FireflyBox) fireflies += d.layerNumber;
  if (l.bearTypes)
    for (auto& b : *l.bearTypes) bears += b != "0";
  // Cloth on a hole is left out here, so it cannot make the goal look possible.
  if (l.footclothValue)
    for (size_t i = 0; i < l.footclothValue->size(); ++i) cloth += (*l.footclothValue)[i] != 0 && l.MapValueAt(static_cast<int>(i)) == 1;

  for (auto& g : *l.gameTargetData) {
    const std::string name = "goal " + std::to_string(static_cast<int>(g.type));
    lint.Check(g.amount >= 1, name + " is met before the level starts");
    // Two strengths of rule. Oil, jelly, bears, locks and fireflies must reach the full amount in
    // the starting layout. Stones, coconuts and chocolate need only one piece or a refill key that
    // can bring them, and hard and move-static stones need one piece.
    switch (g.type) {
      case GameTargetType::Cookie: lint.Check(g.color >= 1 && g.color <= l.ColorCount, name + ": colour not in play"); break;
      case GameTargetType::Stone: lint.Check(count(IsStoneType) > 0 || refill("radio_stone"), name + ": no stones"); break;
      case GameTargetType::HardStone: lint.Check(count([](ItemType k) { return k == ItemType::HardStone; }) >= 1, name + ": no hard stones"); break;
      case GameTargetType::MoveStaticStone: lint.Check(count(IsMoveStaticStoneType) >= 1, name + ": no move-static stones"); break;
      case GameTargetType::Oil: lint.Check(oil >= g.amount, name + ": not that much oil"); break;
      case GameTargetType::Coconut: lint.Check(count(IsCoconutType) > 0 || refill("radio_move_stone"), name + ": no coconuts"); break;
      case GameTargetType::Cat:
        // One cat on the board and two in the hidden layer meet a goal of 3 without any refill.
        // Otherwise a refill key must exist: radio_fruit_12 for Cat1, radio_fruit_13 for any other
        // kind.
        lint.Check(countWithHidden([&](ItemType k) { return k == g.itemType; }) >= g.amount || refill(g.itemType == ItemType::Cat1 ? "radio_fruit_12" : "radio_fruit_13"),
                   name + ": not that many cats");
        break;
      case GameTargetType::Jelly: lint.Check(jelly >= g.amount, name + ": not that much jelly"); break;
      // Bears also need jelly somewhere in the level, whatever their number.
      case GameTargetType::Bear: lint.Check(bears >= g.amount && jelly > 0, name + ": not that many bears"); break;
      case GameTargetType::Lock: lint.Check(locks >= g.amount, name + ": not that many locks"); break;
      case GameTargetType::Chocolate:
        lint.Check(count(IsChocolateType) > 0 || refill("radio_chocolate"), name + ": no chocolate");
        break;
      case GameTargetType::Firefly: lint.Check(fireflies >= g.amount, name + ": not that many fireflies"); break;
      case GameTargetType::Footcloth: lint.Check(cloth > 0, name + ": no footcloth to spread"); break;
      // The layout has nothing to count for these three goals, so only the amount is checked.
      case GameTargetType::Bomb:
      case GameTargetType::Line:
      case GameTargetType::Same: break;
      // A goal type added to the enum is reported here until it gets a rule of its own.
      default: lint.Check(false, name + ": unknown goal");
    }
  }
}

TEST(ShippedLevels, EveryLevelFilePassesTheLint) {
  auto levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  bool sawFirst = false;
  for (auto& f : levels) {
    SCOPED_TRACE(f.path.string());
    sawFirst = sawFirst || (f.folder == "Screens" && f.number == 1);
    Lint lint;
    auto text = engine::FileSystem::ReadFile(f.path.string());
    // An unreadable file ends the whole test, while one that does not load only ends its own turn
    // of the loop.
    ASSERT_TRUE(text.has_value());
    CheckBytes(lint, *text, "level file");
    fs::path hide = f.path;
    // Appends to the file name itself, giving level_001_001.hide; the / operator would add a path
    // component.
    hide += ".hide";
    if (f.folder == "Screens" && fs::exists(hide)) CheckBytes(lint, *engine::FileSystem::ReadFile(hide.string()), "hidden file");

    // The lambda holds f by reference, so it must be taken back before this turn ends. That
    // happens right after loading, ahead of the continue.
    game::ConfigReader::SetUseTestScreenSource([&] { return f.folder == "TestScreens"; });
    LevelLoader loader;
    // Older lines are taken out first, because the failure message quotes the last line of the
    // log.
    engine::Log::Take();
    bool loaded = loader.LoadLevel(f.number);
    game::ConfigReader::SetUseTestScreenSource(nullptr);
    if (!loaded) {
      ADD_FAILURE() << "does not load: " << (engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text);
      continue;
    }
    CheckLayers(lint, loader, *text);
    CheckGoals(lint, loader, *text);
    std::string all;
    for (auto& p : lint.problems) all += "\n  " + p;
    EXPECT_TRUE(lint.problems.empty()) << all;
  }
  EXPECT_TRUE(sawFirst) << "Levels/Screens/level_001_001 is missing";
}

// The lint itself must catch what it claims to: a few broken copies of a good file.
TEST(ShippedLevels, TheLintCatchesBrokenFiles) {
  const std::string good = *engine::FileSystem::ReadFile(std::string(MATCH3_ASSETS) + "/Levels/Screens/level_001_001");
  struct Case {
    std::string from, to, problem;
  };
  const Case cases[] = {
      {"[target_s0]20[target_s0]", "[target_s5]20[target_s5]", "colour not in play"},
      {"[target_s0]20[target_s0]", "[target_lock]3[target_lock]", "not that many locks"},
      {"[symbol]\r\n[screen]", "[symbol]\r\n[bar]\r\n0,0,2,0\r\n[bar]\r\n[screen]", "bar must lie between"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    // The from text has to occur in the good level: otherwise find gives npos and replace throws
    // std::out_of_range. Editing that level's goal or symbol section can therefore break this
    // test.
    text.replace(text.find(c.from), c.from.size(), c.to);
    // The damaged text is served under number 990, so the level on disk stays as it is.
    engine::Resources::OverrideText("Levels/Screens/level_001_990", text);
    LevelLoader loader;
    // The damage must get past the reader, as these are mistakes that only the lint can report.
    ASSERT_TRUE(loader.LoadLevel(990));
    Lint lint;
    CheckLayers(lint, loader, text);
    CheckGoals(lint, loader, text);
    bool found = false;
    // A substring is enough, so the goal number in front of the message and any further problems
    // do not matter.
    for (auto& p : lint.problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found);
  }
  Lint bytes;
  // Breaks two rules: the text does not end with CR LF, and the LF at byte 8 stands alone.
  CheckBytes(bytes, "[config]\n", "file");
  EXPECT_FALSE(bytes.problems.empty());
  // Overrides outlive the loader, so they are dropped before other tests read levels.
  engine::Resources::ClearOverrides();
}

}  // namespace
