#pragma once
// The lists of pieces the board keeps (pieces being destroyed, falling, in the same-colour
// sweep ...) hold weak handles: an entry whose piece is gone reads as empty. These are the
// few operations every folder does on them.
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace game {

template <class T, class U>
bool Contains(const std::vector<engine::Ref<T>>& list, const U* item) {
  return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
}

template <class T, class U>
void AddOnce(std::vector<engine::Ref<T>>& list, U* item) {
  if (!Contains(list, item)) list.emplace_back(item);
}

template <class T, class U>
void RemoveFrom(std::vector<engine::Ref<T>>& list, const U* item) {
  list.erase(std::remove_if(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.raw() == item; }),
             list.end());
}

}  // namespace game
