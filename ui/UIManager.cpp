/*
 * Opens, finds and forgets panels through one map from kind to object, held by a single manager
 * that outlives scene changes. Opening loads the template, puts the copy under the canvas,
 * registers it and then shows it. A manager that wakes second passes opening, lookup and hiding on
 * to the first. An entry can outlast its panel, so lookups test the object and not just the map.
 */
#include "ui/UIManager.h"

#include "core/ResMgr.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

namespace {
engine::Ref<UIManager>& Current() {
  static engine::Ref<UIManager> current;
  return current;
}
}  // namespace

UIManager* UIManager::Existing() {
  UIManager* m = Current().get();
  return m && !m->destroyPending() ? m : nullptr;
}

UIManager* UIManager::Instance() {
  if (UIManager* m = Existing()) return m;
  engine::GameObject* go = engine::GameObject::Create("UIManager");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<UIManager>();
}

void UIManager::Awake() {
  if (Existing() && Existing() != this) {
    inert_ = true;
    return;
  }
  Current() = this;
  engine::DontDestroyOnLoad(gameObject);
}

void UIManager::OnDestroy() {
  if (Current().get() == this) Current().reset();
}

engine::GameObject* UIManager::ShowAndGetPanel(UIType type) {
  // The comparison with this keeps a forwarding manager from calling itself without end.
  if (inert_) return Instance() == this ? nullptr : Instance()->ShowAndGetPanel(type);
  const std::optional<std::string> path = GetUIPath(type);
  if (!path) return nullptr;
  // A panel awaiting destruction does not count as open, so its kind can be opened again at once;
  // the assignment to panels_ below then replaces the old entry.
  if (GetPanel(type)) return nullptr;
  engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
  if (!canvas) return nullptr;
  auto t = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(*path);
  if (!t) {
    engine::Log::Warning(std::string("UIManager: no panel template at \"") + *path + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(t, canvas->transform);
  if (!go) return nullptr;
  go->layer = kPanelLayer;
  if (!go->GetComponent<engine::Canvas>()) {
    auto* own = go->AddComponent<engine::Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = kPanelSortingOrder;
  }
  if (!go->activeSelf()) go->SetActive(true);
  // Registered before Show, so code reached from Show can already find this panel by its kind.
  panels_[type] = go;
  if (BaseUIPanel* p = go->GetComponent<BaseUIPanel>()) p->Show();
  return go;
}

engine::GameObject* UIManager::GetPanel(UIType type) const {
  if (inert_ && Existing() && Existing() != this) return Existing()->GetPanel(type);
  auto it = panels_.find(type);
  if (it == panels_.end()) return nullptr;
  engine::GameObject* go = it->second.get();
  return go && !go->destroyPending() ? go : nullptr;
}

void UIManager::HidePanel(UIType type, bool destroy) {
  if (inert_ && Existing() && Existing() != this) return Existing()->HidePanel(type, destroy);
  auto it = panels_.find(type);
  if (it == panels_.end()) return;
  engine::GameObject* go = it->second.get();
  // Without destroy the object lives on unregistered, and a second panel of its kind can then be
  // opened beside it.
  panels_.erase(it);
  if (destroy && go) engine::Destroy(go);
}

void UIManager::ForgetPanel(UIType type, const engine::GameObject* panel) {
  auto it = panels_.find(type);
  if (it == panels_.end()) return;
  // An entry whose reference is already empty is dropped too, whichever panel asks.
  if (it->second.raw() == panel || !it->second) panels_.erase(it);
}

std::map<UIType, engine::Ref<engine::GameObject>> UIManager::OpenPanels() const {
  std::map<UIType, engine::Ref<engine::GameObject>> out;
  for (const auto& [type, ref] : panels_)
    if (GetPanel(type)) out[type] = ref;
  return out;
}

}  // namespace game
