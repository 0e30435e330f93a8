// The shipped templates of cells, tiles and overlays carry what the board and the cell look up.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "core/ResMgr.h"
#include "support/CellFixture.h"

using namespace celltest;

namespace {

struct CellTemplatesTest : CellTest {
  // A template that fails to load is reported with its path and gives null instead of a crash, so
  // callers assert on the result before they use it.
  engine::GameObject* Make(const std::string& path) {
    auto t = game::ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
    EXPECT_TRUE(t) << path;
    return t ? engine::Instantiate(t) : nullptr;
  }
  // False both when the renderer is missing and when it has no sprite, so a template whose picture
  // failed to resolve is caught too.
  static bool HasSprite(engine::GameObject* go) {
    auto* r = go->GetComponent<engine::SpriteRenderer>();
    return r && r->sprite;
  }
};

TEST_F(CellTemplatesTest, CellTileAndMaskTemplates) {
  engine::GameObject* node = Make("Prefabs/PlayScene/Node");
  ASSERT_NE(node, nullptr);
  EXPECT_NE(node->GetComponent<Node>(), nullptr);
  EXPECT_NE(Make("Prefabs/PlayScene/Mask"), nullptr);
  // Only the Tile component is required here; unlike the light and dark tiles, no sprite is asked
  // for.
  engine::GameObject* none = Make("Prefabs/PlayScene/TileLayer/NoneTile");
  ASSERT_NE(none, nullptr);
  EXPECT_NE(none->GetComponent<Tile>(), nullptr);
  for (const char* path : {"Prefabs/PlayScene/TileLayer/LightTile", "Prefabs/PlayScene/TileLayer/DarkTile"}) {
    // Adds the path to any failure inside the loop, which otherwise would not tell the two tiles
    // apart.
    SCOPED_TRACE(path);
    engine::GameObject* go = Make(path);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<Tile>(), nullptr);
    EXPECT_TRUE(HasSprite(go));
    // A tile covers its cell.
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite->sizeInUnits(), (engine::Vector2{2, 2}));
  }
  engine::GameObject* blur = Make("Prefabs/PlayScene/NodeBlurMask");
  ASSERT_NE(blur, nullptr);
  // Renderer and animator sit on the child named "Sprite", not on the root, so renaming that child
  // breaks the lookup.
  engine::Transform* sprite = blur->transform->Find("Sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(HasSprite(sprite->gameObject));
  auto* a = sprite->gameObject->GetComponent<engine::Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->controller(), nullptr);
  // The state is found by name, so the controller must keep one called "Blur".
  EXPECT_NE(a->controller()->Find("Blur"), nullptr);
}

TEST_F(CellTemplatesTest, OverlayTemplatesCarryTheirComponentAndLevel) {
  // Pairs a template with the number its component's type must have. The enum is cast to int, so
  // the check depends on the enum's numeric values: jelly1 must carry 1 and jelly2 must carry 2.
  // Locks and oils follow the same pattern.
  struct Case {
    const char* path;
    int level;
  };
  for (Case c : {Case{"Prefabs/JellyBear/jelly1", 1}, Case{"Prefabs/JellyBear/jelly2", 2}}) {
    engine::GameObject* go = Make(c.path);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Jelly>(), nullptr);
    EXPECT_EQ(static_cast<int>(go->GetComponent<Jelly>()->type), c.level);
    EXPECT_TRUE(HasSprite(go));
  }
  for (Case c : {Case{"Prefabs/Items/lock1", 1}, Case{"Prefabs/Items/lock2", 2}}) {
    engine::GameObject* go = Make(c.path);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Lock>(), nullptr);
    EXPECT_EQ(static_cast<int>(go->GetComponent<Lock>()->type), c.level);
    EXPECT_TRUE(HasSprite(go));
  }
  for (Case c : {Case{"Prefabs/Items/Oil1", 1}, Case{"Prefabs/Items/Oil2", 2}}) {
    engine::GameObject* go = Make(c.path);
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Oil>(), nullptr);
    EXPECT_EQ(static_cast<int>(go->GetComponent<Oil>()->type), c.level);
    EXPECT_TRUE(HasSprite(go));
  }
  // No component is looked up on this one, just its sprite.
  engine::GameObject* cloth = Make("Prefabs/Items/footcloth");
  ASSERT_NE(cloth, nullptr);
  EXPECT_TRUE(HasSprite(cloth));
  // Nothing above asked for a resource that is not there.
  EXPECT_FALSE(engine::Log::Contains("not found"));
}

}  // namespace

namespace {

TEST_F(CellTemplatesTest, MovingOilStaysUprightWhileItsPieceTurns) {
  MakeBoard({"_"});
  StandInItem* p = Put(0, 0, ItemType::Cookie1);
  // As a child of the piece the oil inherits its rotation: with the piece at 30 degrees, the oil
  // needs a local angle of -30 to stand at 0 in the world.
  engine::GameObject* oil = engine::GameObject::Create("moveoil1", p->transform);
  oil->AddComponent<MovableOil>()->layerNumber = 1;
  p->transform->SetLocalEulerAngles({0, 0, 30});
  // The correction happens during an engine step, so the angle is read only after one has run.
  engine::Engine::Step();
  EXPECT_NEAR(oil->transform->eulerAngles().z, 0, 1e-4);
  // A second turn, from 30 to -75, shows that the oil is set upright again on a later step and not
  // just once at the start. The world angle is checked because the local one has to change with
  // the piece.
  p->transform->SetLocalEulerAngles({0, 0, -75});
  engine::Engine::Step();
  EXPECT_NEAR(oil->transform->eulerAngles().z, 0, 1e-4);
}

}  // namespace
