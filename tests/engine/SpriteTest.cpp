// Sprite assets from PNG headers and sidecars, sprite renderers from templates, and the order
// in which the frame draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

using namespace engine;

namespace {
struct SpriteTest : ::testing::Test {
  std::string savedAssets;
  // The asset path is process-wide, so it is kept for TearDown. Unloading after the change keeps
  // sprites loaded from another folder from being handed out under the same names, and the log is
  // cleared last to drop whatever the set-up wrote.
  void SetUp() override {
    Engine::Reset();
    DrawList::SetRecording(true);
    savedAssets = Application::assetPath();
    Application::SetAssetPath(std::string(MATCH3_TEST_DATA) + "/engine/data");
    Resources::UnloadUnusedAssets();
    Log::Clear();
  }
  // The engine is reset first so that its objects let go of their sprites before the unused ones
  // are unloaded. The sorting layers are put back because they are shared by the whole process and
  // one test replaces them.
  void TearDown() override {
    Engine::Reset();
    SortingLayers::Set({"Default", "UI"});
    Application::SetAssetPath(savedAssets);
    Resources::UnloadUnusedAssets();
  }
  // Take also empties the log, so each call returns only the lines written since the one before.
  static std::vector<std::string> LogTexts() {
    std::vector<std::string> out;
    for (auto& l : Log::Take()) out.push_back(l.text);
    return out;
  }
};

// What one sprite should load as. The texture size is that of the PNG, rect is the part cut from
// it in pixels, and pivot is a fraction of that rect, with (0, 1) its top-left corner.
struct SpriteCase {
  const char* path;
  int texW, texH;
  Rect rect;
  Vector2 pivot;
  float ppu;
  const char* textureFile;  // under the data folder
};

TEST_F(SpriteTest, SizeComesFromThePngHeaderAndTheSidecarCutsTheSheet) {
  const SpriteCase cases[] = {
      {"Sprites/tile", 64, 32, {0, 0, 64, 32}, {0.5f, 0.5f}, 100, "Sprites/tile.png"},
      // Own PNG with a sidecar.
      {"Sprites/sheet", 256, 128, {128, 64, 64, 32}, {0, 1}, 32, "Sprites/sheet.png"},
      // A sidecar alone, cutting from another sprite's PNG (the PNG, not that sprite's rect).
      {"Sprites/sheet_cell", 256, 128, {0, 0, 50, 100}, {0.5f, 0}, 100, "Sprites/sheet.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto s = Resources::Load<Sprite>(c.path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->textureWidth, c.texW);
    EXPECT_EQ(s->textureHeight, c.texH);
    EXPECT_EQ(s->rect.x, c.rect.x);
    EXPECT_EQ(s->rect.y, c.rect.y);
    EXPECT_EQ(s->rect.width, c.rect.width);
    EXPECT_EQ(s->rect.height, c.rect.height);
    EXPECT_EQ(s->pivot, c.pivot);
    EXPECT_EQ(s->pixelsPerUnit, c.ppu);
    // Pixels divided by pixels per unit: the sheet's 64 x 32 at 32 gives 2 x 1 units, and the
    // cell's 50 x 100 at 100 gives 0.5 x 1.
    EXPECT_EQ(s->sizeInUnits(), Vector2(c.rect.width / c.ppu, c.rect.height / c.ppu));
    EXPECT_EQ(s->textureFile, Application::assetPath() + "/" + c.textureFile);
    // Eight characters are the length of "Sprites/", so the name is the path without its folder.
    EXPECT_EQ(s->name, std::string(c.path).substr(8));  // the factory reads sprite names
  }
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(SpriteTest, BadFilesGiveNoneOrTheWholeTextureWithALogLine) {
  // A rect outside the texture and a zero scale fall back to the whole texture at 100.
  auto bad = Resources::Load<Sprite>("Sprites/bad_rect");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->rect.width, 256);
  EXPECT_EQ(bad->rect.height, 128);
  EXPECT_EQ(bad->pixelsPerUnit, 100);
  const std::string side = Application::assetPath() + "/Sprites/bad_rect.sprite.json";
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Sprite rect is not inside its texture, using the whole texture: " + side,
                            "Sprite pixelsPerUnit must be above zero, using 100: " + side}));

  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/missing"));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Resource not found: Sprites/missing"}));

  EXPECT_FALSE(Resources::Load<Sprite>("Sprites/broken"));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Not a PNG picture: " + Application::assetPath() +
                                                      "/Sprites/broken.png",
                                                  "Resource not found: Sprites/broken"}));

  // A header cut short is no PNG, however right its first bytes are.
  auto bytes = FileSystem::ReadFile(Application::assetPath() + "/Sprites/tile.png");
  ASSERT_TRUE(bytes);
  int w = 0, h = 0;
  EXPECT_TRUE(Sprite::ReadPngSize(*bytes, w, h));
  // A PNG stores its height in bytes 20 to 23, counted from 0. With 23 bytes the last byte of the
  // height is missing.
  EXPECT_FALSE(Sprite::ReadPngSize(std::string_view(*bytes).substr(0, 23), w, h));
}

TEST_F(SpriteTest, TemplatePropertiesMakeTheRendererAndFitTheBox) {
  Json node = Json::parse(R"({"name": "Piece", "components": [
      {"type": "SpriteRenderer", "sprite": "Sprites/sheet", "color": [1, 0, 0, 0.5],
       "sortingLayer": "UI", "sortingOrder": 7, "flipX": true},
      {"type": "BoxCollider2D"}]})");
  GameObject* go = InstantiateNode(node);
  auto* sr = go->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr);
  // The same shared pointer, not just an equal sprite: loading a path again gives the object
  // already loaded.
  EXPECT_EQ(sr->sprite, Resources::Load<Sprite>("Sprites/sheet"));
  EXPECT_EQ(sr->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(sr->sortingLayerName, "UI");
  EXPECT_EQ(sr->sortingOrder, 7);
  EXPECT_TRUE(sr->flipX);
  EXPECT_FALSE(sr->flipY);
  // The box takes the sprite's size (2 x 1 units) around its top-left pivot.
  auto* box = go->GetComponent<BoxCollider2D>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->size, Vector2(2, 1));
  // The box is centred on the picture, not on the pivot: (0.5 - 0) * 2 = 1 and (0.5 - 1) * 1 =
  // -0.5.
  EXPECT_EQ(box->offset, Vector2(1, -0.5f));

  Template t;
  t.root = std::make_shared<const Json>(node);
  // The sprite can be read from a template's JSON without making an object from it.
  EXPECT_EQ(SpriteRenderer::SpriteOf(t), sr->sprite);
}

TEST_F(SpriteTest, DrawOrderIsSortingLayerThenOrderThenCreation) {
  // The position in this list is the layer's rank, so all of "Board" is drawn after all of
  // "Default", whatever the orders within them.
  SortingLayers::Set({"Default", "Board", "UI"});
  GameObject::Create("Camera")->AddComponent<Camera>();
  auto tile = Resources::Load<Sprite>("Sprites/tile");
  auto make = [&](const char* name, const char* layer, int order) {
    auto* sr = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    sr->sprite = tile;
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
  };
  make("a", "UI", -50);
  make("b", "Default", 5);
  make("c", "Board", -3);
  make("d", "Default", 5);
  make("e", "default", 0);  // names compare without case
  make("f", "Nowhere", 1);  // an unknown layer draws as Default
  // This renderer and the next two must give no command: one is disabled, one is on an inactive
  // object, and one has no sprite.
  make("off", "UI", 0)->SetEnabled(false);
  make("hidden", "UI", 0)->gameObject->SetActive(false);
  make("blank", "UI", 0)->sprite = nullptr;
  Engine::Step();
  std::vector<std::string> order;
  for (auto& c : DrawList::Commands()) order.push_back(c.ownerPath());
  // In Default, e (0) and f (1) come before b and d, which tie at 5 and keep their creation order.
  // Then c follows, and a is last despite its order of -50, because UI is the highest layer.
  EXPECT_EQ(order, (std::vector<std::string>{"e", "f", "b", "d", "c", "a"}));
}

TEST_F(SpriteTest, CommandCarriesWorldPlacementOfTheObject) {
  GameObject::Create("Camera")->AddComponent<Camera>();
  GameObject* board = GameObject::Create("Board");
  board->transform->SetLocalPosition({1, 2, 0});
  board->transform->SetLocalScale({2, 3, 1});
  board->transform->SetLocalEulerAngles({0, 0, 90});
  GameObject* piece = GameObject::Create("Piece", board->transform);
  piece->transform->SetLocalPosition({1, 0, 9});
  piece->transform->SetLocalScale({0.5f, 0.5f, 1});
  auto* sr = piece->AddComponent<SpriteRenderer>();
  sr->sprite = Resources::Load<Sprite>("Sprites/sheet");
  sr->color = {0.2f, 0.4f, 0.6f, 0.8f};
  sr->flipY = true;
  Engine::Step();

  auto cmds = DrawList::CommandsOf("Board/Piece");
  ASSERT_EQ(cmds.size(), 1u);
  const DrawCommand& c = *cmds[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Sprite);
  EXPECT_NEAR(c.position.x, 1, 1e-5);  // (1, 0) scaled to (2, 0), turned a quarter to (0, 2)
  // The turned offset (0, 2) is added to the board's position (1, 2), giving (1, 4).
  EXPECT_NEAR(c.position.y, 4, 1e-5);
  EXPECT_NEAR(c.position.z, 9, 1e-5);
  // Size is the sprite's own size in units, before scaling; the scale travels separately, so a
  // backend has to multiply the two.
  EXPECT_EQ(c.size, Vector2(2, 1));
  EXPECT_EQ(c.pivot, Vector2(0, 1));
  // The scales of parent and child multiplied axis by axis: 2 * 0.5 and 3 * 0.5.
  EXPECT_EQ(c.scale, Vector2(1, 1.5f));
  EXPECT_EQ(c.rotation, 90);
  EXPECT_FALSE(c.flipX);
  EXPECT_TRUE(c.flipY);
  EXPECT_EQ(c.color, sr->color);
  EXPECT_EQ(c.owner, piece);
  EXPECT_TRUE(DrawList::CommandsOf("Board").empty());
}

// A window shows a frame only when it draws something new: a picture that changed, a camera
// that moved, or a fresh picture asked for.
TEST_F(SpriteTest, AFrameThatDrawsWhatTheLastDrewIsNotPresentedAgain) {
  struct Backend : RenderBackend {
    // One character for each frame: P when a picture was presented, a dash when the frame was the
    // same as the last.
    std::string seen;
    void Present(const std::vector<DrawCommand>&) override { seen += 'P'; }
    void Unchanged() override { seen += '-'; }
  } backend;
  SetRenderBackend(&backend);
  Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  auto* sr = GameObject::Create("Piece")->AddComponent<SpriteRenderer>();
  sr->sprite = Resources::Load<Sprite>("Sprites/sheet");
  Engine::RunFrames(2);  // the first frame is always shown
  // Each change below is followed by a step, so its frame gives a P. Where two frames are run, the
  // second has nothing new and gives a dash.
  sr->color.a = 0.5f;
  Engine::RunFrames(2);
  sr->transform->SetPosition({0.25f, 0, 0});
  Engine::Step();
  cam->transform->SetPosition({1, 0, 0});
  Engine::RunFrames(2);
  sr->sprite = Resources::Load<Sprite>("Sprites/tile");
  Engine::Step();
  // Nothing in the scene has changed here. The request alone makes the next frame count as new,
  // and it holds for that one frame.
  backend.Invalidate();
  Engine::RunFrames(2);
  GameObject::Create("Blank")->AddComponent<SpriteRenderer>();  // draws nothing
  Engine::Step();
  // The backend is a local of this test, so the engine has to let go of it before it goes out of
  // scope.
  SetRenderBackend(nullptr);
  // By step: P- first frames, P- colour, P moved, P- camera, P new sprite, P- invalidated, and a
  // dash for the blank renderer, whose arrival leaves the list of commands as it was.
  EXPECT_EQ(backend.seen, "P-P-PP-PP--");
}
}  // namespace

namespace {
TEST_F(SpriteTest, ColourTweensReachTheirEndAndDieWithTheRenderer) {
  auto* fading = GameObject::Create("fading")->AddComponent<SpriteRenderer>();
  auto* tinting = GameObject::Create("tinting")->AddComponent<SpriteRenderer>();
  auto* doomed = GameObject::Create("doomed")->AddComponent<SpriteRenderer>();
  // The callbacks capture these flags by reference, so both must still exist whenever a tween can
  // complete.
  bool faded = false, doomedDone = false;
  DOFade(fading, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { faded = true; });
  DOColor(tinting, Color(0.2f, 0.4f, 0.6f, 0.8f), 0.5f);
  DOFade(doomed, 0, 0.5f).OnComplete([&] { doomedDone = true; });

  Engine::Advance(0.25f);
  // Halfway through a linear fade from 1 to 0 the alpha is near 0.5. The wide bounds leave room
  // for a frame's difference.
  EXPECT_GT(fading->color.a, 0.3f);
  EXPECT_LT(fading->color.a, 0.7f);
  fading->color.r = 0.3f;  // a tint set during the fade stays
  // Destroyed halfway through its fade. The tween must end with the renderer and not write to it
  // again, so its completion callback is not called either.
  Destroy(doomed->gameObject);
  Engine::Advance(0.5f);
  EXPECT_TRUE(faded);
  // The fade writes only the alpha, so the red set on the way is kept, while green and blue stay
  // at 1.
  EXPECT_EQ(fading->color, Color(0.3f, 1, 1, 0));
  EXPECT_EQ(tinting->color, Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_FALSE(doomedDone);
}
}  // namespace

namespace {

// A renderer drawn only inside the masks: once per mask it meets, cut to that mask.
TEST_F(SpriteTest, ARendererInsideMasksShowsOnlyWhereTheyCoverIt) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->isMain = true;
  // The two masks cover x from -2 to 0 and from 0 to 2, both with y from -1 to 1, so they touch at
  // x = 0 without overlapping.
  for (float x : {-1.0f, 1.0f}) {
    GameObject* cell = GameObject::Create("Cell");
    cell->transform->SetPosition({x, 0, 0});
    cell->AddComponent<SpriteMask>()->size = {2, 2};
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->rect = {0, 0, 200, 200};  // 2 x 2 units at 100 pixels a unit
  auto piece = [&](const char* name, Vector3 at, SpriteMaskInteraction m) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->maskInteraction = m;
    return go;
  };
  piece("Between", {0, 0, 0}, SpriteMaskInteraction::VisibleInsideMask);     // half in each cell
  piece("Above", {1, 1.5f, 0}, SpriteMaskInteraction::VisibleInsideMask);    // its lower quarter in
  piece("Outside", {0, 3, 0}, SpriteMaskInteraction::VisibleInsideMask);     // falling in from above
  piece("Unmasked", {0, 3, 0}, SpriteMaskInteraction::None);
  Engine::Step();

  auto between = DrawList::CommandsOf("Between");
  ASSERT_EQ(between.size(), 2u);
  // The piece covers x from -1 to 1. The left mask leaves -1 to 0 and the right one 0 to 1, in the
  // order the masks were made.
  EXPECT_FLOAT_EQ(between[0]->clip.x, -1);
  EXPECT_FLOAT_EQ(between[0]->clip.width, 1);
  EXPECT_FLOAT_EQ(between[1]->clip.x, 0);
  EXPECT_FLOAT_EQ(between[1]->clip.width, 1);
  auto above = DrawList::CommandsOf("Above");
  // This piece covers x from 0 to 2, so it only touches the edge of the left mask. An overlap of
  // no width gives no command, which leaves the one for the right mask.
  ASSERT_EQ(above.size(), 1u);
  EXPECT_TRUE(above[0]->clipped);
  // The piece spans y from 0.5 to 2.5 and the mask ends at 1, so the strip from 0.5 to 1 remains.
  EXPECT_FLOAT_EQ(above[0]->clip.y, 0.5f);
  EXPECT_FLOAT_EQ(above[0]->clip.height, 0.5f);
  // Its lower edge is at y = 2, above both masks, so it gives no command at all instead of one
  // with an empty clip.
  EXPECT_TRUE(DrawList::CommandsOf("Outside").empty());
  auto plain = DrawList::CommandsOf("Unmasked");
  ASSERT_EQ(plain.size(), 1u);
  // It stands in the same place as "Outside" and is drawn whole: masks have no effect on a
  // renderer whose interaction is None.
  EXPECT_FALSE(plain[0]->clipped);
}

}  // namespace
