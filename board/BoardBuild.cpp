// Building the grid from the level data: cells, tiles, border, bars, jelly, footcloth, roads,
// bears, pieces, moving oil, oil, locks and exit markers, in that order; then portals, cakes
// and the collectable goals; last the recolouring of chance pieces out of every line.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "board/Board.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResourceManager.h"
#include "platform/AndroidSDKManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "level/Tile.h"
#include "pieces/Item.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

// Asks Exists first, so a path with no art gives null instead of reaching Load; Make relies on
// that null to fall back to a bare object.
std::shared_ptr<engine::Template> LoadTemplate(const std::string& path) {
  if (!engine::Resources::Exists(typeid(engine::Template), path)) return nullptr;
  return engine::Resources::Load<engine::Template>(path);
}

// An instance of the template under the parent at local zero, or a bare object of that name
// when the art is missing (headless runs need the components, not the pictures).
GameObject* Make(const std::string& path, engine::Transform* parent) {
  GameObject* go = nullptr;
  if (auto t = LoadTemplate(path)) go = engine::Instantiate(t, parent);
  if (!go) {
    // The bare object takes the part after the last slash, so "Prefabs/PlayScene/Node" becomes
    // "Node"; a path without a slash is used whole.
    size_t p = path.rfind('/');
    go = GameObject::Create(p == std::string::npos ? path : path.substr(p + 1), parent);
  }
  // Resets whatever position the template carried, so callers must place the object after Make,
  // not before.
  go->transform->SetLocalPosition({0, 0, 0});
  return go;
}

// Looks on the object, then in its children, and adds a component only when neither has one. A
// prefab that already carries T keeps its own, and the bare object Make builds for missing art
// still gets one.
template <class T>
T* Ensure(GameObject* go) {
  if (T* c = go->GetComponent<T>()) return c;
  if (T* c = go->GetComponentInChildren<T>(true)) return c;
  return go->AddComponent<T>();
}

// Touches only a renderer on the object itself, not on its children, and does nothing when there
// is none. Pass layerDefault as false to keep the sorting layer the art came with.
void SetOrder(GameObject* go, int order, bool layerDefault = true) {
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
    if (layerDefault) r->sortingLayerName = "Default";
    r->sortingOrder = order;
  }
}

bool HasGoal(GameTargetType t) {
  for (const GameTarget& g : *LevelLoader::Instance().gameTargetData)
    if (g.type == t) return true;
  return false;
}

// Why a road cannot go on from `from` to `to`, or null when it can. A road written back to its
// first cell closes there.
const char* RoadBreak(const Node* from, const Node* to) {
  if (!to->CanStoreItem()) return "the cell has no tile";
  if (!from) return nullptr;
  // Row indices grow down the screen, so di is 1 for a step down and -1 for a step up; dj is 1 for
  // a step right.
  const int di = to->i - from->i, dj = to->j - from->j;
  // A sum of 1 means a shared edge. A diagonal step gives 1 + 1 = 2 and the same cell twice gives
  // 0, and both are refused.
  if (std::abs(di) + std::abs(dj) != 1) return "it is not beside the cell before";
  // Only the flags of the cell being left are read. That is enough because MakeBars raises a flag
  // on both sides of each bar.
  if ((di == 1 && from->bottomBar) || (di == -1 && from->topBar) || (dj == 1 && from->rightBar) ||
      (dj == -1 && from->leftBar))
    return "a bar lies between";
  return nullptr;
}

// A null piece cannot take oil, so an empty cell is refused along with the kinds not listed.
bool CanTakeOil(const ItemBase* p) {
  return p && (p->IsTimebomb() || p->IsCookie() || p->IsBombBreaker() || p->IsColOrRowBreaker() || p->IsButterfly() ||
               p->IsCookieRainbow());
}

}  // namespace

// The order matters. Roads read the bar flags and remove jelly, so they follow both; bears collect
// the cells that still have jelly, so they follow roads; oil looks at the piece in the cell, so it
// follows pieces. Moving a step up would make it read cells that are not filled in yet.
void Board::GenerateBoard() {
  MakeCells();
  MakeTiles();
  // A separate pass after MakeTiles, so that every cell already has its type and tile when the
  // first SetBoard runs.
  for (Node* n : nodes)
    if (n->tile) n->tile->SetBoard();
  MakeBars();
  MakeJelly();
  MakeFootcloth();
  MakeRoads();
  MakeBears();
  MakePieces();
  MakeOil();
  MakeLocks();
  MakeExitMarkers();
}

// Fills nodes row by row, so cell (i, j) sits at i * columns + j: with 9 columns, cell (2, 3) is
// nodes[21]. InitCakeData indexes nodes directly by position in the level data and depends on this
// order.
void Board::MakeCells() {
  const int rows = Row(), columns = Column();
  nodes.clear();
  nodes.reserve(static_cast<size_t>(rows * columns));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      GameObject* go = Make("Prefabs/PlayScene/Node", transform);
      go->transform->SetLocalPosition(NodeLocalPosition(i, j));
      go->name = "Node " + std::to_string(NodeOrder(i, j));
      Node* n = Ensure<Node>(go);
      n->board = this;
      n->i = i;
      n->j = j;
      nodes.push_back(n);
      GameObject* blur = Make("Prefabs/PlayScene/NodeBlurMask", go->transform);
      // The child is there only when the prefab was found; the bare replacement has none and is
      // left as it is.
      if (engine::Transform* s = blur->transform->Find("Sprite")) SetOrder(s->gameObject, 2, false);
      n->goBlur = blur;
    }
}

void Board::MakeTiles() {
  const LevelLoader& level = LevelLoader::Instance();
  for (Node* n : nodes) {
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    // A tile layer shorter than the grid leaves the remaining cells as None.
    const TileType kind = idx < level.tileLayerData.size() ? level.tileLayerData[idx] : TileType::None;
    // Every cell gets a Tile, holes included. Kinds other than light and dark share the NoneTile
    // art, while the real kind is still stored on both the node and the tile below.
    const char* path = "Prefabs/PlayScene/TileLayer/NoneTile";
    if (kind == TileType::LightTile) path = "Prefabs/PlayScene/TileLayer/LightTile";
    else if (kind == TileType::DarkTile) path = "Prefabs/PlayScene/TileLayer/DarkTile";
    GameObject* go = Make(path, n->transform);
    Tile* tile = Ensure<Tile>(go);
    n->type = kind;
    n->tile = tile;
    tile->node = n;
    tile->type = kind;
    SetOrder(go, 0);
    const int order = n->OrderOnBoard();
    // The spawner list holds cell order numbers, not row and column pairs.
    if (std::find(level.spawnerTileData.begin(), level.spawnerTileData.end(), order) != level.spawnerTileData.end())
      tile->IsSpawner = true;
  }
}

void Board::MakeBars() {
  const LevelLoader& level = LevelLoader::Instance();
  for (const auto& bar : level.barData) {
    if (bar.size() < 2) continue;
    Node* a = GetNode(bar[0].row, bar[0].column);
    Node* b = GetNode(bar[1].row, bar[1].column);
    // Only neighbours can share an edge: a bar between any other pair would raise flags on
    // cells that have nothing to do with each other.
    const int di = a && b ? std::abs(a->i - b->i) : 0, dj = a && b ? std::abs(a->j - b->j) : 0;
    // A cell outside the grid left both differences at 0, so it fails here as well; a diagonal
    // pair fails with 2.
    if (!a || !b || di + dj != 1) {
      engine::Log::Warning("bar skipped: its cells are not neighbours on the grid");
      continue;
    }
    // Beside a hole the bar is dropped without a warning: no picture and no flags.
    if (!a->CanStoreItem() || !b->CanStoreItem()) continue;
    // Different rows mean one cell is above the other, so the bar lies across the edge between
    // them; otherwise the cells are side by side and it stands upright.
    const bool rows = a->i != b->i;
    GameObject* go = Make(rows ? "Prefabs/PlayScene/map_bar_d1" : "Prefabs/PlayScene/map_bar_d0", transform);
    // The midpoint of the two centres is their shared edge: centres at x 0 and 1 put the bar at
    // 0.5.
    Vector3 mid = (a->transform->localPosition() + b->transform->localPosition()) * 0.5f;
    go->transform->SetLocalPosition({mid.x, mid.y, 0});
    go->transform->SetLocalEulerAngles({0, 0, 0});
    SetOrder(go, 3, false);
    if (rows) {
      // The level may name the two cells in either order, so they are sorted by row here and by
      // column below. Both cells get a flag, so the bar can be seen from either side.
      Node* upper = a->i < b->i ? a : b;
      Node* lower = upper == a ? b : a;
      upper->bottomBar = true;
      lower->topBar = true;
    } else {
      Node* left = a->j < b->j ? a : b;
      Node* right = left == a ? b : a;
      left->rightBar = true;
      right->leftBar = true;
    }
  }
}

void Board::MakeJelly() {
  const LevelLoader& level = LevelLoader::Instance();
  if (level.jellyLayerData.empty()) return;
  for (Node* n : nodes) {
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    if (idx >= level.jellyLayerData.size()) continue;
    // Reads the type MakeTiles stored. Holes and pass-through cells take no jelly even when the
    // layer lists some.
    if (n->type == TileType::None || n->type == TileType::PassThrough) continue;
    const JellyType kind = level.jellyLayerData[idx];
    if (kind == JellyType::None) continue;
    GameObject* go = Make(kind == JellyType::Jelly1 ? "Prefabs/JellyBear/jelly1" : "Prefabs/JellyBear/jelly2", n->transform);
    go->name = "Jelly";
    Jelly* jelly = Ensure<Jelly>(go);
    jelly->type = kind;
    jelly->node = n;
    n->jelly = jelly;
    SetOrder(go, 2);
  }
}

void Board::MakeFootcloth() {
  const LevelLoader& level = LevelLoader::Instance();
  // The cloth is laid only when the level has a goal for it; otherwise the section is ignored even
  // if present.
  if (!HasGoal(GameTargetType::Footcloth) || !level.footclothValue) return;
  const auto& values = *level.footclothValue;
  for (Node* n : nodes) {
    // The footcloth section is not fitted to the grid: a short one leaves the rest bare.
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    if (idx >= values.size() || values[idx] == 0 || !n->CanStoreItem()) continue;
    GameObject* go = Make("Prefabs/Items/footcloth", n->transform);
    SetOrder(go, 1, false);
    n->footcloth = Ensure<Footcloth>(go);
  }
}

// Turns each point list into a chain of neighbouring cells, keeps it in roads, then picks a sprite
// and an angle for each cell from where the cells before and after it lie.
void Board::MakeRoads() {
  const LevelLoader& level = LevelLoader::Instance();
  roads.clear();
  try {
    for (const auto& points : level.roadData) {
      std::vector<Node*> road;
      for (const GridPos& p : points) {
        Node* n = GetNode(p.row, p.column);
        // A point off the grid fails the whole build, while a break found by RoadBreak only cuts
        // this road short and keeps the cells gathered so far.
        if (!n) throw std::runtime_error("road point outside the grid");
        // A road runs from cell to neighbouring cell; it stops before a hole, a jump or a bar.
        if (const char* why = RoadBreak(road.empty() ? nullptr : road.back(), n)) {
          // The number counts the roads kept so far plus one, so after a dropped road it no longer
          // equals the position in the level data.
          engine::Log::Warning("road " + std::to_string(roads.size() + 1) + " stops before " + std::to_string(n->i) +
                               "," + std::to_string(n->j) + ": " + why);
          break;
        }
        road.push_back(n);
      }
      // A single cell has no direction to draw or move along, so such a road is not stored.
      if (road.size() < 2) continue;
      roads.push_back(road);
      const size_t count = road.size();
      for (size_t k = 0; k < count; ++k) {
        Node* cell = road[k];
        // A road cell cannot keep its jelly. The reference is cleared at once so that MakeBears,
        // which runs later, does not count the cell as jelly.
        if (Jelly* j = cell->jelly.get()) engine::Destroy(j->gameObject);
        cell->jelly.reset();
        // Neighbours wrap round the ends: in a road of 4 cells, cell 0 has cell 3 before it and
        // cell 1 after it. A closed ring therefore gets its proper shape at the seam; on an open
        // road the wrapped cell may lie far off, which the last two branches below handle.
        Node* prev = road[k == 0 ? count - 1 : k - 1];
        Node* next = road[k + 1 == count ? 0 : k + 1];
        const char* sprite = nullptr;
        float angle = 0;
        if (cell->j == prev->j && cell->j == next->j) {
          sprite = "Textures/map/map_road_bar";
          angle = next->i < prev->i ? 270.f : 90.f;
        } else if (cell->i == prev->i && cell->i == next->i) {
          sprite = "Textures/map/map_road_bar";
          angle = prev->j < next->j ? 180.f : 0.f;
        } else if (cell->j == prev->j && cell->i == next->i) {
          // The angle depends on which two sides the corner joins: below and right 180, below and
          // left 90, above and right 270, above and left 0. The next branch gives the same four
          // for a road walked the other way, so the two must be changed together.
          sprite = "Textures/map/map_road_angle";
          if (prev->i > cell->i) angle = next->j > cell->j ? 180.f : 90.f;
          else angle = next->j > cell->j ? 270.f : 0.f;
        } else if (cell->i == prev->i && cell->j == next->j) {
          sprite = "Textures/map/map_road_angle";
          if (next->i > cell->i) angle = prev->j > cell->j ? 180.f : 90.f;
          else angle = prev->j > cell->j ? 270.f : 0.f;
        } else if (k == 0) {
          // The first cell of an open road, whose wrapped neighbour is in line with no side, is
          // drawn from the cell after it alone; the last cell below is drawn from the cell before
          // it.
          sprite = "Textures/map/map_road_bar";
          angle = next->j == cell->j ? 90.f : (next->j > cell->j ? 180.f : 0.f);
        } else if (k + 1 == count) {
          sprite = "Textures/map/map_road_bar";
          angle = prev->j == cell->j ? 90.f : (prev->j < cell->j ? 180.f : 0.f);
        }
        if (!sprite) continue;
        GameObject* go = ResourceManager::CreateSprite(sprite, cell->transform, 2);
        go->transform->SetLocalEulerAngles({0, 0, angle});
      }
    }
  } catch (...) {
    // Logged and thrown on. GenerateBoard does not catch it, so none of the steps after the roads
    // run.
    engine::Log::Error("生成道路错误！");
    throw;
  }
}

// Each cell of the bear layer may name a bear by letter, with that cell as its corner. A bear that
// cannot be placed is struck from the level data and from the goal, so the goal never asks for a
// bear that is not on the board.
void Board::MakeBears() {
  LevelLoader& level = LevelLoader::Instance();
  if (level.bearLayerData.empty()) return;
  const float size = nodeSize;
  for (Node* corner : nodes) {
    const size_t idx = static_cast<size_t>(corner->OrderOnBoard());
    if (idx >= level.bearLayerData.size()) continue;
    TargetBearData& bear = level.bearLayerData[idx];
    std::string letter = bear.type;
    std::transform(letter.begin(), letter.end(), letter.begin(), [](unsigned char c) { return std::tolower(c); });
    int rows = 0, columns = 0;
    // Letters a to d lie down, twice as wide as high; h to k stand, twice as high as wide. Any
    // other letter means no bear here and leaves the goal alone.
    if (letter == "a") rows = 1, columns = 2;
    else if (letter == "b") rows = 2, columns = 4;
    else if (letter == "c") rows = 3, columns = 6;
    else if (letter == "d") rows = 4, columns = 8;
    else if (letter == "h") rows = 2, columns = 1;
    else if (letter == "i") rows = 4, columns = 2;
    else if (letter == "j") rows = 6, columns = 3;
    else if (letter == "k") rows = 8, columns = 4;
    else continue;

    // The list lives in the loader's level data, not in the board, so anything left in it is
    // dropped before it is filled.
    bear.nodes.clear();
    bool outside = false;
    // The corner is the block's bottom-left cell: the scan goes up the screen (smaller row
    // indices) and to the right.
    for (int r = 0; r < rows && !outside; ++r)
      for (int c = 0; c < columns; ++c) {
        Node* n = GetNode(corner->i - r, corner->j + c);
        if (!n) {
          outside = true;
          break;
        }
        // Cells with jelly are the ones to be cleared for this bear. A cell that can hold no piece
        // is listed too, only so that the check below finds it and refuses the bear.
        if (n->jelly || !n->CanStoreItem()) bear.nodes.emplace_back(n);
      }
    // A block reaching past the grid is emptied and so refused by the same test as a block with no
    // jelly at all.
    if (outside) bear.nodes.clear();
    const bool blocked = std::any_of(bear.nodes.begin(), bear.nodes.end(),
                                     [](const engine::Ref<Node>& n) { return !n || !n->CanStoreItem(); });
    if (bear.nodes.empty() || blocked) {
      // Written back through the reference into the level data; "0" matches none of the letters
      // above.
      bear.type = "0";
      for (GameTarget& g : *level.gameTargetData)
        if (g.type == GameTargetType::Bear) {
          // Only the first bear goal is lowered, once per refused bear: a goal of 3 with one bear
          // refused becomes 2.
          g.amount -= 1;
          break;
        }
      continue;
    }
    GameObject* go = Make("Prefabs/JellyBear/jellybear", transform);
    if (rows < columns) {
      // The picture stands upright, so a lying bear is turned by 90 degrees and its scales are
      // swapped beforehand: for b, 2 rows by 4 columns, x is scaled by 2 and y by 4, and the turn
      // makes it 4 wide and 2 high.
      go->transform->SetLocalScale({bearScale.x * rows, bearScale.y * columns, 1});
      go->transform->SetLocalEulerAngles({0, 0, 90});
    } else {
      go->transform->SetLocalScale({bearScale.x * columns, bearScale.y * rows, 1});
    }
    const Vector3 p = corner->transform->localPosition();
    // Moves from the corner cell's centre to the block's centre. For b with size 1 that is 4/2 -
    // 1/2 = 1.5 right and 2/2 - 1/2 = 0.5 up.
    go->transform->SetLocalPosition(p + Vector3{0, 0, 9} +
                                    Vector3{columns * size / 2 - size / 2, rows * size / 2 - size / 2, 0});
    // Above the tile at 0 and below the jelly at 2, so the jelly covers the bear.
    SetOrder(go, 1);
    bear.bearObject = go;
  }
}

void Board::MakePieces() {
  const LevelLoader& level = LevelLoader::Instance();
  for (Node* n : nodes) {
    if (!n->CanStoreItem()) continue;
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    const ItemType kind = idx < level.itemLayerData.size() ? level.itemLayerData[idx] : ItemType::None;
    // GenerateItem may give no piece, hence the test.
    if (ItemBase* p = n->GenerateItem(kind)) p->showSpineAnimCreate = false;
    GameObject* mask = Make("Prefabs/PlayScene/Mask", n->transform);
    mask->name = "Mask";
  }
  // A second pass, once the pieces exist, because moving oil belongs to a piece and not to its
  // cell.
  for (Node* n : nodes) {
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    if (idx >= level.itemDetailedInfomation.size()) continue;
    const auto& oil = level.itemDetailedInfomation[idx].movableOil;
    ItemBase* p = n->item.get();
    if (!oil || oil->layerNumber == 0 || !p) continue;
    // The layer number picks the picture, so 2 loads moveoil2. The sprite is a child of the piece
    // and travels with it.
    GameObject* go = ResourceManager::CreateSprite("Textures/symbol/moveoil" + std::to_string(oil->layerNumber), p->transform, 9);
    MovableOil* m = go->AddComponent<MovableOil>();
    m->layerNumber = oil->layerNumber;
    p->movableOil = m;
  }
}

void Board::MakeOil() {
  LevelLoader& level = LevelLoader::Instance();
  // Leaves before the goal is recounted too, so a level without an oil layer keeps its oil goal as
  // written.
  if (level.oilLayerData.empty()) return;
  for (Node* n : nodes) {
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    if (idx >= level.oilLayerData.size() || level.oilLayerData[idx] == OilType::None) continue;
    // Oil listed over an empty cell or an unsuitable piece is skipped, which is why the goal below
    // counts the oil really placed.
    if (n->type == TileType::None || n->type == TileType::PassThrough || !CanTakeOil(n->item.get())) continue;
    const OilType kind = level.oilLayerData[idx];
    GameObject* go = Make(kind == OilType::Oil1 ? "Prefabs/Items/Oil1" : "Prefabs/Items/Oil2", n->transform);
    go->name = "Oil";
    Oil* oil = Ensure<Oil>(go);
    oil->type = kind;
    n->oil = oil;
    SetOrder(go, 10);
  }
  if (level.AutoOilTarget) {
    auto& goals = *level.gameTargetData;
    // Replaces any oil goal from the level data by one for the actual count: 10 listed with 2
    // skipped gives a goal of 8. When none was placed, no oil goal remains.
    goals.erase(std::remove_if(goals.begin(), goals.end(), [](const GameTarget& g) { return g.type == GameTargetType::Oil; }),
                goals.end());
    const int count = static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](Node* n) { return n->oil; }));
    if (count > 0) goals.emplace_back(GameTargetType::Oil, -1, count, "Prefabs/Items/Oil1");
  }
}

void Board::MakeLocks() {
  const LevelLoader& level = LevelLoader::Instance();
  if (level.lockLayerData.empty()) return;
  for (Node* n : nodes) {
    const size_t idx = static_cast<size_t>(n->OrderOnBoard());
    if (idx >= level.lockLayerData.size() || level.lockLayerData[idx] == LockType::None) continue;
    // Unlike oil, a lock does not ask what piece the cell holds, or whether it holds one.
    if (n->type == TileType::None || n->type == TileType::PassThrough) continue;
    const LockType kind = level.lockLayerData[idx];
    GameObject* go = Make(kind == LockType::Lock1 ? "Prefabs/Items/lock1" : "Prefabs/Items/lock2", n->transform);
    go->name = "Lock";
    Lock* lock = Ensure<Lock>(go);
    lock->type = kind;
    n->lockScript = lock;
    // The covers stack as moving oil 9, oil 10, lock 11, so a lock is drawn over any oil in its
    // cell.
    SetOrder(go, 11);
  }
}

void Board::MakeExitMarkers() {
  const LevelLoader& level = LevelLoader::Instance();
  if (!HasGoal(GameTargetType::Cat)) return;
  std::vector<Node*> marked;
  // Without listed exits the whole bottom row serves. The fallback looks only at whether the list
  // is empty, so a list with no usable cell gives no markers.
  if (!level.mapExitData.empty()) {
    for (const GridPos& p : level.mapExitData)
      if (Node* n = GetNode(p.row, p.column)) marked.push_back(n);
  } else {
    marked = GetRowNodes(Row() - 1);
  }
  for (Node* n : marked) {
    if (!n->CanStoreItem()) continue;
    GameObject* go = ResourceManager::CreateSprite("Textures/map/map_exit", n->transform, 5);
    go->transform->SetLocalPosition({0, -0.7f, 0});
    // Bobs between -0.7 and -0.6 without end, in step with the fade below, as both take 0.8
    // seconds each way.
    engine::DOLocalMove(go->transform, {0, -0.6f, 0}, 0.8f).SetEase(engine::Ease::OutSine).SetLoops(-1, engine::LoopType::Yoyo);
    if (auto* r = go->GetComponent<engine::SpriteRenderer>())
      engine::DOFade(r, 0.7f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
    map_exit_symbols.emplace_back(go);
  }
}

// Must follow GenerateBoard, since portals check the tiles, cakes need the pieces, and the goals
// are changed by MakeBears and MakeOil.
void Board::InitProperties() {
  InitFromToData();
  InitCakeData();
  collectableTargets.clear();
  // Keeps pointers into the goal list, so goals must not be added or removed after this.
  for (GameTarget& g : GameTargets())
    if (g.type == GameTargetType::Cat) collectableTargets.push_back(&g);
}

void Board::InitFromToData() {
  const LevelLoader& level = LevelLoader::Instance();
  fromToNodeDict.clear();
  dictMultipleNodeFromTo.clear();
  // The two kinds of portal exclude each other: with one entrance to many exits, the plain pairs
  // further down are not read.
  if (level.fromOneToMulti) {
    multiFromTo = true;
    for (const auto& [from, exits] : level.dictMultipleFromTo) {
      Node* in = GetNode(from.row, from.column);
      if (!in || !in->CanStoreItem()) continue;
      // The entrance effect sits at the cell's lower edge and the exit effect at the upper edge of
      // its own cell.
      ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_chuansongmen", {0, -0.62f, 0}, in->transform, 5);
      std::vector<Node*> outs;
      for (const GridPos& e : exits) {
        Node* out = GetNode(e.row, e.column);
        // A bad exit is dropped alone, whereas a bad entrance above drops all its exits.
        if (!out || !out->CanStoreItem()) continue;
        outs.push_back(out);
        ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_chuansongmen1", {0, 0.62f, 0}, out->transform, 5);
      }
      dictMultipleNodeFromTo.emplace_back(in, outs);
    }
    return;
  }
  for (const auto& [from, to] : level.fromToDict) {
    Node* in = GetNode(from.row, from.column);
    Node* out = GetNode(to.row, to.column);
    // A pair needs both ends; if either is unusable, neither effect is shown and nothing is
    // linked.
    if (!in || !out || !in->CanStoreItem() || !out->CanStoreItem()) continue;
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_chuansongmen", {0, -0.62f, 0}, in->transform, 5);
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_chuansongmen1", {0, 0.62f, 0}, out->transform, 5);
    fromToNodeDict.emplace_back(in, out);
  }
}

void Board::InitCakeData() {
  const LevelLoader& level = LevelLoader::Instance();
  cakeIndexDict.clear();
  // Collects the cells of cake 0, then 1, and so on, and stops at the first index with no cell
  // holding a piece. Cake indices must therefore run from 0 without a gap.
  for (int k = 0;; ++k) {
    std::vector<engine::Ref<Node>> parts;
    bool any = false;
    for (size_t idx = 0; idx < level.itemDetailedInfomation.size(); ++idx) {
      const ItemData& d = level.itemDetailedInfomation[idx];
      if (d.type != ItemType::Cake || d.cakeIndex != k) continue;
      any = true;
      if (idx < nodes.size() && nodes[idx]->item) parts.emplace_back(nodes[idx]);
    }
    if (!any || parts.empty()) break;
    cakeIndexDict[k] = Cake(k, parts);
  }
}

// Breaks up lines of 3 or more on the new board by recolouring chance pieces only; pieces the
// level fixed keep their colour.
void Board::GenerateNoMatches() {
  auto groups = GetMatches(FindDirection::None, 3);
  // The cap is needed because a line made wholly of fixed pieces never goes away and would keep
  // the loop running for good.
  for (int round = 0; round < 100 && !groups.empty(); ++round) {
    for (const auto& group : groups)
      for (Item* p : group)
        if (p && p->IsOriginRandom()) {
          // One new colour per line is tried, on the first chance piece in it, and the rest of the
          // line stays.
          p->GenerateColor();
          break;
        }
    // Searched afresh because a new colour may complete another line, or leave the same one
    // standing.
    groups = GetMatches(FindDirection::None, 3);
  }
}

}  // namespace game
