#pragma once
// Engine-internal: the UI components are registered when made, and the walks down the
// canvases (the raycast, the draw pass) ask a table by object built from those lists instead
// of casting every component of every object. The table is built again only after a UI
// component was made, attached, enabled, disabled or destroyed.
#include <unordered_map>
#include <vector>

#include "engine/UI.h"
#include "engine/World.h"

namespace engine::ui_detail {

template <class T>
std::vector<Ref<T>>& Registry() {
  static std::vector<Ref<T>> r;
  return r;
}
template <class T>
void Register(T* t) {
  Registry<T>().emplace_back(t);
  World::Get().MarkUiIndexed(t);
}
// The live members (made, not destroyed), attached to an object, in the order they were made.
template <class T>
void MembersInto(std::vector<T*>& out) {
  auto& r = Registry<T>();
  std::erase_if(r, [](const Ref<T>& x) { return !x; });
  out.clear();
  out.reserve(r.size());
  for (auto& x : r)
    if (T* t = x.get(); t->gameObject && !t->destroyPending()) out.push_back(t);
}
template <class T>
std::vector<T*> Members() {
  std::vector<T*> out;
  MembersInto(out);
  return out;
}

struct NodeInfo {
  Canvas* canvas = nullptr;             // an enabled canvas on the object
  std::vector<CanvasGroup*> groups;     // enabled groups
  bool masks = false;                   // an enabled Mask or RectMask2D
  std::vector<Mask*> maskComponents;    // enabled Masks
  std::vector<Graphic*> graphics;       // enabled graphics
  // A Mask that does not show its own graphic (read as it stands now).
  bool hidesGraphic() const;
};

class Index {
 public:
  // The table as the UI components stand, built again when one of them changed.
  static const Index& Current();
  const NodeInfo* Find(const GameObject* go) const {
    auto it = nodes_.find(go);
    return it == nodes_.end() ? nullptr : &it->second;
  }
  std::vector<Canvas*> roots;  // active, enabled root canvases in the order they were made

 private:
  void Build();
  std::unordered_map<const GameObject*, NodeInfo> nodes_;
  std::vector<Canvas*> canvases_;  // enabled canvases, for the roots
  uint64_t version_ = 0;
};

}  // namespace engine::ui_detail
