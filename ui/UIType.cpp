/*
 * Maps each panel kind to its name and template path through one table indexed by the kind's
 * number. Both lookups go through Find, which turns away numbers outside the table, so a miss
 * gives no path or an empty name.
 */
#include "ui/UIType.h"

#include <array>

namespace game {

namespace {

struct Entry {
  const char* name;
  const char* path;  // under uiPathRoot; null: cannot be opened
};

// Entries stand in the enum's order because the value is the index: Store is 2, so it must be the
// third entry. One inserted elsewhere would shift the later kinds to wrong names and paths.
constexpr std::array<Entry, 20> kTypes{{
    {"None", nullptr},
    {"RaycastMask", "PanelRaycastMask"},
    {"Store", "PanelStore"},
    {"BuyLife", "PanelBuyLife"},
    {"BuyBeforeItem", "PanelBuyGameBeforeItem"},
    {"LevelInfo", "PanelLevelInfo"},
    {"QuitGame", "PanelQuitGame"},
    {"DailyReward", "PanelDailyReward"},
    {"Rank", "PanelRank"},
    {"GiftboxTip", "PanelGiftboxTip"},
    {"GetProps", "PanelGetProps"},
    {"VideoReward", "PanelVideoReward"},
    {"Discount", nullptr},
    {"Discount0099", "PanelDiscount0099"},
    {"Discount0499", "PanelDiscount0499"},
    {"Discount0999", "PanelDiscount0999"},
    {"Discount1999", "PanelDiscount1999"},
    {"Discount4999", "PanelDiscount4999"},
    {"Discount9999", "PanelDiscount9999"},
    {"RatePage", "RatePage"},
}};

const Entry* Find(UIType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < static_cast<int32_t>(kTypes.size()) ? &kTypes[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

std::optional<std::string> GetUIPath(UIType type) {
  const Entry* e = Find(type);
  if (!e || !e->path) return std::nullopt;
  return std::string(uiPathRoot) + e->path;
}

const char* UITypeName(UIType type) {
  const Entry* e = Find(type);
  return e ? e->name : "";
}

}  // namespace game
