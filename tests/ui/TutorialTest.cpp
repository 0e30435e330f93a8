// The tutorial over the board: the swap lesson lifts its cells above the dim layer and moves
// the hand between them until the swap is made; the booster lesson lifts its booster button,
// then the one cell to use it on; what was lifted goes back as it was; and a level that is not
// the newest shows no lesson.
#include <functional>

#include "board/PlayFixture.h"
#include "core/GameDataManager.h"
#include "engine/SpriteRenderer.h"
#include "level/Node.h"
#include "level/Tile.h"
#include "ui/UINewbieHelp.h"

namespace playtest {
namespace {

using game::SwapDir;

// (2,2) down onto (3,2) lines up three: the lesson's swap. Rows from the bottom in the file.
const char* kSwapLesson =
    "[help]\r\n[help_png_begin]swap.png[help_png_begin]\r\n"
    "[help_screen]\r\n00000\r\n00000\r\n00100\r\n00100\r\n00000\r\n[help_screen]\r\n"
    "[help_points]2,2 1,2[help_points]\r\n[help]\r\n";

class Tutorial : public PlayTest {
 protected:
  game::UINewbieHelp* help = nullptr;

  // Level `n` with the help section, as the player's newest level; `before` runs before the
  // lesson comes up (2.6 s after the first frame).
  void OpenLesson(const std::string& helpSection, int n = 7, int progress = 7, const std::function<void()>& before = nullptr) {
    game::PlayOptions o;
    o.level = n;
    o.seed = 5;
    o.levelProgress = progress;
    o.levelText = LevelText("three") + helpSection;
    ASSERT_TRUE(h.Open(o)) << h.error();
    help = engine::GameObject::FindObjectOfType<game::UINewbieHelp>(true);
    ASSERT_TRUE(help);
    if (before) before();
    h.Wait(3.2f);
  }
  engine::SpriteRenderer* PieceSprite(int row, int col) {
    game::Item* p = PieceAt(row, col);
    return p ? p->gameObject->GetComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
  }
  engine::SpriteRenderer* TileSprite(int row, int col) {
    game::Node* n = B().GetNode(row, col);
    return n && n->tile ? n->tile->gameObject->GetComponent<engine::SpriteRenderer>() : nullptr;
  }
  float DimAlpha() { return help->GetComponent<engine::Image>()->alpha(); }
};

TEST_F(Tutorial, TheSwapLessonLiftsItsCellsAndClosesWithItsSwapPuttingEverythingBack) {
  OpenLesson(kSwapLesson);
  ASSERT_TRUE(B().inNewbieHelp);
  EXPECT_TRUE(help->gameObject->activeSelf());
  EXPECT_NEAR(DimAlpha(), game::UINewbieHelp::kDimAlpha, 1e-3f);
  ASSERT_EQ(help->hightlightGoList.size(), 2u) << "the two lit cells";
  const int pieceOrder = PieceSprite(2, 2)->sortingOrder, plainOrder = PieceSprite(0, 0)->sortingOrder;
  EXPECT_EQ(pieceOrder, plainOrder + game::UINewbieHelp::kLift);
  EXPECT_EQ(TileSprite(2, 2)->sortingOrder, TileSprite(0, 0)->sortingOrder) << "a lit cell's tile stays under the dim";
  EXPECT_EQ(help->gameObject->GetComponent<engine::Canvas>()->sortingOrder, 30);
  ASSERT_TRUE(help->helpImage) << "the picture of the lesson";
  EXPECT_NEAR(help->helpImage->transform->position().y, B().GetNode(2, 2)->WorldPosition().y + 5, 1e-3f);
  // The hand goes from the second point to the first, again and again.
  const float handY = help->helpHand->transform->position().y;
  EXPECT_GE(handY, B().GetNode(3, 2)->WorldPosition().y - 1e-3f);
  EXPECT_LE(handY, B().GetNode(2, 2)->WorldPosition().y + 1e-3f);

  h.Swap(2, 2, SwapDir::Down);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_FALSE(B().inNewbieHelp);
  h.Wait(0.7f);
  EXPECT_FALSE(help->gameObject->activeSelf());
  EXPECT_FALSE(help->helpImage);
  EXPECT_TRUE(help->hightlightGoList.empty());
  for (int r = 0; r < B().Row(); ++r)
    for (int c = 0; c < B().Column(); ++c)
      if (engine::SpriteRenderer* s = PieceSprite(r, c)) {
        EXPECT_LT(s->sortingOrder, game::UINewbieHelp::kLift) << "every piece is back under the dim's order, wherever it went";
      }
}

const char* kHammerLesson =
    "[help]\r\n[help_png_begin]hammer.png[help_png_begin]\r\n[helping_magic_gaming]hammer[helping_magic_gaming]\r\n"
    "[helping_magic_gaming_points]3,2[helping_magic_gaming_points]\r\n[help]\r\n";

TEST_F(Tutorial, TheBoosterLessonGivesABoosterToLearnWithAndLiftsItsButton) {
  for (int stock : {0, 2}) {
    SCOPED_TRACE(stock);
    OpenLesson(kHammerLesson, 7, 7, [stock] { game::GameDataManager::Instance()->SetSingleBoosterCount(stock); });
    EXPECT_EQ(game::GameDataManager::Instance()->SingleBoosterCount(), std::max(stock, 1)) << "one hammer only when there is none";
    engine::GameObject* button = engine::EventSystem::FindByPath("CanvasUI2/Booster/BoosterSingle");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetComponent<engine::Canvas>()->sortingOrder, game::UINewbieHelp::kButtonOrder);
    Clean();
  }
}

TEST_F(Tutorial, TheBoosterLessonArmsItsBoosterAndUsesItOnceOnItsCell) {
  OpenLesson(kHammerLesson);
  auto* record = game::GameDataManager::Instance();
  const int hammers = record->SingleBoosterCount();
  ASSERT_TRUE(h.Click("CanvasUI2/Booster/BoosterSingle/Content/ButtonBooster")) << "the lifted button takes the touch";
  EXPECT_TRUE(help->clickedMagic);
  ASSERT_EQ(help->hightlightGoList.size(), 1u);
  EXPECT_EQ(help->hightlightGoList[0].get(), B().GetNode(1, 2)->gameObject) << "the cell 3,2 of the file: row 1 from the top";
  engine::GameObject* button = engine::EventSystem::FindByPath("CanvasUI2/Booster/BoosterSingle");
  EXPECT_NE(button->GetComponent<engine::Canvas>()->sortingOrder, game::UINewbieHelp::kButtonOrder) << "the button goes back";
  h.Tap(1, 2);
  ASSERT_TRUE(h.Settle(20));
  EXPECT_FALSE(B().inNewbieHelp);
  EXPECT_EQ(record->SingleBoosterCount(), hammers - 1) << "one hammer used, once";
}

TEST_F(Tutorial, AnOlderTutorialLevelShowsNoLessonAndOddHelpDataDoesNoHarm) {
  OpenLesson(kSwapLesson, 7, 9);
  EXPECT_FALSE(B().inNewbieHelp);
  EXPECT_FALSE(help->gameObject->activeSelf());
  Clean();
  // No picture, a picture name without a dot, one help point, an unknown booster.
  for (const char* odd : {"[help]\r\n[help_points]2,2[help_points]\r\n[help]\r\n",
                          "[help]\r\n[help_png_begin]swap[help_png_begin]\r\n[help]\r\n",
                          "[help]\r\n[helping_magic_gaming]wand[helping_magic_gaming]\r\n[helping_magic_gaming_points]1,1[helping_magic_gaming_points]\r\n[help]\r\n"}) {
    SCOPED_TRACE(odd);
    OpenLesson(odd);
    EXPECT_TRUE(B().inNewbieHelp);
    EXPECT_TRUE(help->gameObject->activeSelf());
    Clean();
  }
}

}  // namespace
}  // namespace playtest
