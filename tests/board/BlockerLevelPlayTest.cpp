// Levels with each blocker, played to their end by a simple player: any swap that lines up
// three plain pieces, else a breaker tapped twice. Each level is won, and lost when its moves
// are too few or its blocker ends it.
#include <sstream>

#include "tests/board/PlayFixture.h"
#include "tests/board/PlayerMoves.h"

namespace playtest {
namespace {

using game::GameState;
using game::SwapDir;

enum class Cause { Goals, Timebomb, Monster };

struct LevelCase {
  const char* name;
  Level level;
  GameState end;
  Cause cause = Cause::Goals;  // what ends a lost level: its moves run out, or its blocker
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class BlockerLevelTest : public PlayTest, public testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    reshuffle = true;  // whole levels, as the game plays them
  }
  // Plays until the level ends; the state it ended in.
  GameState Play() {
    game::Board& b = B();
    for (int turn = 0; turn < 80 && b.state == GameState::WaitUserSwap; ++turn) {
      engine::Engine::AdvanceUntil([&] { return h.Idle() || b.state != GameState::WaitUserSwap; }, 15);
      if (b.state != GameState::WaitUserSwap || b.IsLevelComplete() || b.MoveLeft() < 1) break;
      if (auto m = FindSwap(b)) {
        h.Swap(m->row, m->col, m->dir);
      } else if (game::Node* n = FirstBreaker(b)) {
        h.Tap(n->i, n->j);
        h.Tap(n->i, n->j);
      } else {
        h.Wait(5);  // the no-move check reshuffles
      }
    }
    engine::Engine::AdvanceUntil([&] { return b.state == GameState::GameWin || b.state == GameState::GameFailed; }, 40);
    return b.state;
  }
  static game::Node* FirstBreaker(game::Board& b) {
    for (game::Node* n : b.nodes)
      if (game::ItemBase* p = n->item.get(); p && p->IsBreaker() && p->Movable() && !p->movableOil) return n;
    return nullptr;
  }
};

TEST_P(BlockerLevelTest, LevelIsPlayedToItsEnd) {
  const LevelCase& c = GetParam();
  Open(c.level);
  EXPECT_EQ(Play(), c.end) << h.StateJson().dump() << "\n" << Join(Rows());
  EXPECT_EQ(B().IsLevelComplete(), c.end == GameState::GameWin);
  EXPECT_EQ(B().TimeBombTimeOver(), c.cause == Cause::Timebomb);
  EXPECT_EQ(LogHas("GameOver! Monster Arrive Top!"), c.cause == Cause::Monster);
}

// A 6 x 6 board of chance pieces around the blockers; new pieces come in at the top.
Picture Around(const std::vector<std::pair<At, std::string>>& blockers) {
  Picture rows(6, "? ? ? ? ? ?");
  for (const auto& [at, cell] : blockers) {
    std::vector<std::string> cells;
    std::istringstream in(rows[static_cast<size_t>(at.row)]);
    for (std::string t; in >> t;) cells.push_back(t);
    cells[static_cast<size_t>(at.col)] = cell;
    std::string line;
    for (auto& t : cells) line += (line.empty() ? "" : " ") + t;
    rows[static_cast<size_t>(at.row)] = line;
  }
  return rows;
}

Level With(const Picture& board, int moves) { return Level().Colours(4).Moves(moves).Board(board); }

const Picture kStones = Around({{{4, 1}, "S1"}, {{4, 4}, "S2"}, {{5, 2}, "S1"}});
const Picture kCoconuts = Around({{{1, 1}, "K1"}, {{1, 4}, "K1"}});
const Picture kChocolate = Around({{{5, 0}, "H1"}, {{5, 5}, "H2"}});
const Picture kFactory = Around({{{4, 2}, "F2"}, {{5, 2}, "S1"}});
const Picture kCake = Around({{{4, 2}, "G"}, {{4, 3}, "G"}, {{5, 2}, "G"}, {{5, 3}, "G"}});
const Picture kButterflies = Around({{{3, 1}, "B1"}, {{3, 4}, "B2"}});
const Picture kFireflies = Around({{{4, 2}, "Y2"}, {{5, 2}, "S1"}});
const Picture kMoveStatic = Around({{{2, 2}, "M1"}, {{2, 3}, "M2"}});
// Every cell is to be covered: a smaller board.
const Picture kFootcloth{"? ? ? ?", "? ? ? ?", "?f ?f ? ?"};
// Layers enough that one move cannot wear them down.
const Picture kThickCoconuts = Around({{{1, 1}, "K5"}, {{1, 4}, "K5"}});
const Picture kThickMoveStatic = Around({{{2, 2}, "M5"}, {{2, 3}, "M5"}});
const Picture kTimebomb = Around({{{3, 2}, "T1:20"}});
const Picture kShortTimebomb = Around({{{3, 2}, "T1:1"}});
const Picture kMonster = Around({{{5, 2}, "N"}});
const Picture kMonsterNearTheTop = Around({{{1, 2}, "N"}});

INSTANTIATE_TEST_SUITE_P(
    Levels, BlockerLevelTest,
    testing::Values(
        LevelCase{"StonesWon", With(kStones, 40).Goal("target_stone_0_auto"), GameState::GameWin},
        LevelCase{"StonesLost", With(kStones, 1).Goal("target_stone_0_auto"), GameState::GameFailed},
        LevelCase{"CoconutsWon", With(kCoconuts, 40).Goal("target_movestone", 2), GameState::GameWin},
        LevelCase{"CoconutsLost", With(kThickCoconuts, 1).Goal("target_movestone", 2), GameState::GameFailed},
        LevelCase{"ChocolateWon", With(kChocolate, 40).Goal("target_chocolate", 2), GameState::GameWin},
        LevelCase{"ChocolateLost", With(kChocolate, 1).Goal("target_chocolate", 2), GameState::GameFailed},
        LevelCase{"FactoryWon", With(kFactory, 40).ColourGoal(2, 15), GameState::GameWin},
        LevelCase{"FactoryLost", With(kFactory, 2).ColourGoal(2, 60), GameState::GameFailed},
        LevelCase{"CakeWon", With(kCake, 40).ColourGoal(1, 20), GameState::GameWin},
        LevelCase{"CakeLost", With(kCake, 2).ColourGoal(1, 60), GameState::GameFailed},
        LevelCase{"ButterfliesWon", With(kButterflies, 40).ColourGoal(3, 15), GameState::GameWin},
        LevelCase{"ButterfliesLost", With(kButterflies, 2).ColourGoal(3, 60), GameState::GameFailed},
        LevelCase{"FirefliesWon", With(kFireflies, 40).Goal("target_firefly_auto"), GameState::GameWin},
        LevelCase{"FirefliesLost", With(kFireflies, 1).Goal("target_firefly_auto"), GameState::GameFailed},
        LevelCase{"MoveStaticStonesWon", With(kMoveStatic, 40).Goal("target_move_static_stone_auto"), GameState::GameWin},
        LevelCase{"MoveStaticStonesLost", With(kThickMoveStatic, 1).Goal("target_move_static_stone_auto"),
                  GameState::GameFailed},
        // The footcloth goal comes with the footcloth; one piece of colour 1 stands in for the
        // builder's own goal.
        LevelCase{"FootclothWon", With(kFootcloth, 60).ColourGoal(1, 1), GameState::GameWin},
        LevelCase{"FootclothLost", With(kFootcloth, 1).ColourGoal(1, 1), GameState::GameFailed},
        LevelCase{"RoadWon", With(Around({}), 40).ColourGoal(4, 15).Road({{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}),
                  GameState::GameWin},
        LevelCase{"RoadLost", With(Around({}), 2).ColourGoal(4, 60).Road({{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}),
                  GameState::GameFailed},
        LevelCase{"TimebombWon", With(kTimebomb, 40).ColourGoal(2, 10), GameState::GameWin},
        LevelCase{"TimebombLost", With(kShortTimebomb, 40).ColourGoal(2, 80), GameState::GameFailed, Cause::Timebomb},
        LevelCase{"MonsterWon", With(kMonster, 40).ColourGoal(2, 6), GameState::GameWin},
        LevelCase{"MonsterLost", With(kMonsterNearTheTop, 40).ColourGoal(2, 80), GameState::GameFailed, Cause::Monster}),
    [](const testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace playtest
