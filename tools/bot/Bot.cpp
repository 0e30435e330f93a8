/*
 * Plays one level by a loop of settle, look, rank and act. Play waits for the board to settle,
 * Look copies it into a BoardView, and RankMoves scores swaps on that copy without touching the
 * board; the board's own hints follow as a last resort. The best move not just refused goes to the
 * harness, and a change in moveLeft shows that it was taken. Look belongs after a wait, as a piece
 * still dropping is not movable and its swaps would be missed.
 */
#include "tools/bot/Bot.h"

#include <algorithm>
#include <array>
#include <set>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace bot {

namespace {

using game::SwapDir;

// The bot's own choices come from its own source, so that they never shift the game's.
class Rng {
 public:
  // A splitmix64 generator: the state steps by a fixed odd constant and each output is a mix of
  // it, so one seed repeats one sequence.
  explicit Rng(uint64_t seed) : s_(seed ^ 0xA0761D6478BD642Full) {}
  uint32_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
  }

 private:
  uint64_t s_;
};

// What the open goals ask for.
struct Wants {
  std::set<int> colours;
  bool jelly = false, lock = false, oil = false, footcloth = false, stone = false, chocolate = false, coconut = false,
       mss = false, firefly = false, hardstone = false;
};

Wants OpenGoals(game::Board& board) {
  Wants w;
  using T = game::GameTargetType;
  for (const game::GameTarget& g : board.GameTargets()) {
    if (g.amount <= 0) continue;
    switch (g.type) {
      case T::Cookie: w.colours.insert(g.color); break;
      case T::Jelly:
      case T::Bear: w.jelly = true; break;
      case T::Lock: w.lock = true; break;
      case T::Oil: w.oil = true; break;
      case T::Footcloth: w.footcloth = true; break;
      case T::Stone: w.stone = true; break;
      case T::Chocolate: w.chocolate = true; break;
      case T::Coconut: w.coconut = true; break;
      case T::MoveStaticStone: w.mss = true; break;
      case T::Firefly: w.firefly = true; break;
      case T::HardStone: w.hardstone = true; break;
      default: break;
    }
  }
  return w;
}

// A blocker that the open goals want broken, which a match beside it hits.
bool WantedBeside(const game::ItemBase* q, const Wants& w) {
  // Cakes are wanted whatever the goals are, a factory only while some colour is still to be
  // collected. A piece already being destroyed needs no further hit.
  if (!q || q->destroying) return false;
  return (w.stone && q->IsStone()) || (w.chocolate && q->IsChocolate()) || (w.coconut && q->IsCoconut()) ||
         (w.mss && q->IsMoveStaticStone()) || (w.firefly && q->IsFireflyBox()) || q->IsCake() ||
         (q->IsFactory() && !w.colours.empty());
}

bool Swappable(const game::ItemBase* p) {
  auto* item = dynamic_cast<const game::Item*>(p);
  return item && !p->destroying && !p->dropping && p->Movable() && item->CanSwap();
}

// h and v are run lengths that count the cell itself. The tests go from the strongest result down
// and the first that fits decides: h = 3 with v = 4 is a bomb at 80, not a line breaker at 60.
int Value(int h, int v) {
  if (h >= 5 || v >= 5) return 100;  // a rainbow
  if (h >= 3 && v >= 3) return 80;   // a bomb
  if (h >= 4 || v >= 4) return 60;   // a line breaker
  if (h >= 3 || v >= 3) return 15;
  return 0;
}

}  // namespace

// Three passes, in this order: the first fills the cells from the nodes, the second marks the
// columns under collectables, and the third reads the movable flags of right and lower neighbours,
// which must be set by then.
BoardView Look(game::Board& board) {
  BoardView v;
  v.rows = board.Row();
  v.columns = board.Column();
  v.cells.assign(static_cast<size_t>(v.rows * v.columns), CellView{});
  const Wants w = OpenGoals(board);
  for (game::Node* n : board.nodes) {
    if (!n || n->i < 0 || n->j < 0 || n->i >= v.rows || n->j >= v.columns) continue;
    CellView& c = v.cells[static_cast<size_t>(n->i * v.columns + n->j)];
    c.exists = n->CanStoreItem();
    game::ItemBase* p = n->item.get();
    if (p && !p->destroying) {
      c.piece = true;
      c.kind = static_cast<int>(p->type);
      c.color = p->color;
      c.movable = Swappable(p);
      c.matchable = p->Matchable();
      c.breaker = p->IsBreaker();
      c.rainbow = p->IsCookieRainbow();
      c.wanted = p->IsTimebomb() || (w.colours.count(p->color) && (p->IsFruit() || p->IsEgg() || p->IsButterfly()));
    }
    // Outside the test for a piece, as these belong to the node and count even when the cell is
    // empty.
    c.wanted = c.wanted || (w.jelly && n->jelly) || (w.lock && n->lockScript) || (w.oil && n->oil) ||
               (w.footcloth && n->footcloth);
    for (game::Node* nb : {n->TopNeighbor(), n->BottomNeighbor(), n->leftNeighbor(), n->RightNeighbor()})
      if (nb && WantedBeside(nb->item.get(), w)) c.wanted = true;
  }
  // A cat falls as the pieces below it go.
  for (int r = 0; r < v.rows; ++r)
    for (int c = 0; c < v.columns; ++c) {
      game::Node* n = board.GetNode(r, c);
      game::ItemBase* p = n ? n->item.get() : nullptr;
      if (!p || !p->IsCollectable()) continue;
      for (int below = r + 1; below < v.rows; ++below) v.cells[static_cast<size_t>(below * v.columns + c)].wanted = true;
    }
  // Swaps: both pieces free to move and no bar between them.
  for (int r = 0; r < v.rows; ++r)
    for (int c = 0; c < v.columns; ++c) {
      game::Node* n = board.GetNode(r, c);
      CellView& cell = v.cells[static_cast<size_t>(r * v.columns + c)];
      if (!n || !cell.movable) continue;
      game::ItemBase* p = n->item.get();
      // A swap is stored once, on its left or upper cell. The column test must come before At,
      // which does not check its range: one column too far would read the first cell of the next
      // row.
      if (game::Node* right = board.GetNode(r, c + 1); right && c + 1 < v.columns)
        cell.swapRight = v.At(r, c + 1).movable && board.CanSwap(p, right->item.get());
      if (game::Node* down = board.GetNode(r + 1, c); down && r + 1 < v.rows)
        cell.swapDown = v.At(r + 1, c).movable && board.CanSwap(p, down->item.get());
    }
  return v;
}

// Tries each allowed swap on paper: colourAt answers as if the two cells had traded places, and
// runs are measured from both. The score adds line values, a bonus for special pieces, 8 for each
// cleared cell that is wanted, and a little for depth. A plain three with two wanted cells,
// swapped in row 7, gets 15 + 16 + 2 = 33. A swap with neither a line nor a special effect is
// dropped.
std::vector<Move> RankMoves(const BoardView& view, const std::vector<uint32_t>& tieBreak) {
  struct Ranked {
    Move m;
    uint32_t tie;
  };
  std::vector<Ranked> out;
  for (int r = 0; r < view.rows; ++r)
    for (int c = 0; c < view.columns; ++c) {
      const CellView& a = view.At(r, c);
      for (SwapDir dir : {SwapDir::Right, SwapDir::Down}) {
        const bool right = dir == SwapDir::Right;
        if (!(right ? a.swapRight : a.swapDown)) continue;
        const int r2 = right ? r : r + 1, c2 = right ? c + 1 : c;
        const CellView& b = view.At(r2, c2);
        // The colour on a cell once the two have changed places; -1 for none that matches.
        auto colourAt = [&](int rr, int cc) {
          if (!view.In(rr, cc)) return -1;
          const CellView* x = &view.At(rr, cc);
          if (rr == r && cc == c) x = &b;
          else if (rr == r2 && cc == c2) x = &a;
          return x->piece && x->matchable ? x->color : -1;
        };
        int score = 0;
        bool line = false;
        std::set<int> cleared;
        for (auto [pr, pc] : {std::pair{r, c}, std::pair{r2, c2}}) {
          const int k = colourAt(pr, pc);
          // Needed to end the search: off the board colourAt gives -1 too, so a run of -1 would
          // match for ever.
          if (k < 0) continue;
          auto run = [&](int dr, int dc, std::vector<int>& cellsOfRun) {
            for (int s = 1; colourAt(pr + dr * s, pc + dc * s) == k; ++s) cellsOfRun.push_back((pr + dr * s) * view.columns + pc + dc * s);
          };
          std::vector<int> h{pr * view.columns + pc}, v{pr * view.columns + pc};
          run(0, -1, h), run(0, 1, h), run(-1, 0, v), run(1, 0, v);
          const int value = Value(static_cast<int>(h.size()), static_cast<int>(v.size()));
          if (value == 0) continue;
          line = true;
          score += value;
          if (h.size() >= 3) cleared.insert(h.begin(), h.end());
          if (v.size() >= 3) cleared.insert(v.begin(), v.end());
        }
        // The first branch that fits wins, and its bonus comes on top of the line: a breaker
        // swapped into a new line of four gets 60 + 70 = 130.
        const bool specialA = a.breaker || a.rainbow, specialB = b.breaker || b.rainbow;
        if (specialA && specialB) score += 200 + (a.rainbow || b.rainbow ? 50 : 0);
        else if ((a.rainbow && b.matchable) || (b.rainbow && a.matchable)) score += 120;
        else if ((a.breaker && b.piece) || (b.breaker && a.piece)) score += 70;
        else if (!line) continue;
        for (int i : cleared)
          if (view.cells[static_cast<size_t>(i)].wanted) score += 8;
        // Lower moves leave more to fall and cascade.
        score += r2 / 3;
        out.push_back({{r, c, dir, false, score}, tieBreak.empty() ? 0 : tieBreak[static_cast<size_t>(r * view.columns + c) % tieBreak.size()]});
      }
      // A breaker with no partner to swap with goes off when touched.
      if ((a.breaker) && a.movable && !a.swapRight && !a.swapDown &&
          !(view.In(r - 1, c) && view.At(r - 1, c).swapDown) && !(view.In(r, c - 1) && view.At(r, c - 1).swapRight))
        out.push_back({{r, c, SwapDir::Right, true, 50}, 0});
    }
  // The right and down swaps of one cell share a tie number, and the stable sort then keeps right
  // first. A tap, at a fixed 50, comes behind a new line breaker (60) but ahead of a plain three
  // with all its cells wanted (15 + 24 = 39 before depth).
  std::stable_sort(out.begin(), out.end(), [](const Ranked& x, const Ranked& y) {
    return x.m.score != y.m.score ? x.m.score > y.m.score : x.tie < y.tie;
  });
  std::vector<Move> moves;
  for (auto& x : out) moves.push_back(x.m);
  return moves;
}

namespace {

// The moves the board's own search suggests: its hint, as swaps of the piece it names.
std::vector<Move> HintMoves(game::Board& board) {
  // A single hinted piece becomes a tap. With more, no direction is worked out here: all four are
  // offered, and Play drops those that the game refuses.
  std::vector<Move> out;
  if (!board.HasPossibleMove() || board.hintItems.empty()) return out;
  game::ItemBase* first = board.hintItems[0].get();
  if (!first || !first->node) return out;
  const int r = first->node->i, c = first->node->j;
  if (board.hintItems.size() == 1) {
    out.push_back({r, c, SwapDir::Right, true, 0});
    return out;
  }
  for (SwapDir d : {SwapDir::Up, SwapDir::Down, SwapDir::Left, SwapDir::Right}) out.push_back({r, c, d, false, 0});
  return out;
}

// The score is left out, so a hint at 0 equals the ranked move for the same swap.
bool Same(const Move& a, const Move& b) { return a.row == b.row && a.col == b.col && a.dir == b.dir && a.tap == b.tap; }

bool PiecesAtRest(game::Board& b) {
  if (b.state != game::GameState::WaitUserSwap || b.DroppingItem() != 0 || b.DestroyingItem() != 0 || b.FlyingItem() > 0 ||
      b.inRainbowDestroy || b.inBreakerEffect || b.inMagicCharging || b.inBigCross || b.inLevelStart)
    return false;
  for (game::Node* n : b.nodes) {
    const game::ItemBase* p = n ? n->item.get() : nullptr;
    if (p && (p->destroying || p->dropping || p->swapping)) return false;
  }
  return true;
}

}  // namespace

GameResult Play(const PlayOptions& options, game::PlayHarness& h) {
  GameResult result;
  result.level = options.level;
  result.seed = options.seed;
  engine::Engine::Reset();
  engine::Input::Reset();
  engine::EventSystem::Reset();
  // Emptied here so that the lines taken at the end belong to this game alone.
  engine::Log::Clear();
  game::PlayOptions o;
  o.level = options.level;
  o.seed = options.seed;
  o.levelText = options.levelText;
  o.hideText = options.hideText;
  if (options.asNewestLevel) o.levelProgress = options.level;
  if (!h.Open(o)) {
    result.end = "cannot open";
    return result;
  }
  const double start = engine::Time::timeAsDouble;
  Rng rng(options.seed * 0x100000001B3ull + static_cast<uint64_t>(options.level));
  // What is left when the last goal is met: moves, or seconds on a timed level.
  const bool timed = game::LevelLoader::Instance().timeMode;
  int metMoves = -1;
  // The wait also ends when the board is gone or the game is over, so callers check for both
  // afterwards. With no moves left or the goals met, a resting board is not enough: the wait then
  // goes on to the end of the game.
  auto waitFor = [&](float seconds, bool (*ready)(game::PlayHarness&, game::Board&)) {
    return engine::Engine::AdvanceUntil(
        [&] {
          game::Board* b = h.board();
          if (!b) return true;
          // Read at the first step that finds the goals met, before anything later can change the
          // count.
          if (metMoves < 0 && b->IsLevelComplete()) metMoves = timed ? b->TimeLeft() : b->moveLeft;
          return h.Ended() || (!(b->moveLeft <= 0 || b->IsLevelComplete()) && ready(h, *b));
        },
        seconds);
  };
  // Until the board is at rest. A board that never is (a timed level whose collectables start
  // a match pass every 0.6 s, each longer than that) takes a move, as it would from a player,
  // once its pieces have stopped; on a timed level the player does not wait long for that.
  const float idleWait = timed ? 1.0f : 10.0f;
  // Two waits in a row, so settle(60) on an untimed level gives Idle up to 10 s and then the
  // weaker test of resting pieces up to 60 s more.
  auto settle = [&](float seconds) {
    if (waitFor(std::min(seconds, idleWait), [](game::PlayHarness& ph, game::Board&) { return ph.Idle(); })) return true;
    return waitFor(seconds, [](game::PlayHarness&, game::Board& b) { return PiecesAtRest(b); });
  };

  // A tutorial opens on the player's newest level a moment after the start; its swap comes
  // first, as the lesson allows no other.
  game::LevelLoader& level = game::LevelLoader::Instance();
  if (options.asNewestLevel && level.hasHelp && level.helpMagic.empty() && level.helpPointsList.size() >= 2) {
    h.Wait(2.7f);
    game::Board* b = h.board();
    if (b && b->inNewbieHelp && settle(30)) {
      const game::GridPos to = level.helpPointsList[0], from = level.helpPointsList[1];
      const SwapDir d = to.row < from.row ? SwapDir::Up : to.row > from.row ? SwapDir::Down
                        : to.column < from.column ? SwapDir::Left : SwapDir::Right;
      h.Swap(from.row, from.column, d);
      ++result.movesMade;
    }
  }

  // Moves refused since the last one that was taken. Without this list the same best move would
  // come first again on an unchanged board.
  std::vector<Move> rejected;
  int idleTries = 0;
  while (true) {
    if (!settle(60)) {
      result.end = "busy";
      break;
    }
    if (h.Ended()) {
      result.end = h.StateName();
      break;
    }
    if (engine::Time::timeAsDouble - start > options.maxGameSeconds) {
      result.end = "busy";
      break;
    }
    game::Board* b = h.board();
    if (!b) {
      result.end = "busy";
      break;
    }
    BoardView view = Look(*b);
    std::vector<uint32_t> tie(view.cells.size());
    for (auto& t : tie) t = rng.Next();
    std::vector<Move> moves = RankMoves(view, tie);
    for (const Move& m : HintMoves(*b)) moves.push_back(m);
    moves.erase(std::remove_if(moves.begin(), moves.end(),
                               [&](const Move& m) {
                                 return std::any_of(rejected.begin(), rejected.end(), [&](const Move& x) { return Same(x, m); });
                               }),
                moves.end());
    // Reached also when each move on offer has been refused; clearing the list gives those another
    // chance after the wait. idleTries goes back to 0 only when a move is taken, so three waits
    // are granted and the fourth empty look ends the game as stuck.
    if (moves.empty()) {
      // Nothing to do: the board may reshuffle by itself.
      if (++idleTries > 3) {
        result.end = "stuck";
        break;
      }
      rejected.clear();
      h.Wait(5);
      continue;
    }
    const Move m = moves.front();
    const int before = b->moveLeft;
    if (m.tap) {
      h.Tap(m.row, m.col);
      // The second touch is left out if the first already cost a move or locked swapping.
      if (b->moveLeft == before && !b->swapLock) h.Tap(m.row, m.col);
    } else {
      h.Swap(m.row, m.col, m.dir);
    }
    if (!settle(60)) {
      result.end = "busy";
      break;
    }
    game::Board* after = h.board();
    // Compared only after settling. A move that ended the game counts as made even if moveLeft
    // stayed the same.
    if (after && after->moveLeft == before && !h.Ended()) {
      rejected.push_back(m);  // the game did not take it; the next best then
      continue;
    }
    rejected.clear();
    idleTries = 0;
    ++result.movesMade;
  }
  for (const engine::LogLine& line : engine::Log::Take())
    if (line.text.rfind("Not yet: ", 0) == 0) result.notYet.push_back(line.text.substr(9));
  result.won = result.end == "GameWin";
  // metMoves is still -1 if the goals were never seen met during a wait; a win then reports 0.
  result.movesLeft = result.won ? std::max(0, metMoves) : 0;
  result.gameSeconds = engine::Time::timeAsDouble - start;
  return result;
}

uint64_t LevelHash(const std::string& level, const std::string& hide) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const std::string* text : {&level, &hide}) {
    // Unsigned bytes, so that those above 127 are not sign-extended into the hash. The 0xff after
    // each text marks where it ends: "ab" with "c" is fed in differently from "a" with "bc".
    for (unsigned char ch : *text) h = (h ^ ch) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;
  }
  return h;
}

}  // namespace bot
