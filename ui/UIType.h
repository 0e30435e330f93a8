#pragma once
// The kinds of panel opened by kind, with their template paths. The numbers are the panel
// kinds' own; a kind without a path cannot be opened.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

enum class UIType : int32_t {
  None = 0,
  RaycastMask = 1,
  Store = 2,
  BuyLife = 3,
  BuyBeforeItem = 4,
  LevelInfo = 5,
  QuitGame = 6,
  DailyReward = 7,
  Rank = 8,
  GiftboxTip = 9,
  GetProps = 10,
  VideoReward = 11,
  Discount = 12,
  Discount0099 = 13,
  Discount0499 = 14,
  Discount0999 = 15,
  Discount1999 = 16,
  Discount4999 = 17,
  Discount9999 = 18,
  RatePage = 19,
};

inline constexpr const char* uiPathRoot = "Prefabs/UI/";

// "Prefabs/UI/PanelStore" for Store; none for None, Discount and values outside the list.
std::optional<std::string> GetUIPath(UIType type);
// "Store"; "" for a value outside the list.
const char* UITypeName(UIType type);

}  // namespace game
