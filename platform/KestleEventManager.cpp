/*
 * Sends named analytics events to the host, each under the token that a configuration table gives
 * it. Instance builds the single manager and, when the bridge uses the host, ReadTable fills
 * eventList through ParseAdjustMarkTable. The calls for levels, purchases, logins and videos pick
 * event names and hand them to SendEvent, which looks the name up, checks the stored mark of a
 * one-time event and calls the host. A name the table lacks is dropped without a log line. The
 * marks live in the preference store, so Reset leaves them in place.
 */
#include "platform/KestleEventManager.h"

#include <memory>
#include <stdexcept>

#include "core/InitScript.h"
#include "core/StringExtension.h"
#include "engine/Engine.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "platform/AndroidSDKManager.h"
#include "platform/SDKData.h"

namespace game {
namespace {
using engine::Log;

// Owned here so that Reset can free the manager; the next Instance call then builds a new one and
// reads the table again.
std::unique_ptr<KestleEventManager>& Slot() {
  static std::unique_ptr<KestleEventManager> s;
  return s;
}

bool IsToken(std::string_view t) {
  if (t.size() != 6) return false;
  for (char c : t)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A product's click, purchase and verified-purchase events.
struct ProductEvents {
  const char* sku;
  const char* click;
  const char* buy;
  const char* verified;
};
constexpr ProductEvents kProductEvents[] = {
    {SKUID::coin0099, AdjustEventName::n_buy0099_click, AdjustEventName::n_buy0099_buy, AdjustEventName::buy0099},
    {SKUID::coin0499, AdjustEventName::n_buy0499_click, AdjustEventName::n_buy0499_buy, AdjustEventName::buy0499},
    {SKUID::coin0999, AdjustEventName::n_buy0999_click, AdjustEventName::n_buy0999_buy, AdjustEventName::buy0999},
    {SKUID::coin1999, AdjustEventName::n_buy1999_click, AdjustEventName::n_buy1999_buy, AdjustEventName::buy1999},
    {SKUID::coin4999, AdjustEventName::n_buy4999_click, AdjustEventName::n_buy4999_buy, AdjustEventName::buy4999},
    {SKUID::coin9999, AdjustEventName::n_buy9999_click, AdjustEventName::n_buy9999_buy, AdjustEventName::buy9999},
    {SKUID::pack0199, AdjustEventName::n_buydiscount1_click, AdjustEventName::n_buydiscount1_buy, AdjustEventName::buydiscount1},
    {SKUID::pack0399, AdjustEventName::n_buydiscount2_click, AdjustEventName::n_buydiscount2_buy, AdjustEventName::buydiscount2},
    {SKUID::pack0799, AdjustEventName::n_buydiscount3_click, AdjustEventName::n_buydiscount3_buy, AdjustEventName::buydiscount3},
    {SKUID::pack2499, AdjustEventName::n_buydiscount4_click, AdjustEventName::n_buydiscount4_buy, AdjustEventName::buydiscount4},
    {SKUID::pack3999, AdjustEventName::n_buydiscount5_click, AdjustEventName::n_buydiscount5_buy, AdjustEventName::buydiscount5},
    {SKUID::pack8999, AdjustEventName::n_buydiscount6_click, AdjustEventName::n_buydiscount6_buy, AdjustEventName::buydiscount6},
    {SKUID::adsremove, AdjustEventName::n_buynoad_click, AdjustEventName::n_buynoad_buy, AdjustEventName::buynoad},
};

// The comparison is by text, since sku is a std::string. The result points into the constant table
// and stays valid; null means the product has no events, and callers send nothing.
const ProductEvents* EventsOf(const std::string& sku) {
  for (const auto& p : kProductEvents)
    if (sku == p.sku) return &p;
  return nullptr;
}

// The video kind a watched-video event marks.
const char* VideoKindOf(const std::string& eventName) {
  static constexpr std::pair<const char*, const char*> kinds[] = {
      {AdjustEventName::n_video_login, InitScript::VIDEO_DAILY_LOGIN},
      {AdjustEventName::n_video_freecoins, InitScript::VIDEO_FREECOIN},
      {AdjustEventName::n_video_freepower, InitScript::VIDEO_BEFOREITEM},
      {AdjustEventName::n_addlife_video_ad_click, InitScript::VIDEO_LIFE},
      {AdjustEventName::n_video_gaming, InitScript::VIDEO_GAMEGIFT},
      {AdjustEventName::n_video_goon_freecoin, InitScript::VIDEO_WIN},
  };
  for (auto [event, kind] : kinds)
    if (eventName == event) return kind;
  return "";
}
}  // namespace

const char* MarkTypeName(MarkType t) {
  switch (t) {
    case MarkType::Single: return "Single";
    case MarkType::Repeat: return "Repeat";
    case MarkType::SingleAndReset: return "SingleAndReset";
    default: return "RepeatAndReset";
  }
}

// Reads one event per line as name, token, mark. "n_start_1,abc123,2" gives a Repeat event; with
// another third cell it is Single, and cells after the third are ignored. A bad line is noted in
// skipped and does not stop the rest.
AdjustTableParse ParseAdjustMarkTable(std::string_view text) {
  AdjustTableParse out;
  text = StringExtension::Trim(text);
  if (text.empty()) return out;
  auto lines = StringExtension::Split(text, '\n');
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    // The carriage return of a Windows line end would otherwise stay in the last cell, which would
    // then differ from "2" and turn a Repeat event into a Single one.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto skip = [&](const std::string& why) { out.skipped.push_back("line " + std::to_string(n + 1) + ": " + why); };
    auto cells = StringExtension::Split(line, ',');
    if (cells.size() < 3) {
      skip(line.empty() ? "empty" : "fewer than three cells");
      continue;
    }
    if (cells[0].empty()) {
      skip("no event name");
      continue;
    }
    if (!IsToken(cells[1])) {
      skip("token \"" + std::string(cells[1]) + "\" is not six lower-case letters and digits");
      continue;
    }
    bool repeated = false;
    // The first accepted line wins; a line skipped earlier for a bad token does not block its name
    // here.
    for (const auto& r : out.rows) repeated |= r.eventName == cells[0];
    if (repeated) {
      skip("event \"" + std::string(cells[0]) + "\" repeats an earlier line");
      continue;
    }
    out.rows.emplace_back(std::string(cells[0]), std::string(cells[1]), cells[2] == "2" ? MarkType::Repeat : MarkType::Single);
  }
  return out;
}

KestleEventManager& KestleEventManager::Instance() {
  auto& s = Slot();
  if (s) return *s;
  // The flag outlives Reset, so that rebuilding the manager does not add the handler again.
  static bool resetAdded = false;
  if (!resetAdded) {
    resetAdded = true;
    engine::Engine::AddResetHandler([] { Reset(); });
  }
  s = std::make_unique<KestleEventManager>();
  // The bridge says whether the host app is used at all; it is made here when it is missing.
  if (AndroidSDKManager::Instance()->useSDK) s->ReadTable();
  return *s;
}

void KestleEventManager::Reset() { Slot().reset(); }

// Not called when the bridge has useSDK off. Then, as with a missing table, eventList stays empty
// and SendEvent drops every name.
void KestleEventManager::ReadTable() {
  auto asset = engine::Resources::Load<engine::TextAsset>(configPath);
  if (!asset) {
    Log::Error(std::string("analytics table ") + configPath + " is missing; no analytics event is sent");
    return;
  }
  AdjustTableParse parse = ParseAdjustMarkTable(asset->text);
  for (const auto& why : parse.skipped) Log::Error(std::string("analytics table ") + configPath + " " + why + "; line skipped");
  for (auto& row : parse.rows) {
    // Copied first, because the row is moved into the map with its name inside.
    std::string name = row.eventName;
    eventList.emplace(std::move(name), std::move(row));
  }
  Log::Info("AdjustMarkTable loaded: " + std::to_string(eventList.size()) + " events");
}

// Keyed by eventID, not by name: two names with the same ID share one mark.
std::string KestleEventManager::MarkKey(const KestleEventDataBase& e) { return InitScript::Pattern(KEY, e.eventID); }

void KestleEventManager::SendEvent(const std::string& eventName) {
  auto it = eventList.find(eventName);
  if (it == eventList.end()) return;
  const KestleEventDataBase& e = it->second;
  // Marked before the host is tried, so the event counts as sent even when no host is bound or the
  // call fails. Other mark types skip the store and go out each time.
  if (e.markType == MarkType::Single) {
    const std::string key = MarkKey(e);
    if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
    engine::PlayerPrefs::SetInt(key, 1);
  }
  Log::Info("SendAdjustEvent:Name=" + e.eventName + ",ID=" + e.eventID + ",MarkType=" + MarkTypeName(e.markType));
  if (!AndroidSDKManager::HostBound()) return;
  // A failure in the host is logged and ends here, so that the purchase or video that raised the
  // event goes on.
  try {
    engine::HostBridge::CallStatic(AdjustKestle, "trackEvent", e.eventID);
  } catch (const std::exception& ex) {
    Log::Error("trackEvent");
    Log::Error(ex.what());
  }
}

void KestleEventManager::KestleStartLevel(int level) {
  // Level 7 sends n_start_7; level 0 or 21 sends nothing.
  if (level >= 1 && level <= 20) SendEvent("n_start_" + std::to_string(level));
}

void KestleEventManager::KestleEnterPage(const std::string& page) {
  if (page == PageType::PAGE_SHOP) SendEvent(AdjustEventName::n_buycoins_dialog);
}

void KestleEventManager::KestleShopItemButtonClick(const std::string& skuID) {
  if (const ProductEvents* p = EventsOf(skuID)) SendEvent(p->click);
}
void KestleEventManager::KesPurchaseSuccess(const std::string& skuID) {
  if (const ProductEvents* p = EventsOf(skuID)) SendEvent(p->buy);
}
void KestleEventManager::KesPurchaseVerifySuccess(const std::string& skuID) {
  if (const ProductEvents* p = EventsOf(skuID)) SendEvent(p->verified);
}

// The total is raised first, so it includes this purchase: the first one sends money_pay and
// money_pay_1, the 15th sends money_pay and money_pay_15more.
void KestleEventManager::KesPurchaseTimes() {
  InitScript::AddTotalPayTime(1);
  SendEvent(AdjustEventName::money_pay);
  const int c = InitScript::GetTotalPayTimes();
  if (c >= 1 && c <= 14) SendEvent("money_pay_" + std::to_string(c));
  else if (c > 14) SendEvent(AdjustEventName::money_pay_15more);
}

void KestleEventManager::KestleContinuousLoginDay() {
  // The steps add up: day 4 sends the 2d, 3d, than_3d and 4d events, and a day past 5 sends the
  // same ones as day 5. Whether they go out again on later days depends on each event's mark type.
  const int d = InitScript::GetContinuousLoginDays();
  if (d < 2) return;
  SendEvent(AdjustEventName::n_login_continue_2d);
  if (d >= 3) {
    SendEvent(AdjustEventName::n_login_continue_3d);
    SendEvent(AdjustEventName::n_than_3d);
  }
  if (d >= 4) SendEvent(AdjustEventName::n_login_continue_4d);
  if (d >= 5) SendEvent(AdjustEventName::n_login_continue_5d);
}

// Two events go out, the common one and the placement's own, before the video kind is stored.
// ShowVideo calls this when the video is asked for, not when it has been watched.
void KestleEventManager::KestleWatchVideo(const std::string& eventName) {
  SendEvent(AdjustEventName::n_video_all);
  SendEvent(eventName);
  InitScript::SetWatchedVideo(VideoKindOf(eventName));
}

void KestleEventManager::KestleShowVideoButton(const std::string& eventName) { SendEvent(eventName); }

}  // namespace game
