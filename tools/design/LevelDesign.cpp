/*
 * Turns a text plan of board shapes and levels into level files for a match-three game, and nudges
 * each level's extra moves towards a wanted win rate. ParsePlan fills a Plan, BuildLevel runs a
 * Builder over one of its levels, and Tune weighs a parsed report against the plan to give a new
 * Tuning. The Builder's passes share one grid of cells and one random source, so their order
 * decides both which cells are still free and which board a seed yields. Inside the Builder a plan
 * that cannot be met throws PlanError, which BuildLevel turns into false and a message naming the
 * plan line.
 */
#include "tools/design/LevelDesign.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace design {

namespace {

// Level files end their lines with CR LF, while WriteTuning uses a bare LF. Trim drops both
// characters, so the parsers here read either.
const char* const kLineEnd = "\r\n";

// The one exception type that BuildLevel catches. Anything else thrown while building passes
// through to its caller, so a plan mistake has to be raised as this type.
struct PlanError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The level's own random source: the same plan line gives the same board on every machine.
class Rng {
 public:
  // The multiplier is odd, so with 64-bit wraparound different seeds always give different
  // starting states, and the neighbouring seeds of neighbouring levels start far apart.
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // This is the splitmix64 step: the state moves on by a constant and the result is a mixed copy
  // of it. Changing any constant here redraws every board.
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so a pick from a single
  // candidate does not move the sequence on.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. Callers
// can therefore read the first part without a size check.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  out.push_back(cur);
  return out;
}

// Calls `f` with the number and the trimmed text of every line that is not blank or a comment;
// stops at the first false.
bool ForEachLine(const std::string& text, const std::function<bool(int, const std::string&)>& f) {
  std::istringstream in(text);
  std::string raw;
  // The number counts blank lines and comments too, so that an error message points at the line an
  // editor shows.
  for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
    const std::string line = Trim(raw);
    if (!line.empty() && line[0] != '#' && !f(lineNo, line)) return false;
  }
  return true;
}

// The limit of nine characters, sign included, keeps the value at 999999999 or below, so the sum
// cannot overflow an int. "+5" gives 5 and a lone "-" fails. On failure `out` keeps its old value.
bool ToInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return false;
  int v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = neg ? -v : v;
  return true;
}

// An empty text fails like any other non-number. That is how a required key such as colours or
// moves is reported when the level leaves it out, since Get then hands over "".
int Int(const LevelPlan& l, const std::string& what, const std::string& text, int lo, int hi) {
  int v = 0;
  if (!ToInt(text, v) || v < lo || v > hi)
    throw PlanError(what + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", not \"" + text + "\"");
  (void)l;
  return v;
}

// "count[@region][:value]" as the placement keys write it.
struct Placement {
  int count = 0;
  std::string region = "all";
  std::optional<int> value;
};

// The value is cut off at the colon first and the region at the @ afterwards, so "6@upper:2"
// becomes count 6, region upper, value 2. The region's name is not checked here; InRegion throws
// once it is asked about a cell.
Placement ParsePlacement(const LevelPlan& l, const std::string& key, const std::string& text, int maxValue) {
  Placement p;
  std::string rest = text;
  if (size_t colon = rest.find(':'); colon != std::string::npos) {
    p.value = Int(l, key + "'s value", rest.substr(colon + 1), 1, maxValue);
    rest = rest.substr(0, colon);
  }
  if (size_t at = rest.find('@'); at != std::string::npos) {
    p.region = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  p.count = Int(l, key, rest, 1, 60);
  return p;
}

// One square of the board with whatever lies on it. The defaults are the tokens that mean nothing
// there in the written grids, so a cell no pass has touched needs no special case when the file is
// written.
struct Cell {
  bool on = false;
  std::string sym = "*";  // the symbol token; "Z" on a hole
  bool used = false;      // a piece or a cell feature of the plan stands here
  bool lesson = false;    // part of the tutorial's lesson
  bool road = false;
  // Layer counts, 0 for none. DigitGrid writes them as one character each, so they have to stay
  // below 10.
  int jelly = 0, lock = 0, oil = 0, mss = 0, firefly = 0, moveoil = 0, footcloth = 0, hardstone = 0;
  // The factory's colour digit, or 'z' for no factory; '0' cannot stand for none because it is a
  // colour.
  char factory = 'z';
  // The bear's letter, set on its bottom-left cell alone. The other cells it covers are known by
  // `used` and by the jelly under them.
  char bear = '0';
  std::string tool = "0", timer = "0", hide = "Z";
  bool lit = false;  // lit in the tutorial's lesson
};

// A level the tuning leaves as the plan draws it ("tuned=no").
bool Tuned(const LevelPlan& level) {
  // A missing key counts as yes, and any word but yes and no is refused while the level is built.
  const std::string* t = level.Find("tuned");
  if (t && *t != "yes" && *t != "no") throw PlanError("tuned is yes or no");
  return !t || *t == "yes";
}

// Lesson reads this list to check a plan and LessonNames hands out a copy. A kind without a branch
// of its own in TryLesson, such as swap, portal or road, gets the bare line; the portal or road
// itself comes from the level's own keys.
const std::vector<std::string>& LessonKinds() {
  static const std::vector<std::string> k = {
      "swap",      "four",    "ell",     "five",     "jelly",   "lock",     "stone",   "oil",
      "chocolate", "bear",    "hardstone", "cat",    "coconut", "exit",     "mss",     "timebomb",
      "monster",   "butterfly", "egg",   "factory",  "cake",    "firefly",  "footcloth", "portal",
      "road",      "bar",     "timed",   "multiportal", "hidden"};
  return k;
}

// Build refuses a level with a key outside this set, so a misspelt key is an error and not a
// silently missing feature. A new key must be added here as well as where it is read.
const std::set<std::string>& KnownKeys() {
  static const std::set<std::string> k = {
      "shape",  "colours", "moves",   "time",    "band",      "goals",     "jelly",   "jelly2",  "lock",
      "lock2",  "stone",   "oil",     "oil2",    "choc",      "choc2",     "bear",    "cat1",    "cat2",
      "catfeed", "exits",  "coconut", "timebomb", "monster",  "butterfly", "egg",     "factory", "cake",
      "firefly", "footcloth", "portal", "road",  "bars",      "hide",      "hardstone", "mss",   "special",
      "bombs",  "rainbow", "moveoil", "lesson",  "seed",      "preitems", "tuned"};
  return k;
}

// Builds one level. It keeps references to the plan and the level, which must outlive it. MakeGrid
// resets the cells but not the lists of portals, roads, bars and exits, so a Builder is good for a
// single Build.
class Builder {
 public:
  // The zero seed is a placeholder; Build seeds the source again before the first draw.
  Builder(const Plan& plan, const LevelPlan& level, int extra) : plan_(plan), level_(level), extra_(extra), rng_(0) {}

  LevelFiles Build() {
    for (auto& [key, value] : level_.keys)
      if (!KnownKeys().count(key)) throw PlanError("unknown key " + key);
    uint64_t seed = static_cast<uint64_t>(level_.number);
    // The plan's seed moves a level to another board without touching its neighbours: level 5 with
    // seed=2 starts from 5 + 2 * 1000003 = 2000011. The wide step keeps that apart from the seeds
    // of other levels numbered below 1000003.
    if (auto s = level_.Find("seed")) seed += 1000003ull * static_cast<uint64_t>(Int(level_, "seed", *s, 0, 1000000));
    rng_ = Rng(seed);

    MakeGrid();
    // Has to come before the lesson and the pieces, which take colours from 0 to colours_ - 1. The
    // minimum of 3 also keeps the lesson's colours 0 and 1 and its factory's colour 2 in play.
    colours_ = Int(level_, "colours", Get("colours", ""), 3, 6);
    // Each pass relies on the ones before it. The lesson needs the portals to know where a cat
    // falls, and Free turns down road cells. Cakes and bears want several free cells together, so
    // they go before the single pieces. Overlays look at the symbols below them, Hidden needs the
    // stones and chocolates, and Exits needs every cat, hidden ones included. Moving a pass also
    // shifts the random draws and so changes existing boards.
    LayOut();
    Lesson();
    MultiCell();
    Blockers();
    Collectables();
    Coloured();
    Overlays();
    Hidden();
    Exits();
    BreakFixedLines();
    LevelFiles out;
    out.level = Write();
    // The second file is filled only when a lesson or the hide key has put something under a
    // blocker; otherwise its text stays empty.
    if (hasHide_) out.hide = WriteHide();
    return out;
  }

 private:
  const Plan& plan_;
  const LevelPlan& level_;
  int extra_;
  Rng rng_;
  // Rows and columns of the board. Row 0 is the top one here; Pos turns the count round for the
  // file.
  int R_ = 0, C_ = 0, colours_ = 5;
  std::vector<Cell> cells_;
  // With "multi" one entrance can stand in two pairs, each with its own exit.
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> portals_;  // exit, entrance
  std::vector<std::vector<std::pair<int, int>>> roads_;
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> bars_;
  std::vector<std::pair<int, int>> exits_;
  // Set by TryLesson when it succeeds. WriteHelp reads both entries without a check, which holds
  // because Lesson throws when it finds no room.
  std::vector<std::pair<int, int>> helpPoints_;  // target, mover
  std::string lessonKind_;
  bool hasHide_ = false;
  // Stays -1 until the lesson or Blockers chooses a colour. All factories of a level share it.
  int factoryColour_ = -1;

  std::string Get(const std::string& key, const std::string& fallback) const {
    const std::string* v = level_.Find(key);
    return v ? *v : fallback;
  }
  bool In(int r, int c) const { return r >= 0 && c >= 0 && r < R_ && c < C_; }
  // Does no bounds check. Code that may look past the rim has to go through On, which answers
  // false out there.
  Cell& At(int r, int c) { return cells_[static_cast<size_t>(r * C_ + c)]; }
  const Cell& At(int r, int c) const { return cells_[static_cast<size_t>(r * C_ + c)]; }
  bool On(int r, int c) const { return In(r, c) && At(r, c).on; }

  void MakeGrid() {
    const std::string name = Get("shape", "full");
    auto it = plan_.shapes.find(name);
    if (it == plan_.shapes.end()) throw PlanError("no shape named " + name);
    const Shape& s = it->second;
    R_ = static_cast<int>(s.rows.size());
    // Needs a shape with at least one row, and the loop below needs rows of one width; ParsePlan
    // refuses shapes that break either rule.
    C_ = static_cast<int>(s.rows[0].size());
    cells_.assign(static_cast<size_t>(R_ * C_), Cell{});
    for (int r = 0; r < R_; ++r)
      for (int c = 0; c < C_; ++c) {
        Cell& cell = At(r, c);
        cell.on = s.rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
        // Without this a hole would carry "*" and be written to the symbol grid as a random piece.
        if (!cell.on) cell.sym = "Z";
      }
  }

  // The first cell of a column from the top, or -1.
  int TopOf(int c) const {
    for (int r = 0; r < R_; ++r)
      if (On(r, c)) return r;
    return -1;
  }

  bool InRegion(const std::string& region, int r, int c) const {
    // A third rounded up: 9 rows give top 0-2, middle 3-5 and bottom 6-8, while 8 rows give 0-2,
    // 3-4 and 5-7. The middle takes what the other two leave.
    const int third = (R_ + 2) / 3;
    if (region == "all") return true;
    if (region == "top") return r < third;
    if (region == "bottom") return r >= R_ - third;
    if (region == "middle") return r >= third && r < R_ - third;
    if (region == "upper") return r < R_ / 2;
    // With an odd number of rows the middle one belongs to the lower half: of 9 rows, 0-3 are
    // upper and 4-8 lower.
    if (region == "lower") return r >= R_ / 2;
    // Doubled coordinates avoid half cells when a side is even. Nine columns give the three
    // columns 3 to 5, eight columns give the four columns 2 to 5.
    if (region == "centre") return std::abs(2 * r - (R_ - 1)) <= 3 && std::abs(2 * c - (C_ - 1)) <= 3;
    if (region == "sides") return c < 2 || c >= C_ - 2;
    if (region == "edge") {
      // A cell beside a hole inside the board counts as edge too, since On is false for holes as
      // well as past the rim.
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        if (!On(r + dr, c + dc)) return true;
      return false;
    }
    // Rows are counted from 0 at the top, unlike the positions in the level file. A number past
    // the board matches no cell, and Pick then reports that there is no room.
    if (region.rfind("row", 0) == 0) {
      int k = 0;
      if (!ToInt(region.substr(3), k)) throw PlanError("no region " + region);
      return r == k;
    }
    throw PlanError("no region " + region);
  }

  // A cell that still holds a random plain piece and nothing of the plan.
  bool Free(int r, int c) const {
    if (!On(r, c)) return false;
    const Cell& x = At(r, c);
    // Hard stones, fireflies, factories and mss leave the symbol at "*", so `used` is what stops a
    // second piece from landing on them.
    return x.sym == "*" && !x.used && !x.lesson && !x.road && x.bear == '0';
  }
  // Where a piece that neither falls nor swaps may stand: never at the top of its column,
  // where it would cut the column off from the new pieces, and never the last free cell of
  // its row.
  bool FreeForWall(int r, int c) const {
    if (!Free(r, c) || TopOf(c) == r) return false;
    int walls = 0, cellsInRow = 0;
    for (int k = 0; k < C_; ++k) {
      if (!On(r, k)) continue;
      ++cellsInRow;
      walls += Immovable(At(r, k)) ? 1 : 0;
    }
    // Counting the new wall, at least two cells of the row must stay without one: a row of nine
    // takes up to seven walls, a row of two takes none.
    return walls + 1 <= cellsInRow - 2;
  }
  static bool Immovable(const Cell& x) {
    // The coconuts' letters are missing on purpose of the rule: coconuts and mss are placed with
    // `wall` false and do not count against the row. Hard stones, fireflies and factories are
    // known by their own fields because their symbol does not change.
    const std::string& s = x.sym;
    return (s.size() == 1 && std::string("ABCDEFGHI").find(s[0]) != std::string::npos) || x.hardstone > 0 ||
           x.firefly > 0 || x.factory != 'z';
  }

  // Places `count` things in the region, mirrored left to right where the mirror cell is free
  // too, so that boards look drawn rather than scattered.
  void Pick(const std::string& what, int count, const std::string& region, const std::function<bool(int, int)>& ok,
            const std::function<void(int, int)>& put) {
    // Collects every cell that qualifies, then draws from the list without putting cells back, so
    // the loop ends after at most as many draws as there were candidates.
    std::vector<std::pair<int, int>> cand;
    for (int r = 0; r < R_; ++r)
      for (int c = 0; c < C_; ++c)
        if (On(r, c) && InRegion(region, r, c) && ok(r, c)) cand.push_back({r, c});
    int placed = 0;
    while (placed < count && !cand.empty()) {
      const size_t i = static_cast<size_t>(rng_.Below(static_cast<int>(cand.size())));
      auto [r, c] = cand[i];
      cand.erase(cand.begin() + static_cast<long>(i));
      // The list was made before anything was placed. A cake covers four cells and a wall uses up
      // its row's allowance, so a cell that qualified then may not any more.
      if (!ok(r, c)) continue;
      put(r, c);
      ++placed;
      // On nine columns the mirror of column 2 is column 6, and column 4 is its own mirror and
      // gets no twin. The twin counts towards `count`, so an odd count leaves one piece without a
      // partner. It is also taken off the list so that it cannot be drawn again.
      const int m = C_ - 1 - c;
      if (placed < count && m != c && ok(r, m) && InRegion(region, r, m)) {
        cand.erase(std::remove(cand.begin(), cand.end(), std::pair{r, m}), cand.end());
        put(r, m);
        ++placed;
      }
    }
    // Too little room is an error, not a shorter board. Things already put stay in the grid, but
    // the exception ends the build before anything is written.
    if (placed < count)
      throw PlanError("room for only " + std::to_string(placed) + " of " + std::to_string(count) + " " + what +
                      " in region " + region);
  }

  int RandomColour() { return rng_.Below(colours_); }

  // ---- board features: portals, roads, bars
  void LayOut() {
    const std::string portal = Get("portal", "");
    if (!portal.empty()) {
      if (portal != "gap" && portal != "multi") throw PlanError("portal is gap or multi");
      for (int c = 0; c < C_; ++c) {
        // The last cell above the first hole run of the column, and the first cell after it.
        int r = TopOf(c);
        if (r < 0) continue;
        while (On(r + 1, c)) ++r;
        // Only the first gap of a column is bridged. With cells in rows 0-1 and 4-6, r stops at 1
        // and below at 4, so pieces enter at row 1 and come out at row 4. A column with nothing
        // under its cells is passed over.
        int below = r + 1;
        while (In(below, c) && !On(below, c)) ++below;
        if (!On(below, c)) continue;
        if (portal == "gap") {
          portals_.push_back({{below, c}, {r, c}});
        } else if (c % 2 == 0) {
          // One entrance, two exits: the pieces of this column feed its neighbour's too.
          portals_.push_back({{below, c}, {r, c}});
          // Odd columns get no entrance of their own. One receives an exit only when its even
          // neighbour on the left has a gap and the cell at the exit's height is on the board. In
          // the last column c + 1 is off the board and On says no.
          if (On(below, c + 1)) portals_.push_back({{below, c + 1}, {r, c}});
        }
      }
      if (portals_.empty()) throw PlanError("the shape has no gap for portals");
    }
    const std::string road = Get("road", "");
    if (road == "row") {
      // An open road along the longest full run of the middle row, carried right to left.
      int r = R_ / 2, best = -1, bestLen = 0;
      for (int c = 0; c < C_;) {
        if (!On(r, c)) {
          ++c;
          continue;
        }
        int e = c;
        while (On(r, e)) ++e;
        // The strict comparison keeps the leftmost of several equally long runs. In "###.####" the
        // second run wins with 4 cells, which is also the shortest road accepted.
        if (e - c > bestLen) bestLen = e - c, best = c;
        c = e;
      }
      if (bestLen < 4) throw PlanError("no row for a road");
      std::vector<std::pair<int, int>> cellsOfRoad;
      for (int c = best; c < best + bestLen; ++c) cellsOfRoad.push_back({r, c});
      roads_.push_back(cellsOfRoad);
    } else if (road == "loop") {
      // A ring around the centre of the board.
      const int r0 = R_ / 2 - 2, r1 = R_ / 2 + 2, c0 = C_ / 2 - 2, c1 = C_ / 2 + 2;
      // Walks clockwise from the top-left corner, and each side leaves out the corner already
      // taken: 5 + 4 + 4 + 3 = 16 cells. The order matters because Write lists the cells as they
      // stand here. The ring needs at least five rows and five columns.
      std::vector<std::pair<int, int>> ring;
      for (int c = c0; c <= c1; ++c) ring.push_back({r0, c});
      for (int r = r0 + 1; r <= r1; ++r) ring.push_back({r, c1});
      for (int c = c1 - 1; c >= c0; --c) ring.push_back({r1, c});
      for (int r = r1 - 1; r > r0; --r) ring.push_back({r, c0});
      for (auto [r, c] : ring)
        if (!On(r, c)) throw PlanError("the road's ring leaves the board");
      roads_.push_back(ring);
    } else if (!road.empty()) {
      throw PlanError("road is row or loop");
    }
    for (auto& rd : roads_)
      for (auto [r, c] : rd) At(r, c).road = true;

    const std::string bars = Get("bars", "");
    if (bars == "wall" || bars == "cross") {
      // A wall down the middle of the board: pieces cannot be swapped across it.
      const int c = C_ / 2 - 1;
      // The first and last rows stay open. "cross" also leaves out the two rows around the middle:
      // of 9 rows the bars stand at 1, 2, 5, 6 and 7, and pieces can be swapped across at 3 and 4.
      for (int r = 1; r < R_ - 1; ++r)
        if (On(r, c) && On(r, c + 1) && (r < R_ / 2 - 1 || r > R_ / 2 || bars == "wall")) bars_.push_back({{r, c}, {r, c + 1}});
      if (bars == "cross") {
        // and two shelves across the lower half, which pieces can neither cross nor fall through.
        const int r = R_ / 2 + 1;
        for (int k : {1, C_ - 2})
          if (On(r, k) && On(r + 1, k)) bars_.push_back({{r, k}, {r + 1, k}});
      }
      if (bars_.empty()) throw PlanError("no room for bars");
    } else if (!bars.empty()) {
      throw PlanError("bars is wall or cross");
    }
  }

  // ---- the tutorial's lesson: a line that one swap completes, beside what the lesson shows
  void Lesson() {
    lessonKind_ = Get("lesson", "");
    if (lessonKind_.empty()) return;
    if (std::find(LessonKinds().begin(), LessonKinds().end(), lessonKind_) == LessonKinds().end())
      throw PlanError("no lesson " + lessonKind_);
    int length = 3;
    if (lessonKind_ == "four") length = 4;
    if (lessonKind_ == "five") length = 5;
    const bool ell = lessonKind_ == "ell";
    // The cells above the line that the lesson's blocker takes.
    const bool above = std::set<std::string>{"stone", "chocolate", "cat", "coconut", "exit", "mss", "factory",
                                             "firefly", "hidden", "cake"}.count(lessonKind_) > 0;
    // From the third row from the bottom upwards, from the middle outwards.
    std::vector<int> rows;
    for (int r = R_ - 3; r >= 1; --r) rows.push_back(r);
    // The second row from the bottom is the last choice. The bottom row is never tried, because
    // the mover stands one row below the line.
    rows.push_back(R_ - 2);
    for (int r : rows)
      for (int d = 0; d < 2 * C_; ++d) {
        // The offsets run 0, -1, 1, -2, 2 and so on. On nine columns a line of three starts at
        // column 3 and then tries 2, 4, 1. Starts that hang over the rim are harmless, since Free
        // turns them down.
        const int offset = d % 2 == 0 ? d / 2 : -(d + 1) / 2;
        // TryLesson changes the grid only after all its checks have passed, so a refused place
        // leaves nothing behind to clear up.
        if (TryLesson(r, (C_ - length) / 2 + offset, length, ell, above)) return;
      }
    throw PlanError("no room for the lesson " + lessonKind_);
  }

  bool TryLesson(int r, int c, int length, bool ell, bool above) {
    // For a line of three at column 3 the row reads 0 1 0 with a 0 below the middle; swapping the
    // middle with the piece below completes 0 0 0. Lengths 4 and 5 both put the gap on the third
    // cell.
    const int mid = c + length / 2;  // the gap in the line, filled by the mover from below
    std::vector<std::pair<int, int>> need;
    for (int k = 0; k < length; ++k) need.push_back({r, c + k});
    need.push_back({r + 1, mid});
    // Two more pieces above the gap, so that the same swap completes a column of three as well as
    // the row.
    if (ell) need.push_back({r - 1, mid}), need.push_back({r - 2, mid});
    if (above || lessonKind_ == "cake")
      for (int k = 0; k < length; ++k) need.push_back({r - 1, c + k});
    if (lessonKind_ == "cake")
      for (int k = 0; k < 2; ++k) need.push_back({r - 2, c + k});
    // Cells above the line must not be the top of their column: a blocker there would shut out the
    // new pieces. Cells of the line itself may be.
    for (auto [rr, cc] : need)
      if (!Free(rr, cc) || (rr == TopOf(cc) && rr < r)) return false;
    if (lessonKind_ == "hardstone" && !(Free(r, c - 1) && Free(r, c + length))) return false;
    // The cat stands right above the gap and drops when the line clears. Without an exit it has to
    // reach the bottom row of the board; for the exit lesson the lowest cell of its column will
    // do, as the exit is put there.
    if ((lessonKind_ == "cat" || lessonKind_ == "exit") && !FallsToBottom(r - 1, mid, lessonKind_ == "cat")) return false;

    const int k = 0, j = 1;  // the lesson's colour, and the piece the mover displaces
    // `lesson` fixes the colour, since BreakFixedLines will not change such a cell and Overlays
    // stays off it. `lit` only decides what the help screen shows.
    auto set = [&](int rr, int cc, int colour) {
      Cell& x = At(rr, cc);
      x.sym = std::to_string(colour);
      x.lesson = x.lit = true;
    };
    for (int q = 0; q < length; ++q) set(r, c + q, q + c == mid ? j : k);
    set(r + 1, mid, k);
    if (ell) set(r - 1, mid, k), set(r - 2, mid, k);
    // The target comes first and the mover second, the order in which WriteHelp prints them.
    helpPoints_ = {{r, mid}, {r + 1, mid}};

    // For what stands beside the line. `used` keeps later pieces away, but the cell is not marked
    // as part of the lesson itself.
    auto light = [&](int rr, int cc) {
      At(rr, cc).lit = true;
      At(rr, cc).used = true;
    };
    const std::string& kind = lessonKind_;
    if (kind == "jelly" || kind == "bear") {
      for (int q = 0; q < length; ++q) At(r, c + q).jelly = 1;
      if (kind == "bear") At(r, c).bear = 'a';
    } else if (kind == "lock") {
      At(r, c).lock = 1;
    } else if (kind == "oil") {
      At(r, c + 2).oil = 1;
    } else if (kind == "footcloth") {
      At(r, c).footcloth = 1;
    } else if (kind == "timebomb") {
      At(r, c).timer = "9";
    } else if (kind == "butterfly") {
      // The same tool tokens that Coloured gives to the butterfly and egg keys; the two places
      // have to agree.
      At(r, c).tool = "6";
    } else if (kind == "egg") {
      At(r, c).tool = "11";
    } else if (kind == "hardstone") {
      // A row breaker moves into the line and sweeps the row: hard stones take only sweeps.
      At(r + 1, mid).tool = "1";
      for (int cc : {c - 1, c + length}) {
        At(r, cc).hardstone = 1;
        light(r, cc);
      }
    } else if (kind == "stone" || kind == "hidden") {
      for (int q = 0; q < length; ++q) {
        At(r - 1, c + q).sym = "A";
        light(r - 1, c + q);
      }
      // The middle stone hides the token that the rainbow key places. Having something in `hide`
      // also keeps Hidden from choosing this stone again.
      if (kind == "hidden") At(r - 1, mid).hide = "8", hasHide_ = true;
    } else if (kind == "chocolate") {
      At(r - 1, mid).sym = "H";
      light(r - 1, mid);
    } else if (kind == "cat" || kind == "exit") {
      At(r - 1, mid).sym = "X";
      light(r - 1, mid);
      // The exit goes where the cat will land. Exits keeps it and counts it towards the number in
      // the plan.
      if (kind == "exit") exits_.push_back({LowestOf(mid), mid});
    } else if (kind == "coconut") {
      At(r - 1, mid).sym = "J";
      light(r - 1, mid);
    } else if (kind == "mss") {
      At(r - 1, mid).mss = 1;
      light(r - 1, mid);
    } else if (kind == "factory") {
      // Comes out as 2, since there are at least three colours, and so differs from the line's
      // colours 0 and 1. Blockers reuses it for the level's other factories.
      factoryColour_ = 2 % colours_;
      At(r - 1, mid).factory = static_cast<char>('0' + factoryColour_);
      light(r - 1, mid);
    } else if (kind == "firefly") {
      At(r - 1, mid).firefly = 1;
      light(r - 1, mid);
    } else if (kind == "cake") {
      // The cake sits on the line's first two cells, its bottom-left corner just above them.
      At(r - 1, c).sym = "G";
      for (int dr : {1, 2})
        for (int dc : {0, 1}) light(r - dr, c + dc);
    }
    return true;
  }

  // ---- cakes and bears, which take several cells
  void MultiCell() {
    if (auto cake = level_.Find("cake")) {
      const int n = Int(level_, "cake", *cake, 1, 4);
      Pick("cakes", n, "all",
           [&](int r, int c) {
             // (r, c) is the cake's bottom-left corner. Each of its four cells must pass as a
             // wall, so none is the top of its column. The two symbol tests keep another cake from
             // standing directly beside it in the same row; the bounds are tested first because At
             // does not check them.
             return r >= 2 && c + 1 < C_ && FreeForWall(r, c) && FreeForWall(r, c + 1) && FreeForWall(r - 1, c) &&
                    FreeForWall(r - 1, c + 1) && (c + 2 >= C_ || At(r, c + 2).sym != "G") &&
                    (c < 2 || At(r, c - 2).sym != "G");
           },
           [&](int r, int c) {
             At(r, c).sym = "G";
             for (int dr : {0, 1})
               for (int dc : {0, 1}) At(r - dr, c + dc).used = true;
           });
    }
    if (auto bear = level_.Find("bear")) {
      for (const std::string& letter : Split(*bear, ',')) {
        int h = 0, w = 0;
        // Height by width in cells: a is 1 x 2, h is 2 x 1, b is 2 x 4 and i is 4 x 2. The cells
        // are counted upwards and to the right from the anchor.
        if (letter == "a") h = 1, w = 2;
        else if (letter == "h") h = 2, w = 1;
        else if (letter == "b") h = 2, w = 4;
        else if (letter == "i") h = 4, w = 2;
        else throw PlanError("bear is a list of a, h, b and i");
        auto fits = [&, h, w](int r, int c) {
          for (int dr = 0; dr < h; ++dr)
            for (int dc = 0; dc < w; ++dc)
              if (!Free(r - dr, c + dc)) return false;
          return true;
        };
        // Bears are placed in the order listed, so a large one has the better chance when it comes
        // first. The region binds the anchor alone; a tall bear may reach into the upper half.
        Pick("bears", 1, "lower", fits, [&, h, w](int r, int c) {
          At(r, c).bear = letter[0];
          for (int dr = 0; dr < h; ++dr)
            for (int dc = 0; dc < w; ++dc) {
              Cell& x = At(r - dr, c + dc);
              // Every cell under a bear gets jelly, which the bear goal in WriteGoals requires.
              // The jelly keys later skip these cells because the field is no longer 0.
              x.jelly = std::max(x.jelly, 1);
              x.used = true;
            }
        });
      }
    }
  }

  void PlacePieces(const std::string& key, const std::string& symbols, int maxValue, bool wall,
                   const std::string& defaultRegion = "all") {
    auto text = level_.Find(key);
    if (!text) return;
    Placement p = ParsePlacement(level_, key, *text, maxValue);
    // "@all" and no region at all look the same here, so both take the key's default region.
    if (p.region == "all") p.region = defaultRegion;
    // The value is either a layer count or the place of a letter in `symbols`: "coconut=6:3" puts
    // down six pieces with the third letter, O. For keys that have letters, maxValue must equal
    // the number of letters or the lookup runs past the end.
    const int layers = p.value.value_or(1);
    Pick(key, p.count, p.region, [&](int r, int c) { return wall ? FreeForWall(r, c) : Free(r, c); },
         [&](int r, int c) {
           Cell& x = At(r, c);
           x.used = true;
           if (key == "hardstone") x.hardstone = layers;
           else if (key == "mss") x.mss = layers;
           else if (key == "firefly") x.firefly = layers;
           else x.sym = std::string(1, symbols[static_cast<size_t>(layers - 1)]);
         });
  }

  void Blockers() {
    // Kinds placed earlier get first choice of the cells, and walls use up the allowance of their
    // rows, so a crowded plan fails at the later keys.
    PlacePieces("stone", "ABCDE", 5, true);
    PlacePieces("hardstone", "", 3, true);
    PlacePieces("mss", "", 5, false);
    PlacePieces("choc", "H", 1, true);
    PlacePieces("choc2", "I", 1, true);
    PlacePieces("coconut", "JKOPQ", 5, false, "upper");
    PlacePieces("firefly", "", 3, true);
    if (auto f = level_.Find("factory")) {
      const int n = Int(level_, "factory", *f, 1, 4);
      // RandomColour is called even when a goal supplies the colour, because the argument of
      // value_or is evaluated first. Skipping that draw would shift all later ones and change
      // boards.
      if (factoryColour_ < 0) factoryColour_ = FirstGoalColour().value_or(RandomColour());
      Pick("factories", n, "middle", [&](int r, int c) { return FreeForWall(r, c); },
           [&](int r, int c) {
             At(r, c).factory = static_cast<char>('0' + factoryColour_);
             At(r, c).used = true;
           });
    }
  }

  std::optional<int> FirstGoalColour() const {
    // Takes the first goal of the form "s2:20", here colour 2. Whether the colour is in play is
    // left to WriteGoals, which refuses the level if not.
    for (const std::string& g : Split(Get("goals", ""), ','))
      if (g.size() >= 4 && g[0] == 's' && g[1] >= '0' && g[1] <= '5' && g[2] == ':') return g[1] - '0';
    return std::nullopt;
  }

  void Collectables() {
    for (auto [key, sym] : {std::pair{"cat1", "X"}, {"cat2", "Y"}})
      if (auto n = level_.Find(key))
        Pick(key, Int(level_, key, *n, 1, 9), "upper", [&](int r, int c) { return CatCell(r, c); },
             [&, sym](int r, int c) {
               At(r, c).sym = sym;
               At(r, c).used = true;
             });
    // A monster stands on the lowest cell of its column, and that cell must lie in the bottom
    // third of the board.
    if (auto n = level_.Find("monster"))
      Pick("monsters", Int(level_, "monster", *n, 1, 4), "bottom",
           [&](int r, int c) { return Free(r, c) && r == LowestOf(c); },
           [&](int r, int c) {
             // The hard stone goes in only when the cell above is free and the column has another
             // cell higher up, so the column's top stays open.
             At(r, c).sym = "N";
             At(r, c).used = true;
             // A hard stone holds the monster down until a sweep breaks it.
             if (Free(r - 1, c) && TopOf(c) < r - 1) At(r - 1, c).hardstone = 1, At(r - 1, c).used = true;
           });
  }

  // Whether a piece standing at (r, c) can fall all the way down its column (through a portal
  // too) to the column's last cell: a cat is collected only where it lands.
  bool FallsToBottom(int r, int c, bool bottomRowOnly) const {
    for (int guard = 0; guard < 2 * R_; ++guard) {
      if (On(r + 1, c)) {
        ++r;
        continue;
      }
      bool through = false;
      // A portal counts only when its exit is in the same column, so the second exit of a "multi"
      // portal is ignored. The guard bounds the walk whatever the portals are.
      for (auto& [exitCell, entrance] : portals_)
        if (entrance == std::pair{r, c} && exitCell.second == c) r = exitCell.first, through = true;
      if (!through) break;
    }
    // On a column that ends above the board's last row the two cases differ: the piece reaches the
    // column's lowest cell, but that does not count when only the bottom row collects.
    return r == (bottomRowOnly ? R_ - 1 : LowestOf(c));
  }
  bool CatCell(int r, int c) const { return Free(r, c) && FallsToBottom(r, c, !ExitsPlanned()); }
  // Looks at the plan and not at exits_, because cats are placed before Exits has run.
  bool ExitsPlanned() const { return level_.Find("exits") != nullptr || lessonKind_ == "exit"; }

  int LowestOf(int c) const {
    for (int r = R_ - 1; r >= 0; --r)
      if (On(r, c)) return r;
    return -1;
  }

  // Pieces with a colour of their own get a fixed colour in play: a random one would be drawn
  // from all six, also in a level of fewer colours.
  void Coloured() {
    auto colouredPieces = [&](const std::string& key, int maxValue, const std::function<void(Cell&, int)>& put,
                              bool lastColumnToo = true) {
      auto text = level_.Find(key);
      if (!text) return;
      Placement p = ParsePlacement(level_, key, *text, maxValue);
      Pick(key, p.count, p.region, [&](int r, int c) { return Free(r, c) && (lastColumnToo || c < C_ - 1); },
           [&](int r, int c) {
             Cell& x = At(r, c);
             // The colour is drawn before `put` is called, and `put` may draw again for a special
             // piece; that order is part of the sequence a seed gives.
             x.sym = std::to_string(RandomColour());
             x.used = true;
             // Without a value the piece gets 1: "timebomb=3" sets three timers to 1,
             // "timebomb=3:12" sets them to 12. Of the coloured kinds, time bombs alone stay out
             // of the last column.
             put(x, p.value.value_or(1));
           });
    };
    colouredPieces("timebomb", 40, [](Cell& x, int v) { x.timer = std::to_string(v); }, false);
    colouredPieces("butterfly", 1, [](Cell& x, int) { x.tool = "6"; });
    colouredPieces("egg", 1, [](Cell& x, int) { x.tool = "11"; });
    colouredPieces("special", 1, [&](Cell& x, int) { x.tool = rng_.Below(2) ? "1" : "2"; });
    colouredPieces("bombs", 1, [&](Cell& x, int) {
      // Tool 4 gives colour 4's bomb to a colour-4 piece of its own accord.
      x.tool = "4";
    });
    if (auto n = level_.Find("rainbow"))
      Pick("rainbows", Int(level_, "rainbow", *n, 1, 4), "all", [&](int r, int c) { return Free(r, c); },
           [&](int r, int c) {
             // The token lies outside 0 to 5, so BreakFixedLines does not take it for a colour.
             At(r, c).sym = "8";
             At(r, c).used = true;
           });
  }

  // Overlays lie over plain pieces only (oil and locks over nothing else are worth a goal).
  void Overlays() {
    // The member pointer lets one routine fill any of the layer fields; `value` is the number of
    // layers written.
    auto overlay = [&](const std::string& key, int Cell::*field, int value, const std::string& defaultRegion) {
      auto text = level_.Find(key);
      if (!text) return;
      Placement p = ParsePlacement(level_, key, *text, 1);
      if (p.region == "all") p.region = defaultRegion;
      Pick(key, p.count, p.region,
           [&](int r, int c) {
             const Cell& x = At(r, c);
             // A cell that has the field set already is refused, so jelly and jelly2 never add up
             // on one cell, and neither do the two locks or the two oils. The key run first has
             // the wider choice.
             if (!x.on || x.lesson || x.*field != 0) return false;
             // Jelly may lie under any piece that can be cleared over it; the others only over
             // plain pieces and pieces with a colour.
             const bool plain = x.sym.size() == 1 && (x.sym == "*" || (x.sym[0] >= '0' && x.sym[0] <= '5'));
             // Jelly may share a cell with a lock or oil, and it is the one overlay allowed under
             // A stones and H chocolates. It stays off roads and away from eggs (tool 11) and
             // timers.
             if (key.rfind("jelly", 0) == 0) return !x.road && (plain || x.sym == "A" || x.sym == "H") && x.tool != "11" && x.timer == "0";
             if (key == "footcloth") return plain && x.jelly == 0 && x.lock == 0 && x.oil == 0;
             if (key == "moveoil") return plain && x.lock == 0 && x.oil == 0 && x.moveoil == 0;
             // What is left are the locks and oils, which shut each other out and avoid timers.
             return plain && x.lock == 0 && x.oil == 0 && x.moveoil == 0 && x.timer == "0";
           },
           [&](int r, int c) { At(r, c).*field = value; });
    };
    overlay("jelly", &Cell::jelly, 1, "all");
    overlay("jelly2", &Cell::jelly, 2, "all");
    overlay("lock", &Cell::lock, 1, "all");
    overlay("lock2", &Cell::lock, 2, "all");
    overlay("oil", &Cell::oil, 1, "all");
    overlay("oil2", &Cell::oil, 2, "all");
    // The footcloth comes after jelly, locks and oil because its test looks for all three; run
    // earlier, it would end up underneath them.
    overlay("footcloth", &Cell::footcloth, 1, "bottom");
    overlay("moveoil", &Cell::moveoil, 1, "all");
  }

  // "count:symbol": what waits under that many single-layer stones or chocolates.
  void Hidden() {
    auto text = level_.Find("hide");
    if (!text) return;
    // "4:8" hides four pieces of symbol 8. Unlike the placement keys, the part after the colon is
    // a symbol and no region can be given.
    auto parts = Split(*text, ':');
    if (parts.size() != 2) throw PlanError("hide is count:symbol");
    const int n = Int(level_, "hide", parts[0], 1, 30);
    const std::string sym = parts[1];
    if (sym != "8" && sym != "X" && !(sym.size() == 1 && sym[0] >= '0' && sym[0] < '0' + colours_))
      throw PlanError("hide shows a rainbow (8), a cat (X) or a colour in play");
    Pick("hidden pieces", n, "all",
         [&](int r, int c) {
           const Cell& x = At(r, c);
           // Stones A to E and both chocolates can hide something, one thing each. A hidden cat
           // must also be able to fall from there to where it is collected, as one placed in the
           // open must.
           return x.on && x.sym.size() == 1 && std::string("ABCDEHI").find(x.sym[0]) != std::string::npos && x.hide == "Z" &&
                  (sym != "X" || FallsToBottom(r, c, !ExitsPlanned()));
         },
         [&](int r, int c) { At(r, c).hide = sym; });
    hasHide_ = true;
  }

  void Exits() {
    auto text = level_.Find("exits");
    if (!text) return;
    const int n = Int(level_, "exits", *text, 1, 9);
    // Under every cat, so that it falls onto one; then, up to the count, anywhere along the
    // bottom.
    auto isExit = [&](int r, int c) { return std::find(exits_.begin(), exits_.end(), std::pair{r, c}) != exits_.end(); };
    // A set, so that two cats in one column ask for one exit.
    std::set<int> columns;
    for (int r = 0; r < R_; ++r)
      for (int c = 0; c < C_; ++c)
        if (At(r, c).sym == "X" || At(r, c).sym == "Y" || At(r, c).hide == "X") columns.insert(c);
    // Exits under cats are added even beyond the planned number, so n is a minimum: "exits=2" with
    // cats in three columns gives three.
    for (int c : columns)
      if (!isExit(LowestOf(c), c)) exits_.push_back({LowestOf(c), c});
    if (static_cast<int>(exits_.size()) < n)
      Pick("exits", n - static_cast<int>(exits_.size()), "all",
           [&](int r, int c) { return On(r, c) && r == LowestOf(c) && !At(r, c).road && !isExit(r, c); },
           [&](int r, int c) { exits_.push_back({r, c}); });
  }

  // Pieces of set colours must not stand three in a line before the first move: nothing
  // recolours them. A piece outside the lesson takes another colour.
  void BreakFixedLines() {
    // Gives -1 for holes, random pieces, blockers and places off the board, which ends the run
    // counts below without a bounds check of their own.
    auto colourAt = [&](int r, int c) -> int {
      if (!On(r, c)) return -1;
      const std::string& s = At(r, c).sym;
      return s.size() == 1 && s[0] >= '0' && s[0] <= '5' ? s[0] - '0' : -1;
    };
    // A new colour can complete another line, so the board is scanned again until one round
    // changes nothing. The limit stops a crowded board from going on for ever.
    for (int round = 0; round < 50; ++round) {
      bool changed = false;
      for (int r = 0; r < R_; ++r)
        for (int c = 0; c < C_; ++c) {
          const int k = colourAt(r, c);
          // The lesson's pieces keep their colours; when one is part of a line, it is the other
          // pieces that have to change.
          if (k < 0 || At(r, c).lesson) continue;
          bool line = false;
          for (auto [dr, dc] : {std::pair{0, 1}, {1, 0}}) {
            int run = 1;
            for (int s = 1; colourAt(r + dr * s, c + dc * s) == k; ++s) ++run;
            for (int s = 1; colourAt(r - dr * s, c - dc * s) == k; ++s) ++run;
            line = line || run >= 3;
          }
          if (line) {
            // Steps on by 1 to colours_ - 1, so the old colour cannot come back. With 4 colours, a
            // piece of colour 2 becomes 3, 0 or 1.
            At(r, c).sym = std::to_string((k + 1 + rng_.Below(colours_ - 1)) % colours_);
            changed = true;
          }
        }
      if (!changed) return;
    }
    throw PlanError("pieces of set colours keep forming lines");
  }

  // ---- the file
  std::string Pos(std::pair<int, int> p) const { return std::to_string(R_ - 1 - p.first) + "," + std::to_string(p.second); }

  template <typename F>
  bool Any(F f) const {
    return std::any_of(cells_.begin(), cells_.end(), f);
  }

  void DigitGrid(std::ostringstream& o, const std::string& key, const std::function<char(const Cell&)>& f) const {
    // A grid with nothing in it is left out of the file. Both '0' and 'z' count as nothing, the
    // latter for cells without a factory.
    if (!Any([&](const Cell& x) { return f(x) != '0' && f(x) != 'z'; })) return;
    o << "[" << key << "]" << kLineEnd;
    for (int r = 0; r < R_; ++r) {
      for (int c = 0; c < C_; ++c) o << f(At(r, c));
      o << kLineEnd;
    }
    o << "[" << key << "]" << kLineEnd;
  }

  // Rows of comma-separated tokens; `trailing` writes a comma after the last one too.
  void CommaGrid(std::ostringstream& o, const std::string& key, const std::function<std::string(const Cell&)>& f,
                 bool trailing) const {
    // Written even when every cell holds the default, so for the optional tool and timer grids
    // Write asks Any first.
    o << "[" << key << "]" << kLineEnd;
    for (int r = 0; r < R_; ++r) {
      for (int c = 0; c < C_; ++c) {
        o << f(At(r, c));
        if (trailing || c + 1 < C_) o << ",";
      }
      o << kLineEnd;
    }
    o << "[" << key << "]" << kLineEnd;
  }

  std::vector<std::pair<int, int>> Spawners() const {
    // The top of every column, and the top of every run of cells below a hole that no portal
    // feeds.
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < R_; ++r)
      for (int c = 0; c < C_; ++c) {
        // On is false above row 0, so the top row needs no special case. Cells are gathered row by
        // row from the left, the same order as in DefaultSpawners, so that Write can compare the
        // two lists directly.
        if (!On(r, c) || On(r - 1, c)) continue;
        bool fed = false;
        for (auto& p : portals_) fed = fed || p.first == std::pair{r, c};
        if (!fed) out.push_back({r, c});
      }
    return out;
  }

  // The cells of the topmost row that has any. When these are exactly the spawners, Write leaves
  // the [new] section out; a single column starting one row lower is enough to make it appear.
  std::vector<std::pair<int, int>> DefaultSpawners() const {
    for (int r = 0; r < R_; ++r) {
      std::vector<std::pair<int, int>> row;
      for (int c = 0; c < C_; ++c)
        if (On(r, c)) row.push_back({r, c});
      if (!row.empty()) return row;
    }
    return {};
  }

  // Draws no random numbers, so the board is settled by now. It still checks the plan: moves,
  // time, goals, catfeed and preitems are read here and can fail the level.
  std::string Write() const {
    std::ostringstream o;
    const bool timed = level_.Find("time") != nullptr;
    // Required on a timed level too.
    const int moves = Int(level_, "moves", Get("moves", ""), 1, 99);
    o << "[config]" << kLineEnd;
    o << "[row_count]" << R_ << "[row_count]" << kLineEnd;
    o << "[column_count]" << C_ << "[column_count]" << kLineEnd;
    o << "[color_count]" << colours_ << "[color_count]" << kLineEnd;
    const int extra = Tuned(level_) ? extra_ : 0;
    // The extra goes to the moves, or to the seconds when the level is timed, never to both. With
    // moves=20 an extra of -4 writes 16. The floors, 3 moves and 20 seconds, hold however far the
    // extra goes down.
    o << "[moves_total]" << (timed ? moves : std::max(3, moves + extra)) << "[moves_total]" << kLineEnd;
    if (timed) o << "[time_total]" << std::max(20, Int(level_, "time", *level_.Find("time"), 20, 600) + extra) << "[time_total]" << kLineEnd;
    o << "[config]" << kLineEnd;

    o << "[screen]" << kLineEnd;
    CommaGrid(o, "map", [](const Cell& x) { return std::string(x.on ? "1" : "0"); }, true);
    const auto spawners = Spawners();
    if (spawners != DefaultSpawners()) {
      o << "[new]";
      for (size_t i = 0; i < spawners.size(); ++i) o << (i ? " " : "") << Pos(spawners[i]);
      o << "[new]" << kLineEnd;
    }
    CommaGrid(o, "symbol", [](const Cell& x) { return x.sym; }, true);
    DigitGrid(o, "move_static_stone", [](const Cell& x) { return static_cast<char>('0' + x.mss); });
    if (Any([](const Cell& x) { return x.tool != "0"; }))
      CommaGrid(o, "tool", [](const Cell& x) { return x.tool; }, false);
    if (!roads_.empty()) {
      o << "[road]" << kLineEnd;
      for (auto& rd : roads_) {
        for (size_t i = 0; i < rd.size(); ++i) o << (i ? "," : "") << Pos(rd[i]);
        o << kLineEnd;
      }
      o << "[road]" << kLineEnd;
    }
    DigitGrid(o, "jelly", [](const Cell& x) { return static_cast<char>('0' + x.jelly); });
    DigitGrid(o, "oil", [](const Cell& x) { return static_cast<char>('0' + x.oil); });
    DigitGrid(o, "lock", [](const Cell& x) { return static_cast<char>('0' + x.lock); });
    if (!portals_.empty()) {
      o << "[from]" << kLineEnd;
      for (auto& [exitCell, entrance] : portals_) o << Pos(exitCell) << "," << Pos(entrance) << kLineEnd;
      o << "[from]" << kLineEnd;
    }
    if (!exits_.empty()) {
      o << "[exit]" << kLineEnd;
      for (auto& e : exits_) o << Pos(e) << kLineEnd;
      o << "[exit]" << kLineEnd;
    }
    if (!bars_.empty()) {
      o << "[bar]" << kLineEnd;
      for (auto& [a, b] : bars_) o << Pos(a) << "," << Pos(b) << kLineEnd;
      o << "[bar]" << kLineEnd;
    }
    if (Any([](const Cell& x) { return x.timer != "0"; }))
      CommaGrid(o, "timer", [](const Cell& x) { return x.timer; }, false);
    DigitGrid(o, "factory_symbol", [](const Cell& x) { return x.factory; });
    DigitGrid(o, "hardstone", [](const Cell& x) { return static_cast<char>('0' + x.hardstone); });
    DigitGrid(o, "firefly", [](const Cell& x) { return static_cast<char>('0' + x.firefly); });
    DigitGrid(o, "moveoil", [](const Cell& x) { return static_cast<char>('0' + x.moveoil); });
    DigitGrid(o, "footcloth", [](const Cell& x) { return static_cast<char>('0' + x.footcloth); });
    DigitGrid(o, "jelly_bear", [](const Cell& x) { return x.bear; });
    o << "[screen]" << kLineEnd;

    WriteGoals(o);
    WriteRadio(o);
    if (auto pre = level_.Find("preitems")) {
      std::string words;
      for (const std::string& w : Split(*pre, ',')) {
        // The words keep the order of the plan: "line,rainbow" gives "beforelineline,beforesame".
        // An unknown word leaves the text empty, which the next line refuses.
        std::string word = w == "line" ? "beforelineline" : w == "bomb" ? "beforebombbomb" : w == "rainbow" ? "beforesame" : "";
        if (word.empty()) throw PlanError("preitems lists line, bomb and rainbow");
        words += (words.empty() ? "" : ",") + word;
      }
      o << "[magic_select]" << words << "[magic_select]" << kLineEnd;
    }
    WriteHelp(o);
    return o.str();
  }

  int CountCells(const std::function<bool(const Cell&)>& f) const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), f));
  }

  void WriteGoals(std::ostringstream& o) const {
    o << "[target]" << kLineEnd;
    // `other` starts out true when there is footcloth, because its goal then stands beside any
    // jelly goal.
    bool jellyGoal = false, other = CountCells([](const Cell& x) { return x.footcloth > 0; }) > 0;
    bool footclothGoal = false;
    // Stops a goal that could not be reached because the board holds nothing of its kind.
    auto needs = [&](bool ok, const std::string& what) {
      if (!ok) throw PlanError("the goal " + what + " has nothing on the board to take");
    };
    if (Get("goals", "").empty()) throw PlanError("a level needs goals");
    const auto goals = Split(Get("goals", ""), ',');
    for (const std::string& g : goals) {
      auto parts = Split(g, ':');
      const std::string& name = parts[0];
      // Called only for goals that are counted. It insists on exactly one colon and an amount from
      // 1 to 500.
      auto amount = [&]() {
        if (parts.size() != 2) throw PlanError("the goal " + name + " takes an amount, as " + name + ":20");
        return Int(level_, "the goal " + name, parts[1], 1, 500);
      };
      if (name.size() == 2 && name[0] == 's' && name[1] >= '0' && name[1] <= '5') {
        // Colours count from 0, so with 3 colours s2 is the last one a goal may ask for.
        if (name[1] - '0' >= colours_) throw PlanError("the goal " + g + " asks for a colour not in play");
        o << "[target_" << name << "]" << amount() << "[target_" << name << "]" << kLineEnd;
        other = true;
      } else if (name == "cat1" || name == "cat2") {
        const std::string key = name == "cat1" ? "target_s12" : "target_s13";
        const int n = amount();
        const int onBoard = CountCells([&](const Cell& x) { return x.sym == (name == "cat1" ? "X" : "Y") || x.hide == "X"; });
        // With catfeed the goal may ask for more cats than the board starts with; without it they
        // must all be there already, counting hidden ones.
        needs(onBoard >= n || level_.Find("catfeed"), g);
        o << "[" << key << "]" << n << "[" << key << "]" << kLineEnd;
        other = true;
      } else if (name == "chocolate" || name == "bomb" || name == "line" || name == "same") {
        if (name == "chocolate") needs(CountCells([](const Cell& x) { return x.sym == "H" || x.sym == "I"; }) > 0, g);
        o << "[target_" << name << "]" << amount() << "[target_" << name << "]" << kLineEnd;
        other = true;
      } else if (name == "jelly" || name == "bear") {
        needs(CountCells([](const Cell& x) { return x.jelly > 0; }) > 0, g);
        if (name == "bear") needs(CountCells([](const Cell& x) { return x.bear != '0'; }) > 0, g);
        jellyGoal = true;
      } else if (name == "footcloth") {
        needs(CountCells([](const Cell& x) { return x.footcloth > 0; }) > 0, g);
        footclothGoal = true;
      } else {
        // These goals are a bare tag with no amount. A name added here needs a test in `present`
        // as well, or `at` throws an exception that BuildLevel does not catch.
        static const std::map<std::string, std::string> autos = {
            {"stone", "target_stone_0_auto"},  {"lock", "target_lock_auto"},
            {"oil", "target_oil_auto"},        {"coconut", "target_movestone_auto"},
            {"hardstone", "target_hardstone1_auto"}, {"mss", "target_move_static_stone_auto"},
            {"firefly", "target_firefly_auto"}};
        auto it = autos.find(name);
        if (it == autos.end()) throw PlanError("no goal " + name);
        const std::map<std::string, std::function<bool(const Cell&)>> present = {
            {"stone", [](const Cell& x) { return x.sym.size() == 1 && x.sym[0] >= 'A' && x.sym[0] <= 'E'; }},
            {"lock", [](const Cell& x) { return x.lock > 0; }},
            {"oil", [](const Cell& x) { return x.oil > 0; }},
            {"coconut", [](const Cell& x) { return std::string("JKOPQ").find(x.sym) != std::string::npos && x.sym.size() == 1; }},
            {"hardstone", [](const Cell& x) { return x.hardstone > 0; }},
            {"mss", [](const Cell& x) { return x.mss > 0; }},
            {"firefly", [](const Cell& x) { return x.firefly > 0; }}};
        needs(CountCells(present.at(name)) > 0, g);
        o << "[" << it->second << "]" << kLineEnd;
        other = true;
      }
    }
    if (CountCells([](const Cell& x) { return x.footcloth > 0; }) > 0 && !footclothGoal)
      throw PlanError("footcloth always brings its goal: list footcloth among the goals");
    // Jelly is spelt out only when another goal stands beside it. A level whose sole goal is jelly
    // or bear writes a [target] section with nothing in it.
    if (jellyGoal && other) o << "[clean_jelly]true[clean_jelly]" << kLineEnd;
    if (!jellyGoal && !other && !footclothGoal) throw PlanError("a level needs goals");
    o << "[target]" << kLineEnd;
  }

  void WriteRadio(std::ostringstream& o) const {
    auto feed = level_.Find("catfeed");
    if (!feed) return;
    const int v = Int(level_, "catfeed", *feed, 1, 100);
    o << "[radio]" << kLineEnd;
    // The cat1 tag is used when an X stands on the board or the goals mention cat1, and the cat2
    // tag otherwise. The numbers 12 and 13 match those in the goal tags of WriteGoals.
    const bool cat1 = CountCells([](const Cell& x) { return x.sym == "X"; }) > 0 || Get("goals", "").find("cat1") != std::string::npos;
    const std::string key = cat1 ? "radio_fruit_12" : "radio_fruit_13";
    o << "[" << key << "]" << v << "[" << key << "]" << kLineEnd;
    o << "[radio]" << kLineEnd;
  }

  void WriteHelp(std::ostringstream& o) const {
    if (lessonKind_.empty()) return;
    o << "[help]" << kLineEnd;
    // The picture is named after the lesson, so a new kind of lesson also needs an image of that
    // name.
    o << "[help_png_begin]" << lessonKind_ << ".png[help_png_begin]" << kLineEnd;
    DigitGrid(o, "help_screen", [](const Cell& x) { return x.lit ? '1' : '0'; });
    o << "[help_points]" << Pos(helpPoints_[0]) << " " << Pos(helpPoints_[1]) << "[help_points]" << kLineEnd;
    o << "[help]" << kLineEnd;
  }

  std::string WriteHide() const {
    std::ostringstream o;
    o << "[screen]" << kLineEnd;
    // A grid of the same size as the board, with "Z" wherever nothing is hidden.
    CommaGrid(o, "symbol", [](const Cell& x) { return x.hide; }, true);
    o << "[screen]" << kLineEnd;
    return o.str();
  }
};

}  // namespace

// Gives null for a missing key and a pointer to an empty text for "key=". The pointer leads into
// `keys` and lasts only as long as that list is left unchanged.
const std::string* LevelPlan::Find(const std::string& key) const {
  for (auto& [k, v] : keys)
    if (k == key) return &v;
  return nullptr;
}

bool ParsePlan(const std::string& text, Plan& plan, std::string& error) {
  plan = Plan{};
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Not null while the rows of a shape are being read; a blank line ends the shape. It stays good
  // because no other shape is added in the meantime.
  Shape* shape = nullptr;
  auto fail = [&](const std::string& why) {
    error = "plan line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    // Has to come before the test for comments: inside a shape a leading # is a cell. For the same
    // reason a shape must be closed by a blank line before a comment or a level follows.
    if (shape) {
      if (line.empty()) {
        if (shape->rows.empty()) return fail("the shape " + shape->name + " has no rows");
        shape = nullptr;
        continue;
      }
      if (line.find_first_not_of("#.") != std::string::npos) return fail("a shape row holds only # and .");
      if (!shape->rows.empty() && line.size() != shape->rows[0].size()) return fail("the rows of a shape are of one width");
      // Tested before the row is added, so the ninth row is accepted and a tenth refused.
      if (line.size() > 9 || shape->rows.size() >= 9) return fail("a shape is at most 9 x 9");
      shape->rows.push_back(line);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "shape") {
      std::string name;
      words >> name;
      if (name.empty() || plan.shapes.count(name)) return fail("a shape needs a name of its own");
      shape = &plan.shapes[name];
      shape->name = name;
    } else if (first == "level") {
      LevelPlan l;
      l.line = lineNo;
      std::string number;
      words >> number;
      // The numbers must run on without a gap, so level n is at index n - 1 of the list.
      if (!ToInt(number, l.number) || l.number != static_cast<int>(plan.levels.size()) + 1)
        return fail("levels are numbered 1, 2, 3 ... in order; expected " + std::to_string(plan.levels.size() + 1));
      // Words are split at blanks, so a value cannot contain any. The first = ends the key. Key
      // names and values are checked later, when the level is built.
      for (std::string kv; words >> kv;) {
        const size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) return fail("\"" + kv + "\" is not key=value");
        if (l.Find(kv.substr(0, eq))) return fail("the key " + kv.substr(0, eq) + " twice");
        l.keys.push_back({kv.substr(0, eq), kv.substr(eq + 1)});
      }
      plan.levels.push_back(std::move(l));
    } else {
      return fail("a line is a comment (#), a shape or a level");
    }
  }
  // A shape at the very end of the text needs no blank line after it, but it still needs a row.
  if (shape && shape->rows.empty()) return fail("the shape " + shape->name + " has no rows");
  return true;
}

bool ParseTuning(const std::string& text, Tuning& tuning, std::string& error) {
  tuning = Tuning{};
  return ForEachLine(text, [&](int lineNo, const std::string& line) {
    std::istringstream words(line);
    std::string level, extra, rest;
    // A third word makes the line invalid, and a missing second one leaves `extra` empty, which
    // ToInt refuses. If a level appears twice, the later line wins.
    words >> level >> extra >> rest;
    int l = 0, e = 0;
    if (!ToInt(level, l) || !ToInt(extra, e) || l < 1 || !rest.empty()) {
      error = "tuning line " + std::to_string(lineNo) + ": \"level extra\" expected";
      return false;
    }
    tuning.extra[l] = e;
    return true;
  });
}

std::string WriteTuning(const Tuning& tuning) {
  std::ostringstream o;
  o << "# Extra moves (seconds on a timed level) per level, found by match3-design tune against\n"
       "# the bot's report. Written by the tool; levels without a line have none.\n";
  // Tune leaves entries of 0 behind for levels it looked at, and these are dropped here. The plus
  // sign is for the reader; ToInt accepts it when the file is read back.
  for (auto& [level, extra] : tuning.extra)
    if (extra != 0) o << level << " " << (extra > 0 ? "+" : "") << extra << "\n";
  return o.str();
}

bool BuildLevel(const Plan& plan, const LevelPlan& level, int extra, LevelFiles& out, std::string& error) {
  try {
    Builder b(plan, level, extra);
    // `out` is assigned only once the whole level has been built, so after a failure it still
    // holds what it held before.
    out = b.Build();
    return true;
  } catch (const PlanError& e) {
    error = "plan line " + std::to_string(level.line) + " (level " + std::to_string(level.number) + "): " + e.what();
    return false;
  }
}

std::vector<std::string> LessonNames() { return LessonKinds(); }

bool ParseReport(const std::string& text, std::map<int, ReportLine>& out, std::string& error) {
  out.clear();
  return ForEachLine(text, [&](int lineNo, const std::string& line) {
    std::istringstream words(line);
    ReportLine r;
    std::string level, games, wins, rate, moves;
    // Further words on the line are ignored. The rate is read only to reach the column after it;
    // Tune works it out again from wins and games.
    words >> level >> games >> wins >> rate >> moves;
    // Demanding at least one game lets Tune divide by the number of games.
    if (!ToInt(level, r.level) || !ToInt(games, r.games) || !ToInt(wins, r.wins) || r.games < 1 || r.wins < 0 ||
        r.wins > r.games) {
      error = "report line " + std::to_string(lineNo) + ": \"level games wins rate moves-left ...\" expected";
      return false;
    }
    // A dash stands for no figure and counts as 0, as does text that strtod cannot read. With 0
    // left, Tune takes no moves away.
    r.movesLeft = moves == "-" ? 0 : std::strtod(moves.c_str(), nullptr);
    out[r.level] = r;
    return true;
  });
}

// The figures are the lowest and highest wanted win rate and the moves a winner may have to spare.
// A missing band, or any word but easy and hard, gets the last set.
Band BandOf(const LevelPlan& level) {
  const std::string* band = level.Find("band");
  if (band && *band == "easy") return {0.75, 1.0, 8};
  if (band && *band == "hard") return {0.15, 0.6, 2};
  return {0.45, 0.9, 4};
}

Tuning Tune(const Plan& plan, const Tuning& before, const std::map<int, ReportLine>& report,
            std::vector<std::string>& changes) {
  // Starts from the old extras, so a level missing from the report keeps the one it had.
  Tuning after = before;
  for (const LevelPlan& l : plan.levels) {
    if (const std::string* t = l.Find("tuned"); t && *t == "no") {
      // Drops an extra left from before the level was marked, without listing it among the
      // changes.
      after.extra.erase(l.number);
      continue;
    }
    auto it = report.find(l.number);
    if (it == report.end()) continue;
    const ReportLine& r = it->second;
    const double rate = static_cast<double>(r.wins) / r.games;
    const Band band = BandOf(l);
    const bool timed = l.Find("time") != nullptr;
    int moves = 0;
    // Relies on the level having a moves key, which Write demands of every level it builds, timed
    // ones too.
    ToInt(*l.Find("moves"), moves);
    const int base = timed ? 0 : moves;
    // Adds an entry of 0 when the level had none. As a reference, it changes `after` directly.
    int& extra = after.extra[l.number];
    const int was = extra;
    // A step in seconds on a timed level is worth about one move in three seconds.
    const int unit = timed ? 5 : 1;
    // With the band 0.45 to 0.9, no win at all adds 4 moves, a rate below 0.25 adds 2, and one
    // below 0.45 adds 1; from there up to 0.9 nothing changes. On a timed level the steps are 20,
    // 10 and 5 seconds.
    if (r.wins == 0) extra += 4 * unit;
    else if (rate < band.low - 0.2) extra += 2 * unit;
    else if (rate < band.low) extra += unit;
    else if (rate >= std::min(band.high, 0.98)) {
      // Won about every time: with many moves to spare, take several away at once. A timed
      // level's report gives the seconds left, about three to a move.
      const double left = timed ? r.movesLeft / 3 : r.movesLeft;
      // With a spare of 4 and 12 moves left, (12 - 4) / 2 takes 4 moves away; with 5 left the half
      // is rounded down to 0 and raised to 1. On a timed level 36 seconds left count as 12 moves
      // and take away 20 seconds.
      if (left > band.spare) extra -= unit * std::max(1, static_cast<int>((left - band.spare) / 2));
      else if (band.high < 1 && rate > band.high && left >= 2) extra -= unit;
    }
    // A level of 20 moves may gain up to 10 and lose up to 6; one of 8 moves may gain 6 and lose
    // 2. Timed levels have fixed limits in seconds.
    const int most = timed ? 120 : std::max(6, base / 2), least = timed ? -30 : -std::max(2, base / 3);
    // Applies even when no step was taken, so an old extra outside the limits, say after the
    // plan's moves were cut, is pulled back in.
    extra = std::clamp(extra, least, most);
    // Compared after the clamp, so a level already at its limit is not reported as changed.
    if (extra != was) {
      std::ostringstream o;
      o << "level " << l.number << ": won " << r.wins << " of " << r.games << ", extra " << was << " -> " << extra;
      changes.push_back(o.str());
    }
  }
  return after;
}

}  // namespace design
