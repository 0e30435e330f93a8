// The level end: the bonus phase of a won level, its coins and stars, the failure path and
// the debug pass.
#include "core/GameDataManager.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "tests/board/PlayFixture.h"
#include "ui/UITop.h"

namespace playtest {
namespace {

using game::GameState;
using game::SwapDir;

int CompletionWords() {
  int n = 0;
  for (auto& l : engine::Log::Lines()) n += l.text == "ShowWord: Textures/word/word_complete";
  return n;
}

// The 1s at (1,0), (1,1) and, after the swap, (1,2) make the level's only goal.
const Picture kWinningSwap{
    "# 3 4 S1 S1",
    "1 1 2 6 S1",
    "4 5 1 @ 3",
    "5 3 6 *2l 4",
};

TEST_F(PlayTest, WonLevelTurnsTheMovesLeftIntoBreakersAndFiresEverySpecialForCoins) {
  Start(Level().Spawners({}).Moves(3).ColourGoal(1, 3).Board(kWinningSwap));
  h.Swap(2, 2, SwapDir::Up);
  // The check every 2 s finds the goal met and starts the win.
  engine::Engine::AdvanceUntil([this] { return B().state != GameState::WaitUserSwap; }, 5);
  ASSERT_EQ(B().state, GameState::BonusTime);
  EXPECT_TRUE(B().stopTimer);
  EXPECT_EQ(game::LevelLoader::Instance().ColorCount, 6);
  EXPECT_EQ(CompletionWords(), 1);
  EXPECT_TRUE(LogHas("PlaySound: Sound/word_missioncompleted"));
  // 2.5 s later the goal bar hides, then the coin counter shows and the two moves left go, one
  // every 0.1 s.
  h.Wait(3.05f);
  EXPECT_FALSE(h.IsShown("UITarget")) << "the goal bar has faded out";
  auto* top = dynamic_cast<game::UITop*>(B().topUI.get());
  ASSERT_NE(top, nullptr);
  EXPECT_GT(top->coinCanvasGroup->alpha, 0) << "the coin counter fades in";
  EXPECT_EQ(B().MoveLeft(), 1);
  h.Wait(0.1f);
  EXPECT_EQ(B().MoveLeft(), 0);

  ASSERT_TRUE(h.Settle(30));
  EXPECT_EQ(B().state, GameState::GameWin);
  h.Wait(0.55f);
  EXPECT_TRUE(h.IsShown("UIWin"));
  // 20 in every level, and one for each of the two breakers from the moves left and the
  // rainbow; the bomb under its lock is never fired.
  EXPECT_EQ(B().topUI->CoinCount(), 23);
  EXPECT_EQ(B().coinFlights, 0) << "every coin has landed before the win panel";
  EXPECT_NE(B().GetNode(3, 3)->item.get(), nullptr);
  EXPECT_TRUE(B().GetNode(3, 3)->item->IsBombBreaker());
}

TEST_F(PlayTest, TheWinRunsOnceEvenWhenSomethingPutsTheBoardBackToWaiting) {
  Start(Level().Spawners({}).Moves(3).ColourGoal(1, 3).Board(kWinningSwap));
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return B().state == GameState::BonusTime; }, 5);
  // A sequence that ends late (a reshuffle's end) setting the state back must not win again.
  B().state = GameState::WaitUserSwap;
  B().MissionResultCheck();
  B().OnLevelComplete();
  EXPECT_EQ(CompletionWords(), 1);
}

TEST_F(PlayTest, TimedLevelWonWithSecondsLeftSpendsTheSecondsAndStopsTheClock) {
  Start(Level().Spawners({}).Time(30).ColourGoal(1, 3).Board(kWinningSwap));
  const int seconds = B().TimeLeft();
  h.Swap(2, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(30));
  EXPECT_EQ(B().state, GameState::GameWin);
  EXPECT_EQ(B().MoveLeft(), 19) << "the moves stay";
  // Seconds left became breakers as far as plain pieces lasted; the clock ticked no more.
  EXPECT_LT(B().TimeLeft(), seconds);
  const int left = B().TimeLeft();
  h.Wait(3);
  EXPECT_EQ(B().TimeLeft(), left);
  EXPECT_FALSE(LogHas("ShowWord: Textures/word/word_no_more_time"));
}

TEST_F(PlayTest, LevelLostAtNoMovesOpensTheOutOfMovesPanel) {
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 30).Board(kWinningSwap));
  h.Swap(2, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(B().state, GameState::GameFailed);
  EXPECT_EQ(B().MoveLeft(), 0);
  h.Wait(0.55f);
  EXPECT_TRUE(LogHas("ShowWord: Textures/word/word_no_more_move")) << "the out-of-moves offer opens";
  EXPECT_FALSE(B().swapLock);
  EXPECT_FALSE(h.IsShown("UIWin"));
  EXPECT_EQ(CompletionWords(), 0);
}

struct StarCase {
  const char* name;
  int listLength;  // -1: no star list yet; 0: long enough, holding `stored` for the level
  int stored;
  int star;         // this play's stars
  int storedAfter;  // the level's entry after
  int taskGain;     // what the star task's running total gains
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class StarTest : public PlayTest, public testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, ABetterResultIsWrittenToThePlayerRecord) {
  const StarCase& c = GetParam();
  Open(Level().Board({"1 2 3", "2 3 1"}));
  game::GameDataManager* record = game::GameDataManager::Instance();
  ASSERT_NE(record, nullptr);
  const size_t level = static_cast<size_t>(game::LevelLoader::Instance().level);
  if (c.listLength < 0) {
    record->gameData.levelStarList.reset();
  } else if (c.listLength == 0) {
    record->gameData.levelStarList = std::vector<int>(level, 0);
    (*record->gameData.levelStarList)[level - 1] = c.stored;
  } else {
    record->gameData.levelStarList = std::vector<int>(static_cast<size_t>(c.listLength), 0);
  }
  record->PlayerStarTaskData() = game::PlayerStarTaskData{};
  B().star = c.star;
  B().WriteLevelStarToData();
  ASSERT_TRUE(record->LevelStarList());
  ASSERT_GE(record->LevelStarList()->size(), level) << "padded up to the level";
  EXPECT_EQ((*record->LevelStarList())[level - 1], c.storedAfter);
  EXPECT_EQ(record->PlayerStarTaskData()->currentStar, c.taskGain);
}

INSTANTIATE_TEST_SUITE_P(Stars, StarTest,
                         testing::Values(StarCase{"NoListYet", -1, 0, 2, 2, 2},
                                         StarCase{"FewerStarsKeepTheStoredOnes", 0, 2, 1, 2, 0},
                                         StarCase{"MoreStarsRaiseTheTaskByTheDifference", 0, 1, 3, 3, 2},
                                         StarCase{"ListShorterThanTheLevelIsPadded", 10, 0, 1, 1, 1}),
                         [](const testing::TestParamInfo<StarCase>& i) { return std::string(i.param.name); });

TEST_F(PlayTest, DebugPassWinsAtOnceWithThreeStars) {
  Start(Level().Board({"1 2 3", "2 3 1"}));
  B().OneKeyPassGame();
  EXPECT_EQ(B().state, GameState::GameWin);
  EXPECT_EQ(B().star, 3);
  EXPECT_TRUE(B().stopTimer);
  EXPECT_TRUE(h.IsShown("UIWin"));
  // Nothing starts the win sequence after it.
  B().state = GameState::WaitUserSwap;
  B().OnLevelComplete();
  EXPECT_EQ(CompletionWords(), 0);
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// Jelly under the 2s, a cat above them that lands on the exit, a row breaker and a rainbow:
// the rainbow swapped with a 2 meets both goals in one move.
Level SpecialsJellyAndACat(int moves) {
  return Level()
      .Spawners({})
      .Moves(moves)
      .Goal("target_s12", 1)
      .CleanJelly()
      .Exit({2, 4})
      .Board({
          "# 3 -4 4 X1",
          "3 @ 2 5 2",
          "2j 4 1 3 2j",
          "5 2j 6 4 3",
      });
}

TEST_F(PlayTest, LevelWithSpecialsJellyAndACatIsWonWithItsBonusPhase) {
  Start(SpecialsJellyAndACat(5));
  h.Swap(1, 1, game::SwapDir::Right);
  ASSERT_TRUE(h.Settle(40));
  ASSERT_EQ(B().state, game::GameState::GameWin) << Join(Rows());
  EXPECT_TRUE(B().IsLevelComplete());
  EXPECT_EQ(B().MoveLeft(), 0);
  h.Wait(0.55f);
  EXPECT_TRUE(h.IsShown("UIWin"));
  // The row breaker and the breakers made from the four moves left bring one coin each.
  EXPECT_GE(B().topUI->CoinCount(), 21);
}

TEST_F(PlayTest, LevelWithSpecialsJellyAndACatIsLostWhenTheMovesRunOut) {
  Start(SpecialsJellyAndACat(1));
  // The only move sets the row breaker off: the cat stays up there and the jelly stays.
  h.Tap(0, 2);
  h.Tap(0, 2);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_EQ(B().state, game::GameState::GameFailed) << Join(Rows());
  EXPECT_EQ(B().MoveLeft(), 0);
  EXPECT_FALSE(B().IsLevelComplete());
  h.Wait(0.55f);
  EXPECT_TRUE(LogHas("ShowWord: Textures/word/word_no_more_move")) << "the out-of-moves offer opens";
}

}  // namespace
}  // namespace playtest
