// Destruction: overlays absorbing the hit, the shrink, the successor on the cell, goal
// collection, the jelly hit, plain layer losses, and the line and bomb sweeps. The blockers
// around a destroyed piece, a factory's production, a butterfly's fish and a finished cake
// are the board's to run.
#include <algorithm>

#include "core/Configure.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/Time.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/SpineManager.h"
#include "pieces/PieceHelpers.h"

namespace game {

// Whatever part of the piece a program uses brings the registration of "Item" with it.

using engine::Ref;
using engine::Routine;
using engine::Vector3;
using engine::WaitForSeconds;

namespace {

// Kinds that hand their cell on (or empty it) as soon as their destruction starts.
bool HandsOverAtStart(const Item* it) {
  const int k = ToInt(it->type);
  return (k >= 29 && k <= 35) || (k >= 41 && k <= 52) || it->IsEgg() || it->IsCake() || it->IsMoveStaticStone();
}


// Offers footcloth to the cells of one line, walking out from the piece both ways: once a
// covered cell has been passed, every further cell of that walk is offered.
void SpreadFootclothAlong(BoardBase* b, bool row, int line, int from) {
  const int count = row ? b->Column() : b->Row();
  auto at = [&](int k) { return row ? b->GetNode(line, k) : b->GetNode(k, line); };
  for (int dir : {-1, 1}) {
    bool passed = false;
    for (int k = from; k >= 0 && k < count; k += dir) {
      Node* c = at(k);
      if (!c) continue;
      if (passed) c->FootclothSpread();
      if (c->footcloth) passed = true;
    }
  }
}

// A bomb set off by a sweep goes now, hitting its neighbours, and leaves its second blast.
void SetOffBomb(Item* p) {
  p->Destroy(false, true);
  p->SetToSecondBomb();
}

void SweepHit(BoardBase* b, Node* c) {
  if (!c) return;
  Item* p = ToItem(c->item.get());
  if (!p) {
    c->JellyExplode();
  } else if (b->state != GameState::BonusTime) {
    if (!HasOil(c) && !p->movableOil) {
      if (p->IsBombBreaker()) SetOffBomb(p);
      else p->Destroy(false, false);
    } else {
      p->Destroy(false, true);  // the overlay takes it
    }
    p->OnHit();
  } else if (!p->IsBreaker()) {
    // The bonus phase keeps its breakers for itself.
    p->Destroy(false, true);
    p->OnHit();
  }
  c->Blur();
}

Routine LineSweep(Ref<BoardBase> board, bool row, int line, int from) {
  BoardBase::Pending pending(board.get());
  co_await WaitForSeconds(board->breakerDestroyBeforeTime);
  if (!board) co_return;
  SpreadFootclothAlong(board.get(), row, line, from);
  if (Node* start = row ? board->GetNode(line, from) : board->GetNode(from, line)) start->Blur();
  const int count = row ? board->Column() : board->Row();
  for (int offset = 1; offset < count; ++offset) {
    BoardBase* b = board.get();
    if (!b) co_return;
    if (row) {
      SweepHit(b, b->GetNode(line, from - offset));
      SweepHit(b, b->GetNode(line, from + offset));
    } else {
      SweepHit(b, b->GetNode(from - offset, line));
      SweepHit(b, b->GetNode(from + offset, line));
    }
    co_await WaitForSeconds(b->shotTime);
  }
  if (!board) co_return;
  co_await WaitForSeconds(board->bombDestroyAfterTime);
  if (board) board->FindMatches();
}

Routine BombSweep(Ref<BoardBase> board, Ref<Node> cell, Ref<ItemBase> bomb, int range) {
  BoardBase::Pending pending(board.get());
  co_await WaitForSeconds(board->breakerDestroyBeforeTime);
  if (!board || !cell) co_return;
  {
    BoardBase* b = board.get();
    std::vector<Node*> diamond = b->GetDiamondNodes(cell.get(), range);
    if (cell->footcloth)
      for (Node* c : diamond) c->FootclothSpread();
    cell->Blur();
    for (Node* c : diamond) {
      Item* p = ToItem(c->item.get());
      if (b->state == GameState::BonusTime) {
        if (!p || p->IsBreaker()) {
          c->JellyExplode();
        } else {
          p->Destroy(false, true);
          p->OnHit();
        }
      } else if (p) {
        if (HasOil(c)) p->Destroy(false, true);
        else if (p->IsBombBreaker() && p != bomb.get()) SetOffBomb(p);
        else p->Destroy(false, false);
        p->OnHit();
      } else {
        c->JellyExplode();
      }
      c->Blur();
    }
  }
  co_await WaitForSeconds(board->bombDestroyAfterTime);
  if (board) board->FindMatches();
}

// The piece goes while this runs: its rows and columns are the cell it stood on at the start.
Routine BigCrossSequence(Ref<BoardBase> board, Ref<Item> item, int row, int column) {
  BoardBase::Pending pending(board.get());
  board->SetFlyingItem(board->FlyingItem() + 1);
  if (item) item->BigRowDestroy();
  co_await WaitForSeconds(0.5f);
  if (!board) co_return;
  for (int c : {column - 1, column, column + 1})
    if (c >= 0 && c < board->Column()) StartLineSweep(board.get(), false, c, row);
  co_await WaitForSeconds(0.2f);
  if (!board) co_return;
  board->SetFlyingItem(board->FlyingItem() - 1);
  board->FindMatches();
}

// The factory waits until nothing is being destroyed, then the board sends its products. It
// runs on the board: the flight count it holds must come down even if the factory goes.
Routine FactoryProduction(Ref<BoardBase> board, Ref<Item> factory) {
  if (factory) factory->inProducing = true;
  while (board && board->DestroyingItem() > 0) co_await WaitForSeconds(0.1f);
  if (!board) co_return;
  if (factory) {
    board->FactoryProduce(factory.get());
  } else {
    board->SetFlyingItem(board->FlyingItem() - 1);
  }
}

}  // namespace

void Item::Destroy(bool forced, bool destroyNeighbour) {
  dontDestroyNeighbor = !destroyNeighbour;
  BoardBase* b = Board();
  if (b && b->state == GameState::BonusTime && b->InEffectTable(this))
    return;
  // A bomb just armed for its second blast still goes off now, whichever of the two calls came
  // first; only the bomb it leaves behind waits for its own timer.
  const bool armedFirstBomb = IsBombBreaker() && isSecondBomb && next == type;
  if ((!Destroyable() && !armedFirstBomb && !forced) || destroying) return;
  destroying = true;

  // Overlays take the hit instead; the piece is free again a moment later (the cell's hit
  // schedules that).
  if (OverlayTakesHit()) return;

  if (IsFruit() && !IsBreaker())
    ParticleManager::Instance()->SpawnParticle("Effects/hd/effect_destroy_f" + std::to_string(color - 1), transform->position(), nullptr, -2);
  if (IsCollectable() && node) node->Blur();
  if (b) AddOnce(b->listDestroyingItem, this);
  StartShrink();
}

void Item::StartShrink() {
  engine::DOScale(transform, 0.0f, destroyTime)
      .SetEase(engine::Ease::InOutQuart)
      .OnStart([this] { OnStartDestroy(); })
      .OnComplete([this] { OnCompleteDestroy(); });
}

void Item::OnStartDestroy() {
  BoardBase* b = Board();
  Node* cell = node.get();
  if (IsColOrRowBreaker()) AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_line");
  else if (IsBombBreaker()) AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_bomb1");
  if (cell) cell->JellyExplode();

  if (b) {
    if (!dontDestroyNeighbor) b->DestoryNeighborItems(this);
    b->DestroyNeighborOilChocolate(this);
    b->HitNeighborItems(this);
  }

  switch (effect) {
    case BreakerEffect::Column: ColumnDestroy(); break;
    case BreakerEffect::Row: RowDestroy(); break;
    case BreakerEffect::Cross: CrossDestroy(); break;
    case BreakerEffect::BigColumn: BigColumDestroy(); break;
    case BreakerEffect::BigRow: BigRowDestroy(); break;
    case BreakerEffect::BigCross:
      if (b) b->BigCrossDestroy(this);
      break;
    case BreakerEffect::None:
      if (IsColumnBreaker()) ColumnDestroy();
      else if (IsRowBreaker()) RowDestroy();
      else if (IsBombBreaker()) BombDestory();
      else if (IsButterfly() && b) {
        // The fish are in flight until the board has sent them.
        b->SetFlyingItem(b->FlyingItem() + 1);
        b->DestroyButterfly(this);
      }
      else if (IsCookie()) AudioMgr::GetInstance()->PlaySound("Sound/sound_combo0");
      break;
  }

  // Layered kinds leave their next layer at once.
  const int k = ToInt(type);
  const Vector3 at = transform->position();
  if (type == ItemType::Stone1Layer) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_stone");
    ParticleManager::Instance()->SpawnParticle("Effects/hd/effect_xiaochu_stone1", at, nullptr, -2);
    LetGo(cell, this);
    SetNextByHide();
  } else if (k >= 30 && k <= 33) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_stone");
    CreateOneOffEffect("Effects/hd/effect_xiaochu_stone" + std::to_string(k - 28), at);
    if (cell) cell->GenerateItem(StoneOf(k - 29));
  } else if (type == ItemType::StoneOil) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_stone");
    CreateOneOffEffect("Effects/hd/effect_xiaochu_stone_oil", at);
    LetGo(cell, this);
  } else if (IsMoveStaticStone()) {
    if (type == ItemType::MoveStaticStone1) LetGo(cell, this);
    else if (cell) cell->GenerateItem(static_cast<ItemType>(k - 1));
  } else if (IsCoconut()) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_move_stone");
    CreateOneOffEffect(std::string("Effects/hd/effect_xiaochu_move_stone") + (k == 41 ? "1" : "2"), at);
    if (k == 41) LetGo(cell, this);
    else if (cell) cell->GenerateItem(static_cast<ItemType>(k - 1));
  } else if (IsEgg()) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_egg");
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_egg_f" + std::to_string(color - 1), at, nullptr, -1);
    ItemType hatch = next != ItemType::None
                         ? next
                         : Configure::cookieTypeList[engine::Random::Range(0, static_cast<int>(Configure::cookieTypeList.size()))];
    if (cell)
      if (ItemBase* chick = cell->GenerateItem(hatch)) chick->showSpawnAnim = true;
  } else if (type == ItemType::HardStone) {
    // The count drops on the piece itself, so goal collection sees the last layer go.
    CreateOneOffEffect("FX/FXExplosionHardStone" + std::to_string(layerNumber), at);
    const int left = --layerNumber;
    if (left > 0 && cell) {
      cell->InstantiateItem(ItemType::HardStone, color, left);
    } else {
      LetGo(cell, this);
    }
  } else if (type == ItemType::Chocolate) {
    CreateOneOffEffect("Effects/Common/effect_xiaochu_chocolate", at);
    if (layerNumber >= 2) {
      AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_chocolate2");
      // The outer layer keeps its count: goals count a chocolate once, when its last layer goes.
      if (cell) cell->InstantiateItem(ItemType::Chocolate, color, 1);
    } else {
      AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_chocolate");
      LetGo(cell, this);
      SetNextByHide();
    }
  } else if (IsCake()) {
    CreateOneOffEffect("FX/FXExplosionCake" + std::to_string(layerNumber), at);
    if (layerNumber > 1) {
      // The count drops on the piece itself too, as for the hard stone.
      const int left = --layerNumber;
      ItemBase* part = cell ? cell->InstantiateItem(ItemType::Cake, color, left) : nullptr;
      if (part) part->transform->SetPosition(cell->transform->position());
      if (left == 1 && b && part) b->DestroyCake(part);
    } else {
      LetGo(cell, this);
    }
  } else if (IsChocolate()) {
    // The numbered chocolate kinds have nothing of their own to show: like the last layer of a
    // chocolate, they leave the cell at once.
    LetGo(cell, this);
  }
}

void Item::OnCompleteDestroy() {
  BoardBase* b = Board();
  Node* cell = node.get();
  const bool early = HandsOverAtStart(this);
  if (next != ItemType::None && !IsEgg() && !early) {
    if (ItemBase* successor = cell ? cell->GenerateItem(next) : nullptr) {
      successor->isSecondBomb = isSecondBomb;
      successor->bombRange = bombRange;
      if (auto* sa = successor->gameObject->GetComponentInChildren<engine::SkeletonAnimation>()) {
        sa->SetAnimation(0, "create", false);
        sa->AddAnimation(0, "normal", true, 0.3f);
      }
    }
  } else if (!early && !useHideConfig) {
    LetGo(cell, this);
  }
  if (!collected && !IsFireflyBox()) {
    if (b) b->CollectItem(this);
    collected = true;
  }
  // The piece goes whatever cleared its mark meanwhile: left behind at scale 0 it would keep
  // the board waiting for ever.
  if (goSpineSprite)
    if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
  if (b) {
    RemoveFrom(b->listDestroyingItem, this);
    RemoveFrom(b->DroppingItemList, this);
  }
  engine::Destroy(gameObject);
}

void Item::OnHit() {
  if (IsFireflyBox()) {
    // One firefly per hit; the box goes with its last one.
    if (layerNumber > 0) {
      --layerNumber;
      AudioMgr::GetInstance()->PlaySound("Sound/sound_item_firefly");
      if (BoardBase* b = Board()) b->CollectItem(this);
      if (layerNumber == 0) Destroy(true, true);
    }
  } else if (IsFactory()) {
    // Hits less than 0.2 s apart count once; a factory that waits to produce ignores them.
    if (inProducing || engine::Time::time < hitTimer) return;
    hitTimer = engine::Time::time + 0.2f;
    BoardBase* b = Board();
    if (basketFill_ <= 1) {
      basketFill_ = 3;
      if (b) {
        b->SetFlyingItem(b->FlyingItem() + 1);
        b->StartCoroutine(FactoryProduction(b, this));
      }
    } else {
      --basketFill_;
    }
    // Every third hit produces: the basket shows how many are left.
    if (transform->childCount() > 0)
      if (auto* r = transform->GetChild(0)->gameObject->GetComponent<engine::SpriteRenderer>()) {
        const std::string path = "Sprites/basket" + std::to_string(color - 1) + "_" + std::to_string(basketFill_);
        if (engine::Resources::Exists(typeid(engine::Sprite), path)) r->sprite = engine::Resources::Load<engine::Sprite>(path);
      }
  }
}

void Item::SetNextByHide() {
  Node* cell = node.get();
  if (!cell) return;
  auto& hidden = LevelLoader::Instance().hideConfigItemLayerData;
  const int order = cell->OrderOnBoard();
  if (order < 0 || static_cast<size_t>(order) >= hidden.size()) return;
  const ItemType kind = hidden[static_cast<size_t>(order)];
  if (kind == ItemType::None) return;
  useHideConfig = true;
  hidden[static_cast<size_t>(order)] = ItemType::None;  // each hidden piece shows once
  if (ItemBase* revealed = cell->GenerateItem(kind)) revealed->showSpawnAnim = true;
}

void Item::TimebombBomb() {
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_shijianboom", transform->position(), nullptr, -1);
  if (Node* cell = node.get()) {
    if (cell->oil) engine::Destroy(cell->oil->gameObject);
    if (cell->lockScript) engine::Destroy(cell->lockScript->gameObject);
    cell->oil.reset();
    cell->lockScript.reset();
    LetGo(cell, this);
  }
  if (BoardBase* b = Board()) {
    RemoveFrom(b->listDestroyingItem, this);
    RemoveFrom(b->DroppingItemList, this);
  }
  if (goSpineSprite)
    if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
  engine::Destroy(gameObject);
}

void Item::DestroyItemSameColor(int colorToDestroy, Item* itemToChange) {
  BoardBase* b = Board();
  if (!b) return;
  const bool footclothSpread = itemToChange && itemToChange->node && itemToChange->node->footcloth;
  if (itemToChange) AddOnce(b->sameColorList, itemToChange);
  for (ItemBase* it : b->GetListItem()) {
    if (!it || !(it->IsCookie() || it->IsTimebomb()) || it->color != colorToDestroy) continue;
    // Plain pieces of the colour become the booster's breaker; timebombs stay as they are.
    if (itemToChange && itemToChange->IsBreaker() && !it->IsTimebomb()) ToItem(it)->ChangeType(itemToChange->type);
    AddOnce(b->sameColorList, it);
  }
  b->DestroySameColorList(footclothSpread);
}

void Item::BigCrossDestroy() {
  BoardBase* b = Board();
  if (b && node) b->StartCoroutine(BigCrossSequence(b, this, node->i, node->j));
}

void StartLineSweep(BoardBase* board, bool row, int line, int from) {
  if (board) board->StartCoroutine(LineSweep(board, row, line, from));
}

bool Item::OverlayTakesHit() {
  if (CellHasLock()) {
    node->LockExplode();
    return true;
  }
  if (CellHasOil()) {
    node->OilExplode();
    return true;
  }
  if (movableOil) {
    MovableOilExplode();
    return true;
  }
  return false;
}

void Item::MovableOilExplode() {
  CreateOneOffEffect("Effects/Common/effect_xiaochu_move_oil", transform->position());
  if (MovableOil* oil = movableOil.get()) {
    if (oil->layerNumber <= 1) {
      engine::Destroy(oil->gameObject);
      movableOil.reset();
    } else {
      --oil->layerNumber;
      if (auto* r = oil->GetComponent<engine::SpriteRenderer>()) {
        const std::string path = std::string(Configure::MovableOil) + std::to_string(oil->layerNumber);
        if (engine::Resources::Exists(typeid(engine::Sprite), path)) r->sprite = engine::Resources::Load<engine::Sprite>(path);
        r->sortingOrder = 9;
      }
    }
  }
  Invoke("ResetDestroying", 0.25f);
}

void Item::SweepLine(bool row, int line, int from) { StartLineSweep(Board(), row, line, from); }

void Item::RowDestroy(int row, int column) {
  if (!node) return;
  if (row < 0) row = node->i;
  if (column < 0) column = node->j;
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_hengxiao_jianhua1", transform->position(), nullptr, -2);
  SweepLine(true, row, column);
}

void Item::ColumnDestroy(int column, int row) {
  if (!node) return;
  if (column < 0) column = node->j;
  if (row < 0) row = node->i;
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_shuxiao_jianhua1", transform->position(), nullptr, -2);
  SweepLine(false, column, row);
}

void Item::CrossDestroy() {
  if (!node) return;
  ColumnDestroy(node->j, node->i);
  RowDestroy(node->i, node->j);
}

void Item::BigRowDestroy() {
  if (!node) return;
  BoardBase* b = Board();
  for (int r : {node->i - 1, node->i, node->i + 1})
    if (b && r >= 0 && r < b->Row()) RowDestroy(r, node->j);
}

void Item::BigColumDestroy() {
  if (!node) return;
  BoardBase* b = Board();
  for (int c : {node->j - 1, node->j, node->j + 1})
    if (b && c >= 0 && c < b->Column()) ColumnDestroy(c, node->i);
}

void Item::BombDestory() { SweepBomb(); }

void Item::SweepBomb() {
  BoardBase* b = Board();
  if (!b || !node) return;
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_bomb_explode_new", transform->position(), nullptr, -2);
  b->StartCoroutine(BombSweep(b, node.get(), this, bombRange));
}

}  // namespace game
