#pragma once
// Engine-internal: the UI components are registered when made, and each walk down the
// canvases (the raycast, the draw pass) first builds a table by object from those lists, so
// it asks the table instead of casting every component of every object.
#include <unordered_map>
#include <vector>

#include "engine/UI.h"

namespace engine::ui_detail {

template <class T>
std::vector<Ref<T>>& Registry() {
  static std::vector<Ref<T>> r;
  return r;
}
template <class T>
void Register(T* t) {
  Registry<T>().emplace_back(t);
}
// The live members (made, not destroyed), attached to an object, in the order they were made.
template <class T>
std::vector<T*> Members() {
  auto& r = Registry<T>();
  std::erase_if(r, [](const Ref<T>& x) { return !x; });
  std::vector<T*> out;
  out.reserve(r.size());
  for (auto& x : r)
    if (T* t = x.get(); t->gameObject && !t->destroyPending()) out.push_back(t);
  return out;
}

struct NodeInfo {
  Canvas* canvas = nullptr;             // an enabled canvas on the object
  std::vector<CanvasGroup*> groups;     // enabled groups
  bool masks = false;                   // an enabled Mask or RectMask2D
  bool hidesGraphic = false;            // a Mask that does not show its own graphic
  std::vector<Graphic*> graphics;       // enabled graphics
};

class Index {
 public:
  Index();
  const NodeInfo* Find(const GameObject* go) const {
    auto it = nodes_.find(go);
    return it == nodes_.end() ? nullptr : &it->second;
  }
  std::vector<Canvas*> roots;  // active, enabled root canvases in the order they were made

 private:
  std::unordered_map<const GameObject*, NodeInfo> nodes_;
};

}  // namespace engine::ui_detail
