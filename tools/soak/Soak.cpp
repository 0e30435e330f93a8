/*
 * Plays levels with a seeded random bot and checks the board as it goes, then can repeat a game
 * from its record. Play opens a level, draws moves from Candidates, performs each one, waits in
 * SettleQuiet and runs the Checker. It notes every move with its frame number; Format and Parse
 * carry that record to text and back, and Replay steps the engine to the same frames. The engine
 * is shared global state that Play and Replay reset at both ends, so games have to run one after
 * another.
 */
#include "tools/soak/Soak.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "board/Board.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/ConfigReader.h"
#include "level/Node.h"
#include "pieces/Item.h"
#include "tools/soak/ColourGrid.h"

namespace soak {

using game::Board;
using game::ItemBase;
using game::Node;
using game::PlayHarness;
using game::SwapDir;

namespace {

// A second press within 0.39 s of the last counts as a double click; the bot leaves more.
constexpr float kBetweenPresses = 0.4f;
// Longer than the board may look idle between two passes of one cascade (0.42 s).
constexpr float kQuiet = 0.5f;
// The longest a won level's bonus phase may take, in game time.
constexpr float kBonusSeconds = 180;
// The highest number ShippedLevels looks for; a level numbered above it would not be played.
constexpr int kMaxLevels = 999;

// These words go into recorded games, so they have to stay ones that ParseSwapDir reads.
const char* DirName(SwapDir d) {
  switch (d) {
    case SwapDir::Up: return "up";
    case SwapDir::Down: return "down";
    case SwapDir::Left: return "left";
    default: return "right";
  }
}

// Processor time of the whole process, not time on the clock; it is of use as a difference between
// two readings.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Play and Replay both build their options here. A replay depends on that: with other options the
// recorded moves would meet a different board.
game::PlayOptions OptionsFor(const LevelSource& level, uint64_t seed) {
  game::PlayOptions o;
  o.level = level.level;
  o.levelText = level.text;
  o.hideText = level.hide;
  o.seed = seed;
  return o;
}

// The colour a piece lines up with, or 0.
int MatchColour(const ItemBase* p) {
  // A piece on its way out gets 0, which ColourGrid does not count towards a line.
  if (!p || p->destroying) return 0;
  if (p->IsCookie() || p->IsColOrRowBreaker() || p->IsBombBreaker()) return p->color;
  return 0;
}

// Does not test for null: callers pass the piece through Free first.
bool Special(const ItemBase* p) { return p->IsColOrRowBreaker() || p->IsBombBreaker() || p->IsCookieRainbow(); }

// Whatever way a game ends, its scene goes with it (its objects, sequences and sounds).
struct SceneEnd {
  // Declared before the harness in Play and Replay, so it is destroyed after it: the harness goes
  // first, then the engine is reset, on every way out.
  ~SceneEnd() { engine::Engine::Reset(); }
};

bool Free(const ItemBase* p) {
  // The null test comes first, so callers can pass the content of an empty cell.
  return p && p->Movable() && !p->movableOil && game::ToItem(p)->CanSwap();
}

// The won level's bonus phase: the moves left turn into breakers that all go off. It is the
// win's own sequence, however long, not a turn that settles.
bool InBonus(PlayHarness& h) {
  const Board* b = h.board();
  return b && b->state == game::GameState::BonusTime;
}

// Why the board is not at rest, for a failure's line.
std::string Busy(PlayHarness& h) {
  Board* b = h.board();
  if (!b) return "no board";
  std::string out = "state " + h.StateName();
  auto add = [&](bool on, const std::string& what) {
    if (on) out += ", " + what;
  };
  // Pieces that have no cell are left out, so there may be fewer positions than the count printed
  // with them. Each position brings its own leading space, giving text such as "2 falling (at 3,4
  // 5,6 landed)".
  std::string where;
  for (auto& r : b->DroppingItemList)
    if (const ItemBase* p = r.get(); p && p->node)
      where += " " + std::to_string(p->node->i) + "," + std::to_string(p->node->j) + (p->swapping ? " swapping" : "") +
               (p->destroying ? " being destroyed" : "") + (!p->dropping ? " landed" : "") +
               (p->node->item.get() != p ? " not held by its cell" : "");
  add(b->DroppingItem() > 0, std::to_string(b->DroppingItem()) + " falling (at" + where + ")");
  add(b->DestroyingItem() > 0, std::to_string(b->DestroyingItem()) + " being destroyed");
  add(b->FlyingItem() > 0, std::to_string(b->FlyingItem()) + " in flight");
  add(!b->listFlyingCollectableItem.empty(), "collectables in flight");
  add(b->inRainbowDestroy, "a rainbow sweep");
  add(b->inBreakerEffect, "a breaker effect");
  add(b->inMagicCharging, "the magic meter's reward");
  add(b->inBigCross, "a big cross");
  add(b->inLevelStart, "the level start");
  add(b->swapLock, "the swap lock");
  return out;
}

// What the board shows that a move changes: every cell's piece and layers, the counters.
std::string Snapshot(const PlayHarness& h) { return h.BoardJson().dump() + h.StateJson().dump(); }

// Holds the goals and score seen at the last check, so one Checker belongs to one game and has to
// see its turns in order.
struct Checker {
  std::vector<int> goals;
  int score = 0;
  bool first = true;

  // The first rule that does not hold, or empty.
  std::string Check(Board& b) {
    // Filled from the cells in the first pass and used in the second to test the link from the
    // other side.
    std::map<const ItemBase*, const Node*> heldBy;
    const int rows = b.Row(), cols = b.Column();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const Node* n = b.GetNode(r, c);
        const ItemBase* p = n ? n->item.get() : nullptr;
        if (!p) continue;
        const std::string at = std::to_string(r) + "," + std::to_string(c);
        // The insertion fails when the piece is already in the map, which means that an earlier
        // cell holds it as well.
        if (!heldBy.emplace(p, n).second) return "the piece at " + at + " is held by a second cell too";
        if (p->node.get() != n) return "the piece at " + at + " names another cell as its own";
      }
    // The pass over the cells cannot see a piece that no cell holds. This one starts from the live
    // pieces: one that names a cell must be what that cell holds. Pieces being destroyed are
    // passed over, as they may still name the cell they are leaving.
    for (game::Item* p : engine::GameObject::FindObjectsOfType<game::Item>()) {
      if (p->destroying || p->destroyPending() || p->gameObject->destroyPending()) continue;
      const Node* n = p->node.get();
      if (!n) continue;  // not on the board (a look or a flight of its own)
      auto it = heldBy.find(p);
      if (it == heldBy.end() || it->second != n) {
        const std::string name = p->transform->Path();
        return "the piece " + name + " names a cell that holds another piece";
      }
    }
    const auto& targets = b.GameTargets();
    // The first call has nothing to compare with, so it stores the starting figures. The piece
    // checks above have already run by then.
    if (first) {
      for (const auto& t : targets) goals.push_back(t.amount);
      score = b.score;
      first = false;
      return "";
    }
    // Also keeps goals[i] in range in the loop below.
    if (targets.size() != goals.size()) return "the number of goals changed";
    for (size_t i = 0; i < targets.size(); ++i) {
      // A goal's amount counts down, and each lower value becomes the new ceiling: 12 then 9
      // passes, and a later 10 is reported as a rise from 9.
      if (targets[i].amount > goals[i])
        return "goal " + std::to_string(i) + " rose from " + std::to_string(goals[i]) + " to " +
               std::to_string(targets[i].amount);
      goals[i] = targets[i].amount;
    }
    if (b.score < score) return "the score fell from " + std::to_string(score) + " to " + std::to_string(b.score);
    score = b.score;
    return "";
  }
};

}  // namespace

// ---------------------------------------------------------------- levels

std::vector<LevelSource> ShippedLevels(const std::string& assetFolder) {
  const std::string folder = assetFolder.empty() ? engine::Application::assetPath() : assetFolder;
  std::vector<LevelSource> out;
  for (int n = 1; n <= kMaxLevels; ++n) {
    const std::string path = folder + "/" + game::ConfigReader::LevelPath(n);
    // Gaps in the numbering are skipped and do not end the search.
    if (!engine::FileSystem::Exists(path)) continue;
    LevelSource s;
    s.name = "level " + std::to_string(n);
    s.level = n;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<LevelSource> FixtureLevels(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and an
  // error on the way ends the loop with the names found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string name = it->path().filename().string();
    // A .hide file goes with the level it is named after and is read below, so it is not a level
    // itself.
    if (name.size() > 5 && name.ends_with(".hide")) continue;
    names.push_back(name);
  }
  // Directory order is unspecified; sorting makes the levels run in the same order each time.
  std::sort(names.begin(), names.end());
  std::vector<LevelSource> out;
  for (const std::string& name : names) {
    LevelSource s;
    s.name = name;
    s.level = 901;  // any number: the text stands in for that level's file
    s.text = engine::FileSystem::ReadFile(folder + "/" + name);
    s.hide = engine::FileSystem::ReadFile(folder + "/" + name + ".hide");
    // A file that cannot be read is left out without a message.
    if (s.text) out.push_back(std::move(s));
  }
  return out;
}

// ---------------------------------------------------------------- moves

std::string Action::Text() const {
  // Gives "tap 3 4" or "swap 3 4 right", which Action::Parse reads back and which PlayLine takes
  // as a script line too.
  const std::string at = std::to_string(row) + " " + std::to_string(col);
  return kind == Kind::Tap ? "tap " + at : "swap " + at + " " + DirName(dir);
}

// Cells are not checked against a board here, since none is known yet. Text left after the move is
// refused, so "tap 3 4 up" is not a move.
std::optional<Action> Action::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string word, dir, extra;
  Action a;
  if (!(in >> word >> a.row >> a.col)) return std::nullopt;
  if (word == "tap") {
    a.kind = Kind::Tap;
  } else if (word == "swap" && (in >> dir) && game::ParseSwapDir(dir, a.dir)) {
    a.kind = Kind::Swap;
  } else {
    return std::nullopt;
  }
  if (in >> extra) return std::nullopt;
  return a;
}

// Lists moves row by row in a fixed order. Play shuffles the list with its seeded generator, so
// this order is part of what makes a seed repeat the same game.
std::vector<Action> Candidates(Board& b) {
  const int rows = b.Row(), cols = b.Column();
  ColourGrid colour(rows, cols);
  // The whole picture has to be filled before a swap is tried, as lines can run through cells that
  // the second loop has not reached.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (Node* n = b.GetNode(r, c)) colour.Set(r, c, MatchColour(n->item.get()));
  std::vector<Action> out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      Node* n = b.GetNode(r, c);
      ItemBase* p = n ? n->item.get() : nullptr;
      if (!Free(p)) continue;
      // The direction is a filler: Perform and Text do not use it for a tap.
      if ((p->IsColOrRowBreaker() || p->IsBombBreaker())) out.push_back({Action::Kind::Tap, r, c, SwapDir::Right});
      // Right and down are enough to meet each pair of neighbours once; up and left would list the
      // same swaps again.
      for (SwapDir d : {SwapDir::Right, SwapDir::Down}) {
        const int r2 = d == SwapDir::Down ? r + 1 : r, c2 = d == SwapDir::Right ? c + 1 : c;
        if (r2 >= rows || c2 >= cols) continue;
        Node* m = b.GetNode(r2, c2);
        ItemBase* q = m ? m->item.get() : nullptr;
        if (!Free(q)) continue;
        // A breaker or rainbow on either side makes the swap worth trying without a line. For
        // other pairs the grid swaps the two colours, looks for a line and swaps them back.
        bool ok = Special(p) || Special(q);
        if (!ok) ok = colour.SwapLinesUp(r, c, r2, c2);
        if (ok) out.push_back({Action::Kind::Swap, r, c, d});
      }
    }
  return out;
}

void Perform(PlayHarness& h, const Action& a) {
  if (a.kind == Action::Kind::Swap) {
    h.Swap(a.row, a.col, a.dir);
  } else {
    // Two taps on the cell make the double click that sets off a breaker. Play waits
    // kBetweenPresses before each move, so the first tap does not pair up with an earlier press.
    h.Tap(a.row, a.col);
    h.Tap(a.row, a.col);
  }
}

// True also when the level has ended or its bonus phase has begun, so callers test for those
// afterwards. `maxSeconds` is game time for the whole call, shared by all its rounds.
bool SettleQuiet(PlayHarness& h, float maxSeconds) {
  const double end = engine::Time::timeAsDouble + maxSeconds;
  // The harness's idle test, but for the swap lock: on a timed level with collectables the
  // board looks for matches every 0.6 s and each turn end takes 0.5 s, so the lock is up
  // nearly all the time although the player can swap. The board standing still says more.
  auto atRest = [&h] {
    if (h.Ended() || InBonus(h)) return true;
    Board* b = h.board();
    // No board counts as rest. A board with no moves left or with its goals met does not, because
    // its state is still about to change.
    if (!b || b->moveLeft <= 0 || b->IsLevelComplete()) return !b;  // the win-or-failure check is due
    Board& m = *b;
    return m.state == game::GameState::WaitUserSwap && m.DroppingItem() == 0 && m.DestroyingItem() == 0 &&
           m.FlyingItem() <= 0 && m.listFlyingCollectableItem.empty() && !m.inRainbowDestroy && !m.inBreakerEffect &&
           !m.inMagicCharging && !m.inBigCross && !m.inLevelStart;
  };
  auto settle = [&] {
    // Worked out afresh on each call, so the second wait of a round gets just what the first left
    // over.
    const double left = end - engine::Time::timeAsDouble;
    return left > 0 && engine::Engine::AdvanceUntil(atRest, static_cast<float>(left));
  };
  // At rest twice, a moment apart, on the same board: between two passes of a cascade the
  // board is at rest for a few frames with the cleared cells still empty.
  for (;;) {
    if (!settle()) return false;
    if (h.Ended() || InBonus(h)) return true;
    const std::string before = h.BoardJson().dump();
    h.Wait(kQuiet);
    if (!settle()) return false;
    // If another pass of the cascade ran during the pause, the board's text differs and the loop
    // starts over with the time that remains.
    if (h.Ended() || InBonus(h) || h.BoardJson().dump() == before) return true;
  }
}

// ---------------------------------------------------------------- recorded games

std::string RecordedGame::Format() const {
  // A file path takes the place of the level number. A short game reads "level 5", "seed 7", "at
  // 120 swap 3 4 right", "end 500", one to a line.
  std::ostringstream o;
  if (file.empty()) o << "level " << level << "\n";
  else o << "file " << file << "\n";
  o << "seed " << seed << "\n";
  for (const Move& m : moves) o << "at " << m.frame << " " << m.action.Text() << "\n";
  o << "end " << endFrame << "\n";
  return o.str();
}

// On failure the result is empty and `error` names the line; on success `error` is left as it was.
std::optional<RecordedGame> RecordedGame::Parse(const std::string& text, std::string& error) {
  RecordedGame g;
  std::istringstream in(text);
  int lineNo = 0;
  bool sawEnd = false;
  int64_t last = 0;
  auto bad = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream w(line);
    std::string key;
    if (!(w >> key) || key[0] == '#') continue;
    // Blank lines and # lines are skipped before this test, so they may still follow the end.
    if (sawEnd) return bad("nothing may follow the end");
    std::string rest;
    std::getline(w, rest);
    std::istringstream r(rest);
    if (key == "level") {
      if (!(r >> g.level) || g.level < 1) return bad("the level is a number from 1");
    } else if (key == "file") {
      if (!(r >> g.file)) return bad("file takes a path");
    } else if (key == "seed") {
      if (!(r >> g.seed)) return bad("the seed is a whole number");
    } else if (key == "at") {
      Move m;
      std::string move;
      // Two moves may share a frame. `last` starts at 0, so a negative frame is refused as well.
      if (!(r >> m.frame) || m.frame < last) return bad("moves go in frame order");
      std::getline(r, move);
      auto a = Action::Parse(move);
      if (!a) return bad("not a move: " + move);
      m.action = *a;
      last = m.frame;
      g.moves.push_back(m);
    } else if (key == "end") {
      if (!(r >> g.endFrame) || g.endFrame < last) return bad("the end comes after the last move");
      sawEnd = true;
    } else {
      return bad("unknown line: " + key);
    }
  }
  // A record cut short is caught here, since the end line is the last thing Format writes.
  if (!sawEnd) return bad("no end line");
  return g;
}

// ---------------------------------------------------------------- playing

RunResult Play(const LevelSource& level, uint64_t seed, const RunOptions& options) {
  RunResult res;
  res.level = level.name;
  res.seed = seed;
  res.game.level = level.level;
  res.game.seed = seed;
  const double cpu0 = CpuSeconds();
  // Replay starts with the same reset. Moves are stored by engine frame, so both need to count
  // from the same point.
  engine::Engine::Reset();
  engine::Log::Take();
  SceneEnd sceneEnd;
  PlayHarness h;
  if (!h.Open(OptionsFor(level, seed))) {
    res.loaded = false;
    res.error = h.error();
    return res;
  }
  std::mt19937_64 bot(seed * 0x9E3779B97F4A7C15ull + 17);  // the bot's own: the game's draws stay the game's
  Checker checker;
  // Returns a copy of `res`, so finish() has to run first or the copy would lack the frame counts,
  // the CPU time and the record's end frame.
  auto fail = [&](const std::string& why) {
    res.failure = why;
    return res;
  };
  auto finish = [&] {
    res.frames = engine::Time::frameCount;
    res.game.endFrame = engine::Time::frameCount;
    res.cpuSeconds = CpuSeconds() - cpu0;
  };
  if (!SettleQuiet(h, options.settleSeconds)) {
    finish();
    return fail("the board does not settle after the level start (" + Busy(h) + ")");
  }
  if (std::string why = checker.Check(*h.board()); !why.empty()) {
    finish();
    return fail("after the level start: " + why);
  }
  while (!h.Ended() && res.turns < options.maxTurns) {
    std::vector<Action> moves = Candidates(*h.board());
    // The standard fixes the generator's numbers but not how shuffle uses them, so another
    // standard library may pick other moves for the same seed. A recorded game does not depend on
    // that.
    std::shuffle(moves.begin(), moves.end(), bot);
    // Cut after the shuffle, so the moves kept are a random choice and not the top rows.
    if (static_cast<int>(moves.size()) > options.triesPerTurn) moves.resize(static_cast<size_t>(options.triesPerTurn));
    bool took = false;
    for (const Action& a : moves) {
      h.Wait(kBetweenPresses);
      const std::string before = Snapshot(h);
      // Stored before Perform, which steps frames itself. Refused moves are recorded too, because
      // they also take up frames and a replay must spend the same ones.
      res.game.moves.push_back({engine::Time::frameCount, a});
      Perform(h, a);
      if (!SettleQuiet(h, options.settleSeconds)) {
        finish();
        return fail("the board does not settle within " + std::to_string(int(options.settleSeconds)) + " s after " +
                    a.Text() + " (" + Busy(h) + ")");
      }
      // SettleQuiet returns as soon as the bonus phase begins, so its end is awaited here under a
      // limit of its own.
      if (InBonus(h)) {
        const double start = engine::Time::timeAsDouble;
        if (!engine::Engine::AdvanceUntil([&h] { return h.Ended(); }, kBonusSeconds)) {
          finish();
          return fail("the bonus phase does not end within " + std::to_string(int(kBonusSeconds)) + " s (" + Busy(h) +
                      ")");
        }
        res.bonusSeconds = engine::Time::timeAsDouble - start;
      }
      if (std::string why = checker.Check(*h.board()); !why.empty()) {
        finish();
        return fail("after " + a.Text() + ": " + why);
      }
      // The same snapshot as before means that the move was not taken; the next candidate is tried
      // within the same turn.
      if (Snapshot(h) != before) {
        took = true;
        break;
      }
      ++res.refused;
      if (h.Ended()) break;
    }
    if (!took) break;  // nothing the bot tries is taken: the level waits for the player
    ++res.turns;
  }
  // A level that has ended stays ended.
  const std::string ended = h.StateName();
  // Five more seconds of game time give a late change of state the chance to show; the comparison
  // below then reports it.
  if (h.Ended()) h.Wait(5);
  finish();
  res.end = h.StateName();
  if (ended != res.end) return fail("the level ended " + ended + " and then became " + res.end);
  if (res.end != "GameWin" && res.end != "GameFailed" && res.end != "WaitUserSwap")
    return fail("the level stops in state " + res.end);
  return res;
}

// Repeats the moves without checking the board: true means that the level opened and the frames
// were stepped, not that the outcome matched.
bool Replay(const RecordedGame& game, const LevelSource& level, const std::function<void()>& eachFrame,
            std::string& error, const std::function<void()>& beforeOpen) {
  // Every frame is seen at its end, those the harness steps for a move and the level's
  // first one included.
  static std::function<void()> observer;
  // The static initialiser runs once per process, so repeated replays share one hook. The hook
  // calls whatever `observer` holds at the time and does nothing when it is empty.
  static const bool hooked =
      (engine::Engine::AddSystem(engine::EnginePhase::FrameEnd, [] { if (observer) observer(); }), true);
  (void)hooked;
  // Empties the callback on every way out; otherwise frames of a later game would still call it
  // after the objects it refers to may be gone.
  struct Unhook {
    ~Unhook() { observer = nullptr; }
  } unhook;
  engine::Engine::Reset();
  SceneEnd sceneEnd;
  // Runs after the reset, which could undo its work, and before the observer is set.
  if (beforeOpen) beforeOpen();
  observer = eachFrame;
  PlayHarness h;
  if (!h.Open(OptionsFor(level, game.seed))) {
    error = h.error();
    return false;
  }
  for (const RecordedGame::Move& m : game.moves) {
    while (engine::Time::frameCount < m.frame) engine::Engine::Step();
    // Performing a move advances the frame count. If the next move's frame has already been
    // reached, the loop above does not step and the move is made at once.
    Perform(h, m.action);
  }
  while (engine::Time::frameCount < game.endFrame) engine::Engine::Step();
  return true;
}

}  // namespace soak
