// The picture language: a level written in it is built as drawn and read back the same way.
#include "tests/board/PlayFixture.h"

namespace playtest {
namespace {

// The picture reads back as drawn except for the G block, whose four bare cells come back as G3.
TEST_F(PlayTest, EveryKindAndLayerOfTheLegendIsBuiltAsDrawn) {
  const Picture board{
      "1 2 3 4 5 6",
      "|1 -2 *3 @ . #",
      "S1 S5 SO D2 M3 K2",
      "H1 H2 N X1 X2 E4",
      "B5 T3:9 F2 Y3 G G",
      "1j 2j2 3l .l2 G G",
      "4o 5o2 6m 1m3 2f .jf",
      "3jlf 1 2 3 4 5",
  };
  Open(Level().Board(board));
  ExpectRows({
      "1 2 3 4 5 6",
      "|1 -2 *3 @ . #",
      "S1 S5 SO D2 M3 K2",
      "H1 H2 N X1 X2 E4",
      "B5 T3:9 F2 Y3 G3 G3",
      "1j 2j2 3l .l2 G3 G3",
      "4o 5o2 6m 1m3 2f .jf",
      "3jlf 1 2 3 4 5",
  });
}

TEST_F(PlayTest, PictureCellsOutsideTheLegendFailTheTest) {
  // The reason given must quote the refused cell as written. T3 fails although T3:9 is in the
  // legend.
  for (const char* bad : {"7", "|7", "Q", "S6", "3x", "#j", "T3", "G2"}) {
    PictureCell c;
    std::string why;
    EXPECT_FALSE(PictureCell::Parse(bad, c, why)) << bad;
    EXPECT_NE(why.find(bad), std::string::npos) << why;
  }
}

TEST_F(PlayTest, LayerMarksMayComeInAnyOrder) {
  // A number belongs to the mark before it and moves with it: 4m2o becomes 4om2.
  EXPECT_EQ(NormalizedPicture({"3lj .fj2 4m2o"}), Picture{"3jl .j2f 4om2"});
}

TEST_F(PlayTest, NoSpawnersLeavesClearedCellsEmpty) {
  Start(Level().Spawners({}).Board({
      "# 4 5 6",
      "4 5 6 4",
      "1 1 2 6",
      "5 6 1 5",
  }));
  // The swap lifts the 1 into row 2, where three of them clear; the pieces above drop by one, and
  // the cells they leave stay empty.
  h.Swap(3, 2, game::SwapDir::Up);
  ASSERT_TRUE(h.Settle(20));
  ExpectRows({
      "# . . 6",
      ". 4 5 4",
      "4 5 6 6",
      "5 6 2 5",
  });
}

TEST_F(PlayTest, TheHiddenLayerComesFromTheLevelWrittenInTheTest) {
  Start(Level().Spawners({}).Hidden({". @", ". ."}).Board({
      "# S1",
      "1 2",
  }));
  game::Item* stone = game::ToItem(B().GetNode(0, 1)->item.get());
  ASSERT_NE(stone, nullptr);
  // One hit removes this stone, and the piece drawn at the same cell in Hidden takes its place.
  stone->Destroy(false, true);
  ASSERT_TRUE(h.Settle(5));
  ExpectRows({"# @", "1 2"});
}

}  // namespace
}  // namespace playtest
