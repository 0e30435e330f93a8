#pragma once
// The tile under a cell, and its share of the border around the playable area.
#include "engine/GameObject.h"
#include "engine/Math.h"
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

  static constexpr const char* mapBarOut0 = "map_bar_outer_0";
  static constexpr const char* mapBarOut1 = "map_bar_outer_1";
  static constexpr const char* mapBarOut2 = "map_bar_outer_2";
  static constexpr const char* mapBarOut3 = "map_bar_outer_3";
  static constexpr const char* mapBarLine0 = "map_bar_line_0";
  static constexpr const char* mapBarLine1 = "map_bar_line_1";
  static constexpr const char* mapBarLine2 = "map_bar_line_2";
  static constexpr const char* mapBarLine3 = "map_bar_line_3";
  static constexpr const char* mapBarInner0 = "map_bar_inner_0";
  static constexpr const char* mapBarInner1 = "map_bar_inner_1";
  static constexpr const char* mapBarInner2 = "map_bar_inner_2";
  static constexpr const char* mapBarInner3 = "map_bar_inner_3";

  // Draws the tile's half-bars of the border: top, left, bottom, right.
  void SetBoard();
  // "Prefabs/PlayScene/TileLayer/" + name, as a child of the tile at the offset from its centre.
  void InstantiateBoardBar(const char* name, engine::Vector3 offset);
};

}  // namespace game
