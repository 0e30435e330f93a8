// Special-pair combinations and the flight of grouped pieces into their special piece. The
// rainbow pairs and the big cross are the board's sequences: they outlive both pieces.
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "level/Node.h"
#include "pieces/Item.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/SpineManager.h"
#include "pieces/PieceHelpers.h"

namespace game {

namespace {

bool IsLine(const Item* i) { return i->IsColOrRowBreaker(); }

}  // namespace

// Handles two rainbows, or a rainbow with a plain kind, in either order; the board always gets the
// rainbow first, then the partner's colour and the partner. A breaker as partner matches no branch
// here and is left to the two rainbow methods below.
void Item::RainbowDestroy(Item* thisItem, Item* otherItem) {
  auto partnerKind = [](const Item* o) {
    return o->IsCookie() || o->IsCoconut() || o->IsButterfly() || o->IsEgg() || o->IsTimebomb();
  };
  BoardBase* b = thisItem->Board();
  if (!b) return;
  if (thisItem->IsCookieRainbow() && otherItem->IsCookieRainbow()) b->TwoRainbowDestroy(thisItem, otherItem);
  else if (thisItem->IsCookieRainbow() && partnerKind(otherItem)) b->RainbowDestroy(thisItem, otherItem->color, otherItem);
  else if (otherItem->IsCookieRainbow() && partnerKind(thisItem)) b->RainbowDestroy(otherItem, thisItem->color, thisItem);
}

void Item::ColRomBreakerDestroy(Item* item, Item* otherItem) {
  const bool acts = ((item->Movable() && IsLine(otherItem)) || (IsLine(item) && otherItem->Movable())) &&
                    !(IsLine(item) && IsLine(otherItem));
  if (!acts) return;
  auto effectOf = [](const Item* i) {
    return i->IsRowBreaker() ? BreakerEffect::Row : i->IsColumnBreaker() ? BreakerEffect::Column : BreakerEffect::None;
  };
  // OnStartDestroy reads effect to choose the sweep. A row breaker swapped with a cookie gets Row,
  // the cookie None, and only the breaker is destroyed here. With a bomb or a rainbow as partner
  // the effects are set but nothing goes off.
  item->effect = effectOf(item);
  otherItem->effect = effectOf(otherItem);
  auto plainish = [](const Item* i) { return !i->IsBombBreaker() && !IsLine(i) && !i->IsCookieRainbow(); };
  if (item->effect != BreakerEffect::None && otherItem->effect == BreakerEffect::None && plainish(otherItem))
    item->Destroy(false, false);
  else if (otherItem->effect != BreakerEffect::None && item->effect == BreakerEffect::None && plainish(item))
    otherItem->Destroy(false, false);
}

void Item::BombBreakerDestroy(Item* item, Item* swapItem) {
  // The bomb goes off now and leaves its second blast behind.
  if (item->IsBombBreaker() && (swapItem->IsCookie() || item->Movable()) && !swapItem->IsCookieRainbow() &&
      !IsLine(swapItem)) {
    item->Destroy(false, true);
    // Destroy has only begun the shrink, so arming the bomb now is in time: OnCompleteDestroy
    // hands isSecondBomb to the bomb left on the cell, and Update sets that one off when its timer
    // passes one second.
    item->SetToSecondBomb();
  } else if (swapItem->IsBombBreaker() && (item->IsCookie() || (item->Movable() && !item->IsCookieRainbow())) &&
             !IsLine(item)) {
    swapItem->Destroy(false, true);
    swapItem->SetToSecondBomb();
  }
}

void Item::RainbowAndBombCombineDestroy(Item* thisItem, Item* otherItem) {
  // The two may come in either order. Neither is destroyed here; the board's sequence gets both,
  // with the bomb's kind and colour.
  Item* rainbow = thisItem->IsCookieRainbow() ? thisItem : otherItem->IsCookieRainbow() ? otherItem : nullptr;
  Item* bomb = thisItem->IsBombBreaker() ? thisItem : otherItem->IsBombBreaker() ? otherItem : nullptr;
  if (!rainbow || !bomb) return;
  if (BoardBase* b = rainbow->Board()) b->RainbowWithBreaker(rainbow, bomb->type, bomb->color, bomb);
}

void Item::RainbowAndColOrRowCombinedestroy(Item* item1, Item* item2) {
  Item* rainbow = item1->IsCookieRainbow() ? item1 : item2->IsCookieRainbow() ? item2 : nullptr;
  Item* line = IsLine(item1) ? item1 : IsLine(item2) ? item2 : nullptr;
  if (!rainbow || !line) return;
  if (BoardBase* b = rainbow->Board()) b->RainbowWithBreaker(rainbow, line->type, line->color, line);
}

void Item::TwoColRowCombineDestroy(Item* thisItem, Item* otherItem) {
  if (!IsLine(thisItem) || !IsLine(otherItem)) return;
  // The directions of the two do not matter: two row breakers also clear both the row and the
  // column of the first piece.
  thisItem->effect = BreakerEffect::Cross;
  // The partner lies on the cross and goes with it as a plain piece; its look stays.
  otherItem->type = ItemType::Cookie1;
  // Kind and effect both have to be cleared, because OnStartDestroy goes by effect first and, when
  // that is None, by the kind. Otherwise the partner would start a sweep of its own when the cross
  // hits it.
  otherItem->effect = BreakerEffect::None;
  thisItem->Destroy(false, false);
}

void Item::TwoBombCombineDestroy(Item* thisItem, Item* otherItem) {
  if (!thisItem->IsBombBreaker() || !otherItem->IsBombBreaker()) return;
  // The blast starts when the shrink starts, a frame later, so the wider reach still counts.
  thisItem->bombRange = 3;
  // OnCompleteDestroy copies the range to the bomb left behind, so the second blasts reach 3 as
  // well.
  otherItem->bombRange = 3;
  // BombBreakerDestroy may already have set this bomb off, in which case the call returns at once;
  // the range still counts, as SweepBomb reads it only when the blast starts.
  thisItem->Destroy(false, true);
  thisItem->SetToSecondBomb();
  otherItem->Destroy(false, true);
  otherItem->SetToSecondBomb();
  if (BoardBase* b = thisItem->Board()) b->FindMatches();
}

void Item::BombAndColRowBreakerCombineDestroy(Item* item, Item* swapItem) {
  // The line and bomb methods above both turn this pair down, so neither piece has been set off by
  // them.
  const bool pair = (item->IsBombBreaker() && IsLine(swapItem)) || (IsLine(item) && swapItem->IsBombBreaker());
  if (!pair) return;
  item->effect = BreakerEffect::BigCross;
  if (BoardBase* b = item->Board()) b->inBigCross = true;
  swapItem->type = ItemType::Cookie1;
  swapItem->effect = BreakerEffect::None;
  item->Destroy(false, true);
}

void Item::DestroyByCombine(engine::Vector3 combinePos, bool forced) {
  // These kinds do not fly to the special piece; they are destroyed where they are and hit their
  // neighbours.
  if (IsButterfly() || IsEgg()) {
    Destroy(false, true);
    return;
  }
  if (destroying) return;
  destroying = true;

  // With a destroyTime of 0.3, an ordinary member flies for 0.4 seconds and the one that leaves
  // the special piece for 0.2.
  float flight = destroyTime + 0.1f;
  if (next != ItemType::None) {
    // The piece that becomes the special one arrives first.
    ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_collect", transform->position(), nullptr, -1);
    flight = destroyTime - 0.1f;
  }
  OnHit();
  if (!Destroyable() && !forced) return;

  // The grouped flight plays the lock's sound itself before the lock plays its own.
  if (CellHasLock()) AudioMgr::GetInstance()->PlaySound("Sound/sound_clear_lock");
  if (OverlayTakesHit()) return;

  BoardBase* b = Board();
  if (b) AddOnce(b->listDestroyingItem, this);
  if (node) node->Blur();
  if (transform->childCount() > 0) {
    engine::Transform* child = transform->GetChild(0);
    // A scale tween still running on the look, such as the spawn growth from BuildLook, would
    // fight the shrink over the same scale.
    engine::Tweens::Kill(child);
    engine::DOScale(child, 0.1f, destroyTime);
  }
  if (!collected) {
    if (b) b->CollectItem(this);
    // Marked now so that OnCompleteDestroy does not count the piece for the goals a second time.
    collected = true;
  }
  // The flight takes the place of the shrink in StartShrink and runs the same two callbacks. The
  // successor is still generated on the piece's own cell, not at combinePos.
  engine::DOMove(transform, combinePos, flight)
      .SetEase(engine::Ease::OutQuint)
      .OnStart([this] { OnStartDestroy(); })
      .OnComplete([this] { OnCompleteDestroy(); });
}

}  // namespace game
