// The in-level bars and panels on their own rules: where the goal counters sit, when the banner
// goes, which words bring the score effect, how the win panel's coins count up, what the
// reward list says, and the booster buttons' locks.
#include "board/PlayFixture.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "ui/UIBoosterItem.h"
#include "ui/UIBottom.h"
#include "ui/UIManager.h"
#include "ui/UIPopupTarget.h"
#include "ui/UITarget.h"
#include "ui/UITipWord.h"
#include "ui/UIVideoReward.h"
#include "ui/UIWin.h"

namespace playtest {
namespace {

using game::SwapDir;

// The banner test relies on this lookup to reach a panel that is no longer shown, so it has to
// keep finding hidden objects as well as visible ones.
template <class T>
T* Find() {
  return engine::GameObject::FindObjectOfType<T>(true);
}

// ---- the goal bar

struct GoalRowCase {
  int goals;
  // Needs at least as many entries as there are goals, since the test indexes it by counter.
  std::vector<float> at;  // the counters' places from the container's starting origin
};
class GoalRow : public PlayTest, public testing::WithParamInterface<GoalRowCase> {};

TEST_P(GoalRow, CountersSitCentredOnTheBar) {
  const GoalRowCase c = GetParam();
  Level l = Level().Spawners({}).Board({"# 1 2 3 4", "2 3 4 5 6", "3 4 5 6 1"});
  // Each goal takes a colour of its own, 1 up to the number of goals, so the bar has to make one
  // counter per goal.
  for (int k = 0; k < c.goals; ++k) l.ColourGoal(k + 1, 9);
  Open(l);
  auto* bar = Find<game::UITarget>();
  ASSERT_EQ(bar->targetItems.size(), static_cast<size_t>(c.goals));
  engine::Transform* container = bar->itemContainer->transform;
  for (int k = 0; k < c.goals; ++k) {
    // The container's own shift and the counter's place inside it are added, so only the final
    // place counts, not which of the two was moved to centre the row.
    const float x = container->localPosition().x + bar->targetItems[k]->transform->localPosition().x;
    EXPECT_NEAR(x, c.at[k], 1e-4f) << "counter " << k;
  }
}

// Counters stand 64 apart around 0. Four of them span 3 * 64 = 192, so the first sits at -96 and
// the last at 96, while a single one sits at 0.
INSTANTIATE_TEST_SUITE_P(Goals, GoalRow,
                         testing::Values(GoalRowCase{1, {0}}, GoalRowCase{4, {-96, -32, 32, 96}}),
                         [](const testing::TestParamInfo<GoalRowCase>& i) { return std::to_string(i.param.goals); });

TEST_F(PlayTest, AMetGoalShowsItsCheckMarkOnceAndABearGoalItsTallIcon) {
  Open(Level().Spawners({}).CleanJelly().ColourGoal(1, 3).Bears({"0 0 0", "A 0 0", "0 0 0"}).Board({
      "# 4 5",
      "2j 3j 4",
      "4 5 2",
  }));
  auto* bar = Find<game::UITarget>();
  ASSERT_EQ(bar->targetItems.size(), 2u);
  // The cast gives null if the icon has no RectTransform, and the assertion after it stops the
  // test before its size is read.
  auto* icon = dynamic_cast<engine::RectTransform*>(bar->targetItems[1]->transform->Find("Icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->sizeDelta().x, 35);
  EXPECT_EQ(icon->sizeDelta().y, 55);
  engine::GameObject* check = bar->targetItems[0]->transform->Find("Image")->gameObject;
  auto* animator = bar->targetItems[0]->GetComponent<engine::Animator>();
  EXPECT_FALSE(check->activeSelf());
  // The goal is met by writing its amount directly, with no move played, so the bar learns of it
  // only through UpdateTargetAmount. The game's targets, the counters and dictTargetText are all
  // read at the same index here.
  B().GameTargets()[0].amount = 0;
  bar->UpdateTargetAmount();
  EXPECT_TRUE(check->activeSelf());
  EXPECT_FALSE(bar->dictTargetText[0]->gameObject->activeSelf()) << "the number gives way to the mark";
  EXPECT_TRUE(animator->GetBool("OnComplete"));
  // Clearing the flag by hand makes a second completion visible: if the next redraw set it again,
  // the last check would find it true.
  animator->SetBool("OnComplete", false);
  bar->UpdateTargetAmount();
  EXPECT_FALSE(animator->GetBool("OnComplete")) << "a later redraw does not complete it again";
}

// ---- the banner and the words

TEST_F(PlayTest, TheGoalBannerIsGone2_9SecondsAfterItOpens) {
  Open(Level().Spawners({}).ColourGoal(1, 3).Board({"# 1 2 3", "2 3 4 5"}));
  EXPECT_TRUE(h.IsShown("UIPopupTarget"));
  // The two waits bracket the closing time: the banner must still be up after 2.85 s and gone
  // after 2.95 s.
  h.Wait(2.85f);
  EXPECT_TRUE(h.IsShown("UIPopupTarget"));
  h.Wait(0.1f);
  EXPECT_FALSE(h.IsShown("UIPopupTarget"));
  // Hiding the banner does not discard it, so its one goal counter can still be read afterwards.
  EXPECT_EQ(Find<game::UIPopupTarget>()->targetItems.size(), 1u);
}

TEST_F(PlayTest, OnlyTheComboWordsBringTheScoreEffect) {
  Open(Level().Spawners({}).ColourGoal(1, 3).Board({"# 1 2 3", "2 3 4 5"}));
  auto* word = Find<game::UITipWord>();
  // The expected result comes from IsComboWord itself, so the test holds the effect and that
  // function together. Changing which words count as combo words changes both sides.
  for (const char* w : {"word_amaze", "word_shuffing", "word_complete", "word_no_more_move", "word_no_more_time",
                        "word_excited", "word_incredible"}) {
    // Without clearing the log on each pass, the effect of an earlier word would be counted for
    // the next one.
    engine::Log::Clear();
    word->Show(std::string("Textures/word/") + w, 0);
    h.Wait(0.1f);
    EXPECT_EQ(LogHas("SpawnParticle: Effects/Common/effect_score_middle"), game::UITipWord::IsComboWord(std::string("Textures/word/") + w)) << w;
    EXPECT_TRUE(h.IsShown("UITipWord")) << w;
  }
  // The last word was shown 0.1 s before this wait, so it has to be gone 2.3 s after its Show.
  h.Wait(2.2f);
  EXPECT_FALSE(h.IsShown("UITipWord")) << "popped in, held and shrunk away";
}

// ---- the win panel's coins and its way out

TEST_F(PlayTest, TheWinPanelsCoinsCountUpInAtMostFifteenSteps) {
  // The coin is assembled by hand with its number text as a child called TextNumber, so the
  // count-up is tested without opening a level or the win panel.
  engine::GameObject* go = engine::GameObject::Create("FloatCoin");
  engine::GameObject::Create("TextNumber", go->transform)->AddComponent<engine::Text>();
  auto* coin = go->AddComponent<game::FloatCoin>();
  engine::Engine::Step();
  // With no number set yet, the coin stands at 30.
  EXPECT_EQ(coin->GetCurrentNumber(), 30);
  coin->SetNumber(31);
  coin->NumberX2();
  std::vector<int> shown;
  // The limit of 40 samples ends the loop if the count-up never finishes, so a fault shows as a
  // failed check and not as a hang.
  while (coin->counting() && shown.size() < 40) {
    shown.push_back(coin->GetCurrentNumber());
    engine::Engine::Advance(0.1f);
  }
  EXPECT_EQ(coin->GetCurrentNumber(), 62);
  // The samples are 31, 33 and so on up to 61, which makes sixteen. The step after 61 adds only 1,
  // because a full step would pass 62.
  EXPECT_EQ(shown.size(), 16u) << "31 to 62 in steps of 2, the last one cut at 62";
  coin->NumberTo(80);
  // This call arrives while the count to 80 is still running and is dropped, not queued: the coin
  // ends at 80 even after 5 s.
  coin->NumberTo(1000);  // one count-up at a time
  engine::Engine::Advance(5);
  EXPECT_EQ(coin->GetCurrentNumber(), 80);
}

struct RateCase {
  int level;
  bool rated;
  const char* scene;  // after the quit
  bool ratePage;
};
class WinQuit : public PlayTest, public testing::WithParamInterface<RateCase> {};

// The level is won through OneKeyPassGame, with no moves played, and is then left by the win
// panel's quit button. When the rating page comes up the scene stays Play, and otherwise the quit
// leads straight to LevelSelect.
TEST_P(WinQuit, EveryTwentiethLevelGoesThroughTheRatingPageUntilThePlayerHasRated) {
  const RateCase c = GetParam();
  // The rated mark is a stored preference, so it is removed first to keep one case from deciding
  // the next.
  engine::PlayerPrefs::DeleteKey(game::InitScript::FIRST_SHOW_RATE);
  if (c.rated) game::InitScript::SetFirstShowRate();
  game::PlayOptions o;
  o.level = c.level;
  o.levelText = Level().Spawners({}).ColourGoal(1, 3).Board({"# 1 2 3", "2 3 4 5"}).Text();
  ASSERT_TRUE(h.Open(o)) << h.error();
  B().OneKeyPassGame();
  h.Wait(4);
  EXPECT_TRUE(h.Click("CanvasUI2/Panels/UIWin/Content/ButtonQuit"));
  h.Wait(1);
  EXPECT_EQ(game::UIManager::Instance()->GetPanel(game::UIType::RatePage) != nullptr, c.ratePage);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), c.scene);
}

// 40 is a multiple of 20 and brings the page, 41 is not, and 40 with the rating already given
// skips it.
INSTANTIATE_TEST_SUITE_P(Levels, WinQuit,
                         testing::Values(RateCase{40, false, "Play", true}, RateCase{41, false, "LevelSelect", false},
                                         RateCase{40, true, "LevelSelect", false}),
                         [](const testing::TestParamInfo<RateCase>& i) {
                           // Level 40 appears twice, and GoogleTest needs distinct names within a
                           // suite, so the rated state is part of the name.
                           return std::to_string(i.param.level) + (i.param.rated ? "Rated" : "NotRated");
                         });

// ---- the reward list

TEST(RewardList, ListsEachKindOnceInTheOrderGivenWithItsAmount) {
  // For infinite life the amount is a number of hours, with -1 standing for no end. Coins show a
  // plain count after an x.
  EXPECT_EQ(game::UIVideoReward::AmountText(game::VideoRewardType::Coin, 20), "x20");
  EXPECT_EQ(game::UIVideoReward::AmountText(game::VideoRewardType::InfiniteLife, -1), "∞");
  EXPECT_EQ(game::UIVideoReward::AmountText(game::VideoRewardType::InfiniteLife, 24), "24h");
  game::UIVideoReward list;
  // Coin is given twice, and the first amount stays: the later 5 is neither added to the 1000 nor
  // put in its place.
  list.SetItem({{game::VideoRewardType::Coin, 1000}, {game::VideoRewardType::Hammer, 3}, {game::VideoRewardType::Coin, 5}});
  ASSERT_EQ(list.rewardMap.size(), 2u);
  EXPECT_EQ(list.rewardMap[0].first, game::VideoRewardType::Coin);
  EXPECT_EQ(list.rewardMap[0].second, 1000);
  EXPECT_EQ(list.rewardMap[1].first, game::VideoRewardType::Hammer);
}

// ---- the booster buttons

struct LockCase {
  int level;
  bool hammer, bomb, same;  // locked
};
class BoosterLocks : public PlayTest, public testing::WithParamInterface<LockCase> {};

// The lock pictures are checked first, and then the hammer button is pressed to see that the lock
// also governs what the button does.
TEST_P(BoosterLocks, EachBoosterOpensAtItsLevel) {
  const LockCase c = GetParam();
  game::PlayOptions o;
  o.level = c.level;
  o.levelText = Level().Spawners({}).ColourGoal(1, 3).Board({"# 1 2 3", "2 3 4 5"}).Text();
  ASSERT_TRUE(h.Open(o)) << h.error();
  h.Wait(0.1f);
  auto locked = [](const char* name) {
    return engine::EventSystem::FindByPath(std::string("CanvasUI2/Booster/") + name + "/Content/ImageLock")->activeSelf();
  };
  EXPECT_EQ(locked("BoosterSingle"), c.hammer);
  EXPECT_EQ(locked("BoosterBomb"), c.bomb);
  EXPECT_EQ(locked("BoosterSame"), c.same);
  // Below its level the hammer arms nothing.
  B().boosterUI()->boosterType = game::BoosterType::None;
  // The booster type was set to None just before, so a hammer found armed below can only come from
  // this press. The press itself is not asserted, because the armed type is what decides.
  h.Click("CanvasUI2/Booster/BoosterSingle/Content/ButtonBooster");
  // Compares two yes-or-no values: the hammer must be armed exactly when it is not locked, so an
  // open hammer that fails to arm is caught too.
  EXPECT_EQ(B().boosterUI()->boosterType == game::BoosterType::SingleDestroy, !c.hammer);
}

// The hammer changes from locked to open between 6 and 7 and the bomb between 7 and 8. The third
// booster is locked at 8 and open at 16.
INSTANTIATE_TEST_SUITE_P(Levels, BoosterLocks,
                         testing::Values(LockCase{6, true, true, true}, LockCase{7, false, true, true},
                                         LockCase{8, false, false, true}, LockCase{16, false, false, false}),
                         [](const testing::TestParamInfo<LockCase>& i) { return "Level" + std::to_string(i.param.level); });

}  // namespace
}  // namespace playtest

namespace playtest {
namespace {

// The free coin the host app's animation brings: picked up once, 30 coins, then gone.
TEST_F(PlayTest, TheFreeCoinPaysThirtyCoinsWhenItIsPickedUp) {
  Open(Level().Spawners({}).ColourGoal(1, 3).Board({"# 1 2 3", "2 3 4 5"}));
  game::GameDataManager* record = game::GameDataManager::Instance();
  const int coins = record->CoinCount();
  auto t = engine::Resources::Load<engine::Template>("Prefabs/Anim/AnimFreeCoin");
  ASSERT_TRUE(t);
  // The reference reads as false once the object is destroyed, which is how the end of the test
  // sees that the coin is gone.
  engine::Ref<engine::GameObject> coin = engine::Instantiate(t);
  // Nothing is paid by 0.5 s and the 30 coins are in by 0.7 s, so the pick-up falls between those
  // two moments.
  h.Wait(0.5f);
  EXPECT_EQ(record->CoinCount(), coins);
  h.Wait(0.2f);
  EXPECT_EQ(record->CoinCount(), coins + 30) << "its animation's pick-up";
  h.Wait(3);
  EXPECT_EQ(record->CoinCount(), coins + 30) << "once";
  EXPECT_TRUE(coin);
  // This brings the total to 7.2 s. A pick-up between 0.5 and 0.7 s plus 6 s ends at 6.7 s at the
  // latest, while at 3.7 s the object still had to exist.
  h.Wait(3.5f);
  EXPECT_FALSE(coin) << "gone 6 s after the pick-up";
}

}  // namespace
}  // namespace playtest
