#pragma once
// One leaderboard entry as the Android side sends it; every field is text.
#include <string>

namespace game {

struct RankItemData {
  std::string userName;
  std::string rank;
  std::string score;
  std::string imageUrl;
  std::string playerId;
  bool operator==(const RankItemData&) const = default;
};

}  // namespace game
