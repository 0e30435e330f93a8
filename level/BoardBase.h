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
  std::map<int, Cake> cakeIndexDict;
  std::vector<std::vector<Node*>> roads;
  std::vector<engine::Ref<engine::GameObject>> map_exit_symbols;
  engine::Vector3 bearScale{0.325f, 0.17f, 0};

  // ---- game counters
  GameState state = GameState::WaitUserSwap;
  int moveLeft = 0;
  bool timeMode = false;
  int timeLeft = 0;
  bool stopTimer = false;
  int score = 0;
  int targetScore = 100;
  int star = 0;
  int MagicChargeNeed = 200;
  int chargePoint = 0;
  bool timeBombTimeOver = false;

  // ---- turn and lock flags
  int matchCount = 0;
  bool swapLock = false;
  bool findMatchesCauseBySwap = false;
  bool destroyedChocolate = false;
  bool canRoadMove = false;
  bool canMoveMonster = false;
  bool inBreakerEffect = false;
  bool inBigCross = false;
  bool inRainbowDestroy = false;
  bool inMagicCharging = false;
  bool inNewbieHelp = false;
  bool alreadyAnalyticsLevelFailed = false;
  int cakeWaitForDestroyIndex = -1;
  int giftboxCounter = 2;
  bool generatedGiftbox = false;

  // ---- activity lists and counts
  std::vector<ItemRef> listDestroyingItem;
  std::vector<ItemRef> DroppingItemList;
  int flyingItem = 0;
  std::vector<engine::Ref<engine::GameObject>> listFlyingCollectableItem;
  std::vector<engine::Ref<engine::GameObject>> collectingItemGoList;
  std::vector<std::pair<ItemRef, engine::Ref<engine::GameObject>>> dictEffectItem;
  std::vector<ItemRef> sameColorList;
  std::vector<ItemRef> changeItemsList;
  std::vector<ItemRef> butterflyFlyingToList;
  std::vector<ItemRef> roadMoveItemList;
  int roadMoveItemCount = 0;
  std::vector<Node*> factoryProduceNodeList;
  std::vector<Node*> factoryNodes;
  std::vector<ItemRef> canChangeTypeCookieItem;
  std::vector<ItemRef> hintItems;

  // ---- refill
  std::vector<ItemType> itemTypeGenerateRatioList;  // built on first use
  std::vector<ItemType> itemTypeGenerateRatioBounusList{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
                                                        ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};
  std::vector<ItemType> coconut1Types{ItemType::Coconut1Layer};
  std::vector<ItemType> coconutTypes{ItemType::Coconut1Layer, ItemType::Coconut2Layer, ItemType::Coconut3Layer};
  std::vector<ItemType> catTypes{ItemType::Cat1, ItemType::Cat2};
  std::vector<ItemType> collectableGenerateTypes;
  std::vector<GameTarget*> collectableTargets;

  // ---- input and timers
  float clickInterval = 0.39f;
  float clickTime = -1;
  engine::Ref<ItemBase> previourClickItem;
  float checkMissionResultTimer = 0;
  float CheckMissionResultInterval = 2;
  float timerCollectCollectable = 0;
  float intervalCollectCollectable = 0.6f;
  float nextHintTime = 0;
  float hintInterval = 9;
  float hintDelay = 3;
  bool playingHintAnim = false;
  bool hintCall = false;
  float lastNoMatchTime = 0;
  float timeLastShowComboWord = 0;

  // ---- motion and effect tuning
  float speed = 8;
  float gravity = 4;
  float itemArriveDistance = 0.05f;
  TweenPunchStruct itemDropPunchPosition;
  TweenPunchStruct itemDropPunchScale;
  float shotTime = 0.01f;
  float bombDestroyAfterTime = 0.7f;
  float breakerDestroyBeforeTime = 0.05f;
  float waitTime04 = 0.15f;
  float waitTime02 = 0.7f;
  float waitTime = 0.3f;
  float rainbowDestroyDelay = 0.6f;
  float rainbowDestroyDelay2 = 0.6f;
  float rainbowMoveUpTime = 0.25f;
  float fxWaitTime_effect_xiaochu_hengshuxiao_top = 0.45f;
  float bombPower = 1;
  TweenPunchStruct bombPunch{0.39f, 3};
  TweenPunchStruct itemShakePosition{0.6f, 12, false, 0, 0.12f};
  engine::Vector3 fMagicHammerPosOffset;

  // ---- counters with side effects
  int MoveLeft() const { return moveLeft; }
  void SetMoveLeft(int v);  // broadcasts "UI_Refresh"
  int TimeLeft() const { return timeLeft; }
  void SetTimeLeft(int v);  // broadcasts "UI_Refresh"
  int FlyingItem() const { return flyingItem; }
  void SetFlyingItem(int v);  // 0 or less starts a match pass (FindMatches)
  int DestroyingItem();       // drops entries whose piece is gone, then counts
  int DroppingItem();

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
};

}  // namespace game
