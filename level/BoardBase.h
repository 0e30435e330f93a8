#pragma once
// The board as the cells and pieces see it: the live state of the level in play and the
// operations they call on it. The play scene's `Board` (board/Board.h) derives from this;
// tests of cells and pieces use a small stand-in board.
#include <map>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "level/ItemBase.h"
#include "level/LevelTypes.h"
#include "level/Overlays.h"

namespace game {

class Node;
class LevelLoader;

enum class GameState : int32_t { WaitUserSwap = 0, NoMatchesRegenerate = 1, BonusTime = 2, GameFailed = 3, GameWin = 4 };

class BoardBase : public engine::Component {
 public:
  using ItemRef = engine::Ref<ItemBase>;

  // ---- grid and layers
  std::vector<Node*> nodes;  // row-major, row 0 at the top; owned by the scene
  float nodeSize = 2;
  std::vector<std::pair<Node*, Node*>> fromToNodeDict;                 // portal entrance -> exit
  std::vector<std::pair<Node*, std::vector<Node*>>> dictMultipleNodeFromTo;  // entrance -> exits
  bool multiFromTo = false;

  // ---- what the cells and pieces read and raise while a level is played
  GameState state = GameState::WaitUserSwap;
  int moveLeft = 0;
  bool swapLock = false;
  bool findMatchesCauseBySwap = false;
  bool canRoadMove = false;
  bool canMoveMonster = false;
  bool inBigCross = false;
  bool inNewbieHelp = false;
  float checkMissionResultTimer = 0;

  // ---- activity lists and counts
  std::vector<ItemRef> listDestroyingItem;
  std::vector<ItemRef> DroppingItemList;
  int flyingItem = 0;
  std::vector<std::pair<ItemRef, engine::Ref<engine::GameObject>>> dictEffectItem;
  std::vector<ItemRef> sameColorList;
  std::vector<ItemRef> roadMoveItemList;

  // ---- motion and sweep tuning the pieces read
  float speed = 8;
  float gravity = 4;
  float itemArriveDistance = 0.05f;
  TweenPunchStruct itemDropPunchPosition;
  TweenPunchStruct itemDropPunchScale;
  float shotTime = 0.01f;
  float bombDestroyAfterTime = 0.7f;
  float breakerDestroyBeforeTime = 0.05f;

  // ---- counters with side effects
  int MoveLeft() const { return moveLeft; }
  void SetMoveLeft(int v);  // broadcasts "UI_Refresh"
  // Every counted move (a swap that stands, a click detonation, a booster) goes through here:
  // one move less, timebombs count down, and roads and monsters may move at the turn end.
  void SpendMove();
  int FlyingItem() const { return flyingItem; }
  void SetFlyingItem(int v);  // 0 or less starts a match pass (FindMatches)
  int DestroyingItem();       // drops entries whose piece is gone, then counts
  int DroppingItem();
  // Whether a rainbow trail has struck the piece (it is in dictEffectItem).
  bool InEffectTable(const ItemBase* item) const;

  // ---- grid queries (read the level's rows and columns at each call)
  int Row() const;
  int Column() const;
  Node* GetNode(int row, int column) const;
  int NodeOrder(int i, int j) const { return j + i * Column(); }
  engine::Vector3 NodeLocalPosition(int i, int j) const;
  const std::vector<Node*>& GetNodes() const { return nodes; }
  float NodeSize() const { return nodeSize; }
  std::vector<ItemBase*> GetListItem() const;
  std::vector<Node*> GetColumnNodes(int column) const;
  std::vector<Node*> GetRowNodes(int row) const;
  std::vector<Node*> GetAroundNodes(const Node* node) const;
  std::vector<Node*> GetDiamondNodes(const Node* node, int radius) const;
  std::vector<ItemBase*> GetItems(ItemType t) const;
  int GetItemCountInBoard(const std::vector<ItemType>& types) const;
  int GetItemCountInBoard(ItemType t) const;  // cells whose piece is exactly of that kind
  bool CanSwap(const ItemBase* item1, const ItemBase* item2) const;
  // Portal lookups over the table in use (`multiFromTo` picks the one-to-many table).
  Node* PortalExitOf(const Node* entrance) const;                // one-to-one table only
  std::vector<Node*> PortalExitsOf(const Node* entrance) const;  // in list order
  bool IsPortalEntrance(const Node* n) const;
  bool IsPortalExit(const Node* n) const;
  // The first entrance, in table order, that leads to this exit; null when none does.
  Node* PortalEntranceOf(const Node* exit) const;

  // ---- operations the cells and pieces call; the Board implements them
  virtual void FindMatches() = 0;
  virtual void FindMatchesAfterSwitch() = 0;
  virtual void FindMatchesAfterDrop() = 0;
  virtual const std::vector<ItemType>& ItemTypeGenerateRatioList() = 0;
  virtual void AddScore(int amount) = 0;
  virtual void AddChargePoint(int amount, engine::Vector3 from) = 0;
  virtual void CollectJelly(Jelly* jelly) = 0;
  virtual void CollectLock(Lock* lock) = 0;
  virtual void CollectOil(Oil* oil) = 0;
  virtual void CollectItem(ItemBase* item) = 0;
  virtual void UpdateTargetAmount() = 0;  // the goal bar redraws its amounts
  virtual void StopHintAnim() = 0;
  virtual void SetNextHintTime() = 0;
  virtual void UpdateTimebomb() = 0;
  virtual void CloseNewbieHelp() = 0;
  virtual std::vector<GameTarget>& GameTargets() = 0;

  // ---- what a destroyed piece does to the blockers around it; the Board implements them.
  // The names keep the game's spelling.
  virtual void DestoryNeighborItems(ItemBase* /*item*/) {}
  virtual void DestroyNeighborOilChocolate(ItemBase* /*item*/) {}
  virtual void HitNeighborItems(ItemBase* /*item*/) {}
  virtual void DestroyButterfly(ItemBase* /*butterfly*/) {}
  virtual void DestroyCake(ItemBase* /*cakePart*/) {}
  virtual void FactoryProduce(ItemBase* /*factory*/) {}
  // The gift box asks for its reward when it is opened.
  virtual void GiftboxOpen() {}

  // ---- the board's own sequences that the pieces set off; the Board implements them.
  // rainbow + plain piece (or egg, butterfly, timebomb): every piece of the partner's colour.
  virtual void RainbowDestroy(ItemBase* /*rainbow*/, int /*color*/, ItemBase* /*swapItem*/) {}
  // rainbow + breaker: the pieces of its colour become that breaker and go off one by one.
  virtual void RainbowWithBreaker(ItemBase* /*rainbow*/, ItemType /*changeTo*/, int /*color*/, ItemBase* /*swapItem*/) {}
  // A rainbow fired alone: the colour of a random plain piece.
  virtual void RainbowWithNothing(ItemBase* /*rainbow*/) {}
  virtual void TwoRainbowDestroy(ItemBase* /*item*/, ItemBase* /*item2*/) {}
  virtual void BigCrossDestroy(ItemBase* /*item*/) {}
  virtual void DestroySameColorList(bool /*footclothSpread*/) {}

  // Timed sequences on the board that will still change it (sweeps, rainbows, the level
  // end ...) hold one of these while they run, so that the play harness can wait for them.
  int pendingSequences = 0;
  class Pending {
   public:
    explicit Pending(BoardBase* b) : board_(b) {
      if (b) ++b->pendingSequences;
    }
    ~Pending() {
      if (BoardBase* b = board_.get()) --b->pendingSequences;
    }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

   private:
    engine::Ref<BoardBase> board_;
  };
};

}  // namespace game
