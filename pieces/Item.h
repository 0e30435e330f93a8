#pragma once
// The piece: one component class behind every piece on the board, whatever its kind. Its
// state and kind rules are ItemBase's (level/ItemBase.h); this adds what a piece does: its
// look, the drag and swap, clicks, falling, and its destruction.
#include <string>

#include "level/ItemBase.h"

namespace game {

class Node;

class Item : public ItemBase {
 public:
  // ---- lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- properties
  engine::Transform* Transform_goSprite();
  // The skeletal symbol for the rainbow, the sprite child for every other kind.
  engine::GameObject* VisibleChild() const;

  // ---- look
  void SetSpineSprite() override;
  void ChangeSprite(int itemColor) override;
  void ChangeType(ItemType typeTo);
  void ChangeColor(int colorChange);
  void ChangeSpriteAndType(int itemColor);
  void SetChildSpriteLayer(const std::string& layer);
  void SetChildSpriteSortingOrder(int order);
  void PlayEffect(const std::string& path);

  // ---- drag, swap and click
  void SwapDirection(engine::Vector3 delta);
  bool CanSwap() const;
  void Swap();
  void OnStartSwap();
  void OnCompleteSwap();
  void OnCompleteSwapBack();
  void SwapItem();
  void SwapItemBack();
  void Reset();
  void FootclothSpreadBySwitch();
  bool CanSingleClick() const;
  void OnClick();
  void SetToSecondBomb();

  // ---- falling
  Node* GetNextNodeContainer() const;
  void FillDown();
  void Generating() override;
  void UpdateDrop(float delta);
  void SetTargetPosition(engine::Vector3 target);
  void FindDestroyAfterDropdown();
  void OnCompleteDrop();

  // ---- destruction: overlays absorbing the hit, the shrink, what each kind leaves on its
  // cell, goal collection, jelly, the hidden layer, firefly boxes, factory hits and the line
  // and bomb sweeps. The board reacts for the blockers around the piece and runs the big cross
  // and the same-colour sweep.
  void Destroy(bool forced, bool destroyNeighbour);
  void OnStartDestroy();
  void OnCompleteDestroy();
  void OnHit();
  void MovableOilExplode();
  // A lock or oil on the cell, or moving oil on the piece, takes a hit instead of the piece.
  bool OverlayTakesHit();
  void SetNextByHide();
  // The same-colour booster's gathering; the board then sweeps the list.
  void DestroyItemSameColor(int color, Item* itemToChange);
  void TimebombBomb();
  void BigCrossDestroy();
  void RowDestroy(int row = -1, int column = -1);
  void ColumnDestroy(int column = -1, int row = -1);
  void CrossDestroy();
  void BigRowDestroy();
  void BigColumDestroy();
  void BombDestory();

  // ---- special-pair combinations, run on the dragged piece in this fixed order: the line and
  // bomb pairs act here, the rainbow pairs are handed to the board's sequences, and the bomb
  // with a line breaker leaves the big cross to the board when the piece goes.
  void RainbowDestroy(Item* thisItem, Item* otherItem);
  void ColRomBreakerDestroy(Item* item, Item* otherItem);
  void BombBreakerDestroy(Item* item, Item* swapItem);
  void RainbowAndBombCombineDestroy(Item* thisItem, Item* otherItem);
  void RainbowAndColOrRowCombinedestroy(Item* item1, Item* item2);
  void TwoColRowCombineDestroy(Item* thisItem, Item* otherItem);
  void TwoBombCombineDestroy(Item* thisItem, Item* otherItem);
  void BombAndColRowBreakerCombineDestroy(Item* item, Item* swapItem);
  // The flight of a grouped piece into the cell where its special piece forms.
  void DestroyByCombine(engine::Vector3 combinePos, bool forced);

 private:
  bool CellHasLock() const;
  bool CellHasOil() const;
  void BuildLook();
  void Land();
  bool IsPortalHop(const Node* from, const Node* to) const;
  void HeadFor(Node* next);
  void SweepLine(bool row, int line, int from);
  void SweepBomb();
  void StartShrink();
  engine::Ref<engine::GameObject> spineSymbolPooled_;
  int basketFill_ = 3;  // a factory's hits left before it produces, as its basket shows
};

// The row (or column) sweep of a line breaker from cell `from` of line `line`, hitting every
// cell of the line but that one; the board's big cross starts it for lines next to its piece.
void StartLineSweep(BoardBase* board, bool row, int line, int from);

inline Item* ToItem(ItemBase* b) { return static_cast<Item*>(b); }
inline const Item* ToItem(const ItemBase* b) { return static_cast<const Item*>(b); }

// Registers "Item" with the component registry (the program does it once, lowest folder first).
void RegisterPieceComponents();

}  // namespace game
