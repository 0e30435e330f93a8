#pragma once
// A fixed lookup table kept in the order it was written. Small enough that a linear search
// beats a map, and constexpr so no other static initialiser can see it half-built.
#include <array>
#include <cstddef>
#include <utility>

namespace game {

template <class K, class V, std::size_t N>
struct StaticTable {
  std::array<std::pair<K, V>, N> entries;

  // The value of the key, or nullptr when the table has no row for it.
  template <class Q>
  constexpr const V* Find(const Q& key) const {
    for (const auto& e : entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  template <class Q>
  constexpr bool ContainsKey(const Q& key) const { return Find(key) != nullptr; }
  // Like a dictionary's TryGetValue: out is left alone when the key is absent.
  template <class Q>
  constexpr bool TryGetValue(const Q& key, V& out) const {
    const V* v = Find(key);
    if (v) out = *v;
    return v != nullptr;
  }

  // The value of the key, or fallback when the table has no row for it.
  template <class Q>
  constexpr V GetValueOrDefault(const Q& key, V fallback) const {
    const V* v = Find(key);
    return v ? *v : fallback;
  }

  constexpr bool HasUniqueKeys() const {
    for (std::size_t i = 0; i < N; ++i)
      for (std::size_t j = i + 1; j < N; ++j)
        if (entries[i].first == entries[j].first) return false;
    return true;
  }

  static constexpr std::size_t size() { return N; }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

template <class K, class V, std::size_t N>
constexpr StaticTable<K, V, N> MakeTable(const std::pair<K, V> (&rows)[N]) {
  StaticTable<K, V, N> t{};
  for (std::size_t i = 0; i < N; ++i) t.entries[i] = rows[i];
  return t;
}

}  // namespace game
