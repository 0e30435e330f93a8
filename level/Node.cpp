/*
 * Answers where a cell lies and applies hits to the layers on it. Jelly, lock and oil share one
 * pattern: a level-2 layer takes the level-1 picture and type in place, while the last layer is
 * reported to the board, its object is destroyed and the cell's reference is cleared. Footcloth
 * goes the other way: it is added to the cell and the matching goal is counted down. The board
 * pointer supplies neighbours, positions and goals; without it the layers still change, but
 * nothing is collected or counted.
 */
#include "level/Node.h"

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "level/BoardBase.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/ResMgr.h"
#include "level/LevelLoader.h"
#include "level/Overlays.h"
#include "level/Tile.h"

namespace game {

namespace {
// The overlay's picture becomes the one a template shows (a level-2 layer turning into level 1).
void TakePictureOf(engine::GameObject* target, const std::string& templatePath) {
  // Any missing link, such as a template that fails to load, leaves the old picture up. Callers
  // lower the layer's type regardless, so the hit still counts.
  if (!target) return;
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(templatePath);
  if (!t) return;
  auto* r = target->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!r) return;
  r->sprite = engine::SpriteRenderer::SpriteOf(*t);
}

// Puts lock and oil effects at the piece, whose position can differ from its cell's, and falls
// back to the cell when it holds none.
engine::Vector3 PositionOfPieceOr(const Node* n) {
  if (ItemBase* p = n->item.get()) return p->transform->position();
  return n->WorldPosition();
}
}  // namespace

void Node::Awake() { cacheTransform = transform; }

// Index into the loader's per-cell lists, row by row from the top: row 2, column 3 on a board 9
// wide gives 3 + 2 * 9 = 21.
int Node::OrderOnBoard() const { return j + i * LevelLoader::Instance().column; }

engine::Vector3 Node::WorldPosition() const {
  if (!board) return transform->position();
  return board->transform->TransformPoint(board->NodeLocalPosition(i, j));
}

Node* Node::TopNeighbor() const { return board ? board->GetNode(i - 1, j) : nullptr; }
Node* Node::BottomNeighbor() const { return board ? board->GetNode(i + 1, j) : nullptr; }
Node* Node::leftNeighbor() const { return board ? board->GetNode(i, j - 1) : nullptr; }
Node* Node::RightNeighbor() const { return board ? board->GetNode(i, j + 1) : nullptr; }
Node* Node::TopLeftNeighbor() const { return board ? board->GetNode(i - 1, j - 1) : nullptr; }
Node* Node::TopRightNeighbor() const { return board ? board->GetNode(i - 1, j + 1) : nullptr; }
Node* Node::BottomLeftNeighbor() const { return board ? board->GetNode(i + 1, j - 1) : nullptr; }
Node* Node::BottomRightNeighbor() const { return board ? board->GetNode(i + 1, j + 1) : nullptr; }

// Pass-through and spawner cells fail this even with a tile.
bool Node::CanStoreItem() const {
  return tile && (type == TileType::LightTile || type == TileType::DarkTile);
}

void Node::JellyExplode() {
  // A piece outside this list shields the jelly from the hit; an empty cell lets it through.
  if (ItemBase* p = item.get()) {
    const bool takesJelly = p->IsCookie() || p->IsButterfly() || p->IsColOrRowBreaker() || p->IsBombBreaker() ||
                            p->type == ItemType::Coconut1Layer;
    if (!takesJelly) return;
  }
  Jelly* jl = jelly.get();
  if (!jl) return;
  if (jl->type == JellyType::Jelly1) {
    ParticleManager::Instance()->SpawnParticle("Effects/hd/effect_destroy_jelly1", WorldPosition(), nullptr, -2);
    // Destruction lands at the frame's end, so the collection still sees the jelly.
    engine::Destroy(jl->gameObject);
    jelly = nullptr;
    if (board) board->CollectJelly(jl);
  } else if (jl->type == JellyType::Jelly2) {
    ParticleManager::Instance()->SpawnParticle("Effects/hd/effect_destroy_jelly2", WorldPosition(), nullptr, -2);
    TakePictureOf(jl->gameObject, "Prefabs/JellyBear/jelly1");
    jl->type = JellyType::Jelly1;
  }
}

void Node::LockExplode() {
  Lock* lk = lockScript.get();
  if (!lk) return;
  AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_lock");
  const engine::Vector3 at = PositionOfPieceOr(this);
  if (lk->type == LockType::Lock2) {
    CreateOneOffEffect("Effects/hd/effect_destroy_lock2", at, 3);
    TakePictureOf(lk->gameObject, "Prefabs/Items/lock1");
    lk->type = LockType::Lock1;
  } else {
    CreateOneOffEffect("Effects/hd/effect_destroy_lock1", at, 3);
    engine::Destroy(lk->gameObject);
    // The board is handed the lock while lockScript still refers to it; the reference is cleared
    // only afterwards.
    if (board) board->CollectLock(lk);
    lockScript = nullptr;
  }
  if (ItemBase* p = item.get()) p->ResetDestroyingDelay(0.25f);
}

void Node::OilExplode() {
  Oil* ol = oil.get();
  if (!ol) return;
  const engine::Vector3 at = PositionOfPieceOr(this);
  if (ol->type == OilType::Oil2) {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_oil2");
    CreateOneOffEffect("Effects/Common/effect_xiaochu_move_oil", at, 3);
    TakePictureOf(ol->gameObject, "Prefabs/Items/Oil1");
    ol->type = OilType::Oil1;
  } else {
    AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_oil");
    CreateOneOffEffect("Effects/Common/effect_xiaochu_move_oil", at, 3);
    if (board) board->CollectOil(ol);
    engine::Destroy(ol->gameObject);
    oil = nullptr;
  }
  if (ItemBase* p = item.get()) p->ResetDestroyingDelay(0.25f);
}

void Node::FootclothSpread() {
  // Footcloth needs a storing cell free of the other overlays, and a stone or hard stone keeps it
  // out.
  if (!CanStoreItem() || footcloth || lockScript || oil || jelly) return;
  if (ItemBase* p = item.get(); p && (p->IsStone() || p->IsHardStone())) return;
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>("Prefabs/Items/footcloth");
  if (!t) return;
  engine::GameObject* go = engine::Instantiate(t, transform);
  go->transform->SetLocalPosition({0, 0, 0});
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->sortingOrder = 1;
  Footcloth* fc = go->GetComponent<Footcloth>();
  if (!fc) fc = go->AddComponent<Footcloth>();
  footcloth = fc;
  if (!board) return;
  // Only the first footcloth goal is lowered, and it stops at 0, so further spreading cannot push
  // it negative. The list is changed in place, which is why the loop takes references.
  for (GameTarget& g : board->GameTargets()) {
    if (g.type != GameTargetType::Footcloth) continue;
    if (g.amount > 0) g.amount -= 1;
    break;
  }
  board->UpdateTargetAmount();
}

void Node::Blur() {
  if (!CanStoreItem()) return;
  engine::GameObject* go = goBlur.get();
  if (!go) return;
  if (!go->activeSelf()) go->SetActive(true);
  if (auto* a = go->GetComponentInChildren<engine::Animator>(true)) a->CrossFade("Blur", 0);
}

}  // namespace game

