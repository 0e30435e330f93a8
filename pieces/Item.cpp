/*
 * Gives a piece its look and keeps that look in step with its kind. Awake finds the renderer on
 * the piece object; Start then either plays the skeletal symbol, hangs a ready-made look under the
 * piece, or has BuildLook move the picture to a sprite child. From then on goSprite or
 * goSpineSprite holds the look, while blockers in the open and timebombs go on without either. The
 * methods that change colour or kind therefore first work out which renderer is in use, and they
 * mostly read a template just for the sprite it names, without creating its objects. Update
 * handles the timed states and the drag.
 */
#include "pieces/Item.h"

#include "core/Configure.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/BoardBase.h"
#include "pieces/Booster.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "core/AudioManager.h"
#include "core/ParticleManager.h"
#include "core/SpineManager.h"
#include "pieces/PieceHelpers.h"

namespace game {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;

namespace {

constexpr const char* kSpineSymbol = "Prefabs/SpineAnim/SpineSymbol";

// The sprite a template node's own SpriteRenderer names, or the first one among its children.
std::shared_ptr<const engine::Sprite> SpriteInNode(const engine::Json& node, bool self, bool children) {
  if (self) {
    if (auto c = node.find("components"); c != node.end() && c->is_array())
      for (auto& comp : *c)
        if (comp.is_object() && comp.value("type", std::string()) == "SpriteRenderer") {
          auto s = comp.find("sprite");
          // A SpriteRenderer without a sprite name ends the search with null, even when the
          // children were to be searched as well.
          if (s == comp.end() || !s->is_string()) return nullptr;
          return engine::Resources::Load<engine::Sprite>(s->get<std::string>());
        }
  }
  // Goes depth first: a child's own renderer is tried before the child's children, and the first
  // sprite found wins.
  if (children)
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (auto& child : *ch)
        if (child.is_object())
          if (auto s = SpriteInNode(child, true, true)) return s;
  return nullptr;
}

// Looks below t only; a renderer on t itself is not considered.
SpriteRenderer* FirstChildRenderer(engine::Transform* t) {
  for (engine::Transform* c : t->children())
    if (auto* r = c->gameObject->GetComponentInChildren<SpriteRenderer>(true)) return r;
  return nullptr;
}

void SetLayerRecursively(engine::Transform* t, const std::string& layer) {
  t->gameObject->layer = layer;
  for (engine::Transform* c : t->children()) SetLayerRecursively(c, layer);
}

engine::SkeletonAnimation* SkeletonOf(GameObject* go) {
  return go ? go->GetComponent<engine::SkeletonAnimation>() : nullptr;
}

}  // namespace

void RegisterPieceComponents() {
  engine::ComponentRegistry::Register<Item>("Item");
  RegisterBoosterComponents();
}

// ---------------------------------------------------------------- lifecycle

void Item::Awake() {
  m_Transform = transform;
  spriteRenderer = GetComponent<SpriteRenderer>();
  Vector3 p = transform->localPosition();
  // Pieces sit at local depth 9; Update puts them back there whenever something has moved them off
  // it.
  transform->SetLocalPosition({p.x, p.y, 9});
}

void Item::Start() {
  if (BoardBase* b = Board()) speed = b->speed;

  if (IsBreaker() || IsCookieRainbow()) {
    if (auto* sa = SkeletonOf(goSpineSprite.get())) {
      // With the flag set, "create" plays once and the looping "normal" is queued behind it on the
      // same track.
      if (showSpineAnimCreate) {
        sa->SetAnimation(0, "create", false);
        sa->AddAnimation(0, "normal", true, 1);
      } else {
        sa->SetAnimation(0, "normal", true);
      }
    }
  }

  // Blockers in the open keep their sprite on the piece object itself.
  if (!Movable() && !CellHasOil() && !CellHasLock()) return;
  // These kinds get no sprite child: the first two are drawn by their skeleton, and a timebomb's
  // picture sits on a child it already has, where ChangeSprite looks for it.
  if (IsBreaker() || IsCookieRainbow() || IsTimebomb()) return;

  // A monster's look is a whole object made from the template, so its own renderer is switched
  // off. If the template does not load, the piece keeps showing its own sprite and goSprite stays
  // empty.
  if (IsMonster()) {
    if (auto t = LoadTemplate("Prefabs/Items/monsterItem")) {
      GameObject* look = engine::Instantiate(t, transform);
      goSprite = look;
      if (spriteRenderer) spriteRenderer->SetEnabled(false);
    }
    return;
  }
  BuildLook();
}

void Item::BuildLook() {
  // The child that was there first (the moving-oil overlay, when one rides on the piece) goes
  // under the new sprite child.
  engine::Transform* first = nullptr;
  // Picked before the sprite child is created, which would otherwise be counted as a child of the
  // piece itself.
  for (engine::Transform* c : transform->children())
    if (c->gameObject->GetComponent<MovableOil>()) first = c;
  if (!first && transform->childCount() > 0) first = transform->GetChild(0);

  GameObject* sprite = GameObject::Create("Sprite", transform);
  // DestroyByCombine shrinks child 0 of the piece, so the look has to come first.
  sprite->transform->SetAsFirstSibling();
  sprite->transform->SetLocalPosition({0, 0, 0});
  goSprite = sprite;
  transform_goSprite = sprite->transform;
  if (first) {
    first->SetParent(sprite->transform, false);
    // The former child sits 0.15 below the centre and keeps its depth, but moving oil is centred
    // again by the line after.
    first->SetLocalPosition({0, -0.15f, first->localPosition().z});
    if (movableOil) sprite->transform->GetChild(0)->SetLocalPosition({0, 0, 0});
  }

  if (spriteRenderer) {
    auto* r = sprite->AddComponent<SpriteRenderer>();
    r->sprite = spriteRenderer->sprite;
    r->sortingOrder = spriteRenderer->sortingOrder;
    r->maskInteraction = spriteRenderer->maskInteraction;
    r->sortingLayerName = spriteRenderer->sortingLayerName;
    // The picture now belongs to the child; left here as well, it would be drawn twice and stay
    // behind when the child is scaled or moved.
    spriteRenderer->sprite = nullptr;
  }

  if (showSpawnAnim) {
    // Only the sprite child grows from nothing, not the piece. The flag is read here once, so
    // whoever generates a piece must set it before Start runs, as OnStartDestroy does for a
    // hatched egg.
    sprite->transform->SetLocalScale({0, 0, 0});
    engine::DOScale(sprite->transform, 1.0f, 0.8f).SetEase(engine::Ease::OutBounce);
    showSpawnAnim = false;
  }
}

void Item::Update() {
  const float dt = engine::Time::deltaTime;

  // Second blast of a bomb: once a second, when the bomb rests.
  timerSecondBomb += dt;
  if (IsBombBreaker() && isSecondBomb && timerSecondBomb > 1) {
    // The timer restarts before the bomb is checked for rest, so one that is still dropping, or
    // has a cell to go on to, waits another full second before the next try.
    timerSecondBomb = 0;
    if (!dropping && !GetNextNodeContainer()) Destroy(true, false);
  }

  // A butterfly left marked for more than a second is free again.
  if (IsButterfly()) {
    if (butterflyDestroyTime > 1) {
      destroying = false;
      butterflyDestroyTime = 0;
    } else if (destroying) {
      butterflyDestroyTime += dt;
    } else {
      butterflyDestroyTime = 0;
    }
  }

  // For a chocolate this also undoes the 0.15 lowering BuildLook gave the child.
  if ((IsBreaker() || IsCookieRainbow() || IsChocolate()) && goSprite && goSprite->transform->childCount() > 0)
    goSprite->transform->GetChild(0)->SetLocalPosition({0, 0, transform->position().z});

  Vector3 p = transform->localPosition();
  if (p.z != 9) transform->SetLocalPosition({p.x, p.y, 9});

  if (drag) {
    // The difference is the stored position minus the current one, so its sign is opposite to the
    // movement: stored x 2 and pointer x 3 give -1. SwapDirection is asked each frame until a
    // direction is set.
    deltaPosition = mousePosition - GetMousePosition();
    if (swapDirection == Vector3::zero()) SwapDirection(deltaPosition);
  }
}

// ---------------------------------------------------------------- properties

engine::Transform* Item::Transform_goSprite() {
  // The transform is cached on first use and not refreshed afterwards, so code that replaces
  // goSprite has to set transform_goSprite with it.
  if (!transform_goSprite && goSprite) transform_goSprite = goSprite->transform;
  return goSprite ? transform_goSprite : nullptr;
}

GameObject* Item::VisibleChild() const { return IsCookieRainbow() ? goSpineSprite.get() : goSprite.get(); }

// A piece without a cell, or a lock script of type None, counts as unlocked; CellHasOil follows
// the same rule.
bool Item::CellHasLock() const {
  Node* n = node.get();
  return n && n->lockScript && n->lockScript->type != LockType::None;
}

bool Item::CellHasOil() const {
  Node* n = node.get();
  return n && n->oil && n->oil->type != OilType::None;
}

// ---------------------------------------------------------------- look

void Item::SetSpineSprite() {
  // The old symbol returns to its pool before the reference is dropped. If no new one can be had,
  // the piece is left with no symbol and not with one that now belongs to the pool.
  if (goSpineSprite)
    if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
  goSpineSprite.reset();
  // The skin follows the current type, so callers set type first, as ChangeSprite and ChangeType
  // do.
  GameObject* s = SpriteSpineManager::Instance()->GetSpine(kSpineSymbol, Configure::GetSpineSymbolSkinName(type), "normal");
  if (!s) return;
  if (auto* pooled = s->GetComponent<SpinePoolObject>()) pooled->SetAnimation();
  s->transform->SetParent(transform, false);
  s->transform->SetLocalPosition({0, 0, 0});
  if (auto* sa = SkeletonOf(s))
    if (auto* r = sa->renderer()) r->sortingOrder = 3;
  SetLayerRecursively(s->transform, "Default");
  goSpineSprite = s;
}

void Item::ChangeSprite(int itemColor) {
  std::string path;
  // Colours count from 1 but the resource names from 0: colour 3 gives the suffix "2". The color
  // field itself is not written in this method.
  const std::string suffix = std::to_string(itemColor - 1);
  if (IsEgg()) {
    path = "Prefabs/Items/egg" + suffix;
    // The kind follows the colour, or hatching and the special kinds would read another colour
    // than matching does.
    if (itemColor >= 1 && itemColor <= 6) type = EggOf(itemColor);
  } else if (IsCookie()) {
    path = std::string(Configure::cookiePrefix) + suffix;
    type = CookieOf(itemColor);
  } else if (IsBreaker()) {
    if (IsColumnBreaker()) type = ColumnBreakerOf(itemColor);
    else if (IsRowBreaker()) type = RowBreakerOf(itemColor);
    else type = BombBreakerOf(itemColor);
    // The symbol is rebuilt only when there already is one; otherwise just the kind changes.
    if (goSpineSprite) SetSpineSprite();
    return;
  } else if (IsButterfly()) {
    type = ButterflyOf(itemColor);
    path = std::string(Configure::typePrefixDict.GetValueOrDefault(type, "")) + suffix;
  } else {
    const char* prefix = Configure::typePrefixDict.GetValueOrDefault(type, nullptr);
    // A kind without a prefix has no coloured pictures: the piece stays as it is and its board
    // position is logged, -1 when it has no cell.
    if (!prefix) {
      engine::Log::Info("Order" + std::to_string(node ? node->OrderOnBoard() : -1));
      return;
    }
    path = prefix + suffix;
  }

  auto t = LoadTemplate(path);
  if (!t || !t->root) return;
  // A timebomb's picture is on a child both in the template and in the piece, so the root is
  // skipped on both sides. Other kinds use the root's renderer; set before Start, that picture is
  // carried to the sprite child by BuildLook.
  if (IsTimebomb()) {
    SpriteRenderer* r = FirstChildRenderer(transform);
    auto s = SpriteInNode(*t->root, false, true);
    if (r && s) r->sprite = s;
  } else if (spriteRenderer) {
    if (auto s = SpriteInNode(*t->root, true, false)) spriteRenderer->sprite = s;
  }
}

void Item::ChangeType(ItemType typeTo) {
  // A breaker is drawn by its skeletal symbol, not a sprite: it takes the new kind's skin, or a
  // rainbow turned on a breaker of its colour would leave it as it was.
  if (goSpineSprite && IsBreaker() && IsBreakerType(typeTo)) {
    type = typeTo;
    SetSpineSprite();
    return;
  }
  const char* path = Configure::TypeResourcePathDict.GetValueOrDefault(typeTo, nullptr);
  if (!path) return;
  // A sprite path is loaded as a sprite: a scene object made for it would stay behind.
  std::shared_ptr<const engine::Sprite> sprite;
  if (auto t = LoadTemplate(path)) {
    if (t->root) sprite = SpriteInNode(*t->root, true, false);
    // A template whose root names no sprite ends the change; the path is not tried again as a
    // plain sprite.
    if (!sprite) return;
  } else if (engine::Resources::Exists(typeid(engine::Sprite), path)) {
    sprite = engine::Resources::Load<engine::Sprite>(path);
  }
  if (!sprite) return;

  SpriteRenderer* target = nullptr;
  if (goSprite) {
    target = goSprite->GetComponent<SpriteRenderer>();
    // A look made of parts (the monster's) shows its picture on a child.
    if (!target) target = goSprite->GetComponentInChildren<SpriteRenderer>(true);
    // The child shows the new picture, so nothing may remain on the piece's own renderer behind
    // it.
    if (spriteRenderer) spriteRenderer->sprite = nullptr;
  } else {
    target = spriteRenderer.get();
  }
  // Reached without a renderer. A change to another breaker or to the rainbow is kept out, since
  // those need a skeletal symbol, and ends in the error below.
  if (!target && goSpineSprite && !IsBreakerType(typeTo) && typeTo != ItemType::CookieRainbow) {
    // A breaker drawn by its skeletal symbol that becomes a kind with a picture (chocolate
    // over a bomb): the symbol goes, a sprite child shows the picture.
    if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
    goSpineSprite.reset();
    GameObject* child = GameObject::Create("Sprite", transform);
    child->transform->SetAsFirstSibling();
    child->transform->SetLocalPosition({0, 0, 0});
    target = child->AddComponent<SpriteRenderer>();
    // The same order SetSpineSprite gives the symbol, so the picture takes its place in the
    // drawing order.
    target->sortingOrder = 3;
    target->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    goSprite = child;
    transform_goSprite = child->transform;
  }
  if (!target) {
    engine::Log::Error("SpriteRenderer is NULL,name=" + std::to_string(node ? node->i : -1) + " " +
                       std::to_string(node ? node->j : -1));
    return;
  }
  target->sprite = sprite;
  // Written last: when a sprite or renderer is not found, the method has returned above and the
  // piece keeps its old kind.
  type = typeTo;
}

// Makes the piece a plain cookie of the given colour: 2 loads the cookie template with suffix "1"
// and sets the type to CookieOf(2).
void Item::ChangeColor(int colorChange) {
  color = colorChange;
  auto t = LoadTemplate(std::string(Configure::cookiePrefix) + std::to_string(colorChange - 1));
  if (!t || !t->root) return;
  auto s = SpriteInNode(*t->root, true, false);
  // Before the first frame the sprite is still on the piece itself.
  SpriteRenderer* target = goSprite ? goSprite->GetComponent<SpriteRenderer>() : spriteRenderer.get();
  if (target && s) target->sprite = s;
  type = CookieOf(colorChange);
}

// Changes the picture on the piece's own renderer only; type and color keep their values. Colours
// outside 1 to 6 are ignored.
void Item::ChangeSpriteAndType(int itemColor) {
  if (itemColor < 1 || itemColor > 6 || !spriteRenderer) return;
  auto t = LoadTemplate(std::string(Configure::cookiePrefix) + std::to_string(itemColor - 1));
  if (!t || !t->root) return;
  if (auto s = SpriteInNode(*t->root, true, false)) spriteRenderer->sprite = s;
}

void Item::SetChildSpriteLayer(const std::string& layer) {
  if (GameObject* v = VisibleChild()) SetLayerRecursively(v->transform, layer);
}

void Item::SetChildSpriteSortingOrder(int order) {
  if (IsCookieRainbow()) {
    if (auto* sa = SkeletonOf(goSpineSprite.get()))
      if (auto* r = sa->renderer()) r->sortingOrder = order;
    return;
  }
  // Only a renderer on goSprite itself is reached; a look made of parts keeps its order.
  if (goSprite)
    if (auto* r = goSprite->GetComponent<SpriteRenderer>()) r->sortingOrder = order;
}

void Item::PlayEffect(const std::string& path) {
  auto t = LoadTemplate(path);
  if (!t) {
    engine::Log::Error("PlayEffect: no effect at " + path);
    return;
  }
  // Placed at the piece's position but not under it, so the effect plays on for its 5 seconds when
  // the piece goes first.
  GameObject* go = engine::Instantiate(t, transform->position());
  go->SetActive(true);
  engine::Destroy(go, 5);
}

}  // namespace game
