#pragma once
// What travels between the game and the host app: message ids, the message record, product
// ids, advert page names and the reward list the purchase and video flows hand to the screens.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RankItemData.h"

namespace game {
namespace Briarloop {

// Message ids of the host app's message method and of its answers (OnSDKMessage).
struct SDKID {
  static constexpr int showInterstitialGift = 1;
  static constexpr int showHomeInterstitial = 2;
  static constexpr int showVideo = 3;
  static constexpr int showNative = 4;
  static constexpr int hideNative = 5;
  static constexpr int showBanner = 6;
  static constexpr int hideBanner = 7;
  static constexpr int showExit = 8;
  static constexpr int hideIcon = 9;
  static constexpr int showIcon = 10;
  static constexpr int showOffer = 11;
  static constexpr int showMore = 12;
  static constexpr int showTask = 13;
  static constexpr int showPauseInterstitial = 14;
  static constexpr int showWinInterstitial = 15;
  static constexpr int showFailedInterstitial = 16;
  static constexpr int showWinNative = 17;
  static constexpr int showPauseNative = 18;
  static constexpr int showFaildNative = 19;
  static constexpr int onTaskReward = 20;
  static constexpr int onGiftInterstitialResp = 21;
  static constexpr int onVedioResp = 22;
  static constexpr int setLevel = 23;
  static constexpr int hasNative = 24;
  static constexpr int hasBanner = 25;
  static constexpr int hasVideo = 26;
  static constexpr int hasInterstitialGift = 27;
  static constexpr int startLevel = 28;
  static constexpr int failLevel = 29;
  static constexpr int finishLevel = 30;
  static constexpr int hasMore = 31;
  static constexpr int hasOffer = 32;
  static constexpr int onExit = 33;
  static constexpr int useProp = 34;
  static constexpr int buyProp = 35;
  static constexpr int bounesCoins = 36;
  static constexpr int showMarket = 37;
  static constexpr int showGoogleLeaderboard = 38;
  static constexpr int buyCoinsRequest = 39;
  static constexpr int buyCoinsResult = 40;
  static constexpr int submitHightLevelScore = 41;
  static constexpr int hideHomeInterstitial = 42;
  static constexpr int buyCoinsStatistics = 43;
  static constexpr int hasAllOffer = 200;
  static constexpr int showAllOffer = 210;
  static constexpr int loadGoogleleaderboard = 401;
  static constexpr int loadPlayerLeaderboard = 402;
  static constexpr int loginGooglePlayFailed = 440;
  static constexpr int onAdClick = 501;
  static constexpr int purchaseVerifySuccess = 601;
};

// The in-app product ids the host app's store knows; the last four digits are the price in
// cents.
struct SKUID {
#define MATCH3_SKU(name, rest) static constexpr const char* name = "q5_vmel047230619." rest;
#include "platform/SKUIDs.inc"
#undef MATCH3_SKU
};

// Advert page names.
struct PageType {
  static constexpr const char* PAGE_GIFT = "gift";
  static constexpr const char* PAGE_HOME = "home";
  static constexpr const char* PAGE_MAIN = "main";
  static constexpr const char* PAGE_PAUSE = "pause";
  static constexpr const char* PAGE_EXIT = "exit";
  static constexpr const char* PAGE_LOADING = "loading";
  static constexpr const char* PAGE_SWITCHIN = "switchin";
  static constexpr const char* PAGE_APPOUT = "appout";
  static constexpr const char* PAGE_SUCCESS = "success";
  static constexpr const char* PAGE_FAIL = "failed";
  static constexpr const char* PAGE_SHOP = "shop";
};

}  // namespace Briarloop

using Briarloop::PageType;
using Briarloop::SDKID;
using Briarloop::SKUID;

// The same page names, as the advert calls know them.
struct SDKAgent {
  static constexpr const char* PAGE_GIFT = PageType::PAGE_GIFT;
  static constexpr const char* PAGE_HOME = PageType::PAGE_HOME;
  static constexpr const char* PAGE_MAIN = PageType::PAGE_MAIN;
  static constexpr const char* PAGE_PAUSE = PageType::PAGE_PAUSE;
  static constexpr const char* PAGE_EXIT = PageType::PAGE_EXIT;
  static constexpr const char* PAGE_LOADING = PageType::PAGE_LOADING;
  static constexpr const char* PAGE_SWITCHIN = PageType::PAGE_SWITCHIN;
  static constexpr const char* PAGE_APPOUT = PageType::PAGE_APPOUT;
  static constexpr const char* PAGE_SUCCESS = PageType::PAGE_SUCCESS;
  static constexpr const char* PAGE_FAIL = PageType::PAGE_FAIL;
};

// Every product id, in the store's order.
inline constexpr const char* kSKUIDs[] = {
#define MATCH3_SKU(name, rest) SKUID::name,
#include "platform/SKUIDs.inc"
#undef MATCH3_SKU
};

// One message of the bridge. As JSON its keys are the field names in this order; a missing
// text is written as null.
struct SDKData {
  int ID = 0;
  int intValue = 0;
  std::optional<std::string> stringValue;
  std::optional<std::string> stringValue2;
  bool operator==(const SDKData&) const = default;
};

nlohmann::ordered_json ToJson(const SDKData& d);

// A message from the host app, read strictly: a JSON object whose "ID" and "intValue" (when
// there) are whole numbers in range and whose texts are texts or null. None, with the reason in
// `why`, for anything else.
std::optional<SDKData> ParseSDKData(std::string_view text, std::string& why);

// Leaderboard entries from the host app: each field a text or a number (kept as its text),
// null or missing giving "". An entry of another shape refuses the whole message.
std::optional<std::vector<RankItemData>> ParseRankList(std::string_view text, std::string& why);
std::optional<RankItemData> ParseRankItem(std::string_view text, std::string& why);

// An outgoing message: an id with a record, or none.
struct SDKMsgInfo {
  int id = 0;
  std::optional<SDKData> data;
  SDKMsgInfo(int id, std::optional<SDKData> data) : id(id), data(std::move(data)) {}
};

// The kinds of reward the reward panel shows.
enum class VideoRewardType { Coin = 0, BeforeColRow, BeforeBomb, BeforeSame, Hammer, Bomb, Same, InfiniteLife, Count };
const char* VideoRewardTypeName(VideoRewardType t);

// What a purchase or a video gave, in the order it was granted.
using RewardList = std::vector<std::pair<VideoRewardType, int>>;

}  // namespace game
