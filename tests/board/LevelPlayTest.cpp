// The level start, the frame loop's clicks, the refill table and a level played to its end.
#include <algorithm>

#include "core/GameDataManager.h"
#include "engine/Time.h"
#include "level/LevelLoader.h"
#include "tests/board/PlayFixture.h"
#include "tests/board/PlayerMoves.h"
#include "ui/UINewbieHelp.h"

namespace playtest {
namespace {

using game::ItemType;
using game::SwapDir;

int Count(game::Board& b, ItemType t) {
  int n = 0;
  for (game::Node* c : b.nodes)
    if (c->item && c->item->type == t) ++n;
  return n;
}

TEST_F(PlayTest, LevelStartWithoutItemsRunsTheFirstCascadeAt2_2Seconds) {
  Open("three");
  EXPECT_TRUE(B().IsInvoking("StartGame"));
  const float opened = engine::Time::time;
  engine::Engine::AdvanceUntil([this] { return B().swapLock; }, 5);
  EXPECT_NEAR(engine::Time::time - opened, 2.2f, 1.5f / 60) << "StartGame comes 2.2 s after the first frame";
  EXPECT_FALSE(B().inLevelStart);
  EXPECT_TRUE(h.IsShown("UIPopupTarget")) << "the goal banner opens the level";
}

TEST_F(PlayTest, LevelStartPlacesThePreLevelItems) {
  Open("three", {0, 1, 2});
  game::GameDataManager* record = game::GameDataManager::Instance();
  ASSERT_NE(record, nullptr);
  const int line = record->GameBeforeItemColRowBreaker(), bomb = record->GameBeforeItemBombBreaker(),
            rainbow = record->GameBeforeItemRainbow();
  ASSERT_TRUE(h.Settle(10));
  // Colour 1 whatever the colour of the piece they replace.
  EXPECT_EQ(Count(B(), ItemType::Cookie1ColumnBreaker) + Count(B(), ItemType::Cookie1RowBreaker), 1) << Join(Rows());
  EXPECT_EQ(Count(B(), ItemType::Cookie1BombBreaker), 1) << Join(Rows());
  EXPECT_EQ(Count(B(), ItemType::CookieRainbow), 1) << Join(Rows());
  EXPECT_EQ(record->GameBeforeItemColRowBreaker(), std::max(line - 1, 0));
  EXPECT_EQ(record->GameBeforeItemBombBreaker(), std::max(bomb - 1, 0));
  EXPECT_EQ(record->GameBeforeItemRainbow(), std::max(rainbow - 1, 0));
}

TEST_F(PlayTest, MoreItemsThanCandidatesPlacesWhatFits) {
  // The portal level has 14 plain pieces: the last two entries find no candidate.
  std::vector<int> items(16, 1);
  Open("portal", items);
  game::GameDataManager* record = game::GameDataManager::Instance();
  record->SetGameBeforeItemBombBreaker(20);
  ASSERT_TRUE(h.Settle(15));
  EXPECT_EQ(record->GameBeforeItemBombBreaker(), 20 - 14);
}

TEST_F(PlayTest, TutorialOfTheNewestLevelTakesOnlyItsSwap) {
  // Shown only on the player's newest level: level 1 for a new record.
  game::PlayOptions o;
  o.level = 1;
  o.seed = 5;
  o.levelProgress = 1;
  o.levelText = LevelText("three") + "[help]\r\n[help_points]2,2 1,2[help_points]\r\n[help]\r\n";
  ASSERT_TRUE(h.Open(o)) << h.error();
  ASSERT_EQ(game::GameDataManager::Instance()->LevelProgress(), 1);
  EXPECT_TRUE(B().IsInvoking("StartNewbieHelp"));
  h.Wait(2.65f);
  EXPECT_TRUE(B().inNewbieHelp);
  auto* help = engine::GameObject::FindObjectOfType<game::UINewbieHelp>(true);
  ASSERT_TRUE(help);
  EXPECT_TRUE(help->gameObject->activeSelf()) << "the lesson shows";
  ASSERT_TRUE(h.Settle(10));
  // A swap away from the lesson's cells starts no drag.
  h.Swap(0, 0, SwapDir::Right);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_TRUE(B().inNewbieHelp);
  h.Swap(2, 2, SwapDir::Down);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_FALSE(B().inNewbieHelp);
  h.Wait(0.6f);
  EXPECT_FALSE(help->gameObject->activeSelf()) << "the lesson has closed";
  EXPECT_EQ(B().MoveLeft(), 19);
  EXPECT_EQ(B().score, 9);
}

TEST_F(PlayTest, DoubleClickSetsOffABreakerSingleClickDoesNot) {
  Start("clicks");
  // (2,2) is a row breaker with movable neighbours: one click only starts a drag.
  ASSERT_TRUE(B().GetNode(2, 2)->item->IsRowBreaker());
  h.Tap(2, 2);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_TRUE(B().GetNode(2, 2)->item->IsRowBreaker());
  EXPECT_EQ(B().MoveLeft(), 20);
  // Two clicks within 0.39 s: the second sets it off, and that costs a move.
  h.Wait(0.5f);
  h.Tap(2, 2);
  h.Tap(2, 2);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(B().MoveLeft(), 19);
  // The breaker swept its row; the one at (0,0) may have slid down meanwhile.
  EXPECT_EQ(Count(B(), ItemType::Cookie5RowBreaker), 0) << Join(Rows());
}

TEST_F(PlayTest, SingleClickSetsOffABreakerWithNoMovableNeighbour) {
  Start("clicks");
  // (0,0) is a row breaker between two stones.
  ASSERT_TRUE(B().GetNode(0, 0)->item->IsRowBreaker());
  h.Tap(0, 0);
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(B().MoveLeft(), 19);
  game::ItemBase* p = B().GetNode(0, 0)->item.get();
  EXPECT_TRUE(!p || !p->IsRowBreaker());
}

TEST_F(PlayTest, ClickOnAPieceThatCannotMoveShakesIt) {
  Start("clicks");
  engine::Log::Clear();
  h.Tap(0, 1);  // a stone
  EXPECT_TRUE(LogHas("PlaySound: Sound/sound_no_swap"));
  EXPECT_FALSE(B().GetNode(0, 1)->item->drag);
  ASSERT_TRUE(h.Settle(5));
  EXPECT_EQ(B().MoveLeft(), 20);
}

TEST_F(PlayTest, KeysAndButtons) {
  Start("three");
  auto* pause = engine::GameObject::FindObjectOfType<game::IUIPause>(true);
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(h.Key("escape"));
  EXPECT_TRUE(h.IsShown("UIPause"));
  h.Wait(0.7f);  // the panel slides in
  EXPECT_TRUE(h.Key("escape"));
  EXPECT_TRUE(h.Click("CanvasUI2/Panels/UIPause/Content/ButtonClose"));
  EXPECT_FALSE(h.IsShown("UIPause"));
  h.Wait(0.6f);
  EXPECT_TRUE(h.Click("CanvasUI2/UITop/ButtonPause"));
  EXPECT_TRUE(h.IsShown("UIPause"));
  // The back key works with the pointer resting on the interface (the pause button).
  pause->Hide();
  h.Wait(0.6f);
  ASSERT_TRUE(engine::EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(h.Key("escape"));
  EXPECT_TRUE(h.IsShown("UIPause"));
  EXPECT_FALSE(h.Click("CanvasUI2/NoSuchButton"));
  // The debug key adds five moves (with the pointer off the interface).
  pause->Hide();
  h.Wait(0.6f);
  engine::Input::InjectPointerMoveAtWorld({0, 0, 0});
  engine::Engine::Step();
  EXPECT_TRUE(h.Key("up"));
  EXPECT_EQ(B().MoveLeft(), 25);
  EXPECT_FALSE(h.Key("q"));
}

// The board skips its interface test in frames without input for it; a key or a press it
// does act on must still meet the test.
TEST_F(PlayTest, TheBoardTakesNoKeyOrPressThroughAPanel) {
  Start("three");
  EXPECT_TRUE(h.Key("escape"));
  h.Wait(0.7f);  // the pause panel slides in over the board
  ASSERT_TRUE(h.IsShown("UIPause"));
  game::ItemBase* piece = B().GetNode(2, 2)->item.get();
  ASSERT_NE(piece, nullptr);
  const engine::Vector3 at = piece->transform->position();
  engine::Input::InjectPointerMoveAtWorld(at);
  engine::Engine::Step();
  ASSERT_TRUE(engine::EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(h.Key("up"));
  EXPECT_EQ(B().MoveLeft(), 20) << "the debug key reached the board through the panel";
  engine::Input::InjectPointerDownAtWorld(at);
  engine::Engine::Step();
  EXPECT_FALSE(piece->drag) << "a press on the panel picked the piece under it";
  engine::Input::InjectPointerUpAtWorld(at);
  engine::Engine::Step();
}

TEST_F(PlayTest, SpawnersRefillFromTheLevelsWeights) {
  Open("spawners");
  // Colour count 3: 20 entries for each of the three colours, interleaved; "radio_tool_1" at 50
  // adds two row breakers; "radio_color_5" names colour 6, which the level does not have.
  const auto& table = B().ItemTypeGenerateRatioList();
  ASSERT_EQ(table.size(), 62u);
  EXPECT_EQ(table[0], ItemType::Cookie1);
  EXPECT_EQ(table[1], ItemType::Cookie2);
  EXPECT_EQ(table[2], ItemType::Cookie3);
  EXPECT_EQ(table[3], ItemType::Cookie1);
  EXPECT_EQ(table[60], ItemType::Cookie1RowBreaker);
  EXPECT_EQ(table[61], ItemType::Cookie1RowBreaker);
  // "radio_color2" is no key of the table: one error for each entry it would have added.
  int errors = 0;
  for (auto& l : engine::Log::Lines())
    if (l.text == "Item Ratio is ERROR, ItemKey:radio_color2") ++errors;
  EXPECT_EQ(errors, 4);

  ASSERT_TRUE(h.Settle(10));
  h.Swap(2, 2, SwapDir::Down);
  ASSERT_TRUE(h.Settle(20));
  // The cleared cells were refilled from the spawners of the top row with kinds of the table.
  for (game::Node* n : B().nodes) ASSERT_NE(n->item.get(), nullptr) << Join(Rows());
  for (int c = 0; c < 3; ++c) {
    const ItemType t = B().GetNode(0, c)->item->type;
    EXPECT_TRUE(std::find(table.begin(), table.end(), t) != table.end()) << static_cast<int>(t);
  }
}

// Swaps until the level ends; the state it ends in.
game::GameState PlayToTheEnd(game::PlayHarness& h) {
  game::Board& b = *h.board();
  EXPECT_TRUE(h.Settle(10));
  for (int turn = 0; turn < 40 && b.state == game::GameState::WaitUserSwap && !b.IsLevelComplete() && b.MoveLeft() > 0;
       ++turn) {
    const auto m = FindSwap(b);
    if (!m) break;
    h.Swap(m->row, m->col, m->dir);
    engine::Engine::AdvanceUntil([&] { return h.Idle() || b.state != game::GameState::WaitUserSwap; }, 10);
  }
  // The win-or-failure check runs every 2 s; a won level then plays its bonus phase.
  h.Settle(60);
  h.Wait(0.6f);  // the panel opens 0.5 s after the state is set
  return b.state;
}

TEST_F(PlayTest, PlainLevelIsPlayedToItsEndAndWon) {
  Open("plain_play", {}, 1);
  ASSERT_EQ(PlayToTheEnd(h), game::GameState::GameWin) << h.StateJson().dump();
  h.Wait(0.1f);
  EXPECT_TRUE(h.IsShown("UIWin"));
  EXPECT_TRUE(B().IsLevelComplete());
  EXPECT_EQ(B().MoveLeft(), 0) << "the bonus phase spends the moves left";
  EXPECT_TRUE(B().stopTimer);
  EXPECT_EQ(B().DroppingItem(), 0);
}

TEST_F(PlayTest, PlainLevelIsPlayedToItsEndAndLost) {
  game::PlayOptions o;
  o.level = kLevel;
  o.seed = 2;
  std::string text = LevelText("plain_play");
  for (auto [from, to] : {std::pair<std::string, std::string>{"[target_s0]5[target_s0]", "[target_s0]200[target_s0]"},
                          {"[moves_total]10[moves_total]", "[moves_total]3[moves_total]"}}) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
  }
  o.levelText = text;
  ASSERT_TRUE(h.Open(o)) << h.error();
  ASSERT_EQ(PlayToTheEnd(h), game::GameState::GameFailed) << h.StateJson().dump();
  EXPECT_EQ(B().MoveLeft(), 0);
  h.Wait(3);  // the word, then the offer
  EXPECT_TRUE(h.IsShown("UIOutOfMove"));
  EXPECT_FALSE(h.IsShown("UIWin"));
  EXPECT_FALSE(B().swapLock);
}

}  // namespace
}  // namespace playtest
