/*
 * Gives the panels shared helpers to find objects by path, set texts and visibility, change the
 * player's stock and move between scenes. The lookups and setters accept null and then return none
 * or do nothing, so panels can chain them without checks of their own. Stock and AddStock map a
 * reward kind onto the counters of GameDataManager, which keeps that mapping in one place.
 * ReplayLevel and LeaveForMap work through the level loader, the UI manager and the loading
 * manager.
 */
#include "ui/UIHelpers.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "board/Board.h"
#include "core/GameDataManager.h"
#include "core/ResMgr.h"
#include "core/StartUp.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "level/LevelLoader.h"
#include "ui/UIManager.h"

namespace game::ui_detail {

engine::GameObject* Child(engine::Transform* root, const std::string& path) {
  if (!root) return nullptr;
  if (path.empty()) return root->gameObject;
  engine::Transform* t = root->Find(path);
  return t ? t->gameObject : nullptr;
}

engine::GameObject* Setting(engine::Transform* root, const std::string& path) {
  // Here an empty path means that the setting is not given, so the result is none without a
  // warning. In Child the same path means root itself.
  if (path.empty()) return nullptr;
  if (engine::GameObject* go = Child(root, path)) return go;
  if (engine::GameObject* go = engine::EventSystem::FindByPath(path)) return go;
  engine::Log::Warning((root ? root->Path() : std::string("?")) + ": no object at \"" + path + "\"");
  return nullptr;
}

// A value of another type counts as absent, so callers only need to test for an empty string.
std::string Text(const engine::Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

engine::Button* WireButton(engine::Transform* root, const std::string& path, std::function<void()> fn,
                           const engine::Object* owner) {
  auto* b = ChildComponent<engine::Button>(root, path);
  if (b) b->onClick.AddListener(std::move(fn), owner);
  return b;
}

namespace {
// Searches depth first: a node's own components come before its children, and the children go in
// order. The first SpriteRenderer met this way wins, even if it names no sprite.
const engine::Json* FindSpriteRenderer(const engine::Json& node) {
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (const auto& c : *it)
      if (c.is_object() && c.value("type", std::string()) == "SpriteRenderer") return &c;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& ch : *it)
      if (const engine::Json* found = FindSpriteRenderer(ch)) return found;
  return nullptr;
}
}  // namespace

std::shared_ptr<const engine::Sprite> SpriteOfObject(const std::string& path) {
  if (path.empty()) return nullptr;
  using engine::Resources;
  // Each kind is tested with Exists first. A template without a renderer, or whose sprite is
  // unnamed or does not load, falls through to the plain sprite lookup below.
  if (Resources::Exists(typeid(engine::Template), path)) {
    auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(path);
    if (t && t->root)
      if (const engine::Json* r = FindSpriteRenderer(*t->root)) {
        const std::string sprite = r->value("sprite", std::string());
        if (!sprite.empty())
          if (auto s = Resources::Load<engine::Sprite>(sprite)) return s;
      }
  }
  if (Resources::Exists(typeid(engine::Sprite), path)) return Resources::Load<engine::Sprite>(path);
  engine::Log::Warning("no picture for \"" + path + "\"");
  return nullptr;
}

void SetText(engine::Text* t, const std::string& text) {
  if (t) t->text = text;
}
void SetText(engine::Text* t, int value) { SetText(t, std::to_string(value)); }

bool ReadWhole(const engine::Text* t, int& out) {
  if (!t || t->text.empty()) return false;
  const char* b = t->text.data();
  const char* e = b + t->text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  // The number must end where the text ends. "12" gives true, while "12a", " 12" and "+12" give
  // false. For "12a" out has already become 12, so callers must not use it after false.
  return ec == std::errc() && p == e;
}

void SetActive(engine::GameObject* go, bool on) {
  // An object already in the wanted state is left alone, so repeated refreshes make no needless
  // SetActive calls.
  if (go && go->activeSelf() != on) go->SetActive(on);
}
void SetActive(engine::Component* c, bool on) {
  if (c) SetActive(c->gameObject, on);
}

void AddCoins(int amount) {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  // Added in 64 bits, because 2147483640 + 10 would overflow an int. The clamp then stores
  // 2147483647, and a sum below zero is stored as 0.
  const long long sum = static_cast<long long>(record->CoinCount()) + amount;
  record->SetCoinCount(static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max())));
}

int Stock(VideoRewardType kind) {
  GameDataManager* r = GameDataManager::Instance();
  if (!r) return 0;
  switch (kind) {
    case VideoRewardType::Coin: return r->CoinCount();
    case VideoRewardType::BeforeColRow: return r->GameBeforeItemColRowBreaker();
    case VideoRewardType::BeforeBomb: return r->GameBeforeItemBombBreaker();
    case VideoRewardType::BeforeSame: return r->GameBeforeItemRainbow();
    case VideoRewardType::Hammer: return r->SingleBoosterCount();
    case VideoRewardType::Bomb: return r->BombBoosterCount();
    case VideoRewardType::Same: return r->SameBoosterCount();
    default: return 0;
  }
}

void AddStock(VideoRewardType kind, int amount) {
  GameDataManager* r = GameDataManager::Instance();
  if (!r) return;
  // Only the range of int is enforced here. Coins do not use this value: they go through AddCoins,
  // which also stops at 0.
  const int v = static_cast<int>(std::clamp<long long>(static_cast<long long>(Stock(kind)) + amount, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
  switch (kind) {
    case VideoRewardType::Coin: AddCoins(amount); break;
    case VideoRewardType::BeforeColRow: r->SetGameBeforeItemColRowBreaker(v); break;
    case VideoRewardType::BeforeBomb: r->SetGameBeforeItemBombBreaker(v); break;
    case VideoRewardType::BeforeSame: r->SetGameBeforeItemRainbow(v); break;
    case VideoRewardType::Hammer: r->SetSingleBoosterCount(v); break;
    case VideoRewardType::Bomb: r->SetBombBoosterCount(v); break;
    case VideoRewardType::Same: r->SetSameBoosterCount(v); break;
    default: break;
  }
}

bool ReplayLevel() {
  UIManager* ui = UIManager::Instance();
  // With the popup already open the replay is on offer, so the level is not read a second time.
  if (ui->GetPanel(UIType::LevelInfo)) return true;
  LevelLoader& level = LevelLoader::Instance();
  // Loading comes before any panel or scene, so a level that cannot be read leaves everything as
  // it was.
  if (!level.LoadLevel(level.level)) return false;
  if (!ui->ShowAndGetPanel(UIType::LevelInfo)) LoadingManager::Instance()->LoadScene("Play");
  return true;
}

void LeaveForMap() { LoadingManager::Instance()->LoadScene("LevelSelect"); }

void FreezeBoard(Board* board) {
  if (!board) return;
  board->state = GameState::GameFailed;
  board->stopTimer = true;
}

Board* FindBoard() { return engine::GameObject::FindObjectOfType<Board>(true); }

Board* BoardOf(engine::Ref<Board>& kept) {
  // When no board is found the reference stays empty, so the next call searches again.
  if (!kept) kept = FindBoard();
  return kept.get();
}

}  // namespace game::ui_detail
