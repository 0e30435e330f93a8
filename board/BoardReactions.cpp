// What a destroyed piece does to the blockers around it: layered blockers lose a layer, oil and
// chocolate next to it are hit, factories and firefly boxes count the hit. And what follows:
// a factory's products, a butterfly's fish, a finished cake's explosion, and footcloth spread
// over a matched group.
#include <algorithm>
#include <array>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/ResMgr.h"
#include "core/ResourceManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Vector3;

namespace {

// Both ends of a flight are put at this z, so fish and products move parallel to the board and a
// flight's length depends on x and y alone.
constexpr float kFlightZ = -19;

// An overlay object whose type is None counts as no oil; testing the pointer alone would take a
// cleared cell for an oily one. HasLock follows the same rule.
bool HasOil(const Node* n) { return n && n->oil && n->oil->type != OilType::None; }
bool HasLock(const Node* n) { return n && n->lockScript && n->lockScript->type != LockType::None; }

Vector3 AtFlightDepth(Vector3 p) { return {p.x, p.y, kFlightZ}; }

// The cells above, below, right and left of the piece's cell: the order layered blockers are
// hit in. Missing neighbours are null.
std::array<Node*, 4> LayerHitOrder(const ItemBase* p) {
  // A null piece, or one without a cell, gives four null entries, so callers need only the null
  // test they already make for the board's edge.
  Node* n = p ? p->node.get() : nullptr;
  if (!n) return {};
  return {n->TopNeighbor(), n->BottomNeighbor(), n->RightNeighbor(), n->leftNeighbor()};
}

// Destroys each neighbour piece the test picks, once, in the layered blockers' order; true
// when any was asked.
template <class Test>
bool HitNeighbours(const ItemBase* p, Test test) {
  bool any = false;
  // The four cells are fixed before the first hit, but each cell's piece is read at its turn, so a
  // change made by an earlier hit is seen by the later ones.
  for (Node* c : LayerHitOrder(p)) {
    ItemBase* q = c ? c->item.get() : nullptr;
    if (!q || !test(*q)) continue;
    ToItem(q)->Destroy(false, true);
    any = true;
  }
  return any;
}

}  // namespace

// ---- neighbour hits

void Board::DestoryNeighborItems(ItemBase* item) {
  // An index other than -1 means a cake is exploding. The explosion strikes the board by itself,
  // so hits on neighbours stay off until it resets the index.
  if (!item || item->IsCake() || cakeWaitForDestroyIndex != -1) return;
  // Blockers of these kinds pass no hit on when they go; otherwise one broken stone could wear
  // down the stone beside it and run on through a whole row.
  if (item->IsStone() || item->IsChocolate() || item->IsCoconut() || item->IsCollectable() ||
      item->IsMoveStaticStone())
    return;
  DestoryCoconut(item);
  DestroyStone(item);
  DestroyMoveStaticStone(item);
  DestroyCakePart(item);
}

void Board::DestoryCoconut(ItemBase* item) {
  if (!item || item->IsCoconut() || item->IsStone()) return;
  HitNeighbours(item, [](const ItemBase& q) { return q.IsCoconut(); });
}

// Only a stone is turned away here. The wider list of blockers is kept by DestoryNeighborItems, so
// a direct call with a coconut still hits the stones around it.
void Board::DestroyStone(ItemBase* item) {
  if (!item || item->IsStone()) return;
  HitNeighbours(item, [](const ItemBase& q) { return q.IsStone(); });
}

void Board::DestroyMoveStaticStone(ItemBase* item) {
  if (!item || item->IsMoveStaticStone()) return;
  HitNeighbours(item, [](const ItemBase& q) { return q.IsMoveStaticStone(); });
}

// Tests the cake index itself, so that a direct call is also held off during an explosion.
void Board::DestroyCakePart(ItemBase* item) {
  if (!item || item->IsCake() || cakeWaitForDestroyIndex != -1) return;
  HitNeighbours(item, [](const ItemBase& q) { return q.IsCake(); });
}

void Board::DestroyNeighborOilChocolate(ItemBase* item) {
  if (!item || item->IsCake() || cakeWaitForDestroyIndex != -1) return;
  // Collectables are missing from this list, unlike the one in DestoryNeighborItems: they hit no
  // layered blocker but do reach oil and chocolate.
  if (item->IsStone() || item->IsChocolate() || item->IsCoconut() || item->IsMoveStaticStone()) return;
  DestroyOil(item);
  DestoryChocolate(item);
}

void Board::DestroyOil(ItemBase* item) {
  // A piece that is under oil itself leaves its neighbours' oil alone, so one hit does not travel
  // through an oily patch.
  if (!item || HasOil(item->node.get())) return;
  // The hit goes to the oil over the neighbour's piece.
  for (Node* c : LayerHitOrder(item))
    if (HasOil(c))
      if (ItemBase* q = c->item.get()) ToItem(q)->Destroy(false, true);
}

void Board::DestoryChocolate(ItemBase* item) {
  if (!item || item->IsChocolate() || item->IsStone() || item->IsCoconut()) return;
  for (Node* c : LayerHitOrder(item)) {
    ItemBase* q = c ? c->item.get() : nullptr;
    if (!q || !q->IsChocolate()) continue;
    // Only a chocolate whose destruction this hit started keeps the next swap from spreading.
    const bool was = q->destroying;
    ToItem(q)->Destroy(false, true);
    // The flag is read back after the call, so a hit that did not set the chocolate going leaves
    // destroyedChocolate as it was.
    if (!was && q->destroying) destroyedChocolate = true;
  }
}

// Factories and firefly boxes are told of the hit through OnHit and are not destroyed from here. A
// firefly box sets off no such hits itself, while a factory does.
void Board::HitNeighborItems(ItemBase* item) {
  if (!item || item->IsStone() || item->IsCake() || item->IsFireflyBox()) return;
  Node* n = item->node.get();
  if (!n) return;
  for (Node* c : {n->TopNeighbor(), n->BottomNeighbor(), n->leftNeighbor(), n->RightNeighbor()}) {
    ItemBase* q = c ? c->item.get() : nullptr;
    if (q && (q->IsFactory() || q->IsFireflyBox())) ToItem(q)->OnHit();
  }
}

// ---- factories

void Board::FactoryProduce(ItemBase* factoryBase) {
  Item* factory = ToItem(factoryBase);
  if (!factory) return;
  const int c = factory->color;
  // This list is a board member rebuilt on each call. It is a coarse first choice; the strict test
  // is made on each draw below.
  factoryNodes.clear();
  for (Node* n : nodes) {
    ItemBase* p = n ? n->item.get() : nullptr;
    if (!p || !n->CanStoreItem() || p->IsStone() || p->IsChocolate() || p->IsCoconut() || p->color == c) continue;
    factoryNodes.push_back(n);
  }

  int products = 0;
  if (!factoryNodes.empty()) {
    const Vector3 from = AtFlightDepth(factory->transform->position());
    // Cells are drawn with replacement, and a refused draw uses up a try, so the cap of 99 ends
    // the loop when too few cells qualify. With only two suitable cells, two products leave and
    // the remaining draws are refused.
    for (int tries = 0; tries < 99 && products < 4; ++tries) {
      Node* n = factoryNodes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(factoryNodes.size())))];
      ItemBase* p = n->item.get();
      if (!n->CanStoreItem() || !p) continue;
      // The list is shared by all factories and holds the cells a product is flying to, so no cell
      // is promised two products.
      if (std::find(factoryProduceNodeList.begin(), factoryProduceNodeList.end(), n) != factoryProduceNodeList.end())
        continue;
      if (!p->IsCookie() || p->IsFactory() || p->color == c || HasOil(n) || HasLock(n) || factory->movableOil) continue;

      factoryProduceNodeList.push_back(n);
      // The pictures count from 0 and the colours from 1: colour 3 loads f2.
      engine::GameObject* sprite = ResourceManager::CreateSprite("Textures/symbol/f" + std::to_string(c - 1), nullptr, 99);
      sprite->transform->SetPosition(from);
      SetFlyingItem(FlyingItem() + 1);
      ++products;
      Ref<Board> board(this);
      Ref<Item> f(factory);
      Ref<Node> cell(n);
      Ref<engine::GameObject> go(sprite);
      // The landing point is fixed at launch, but the board may shift during the 0.9 seconds. The
      // callback therefore holds Refs, tests each one, and acts on whatever piece the cell holds
      // on landing.
      engine::DOMove(sprite->transform, AtFlightDepth(p->transform->position()), 0.9f)
          .SetEase(engine::Ease::InSine)
          .OnComplete([board, f, cell, go, c] {
            if (f) f->inProducing = false;
            if (go) engine::Destroy(go.get());
            Board* b = board.get();
            if (!b) return;
            b->SetFlyingItem(b->FlyingItem() - 1);
            if (Node* at = cell.get()) {
              ItemBase* now = at->item.get();
              // The cell's piece may have gone during the flight; the product then becomes a new
              // piece of its colour.
              if (!now) {
                at->GenerateItem(CookieOf(c));
              } else if (now->IsCookie() && !HasOil(at) && !HasLock(at) && !now->movableOil) {
                // Only a plain piece takes the colour: a cat, coconut or breaker that fell in
                // meanwhile would be lost to it.
                ToItem(now)->ChangeColor(c);
              }
              auto& list = b->factoryProduceNodeList;
              list.erase(std::remove(list.begin(), list.end(), at), list.end());
            }
          });
    }
  }
  // A factory that sent fewer than four is free again at once; with four in flight it stays
  // busy, and the first one to land frees it.
  if (products < 4) factory->inProducing = false;
  // Gives back one count that this call did not add, after each product has added its own. Entered
  // at 1 with four products, the count goes to 5 and then 4, so it never touches zero while they
  // fly.
  SetFlyingItem(FlyingItem() - 1);
}

// ---- butterflies

void Board::DestroyButterfly(ItemBase* butterfly) {
  // The count is given back even without a butterfly, or the board would go on counting a flight
  // that never ends.
  if (!butterfly) {
    SetFlyingItem(FlyingItem() - 1);
    return;
  }
  const int c = butterfly->color;
  const Vector3 from = butterfly->transform->position();
  // Pieces already going or already the aim of another fish are left out, so that no fish is
  // wasted on them.
  std::vector<ItemBase*> candidates;
  for (ItemBase* p : GetListItem())
    if (p && !p->destroying && !Contains(butterflyFlyingToList, p) && !p->IsCookieRainbow() && !p->IsButterfly())
      candidates.push_back(p);
  std::vector<ItemBase*> targets;
  if (candidates.size() < 3) {
    targets = candidates;
  } else {
    // Each pick is erased from the candidates, so the three targets differ.
    for (int k = 0; k < 3; ++k) {
      const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
      targets.push_back(candidates[static_cast<size_t>(pick)]);
      candidates.erase(candidates.begin() + pick);
    }
  }

  auto controller = engine::Resources::Exists(typeid(engine::AnimatorController), "Animator/Fish")
                        ? engine::Resources::Load<engine::AnimatorController>("Animator/Fish")
                        : nullptr;
  for (ItemBase* target : targets) {
    // Reserved before the fish leaves, so a second butterfly destroyed during the flight chooses
    // other pieces.
    butterflyFlyingToList.emplace_back(target);
    // The fish wears the butterfly's own picture, which counts its colours from 1.
    engine::GameObject* fish = ResourceManager::CreateSprite("Textures/symbol/fish" + std::to_string(c), transform, 6, "UI");
    AudioMgr::GetInstance()->PlaySound("Sound/sound_item_birdfly");
    if (controller) {
      auto* a = fish->AddComponent<engine::Animator>();
      a->SetController(controller);
      // The animations count from 0, unlike the picture: colour 3 wears fish3 and plays FishAnim2.
      a->Play("FishAnim" + std::to_string(c - 1));
    }
    const Vector3 to = target->transform->position();
    if (to.x > from.x) fish->transform->SetLocalScale({-1, 1, 1});
    fish->transform->SetPosition(AtFlightDepth(from));
    SetFlyingItem(FlyingItem() + 1);
    // A constant speed of 5 units a second: a target 10 units away is reached in 2 seconds.
    const float seconds = Vector3::Distance(AtFlightDepth(from), AtFlightDepth(to)) / 5;
    Ref<Board> board(this);
    Ref<ItemBase> aim(target);
    Ref<engine::GameObject> go(fish);
    engine::DOMove(fish->transform, AtFlightDepth(to), seconds)
        .SetEase(engine::Ease::InSine)
        .OnComplete([board, aim, go] {
          if (go) engine::Destroy(go.get());
          Board* b = board.get();
          if (!b) return;
          // The count falls before the hit, and the reservation is lifted afterwards whether or
          // not the piece was still there. The hit follows the piece, not the cell it stood in at
          // launch.
          b->SetFlyingItem(b->FlyingItem() - 1);
          if (ItemBase* t = aim.get()) ToItem(t)->Destroy(false, true);
          RemoveFrom(b->butterflyFlyingToList, aim.raw());
        });
  }
  // The butterfly's own count goes last, once each fish holds one: from 1, three fish make 4, then
  // 3.
  SetFlyingItem(FlyingItem() - 1);
}

// ---- cakes

void Board::DestroyCake(ItemBase* cakePart) {
  // Only the cell is handed on; the routine finds the cake by it after its waits, when the part
  // itself may have changed.
  Node* cell = cakePart ? cakePart->node.get() : nullptr;
  if (cell) StartCoroutine(WaitAndExplodeCake(cell));
}

engine::Routine Board::WaitAndExplodeCake(Ref<Node> cell) {
  Pending pending(this);
  co_await Wait(0.02f);
  while (cakeWaitForDestroyIndex != -1) co_await Wait(0.35f);
  // The cell may have gone while another cake's explosion was waited out.
  if (!cell) co_return;
  for (auto& [index, cake] : cakeIndexDict) {
    if (std::none_of(cake.cakeParts.begin(), cake.cakeParts.end(), [&](const Ref<Node>& n) { return n == cell.get(); }))
      continue;
    // The cake goes off only when all four parts are down to layer 1. With three at 1 and one at 2
    // the count is 3 and nothing happens; a later call tests again.
    const int worn = static_cast<int>(std::count_if(cake.cakeParts.begin(), cake.cakeParts.end(), [](const Ref<Node>& n) {
      ItemBase* p = n ? n->item.get() : nullptr;
      return p && p->layerNumber == 1;
    }));
    if (worn != 4) continue;
    // Set before the explosion starts: it closes the board to neighbour hits and to other waiting
    // cakes at once, and CakeExplosion looks up its parts by it.
    cakeWaitForDestroyIndex = index;
    StartCoroutine(CakeExplosion());
    // One explosion at a time: the one it started holds the board until it ends.
    break;
  }
}

engine::Routine Board::CakeExplosion() {
  engine::Log::Info("CakeExplosion");
  // Counted as a flying item from here to the end, so the board does not look settled during the
  // one-second pause.
  SetFlyingItem(FlyingItem() + 1);
  co_await Wait(1.0f);
  std::vector<Ref<Node>> parts;
  // The parts are copied, so the destruction below does not depend on the dictionary entry staying
  // unchanged. An index not found leaves the list empty.
  if (auto it = cakeIndexDict.find(cakeWaitForDestroyIndex); it != cakeIndexDict.end()) parts = it->second.cakeParts;
  for (Node* n : nodes) {
    ItemBase* p = n->item.get();
    // Cells that are empty or hold a cake part have no piece to destroy here, so their jelly is
    // hit directly.
    if (p && !p->IsCake()) ToItem(p)->Destroy(false, true);
    else n->JellyExplode();
  }
  // The cake's own parts go last, after the sweep that skipped them.
  for (const Ref<Node>& n : parts)
    if (ItemBase* p = n ? n->item.get() : nullptr; p && p->IsCake()) ToItem(p)->Destroy(true, true);
  co_await Wait(0.1f);
  // Opens the board again: neighbour hits work from here, and a cake waiting in WaitAndExplodeCake
  // may take its turn.
  cakeWaitForDestroyIndex = -1;
  SetFlyingItem(FlyingItem() - 1);
}

// ---- footcloth

void Board::FootclothProgressInFindMatches(const std::vector<Item*>& group) {
  // The group must already touch footcloth at one cell at least; from there it spreads to the rest
  // of the match.
  const bool touches = std::any_of(group.begin(), group.end(), [](Item* p) { return p && p->node && p->node->footcloth; });
  if (!touches) return;
  for (Item* p : group) {
    Node* n = p ? p->node.get() : nullptr;
    // Covered cells are passed over, so each one counts towards the target once.
    if (!n || n->footcloth) continue;
    // Unlike a sweep's spread, a match covers jelly, locked and oily cells too.
    engine::GameObject* go = nullptr;
    if (auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>("Prefabs/Items/footcloth")) go = engine::Instantiate(t, n->transform);
    else go = engine::GameObject::Create("footcloth", n->transform);
    go->transform->SetLocalPosition({0, 0, 0});
    if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = 1;
    Footcloth* f = go->GetComponent<Footcloth>();
    n->footcloth = f ? f : go->AddComponent<Footcloth>();
    for (GameTarget& g : GameTargets())
      if (g.type == GameTargetType::Footcloth) {
        // Only the first footcloth target is lowered, and it stops at 0 however many more cells
        // are covered.
        if (g.amount > 0) g.amount -= 1;
        break;
      }
    UpdateTargetAmount();
  }
}

}  // namespace game
