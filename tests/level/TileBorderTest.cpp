// The border around the playable area: which half-bars each tile places, and where.
#include <gtest/gtest.h>

#include <sstream>

#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct BorderTest : CellTest {
  // The bars of one tile as "name@x,y" in the order placed.
  std::vector<std::string> Bars(int i, int j) {
    std::vector<std::string> out;
    Tile* t = At(i, j)->tile.get();
    if (!t) return out;
    for (engine::Transform* c : t->transform->children()) {
      std::ostringstream s;
      engine::Vector3 p = c->localPosition();
      s << c->gameObject->name << "@" << p.x << "," << p.y;
      out.push_back(s.str());
    }
    return out;
  }
  void DrawAll() {
    for (Node* n : board->nodes)
      if (n->tile) n->tile->SetBoard();
  }
  using V = std::vector<std::string>;
};

TEST_F(BorderTest, ALoneTileDrawsFourOuterCorners) {
  MakeBoard({"...", "._.", "..."});
  DrawAll();
  EXPECT_EQ(Bars(1, 1), (V{"map_bar_outer_0@-0.36,0.36", "map_bar_outer_1@0.36,0.36", "map_bar_outer_3@-0.36,-0.36",
                           "map_bar_outer_2@0.36,-0.36"}));
  auto* r = At(1, 1)->tile->transform->GetChild(0)->gameObject->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->sprite, nullptr);
  EXPECT_EQ(r->sortingOrder, 0);
}

TEST_F(BorderTest, ARectangleDrawsStraightHalvesBetweenItsCorners) {
  MakeBoard({"___", "___", "___"});
  DrawAll();
  EXPECT_EQ(Bars(0, 0), (V{"map_bar_outer_0@-0.36,0.36", "map_bar_line_1@0.32,0.675", "map_bar_line_0@-0.675,-0.32"}));
  EXPECT_EQ(Bars(0, 1), (V{"map_bar_line_1@-0.32,0.675", "map_bar_line_1@0.32,0.675"}));
  EXPECT_EQ(Bars(1, 0), (V{"map_bar_line_0@-0.675,0.32", "map_bar_line_0@-0.675,-0.32"}));
  EXPECT_TRUE(Bars(1, 1).empty());
  EXPECT_EQ(Bars(2, 2), (V{"map_bar_line_3@-0.32,-0.675", "map_bar_outer_2@0.36,-0.36", "map_bar_line_2@0.675,0.32"}));
}

TEST_F(BorderTest, AnLDrawsTheInnerCornerBesideTheMissingCell) {
  // The top-right cell is missing: its concave corner sits on the tiles left of and below it.
  MakeBoard({"__.", "___"});
  DrawAll();
  EXPECT_EQ(Bars(1, 2), (V{"map_bar_inner_3@-0.3,0.95", "map_bar_outer_1@0.36,0.36", "map_bar_line_3@-0.32,-0.675",
                           "map_bar_outer_2@0.36,-0.36"}));
  EXPECT_EQ(Bars(0, 1), (V{"map_bar_line_1@-0.32,0.675", "map_bar_outer_1@0.36,0.36"}));
  // The other inner corners, on a plus sign's arms.
  engine::Engine::Reset();
  MakeBoard({"._.", "___", "._."});
  DrawAll();
  EXPECT_EQ(Bars(1, 0), (V{"map_bar_outer_0@-0.36,0.36", "map_bar_inner_2@0.3,0.95", "map_bar_outer_3@-0.36,-0.36",
                           "map_bar_inner_1@0.3,-0.95"}));
  EXPECT_EQ(Bars(1, 2)[0], "map_bar_inner_3@-0.3,0.95");
  EXPECT_EQ(Bars(1, 2)[2], "map_bar_inner_0@-0.3,-0.95");
}

TEST_F(BorderTest, TilesWithoutAPlaceForPiecesDrawNothingAndDoNotCountAsArea) {
  MakeBoard({"_p"});
  At(0, 1)->tile->type = TileType::PassThrough;
  DrawAll();
  EXPECT_TRUE(Bars(0, 1).empty());
  // The pass-through neighbour is open country for the border of its neighbour.
  EXPECT_EQ(Bars(0, 0), (V{"map_bar_outer_0@-0.36,0.36", "map_bar_outer_1@0.36,0.36", "map_bar_outer_3@-0.36,-0.36",
                           "map_bar_outer_2@0.36,-0.36"}));
}

}  // namespace
