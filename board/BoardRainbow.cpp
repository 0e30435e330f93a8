// The rainbow combinations: a rainbow with a plain piece, with a breaker, fired alone, and two
// rainbows together. Each is a timed sequence on the board; it ends with a match pass.
#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardHelpers.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "level/Node.h"
#include "pieces/Item.h"

namespace game {

using engine::Ref;
using engine::Routine;
using engine::Vector3;

// The working state of one rainbow sequence. Its targets are its own, so that two sequences
// running at once never destroy or release each other's pieces.
struct Board::RainbowRun {
  enum class Kind { Colour, Breaker, Nothing };
  Kind kind = Kind::Colour;
  Ref<Item> rainbow, partner;
  ItemType changeTo = ItemType::None;
  Vector3 origin;  // where the rainbow stood when it was set off
  Ref<engine::GameObject> opening;
  bool footcloth = false;
  std::vector<ItemRef> targets;
  int trailsInFlight = 0;
  float trailSpeed = 25;
  engine::Ease trailEase = engine::Ease::InExpo;
};

namespace {

float PlaneDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool OnFootcloth(const ItemBase* p) { return p && p->node && p->node->footcloth; }

// Takes a target at random off the list.
BoardBase::ItemRef TakeRandom(std::vector<BoardBase::ItemRef>& list) {
  const int k = engine::Random::Range(0, static_cast<int>(list.size()));
  BoardBase::ItemRef r = list[static_cast<size_t>(k)];
  list.erase(list.begin() + k);
  return r;
}

void SetEffectEntry(BoardBase& b, ItemBase* target, engine::GameObject* effect) {
  for (auto& [item, fx] : b.dictEffectItem)
    if (item.get() == target) {
      fx = effect;
      return;
    }
  b.dictEffectItem.emplace_back(target, effect);
}

engine::GameObject* EffectEntry(BoardBase& b, const ItemBase* target) {
  for (auto& [item, fx] : b.dictEffectItem)
    if (item.get() == target) return fx.get();
  return nullptr;
}

void RemoveEffectEntry(BoardBase& b, const ItemBase* target) {
  auto& d = b.dictEffectItem;
  d.erase(std::remove_if(d.begin(), d.end(), [target](const auto& e) { return e.first.raw() == target; }), d.end());
}

// The hit effect stays on the piece but stops renewing itself.
void StopLooping(engine::GameObject* effect) {
  if (!effect) return;
  for (auto* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->looping = false;
}

}  // namespace

// ---- entry points

void Board::RainbowDestroy(ItemBase* rainbow, int color, ItemBase* swapItem) {
  if (!rainbow || rainbow->rainbowDestroying) return;
  auto run = std::make_shared<RainbowRun>();
  run->rainbow = ToItem(rainbow);
  run->partner = swapItem ? ToItem(swapItem) : nullptr;
  run->kind = RainbowRun::Kind::Colour;
  if (!OpenRainbow(*run, true, true)) return;
  run->footcloth = OnFootcloth(rainbow) || OnFootcloth(swapItem);
  RainbowTargets(*run, color);
  StartCoroutine(RainbowColourSequence(run));
}

void Board::RainbowWithBreaker(ItemBase* rainbow, ItemType changeTo, int color, ItemBase* swapItem) {
  if (!rainbow || rainbow->rainbowDestroying) return;
  auto run = std::make_shared<RainbowRun>();
  run->rainbow = ToItem(rainbow);
  run->partner = swapItem ? ToItem(swapItem) : nullptr;
  run->kind = RainbowRun::Kind::Breaker;
  run->changeTo = changeTo;
  run->trailSpeed = 19;
  run->trailEase = engine::Ease::InOutQuint;  // easyTypeSameFlyTrail
  if (!OpenRainbow(*run, false, false)) return;
  run->footcloth = OnFootcloth(rainbow) || OnFootcloth(swapItem);
  // Every piece of the colour, whether or not it is already going: it still turns and goes off.
  for (ItemBase* p : GetListItem())
    if (p && p->color == color &&
        (p->IsCookie() || p->IsBreaker() || p->IsButterfly() || p->IsTimebomb() || p->IsEgg()))
      run->targets.emplace_back(p);
  StartCoroutine(RainbowWithBreakerSequence(run));
}

void Board::RainbowWithNothing(ItemBase* rainbow) {
  if (!rainbow || rainbow->rainbowDestroying) return;
  auto run = std::make_shared<RainbowRun>();
  run->rainbow = ToItem(rainbow);
  run->kind = RainbowRun::Kind::Nothing;
  if (!OpenRainbow(*run, true, true)) return;
  std::vector<ItemBase*> candidates;
  for (Node* n : nodes)
    if (n && n->CanStoreItem())
      if (ItemBase* p = n->item.get(); p && p->IsCookie()) candidates.push_back(p);
  if (!candidates.empty()) {
    ItemBase* partner = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    run->partner = ToItem(partner);
    run->footcloth = OnFootcloth(partner) || OnFootcloth(rainbow);
    RainbowTargets(*run, partner->color);
  }
  StartCoroutine(RainbowColourSequence(run));
}

void Board::TwoRainbowDestroy(ItemBase* item, ItemBase* item2) {
  if (!item || !item2) return;
  StartCoroutine(TwoRainbowSequence(ToItem(item), ToItem(item2)));
}

// ---- the common steps

bool Board::OpenRainbow(RainbowRun& run, bool emptyEffectTable, bool withEffect) {
  Item* r = run.rainbow.get();
  r->rainbowDestroying = true;
  ++rainbowRuns_;
  inRainbowDestroy = true;
  if (emptyEffectTable) dictEffectItem.clear();
  run.origin = r->transform->position();
  engine::GameObject* child = r->VisibleChild();
  if (!child) {
    // Without its look the rainbow cannot play out; it stays free to go off another time.
    r->rainbowDestroying = false;
    CloseRainbow();
    return false;
  }
  // Drawn above the board while it is lifted.
  r->SetChildSpriteLayer("UI");
  r->SetChildSpriteSortingOrder(99);
  engine::DOMove(r->transform, run.origin + Vector3{0, 0.5f, 0}, rainbowMoveUpTime).SetEase(engine::Ease::InOutSine);
  if (withEffect) run.opening = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_fashe", {0, 0, 0}, child->transform, -1);
  return true;
}

void Board::RainbowTargets(RainbowRun& run, int color) {
  const Item* partner = run.partner.get();
  if (!partner) return;
  const bool byColour = partner->IsCookie() || partner->IsBreaker() || partner->IsCookieRainbow() || partner->IsEgg() ||
                        partner->IsButterfly() || partner->IsTimebomb();
  const bool coconuts = partner->IsCoconut();
  for (ItemBase* p : GetListItem()) {
    if (!p || p->destroying || p->color != color) continue;
    const bool take = byColour ? (p->IsCookie() || p->IsBreaker() || p->IsTimebomb() || p->IsEgg() || p->IsButterfly())
                               : coconuts && p->IsCoconut();
    if (!take) continue;
    p->destroyingRainbow = true;
    run.targets.emplace_back(p);
  }
}

Routine Board::RainbowTrails(RunRef run) {
  std::vector<ItemRef> working = run->targets;
  float timer = 0;
  int launched = 0;
  while (!working.empty()) {
    timer += engine::Time::deltaTime;
    if (timer <= 0.08f) {
      co_await engine::NextFrame();
      continue;
    }
    ItemRef target = TakeRandom(working);
    Item* t = ToItem(target.get());
    if (!t) continue;  // gone meanwhile: the next one leaves in its place
    timer = 0;
    const Vector3 from = run->rainbow ? run->rainbow->transform->position() : run->origin;
    const Vector3 to = t->transform->position();
    const float seconds = PlaneDistance(from, to) / run->trailSpeed;
    engine::GameObject* trail = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_fly1", from, nullptr, -1);
    if (trail) engine::DOMove(trail->transform, to, seconds).SetEase(run->trailEase);
    if (launched % 2 == 0) AudioMgr::GetInstance()->PlaySound("Sound/sound_rainbow_fly");
    ++launched;
    if (run->kind == RainbowRun::Kind::Nothing) SetEffectEntry(*this, t, nullptr);
    ++run->trailsInFlight;
    StartCoroutine(TrailArrival(run, target, trail, seconds));
    co_await engine::NextFrame();
    co_await engine::NextFrame();
  }
}

Routine Board::TrailArrival(RunRef run, ItemRef target, Ref<engine::GameObject> trail, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  --run->trailsInFlight;
  if (trail) engine::Destroy(trail.get(), 2);
  Item* t = ToItem(target.get());
  if (!t) co_return;
  switch (run->kind) {
    case RainbowRun::Kind::Colour:
      SetEffectEntry(*this, t, ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_shouji_normal", {0, 0, 0}, t->transform, -1));
      break;
    case RainbowRun::Kind::Nothing:
      t->rainbowHitEffect = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_shouji_normal", {0, 0, 0}, t->transform, -1);
      break;
    case RainbowRun::Kind::Breaker:
      if (engine::GameObject* hit = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_shouji", t->transform->position(), nullptr, -2))
        engine::Destroy(hit, 3.5f);
      if (!t->IsButterfly() && !t->IsTimebomb() && !t->IsEgg()) t->ChangeType(run->changeTo);
      break;
  }
  if (run->footcloth && t->node) t->node->FootclothSpread();
}

// Every trail has left; the blast waits until the last one has struck too (a far target would
// otherwise go before its trail arrives, and in the breaker variant go off unchanged), then the
// pause the sequence keeps after its trails.
Routine Board::AfterTrails(RunRef run) {
  for (PollLimit limit("rainbow: trails in flight"); run->trailsInFlight > 0 && limit.Holds();) co_await Wait(0.02f);
  co_await Wait(rainbowDestroyDelay);
}

void Board::RainbowBlast(RainbowRun& run) {
  if (run.opening) engine::Destroy(run.opening.get());
  Vector3 at = run.rainbow ? run.rainbow->transform->position() : run.origin;
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_fly_end", at, nullptr, -1);
  if (Item* r = run.rainbow.get()) {
    at = r->transform->position();
    r->Destroy(true, true);
  }
  AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_same_blast_2");
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_rainbow_blast", at, nullptr, -1);
}

void Board::CloseRainbow() {
  FindMatches();
  // The flag falls with the last rainbow sequence that still runs.
  rainbowRuns_ = std::max(0, rainbowRuns_ - 1);
  inRainbowDestroy = rainbowRuns_ > 0;
}

// ---- the four sequences

// Nothing to strike: the rainbow blows up at once, with its partner.
void Board::RainbowWithoutTargets(RainbowRun& run) {
  RainbowBlast(run);
  if (Item* p = run.partner.get()) p->Destroy(false, true);
  CloseRainbow();
}

// A rainbow with a plain piece, or fired alone: the struck pieces all go with the blast.
Routine Board::RainbowColourSequence(RunRef run) {
  Pending pending(this);
  if (run->targets.empty()) {
    RainbowWithoutTargets(*run);
    co_return;
  }
  const bool alone = run->kind == RainbowRun::Kind::Nothing;
  co_await RainbowTrails(run);
  co_await AfterTrails(run);
  // All at once, each with the hit effect it wears left to fade.
  while (!run->targets.empty()) {
    Item* t = ToItem(TakeRandom(run->targets).get());
    if (!t) continue;
    if (!alone) StopLooping(EffectEntry(*this, t));
    // In a bonus phase that began while the trails flew, a piece in the table refuses every
    // destruction, this blast's too: it would stay for good, and the bonus phase never end.
    if (alone || state == GameState::BonusTime) RemoveEffectEntry(*this, t);
    t->Destroy(true, true);
    if (t->node) t->node->Blur();
    if (alone && t->rainbowHitEffect) engine::Destroy(t->rainbowHitEffect.get());
  }
  if (Item* p = run->partner.get()) p->Destroy(false, true);
  RainbowBlast(*run);
  co_await Wait(rainbowDestroyDelay2);
  CloseRainbow();
}

Routine Board::RainbowWithBreakerSequence(RunRef run) {
  Pending pending(this);
  co_await Wait(waitTime);  // the rainbow stays lifted a moment before its effect starts
  if (Item* r = run->rainbow.get())
    if (engine::GameObject* child = r->VisibleChild())
      run->opening = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_fashe", {0, 0, 0}, child->transform, -1);
  if (run->targets.empty()) {
    RainbowWithoutTargets(*run);
    co_return;
  }
  co_await RainbowTrails(run);
  co_await AfterTrails(run);
  RainbowBlast(*run);
  // One after another, each going off as the breaker it became.
  while (!run->targets.empty()) {
    Item* t = ToItem(TakeRandom(run->targets).get());
    if (!t) continue;
    t->Destroy(true, true);
    t->SetToSecondBomb();
    if (t->node) t->node->Blur();
    co_await Wait(0.09f);
  }
  if (Item* p = run->partner.get()) p->Destroy(false, true);
  co_await Wait(rainbowDestroyDelay2);
  CloseRainbow();
}

Routine Board::TwoRainbowSequence(Ref<Item> item, Ref<Item> item2) {
  Pending pending(this);
  // The screen darkens behind the two rainbows, where the scene has the panel for it.
  engine::Ref<engine::Image> panel;
  if (engine::GameObject* fx = engine::GameObject::Find("CanvasFX"))
    if (engine::Transform* p = fx->transform->Find("Panel"))
      if (auto* image = p->gameObject->GetComponent<engine::Image>()) {
        panel = image;
        p->gameObject->SetActive(true);
        image->color = engine::Color{0, 0, 0, 0};
        engine::DOFade(image, 0.85f, 0.15f).SetEase(engine::Ease::OutSine);
      }

  const bool footcloth = OnFootcloth(item.get()) || OnFootcloth(item2.get());
  ++rainbowRuns_;
  inRainbowDestroy = true;
  AudioMgr::GetInstance()->PlaySoundToolSameSame();

  const Vector3 start = item ? item->transform->position() : Vector3{};
  const Vector3 other = item2 ? item2->transform->position() : start;
  const Vector3 centre = (start + other) * 0.5f;
  if (engine::GameObject* fx = ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_same_tow", centre, nullptr, -1))
    if (item && item2 && item->node && item2->node && item->node->j == item2->node->j)
      fx->transform->SetLocalEulerAngles({0, 0, 90});
  for (Item* r : {item.get(), item2.get()})
    if (r && r->goSprite)
      if (auto* sr = r->goSprite->GetComponent<engine::SpriteRenderer>()) sr->sprite = nullptr;

  co_await Wait(0.5f);
  ParticleManager::Instance()->SpawnParticle("Effects/Common/effect_xiaochu_same_tow1", centre, nullptr, -1);
  if (engine::Image* image = panel.get()) {
    engine::Ref<engine::GameObject> panelObject(image->gameObject);
    engine::DOFade(image, 0, 1.5f).SetEase(engine::Ease::InOutSine).OnComplete([panelObject] {
      if (panelObject) panelObject->SetActive(false);
    });
  }

  co_await Wait(0.25f);
  AudioMgr::GetInstance()->PlaySound("Sound/sound_tool_bomb1");
  if (item) item->Destroy(true, true);
  if (item2) item2->Destroy(true, true);
  inBreakerEffect = true;

  // The circle's reach: half as far again as the cell at row 4, column 4, plus 5 units; a grid
  // without that cell measures to its middle.
  const Vector3 reference = transform->TransformPoint(Row() < 5 || Column() < 5 ? Vector3{} : NodeLocalPosition(4, 4));
  const float required = PlaneDistance(start, reference) * 1.5f + 5;
  engine::Log::Info("Redius: " + std::to_string(required));
  float radius = 0;
  dictOrderItem.clear();
  dictOrderNode.clear();
  while (radius < required) {
    radius += 8 * engine::Time::deltaTime;
    for (Node* n : GetNodes()) {
      if (!n) continue;
      Item* p = ToItem(n->item.get());
      const int order = n->OrderOnBoard();
      if (!dictOrderNode.count(order) && PlaneDistance(n->WorldPosition(), start) < radius) {
        n->Blur();
        dictOrderNode[order] = n;
      }
      if (!p || dictOrderItem.count(order) || PlaneDistance(p->transform->position(), start) >= radius) continue;
      dictOrderItem[order] = p;
      if (footcloth) p->node->FootclothSpread();
      if (p->Movable()) {
        if (engine::Transform* s = p->Transform_goSprite()) s->SetLocalPosition({0, 0, 0});
        p->Destroy(false, true);
        p->SetToSecondBomb();
      } else {
        p->Destroy(false, true);
      }
    }
    co_await engine::EndOfFrame();
  }
  co_await Wait(0.1f);
  inBreakerEffect = false;
  CloseRainbow();
}

}  // namespace game
