// The in-level boosters on each kind of piece they take and refuse, the booster bar, the magic
// meter and its reward, and the gift box. No spawners: what is cleared stays empty.
#include "core/GameDataManager.h"
#include "pieces/Booster.h"
#include "tests/board/PlayFixture.h"
#include "ui/UIBottom.h"

namespace playtest {
namespace {

using game::BoosterType;
using game::GameState;
using game::SwapDir;

// Fixture shared by the tests here. Start runs the base start first and fills the stock last, so
// five of each is what a test sees once the level is up. Bar, Stock, Count and Bottom look their
// object up on every call, so a test that starts several levels reads the current one. Bar and
// Bottom dereference what they find, so the level must be started before either is used.
class BoosterTest : public PlayTest {
 protected:
  // Five of each booster, whatever the test record starts with.
  void Start(const Level& level) {
    PlayTest::Start(level);
    Record().SetSingleBoosterCount(5);
    Record().SetBombBoosterCount(5);
    Record().SetSameBoosterCount(5);
  }
  game::GameDataManager& Record() { return *game::GameDataManager::Instance(); }
  game::Booster& Bar() { return *B().boosterUI(); }
  int Stock(BoosterType t) { return Record().GetBoosterItemAmount(t); }
  int Count(game::ItemType t) { return B().GetItemCountInBoard(t); }
  game::UIBottom& Bottom() { return *engine::GameObject::FindObjectOfType<game::UIBottom>(true); }
};

// ---- the boosters

struct UseCase {
  const char* name;
  BoosterType booster;
  Picture board;
  At touched;
  Picture after;
  bool taken = true;  // refused: the board, the stock and the bar stay as they were
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UseCase. Without it a failing case is printed as raw bytes.
void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class BoosterUseTest : public BoosterTest, public testing::WithParamInterface<UseCase> {};

// One body serves taken and refused touches. The bar is armed directly rather than through a
// button, so only the touch on the board is under test. From a stock of five, a taken booster
// leaves four and a disarmed bar; a refused one leaves five and the bar still armed for another
// touch.
TEST_P(BoosterUseTest, BoosterActsOnWhatItTakesAndCostsNothingOtherwise) {
  const UseCase& c = GetParam();
  Start(Level().Spawners({}).Board(c.board));
  // Read after Start, which resets the stock.
  const int stock = Stock(c.booster);
  Bar().SetBoosterType(c.booster);
  h.Tap(c.touched.row, c.touched.col);
  ASSERT_TRUE(h.Settle(10));
  ExpectRows(c.after);
  EXPECT_EQ(Stock(c.booster), c.taken ? stock - 1 : stock);
  EXPECT_EQ(Bar().boosterType, c.taken ? BoosterType::None : c.booster) << "a use disarms the bar";
  EXPECT_EQ(B().MoveLeft(), 20) << "a booster costs no move";
}

// Rows and columns count from 0 at the top left. Steps add rows and columns: the bomb at row 1,
// column 2 clears row 3, column 2 (two steps) but leaves the 4 at row 2, column 0 (three steps).
// In SameOnARowBreaker the fours stand in rows 0, 1 and 2, so three row sweeps empty the board.
// The last argument turns each name into part of the test name, so names must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterUseTest,
    testing::Values(
        UseCase{"HammerOnAPlainPiece", BoosterType::SingleDestroy, {"# 1 2", "3 4 5"}, {0, 1}, {"# . 2", "3 4 5"}},
        UseCase{"HammerOnAStone", BoosterType::SingleDestroy, {"# S2 2", "3 4 5"}, {0, 1}, {"# S1 2", "3 4 5"}},
        // The lock takes the blow; the piece stays.
        UseCase{"HammerOnALockedPiece", BoosterType::SingleDestroy, {"# 1l 2", "3 4 5"}, {0, 1}, {"# 1 2", "3 4 5"}},
        UseCase{"HammerOnALockedRainbow", BoosterType::SingleDestroy, {"# @l 2", "3 4 5"}, {0, 1}, {"# @ 2", "3 4 5"}},
        UseCase{"HammerOnAFireflyBox", BoosterType::SingleDestroy, {"# Y2 2", "3 4 5"}, {0, 1}, {"# Y1 2", "3 4 5"}},
        // Hit once: one of its three hits; it stays.
        UseCase{"HammerOnAFactory", BoosterType::SingleDestroy, {"# F1 2", "3 4 5"}, {0, 1}, {"# F1 2", "3 4 5"}},
        // Alone, the rainbow takes the colour of the one plain colour on the board.
        UseCase{"HammerOnARainbow", BoosterType::SingleDestroy, {"# @ 2", "2 2 #"}, {0, 1}, {"# . .", ". . #"}},
        // Nothing under the touch: nothing happens and nothing is paid.
        UseCase{"HammerOnAnEmptyCell", BoosterType::SingleDestroy, {"# . 2", "3 4 5"}, {0, 1}, {"# . 2", "3 4 5"}, false},
        UseCase{"BombOnAHole", BoosterType::BombDestroy, {"# 1 2", "3 4 5"}, {0, 0}, {"# 1 2", "3 4 5"}, false},
        UseCase{"HammerRefusesACat", BoosterType::SingleDestroy, {"# X1 2", "3 4 5"}, {0, 1}, {"# X1 2", "3 4 5"}, false},
        UseCase{"HammerRefusesAMonster", BoosterType::SingleDestroy, {"# N 2", "3 4 5"}, {0, 1}, {"# N 2", "3 4 5"}, false},
        // Everything within two steps of the touched piece.
        UseCase{"BombOnAPlainPiece", BoosterType::BombDestroy, {"# 2 3 4 #", "5 6 1 2 3", "4 5 6 1 2", "1 2 3 4 5"},
                {1, 2}, {"# . . . #", ". . . . .", "4 . . . 2", "1 2 . 4 5"}},
        UseCase{"BombRefusesACat", BoosterType::BombDestroy, {"# X1 2", "3 4 5"}, {0, 1}, {"# X1 2", "3 4 5"}, false},
        // The colour's plain pieces become row breakers of the touched one's kind and sweep.
        UseCase{"SameOnARowBreaker", BoosterType::SameDestroy, {"# -4 1", "4 2 3", "5 4 6"}, {0, 1},
                {"# . .", ". . .", ". . ."}},
        UseCase{"SameOnATimebomb", BoosterType::SameDestroy, {"T4:9 4 #", "1 4 2"}, {0, 0}, {". . #", "1 . 2"}},
        UseCase{"SameRefusesAStone", BoosterType::SameDestroy, {"# S1 2", "3 4 5"}, {0, 1}, {"# S1 2", "3 4 5"}, false}),
    [](const testing::TestParamInfo<UseCase>& i) { return std::string(i.param.name); });

TEST_F(BoosterTest, TouchWhilePiecesAreBeingDestroyedIsIgnored) {
  Start(Level().Spawners({}).Board({"# 1 2", "3 4 5"}));
  const int stock = Stock(BoosterType::SingleDestroy);
  Bar().SetBoosterType(BoosterType::SingleDestroy);
  // Destroys the 3 and goes straight on to the tap with no settling between. Settling here would
  // end the destruction and make the tap an ordinary hammer blow.
  PieceAt(1, 0)->Destroy(false, true);
  h.Tap(0, 1);
  ASSERT_TRUE(h.Settle(10));
  // Only the 3 is gone; the touched 1 stands and nothing was paid.
  ExpectRows({"# 1 2", ". 4 5"});
  EXPECT_EQ(Stock(BoosterType::SingleDestroy), stock);
}

TEST_F(BoosterTest, SecondTouchBeforeTheBlowIsIgnored) {
  Start(Level().Spawners({}).Board({"# 1 2", "3 4 5"}));
  const int stock = Stock(BoosterType::SingleDestroy);
  Bar().SetBoosterType(BoosterType::SingleDestroy);
  h.Tap(0, 1);
  h.Tap(1, 2);  // the bar is still armed until the blow
  ASSERT_TRUE(h.Settle(10));
  // The first touch wins: the 1 is cleared, the 5 of the second touch stays, and one hammer is
  // paid, not two.
  ExpectRows({"# . 2", "3 4 5"});
  EXPECT_EQ(Stock(BoosterType::SingleDestroy), stock - 1);
}

// ---- the booster bar

class BarTest : public BoosterTest {
 protected:
  // Indexed by the numeric value of BoosterType: 1 hammer, 2 bomb, 3 same. Slot 0 stays null.
  // Reordering the enum would break the literal indexes in the tests below.
  game::BoosterButton* buttons[4] = {};
  // The level is started before the buttons are made, because they are parented to the bar that
  // Bar() takes from the board.
  void SetUp() override {
    BoosterTest::SetUp();
    Start(Level().Spawners({}).Board({"# 1 2", "3 4 5"}));
    for (BoosterType t : {BoosterType::SingleDestroy, BoosterType::BombDestroy, BoosterType::SameDestroy}) {
      auto* b = engine::GameObject::Create("Button", Bar().transform)->AddComponent<game::BoosterButton>();
      b->boosterType = t;
      buttons[static_cast<int>(t)] = b;
      Bar().boosterItems.emplace_back(b);
    }
    // The dialog keeps the boosters it was shown for in its shown list, which lets a test check
    // what was offered and how often.
    Bar().buyPropsUI = engine::GameObject::Create("Buy")->AddComponent<game::BuyBoosterDialog>();
  }
};

// Goes through none, hammer, bomb and none again. At most one button is selected at a time, and
// the selected flags must follow the bar's boosterType.
TEST_F(BarTest, TouchArmsATouchAgainDisarmsAnotherRearms) {
  game::BoosterButton* hammer = buttons[1];
  game::BoosterButton* bomb = buttons[2];
  Bar().OnBoosterClick(hammer);
  EXPECT_EQ(Bar().boosterType, BoosterType::SingleDestroy);
  EXPECT_TRUE(hammer->selected);
  Bar().OnBoosterClick(bomb);
  EXPECT_EQ(Bar().boosterType, BoosterType::BombDestroy);
  EXPECT_FALSE(hammer->selected);
  EXPECT_TRUE(bomb->selected);
  Bar().OnBoosterClick(bomb);
  EXPECT_EQ(Bar().boosterType, BoosterType::None);
  EXPECT_FALSE(bomb->selected);
}

TEST_F(BarTest, EmptyBoosterOpensTheBuyDialogAndArmsNothing) {
  // Has to come after SetUp, whose Start fills this stock to five.
  Record().SetSameBoosterCount(0);
  Bar().OnBoosterClick(buttons[1]);
  Bar().OnBoosterClick(buttons[3]);
  EXPECT_EQ(Bar().boosterType, BoosterType::SingleDestroy) << "the armed one stays";
  // Comparing the whole list also proves that the stocked hammer, touched first, opened no dialog.
  EXPECT_EQ(Bar().buyPropsUI->shown, std::vector<BoosterType>{BoosterType::SameDestroy});
}

TEST_F(BarTest, TutorialLessonStepsOnAtTheFirstTouch) {
  int steps = 0;
  Bar().inHelp = true;
  Bar().nextHelpStep = [&] { ++steps; };
  Bar().OnBoosterClick(buttons[2]);
  Bar().OnBoosterClick(buttons[1]);
  // Two touches, one step: the second touch no longer advances the lesson but still changes the
  // armed booster from bomb to hammer.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Bar().boosterType, BoosterType::SingleDestroy);
}

// ---- the magic meter

TEST_F(BoosterTest, FullMeterTurnsAPlainPieceIntoARainbow) {
  // The level start clears the five: it leaves a rainbow, and its 25 points fill the meter.
  Start(Level().Spawners({}).MagicNeed(25).Board({"# 2 3 4 5", "1 1 1 1 1", "3 4 5 6 2", "4 5 6 2 3"}));
  ASSERT_TRUE(h.Settle(10));
  EXPECT_EQ(B().ChargePoint(), 0);
  // One rainbow left by the group of five and one from the meter, whose 25 points were all spent
  // on it.
  EXPECT_EQ(Count(game::ItemType::CookieRainbow), 2);
  EXPECT_FALSE(B().inMagicCharging);
}

TEST_F(BoosterTest, MeterKeepsTheSurplusAndAFillDuringAFlightWaits) {
  Start(Level().Spawners({}).Board({"# 2 3", "4 5 6"}));
  B().AddChargePoint(190);
  // Set by hand to hold the meter in the state of a reward in flight, so the next addition can
  // pass the limit without paying out.
  B().inMagicCharging = true;  // a reward on its way
  B().AddChargePoint(16);
  EXPECT_EQ(B().ChargePoint(), 206);
  B().inMagicCharging = false;
  B().AddChargePoint(1);
  // 190 + 16 + 1 makes 207; the reward takes 200 and the surplus of 7 stays.
  EXPECT_EQ(B().ChargePoint(), 7);
  EXPECT_TRUE(B().inMagicCharging) << "the next addition sends the reward";
}

TEST_F(BoosterTest, ChargeFlightLandsAfterASecondAndNoneStartsOnceTheLevelIsOver) {
  Start(Level().Spawners({}).Board({"# 2 3", "4 5 6"}));
  // With a position given, the points travel first and count only on landing. The two waits
  // bracket that moment: nothing at 0.9 seconds, all 16 by 1.1.
  B().AddChargePoint(16, {0, 0, 0});
  h.Wait(0.9f);
  EXPECT_EQ(B().ChargePoint(), 0);
  h.Wait(0.2f);
  EXPECT_EQ(B().ChargePoint(), 16);
  EXPECT_TRUE(Bottom().effectChargeHit->isPlaying()) << "the meter flashes as the charge lands";
  B().state = GameState::GameWin;
  B().AddChargePoint(16, {0, 0, 0});
  // Well beyond the one-second flight, so an unchanged 16 means the second charge was dropped and
  // not merely late.
  h.Wait(2);
  EXPECT_EQ(B().ChargePoint(), 16);
}

// The board holds no plain piece for the reward to turn. The charging flag must still drop within
// the call, since while it is set a full meter sends no further reward.
TEST_F(BoosterTest, RewardWithoutAPlainPieceEndsAtOnce) {
  Start(Level().Spawners({}).Board({"# S1 K1", "-2 S1 S1"}));
  B().OnMagicChargeComplete();
  EXPECT_FALSE(B().inMagicCharging);
  EXPECT_EQ(Count(game::ItemType::CookieRainbow), 0);
}

// ---- the gift box

// Two fours that the level start clears: the second special group of the level.
Level TwoFours(int moves) {
  // The ones fill row 1 and the twos row 3, columns 0 to 3; the 6 and the 3 at the row ends keep
  // each group at four.
  return Level().Spawners({}).Moves(moves).Board({"# 2 3 4 5", "1 1 1 1 6", "3 4 5 6 2", "2 2 2 2 3"});
}

TEST_F(BoosterTest, SecondSpecialGroupBringsTheOneGiftBox) {
  Start(TwoFours(20));
  EXPECT_TRUE(B().generatedGiftbox);
  // An assertion that stops the test, as the lines below dereference the box.
  ASSERT_NE(Bottom().giftBox.get(), nullptr);
  EXPECT_TRUE(Bottom().giftBox->canClick);
  // It comes to rest on the bottom bar's gift button.
  ASSERT_TRUE(B().giftboxSpawnPoint);
  h.Wait(2);
  const engine::Vector3 rest = B().giftboxSpawnPoint->transform->position(), at = Bottom().giftBox->transform->position();
  EXPECT_NEAR(at.x, rest.x, 0.01f);
  EXPECT_NEAR(at.y, rest.y, 0.01f);
  EXPECT_TRUE(Bottom().btnGiftbox->interactable()) << "the bar's button opens it";
  const game::GiftBox* box = Bottom().giftBox.get();
  // A third special group brings no second box.
  B().GiftboxCounterDown({0, 0, 0});
  // The same pointer shows the box was not replaced, and the count of one shows no stray second
  // box was made.
  EXPECT_EQ(Bottom().giftBox.get(), box);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<game::GiftBox>(true).size(), 1u);
}

// Tries both sides of the limit: 6 moves left gives one rainbow and no coins, 5 gives 30 coins and
// no rainbow.
TEST_F(BoosterTest, GiftBoxGivesARainbowWithMoreThanFiveMovesElseCoins) {
  for (int moves : {6, 5}) {
    SCOPED_TRACE(moves);
    Start(TwoFours(moves));
    // Both baselines are taken after the level start, so whatever its two groups brought is not
    // counted as the gift.
    const int coins = Record().CoinCount();
    const int rainbows = Count(game::ItemType::CookieRainbow);
    Bottom().OnGiftBox();
    EXPECT_FALSE(Bottom().btnGiftbox->interactable());
    // Called before the first opening has settled. If it counted, the totals below would show two
    // rainbows or 60 coins.
    Bottom().OnGiftBox();  // opened once
    ASSERT_TRUE(h.Settle(10));
    EXPECT_EQ(Count(game::ItemType::CookieRainbow), rainbows + (moves > 5 ? 1 : 0));
    EXPECT_EQ(Record().CoinCount(), coins + (moves > 5 ? 0 : 30));
    EXPECT_EQ(Bottom().textTipCoin->gameObject->activeSelf(), moves <= 5) << "the coin tip says so";
    Clean();
  }
}

TEST_F(BoosterTest, NoGiftBoxOnceTheDaysVideosAreSpent) {
  // Open instead of Start leaves the two groups still to be cleared. The quota must be used up
  // before they go, because the second group is what decides on the box.
  Open(TwoFours(20));
  // Taken by reference so that the change reaches the record itself.
  auto& quotas = *Record().DictVideoDatas();
  quotas[game::VideoADPosition::Gift].playTimesToday = quotas[game::VideoADPosition::Gift].totalTimesOneDay;
  ASSERT_TRUE(h.Settle(10));
  // The flag goes up even though no box appears, so it means the offer was dealt with, not that a
  // box exists.
  EXPECT_TRUE(B().generatedGiftbox) << "the level's offer is gone";
  EXPECT_FALSE(Bottom().giftBox);
  EXPECT_FALSE(Bottom().btnGiftbox->interactable());
}

}  // namespace
}  // namespace playtest
