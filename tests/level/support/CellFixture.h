#pragma once
// Small boards for the cell's tests: a stand-in board that records what the cells ask of
// it, a stand-in piece implementing the piece's look operations, and literal grids.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "level/BoardBase.h"
#include "level/ItemBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "level/Tile.h"

namespace celltest {

using namespace game;

// What the piece does for the cell: kept to the fields, so the tests see the cell's choices.
class StandInItem : public ItemBase {
 public:
  int spineCalls = 0;
  int generatingCalls = 0;
  std::vector<int> changeSpriteCalls;
  void SetSpineSprite() override { ++spineCalls; }
  void ChangeSprite(int itemColor) override {
    changeSpriteCalls.push_back(itemColor);
    if (IsCookie()) type = CookieOf(itemColor);
  }
  void Generating() override { ++generatingCalls; }
};

class StandInBoard : public BoardBase {
 public:
  int findMatchesCalls = 0;
  std::vector<engine::Ref<Jelly>> jellies;
  std::vector<engine::Ref<Lock>> locks;
  std::vector<engine::Ref<Oil>> oils;
  std::vector<std::pair<int, engine::Vector3>> charges;
  int targetRedraws = 0;
  std::vector<ItemType> ratioList;
  std::vector<GameTarget> targets;
  // Whether each overlay still existed when it was handed over.
  std::vector<bool> collectedAlive;

  void FindMatches() override { ++findMatchesCalls; }
  void FindMatchesAfterSwitch() override {}
  void FindMatchesAfterDrop() override {}
  const std::vector<ItemType>& ItemTypeGenerateRatioList() override { return ratioList; }
  void AddScore(int amount) override { score += amount; }
  int score = 0;
  int timebombUpdates = 0;
  void AddChargePoint(int amount, engine::Vector3 from) override { charges.emplace_back(amount, from); }
  void CollectJelly(Jelly* j) override {
    collectedAlive.push_back(j && j->IsAlive());
    jellies.emplace_back(j);
  }
  void CollectLock(Lock* l) override {
    collectedAlive.push_back(l && l->IsAlive());
    locks.emplace_back(l);
  }
  void CollectOil(Oil* o) override {
    collectedAlive.push_back(o && o->IsAlive());
    oils.emplace_back(o);
  }
  void CollectItem(ItemBase*) override {}
  void UpdateTargetAmount() override { ++targetRedraws; }
  void StopHintAnim() override {}
  void SetNextHintTime() override {}
  void UpdateTimebomb() override { ++timebombUpdates; }
  void CloseNewbieHelp() override {}
  std::vector<GameTarget>& GameTargets() override { return targets; }
};

// A template made of one JSON node, supplied to the store under a path.
inline void OverrideTemplate(const std::string& path, const std::string& json) {
  auto t = std::make_shared<engine::Template>();
  t->root = std::make_shared<const engine::Json>(engine::Json::parse(json));
  engine::Resources::Override(typeid(engine::Template), path, t);
}

class CellTest : public testing::Test {
 public:
  StandInBoard* board = nullptr;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::Clear();
    engine::Random::InitState(77);
    engine::ComponentRegistry::Register<StandInItem>("Item");
    LevelLoader::Instance().ClearDatas();
    LevelLoader::Instance().ColorCount = 6;
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::ClearOverrides();
    LevelLoader::Instance().ClearDatas();
    LevelLoader::Instance().row = LevelLoader::Instance().column = 0;
  }

  // One string per row, one character per cell: '.' a cell without a tile, 'p' a pass-through
  // tile, anything else a light tile. Pieces are put with Put.
  void MakeBoard(const std::vector<std::string>& rows) {
    LevelLoader& level = LevelLoader::Instance();
    level.row = static_cast<int>(rows.size());
    level.column = static_cast<int>(rows[0].size());
    level.itemDetailedInfomation.assign(static_cast<size_t>(level.row * level.column), ItemData{});
    engine::GameObject* go = engine::GameObject::Create("Board");
    board = go->AddComponent<StandInBoard>();
    for (int i = 0; i < level.row; ++i)
      for (int j = 0; j < level.column; ++j) {
        engine::GameObject* cell = engine::GameObject::Create("Node " + std::to_string(i * level.column + j), go->transform);
        Node* n = cell->AddComponent<Node>();
        n->board = board;
        n->i = i;
        n->j = j;
        cell->transform->SetLocalPosition(board->NodeLocalPosition(i, j));
        const char c = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
        if (c != '.') {
          engine::GameObject* t = engine::GameObject::Create("Tile", cell->transform);
          Tile* tile = t->AddComponent<Tile>();
          tile->node = n;
          tile->type = n->type = c == 'p' ? TileType::PassThrough : TileType::LightTile;
          n->tile = tile;
        }
        board->nodes.push_back(n);
      }
  }

  Node* At(int i, int j) { return board->GetNode(i, j); }

  // A piece of that kind and colour on the cell, made directly (not by the cell's creation).
  StandInItem* Put(int i, int j, ItemType kind, int color = -1) {
    Node* n = At(i, j);
    engine::GameObject* go = engine::GameObject::Create("Item", n->transform);
    go->transform->SetLocalPosition({0, 0, 9});
    auto* p = go->AddComponent<StandInItem>();
    p->type = kind;
    p->color = color >= 0 ? color : (IsFruitType(kind) ? ColorOfFruit(kind) : 0);
    p->node = n;
    n->item = p;
    return p;
  }

  // Plain pieces from a grid of digits ('1'..'6'); any other character leaves the cell as it is.
  void PutColors(const std::vector<std::string>& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = 0; j < rows[i].size(); ++j) {
        char c = rows[i][j];
        if (c >= '1' && c <= '6') Put(static_cast<int>(i), static_cast<int>(j), CookieOf(c - '0'));
      }
  }

  // An overlay object of that component on the cell.
  template <class T>
  T* Lay(int i, int j, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, At(i, j)->transform);
    go->AddComponent<engine::SpriteRenderer>();
    return go->AddComponent<T>();
  }
  Jelly* LayJelly(int i, int j, JellyType t) {
    Jelly* jl = Lay<Jelly>(i, j, "Jelly");
    jl->type = t;
    jl->node = At(i, j);
    At(i, j)->jelly = jl;
    return jl;
  }
  Lock* LayLock(int i, int j, LockType t) {
    Lock* l = Lay<Lock>(i, j, "Lock");
    l->type = t;
    At(i, j)->lockScript = l;
    return l;
  }
  Oil* LayOil(int i, int j, OilType t) {
    Oil* o = Lay<Oil>(i, j, "Oil");
    o->type = t;
    At(i, j)->oil = o;
    return o;
  }

  static std::vector<std::string> LogTexts() {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Lines()) out.push_back(l.text);
    return out;
  }
};

}  // namespace celltest
