// The 2D point query: shapes placed by their transform chain, and the topmost of several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Render.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {
struct PickingTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    // A board turned a quarter and doubled; its piece sits one local unit right of it.
    GameObject* board = GameObject::Create("board");
    board->transform->SetLocalPosition({10, 0, 0});
    board->transform->SetLocalScale({2, 2, 1});
    board->transform->SetLocalEulerAngles({0, 0, 90});
    Box("piece", {1, 0}, {1, 0.5f}, board->transform);  // world centre (10, 2), 1 wide, 2 high

    GameObject* ball = GameObject::Create("ball");
    ball->transform->SetLocalPosition({0, -10, 0});
    ball->transform->SetLocalScale({1, 3, 1});
    ball->AddComponent<CircleCollider2D>();  // radius 0.5 grows to 1.5 and stays round

    // A stack at (-10, 0).
    Box("top", {-10, 0}, {2, 2})->gameObject->AddComponent<SpriteRenderer>()->sortingOrder = 9;
    Box("under", {-10, 0}, {4, 4})->gameObject->AddComponent<SpriteRenderer>()->sortingOrder = 5;
    Box("twin", {-10, 0}, {4, 4})->gameObject->AddComponent<SpriteRenderer>()->sortingOrder = 5;
    Box("bare", {-10, 0}, {6, 6});
    auto* ui = Box("ui", {-10, 1.5f}, {1, 1})->gameObject->AddComponent<SpriteRenderer>();
    ui->sortingLayerName = "UI";
    ui->sortingOrder = -100;
    // A skeletal look: the renderer is on a child.
    GameObject* symbol = Box("symbol", {-10, -1.5f}, {1, 1})->gameObject;
    GameObject::Create("spine", symbol->transform)->AddComponent<SkinnedSpriteRenderer>()->sortingOrder = 20;

    Box("off", {20, 20}, {1, 1})->SetEnabled(false);
    Box("hidden", {20, 20}, {1, 1})->gameObject->SetActive(false);
    Box("flat", {30, 0}, {1, 1})->transform->SetLocalScale({0, 1, 1});
  }
  void TearDown() override { Engine::Reset(); }

  static BoxCollider2D* Box(const char* name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform->SetLocalPosition({at.x, at.y, 0});
    auto* b = go->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  static std::string NameAt(Vector2 p) {
    Collider2D* c = Physics2D::OverlapPoint(p);
    return c ? c->gameObject->name : "";
  }
  static std::vector<std::string> AllAt(Vector2 p) {
    std::vector<std::string> out;
    for (Collider2D* c : Physics2D::OverlapPointAll(p)) out.push_back(c->gameObject->name);
    return out;
  }
};

TEST_F(PickingTest, PointFindsTheShapeThroughScaleRotationAndParent) {
  const struct {
    Vector2 point;
    const char* expected;
  } cases[] = {
      {{10, 2}, "piece"},       {{10.45f, 2.95f}, "piece"}, {{9.55f, 1.05f}, "piece"},
      {{10.6f, 2}, ""},         {{10, 3.1f}, ""},           {{12, 0}, ""},  // unturned, it would be here
      {{0, -8.6f}, "ball"},     {{1.4f, -10}, "ball"},      {{1.6f, -10}, ""},
      {{-10, 0}, "top"},        {{-10, 1.5f}, "ui"},        {{-8.5f, 0}, "twin"},
      {{-7.5f, 0}, "bare"},     {{-6.9f, 0}, ""},           {{-10, -1.5f}, "symbol"},
      {{20, 20}, ""},           {{30, 0}, ""},              {{0, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    EXPECT_EQ(NameAt(c.point), c.expected);
  }
}

TEST_F(PickingTest, OverlapsAreListedTopmostFirst) {
  // Layer before order, order before creation, and colliders without a renderer last.
  EXPECT_EQ(AllAt({-10, 0.5f}), (std::vector<std::string>{"top", "twin", "under", "bare"}));
  EXPECT_EQ(AllAt({-10, 1.5f}), (std::vector<std::string>{"ui", "twin", "under", "bare"}));
  EXPECT_EQ(AllAt({-10, -1.5f}), (std::vector<std::string>{"symbol", "twin", "under", "bare"}));
  EXPECT_TRUE(AllAt({0, 0}).empty());
}
}  // namespace
