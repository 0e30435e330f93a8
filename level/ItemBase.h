#pragma once
// The piece's state and its kind rules. Every piece on the board is one `Item` (pieces/Item.h),
// which derives from this; the cell (level/Node.h) creates pieces and reads these fields, so
// they live beside it. What a piece does (look, drag and swap, falling, destruction) is the
// Item's.
#include <functional>
#include <vector>

#include "core/ItemType.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "level/LevelTypes.h"

namespace engine {
class SpriteRenderer;
class Animator;
}  // namespace engine

namespace game {

class Node;
class MovableOil;
class BoardBase;

class ItemBase : public engine::Component {
 public:
  // Registers "ResetDestroying" for the delayed call by name.
  ItemBase();

  // ---- fields, in declaration order (defaults as the game tunes them)
  engine::Ref<Node> node;               // the cell that holds the piece
  engine::Ref<Node> neighborNode;       // swap target chosen during a drag
  engine::Ref<ItemBase> swapItem;       // partner of the current swap
  engine::Ref<MovableOil> movableOil;   // moving oil riding on the piece
  engine::Ref<engine::GameObject> goSprite;      // visible sprite child, or the monster's look
  engine::Transform* transform_goSprite = nullptr;
  engine::Ref<engine::GameObject> goSpineSprite;  // skeletal symbol of a breaker or the rainbow
  ItemType type = ItemType::None;
  BreakerEffect effect = BreakerEffect::None;
  bool drag = false;
  engine::Vector3 mousePosition;
  engine::Vector3 deltaPosition;
  engine::Vector3 swapDirection;
  float swapTime = 0.2f;
  float destroyTime = 0.35f;
  float lastDropOverTime = 0;  // real time of the last landing
  int32_t color = 0;
  int32_t bombRange = 2;
  int32_t timebombNumber = -1;
  int32_t layerNumber = -1;
  ItemType next = ItemType::None;
  bool destroying = false;
  bool dropping = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Animator> m_Animator;
  engine::Vector3 targetPosition;
  engine::Ref<engine::GameObject> rainbowHitEffect;
  bool exitTheFromNode = false;
  bool swapping = false;
  bool toBeCombine = false;
  bool prepareToMove = false;
  bool isSecondBomb = false;
  float speed = 11;
  float butterflyDestroyTime = 0;
  engine::Transform* m_Transform = nullptr;
  bool dontDestroyNeighbor = false;
  bool rainbowDestroying = false;
  bool useHideConfig = false;
  bool inProducing = false;
  float hitTimer = 0;
  bool collected = false;
  bool showSpawnAnim = false;
  bool inShakeScale = false;
  bool destroyingRainbow = false;
  bool toBeDestroy = false;
  std::vector<engine::Ref<ItemBase>> listOnCompleteSwapMatchesHere;
  std::vector<engine::Ref<ItemBase>> listOnCompleteSwapMatchesNeighbor;
  bool showSpineAnimCreate = true;
  float timerSecondBomb = 0;

  // ---- properties
  ItemType Next() const { return next; }
  // Writing plays "Sound/sound_create" every time, also for the same value.
  void SetNext(ItemType value);
  BoardBase* Board() const;  // the board of the piece's cell

  // ---- family tests on the piece's own kind
  bool IsCookie() const { return IsCookieType(type); }
  bool IsColumnBreaker() const { return IsColumnBreakerType(type); }
  static bool IsColumnBreaker(ItemType t) { return IsColumnBreakerType(t); }
  bool IsRowBreaker() const { return IsRowBreakerType(type); }
  static bool IsRomBreaker(ItemType t) { return IsRowBreakerType(t); }
  bool IsColOrRowBreaker() const { return IsColOrRowBreakerType(type); }
  bool IsColOrRomBreaker(ItemType) const { return IsColOrRowBreakerType(type); }
  bool IsBombBreaker() const { return IsBombBreakerType(type); }
  bool IsBreaker() const { return IsBreakerType(type); }
  bool IsFruit() const { return IsFruitType(type); }
  bool IsRainbowBreaker() const { return type == ItemType::CookieRainbow; }
  bool IsCookieRainbow() const { return type == ItemType::CookieRainbow; }
  bool IsCollectable() const;  // cats, while no moving oil rides on them
  bool IsStone() const { return IsStoneType(type); }
  static bool IsStone(ItemType t) { return IsStoneType(t); }
  bool IsHardStone() const { return type == ItemType::HardStone; }
  bool IsMoveStaticStone() const { return IsMoveStaticStoneType(type); }
  static bool IsMoveStaticStone(ItemType t) { return IsMoveStaticStoneType(t); }
  bool IsCoconut() const { return IsCoconutType(type); }
  bool IsChocolate() const { return IsChocolateType(type); }
  static bool IsChocolate(ItemType t) { return IsChocolateType(t); }
  bool IsMonster() const { return type == ItemType::Monster; }
  bool IsButterfly() const { return IsButterflyType(type); }
  static bool IsButterfly(ItemType t) { return IsButterflyType(t); }
  bool IsEgg() const { return IsEggType(type); }
  bool IsTimebomb() const { return type == ItemType::Timebomb; }
  bool IsFactory() const { return type == ItemType::Factory; }
  bool IsCake() const { return type == ItemType::Cake; }
  bool IsFireflyBox() const { return type == ItemType::FireflyBox; }
  bool HasUpperLayer() const;
  bool CanDestroyNeighborItems() const;
  bool Swapable() const { return !IsMoveStaticStone(); }

  // ---- capability rules
  bool Movable() const;
  bool Matchable() const;
  bool Destroyable() const;

  // ---- special-piece kinds
  ItemType GetColumnBreaker(ItemType check) const;
  ItemType GetRowBreaker(ItemType check) const;
  ItemType GetBombBreaker(ItemType check) const;
  ItemType GetColRowBreaker(ItemType t, engine::Vector3 direction) const;
  void SetRandomCookieBreakerNextType();
  // Recolours a piece left to chance during the first layout.
  void GenerateColor();
  bool IsOriginRandom() const;

  // Parents the piece to the cell (keeping its world position) and links the two. The old
  // cell lets go only while it still holds this piece: by then it may hold a successor.
  void AttachTo(Node* n);

  // Clears the destruction marks and takes the piece out of the board's rainbow-effect
  // table. Also callable by name ("ResetDestroying").
  void ResetDestroying();
  // The same after `delay` seconds, by name: a lock or oil that took the hit (0.25 s).
  void ResetDestroyingDelay(float delay);

  // ---- behaviour the cell asks for; the Item implements it
  virtual void SetSpineSprite() = 0;
  virtual void ChangeSprite(int itemColor) = 0;
  virtual void Generating() = 0;
};

// The pointer's world position through the main camera; tests may supply their own source.
engine::Vector3 GetMousePosition();
void SetPointerWorldSource(std::function<engine::Vector3()> source);

}  // namespace game
