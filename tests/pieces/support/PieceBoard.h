#pragma once
// A small board for the piece tests: real cells built in code from a picture of the grid, and a
// stand-in BoardBase that records what the pieces ask of it. Its frame moves every falling
// piece, bottom row first, as the real board does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "level/Tile.h"
#include "pieces/Item.h"
#include "level/ItemBase.h"

namespace game::test {

class PieceBoard : public BoardBase {
 public:
  int findMatches = 0, afterSwitch = 0, afterDrop = 0, stopHint = 0, nextHint = 0, timebombs = 0, closeHelp = 0,
      targetRedraws = 0;
  std::vector<ItemType> collected;
  std::vector<GameTarget> targets;
  std::vector<ItemType> ratio{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3};
  bool moveFallingPieces = true;
  int score = 0, chargePoint = 0;

  void FindMatches() override { ++findMatches; }
  void FindMatchesAfterSwitch() override { ++afterSwitch; }
  void FindMatchesAfterDrop() override { ++afterDrop; }
  const std::vector<ItemType>& ItemTypeGenerateRatioList() override { return ratio; }
  void AddScore(int a) override { score += a; }
  void AddChargePoint(int a, engine::Vector3) override { chargePoint += a; }
  void CollectJelly(Jelly*) override {}
  void CollectLock(Lock*) override {}
  void CollectOil(Oil*) override {}
  void CollectItem(ItemBase* item) override { collected.push_back(item->type); }
  void UpdateTargetAmount() override { ++targetRedraws; }
  void StopHintAnim() override { ++stopHint; }
  void SetNextHintTime() override { ++nextHint; }
  void UpdateTimebomb() override { ++timebombs; }
  void CloseNewbieHelp() override { ++closeHelp; }
  std::vector<GameTarget>& GameTargets() override { return targets; }

  // The board's own sequences, as the pieces hand them over: "RainbowDestroy 2" (the colour),
  // "RainbowWithBreaker Cookie3RowBreaker 3", "TwoRainbowDestroy", "BigCrossDestroy 1,2",
  // "DestroySameColorList 0".
  std::vector<std::string> sequences;
  std::vector<ItemBase*> sequencePieces;  // the pieces each call named, in order
  void RainbowDestroy(ItemBase* r, int color, ItemBase* swap) override {
    sequences.push_back("RainbowDestroy " + std::to_string(color));
    sequencePieces.insert(sequencePieces.end(), {r, swap});
  }
  void RainbowWithBreaker(ItemBase* r, ItemType to, int color, ItemBase* swap) override {
    sequences.push_back("RainbowWithBreaker " + std::string(ItemTypeName(to)) + " " + std::to_string(color));
    sequencePieces.insert(sequencePieces.end(), {r, swap});
  }
  void TwoRainbowDestroy(ItemBase* a, ItemBase* b) override {
    sequences.push_back("TwoRainbowDestroy");
    sequencePieces.insert(sequencePieces.end(), {a, b});
  }
  void BigCrossDestroy(ItemBase* item) override {
    sequences.push_back("BigCrossDestroy " + std::to_string(item->node->i) + "," + std::to_string(item->node->j));
  }
  void DestroySameColorList(bool footcloth) override { sequences.push_back("DestroySameColorList " + std::to_string(footcloth)); }

  void Update() override {
    if (!moveFallingPieces) return;
    for (int k = static_cast<int>(nodes.size()) - 1; k >= 0; --k)
      if (ItemBase* it = nodes[static_cast<size_t>(k)]->item.get()) ToItem(it)->UpdateDrop(engine::Time::deltaTime);
  }
};

// Grid picture: one row per string, cells separated by spaces, row 0 at the top.
//   .  empty cell        #  no tile         1..6  plain piece of that colour
//   R1 row breaker       C1 column breaker  B1    bomb breaker (colour after the letter)
//   *  rainbow           S1..S5 stone       K     coconut   M  monster   T  move-static stone
//   E1 egg               F  factory
class PieceTest : public ::testing::Test {
 protected:
  PieceBoard* board = nullptr;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::Take();
    engine::Random::InitState(7);
  }
  void TearDown() override {
    SetPointerWorldSource(nullptr);
    engine::Engine::Reset();
    LevelLoader::Instance().ClearDatas();
  }

  static ItemType KindOf(const std::string& tok) {
    auto col = [&](size_t at) { return tok.size() > at ? tok[at] - '0' : 1; };
    switch (tok[0]) {
      case 'R': return RowBreakerOf(col(1));
      case 'C': return ColumnBreakerOf(col(1));
      case 'B': return BombBreakerOf(col(1));
      case 'S': return StoneOf(col(1));
      case 'E': return EggOf(col(1));
      case '*': return ItemType::CookieRainbow;
      case 'K': return ItemType::Coconut1Layer;
      case 'M': return ItemType::Monster;
      case 'T': return ItemType::MoveStaticStone1;
      case 'F': return ItemType::Factory;
      default:
        if (tok[0] >= '1' && tok[0] <= '6') return CookieOf(tok[0] - '0');
        return ItemType::None;
    }
  }

  // Builds the board and lays out its pieces; the pieces see their first frame at the next step.
  void Build(const std::vector<std::string>& picture) {
    std::vector<std::vector<std::string>> cells;
    for (auto& line : picture) {
      std::istringstream in(line);
      std::vector<std::string> row;
      for (std::string tok; in >> tok;) row.push_back(tok);
      cells.push_back(row);
    }
    LevelLoader& level = LevelLoader::Instance();
    level.ClearDatas();
    level.row = static_cast<int>(cells.size());
    level.column = static_cast<int>(cells[0].size());
    level.itemDetailedInfomation.assign(static_cast<size_t>(level.row * level.column), ItemData{});

    engine::GameObject* go = engine::GameObject::Create("Board");
    board = go->AddComponent<PieceBoard>();
    board->moveLeft = 20;
    for (int i = 0; i < level.row; ++i)
      for (int j = 0; j < level.column; ++j) {
        engine::GameObject* cell = engine::GameObject::Create("Node " + std::to_string(i) + " " + std::to_string(j), go->transform);
        cell->transform->SetLocalPosition(board->NodeLocalPosition(i, j));
        Node* n = cell->AddComponent<Node>();
        n->board = board;
        n->i = i;
        n->j = j;
        const std::string& tok = cells[static_cast<size_t>(i)][static_cast<size_t>(j)];
        if (tok != "#") {
          n->tile = cell->AddComponent<Tile>();
          n->type = TileType::LightTile;
        }
        board->nodes.push_back(n);
      }
    for (int i = 0; i < level.row; ++i)
      for (int j = 0; j < level.column; ++j) {
        ItemType k = KindOf(cells[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        if (k != ItemType::None) Cell(i, j)->GenerateItem(k);
      }
  }

  Node* Cell(int i, int j) const { return board->GetNode(i, j); }
  Item* At(int i, int j) const {
    Node* n = Cell(i, j);
    return n ? ToItem(n->item.get()) : nullptr;
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  static void Seconds(float s) { engine::Engine::Advance(s); }
  static int LogCount(const std::string& line) {
    int n = 0;
    for (auto& l : engine::Log::Lines())
      if (l.text.find(line) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace game::test
