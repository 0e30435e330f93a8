// A later folder registers its real panel under the stand-in's name once; opening levels must
// never bring the stand-in back.
#include "PlayFixture.h"
#include "board/Panels.h"
#include "engine/Scene.h"

namespace {

using playtest::PlayTest;

class RealTop : public game::UITop {};

TEST_F(PlayTest, ARealPanelRegisteredOnceStaysAcrossLevelOpens) {
  engine::ComponentRegistry::Register<RealTop>("UITop");
  for (int open = 0; open < 2; ++open) {
    Open("four");
    ASSERT_TRUE(h.board()->topUI) << open;
    EXPECT_TRUE(dynamic_cast<RealTop*>(h.board()->topUI.get())) << "open " << open << " made the stand-in again";
    Clean();
  }
  engine::ComponentRegistry::Register<game::UITop>("UITop");
}

}  // namespace
