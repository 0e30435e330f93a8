#pragma once
// The tile under a cell, and its share of the border around the playable area.
#include "engine/GameObject.h"
#include "level/LevelTypes.h"

namespace game {

class Node;

class Tile : public engine::Component {
 public:
  engine::Ref<Node> node;
  TileType type = TileType::None;
  bool IsSpawner = false;
  float boardPosition = 0.7f;
  float lineBarOffset = 0.32f;
  float lineBarPosition = 0.675f;
  float outBarPosition = 0.36f;
  float innerPosOffset = 0.3f;
  float innerPosition = 0.95f;

  // Draws the tile's half-bars of the border: top, left, bottom, right.
  void SetBoard();
};

}  // namespace game
