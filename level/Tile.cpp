/*
 * Draws the border around the playable area, one tile at a time. Each tile looks at its eight
 * neighbours and puts bar pieces only on sides with no light or dark tile, so adjoining tiles
 * together form a closed outline. The choice is made once per call, so the neighbouring cells need
 * their types set beforehand.
 */
#include "level/Tile.h"

#include <string>

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "core/ResMgr.h"
#include "level/Node.h"

namespace game {

namespace {
// A null neighbour counts as empty, so the edge of the board gets the same border as a hole inside
// it.
bool HasTile(const Node* n) { return n && (n->type == TileType::LightTile || n->type == TileType::DarkTile); }
}  // namespace

void Tile::SetBoard() {
  Node* n = node.get();
  if (!n || type == TileType::None || type == TileType::PassThrough) return;
  const bool top = HasTile(n->TopNeighbor()), bottom = HasTile(n->BottomNeighbor());
  const bool left = HasTile(n->leftNeighbor()), right = HasTile(n->RightNeighbor());
  const bool topLeft = HasTile(n->TopLeftNeighbor()), topRight = HasTile(n->TopRightNeighbor());
  const bool bottomLeft = HasTile(n->BottomLeftNeighbor()), bottomRight = HasTile(n->BottomRightNeighbor());

  if (!top) {
    // The diagonal is tested first, because a tile there makes an inner corner whether or not
    // `left` is set. With only `left` set, a straight half goes to (-0.32, 0.675) by default; with
    // neither, an outer corner closes the outline.
    if (topLeft)
      InstantiateBoardBar(mapBarInner3, {-innerPosOffset, innerPosition, 0});
    else if (left)
      InstantiateBoardBar(mapBarLine1, {-lineBarOffset, lineBarPosition, 0});
    else
      InstantiateBoardBar(mapBarOut0, {-outBarPosition, outBarPosition, 0});
    if (topRight)
      InstantiateBoardBar(mapBarInner2, {innerPosOffset, innerPosition, 0});
    else if (right)
      InstantiateBoardBar(mapBarLine1, {lineBarOffset, lineBarPosition, 0});
    else
      InstantiateBoardBar(mapBarOut1, {outBarPosition, outBarPosition, 0});
  }
  // The side edges draw straight halves only; their corners belong to the top and bottom edges.
  if (!left) {
    // With `topLeft` set, that tile's own bottom edge draws the inner corner, as this tile is its
    // bottom right; a straight half here would overlap it.
    if (!topLeft && top) InstantiateBoardBar(mapBarLine0, {-lineBarPosition, lineBarOffset, 0});
    if (!bottomLeft && bottom) InstantiateBoardBar(mapBarLine0, {-lineBarPosition, -lineBarOffset, 0});
  }
  if (!bottom) {
    if (bottomLeft)
      InstantiateBoardBar(mapBarInner0, {-innerPosOffset, -innerPosition, 0});
    else if (left)
      InstantiateBoardBar(mapBarLine3, {-lineBarOffset, -lineBarPosition, 0});
    else
      InstantiateBoardBar(mapBarOut3, {-outBarPosition, -outBarPosition, 0});
    if (bottomRight)
      InstantiateBoardBar(mapBarInner1, {innerPosOffset, -innerPosition, 0});
    else if (right)
      InstantiateBoardBar(mapBarLine3, {lineBarOffset, -lineBarPosition, 0});
    else
      InstantiateBoardBar(mapBarOut2, {outBarPosition, -outBarPosition, 0});
  }
  if (!right) {
    if (!topRight && top) InstantiateBoardBar(mapBarLine2, {lineBarPosition, lineBarOffset, 0});
    if (!bottomRight && bottom) InstantiateBoardBar(mapBarLine2, {lineBarPosition, -lineBarOffset, 0});
  }
}

void Tile::InstantiateBoardBar(const char* name, engine::Vector3 offset) {
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(std::string("Prefabs/PlayScene/TileLayer/") + name);
  if (!t) return;
  engine::GameObject* go = engine::Instantiate(t, transform);
  go->name = name;
  // Placed in the tile's own space: the same as a world offset on an unscaled board, and the
  // border stays on the tiles when the board is scaled to the screen.
  go->transform->SetLocalPosition(offset);
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
    r->sortingLayerName = "Default";
    r->sortingOrder = 0;
  }
}

}  // namespace game
