// A type registered under a scene's component name stays registered: opening a level never
// registers the game's own type over it again.
#include "PlayFixture.h"
#include "ui/UINewbieHelp.h"
#include "engine/Scene.h"

namespace {

using playtest::PlayTest;

class RealHelp : public game::UINewbieHelp {};

TEST_F(PlayTest, ARealPanelRegisteredOnceStaysAcrossLevelOpens) {
  engine::ComponentRegistry::Register<RealHelp>("UINewbieHelp");
  for (int open = 0; open < 2; ++open) {
    Open("four");
    ASSERT_TRUE(h.board()->newbieHelpUI) << open;
    EXPECT_TRUE(dynamic_cast<RealHelp*>(h.board()->newbieHelpUI.get())) << "open " << open << " registered the game's own type again";
    Clean();
  }
  engine::ComponentRegistry::Register<game::UINewbieHelp>("UINewbieHelp");
}

}  // namespace
