// The in-level interface in a played level: the win panel's stars and coins, the out-of-moves
// offer taken and declined, the pause panel's ways out and its switches, boosters bought.
#include <cmath>
#include <memory>

#include "board/PlayFixture.h"
#include "core/GameDataManager.h"
#include "core/SaveManager.h"
#include "core/AudioManager.h"
#include "engine/HostBridge.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "ui/UIBottom.h"
#include "ui/UIManager.h"
#include "ui/UIOutOfMove.h"
#include "ui/UIWin.h"

namespace playtest {
namespace {

using game::GameState;
using game::SwapDir;

// The swap at (2,2) up lines up the three 1s of the level's goal; nothing else ever matches and
// nothing refills, so the score is that group's 9.
const Picture kOneSwapWins{
    "# 2 3 4",
    "1 1 5 6",
    "2 3 1 4",
};

// Both prefixes end in a slash so that a child's name can be appended. They are plain C strings,
// so the tests wrap them in std::string before adding to them.
const char* kPause = "CanvasUI2/Panels/UIPause/Content/";
const char* kOffer = "CanvasUI2/Panels/UIOutOfMove/Content/";

// Shared helpers for the tests of this file: reading the record, reading a label by its path,
// pressing a button and letting its animation end, and bringing a level to its lost state.
class InLevelTest : public PlayTest {
 protected:
  // Asks for the instance at each call, so a test holds no reference from one play to the next.
  game::GameDataManager& Record() { return *game::GameDataManager::Instance(); }
  // Null both when no object has the path and when the object has no text component.
  engine::Text* TextAt(const std::string& path) {
    engine::GameObject* go = engine::EventSystem::FindByPath(path);
    return go ? go->GetComponent<engine::Text>() : nullptr;
  }
  // A missing label gives a message with its path instead of a null access, so the comparison in
  // the test fails and says which path was wrong.
  std::string Shows(const std::string& path) {
    engine::Text* t = TextAt(path);
    return t ? t->text : "(no text at " + path + ")";
  }
  // Clicks, then lets the panel's own animation run.
  void Press(const std::string& path, float settle = 0.7f) {
    // An expectation, not an assertion: after a missed click the test goes on, and the checks that
    // follow show what the miss led to.
    EXPECT_TRUE(h.Click(path)) << path;
    h.Wait(settle);
  }
  // The level lost at no moves, and its offer on screen.
  void LoseTheOnlyMove() {
    // The board holds three 1s and has no spawners, so a goal of 30 can never be met. The one swap
    // uses the one move, and the level is lost however the board settles.
    Start(Level().Spawners({}).Moves(1).ColourGoal(1, 30).Board(kOneSwapWins));
    h.Swap(2, 2, SwapDir::Up);
    engine::Engine::AdvanceUntil([this] { return h.IsShown("UIOutOfMove"); }, 10);
    // An assertion in a helper returns from the helper only. The calling test still runs on, and
    // its own checks fail after this one.
    ASSERT_TRUE(h.IsShown("UIOutOfMove"));
    h.Wait(0.7f);
  }
};

// ---- the top bar

struct BarCase {
  // Becomes the test's name through the generator of the suite, so it may hold only letters,
  // digits and underscores.
  const char* name;
  int moves, seconds;  // seconds 0: a moves level
  const char* shown;   // "Moves" or "Time"
  const char* hidden;
  const char* number;
};
// Each case names both counters, so the test can check that one is on and the other off instead of
// looking at just the expected one.
class TopBar : public InLevelTest, public testing::WithParamInterface<BarCase> {};

TEST_P(TopBar, ShowsTheLevelBetweenTildesAndEitherItsMovesOrItsSeconds) {
  const BarCase c = GetParam();
  // Both cases set 17 moves. In the timed case that shows that the seconds win: the bar must show
  // 45 and hide the moves, although the level has a number for them.
  Level level = Level().Spawners({}).Moves(c.moves).ColourGoal(1, 30).Board(kOneSwapWins);
  if (c.seconds) level.Time(c.seconds);
  Open(level);
  const std::string top = "CanvasUI2/UITop/";
  EXPECT_EQ(Shows(top + "Level/Text"), "~" + std::to_string(playtest::kLevel) + "~");
  EXPECT_TRUE(engine::EventSystem::FindByPath(top + c.shown)->activeSelf());
  EXPECT_FALSE(engine::EventSystem::FindByPath(top + c.hidden)->activeSelf());
  // The timed case expects the full 45. A wait added between opening the level and this line could
  // let the clock run and change the text.
  EXPECT_EQ(Shows(top + c.shown + "/Text"), c.number);
  EXPECT_EQ(Shows(top + "Coin/Text"), "20") << "the level's coins start at 20";
}

INSTANTIATE_TEST_SUITE_P(Levels, TopBar,
                         testing::Values(BarCase{"MovesLevel", 17, 0, "Moves", "Time", "17"},
                                         BarCase{"TimedLevel", 17, 45, "Time", "Moves", "45"}),
                         [](const testing::TestParamInfo<BarCase>& i) { return std::string(i.param.name); });

// One swap of the four clears the three 1s and meets the goal of 3, so the level is won with 3
// moves unspent and passes through the bonus phase before the win panel.
TEST_F(InLevelTest, InTheBonusPhaseOnlyTheBottomPauseButtonPausesAndEachLandedCoinCounts) {
  Start(Level().Spawners({}).Moves(4).ColourGoal(1, 3).Board(kOneSwapWins));
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return B().state == GameState::BonusTime; }, 10);
  ASSERT_EQ(B().state, GameState::BonusTime);
  // The click itself must land, as the true result says. Without that check the hidden panel below
  // could just mean that the button was not found.
  EXPECT_TRUE(h.Click("CanvasUI2/UITop/ButtonPause"));
  EXPECT_FALSE(h.IsShown("UIPause")) << "the top bar's button does nothing now";
  EXPECT_TRUE(h.Click("CanvasUI2/UIBottom/Content/ButtonPause"));
  EXPECT_TRUE(h.IsShown("UIPause")) << "the bottom bar's opens the pause panel in any state";
  // Closed in code, without the close button, so that the bonus phase can run on to the win panel
  // waited for next.
  B().pauseUI->Hide();
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 20);
  ASSERT_TRUE(h.IsShown("UIWin"));
  const int coins = B().topUI->CoinCount();
  // Only a lower bound is checked, since how many coins the phase gives is not this test's matter.
  // The next line compares the label with the counter itself, whatever its value.
  EXPECT_GT(coins, 20) << "the bonus phase's coins landed";
  EXPECT_EQ(Shows("CanvasUI2/UITop/Coin/Text"), std::to_string(coins));
}

// ---- the win panel

struct StarCase {
  // The score is 9 in each case and only the target changes. With 18 the fill is 0.05 + 0.678 *
  // 9/18 = 0.389, past the first mark only; with 12 it is about 0.559, past two; with 9 it is
  // 0.728, which reaches the third exactly.
  int targetScore;
  int stars;
};
class WinStars : public InLevelTest, public testing::WithParamInterface<StarCase> {};

TEST_P(WinStars, TheScoreBarsMarksDecideTheStarsTheWinPanelRevealsAndStores) {
  const StarCase c = GetParam();
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 3).Board(kOneSwapWins));
  // Set on the running board before the swap, so that the score of 9 is measured against this
  // target and not against the one the level came with.
  B().targetScore = c.targetScore;
  // Read before the swap, because the coins are already paid by the time the win panel is seen.
  const int coins = Record().CoinCount();
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 15);
  ASSERT_TRUE(h.IsShown("UIWin"));
  EXPECT_EQ(B().score, 9);
  // Checked before the wait for the animations: the payment must not depend on the coins having
  // flown or the stars having appeared.
  EXPECT_EQ(Record().CoinCount(), coins + 20) << "a won level pays its 20 coins";
  h.Wait(3);  // the show animation, then the stars 0.3 s apart, the gift box and the coins
  int revealed = 0;
  for (int k = 1; k <= 3; ++k) {
    engine::GameObject* star = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIWin/Content/Stars/Star" + std::to_string(k));
    ASSERT_NE(star, nullptr);
    // The flag counts as 0 or 1, so the sum is the number of stars shown. Which of them are shown
    // is not checked.
    revealed += star->activeSelf();
  }
  EXPECT_EQ(revealed, c.stars);
  EXPECT_EQ(B().star, c.stars);
  const auto& stars = Record().LevelStarList();
  // The list may be absent, so this must stop the test before the next line dereferences it.
  ASSERT_TRUE(stars);
  // Levels count from 1 and the list from 0, so level 1 has its stars at index 0.
  EXPECT_EQ((*stars)[static_cast<size_t>(game::LevelLoader::Instance().level - 1)], c.stars);
  EXPECT_EQ(Shows("CanvasUI2/Panels/UIWin/Content/FloatCoin/TextNumber"), "20");
  const engine::Vector3 coin = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIWin/Content/FloatCoin")->transform->position();
  const engine::Vector3 place = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIWin/Content/CoinTarget")->transform->position();
  // Only the height is compared, with a small tolerance for the float arithmetic of the flight.
  EXPECT_NEAR(coin.y, place.y, 1e-3f) << "the coins flew to their place";
  EXPECT_TRUE(engine::EventSystem::FindByPath("CanvasUI2/Panels/UIWin/Content/ButtonQuit")->activeSelf());
}

// Star marks at fills 0.276, 0.502 and 0.728 of a bar that starts at 0.05 and reaches 0.728 at
// the target score: a third, two thirds and all of it.
INSTANTIATE_TEST_SUITE_P(Thresholds, WinStars, testing::Values(StarCase{18, 1}, StarCase{12, 2}, StarCase{9, 3}),
                         [](const testing::TestParamInfo<StarCase>& i) { return std::to_string(i.param.stars) + "Stars"; });

// On the phone with a video ready or not: the double-coins button and its offer report, or the
// quit button in the video button's place.
class WinVideo : public InLevelTest, public testing::WithParamInterface<bool> {
 protected:
  // The bound host outlives the test body, so it is taken off here, where it happens even if an
  // assertion ended the body early. Left bound, it would answer for the tests that follow.
  void TearDown() override {
    engine::HostBridge::Unbind();
    InLevelTest::TearDown();
  }
};

TEST_P(WinVideo, TheVideoButtonShowsOnlyWithAVideoReadyElseTheQuitButtonTakesItsPlace) {
  const bool ready = GetParam();
  auto host = std::make_shared<engine::RecordingHost>();
  // The answer is set and the host bound before the level starts, so no part of the play can ask
  // about a video without getting this case's answer.
  host->SetAnswer("HasVideo", ready);
  engine::HostBridge::Bind(host);
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 3).Board(kOneSwapWins));
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 15);
  ASSERT_TRUE(h.IsShown("UIWin"));
  // Leaves time for the panel's reveal. The buttons and their final places are read only after it.
  h.Wait(3);
  const std::string content = "CanvasUI2/Panels/UIWin/Content/";
  EXPECT_EQ(engine::EventSystem::FindByPath(content + "ButtonWatchVideo")->activeSelf(), ready);
  EXPECT_TRUE(engine::EventSystem::FindByPath(content + "ButtonQuit")->activeSelf());
  const float quitX = engine::EventSystem::FindByPath(content + "ButtonQuit")->transform->position().x;
  const float noAdX = engine::EventSystem::FindByPath(content + "NoAdPos")->transform->position().x;
  // Comparing two truth values checks both directions at once: with no video the button must sit
  // at the mark, and with a video it must be somewhere else.
  EXPECT_EQ(std::abs(quitX - noAdX) < 1e-3f, !ready) << "the quit button at \"NoAdPos\" exactly when no video is offered";
  bool reported = false;
  for (const auto& l : engine::Log::Lines()) reported = reported || l.text.find("n_video_goon_freecoin_button") != std::string::npos;
  // The case without a video matters as much: a report made there would count an offer the player
  // never saw.
  EXPECT_EQ(reported, ready) << "the offer of the video button is reported when it is made";
}

INSTANTIATE_TEST_SUITE_P(Phone, WinVideo, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "VideoReady" : "NoVideo"; });

TEST_F(InLevelTest, WinningAnOlderLevelLeavesTheNewestWhereItIs) {
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 3).Board(kOneSwapWins));
  // Set after the start and before the winning swap, so the win itself meets a record that is
  // already further on. The win must then leave 950 alone, neither lowering it nor adding to it.
  Record().SetLevelProgress(950);
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 15);
  ASSERT_TRUE(h.IsShown("UIWin"));
  EXPECT_EQ(Record().LevelProgress(), 950);
}

TEST_F(InLevelTest, TheVideoDoublesTheCoinsOnceAndTheQuitGoesToTheMap) {
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 3).Board(kOneSwapWins));
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 15);
  h.Wait(3);
  // Read after the win has paid its 20, so the difference below is what the video adds: a second
  // 20, which takes the panel's number from 20 to 40.
  const int coins = Record().CoinCount();
  Press("CanvasUI2/Panels/UIWin/Content/ButtonWatchVideo", 3);
  EXPECT_EQ(Record().CoinCount(), coins + 20);
  EXPECT_EQ(Shows("CanvasUI2/Panels/UIWin/Content/FloatCoin/TextNumber"), "40") << "counted up to twice the coins";
  // The top bar counts the level's coins, which began at 20, so it reaches 40 as well, whatever
  // the player's total is.
  EXPECT_EQ(Shows("CanvasUI2/UITop/Coin/Text"), "40");
  // A bare click whose result is ignored: the button may be gone or dead by now, and either is
  // fine as long as nothing more is paid.
  h.Click("CanvasUI2/Panels/UIWin/Content/ButtonWatchVideo");
  h.Wait(2);
  EXPECT_EQ(Record().CoinCount(), coins + 20) << "once only";
  h.Key("escape");  // the back key quits like the quit button
  h.Wait(1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelect");
}

// ---- the out-of-moves offer

TEST_F(InLevelTest, TheOfferTakenBuysFiveMovesAndPlayGoesOn) {
  LoseTheOnlyMove();
  // Given while the offer is already on screen. The coin label checked below must therefore follow
  // the record and not keep the amount it opened with.
  Record().SetCoinCount(1000);
  EXPECT_EQ(Shows(std::string(kOffer) + "ButtonBuy/Price/Text"), "900");
  EXPECT_EQ(Shows(std::string(kOffer) + "ButtonCoin/Text"), "1000");
  Press(std::string(kOffer) + "ButtonBuy");
  // 1000 - 900 leaves 100. Together with the five moves and the state that takes swaps again, this
  // covers both sides of the sale.
  EXPECT_EQ(Record().CoinCount(), 100);
  EXPECT_EQ(B().MoveLeft(), 5);
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
  EXPECT_FALSE(h.IsShown("UIOutOfMove"));
  EXPECT_FALSE(h.IsShown("UIFailed"));
  EXPECT_EQ(Shows("CanvasUI2/UITop/Moves/Text"), "5");
  // The next loss of the level asks more.
  B().SetMoveLeft(0);
  // The loss is reported in code, after the moves are put at 0, because the board has no further
  // match to play down the bought moves with.
  B().OnLevelFailed();
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIOutOfMove"); }, 5);
  EXPECT_EQ(Shows(std::string(kOffer) + "ButtonBuy/Price/Text"), "1200");
}

TEST_F(InLevelTest, AnOfferThePlayerCannotPayChangesNothing) {
  LoseTheOnlyMove();
  // One coin short of the price of 900, the closest amount that must still be refused.
  Record().SetCoinCount(899);
  Press(std::string(kOffer) + "ButtonBuy");
  EXPECT_EQ(Record().CoinCount(), 899);
  EXPECT_EQ(B().MoveLeft(), 0);
  EXPECT_TRUE(h.IsShown("UIOutOfMove")) << "the offer stays";
  EXPECT_TRUE(game::UIManager::Instance()->GetPanel(game::UIType::Store)) << "the store opens";
}

// The price follows the count of offers in this level, not the kind of loss. The coins go 10000,
// 9100, 7900, 6400, 4900, so no round fails for want of money.
TEST_F(InLevelTest, EachOfferOfALevelCostsMoreUpTo1500WhateverEndedIt) {
  LoseTheOnlyMove();
  Record().SetCoinCount(10000);
  // Out of moves, out of moves, a timebomb, out of moves.
  const std::pair<bool, const char*> losses[] = {{false, "900"}, {false, "1200"}, {true, "1500"}, {false, "1500"}};
  // The first loss was already played by the helper, so the first round only reads and buys its
  // offer. The later rounds have to cause their own loss.
  bool first = true;
  for (const auto& [timebomb, price] : losses) {
    if (!first) {
      // A timebomb's loss keeps the moves that are left. In the third round these are the 5 bought
      // in the second, and they must still be 5 after the purchase.
      if (timebomb) B().SetTimeBombTimeOver(true);
      else B().SetMoveLeft(0);
      B().OnLevelFailed();
      engine::Engine::AdvanceUntil([this] { return h.IsShown("UIOutOfMove"); }, 5);
      h.Wait(0.7f);
    }
    first = false;
    ASSERT_TRUE(h.IsShown("UIOutOfMove")) << price;
    EXPECT_EQ(Shows(std::string(kOffer) + "ButtonBuy/Price/Text"), price);
    // Both are read afresh in each round, after the loss and before the purchase, so each
    // comparison covers one sale only.
    const int moves = B().MoveLeft(), coins = Record().CoinCount();
    Press(std::string(kOffer) + "ButtonBuy");
    EXPECT_EQ(Record().CoinCount(), coins - std::stoi(price));
    // Checked in each round, though only the third sets the flag: the purchase must clear it
    // there, and an ordinary purchase must not raise it.
    EXPECT_FALSE(B().TimeBombTimeOver());
    EXPECT_EQ(B().MoveLeft(), timebomb ? moves : moves + 5) << "a timebomb's loss is bought back without moves";
    EXPECT_EQ(B().state, GameState::WaitUserSwap);
    EXPECT_FALSE(h.IsShown("UIFailed"));
  }
}

TEST_F(InLevelTest, TheOfferDeclinedOpensTheFailurePanelWhichSpendsALife) {
  LoseTheOnlyMove();
  // Read with the offer on screen, so the difference below measures what declining costs.
  const int lives = Record().LifeAmount();
  Press(std::string(kOffer) + "ButtonClose");
  EXPECT_FALSE(h.IsShown("UIOutOfMove"));
  EXPECT_TRUE(h.IsShown("UIFailed"));
  EXPECT_EQ(Record().LifeAmount(), lives - 1);
  // Asked again, the failure panel spends no second life.
  B().failedUI->Show();
  EXPECT_EQ(Record().LifeAmount(), lives - 1);
  Press("CanvasUI2/Panels/UIFailed/Content/ButtonQuit", 1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelect");
}

// ---- a second ask or a second press

TEST_F(InLevelTest, TheOfferPressedTwiceInOneFrameSellsItsMovesOnce) {
  LoseTheOnlyMove();
  // 2000 would cover a second sale at 900 and leave 200, with 10 moves. The 1100 and 5 below
  // therefore show that the second press was turned away, not that the money ran out.
  Record().SetCoinCount(2000);
  EXPECT_TRUE(h.Click(std::string(kOffer) + "ButtonBuy"));
  // No frame passes between the two clicks, so the panel has had no chance to hide or move. The
  // second press has to be refused by the offer's own state.
  h.Click(std::string(kOffer) + "ButtonBuy");
  h.Wait(0.7f);
  EXPECT_EQ(Record().CoinCount(), 1100);
  EXPECT_EQ(B().MoveLeft(), 5);
  EXPECT_FALSE(h.IsShown("UIOutOfMove"));
}

TEST_F(InLevelTest, TheOfferDeclinedTwiceWhileItSlidesAwaySpendsOneLife) {
  LoseTheOnlyMove();
  const int lives = Record().LifeAmount();
  EXPECT_TRUE(h.Click(std::string(kOffer) + "ButtonClose"));
  // Long enough for the slide to begin and too short for it to end. The result of the second click
  // is ignored, since a moving button may be missed.
  h.Wait(0.1f);
  h.Click(std::string(kOffer) + "ButtonClose");
  h.Wait(1);
  EXPECT_EQ(Record().LifeAmount(), lives - 1);
  EXPECT_TRUE(h.IsShown("UIFailed"));
  EXPECT_FALSE(h.IsShown("UIOutOfMove"));
}

TEST_F(InLevelTest, TheWinPanelAskedAgainPaysAndStoresOnce) {
  Start(Level().Spawners({}).Moves(1).ColourGoal(1, 3).Board(kOneSwapWins));
  h.Swap(2, 2, SwapDir::Up);
  engine::Engine::AdvanceUntil([this] { return h.IsShown("UIWin"); }, 15);
  ASSERT_TRUE(h.IsShown("UIWin"));
  // Read after the first showing, so both values already hold the win's reward and its progress. A
  // second showing must leave them as they are.
  const int coins = Record().CoinCount(), progress = Record().LevelProgress();
  B().winUI->Show();
  h.Wait(3);
  EXPECT_EQ(Record().CoinCount(), coins);
  EXPECT_EQ(Record().LevelProgress(), progress);
  // The panel's own number is checked too: it must not count up to 40 when the coins are paid
  // once.
  EXPECT_EQ(Shows("CanvasUI2/Panels/UIWin/Content/FloatCoin/TextNumber"), "20");
}

// Two requests to open arrive in one frame, and a close follows during the slide. Fully closed and
// fully open are both accepted afterwards; a panel stuck between them is not.
TEST_F(InLevelTest, PauseAskedTwiceOrClosedWhileItSlidesInIsNeverLeftHalfOpen) {
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
  engine::GameObject* panel = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIPause");
  engine::GameObject* content = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIPause/Content");
  engine::GameObject* endPos = engine::EventSystem::FindByPath("CanvasUI2/Panels/UIPause/EndPos");
  ASSERT_TRUE(panel && content && endPos);
  EXPECT_TRUE(h.Click("CanvasUI2/UITop/ButtonPause"));
  B().pauseUI->Show(&game::SaveMgr::AudioSettingData());  // the second pause button's ask
  h.Wait(0.1f);
  // A press on a moving button may miss it: then the panel comes all the way in.
  h.Click(std::string(kPause) + "ButtonClose");
  h.Wait(1.5f);
  if (h.IsShown("UIPause")) {
    // The content and the end mark have the same parent, so their local heights can be compared
    // directly.
    EXPECT_NEAR(content->transform->localPosition().y, endPos->transform->localPosition().y, 1e-3f) << "all the way in";
    Press(std::string(kPause) + "ButtonClose", 1.5f);
  }
  EXPECT_FALSE(h.IsShown("UIPause"));
  // The panel's object itself must be inactive. Left active, it could still lie over the board
  // though it counts as hidden.
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
  h.Swap(2, 2, SwapDir::Up);
  ASSERT_TRUE(h.Settle(10));
  // 5 moves less the one swap. A pause that had not let go of the board would leave the 5
  // untouched.
  EXPECT_EQ(B().MoveLeft(), 4) << "the board takes swaps again";
}

// ---- the pause panel

TEST_F(InLevelTest, PauseResumesAndATimedLevelKeepsCountingBehindIt) {
  Start(Level().Spawners({}).Time(30).ColourGoal(1, 30).Board(kOneSwapWins));
  const int seconds = B().TimeLeft();
  Press("CanvasUI2/UIBottom/Content/ButtonPause");
  EXPECT_TRUE(h.IsShown("UIPause"));
  h.Wait(2);
  // The clock must have dropped while the panel was open. Pausing stops the player, not the
  // countdown, so a change that freezes the time here breaks this rule.
  EXPECT_LT(B().TimeLeft(), seconds);
  Press(std::string(kPause) + "ButtonClose");
  EXPECT_FALSE(h.IsShown("UIPause"));
  EXPECT_EQ(B().state, GameState::WaitUserSwap);
}

TEST_F(InLevelTest, PauseRetryAndHomeSpendALifeAndLeaveTheLevel) {
  for (const char* way : {"ButtonRetry", "ButtonHome"}) {
    Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
    const int lives = Record().LifeAmount();
    // A move is played first, so that the counter stands at 4. The 5 seen after the retry can then
    // only come from a new play.
    h.Swap(2, 2, SwapDir::Up);
    ASSERT_TRUE(h.Settle(10));
    ASSERT_EQ(B().MoveLeft(), 4);
    Press("CanvasUI2/UITop/ButtonPause");
    // The longer wait covers the change of scene that follows the press, which a panel's usual
    // settle time might not.
    Press(std::string(kPause) + way, 1.5f);
    EXPECT_EQ(Record().LifeAmount(), lives - 1) << way;
    if (std::string(way) == "ButtonHome") {
      EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelect");
    } else {
      // The level starts again through its start popup, over the play scene.
      ASSERT_EQ(engine::SceneManager::activeSceneName(), "Play");
      // Must stop the test when the popup is missing, because the next press needs its play
      // button.
      ASSERT_TRUE(game::UIManager::Instance()->GetPanel(game::UIType::LevelInfo));
      Press("CanvasUI2/PanelLevelInfo/Content/ButtonPlay", 1.5f);
      EXPECT_EQ(B().MoveLeft(), 5) << "a new play of the level";
    }
    // Ends the round's play, so the second way out begins with a level of its own and not with
    // what the first left behind.
    Clean();
  }
}

TEST_F(InLevelTest, HomeAndRetryDoNothingOnceEveryGoalIsMet) {
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 3).Board(kOneSwapWins));
  const int lives = Record().LifeAmount();
  h.Swap(2, 2, SwapDir::Up);
  // Stops at the moment the goal is met, before the win panel comes. In that gap the level is won
  // but the pause panel can still be opened.
  engine::Engine::AdvanceUntil([this] { return B().IsAllTargetComplete(); }, 5);
  B().pauseUI->Show(&game::SaveMgr::AudioSettingData());
  h.Wait(0.7f);
  // The clicks must land and still change nothing: a level already won may not cost a life or be
  // left without its reward.
  EXPECT_TRUE(h.Click(std::string(kPause) + "ButtonHome"));
  EXPECT_TRUE(h.Click(std::string(kPause) + "ButtonRetry"));
  h.Wait(1);
  EXPECT_EQ(Record().LifeAmount(), lives);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Play");
}

TEST_F(InLevelTest, TheMusicAndSoundSwitchesAreStoredAndReadBack) {
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
  Press("CanvasUI2/UITop/ButtonPause");
  Press(std::string(kPause) + "ButtonMusicOn", 0.2f);
  Press(std::string(kPause) + "ButtonSoundOn", 0.2f);
  EXPECT_TRUE(game::AudioMgr::GetInstance()->BgmOff());
  EXPECT_TRUE(game::AudioMgr::GetInstance()->SoundOff());
  // Saved first and reset after, so that the switches checked next are the stored ones and not the
  // values still held in memory.
  game::SaveMgr::SaveAll();
  game::SaveManager::Reset();
  EXPECT_FALSE(game::SaveMgr::AudioSettingData().isBGMOn);
  EXPECT_FALSE(game::SaveMgr::AudioSettingData().isSoundOn);
  // A new play shows both switches off from the first opening.
  Clean();
  game::SaveManager::Reset();
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
  Press("CanvasUI2/UITop/ButtonPause");
  // Gives the path of the picture a button shows, or an empty string without an image or sprite,
  // which then fails the comparison. The object itself must exist.
  auto sprite = [](const char* path) {
    auto* img = engine::EventSystem::FindByPath(path)->GetComponent<engine::Image>();
    return img && img->sprite ? img->sprite->path : std::string();
  };
  // The same object serves both states and keeps its name, so its picture is the only sign of
  // whether the music is on.
  EXPECT_EQ(sprite("CanvasUI2/Panels/UIPause/Content/ButtonMusicOn"), "Textures/ui/switch_music_off_pressed");
  EXPECT_EQ(sprite("CanvasUI2/Panels/UIPause/Content/ButtonSoundOn"), "Textures/ui/switch_sound_off_pressed");
  // Switched on again, it stays on for the next run.
  Press(std::string(kPause) + "ButtonMusicOn", 0.2f);
  EXPECT_TRUE(game::SaveMgr::AudioSettingData().isBGMOn);
  EXPECT_EQ(sprite("CanvasUI2/Panels/UIPause/Content/ButtonMusicOn"), "Textures/ui/switch_music_on");
  game::SaveMgr::SaveAll();
}

// ---- boosters bought

struct BuyCase {
  // Used three ways: as the booster's name in the scene path, as the test's name, and to find the
  // label of its stock.
  const char* button;
  game::BoosterType type;
  // The price of a pack of three, not of one piece.
  int price;
};
class BuyBooster : public InLevelTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(BuyBooster, TheEmptyBoostersBuyButtonSellsThreeAndTheDialogStaysOpen) {
  const BuyCase c = GetParam();
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
  // All three stocks are emptied, whichever booster the case buys, so the same body serves each
  // case and no stock from the record hides a buy button.
  Record().SetSingleBoosterCount(0);
  Record().SetBombBoosterCount(0);
  Record().SetSameBoosterCount(0);
  // Exactly enough for two purchases. For the single booster the coins go 800, 400, 0 while the
  // stock goes 0, 3, 6.
  Record().SetCoinCount(c.price * 2);
  const std::string item = std::string("CanvasUI2/Booster/") + c.button + "/Content/";
  EXPECT_EQ(Shows(item + "Button/Text"), "0");
  Press(item + "ButtonBuy");
  ASSERT_TRUE(h.IsShown("UIBuyProps"));
  EXPECT_EQ(Shows("CanvasUI2/Panels/PanelBuyProps/Content/ButtonBuy/TextPrice"), std::to_string(c.price));
  Press("CanvasUI2/Panels/PanelBuyProps/Content/ButtonBuy");
  EXPECT_EQ(Record().CoinCount(), c.price);
  // Read by type, while the label below is found by the button's name. Together they tie each
  // button to the booster it sells.
  EXPECT_EQ(Record().GetBoosterItemAmount(c.type), 3);
  EXPECT_EQ(Shows(item + "Button/Text"), "3");
  EXPECT_FALSE(engine::EventSystem::FindByPath(item + "ButtonBuy")->activeSelf()) << "in stock: no buy button";
  ASSERT_TRUE(game::UIManager::Instance()->GetPanel(game::UIType::VideoReward)) << "the reward list says what came";
  // The reward list opens over the dialog and has to be closed before the dialog's buy button is
  // pressed again.
  Press("CanvasUI2/PanelVideoReward/Content/ButtonClose");
  EXPECT_FALSE(game::UIManager::Instance()->GetPanel(game::UIType::VideoReward));
  EXPECT_TRUE(h.IsShown("UIBuyProps"));
  Press("CanvasUI2/Panels/PanelBuyProps/Content/ButtonBuy");
  EXPECT_EQ(Record().GetBoosterItemAmount(c.type), 6) << "buying again adds three more";
  EXPECT_EQ(Record().CoinCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boosters, BuyBooster,
                         testing::Values(BuyCase{"BoosterSingle", game::BoosterType::SingleDestroy, 400},
                                         BuyCase{"BoosterBomb", game::BoosterType::BombDestroy, 500},
                                         BuyCase{"BoosterSame", game::BoosterType::SameDestroy, 500}),
                         [](const testing::TestParamInfo<BuyCase>& i) { return std::string(i.param.button); });

TEST_F(InLevelTest, TouchingAnEmptyBoosterOpensTheDialogToo) {
  Start(Level().Spawners({}).Moves(5).ColourGoal(1, 30).Board(kOneSwapWins));
  Record().SetBombBoosterCount(0);
  // Too little for the bomb pack's 500, so the purchase leads to the store and touches neither
  // coins nor stock.
  Record().SetCoinCount(100);
  Press("CanvasUI2/Booster/BoosterBomb/Content/ButtonBooster");
  EXPECT_TRUE(h.IsShown("UIBuyProps"));
  Press("CanvasUI2/Panels/PanelBuyProps/Content/ButtonBuy");
  EXPECT_EQ(Record().BombBoosterCount(), 0) << "100 coins buy nothing";
  EXPECT_EQ(Record().CoinCount(), 100);
  ASSERT_TRUE(game::UIManager::Instance()->GetPanel(game::UIType::Store)) << "the store opens instead";
  // The store has to go first, so that the dialog it opened over can be closed by its own button.
  game::UIManager::Instance()->HidePanel(game::UIType::Store, true);
  h.Wait(1);
  Press("CanvasUI2/Panels/PanelBuyProps/Content/ButtonClose");
  EXPECT_FALSE(h.IsShown("UIBuyProps"));
}

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// New pieces start above the board and fall in: the cells' masks show them only inside.
TEST_F(InLevelTest, PiecesFallingInShowOnlyInsideTheCells) {
  // Turned on before the level starts, so the draw commands of each later frame can be read back.
  engine::DrawList::SetRecording(true);
  // This level keeps its spawners, unlike the others here. The swap lifts the 1 of the second row
  // into the top row, which becomes 1 1 1 6, and its three cleared cells are refilled from above.
  Start(Level().Moves(5).ColourGoal(1, 30).Board({"1 1 5 6", "2 3 1 4", "5 6 2 3"}));
  h.Swap(1, 2, SwapDir::Up);
  game::Board& b = B();
  // The board's position is its middle, so half its height is added: three rows put the top 1.5
  // node sizes above it.
  const float top = b.transform->position().y + b.Row() * b.nodeSize / 2;
  int framesWithOneAbove = 0;
  for (int frame = 0; frame < 90; ++frame) {
    bool oneAbove = false;
    for (game::Item* item : engine::GameObject::FindObjectsOfType<game::Item>())
      oneAbove = oneAbove || (item->started() && item->transform->position().y > top);
    engine::Engine::Step();
    // Counts a frame once, however many pieces are above the board in it.
    framesWithOneAbove += oneAbove;
    for (const engine::DrawCommand& c : engine::DrawList::Commands()) {
      engine::GameObject* owner = c.ownerRef.get();
      // Passes over commands whose owner is gone, those not drawn for a piece, and those at or
      // below the top edge, where no clipping is asked for.
      if (!owner || !owner->GetComponentInParent<game::Item>() || c.position.y <= top) continue;
      // A piece above the board may be drawn only with a clip whose upper edge lies no higher than
      // the board's top, so the part outside stays unseen. The small tolerance absorbs float
      // error.
      EXPECT_TRUE(c.clipped && c.clip.y + c.clip.height <= top + 1e-4f)
          << c.ownerPath() << " at y " << c.position.y << " shows above the board's top " << top;
    }
  }
  // Without this the test could pass with nothing tested: had no piece ever waited above the
  // board, the loop would have had nothing to check.
  EXPECT_GT(framesWithOneAbove, 0) << "new pieces waited above the board";
  ASSERT_TRUE(h.Settle(10));
}

}  // namespace
}  // namespace playtest
