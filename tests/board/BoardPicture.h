#pragma once
// The one picture language of the play tests: a level written in the test itself, and the
// board read back in the same picture.
//
//   Open(Level().Moves(20).Spawners({}).Board({
//       "1 2 3 # 4",
//       "2 3j @ 4l 5",
//       "3 4 |2 5 6o"}));
//   h.Swap(1, 2, SwapDir::Down);
//   ExpectRows({...});
//
// A picture is one string per row, row 0 at the top (as the harness counts rows), cells
// separated by blanks. A cell is a piece part followed by any of the layer marks.
//
// Piece part                                  Layer marks (lower case, after the piece)
//   1..6   plain piece of that colour           j  j2   jelly of 1 or 2 levels
//   ?      plain piece of a random colour       l  l2   lock of 1 or 2 levels
//   |c     column breaker of colour c           o  o2   oil of 1 or 2 levels
//   -c     row breaker of colour c              mN      moving oil of N layers (m = 1)
//   *c     bomb breaker of colour c             f       footcloth
//   @      rainbow piece
//   .      a cell without a piece             Examples: "3j" colour 3 on jelly, ".j2" empty
//   #      no cell (no tile)                  cell with two levels of jelly, "*2l" a bomb
//   Sn     stone of n layers (1..5)           under a lock, "4m2" colour 4 carrying two
//   SO     oil stone                          layers of moving oil.
//   Dn     hard stone of n layers
//   Mn     move-static stone of n layers (1..5)
//   Kn     coconut of n layers (1..5)
//   Hn     chocolate of n layers (1, 2)
//   N      monster
//   Xc     collectable cat (X1, X2)
//   Ec     egg of colour c
//   Bc     butterfly of colour c
//   Tc:n   timebomb of colour c counting n (never in the last column: the level file's
//          two readings of the timer rows cannot place it there)
//   Fc     factory of colour c
//   Yn     firefly box of n layers
//   G      a cake cell: write G on all four cells of each 2 x 2 cake (read back as G3,
//          G2 ... with the cake's layers; G3 is accepted on input)
//
// The builder writes exactly the level-file syntax (CR LF line ends): the sections a picture
// needs and nothing else. Without a goal the level gets one it cannot meet (99 of colour 1),
// so that it stays in play. Spawners({}) names a "#" cell as the only spawner, so cleared
// cells stay empty; the picture must then hold one.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemType.h"
#include "level/LevelTypes.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "level/Tile.h"

namespace playtest {

// A cell position in the test's terms: row from the top, column from the left.
struct At {
  int row = 0, col = 0;
};

// One cell of a picture.
struct PictureCell {
  enum class Kind {
    NoCell, Empty, Plain, Random, Column, Row, Bomb, Rainbow, Stone, OilStone, HardStone, MoveStatic, Coconut,
    Chocolate, Monster, Cat, Egg, Butterfly, Timebomb, Factory, Firefly, Cake, Other
  };
  Kind kind = Kind::Empty;
  int value = 0;  // colour, layers or factory digit, by kind
  int timer = 0;  // a timebomb's count
  int jelly = 0, lock = 0, oil = 0, movingOil = 0;
  bool footcloth = false;
  std::string other;  // an unknown kind read back from the board

  // Parses one cell; false (with the reason) for a token outside the legend.
  static bool Parse(const std::string& token, PictureCell& out, std::string& why) {
    out = PictureCell{};
    size_t k = 0;
    auto digit = [&](int lo, int hi, int& v) {
      if (k >= token.size() || token[k] < '0' + lo || token[k] > '0' + hi) return false;
      v = token[k++] - '0';
      return true;
    };
    auto bad = [&](const std::string& what) {
      why = "\"" + token + "\": " + what;
      return false;
    };
    if (token.empty()) return bad("empty cell");
    const char c = token[k++];
    if (c >= '1' && c <= '6') {
      out.kind = Kind::Plain;
      out.value = c - '0';
    } else if (c == '?') {
      out.kind = Kind::Random;
    } else if (c == '.') {
      out.kind = Kind::Empty;
    } else if (c == '#') {
      out.kind = Kind::NoCell;
      if (token.size() != 1) return bad("a cell without a tile holds nothing");
      return true;
    } else if (c == '@') {
      out.kind = Kind::Rainbow;
    } else if (c == '|' || c == '-' || c == '*') {
      out.kind = c == '|' ? Kind::Column : c == '-' ? Kind::Row : Kind::Bomb;
      if (!digit(1, 6, out.value)) return bad("a breaker takes its colour 1..6");
    } else if (c == 'S' && k < token.size() && token[k] == 'O') {
      ++k;
      out.kind = Kind::OilStone;
    } else if (c == 'S' || c == 'M' || c == 'K') {
      out.kind = c == 'S' ? Kind::Stone : c == 'M' ? Kind::MoveStatic : Kind::Coconut;
      if (!digit(1, 5, out.value)) return bad("layers 1..5");
    } else if (c == 'D' || c == 'Y') {
      out.kind = c == 'D' ? Kind::HardStone : Kind::Firefly;
      if (!digit(1, 9, out.value)) return bad("layers 1..9");
    } else if (c == 'H') {
      out.kind = Kind::Chocolate;
      if (!digit(1, 2, out.value)) return bad("chocolate has 1 or 2 layers");
    } else if (c == 'N') {
      out.kind = Kind::Monster;
    } else if (c == 'X') {
      out.kind = Kind::Cat;
      if (!digit(1, 2, out.value)) return bad("cats are X1 and X2");
    } else if (c == 'E' || c == 'B') {
      out.kind = c == 'E' ? Kind::Egg : Kind::Butterfly;
      if (!digit(1, 6, out.value)) return bad("colour 1..6");
    } else if (c == 'T') {
      out.kind = Kind::Timebomb;
      if (!digit(1, 6, out.value)) return bad("a timebomb takes its colour 1..6");
      if (k >= token.size() || token[k] != ':') return bad("a timebomb is written Tc:n");
      ++k;
      size_t start = k;
      while (k < token.size() && token[k] >= '0' && token[k] <= '9') ++k;
      if (k == start) return bad("a timebomb is written Tc:n");
      out.timer = std::stoi(token.substr(start, k - start));
    } else if (c == 'F') {
      out.kind = Kind::Factory;
      if (!digit(1, 6, out.value)) return bad("a factory takes its colour 1..6");
    } else if (c == 'G') {
      out.kind = Kind::Cake;
      out.value = 3;
      if (k < token.size() && token[k] >= '0' && token[k] <= '9') {
        if (token[k] != '3') return bad("a cake starts with 3 layers");
        ++k;
      }
    } else {
      return bad("no piece of the legend");
    }
    while (k < token.size()) {
      const char m = token[k++];
      int level = 1;
      auto levelDigit = [&](int hi) {
        if (k < token.size() && token[k] >= '1' && token[k] <= '0' + hi) level = token[k++] - '0';
      };
      switch (m) {
        case 'j': levelDigit(2); out.jelly = level; break;
        case 'l': levelDigit(2); out.lock = level; break;
        case 'o': levelDigit(2); out.oil = level; break;
        case 'm': levelDigit(9); out.movingOil = level; break;
        case 'f': out.footcloth = true; break;
        default: return bad(std::string("no layer mark '") + m + "'");
      }
    }
    return true;
  }

  std::string Format() const {
    std::string s;
    auto num = [](int v) { return std::to_string(v); };
    switch (kind) {
      case Kind::NoCell: return "#";
      case Kind::Empty: s = "."; break;
      case Kind::Plain: s = num(value); break;
      case Kind::Random: s = "?"; break;
      case Kind::Column: s = "|" + num(value); break;
      case Kind::Row: s = "-" + num(value); break;
      case Kind::Bomb: s = "*" + num(value); break;
      case Kind::Rainbow: s = "@"; break;
      case Kind::Stone: s = "S" + num(value); break;
      case Kind::OilStone: s = "SO"; break;
      case Kind::HardStone: s = "D" + num(value); break;
      case Kind::MoveStatic: s = "M" + num(value); break;
      case Kind::Coconut: s = "K" + num(value); break;
      case Kind::Chocolate: s = "H" + num(value); break;
      case Kind::Monster: s = "N"; break;
      case Kind::Cat: s = "X" + num(value); break;
      case Kind::Egg: s = "E" + num(value); break;
      case Kind::Butterfly: s = "B" + num(value); break;
      case Kind::Timebomb: s = "T" + num(value) + ":" + num(timer); break;
      case Kind::Factory: s = "F" + num(value); break;
      case Kind::Firefly: s = "Y" + num(value); break;
      case Kind::Cake: s = "G" + num(value); break;
      case Kind::Other: s = other; break;
    }
    auto mark = [&](char m, int level) {
      if (level <= 0) return;
      s += m;
      if (level > 1) s += std::to_string(level);
    };
    mark('j', jelly);
    mark('l', lock);
    mark('o', oil);
    mark('m', movingOil);
    if (footcloth) s += 'f';
    return s;
  }

  // What the player sees on a cell of the board in play.
  static PictureCell Of(const game::Node* n) {
    using game::ItemType;
    PictureCell out;
    if (!n || !n->CanStoreItem()) {
      out.kind = Kind::NoCell;
      return out;
    }
    const game::ItemBase* p = n->item.get();
    const ItemType t = p ? p->type : ItemType::None;
    const int k = game::ToInt(t);
    if (!p) out.kind = Kind::Empty;
    else if (p->IsCookie()) out.kind = Kind::Plain, out.value = p->color;
    else if (p->IsColumnBreaker()) out.kind = Kind::Column, out.value = p->color;
    else if (p->IsRowBreaker()) out.kind = Kind::Row, out.value = p->color;
    else if (p->IsBombBreaker()) out.kind = Kind::Bomb, out.value = p->color;
    else if (p->IsCookieRainbow()) out.kind = Kind::Rainbow;
    else if (k >= 29 && k <= 33) out.kind = Kind::Stone, out.value = k - 28;
    else if (t == ItemType::StoneOil) out.kind = Kind::OilStone;
    else if (t == ItemType::HardStone) out.kind = Kind::HardStone, out.value = p->layerNumber;
    else if (p->IsMoveStaticStone()) out.kind = Kind::MoveStatic, out.value = k - 35;
    else if (p->IsCoconut()) out.kind = Kind::Coconut, out.value = k - 40;
    else if (p->IsChocolate()) out.kind = Kind::Chocolate, out.value = p->layerNumber;
    else if (p->IsMonster()) out.kind = Kind::Monster;
    else if (t == ItemType::Cat1 || t == ItemType::Cat2) out.kind = Kind::Cat, out.value = k - 26;
    else if (p->IsEgg()) out.kind = Kind::Egg, out.value = k - 60;
    else if (p->IsButterfly()) out.kind = Kind::Butterfly, out.value = k - 53;
    else if (p->IsTimebomb()) out.kind = Kind::Timebomb, out.value = p->color, out.timer = p->timebombNumber;
    else if (p->IsFactory()) out.kind = Kind::Factory, out.value = p->color;
    else if (p->IsFireflyBox()) out.kind = Kind::Firefly, out.value = p->layerNumber;
    else if (p->IsCake()) out.kind = Kind::Cake, out.value = p->layerNumber;
    else out.kind = Kind::Other, out.other = "?" + std::to_string(k);
    if (const game::Jelly* j = n->jelly.get()) out.jelly = static_cast<int>(j->type);
    if (const game::Lock* l = n->lockScript.get()) out.lock = static_cast<int>(l->type);
    if (const game::Oil* o = n->oil.get()) out.oil = static_cast<int>(o->type);
    if (p)
      if (const game::MovableOil* m = p->movableOil.get()) out.movingOil = m->layerNumber;
    out.footcloth = static_cast<bool>(n->footcloth);
    return out;
  }
};

using Picture = std::vector<std::string>;

inline std::vector<std::vector<std::string>> PictureTokens(const Picture& rows) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : rows) {
    std::istringstream in(line);
    std::vector<std::string> r;
    for (std::string t; in >> t;) r.push_back(t);
    out.push_back(std::move(r));
  }
  return out;
}

// A picture with every cell written the one way the board is read back ("3lj" -> "3jl").
inline Picture NormalizedPicture(const Picture& rows) {
  Picture out;
  for (auto& r : PictureTokens(rows)) {
    std::string line;
    for (auto& tok : r) {
      PictureCell c;
      std::string why;
      const bool ok = PictureCell::Parse(tok, c, why);
      if (!ok) ADD_FAILURE() << why;
      line += (line.empty() ? "" : " ") + (ok ? c.Format() : tok);
    }
    out.push_back(line);
  }
  return out;
}

// Builds a level file from the test's own lines. Every setter returns the builder.
class Level {
 public:
  Level& Moves(int n) { return moves_ = n, *this; }
  // A timed level: seconds allowed (moves stay, as the level file requires them).
  Level& Time(int seconds) { return time_ = seconds, *this; }
  Level& Colours(int n) { return colours_ = n, *this; }
  Level& MagicNeed(int n) { return magicNeed_ = n, *this; }
  // The cells new pieces enter at; empty means none (see the header).
  Level& Spawners(std::vector<At> cells) { return spawners_ = std::move(cells), *this; }
  Level& Board(Picture rows) { return board_ = std::move(rows), *this; }
  // The hidden-layer file: the piece that appears where a stone or chocolate goes (pieces
  // only; "." for none).
  Level& Hidden(Picture rows) { return hidden_ = std::move(rows), *this; }
  // Bear letters of the level file ("A", "B", "H" ...), "0" elsewhere; one per cell.
  Level& Bears(Picture rows) { return bears_ = std::move(rows), *this; }
  // A goal by its level-file key: Goal("target_s2", 5); an automatic one by its key word
  // alone: Goal("target_lock_auto").
  Level& Goal(const std::string& key, std::optional<int> amount = std::nullopt) {
    return goals_.emplace_back(key, amount), *this;
  }
  // A goal of n pieces of colour c (1..6).
  Level& ColourGoal(int c, int n) { return Goal("target_s" + std::to_string(c - 1), n); }
  Level& CleanJelly() { return cleanJelly_ = true, *this; }
  Level& Ratio(const std::string& key, int value) { return ratios_.emplace_back(key, value), *this; }
  Level& Exit(At cell) { return exits_.push_back(cell), *this; }
  // A portal: pieces that fall into the entrance come out at the exit.
  Level& Portal(At exit, At entrance) { return portals_.emplace_back(exit, entrance), *this; }
  Level& Bar(At a, At b) { return bars_.emplace_back(a, b), *this; }
  // A conveyor road over the cells in the order it carries pieces.
  Level& Road(std::vector<At> cells) { return roads_.push_back(std::move(cells)), *this; }

  int rows() const { return static_cast<int>(board_.size()); }
  int columns() const { return board_.empty() ? 0 : static_cast<int>(PictureTokens({board_[0]})[0].size()); }

  // The level file's text; a picture outside the legend fails the test.
  std::string Text() const {
    auto grid = Cells(board_);
    const int R = static_cast<int>(grid.size());
    const int C = R ? static_cast<int>(grid[0].size()) : 0;
    std::ostringstream o;
    const char* nl = "\r\n";
    o << "[config]" << nl << "[row_count]" << R << "[row_count]" << nl << "[column_count]" << C << "[column_count]" << nl
      << "[color_count]" << colours_ << "[color_count]" << nl << "[moves_total]" << moves_ << "[moves_total]" << nl;
    if (time_ > 0) o << "[time_total]" << time_ << "[time_total]" << nl;
    o << "[config]" << nl;
    if (magicNeed_) o << "[magic_charge_need]" << *magicNeed_ << "[magic_charge_need]" << nl;
    o << "[screen]" << nl;

    using K = PictureCell::Kind;
    auto each = [&](auto fn) {
      std::vector<std::vector<std::string>> rows(static_cast<size_t>(R));
      for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) rows[static_cast<size_t>(i)].push_back(fn(grid[static_cast<size_t>(i)][static_cast<size_t>(j)]));
      return rows;
    };
    auto any = [](const std::vector<std::vector<std::string>>& rows, const std::string& none) {
      for (auto& r : rows)
        for (auto& t : r)
          if (t != none) return true;
      return false;
    };
    // Comma rows with a trailing comma (map, symbol); comma rows without one (tool, timer);
    // one character per cell (the digit layers).
    auto commaRows = [&](const std::string& key, const std::vector<std::vector<std::string>>& rows, bool trailing) {
      o << "[" << key << "]" << nl;
      for (auto& r : rows) {
        for (size_t j = 0; j < r.size(); ++j) o << r[j] << (j + 1 < r.size() || trailing ? "," : "");
        o << nl;
      }
      o << "[" << key << "]" << nl;
    };
    auto charRows = [&](const std::string& key, const std::vector<std::vector<std::string>>& rows, const std::string& none) {
      if (!any(rows, none)) return;
      o << "[" << key << "]" << nl;
      for (auto& r : rows) {
        for (auto& t : r) o << t;
        o << nl;
      }
      o << "[" << key << "]" << nl;
    };
    auto n = [](int v) { return std::to_string(v); };

    commaRows("map", each([](const PictureCell& c) { return c.kind == K::NoCell ? "0" : "1"; }), true);
    std::vector<At> spawners;
    if (spawners_) {
      spawners = *spawners_;
      if (spawners.empty()) {
        for (int i = 0; i < R && spawners.empty(); ++i)
          for (int j = 0; j < C; ++j)
            if (grid[static_cast<size_t>(i)][static_cast<size_t>(j)].kind == K::NoCell) {
              spawners.push_back({i, j});
              break;
            }
        if (spawners.empty()) ADD_FAILURE() << "Spawners({}) needs a \"#\" cell in the picture to name";
      }
      o << "[new]";
      for (size_t s = 0; s < spawners.size(); ++s) o << (s ? " " : "") << FilePos(spawners[s], R);
      o << "[new]" << nl;
    }
    commaRows("symbol", each([](const PictureCell& c) { return Symbol(c); }), true);
    if (auto tools = each([](const PictureCell& c) { return Tool(c); }); any(tools, "0")) commaRows("tool", tools, false);
    for (int i = 0; i < R; ++i)
      if (grid[static_cast<size_t>(i)][static_cast<size_t>(C - 1)].kind == K::Timebomb)
        ADD_FAILURE() << "a timebomb cannot stand in the last column of a level file";
    if (auto timers = each([&](const PictureCell& c) { return c.kind == K::Timebomb ? n(c.timer) : "0"; }); any(timers, "0"))
      commaRows("timer", timers, false);
    charRows("move_static_stone", each([&](const PictureCell& c) { return c.kind == K::MoveStatic ? n(c.value) : "0"; }), "0");
    charRows("jelly", each([&](const PictureCell& c) { return n(c.jelly); }), "0");
    charRows("oil", each([&](const PictureCell& c) { return n(c.oil); }), "0");
    charRows("lock", each([&](const PictureCell& c) { return n(c.lock); }), "0");
    charRows("factory_symbol", each([&](const PictureCell& c) { return c.kind == K::Factory ? n(c.value - 1) : "z"; }), "z");
    charRows("hardstone", each([&](const PictureCell& c) { return c.kind == K::HardStone ? n(c.value) : "0"; }), "0");
    charRows("firefly", each([&](const PictureCell& c) { return c.kind == K::Firefly ? n(c.value) : "0"; }), "0");
    charRows("moveoil", each([&](const PictureCell& c) { return n(c.movingOil); }), "0");
    charRows("footcloth", each([&](const PictureCell& c) { return c.footcloth ? "1" : "0"; }), "0");
    if (!bears_.empty()) {
      o << "[jelly_bear]" << nl;
      for (auto& r : PictureTokens(bears_)) {
        for (auto& t : r) o << t;
        o << nl;
      }
      o << "[jelly_bear]" << nl;
    }
    if (!roads_.empty()) {
      o << "[road]" << nl;
      for (auto& road : roads_) {
        for (size_t s = 0; s < road.size(); ++s) o << (s ? "," : "") << (R - road[s].row - 1) << "," << road[s].col;
        o << nl;
      }
      o << "[road]" << nl;
    }
    if (!portals_.empty()) {
      o << "[from]" << nl;
      for (auto& [exit, entrance] : portals_) o << FilePos(exit, R) << "," << FilePos(entrance, R) << nl;
      o << "[from]" << nl;
    }
    if (!exits_.empty()) {
      o << "[exit]" << nl;
      for (auto& e : exits_) o << FilePos(e, R) << nl;
      o << "[exit]" << nl;
    }
    if (!bars_.empty()) {
      o << "[bar]" << nl;
      for (auto& [a, b] : bars_) o << FilePos(a, R) << "," << FilePos(b, R) << nl;
      o << "[bar]" << nl;
    }
    o << "[screen]" << nl;

    o << "[target]" << nl;
    if (goals_.empty()) o << "[target_s0]99[target_s0]" << nl;
    for (auto& [key, amount] : goals_) {
      if (amount) o << "[" << key << "]" << *amount << "[" << key << "]" << nl;
      else o << "[" << key << "]" << nl;
    }
    if (cleanJelly_) o << "[clean_jelly]true[clean_jelly]" << nl;
    o << "[target]" << nl;
    if (!ratios_.empty()) {
      o << "[radio]" << nl;
      for (auto& [key, value] : ratios_) o << "[" << key << "]" << value << "[" << key << "]" << nl;
      o << "[radio]" << nl;
    }
    return o.str();
  }

  // The hidden-layer file's text, or none without a hidden picture.
  std::optional<std::string> HideText() const {
    if (hidden_.empty()) return std::nullopt;
    auto grid = Cells(hidden_);
    std::ostringstream o;
    const char* nl = "\r\n";
    o << "[screen]" << nl << "[symbol]" << nl;
    for (auto& r : grid) {
      for (auto& c : r) o << (c.kind == PictureCell::Kind::Empty ? "Z" : Symbol(c)) << ",";
      o << nl;
    }
    o << "[symbol]" << nl << "[tool]" << nl;
    for (auto& r : grid) {
      for (auto& c : r) o << Tool(c) << ",";
      o << nl;
    }
    o << "[tool]" << nl << "[screen]" << nl;
    return o.str();
  }

 private:
  static std::string FilePos(At a, int rows) { return std::to_string(rows - a.row - 1) + "," + std::to_string(a.col); }

  static std::vector<std::vector<PictureCell>> Cells(const Picture& rows) {
    std::vector<std::vector<PictureCell>> out;
    size_t width = 0;
    for (auto& r : PictureTokens(rows)) {
      if (out.empty()) width = r.size();
      else if (r.size() != width) ADD_FAILURE() << "picture rows differ in width";
      std::vector<PictureCell> cells;
      for (auto& tok : r) {
        PictureCell c;
        std::string why;
        if (!PictureCell::Parse(tok, c, why)) ADD_FAILURE() << why;
        cells.push_back(c);
      }
      out.push_back(std::move(cells));
    }
    if (out.empty()) ADD_FAILURE() << "the level has no board picture";
    return out;
  }

  // The level file's symbol for the cell; the kinds a later section makes stand on "Z".
  static std::string Symbol(const PictureCell& c) {
    using K = PictureCell::Kind;
    const std::string colour = std::to_string(c.value - 1);
    switch (c.kind) {
      case K::Plain: case K::Column: case K::Row: case K::Bomb: case K::Egg: case K::Butterfly: case K::Timebomb:
        return colour;
      case K::Random: return "*";
      case K::Rainbow: return "8";
      case K::Stone: return std::string(1, static_cast<char>('A' + c.value - 1));
      case K::OilStone: return "F";
      case K::Chocolate: return c.value == 2 ? "I" : "H";
      case K::Coconut: return std::string(1, "JKOPQ"[c.value - 1]);
      case K::Monster: return "N";
      case K::Cat: return c.value == 2 ? "Y" : "X";
      case K::Cake: return "G";
      default: return "Z";
    }
  }

  static std::string Tool(const PictureCell& c) {
    using K = PictureCell::Kind;
    switch (c.kind) {
      case K::Row: return "1";
      case K::Column: return "2";
      case K::Bomb: return "4";
      case K::Butterfly: return "6";
      case K::Egg: return "11";
      default: return "0";
    }
  }

  int moves_ = 20, time_ = 0, colours_ = 6;
  std::optional<int> magicNeed_;
  std::optional<std::vector<At>> spawners_;
  Picture board_, hidden_, bears_;
  std::vector<std::pair<std::string, std::optional<int>>> goals_;
  bool cleanJelly_ = false;
  std::vector<std::pair<std::string, int>> ratios_;
  std::vector<At> exits_;
  std::vector<std::pair<At, At>> portals_, bars_;
  std::vector<std::vector<At>> roads_;
};

}  // namespace playtest
