// A level file read by the loader and laid out by its cells: the level data and the shipped
// piece templates meet the cell's creation here.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "level/ConfigReader.h"
#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct CellFromLevelTest : CellTest {
  // Registers the text under the path of level 901 and then loads that number, so the loader takes
  // its normal route without a file on disk.
  void Load(const std::string& text) {
    engine::Resources::OverrideText(ConfigReader::LevelPath(901), text);
    ASSERT_TRUE(LevelLoader::Instance().LoadLevel(901));
  }
  // Cells from the level's tiles, pieces from its piece layer.
  void LayOut() {
    auto& level = LevelLoader::Instance();
    std::vector<std::string> rows;
    for (int i = 0; i < level.row; ++i) {
      std::string r;
      for (int j = 0; j < level.column; ++j) {
        // Tiles are stored row by row: with 4 columns, row 1, column 3 is index 1 * 4 + 3 = 7.
        TileType t = level.tileLayerData[static_cast<size_t>(i * level.column + j)];
        // Light and dark tiles both become '_', a cell of the board; any other tile becomes '.', a
        // hole. The level in the test below gives "____" and "___.".
        r += t == TileType::LightTile || t == TileType::DarkTile ? '_' : '.';
      }
      rows.push_back(r);
    }
    auto data = level.itemDetailedInfomation;  // MakeBoard resets it
    MakeBoard(rows);
    // Must be back before the loop below, because the pieces take their timers, colours and layers
    // from it as they are generated.
    level.itemDetailedInfomation = data;
    for (Node* n : board->nodes)
      if (n->CanStoreItem()) n->GenerateItem(level.itemLayerData[static_cast<size_t>(n->OrderOnBoard())]);
  }
};

TEST_F(CellFromLevelTest, TimebombsFactoriesAndFireflyBoxesFromTheirSections) {
  // Each section is read cell by cell in the same order as the tiles. The third character of
  // "zz2zzzzz" belongs to cell (0, 2) and the fourth of "00030000" to cell (0, 3). The '*' entries
  // leave the piece open, to be settled by a section or at random.
  Load(leveltest::MakeLevel(2, 4, {"1,1,1,1,", "1,1,1,0,"}, {"2,*,*,*,", "0,0,0,0,"},
                            "[timer]\n15,7,0,0\n0,0,0,0\n[timer]\n[factory_symbol]\nzz2zzzzz\n[factory_symbol]\n"
                            "[firefly]\n00030000\n[firefly]\n"));
  LayOut();
  ItemBase* plainTimer = At(0, 0)->item.get();
  ASSERT_NE(plainTimer, nullptr);
  EXPECT_EQ(plainTimer->type, ItemType::Timebomb);
  // Piece digits count from 0 and colours from 1, so the level's 2 is colour 3. In the same way
  // the 0s of the bottom row are Cookie1.
  EXPECT_EQ(plainTimer->color, 3);
  EXPECT_EQ(plainTimer->timebombNumber, 15);
  engine::Transform* number = plainTimer->transform->Find("timer_bomb/bomb_timer_frame/num");
  ASSERT_NE(number, nullptr);
  auto* shown = number->gameObject->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->sprite, engine::Resources::Load<engine::Sprite>("Textures/symbol/num15"));
  ItemBase* randomTimer = At(0, 1)->item.get();
  ASSERT_NE(randomTimer, nullptr);
  EXPECT_EQ(randomTimer->timebombNumber, 7);
  // The '*' under the 7-move entry fixes no colour, so only the range 1 to 6 can be checked.
  EXPECT_GE(randomTimer->color, 1);
  EXPECT_LE(randomTimer->color, 6);
  ItemBase* factory = At(0, 2)->item.get();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->type, ItemType::Factory);
  // The factory digit is zero-based too: 2 becomes colour 3, which also appears in the name of the
  // child looked up next.
  EXPECT_EQ(factory->color, 3);
  EXPECT_NE(factory->transform->Find("basket2_3"), nullptr);
  ItemBase* box = At(0, 3)->item.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->type, ItemType::FireflyBox);
  // Unlike the colours, the firefly digit is used as it stands: 3 means three layers.
  EXPECT_EQ(box->layerNumber, 3);
  // The bottom row's plain pieces and the hole.
  EXPECT_EQ(At(1, 0)->item->type, ItemType::Cookie1);
  EXPECT_EQ(At(1, 3)->item, nullptr);
  // Ownership runs from cell to piece, and each piece must point back to the cell that holds it.
  // Empty cells are skipped.
  for (Node* n : board->nodes) {
    if (ItemBase* p = n->item.get()) {
      EXPECT_EQ(p->node, n);
    }
  }
}

}  // namespace
