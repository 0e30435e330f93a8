#pragma once
// Small list, text, screen-position and lookup helpers shared across the game.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}

namespace game {

class Util {
 public:
  // True for a missing list (null pointer, empty optional) or a list with no element.
  template <class C>
  static bool IsNullOrEmpty(const C* list) { return list == nullptr || list->empty(); }
  template <class C>
  static bool IsNullOrEmpty(const std::shared_ptr<C>& list) { return IsNullOrEmpty(list.get()); }
  template <class C>
  static bool IsNullOrEmpty(const std::unique_ptr<C>& list) { return IsNullOrEmpty(list.get()); }
  template <class C>
  static bool IsNullOrEmpty(const std::optional<C>& list) { return !list.has_value() || list->empty(); }
  template <class C>
  static bool IsNullOrEmpty(const C& list) requires requires { list.empty(); } { return list.empty(); }

  // The whole text is an optional sign, digits, at most one point, digits. The empty text, a lone
  // sign and a lone point pass too: callers that then convert must expect that to fail. ASCII
  // digits only.
  static bool IsNumeric(std::string_view s);

  // Sets the object's layer, then its descendants', depth first. A missing object is left alone.
  static void SetLayerRecursively(engine::GameObject* gameObject, const std::string& layer);

  // Centre of a rectangle from its four world corners (bottom-left, top-left, top-right,
  // bottom-right).
  static engine::Vector3 GetCenterByWorldCorners(const std::array<engine::Vector3, 4>& corners);

  // World-space centre of a UI element's rectangle (not its pivot); zero for a missing element.
  static engine::Vector3 GetUIItemPosition(const engine::RectTransform* item);

  // True when target is in any of the map's value lists (the portal table: cell -> cells).
  // Works on any map-like range of (key, list) pairs, in its own order; stops at the first hit.
  template <class Map, class Cell>
  static bool ContainInAllValues(const Map& datas, const Cell& target) {
    for (const auto& [key, values] : datas)
      for (const auto& cell : values)
        if (cell == target) return true;
    return false;
  }

  // Uniform integer in [min, max); min when the range is empty.
  static int GetRandomInt(int min, int max);

  // The list itself when it holds fewer than count items; otherwise count different items drawn
  // at random. With fewer than count different items (duplicates) it returns every different
  // item once, in random order, rather than drawing for ever.
  template <class T>
  static std::vector<T> CreateRandomList(const std::vector<T>& list, int count) {
    if (static_cast<long long>(list.size()) < count) return list;
    std::vector<T> pool;
    for (const T& item : list) {
      bool seen = false;
      for (const T& p : pool) seen = seen || p == item;
      if (!seen) pool.push_back(item);
    }
    std::vector<T> result;
    if (static_cast<long long>(pool.size()) < count) WarnTooFewDifferent(pool.size(), count);
    while (static_cast<int>(result.size()) < count && !pool.empty()) {
      const int i = GetRandomInt(0, static_cast<int>(pool.size()));
      result.push_back(pool[i]);
      pool.erase(pool.begin() + i);
    }
    return result;
  }

 private:
  static void WarnTooFewDifferent(std::size_t different, int count);
};

}  // namespace game
