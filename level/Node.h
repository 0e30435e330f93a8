#pragma once
// One cell of the playing grid: its place, tile, overlays and piece; neighbour and storage
// queries, hits on its layers, piece creation, per-cell match finding and refill routing.
#include <vector>

#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "level/ItemBase.h"
#include "level/LevelTypes.h"

namespace game {

class BoardBase;
class Tile;
class Jelly;
class Footcloth;
class Oil;
class Lock;

class Node : public engine::Component {
 public:
  BoardBase* board = nullptr;  // set by the board that creates the cell; lives as long as it
  engine::Ref<Tile> tile;
  TileType type = TileType::None;
  int i = 0;  // row, from the top
  int j = 0;  // column, from the left
  engine::Ref<Jelly> jelly;
  engine::Ref<Footcloth> footcloth;
  engine::Ref<ItemBase> item;  // a piece is held by exactly one cell
  engine::Ref<Oil> oil;
  engine::Ref<Lock> lockScript;
  bool leftBar = false, rightBar = false, topBar = false, bottomBar = false;
  engine::Transform* cacheTransform = nullptr;
  engine::Ref<engine::GameObject> goBlur;

  void Awake() override;

  // ---- place and neighbours
  int OrderOnBoard() const;
  engine::Vector3 WorldPosition() const;
  Node* TopNeighbor() const;
  Node* BottomNeighbor() const;
  Node* leftNeighbor() const;
  Node* RightNeighbor() const;
  Node* TopLeftNeighbor() const;
  Node* TopRightNeighbor() const;
  Node* BottomLeftNeighbor() const;
  Node* BottomRightNeighbor() const;
  bool CanStoreItem() const;

  // ---- hits on the layers
  void JellyExplode();
  void LockExplode();
  void OilExplode();
  void FootclothSpread();
  void Blur();

  // ---- piece creation (the new piece becomes `item`)
  ItemBase* GenerateItem(ItemType kind);
  ItemBase* GenerateItem();  // a random plain piece (or butterfly) for the level's colours
  ItemBase* GenerateItemRandomByList(const std::vector<ItemType>& kinds);
  ItemBase* InstantiateItem(ItemType kind);
  ItemBase* InstantiateItem(ItemType kind, int color, int layers);
  ItemBase* SpawnItemByRatioDict();
  ItemBase* SpawnItemByList(const std::vector<ItemType>& kinds);
  ItemBase* SpawnItem();

  // ---- match finding. Every search returns a new list; an empty list stands for "nothing".
  // Runs start with this cell's piece, then the pieces towards the left (or up), nearest
  // first, then those towards the right (or down).
  using ItemList = std::vector<ItemBase*>;
  ItemList FindMatches(FindDirection direction, int n);
  ItemList FindMatchesRow(bool flag = false);
  ItemList FindMatchesColumn();
  ItemList FindMatchesLeft();
  ItemList FindMatchesRight();
  ItemList FindMatchesUp();
  ItemList FindMatchesDown();
  ItemList FindMatchesRowNormal();
  ItemList FindMatchesColumnNormal();
  ItemList FindMatchesLeftNormal();
  ItemList FindMatchesRightNormal();
  ItemList FindMatchesUpNormal();
  ItemList FindMatchesDownNormal();
  ItemList GetMatchesSame();
  ItemList GetMatchesBomb();
  ItemList GetMatchesColRow();
  ItemList GetMatchesNormal();
  bool CanGoToMatching() const;
  bool ColorEquals(const Node* other) const;
  void SetCombineType(engine::Vector3 direction);

  // ---- refill routing
  bool CanFillDown(const Node* source) const;
  bool CanGoThrough() const;
  Node* GetSourceNode();
  std::vector<engine::Vector3> GetMovePath();
  bool CanMove() const;
  void DropDown();
  bool CanGenerateNewItem() const;
  Node* GetSpawnerNode();

 private:
  // Piece creation helpers.
  ItemBase* AdoptPiece(engine::GameObject* go, ItemType kind, int color);
  ItemBase* MakeSpinePiece(ItemType kind, int color);
  ItemBase* ChosenCookie();
};

}  // namespace game
