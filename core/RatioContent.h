#pragma once
#include "core/ItemType.h"

namespace game {

// A refill weight of one piece kind. Nothing in the game creates one yet.
struct RatioContent {
  ItemType itemType = ItemType::None;
  int ratio = 0;
  int color = 0;
  int layer = 0;

  RatioContent() = default;
  RatioContent(ItemType itemType, int ratio, int color, int layer)
      : itemType(itemType), ratio(ratio), color(color), layer(layer) {}

  void Reset() { ratio = 0; }
};

}  // namespace game
