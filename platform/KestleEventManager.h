#pragma once
// Named analytics events for the host app's analytics service. The table
// "Config/AdjustMarkTable" gives each name its event token and says whether it goes once per
// installation or every time; a once-only event leaves a mark in the preference store.
//
//   KestleEventManager::Instance().SendEvent(AdjustEventName::n_video_all);
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AdjustEventName {
#define MATCH3_EVENT(field, name) static constexpr const char* field = name;
#include "platform/AdjustEventNames.inc"
#undef MATCH3_EVENT
};

// Every name above, for the checks that the table carries them all.
inline constexpr const char* kAdjustEventNames[] = {
#define MATCH3_EVENT(field, name) name,
#include "platform/AdjustEventNames.inc"
#undef MATCH3_EVENT
};

enum class MarkType { Single = 0, Repeat = 1, SingleAndReset = 2, RepeatAndReset = 3 };
const char* MarkTypeName(MarkType t);

struct KestleEventDataBase {
  std::string eventName;
  std::string eventID;  // the analytics service's token
  MarkType markType = MarkType::Single;
  std::string content;
  KestleEventDataBase() = default;
  KestleEventDataBase(std::string eventName, std::string eventID, MarkType markType)
      : eventName(std::move(eventName)), eventID(std::move(eventID)), markType(markType) {}
};

struct AdjustTableParse {
  std::vector<KestleEventDataBase> rows;  // in table order
  std::vector<std::string> skipped;       // "line N: why", one per skipped line
};

// Lines of "name,token,mark"; mark "2" sends every time, anything else once. A line with
// fewer than three cells, an empty name, a token that is not six lower-case letters and
// digits, or a name already read is skipped and reported; the rest stays usable.
AdjustTableParse ParseAdjustMarkTable(std::string_view text);

class KestleEventManager {
 public:
  static constexpr const char* KEY = "/!KESTLEEVENTMANGER~/";
  static constexpr const char* configPath = "Config/AdjustMarkTable";
  // The host app's analytics class.
  static constexpr const char* AdjustKestle = "AdjustKestle";

  // Made on first use: with the bridge's useSDK on it reads the table, else no event is
  // ever sent.
  static KestleEventManager& Instance();
  // Forgets the manager, so that the next use makes it again.
  static void Reset();

  std::map<std::string, KestleEventDataBase> eventList;

  // The mark key of a once-only event: "[KEY][token]".
  static std::string MarkKey(const KestleEventDataBase& e);

  // A name the table lacks sends nothing; a once-only event sends only while it has no mark.
  void SendEvent(const std::string& eventName);

  void KestleStartLevel(int level);
  void KestleEnterPage(const std::string& page);
  void KestleShopItemButtonClick(const std::string& skuID);
  void KesPurchaseSuccess(const std::string& skuID);
  void KesPurchaseVerifySuccess(const std::string& skuID);
  // Counts a purchase, then sends "money_pay" and the event of the new count.
  void KesPurchaseTimes();
  void KestleContinuousLoginDay();
  // "n_video_all", the event, then the watched mark of the event's video kind.
  void KestleWatchVideo(const std::string& eventName);
  void KestleShowVideoButton(const std::string& eventName);

 private:
  void ReadTable();
};

}  // namespace game
