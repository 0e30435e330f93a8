#pragma once
// The owner of the level in play: builds the grid from the level data, runs the frame loop
// and input, the match cascade, gravity and refill, the level start and the win-or-failure
// check. Every timed sequence of the board is a coroutine owned by this component, so all of
// them end with the play scene.
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "board/MoveSearch.h"
#include "board/Panels.h"
#include "engine/Camera.h"
#include "engine/Coroutine.h"
#include "level/BoardBase.h"
#include "pieces/Booster.h"

namespace game {

class Item;

// The bent path of collected pieces, bears, coins and rewards, stepped once a frame: eased
// progress e = 1 - cos(pi/2 x t / duration), and a bow of (bend x c, bend x c) off the straight
// line with c = cos(pi/2 x e) - (1 - e), so every flight swings up and to the right. All of it at
// depth -19.
class BentPath {
 public:
  BentPath(engine::Vector3 start, engine::Vector3 target, float speed);
  // One frame; false once the flight is over (the first step after its time is up).
  bool Step(float dt);
  engine::Vector3 position() const { return position_; }
  engine::Vector3 target() const { return target_; }
  float duration() const { return duration_; }
  float progress() const { return elapsed_ / duration_; }  // t / duration

 private:
  engine::Vector3 start_, target_, position_;
  float duration_ = 0, bend_ = 0, elapsed_ = 0;
};

class Board : public BoardBase {
 public:
  Board();

  // ---- scene references (set from object paths in the scene, else found in the scene)
  engine::Ref<IUITipWord> tipWordUI;
  engine::Ref<IUITop> topUI;
  engine::Ref<IUITarget> targetUI;
  engine::Ref<IUIFailed> failedUI;
  engine::Ref<IUIWin> winUI;
  engine::Ref<IUIPause> pauseUI;
  engine::Ref<IUIBottom> bottomUI;
  engine::Ref<IUIOutOfMove> outofmoveUI;
  engine::Ref<IUIPopupTarget> popupTargetUI;
  engine::Ref<IUINewbieHelp> newbieHelpUI;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::GameObject> giftboxSpawnPoint;

  // ---- grid and layers the board alone uses
  std::map<int, Cake> cakeIndexDict;
  std::vector<std::vector<Node*>> roads;
  std::vector<engine::Ref<engine::GameObject>> map_exit_symbols;
  engine::Vector3 bearScale{0.325f, 0.17f, 0};

  // ---- level counters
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
  bool destroyedChocolate = false;
  bool inBreakerEffect = false;
  bool inRainbowDestroy = false;
  bool inMagicCharging = false;
  bool alreadyAnalyticsLevelFailed = false;
  int cakeWaitForDestroyIndex = -1;
  int giftboxCounter = 2;
  bool generatedGiftbox = false;
  // Raised from the first frame until the level start has begun its first cascade; the play
  // harness counts it as busy.
  bool inLevelStart = true;
  // Raised once the goals are met and "FindMatches" is called every 0.5 s for the rest of
  // the level.
  bool findMatchesRepeating = false;

  // ---- activity lists and counts the board alone keeps
  std::vector<engine::Ref<engine::GameObject>> listFlyingCollectableItem;
  std::vector<engine::Ref<engine::GameObject>> collectingItemGoList;
  std::vector<ItemRef> changeItemsList;
  std::vector<ItemRef> butterflyFlyingToList;
  int roadMoveItemCount = 0;
  std::vector<Node*> factoryProduceNodeList;
  std::vector<Node*> factoryNodes;
  std::vector<ItemRef> canChangeTypeCookieItem;

  // ---- refill
  std::vector<ItemType> itemTypeGenerateRatioList;  // built on first use
  std::vector<ItemType> itemTypeGenerateRatioBounusList{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
                                                        ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};
  std::vector<ItemType> coconut1Types{ItemType::Coconut1Layer};
  std::vector<ItemType> coconutTypes{ItemType::Coconut1Layer, ItemType::Coconut2Layer, ItemType::Coconut3Layer};
  std::vector<ItemType> catTypes{ItemType::Cat1, ItemType::Cat2};
  std::vector<ItemType> collectableGenerateTypes;
  std::vector<GameTarget*> collectableTargets;

  // ---- input in progress and its timers
  float clickInterval = 0.39f;
  float clickTime = -1;
  engine::Ref<ItemBase> previourClickItem;
  float CheckMissionResultInterval = 2;
  float timerCollectCollectable = 0;
  float intervalCollectCollectable = 0.6f;
  float timeLastShowComboWord = 0;

  // ---- hint
  std::vector<ItemRef> hintItems;
  float nextHintTime = 0;
  float hintInterval = 9;
  float hintDelay = 3;
  bool playingHintAnim = false;
  bool hintCall = false;
  // A test aid: off, a board without a move is left as it is.
  bool noMoveReshuffle = true;
  // The first reshuffle of a level is never within 10 s of another one.
  float lastNoMatchTime = -std::numeric_limits<float>::infinity();

  // ---- effect tuning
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

  int TimeLeft() const { return timeLeft; }
  void SetTimeLeft(int v);  // broadcasts "UI_Refresh"

  // ---- lifecycle
  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  Booster* boosterUI() const { return boosterUI_.get(); }

  // ---- state and frame loop
  void FindMatches() override;
  void AddScore(int addAmount) override;
  void MissionResultCheck();
  void TimeModeTimer();
  void StartNewbieHelp();
  void StartGame();
  void ShakeItemScale(Item* item);
  void ShakeItemPosition(Item* item);

  // ---- building
  void GenerateBoard();
  void InitProperties();
  void GenerateNoMatches();

  // ---- match cascade
  void FindMatchesAfterSwitch() override;
  void FindMatchesAfterDrop() override;
  std::vector<std::vector<Item*>> GetMatches(FindDirection direction, int matches);
  void SetItemsToBeCombine(const std::vector<Item*>& items);

  // ---- gravity and refill
  void UpdateItemsPosition(float delta);
  void GenerateNewItem();
  void Fill();
  const std::vector<ItemType>& ItemTypeGenerateRatioList() override;
  std::vector<ItemType> CheckGenerateCollectable();
  bool CheckGenerateCoconut();

  // ---- the move search (the idle hint, the no-move check, the turn end): each leaves the
  // move it finds in hintItems, or empties it
  bool GetHintByRainbow();
  bool GetHintByColRowBomb();
  bool GetHintByColor();
  bool HasPossibleMove();  // the three searches in order
  void CheckHintNode(Node* node, int color, bool needMove);
  // ---- hints and the no-move reshuffle
  void PlayHintAnim();
  void StopHintAnim() override;
  void SetNextHintTime() override;
  void Hint();
  // Checks the board at once and starts the reshuffle when it may.
  void NoMatchesRegenerateGuard();
  engine::Routine NoMatchesRegenerate(std::function<void()> action);
  void OnRegenerateBoardAnimComplete();

  // ---- goal collection (colour goals and direct counts, without the flights)
  void CollectItem(ItemBase* item) override;
  void CollectJelly(Jelly* jelly) override;
  void CollectLock(Lock* lock) override;
  void CollectOil(Oil* oil) override;
  bool CollectCollectable();
  void UpdateTargetAmount() override;
  // Once the last goal is met: the turn-end guard starts again and a match pass is called
  // every 0.5 s for the rest of the level, the first after `delay`.
  void RepeatFindMatches(float delay);
  // A collected piece's sprite flies from the piece to the goal's counter in the goal bar.
  void StartPieceFlight(engine::GameObject* sprite, ItemBase* piece, int goal);
  engine::Vector3 GoalCounterPosition(int goal);
  void FreeBear(TargetBearData& bear, int goal);
  bool IsLevelComplete();
  bool IsTargetsComplete();
  bool IsAllTargetComplete();
  std::vector<GameTarget>& GameTargets() override;

  // ---- level end
  virtual void OnLevelComplete();
  virtual void OnLevelFailed();
  std::vector<Item*> GetRandomCookies(int n);
  std::vector<Item*> GetAllDestroyableSpecialItems();
  bool HasItemCanFill();
  // The win panel stores a better star result of the level when it opens.
  void WriteLevelStarToData();
  // The debug panel's pass: won at once with three stars.
  void OneKeyPassGame();
  // Coins of the bonus phase still flying to the top bar.
  int coinFlights = 0;

  // ---- the rest the cells and pieces call
  void UpdateTimebomb() override;
  void CloseNewbieHelp() override;

  // ---- blocker reactions: what a destroyed piece does to the blockers around it
  void DestoryNeighborItems(ItemBase* item) override;
  void DestoryCoconut(ItemBase* item);
  void DestroyStone(ItemBase* item);
  void DestroyMoveStaticStone(ItemBase* item);
  void DestroyCakePart(ItemBase* item);
  void DestroyNeighborOilChocolate(ItemBase* item) override;
  void DestroyOil(ItemBase* item);
  void DestoryChocolate(ItemBase* item);
  void HitNeighborItems(ItemBase* item) override;
  void FactoryProduce(ItemBase* factory) override;
  void DestroyButterfly(ItemBase* butterfly) override;
  void DestroyCake(ItemBase* cakePart) override;
  void FootclothProgressInFindMatches(const std::vector<Item*>& group);

  // ---- rainbow combinations
  void RainbowDestroy(ItemBase* rainbow, int color, ItemBase* swapItem) override;
  void RainbowWithBreaker(ItemBase* rainbow, ItemType changeTo, int color, ItemBase* swapItem) override;
  void RainbowWithNothing(ItemBase* rainbow) override;
  void TwoRainbowDestroy(ItemBase* item, ItemBase* item2) override;
  // Pieces and cells the two-rainbow circle has reached, by the cell's order on the board: a
  // layer a reached blocker leaves behind in its cell is not hit again.
  std::map<int, ItemRef> dictOrderItem;
  std::map<int, Node*> dictOrderNode;

  // ---- big cross, whole-board wave and the staggered sweeps
  void BigCrossDestroy(ItemBase* item) override;
  void DestroyAllItems(Item* item);
  void DestroySameColorList(bool footclothSpread) override;
  void DestroyChangeItemList();
  void ChangeBoardCookiesType(ItemType changeTo, int color);

  // ---- turn-end blockers
  std::vector<Item*> CheckTimebombTimeOver();
  bool TimeBombTimeOver() const { return timeBombTimeOver; }
  void SetTimeBombTimeOver(bool v) { timeBombTimeOver = v; }
  bool CanRoadMove();
  bool CheckRoadMove();
  void LockItemsInRoad();
  engine::Routine RoadMove();
  bool WaitForRoadMove();
  bool CanMoveMonster();
  engine::Routine MoveMonster();
  Item* GetCanSwapUpperItem(Item* monster);
  std::vector<Item*> GetMonstersArriveTop();
  int GetTopRowNum(int column, int row);
  void ChocolateSpread();
  bool ChocolateCanSpreadTo(Node* node);

  // ---- in-level boosters: each a timed sequence on the touched piece
  void OnMagicHammer(Item* item);
  void OnMagicBomb(Item* item);
  void OnMagicSame(Item* item);

  // ---- the magic meter and the gift box
  // Flies the points from the world position into the meter.
  void AddChargePoint(int count, engine::Vector3 startPos) override;
  void AddChargePoint(int count);
  int ChargePoint() const { return chargePoint; }
  // A write that fills the meter keeps the surplus and sends its reward.
  void SetChargePoint(int value);
  void OnMagicChargeComplete();
  Item* GetCanChangeTypeCookieItem();
  void GiftboxCounterDown(engine::Vector3 startPos);
  void GiftboxOpen() override;

  // One match pass: the groups by kind (their pieces marked), then their clearing.
  struct MatchGroups {
    std::vector<std::vector<Item*>> same, bomb, colRow, normal;
    bool special = false;
    bool Any() const { return !same.empty() || !bomb.empty() || !colRow.empty() || !normal.empty(); }
  };
  MatchGroups CollectGroups(bool skipFreshFives);
  void ClearGroups(const MatchGroups& g, bool charge);

 private:
  struct RainbowRun;
  using RunRef = std::shared_ptr<RainbowRun>;
  // Rainbow sequences: the opening, the trails, the blast and the close they share.
  bool OpenRainbow(RainbowRun& run, bool emptyEffectTable, bool withEffect);
  engine::Routine RainbowTrails(RunRef run);
  engine::Routine TrailArrival(RunRef run, ItemRef target, engine::Ref<engine::GameObject> trail, float seconds);
  engine::Routine AfterTrails(RunRef run);
  void RainbowBlast(RainbowRun& run);
  void CloseRainbow();
  void RainbowTargets(RainbowRun& run, int color);
  void RainbowWithoutTargets(RainbowRun& run);
  engine::Routine RainbowColourSequence(RunRef run);
  engine::Routine RainbowWithBreakerSequence(RunRef run);
  engine::Routine TwoRainbowSequence(engine::Ref<Item> item, engine::Ref<Item> item2);
  int rainbowRuns_ = 0;
  // Big sweeps.
  engine::Routine BigCrossSequence(int row, int column);
  engine::Routine WholeBoardWave(engine::Ref<Item> item);
  engine::Routine SameColorListSequence(bool footclothSpread);
  engine::Routine ChangeItemListSequence();

  // Goal flights and the level end.
  engine::Routine PieceFlight(engine::Ref<engine::GameObject> sprite, engine::Vector3 start, int goal);
  engine::Routine BearFlight(engine::Ref<engine::GameObject> bear, engine::Vector3 start, int goal);
  engine::Routine CoinFlight(engine::Vector3 start);
  engine::Routine BonusTime();
  bool winStarted_ = false;

  // Timed sequences.
  engine::Routine DestroyMatches();
  engine::Routine TurnEnd(int combo);
  engine::Routine DestroyMatchesAfterSwitch();
  engine::Routine DestroyMatchesAfterDrop();
  engine::Routine LevelStart();
  engine::Routine CheckHint();
  engine::Routine LevelComplete();
  engine::Routine LevelFailed();
  engine::Routine WaitAndExplodeCake(engine::Ref<Node> cell);
  engine::Routine CakeExplosion();
  // One piece of a road move: to the cell in 0.5 s, linked to it at once.
  void MoveAlongRoad(Item* piece, Node* to);
  void TurnIntoChocolate(Item* piece);
  // A monster that reached the top grows and fades out, and goes.
  void SendMonsterOff(Item* monster);
  engine::Routine MagicHammer(engine::Ref<Item> item);
  engine::Routine MagicBomb(engine::Ref<Item> item);
  engine::Routine MagicSame(engine::Ref<Item> item);
  void PayBooster(BoosterType type);
  engine::GameObject* BeginBooster(const std::string& sound, const std::string& animation, engine::Vector3 at);
  engine::Routine EndBooster(BoosterType type);
  engine::Routine RewardFlight(bool fromGiftbox);
  engine::Vector3 GiftboxRestPosition() const;
  // The move search's picture of the grid, taken afresh by each search.
  void TakeMovePicture();
  bool RainbowMove();
  void AddHintCell(int row, int column);
  // A piece that leaves the board without being destroyed (a reshuffle's).
  void RemovePiece(Item* piece);
  bool CanPlantBomb(const Node* n) const;
  bool Reshufflable(const ItemBase* p) const;

  void ClearSpecialGroup(const std::vector<Item*>& group, int kind, bool charge);
  void ClearNormalGroup(const std::vector<Item*>& group);

  // Building steps.
  void MakeCells();
  void MakeTiles();
  void MakeBars();
  void MakeJelly();
  void MakeFootcloth();
  void MakeRoads();
  void MakeBears();
  void MakePieces();
  void MakeOil();
  void MakeLocks();
  void MakeExitMarkers();
  void InitFromToData();
  void InitCakeData();

  Item* ItemUnderPointer(engine::Camera* camera) const;
  void FrameInput();
  bool FrameHasInput() const;
  bool TutorialInput();  // true when it took this frame's click
  void ResolveReferences();

  engine::Ref<Booster> boosterUI_;
  MoveSearch moveSearch_;
  int firstBreaker_ = -1;  // the first cell, in cell order, holding a breaker to click
  bool anyRainbow_ = false;
  bool boosterInUse_ = false;  // a booster's sequence runs: the bar takes no second touch
  std::mt19937 cosmeticRandom_{1};
  std::string refPaths_[12];
  std::vector<ItemType> ratioScratch_;
  bool ratioBuilt_ = false;
  bool gameTargetsTaken_ = false;
  std::vector<GameTarget>* gameTargets_ = nullptr;
};

// Registers "Board" with the component registry (the program does it once, lowest folder first;
// the bars and panels the board calls are the interface folder's to register).
void RegisterBoardComponents();

}  // namespace game
