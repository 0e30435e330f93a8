// The sweeps too large or too slow for one piece: the big cross of a bomb swapped with a line
// breaker, the whole-board wave, and the staggered destruction of a list of pieces.
#include <cmath>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/WaterWaveEffect.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

void Board::BigCrossDestroy(ItemBase* item) {
  Node* cell = item ? item->node.get() : nullptr;
  if (!cell) return;
  StartCoroutine(BigCrossSequence(cell->i, cell->j));
}

// Three columns, then three rows, centred on the cell the piece stood on when it went off.
// Lines beyond the grid show their effect where such a cell would lie and sweep nothing.
Routine Board::BigCrossSequence(int row, int column) {
  Pending pending(this);
  auto place = [this](int i, int j) {
    if (Node* n = GetNode(i, j)) return n->WorldPosition();
    return transform->TransformPoint(NodeLocalPosition(i, j));
  };
  // The strip of three cells across the centre; each loses its piece as the strip shows.
  auto strip = [this, &place](int i, int j, const char* effect, Vector3 offset) {
    ParticleManager::Instance()->SpawnParticle(effect, place(i, j) + offset, nullptr, -2);
    if (Node* n = GetNode(i, j))
      if (Item* p = ToItem(n->item.get())) p->Destroy(false, true);
  };
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_xiaochu_hengshuxiao_top", place(row, column), nullptr, -2);
  co_await Wait(fxWaitTime_effect_xiaochu_hengshuxiao_top);
  for (int j : {column - 1, column, column + 1}) strip(row, j, "Effects/Common/effect_shuxiao_jianhua1", {});
  co_await Wait(breakerDestroyBeforeTime);
  for (int j : {column - 1, column, column + 1}) StartLineSweep(this, false, j, row);
  AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_bomb_line");
  co_await Wait(0.7f);
  for (int i : {row - 1, row, row + 1})
    strip(i, column, "Effects/Common/effect_hengxiao_jianhua1", {0, nodeSize / 2, 0});
  co_await Wait(0.05f);
  for (int i : {row - 1, row, row + 1}) StartLineSweep(this, true, i, column);
  AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_bomb_line");
  FindMatches();
}

void Board::DestroyAllItems(Item* item) {
  if (item) StartCoroutine(WholeBoardWave(item));
}

Routine Board::WholeBoardWave(Ref<Item> item) {
  Pending pending(this);
  co_await Wait(0.1f);
  if (!item) co_return;
  const Vector3 start = item->transform->position();
  if (WaterWaveEffect* ripple = WaterWaveEffect::OnMainCamera()) {
    ripple->SetEnabled(true);
    ripple->StartWave(start);
  }
  std::vector<ItemRef> all;
  for (ItemBase* p : GetListItem())
    if (p) all.emplace_back(p);
  std::vector<ItemRef> reached;
  float radius = 0;
  inBreakerEffect = true;
  while (radius < 20) {
    radius += 4.5f * engine::Time::deltaTime;
    for (const ItemRef& ref : all) {
      Item* p = ToItem(ref.get());
      if (!p || Contains(reached, p)) continue;
      const Vector3 d = p->transform->position() - start;
      const float distance = std::hypot(d.x, d.y);
      if (distance >= radius) continue;
      reached.emplace_back(p);
      if (!p->node || !p->node->item) continue;
      engine::Transform* child = p->Transform_goSprite();
      // The piece the wave starts from stands at distance 0: it has no direction to be pushed.
      if (p->Movable() && child && distance > 1e-4f) {
        const Vector3 punch = Vector3{d.x / distance, d.y / distance, 0} * (bombPower / std::sqrt(distance));
        child->SetLocalPosition({0, 0, 0});
        engine::Tweens::Kill(child);
        engine::DOPunchPosition(child, punch, bombPunch.duration, bombPunch.vibrato, 1).OnComplete([child] {
          child->SetLocalPosition({0, 0, 0});
        });
        engine::DOPunchScale(child, punch * 0.1f, bombPunch.duration, bombPunch.vibrato, 1).OnComplete([child] {
          child->SetLocalScale({1, 1, 1});
        });
      }
      p->Destroy(false, true);
    }
    co_await engine::EndOfFrame();
  }
  co_await Wait(0.1f);
  inBreakerEffect = false;
  FindMatches();
}

void Board::DestroySameColorList(bool footclothSpread) { StartCoroutine(SameColorListSequence(footclothSpread)); }

// The list is walked by index: a piece added behind the current place is still reached.
Routine Board::SameColorListSequence(bool footclothSpread) {
  Pending pending(this);
  co_await Wait(0.1f);
  for (size_t k = 0; k < sameColorList.size(); ++k) {
    Item* p = ToItem(sameColorList[k].get());
    if (!p || p->destroying) continue;
    if (footclothSpread && p->node) p->node->FootclothSpread();
    Node* cell = p->node.get();
    p->Destroy(false, true);
    if (cell) cell->Blur();
    co_await Wait(0.05f);
  }
  sameColorList.clear();
  FindMatches();
}

void Board::DestroyChangeItemList() { StartCoroutine(ChangeItemListSequence()); }

Routine Board::ChangeItemListSequence() {
  Pending pending(this);
  co_await Wait(0.1f);
  for (size_t k = 0; k < changeItemsList.size(); ++k) {
    Item* p = ToItem(changeItemsList[k].get());
    if (!p || p->destroying) continue;
    p->Destroy(false, true);
    co_await Wait(0.1f);
  }
  changeItemsList.clear();
  FindMatches();
}

void Board::ChangeBoardCookiesType(ItemType changeTo, int color) {
  for (ItemBase* p : GetListItem()) {
    if (!p || !p->IsCookie() || p->color != color) continue;
    changeItemsList.emplace_back(p);
    ToItem(p)->ChangeType(changeTo);
  }
}

}  // namespace game
