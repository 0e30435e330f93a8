// The play scene's debug panel, there only with its setting, and the camera's ripple of the
// whole-board wave.
#include "board/PlayFixture.h"
#include "core/GameDataManager.h"
#include "core/WaterWaveEffect.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "ui/UICheat.h"

namespace playtest {
namespace {

TEST_F(PlayTest, TheDebugPanelShowsOnlyWithItsSettingAndItsButtonWinsWithThreeStars) {
  Start("three");
  auto* cheat = engine::GameObject::FindObjectOfType<game::UICheat>(true);
  ASSERT_TRUE(cheat);
  EXPECT_FALSE(cheat->gameObject->activeSelf()) << "off as shipped";
  Clean();
  // The record manager of a developer's scene, with the debug setting on.
  engine::InstantiateNode(engine::Json::parse(R"({"name": "GameDataManager", "components": [
      {"type": "GameDataManager", "useLocalSaveFile": false, "useCheatUI": true}]})"));
  Open("three");
  h.Wait(0.1f);
  ASSERT_TRUE(h.Click("CanvasUI2/UICheat/ButtonPassGame"));
  h.Wait(0.5f);
  EXPECT_EQ(B().state, game::GameState::GameWin);
  EXPECT_EQ(B().star, 3);
}

TEST_F(PlayTest, TheRippleStartsWhereTheWaveDoesAndGrowsWithGameTime) {
  Start("three");
  auto* ripple = game::WaterWaveEffect::OnMainCamera();
  ASSERT_TRUE(ripple);
  EXPECT_FALSE(ripple->enabled()) << "off until a wave goes";
  engine::Camera* cam = engine::Camera::main();
  const engine::Vector3 centre = cam->ScreenToWorldPoint({360, 640, 0});
  ripple->SetEnabled(true);
  ripple->StartWave(centre);
  EXPECT_NEAR(ripple->startPos.x, 0.5f, 1e-3f);
  EXPECT_NEAR(ripple->startPos.y, 0.5f, 1e-3f);
  h.Wait(2);
  ASSERT_TRUE(cam->postEffect) << "the camera draws through the ripple";
  EXPECT_NEAR(cam->postEffect->GetFloat("_curWaveDis"), 0.6f, 0.02f);
  EXPECT_EQ(cam->postEffect->GetFloat("_waveWidth"), 0.3f);
  ripple->SetEnabled(false);
  EXPECT_FALSE(cam->postEffect);
  // The whole-board wave switches it on from the piece it starts at.
  B().DestroyAllItems(PieceAt(2, 2));
  h.Wait(0.3f);
  EXPECT_TRUE(ripple->enabled());
}

}  // namespace
}  // namespace playtest
