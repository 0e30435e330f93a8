// A later folder registers its real panel under the stand-in's name once; opening levels must
// never bring the stand-in back.
#include "PlayFixture.h"
#include "board/Panels.h"
#include "engine/Scene.h"

namespace {

using playtest::PlayTest;

class RealHelp : public game::UINewbieHelp {};

TEST_F(PlayTest, ARealPanelRegisteredOnceStaysAcrossLevelOpens) {
  engine::ComponentRegistry::Register<RealHelp>("UINewbieHelp");
  for (int open = 0; open < 2; ++open) {
    Open("four");
    ASSERT_TRUE(h.board()->newbieHelpUI) << open;
    EXPECT_TRUE(dynamic_cast<RealHelp*>(h.board()->newbieHelpUI.get())) << "open " << open << " made the stand-in again";
    Clean();
  }
  engine::ComponentRegistry::Register<game::UINewbieHelp>("UINewbieHelp");
}

}  // namespace
