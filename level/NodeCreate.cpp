// Piece creation on a cell: the resource for each kind, the Item and its collider, the link.
#include <charconv>
#include <string>

#include "core/Configure.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "level/BoardBase.h"
#include "core/ResMgr.h"
#include "core/ResourceManager.h"
#include "level/LevelLoader.h"
#include "level/Node.h"

namespace game {

namespace {

// Returns a copy of the level's record for this cell. A cell past the end of the list gets a
// default record, with color and layerNumber both -1, so callers need no check of their own.
ItemData CellData(const Node& n) {
  const auto& data = LevelLoader::Instance().itemDetailedInfomation;
  const int order = n.OrderOnBoard();
  if (order < 0 || static_cast<size_t>(order) >= data.size()) return ItemData{};
  return data[static_cast<size_t>(order)];
}

// The whole text is an integer (surrounding spaces allowed).
bool ParseInt(const std::string& text, int& out) {
  // from_chars accepts neither leading spaces nor a plus sign, so both are skipped by hand. The
  // final p == last test rejects trailing text: " +15 " gives 15, while "15s" fails.
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  if (*first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && p == last;
}

// The path stops short of the layer digit, which callers append. A part outside 0..3 gives null,
// and callers then make no piece.
const char* CakePartPath(int part) {
  switch (part) {
    case 0: return "Textures/symbol/cake_left_top";
    case 1: return "Textures/symbol/cake_right_top";
    case 2: return "Textures/symbol/cake_left_bottom";
    case 3: return "Textures/symbol/cake_right_bottom";
    default: return nullptr;
  }
}

engine::GameObject* FromTemplate(const std::string& path) {
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
  if (!t) return nullptr;
  return engine::Instantiate(t);
}

// The component is created by its registered name, so this code depends only on ItemBase. The raw
// pointer is taken before the move and stays usable because the object then owns the component. On
// failure the object is left as it was, and the caller has to destroy it.
ItemBase* MakeItemComponent(engine::GameObject* go) {
  if (auto* existing = go->GetComponent<ItemBase>()) return existing;
  auto c = engine::ComponentRegistry::Create("Item");
  auto* item = dynamic_cast<ItemBase*>(c.get());
  if (!item) {
    engine::Log::Error("No \"Item\" component is registered: the piece cannot be made");
    return nullptr;
  }
  go->AttachComponent(std::move(c), true);
  return item;
}

// The timer of a timebomb: its countdown and the number its picture shows.
struct TimerEntry {
  int countdown = 0;
  int shown = 0;
};
// Needs an entry in both lists: the flat one, indexed by cell order, gives the countdown, and the
// matrix, indexed by row and column, gives the number shown. On false, countdown may already be
// filled in, so the result must not be used.
bool ReadTimer(const Node& n, TimerEntry& out) {
  const LevelLoader& level = LevelLoader::Instance();
  const int order = n.OrderOnBoard();
  if (!level.timebombValue || order < 0 || static_cast<size_t>(order) >= level.timebombValue->size()) {
    engine::Log::Error("Timebomb without a timer entry at cell " + std::to_string(order));
    return false;
  }
  const std::string& flat = (*level.timebombValue)[static_cast<size_t>(order)];
  if (!ParseInt(flat, out.countdown)) {
    engine::Log::Error("Timebomb timer is not a number at cell " + std::to_string(order) + ": \"" + flat + "\"");
    return false;
  }
  const auto& m = level.timebommValueMatrix;
  if (!m || n.i < 0 || static_cast<size_t>(n.i) >= m->size() || n.j < 0 ||
      static_cast<size_t>(n.j) >= (*m)[static_cast<size_t>(n.i)].size()) {
    engine::Log::Error("Timebomb without a timer entry at cell " + std::to_string(order));
    return false;
  }
  const std::string& cell = (*m)[static_cast<size_t>(n.i)][static_cast<size_t>(n.j)];
  if (!ParseInt(cell, out.shown)) {
    engine::Log::Error("Timebomb timer is not a number at cell " + std::to_string(order) + ": \"" + cell + "\"");
    return false;
  }
  return true;
}

}  // namespace

ItemBase* Node::GenerateItem(ItemType kind) {
  // EggRandom yields nothing on this route, although InstantiateItem can make a random egg when
  // called directly. CookieRandom has to be resolved here, because InstantiateItem refuses it.
  if (kind == ItemType::None || kind == ItemType::EggRandom) return nullptr;
  if (kind == ItemType::CookieRandom) return GenerateItem();
  if (!IsValidItemType(ToInt(kind))) return nullptr;
  return InstantiateItem(kind);
}

ItemBase* Node::GenerateItem() { return ChosenCookie(); }

ItemBase* Node::ChosenCookie() {
  std::vector<ItemType> candidates;
  ItemBase* current = item.get();
  // A cell that holds a butterfly gets another butterfly, drawn from the whole butterfly list; the
  // level's colour count applies to cookies only.
  if (current && current->IsButterfly()) {
    candidates.assign(Configure::butterflyTypeList.begin(), Configure::butterflyTypeList.end());
  } else {
    // A ColorCount of 4 draws from the first four cookie types. Resetting other values to 6 also
    // covers 0 and negative counts, which would otherwise leave nothing to pick from or an invalid
    // range.
    int keep = LevelLoader::Instance().ColorCount;
    if (keep < 2 || keep > 5) keep = 6;  // 1 and anything above 5 keep all six
    candidates.assign(Configure::cookieTypeList.begin(), Configure::cookieTypeList.begin() + keep);
  }
  const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
  return InstantiateItem(candidates[static_cast<size_t>(pick)]);
}

ItemBase* Node::GenerateItemRandomByList(const std::vector<ItemType>& kinds) {
  if (kinds.empty()) return nullptr;
  // The pick goes through GenerateItem, so a CookieRandom entry becomes a cookie within the
  // level's colours. A kind listed twice is twice as likely as one listed once.
  return GenerateItem(kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))]);
}

ItemBase* Node::MakeSpinePiece(ItemType kind, int color) {
  ItemBase* p = AdoptPiece(engine::GameObject::Create("Item", transform), kind, color);
  // SetSpineSprite runs after adoption, when the piece already has its kind, colour and cell.
  if (p) p->SetSpineSprite();
  return p;
}

// Makes an existing object this cell's piece; go must not be null. On failure go is destroyed and
// `item` keeps its old value. On success `item` is simply overwritten: a piece it referred to
// before is not destroyed here, so that is up to the caller.
ItemBase* Node::AdoptPiece(engine::GameObject* go, ItemType kind, int color) {
  go->transform->SetParent(transform, false);
  go->transform->SetLocalPosition({0, 0, 9});
  go->name = "Item " + std::string(ItemTypeName(kind));
  ItemBase* p = MakeItemComponent(go);
  if (!p) {
    engine::DestroyImmediate(go);
    return nullptr;
  }
  if (!go->GetComponent<engine::BoxCollider2D>()) go->AddComponent<engine::BoxCollider2D>();
  p->node = this;
  p->color = color;
  p->type = kind;
  item = p;
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) {
    r->sortingLayerName = "Default";
    r->sortingOrder = 3;
  }
  return p;
}

// Picks an object and colour by kind, then hands both to AdoptPiece and fills in the kind-specific
// numbers. Breakers and the rainbow return early through MakeSpinePiece and skip that tail. Null
// means that no piece was made and `item` is unchanged.
ItemBase* Node::InstantiateItem(ItemType kind) {
  const ItemData data = CellData(*this);
  const int k = ToInt(kind);
  engine::GameObject* go = nullptr;
  int color = 0;
  TimerEntry timer;

  if (kind == ItemType::None || kind == ItemType::CookieRandom || !IsValidItemType(k)) return nullptr;
  if (IsCookieType(kind)) {
    color = ColorOfFruit(kind);
    // Colours count from 1 but the prefab files from 0, so colour 3 loads f2. Butterflies, eggs
    // and timebombs follow the same shift.
    go = FromTemplate("Prefabs/Cookies/f" + std::to_string(color - 1));
  } else if (IsBreakerType(kind)) {
    return MakeSpinePiece(kind, ColorOfFruit(kind));
  } else if (kind == ItemType::CookieRainbow) {
    return MakeSpinePiece(kind, 0);
  } else if (kind == ItemType::Cat1 || kind == ItemType::Cat2) {
    color = kind == ItemType::Cat1 ? 1 : 2;
    go = FromTemplate(kind == ItemType::Cat1 ? "Prefabs/Items/f12" : "Prefabs/Items/f13");
  } else if (IsStoneType(kind) && kind != ItemType::StoneOil) {
    // Here and in similar branches, a fixed offset turns the enum value into the number in the
    // resource name, so renumbering ItemType would load the wrong pictures.
    go = FromTemplate("Prefabs/Items/stone" + std::to_string(k - 28));
  } else if (kind == ItemType::StoneOil) {
    go = FromTemplate("Prefabs/Items/stone_oil");
  } else if (kind == ItemType::HardStone) {
    go = ResourceManager::CreateSprite("Sprites/hardstone" + std::to_string(data.layerNumber), nullptr, 0);
  } else if (IsMoveStaticStoneType(kind)) {
    go = FromTemplate("Prefabs/Items/move_static_stone" + std::to_string(k - 35));
  } else if (IsCoconutType(kind)) {
    go = FromTemplate("Prefabs/Items/move_stone" + std::to_string(k - 40));
  } else if (kind == ItemType::Chocolate) {
    // `item` is still the cell's previous piece at this point, since AdoptPiece replaces it later.
    // Its layer count picks the picture; an empty cell uses the level's record.
    const int layers = item ? item->layerNumber : data.layerNumber;
    go = ResourceManager::CreateSprite("Textures/symbol/chocolate" + std::to_string(layers), nullptr, 0);
  } else if (kind == ItemType::Chocolate1Layer) {
    go = FromTemplate("Textures/sumbol/chocolate1");
  } else if (kind == ItemType::Chocolate2Layer) {
    go = FromTemplate("Textures/symbol/chocolate2");
  } else if (IsChocolateType(kind)) {
    // Takes the chocolate kinds left over by the three branches above, so it has to come after
    // them.
    go = FromTemplate("Prefabs/Items/chocolate_" + std::to_string(k - 46));
  } else if (kind == ItemType::Monster) {
    color = 99;
    go = FromTemplate("Prefabs/Items/CW_mmc");
  } else if (IsButterflyType(kind)) {
    color = k - 53;
    go = FromTemplate("Prefabs/Items/fish" + std::to_string(color - 1));
  } else if (kind == ItemType::EggRandom) {
    color = engine::Random::Range(1, 7);
    // Replacing kind makes the piece carry the concrete egg type that matches its colour, because
    // AdoptPiece stores this value.
    kind = EggOf(color);
    go = FromTemplate("Prefabs/Items/egg" + std::to_string(color - 1));
  } else if (IsEggType(kind)) {
    color = k - 60;
    go = FromTemplate("Prefabs/Items/egg" + std::to_string(color - 1));
  } else if (kind == ItemType::Timebomb) {
    // A recorded colour of -1 means none was given, so one of 1..6 is drawn; the upper bound 7 is
    // exclusive.
    color = data.color == -1 ? engine::Random::Range(1, 7) : data.color;
    // A timer that cannot be read makes no timebomb (rather than half of one).
    if (!ReadTimer(*this, timer)) return nullptr;
    go = FromTemplate("Prefabs/Items/timer_bomb" + std::to_string(color - 1));
  } else if (kind == ItemType::Factory) {
    // A factory's recorded colour counts from 0, unlike the other kinds. A digit of 2 gives the
    // piece colour 3 but loads the picture basket2_3.
    color = data.color + 1;
    go = ResourceManager::CreateSprite("Sprites/basket_frame", nullptr, 0);
    ResourceManager::CreateSprite("Sprites/basket" + std::to_string(data.color) + "_3", go->transform, 4);
  } else if (kind == ItemType::Cake) {
    const char* part = CakePartPath(data.cakePart);
    if (!part) return nullptr;
    go = ResourceManager::CreateSprite(std::string(part) + "3", nullptr, 0);
  } else if (kind == ItemType::FireflyBox) {
    go = FromTemplate("Prefabs/Items/symbol_firfly_box");
    if (go) {
      // The layer count is the number of children left visible: with 4, children 0 to 3 stay and
      // those from index 4 on are switched off.
      const int shown = data.layerNumber;
      for (int c = 0; c < go->transform->childCount(); ++c)
        if (c >= shown) go->transform->GetChild(c)->gameObject->SetActive(false);
    }
  }
  // Catches both a resource that failed to load and a valid kind that no branch handles.
  if (!go) return nullptr;

  ItemBase* p = AdoptPiece(go, kind, color);
  if (!p) return nullptr;

  if (kind == ItemType::Timebomb) {
    p->timebombNumber = timer.countdown;
    // This object exists only to fetch the digit's sprite. The sprite is copied into the
    // template's number slot, and the object is removed at once so that it does not linger until
    // the frame's end. Without the slot the bomb keeps the template's own picture.
    engine::GameObject* num = ResourceManager::CreateSprite("Textures/symbol/num" + std::to_string(timer.shown), nullptr, 0);
    auto* from = num->GetComponent<engine::SpriteRenderer>();
    if (engine::Transform* slot = go->transform->Find("timer_bomb/bomb_timer_frame/num"))
      if (auto* to = slot->gameObject->GetComponent<engine::SpriteRenderer>()) to->sprite = from->sprite;
    engine::DestroyImmediate(num);
  }
  // Only a count still at -1 is filled from the level, so one already set on the component is
  // kept.
  if (p->layerNumber == -1 && (p->IsChocolate() || p->IsCake() || p->IsHardStone() || p->IsFireflyBox()))
    p->layerNumber = data.layerNumber;
  return p;
}

// Builds a layered piece from explicit colour and layer values; the level's record is read only
// for the cake part. It does its own set-up instead of using AdoptPiece, so a change to one may be
// needed in the other. A layer count of -1 makes nothing. Each failure returns before `item` is
// assigned, leaving the cell's piece reference as it was.
ItemBase* Node::InstantiateItem(ItemType kind, int color, int layers) {
  if (layers == -1) return nullptr;
  std::string path;
  if (kind == ItemType::Cake) {
    const char* part = CakePartPath(CellData(*this).cakePart);
    if (!part) return nullptr;
    path = part;
  } else {
    // Find returns a pointer to the stored prefix, hence the double indirection; null means the
    // kind has no layered picture.
    const char* const* prefix = Configure::typePrefixDict.Find(kind);
    if (!prefix) {
      engine::Log::Error("No picture for a layered " + std::string(ItemTypeName(kind)) + " at cell " +
                         std::to_string(OrderOnBoard()));
      return nullptr;
    }
    path = *prefix;
  }
  // A right top cake part with 2 layers ends up as Textures/symbol/cake_right_top2.
  path += std::to_string(layers);
  engine::GameObject* go = ResourceManager::CreateSprite(path, transform, 3);
  go->transform->SetLocalPosition({0, 0, 0});
  // Like every piece, seen only inside the board's cells (their masks).
  if (auto* r = go->GetComponent<engine::SpriteRenderer>()) r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
  ItemBase* p = MakeItemComponent(go);
  if (!p) {
    engine::DestroyImmediate(go);
    return nullptr;
  }
  if (!go->GetComponent<engine::BoxCollider2D>()) go->AddComponent<engine::BoxCollider2D>();
  if (!go->GetComponent<engine::Animator>()) {
    auto* a = go->AddComponent<engine::Animator>();
    // Checking first means a missing controller asset leaves the animator without one and is never
    // passed to Load.
    if (engine::Resources::Exists(typeid(engine::AnimatorController), "Animations/col0"))
      a->SetController(engine::Resources::Load<engine::AnimatorController>("Animations/col0"));
  }
  p->type = kind;
  p->node = this;
  p->color = color;
  p->layerNumber = layers;
  item = p;
  return p;
}

ItemBase* Node::SpawnItemByRatioDict() {
  if (!board) return nullptr;
  const std::vector<ItemType>& list = board->ItemTypeGenerateRatioList();
  if (list.empty()) return nullptr;
  // Each entry is equally likely, so a kind's share is how often it appears in the board's list: 3
  // entries out of 10 give it 30 percent.
  ItemBase* p = InstantiateItem(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
  if (p) p->Generating();
  return p;
}

ItemBase* Node::SpawnItemByList(const std::vector<ItemType>& kinds) {
  if (kinds.empty()) return nullptr;
  // Unlike GenerateItemRandomByList, this calls InstantiateItem directly: a CookieRandom entry
  // yields null, while EggRandom becomes a random egg. Generating() is called only on a piece that
  // was really made.
  ItemBase* p = InstantiateItem(kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))]);
  if (p) p->Generating();
  return p;
}

ItemBase* Node::SpawnItem() {
  // Draws from the first six cookie types whatever the level's ColorCount; GenerateItem() is the
  // variant that respects it.
  ItemBase* p = InstantiateItem(Configure::cookieTypeList[static_cast<size_t>(engine::Random::Range(0, 6))]);
  if (p) p->Generating();
  return p;
}

}  // namespace game
