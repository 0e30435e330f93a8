#pragma once
// The cell layers that lie on or under a piece. They carry data only: the hits on them are
// the cell's and the piece's.
#include <vector>

#include "engine/GameObject.h"
#include "level/LevelTypes.h"

namespace game {

class Node;

// Overlay templates may give the level as {"type": "Jelly", "level": 2}; the board sets it
// from the level data either way.
class Jelly : public engine::Component {
 public:
  JellyType type = JellyType::None;
  engine::Ref<Node> node;
  void Deserialize(const engine::Json& j) override;
};

class Lock : public engine::Component {
 public:
  LockType type = LockType::None;
  void Deserialize(const engine::Json& j) override;
};

class Oil : public engine::Component {
 public:
  OilType type = OilType::None;
  void Deserialize(const engine::Json& j) override;
};

// Marks a cell covered with footcloth.
class Footcloth : public engine::Component {};

// Moving oil rides on its piece and stays upright whatever the piece does.
class MovableOil : public engine::Component {
 public:
  int32_t layerNumber = 0;
  void Update() override { transform->SetEulerAngles({0, 0, 0}); }
};

// One 2x2 cake of a level.
struct Cake {
  int32_t index = 0;
  std::vector<engine::Ref<Node>> cakeParts;
  Cake() = default;
  Cake(int i, std::vector<engine::Ref<Node>> cakes) : index(i), cakeParts(std::move(cakes)) {}
};

// The settings of a punch animation.
struct TweenPunchStruct {
  float duration = 0.35f;
  int32_t vibrato = 10;
  bool snapping = false;
  float randomness = 0;
  float strength = 0;
  TweenPunchStruct() = default;
  TweenPunchStruct(float d, int v) : duration(d), vibrato(v) {}
  TweenPunchStruct(float d, int v, bool s, float r, float st)
      : duration(d), vibrato(v), snapping(s), randomness(r), strength(st) {}
};

// Registers the overlay components for templates ("Jelly", "Lock", "Oil", "Footcloth",
// "MovableOil", "Tile", "Node"). Safe to call more than once.
void RegisterLevelComponents();

}  // namespace game
