/*
 * Shows the leaderboard and the rating page. UIRank asks the platform for the lists, and
 * RefreshRank builds the rows from what the record manager holds at that moment, so it can run
 * when data arrives or when the panel opens. A row is given its entry first and drawn by Init,
 * which a list row runs from its own Start and the player's row gets by a direct call. RatePage
 * opens the store page on request and leaves for the map when it closes.
 */
#include "ui/UIRank.h"

#include <charconv>

#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "core/InitScript.h"
#include "core/ResMgr.h"
#include "core/StartUp.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "platform/AndroidSDKManager.h"
#include "ui/LevelMap.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

namespace {
// Leaderboard texts come from the network: a number only when the whole text is one.
std::optional<long long> Number(const std::string& text) {
  long long v = 0;
  // from_chars takes no leading spaces or plus sign and reports overflow, so "12" gives 12 while
  // "12a", " 12" and an empty text give nothing.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}
}  // namespace

// ---------------------------------------------------------------- row

void UIRankItem::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // A head is known by its place in this list, and that number is remembered per player, so
  // reordering the paths changes the faces players have.
  if (auto it = j.find("imageHeads"); it != j.end() && it->is_array())
    for (const auto& p : *it)
      if (p.is_string()) imageHeads.push_back(engine::Resources::Load<engine::Sprite>(p.get<std::string>()));
}

void UIRankItem::Awake() {
  textName = ChildComponent<engine::Text>(transform, "TextName");
  textLevel = ChildComponent<engine::Text>(transform, "Level/Text");
  textStar = ChildComponent<engine::Text>(transform, "Star/Text");
  imageRank1 = Child(transform, "Rank/Image1");
  imageRank2 = Child(transform, "Rank/Image2");
  imageRank3 = Child(transform, "Rank/Image3");
  textRank = ChildComponent<engine::Text>(transform, "Rank/Text");
  imageHead = ChildComponent<engine::Image>(transform, "ImageHead");
}

void UIRankItem::Start() { Init(); }

// The position comes from the entry's own text, and the number passed in is ignored. A text that
// is no number gives 0, which ShowMedal takes as a sign to show the text itself.
void UIRankItem::SetData(int, const RankItemData& entry) {
  rankItemData = entry;
  rankNum = static_cast<int>(Number(entry.rank).value_or(0));
}

void UIRankItem::SetData(int n, const PlayerRankData& entry) {
  rankNum = n;
  data = entry;
}

// Must come before Init, which otherwise writes the entry's user name.
void UIRankItem::SetPlayerName(const std::string& name) {
  isLocalPlayer = true;
  SetText(textName.get(), name);
}

// Ranks 1 to 3 show their picture and hide the text; 50 shows "50" and no picture.
void UIRankItem::ShowMedal() {
  SetActive(imageRank1.get(), rankNum == 1);
  SetActive(imageRank2.get(), rankNum == 2);
  SetActive(imageRank3.get(), rankNum == 3);
  const bool plain = rankNum < 1 || rankNum > 3;
  SetActive(textRank.get(), plain);
  // A position that is not a number shows as it came.
  if (plain) SetText(textRank.get(), rankNum > 0 || !rankItemData ? std::to_string(rankNum) : rankItemData->rank);
}

void UIRankItem::Init() {
  if (data) {
    SetText(textName.get(), data->name);
    SetText(textLevel.get(), data->level);
    SetText(textStar.get(), data->score);
    ShowMedal();
    if (imageHead && data->headImageIndex >= 0 && static_cast<size_t>(data->headImageIndex) < imageHeads.size())
      imageHead->sprite = imageHeads[size_t(data->headImageIndex)];
    return;
  }
  if (!rankItemData) return;
  const RankItemData& e = *rankItemData;
  if (!isLocalPlayer) SetText(textName.get(), e.userName);
  SetText(textLevel.get(), e.score);
  // The score is shown as the level, and stars are counted as three to each: "200" shows level 200
  // and 600 stars. A text that is no number leaves the stars blank.
  const auto score = Number(e.score);
  SetText(textStar.get(), score ? std::to_string(*score * 3) : std::string());
  ShowMedal();
  if (!imageHead || imageHeads.empty()) return;
  GameDataManager* record = GameDataManager::Instance();
  // A player without a usable stored head gets a random one, which is stored so that the same face
  // comes back the next time the list is built.
  int head = record ? record->GetPlayerHeadImageIndex(e.playerId) : -1;
  if (head < 0 || static_cast<size_t>(head) >= imageHeads.size()) {
    head = engine::Random::Range(0, static_cast<int>(imageHeads.size()));
    if (record) record->AddPlayerHeadImageIndex(e.playerId, head);
  }
  imageHead->sprite = imageHeads[size_t(head)];
}

// ---------------------------------------------------------------- leaderboard

void UIRank::Awake() {
  BaseUIPanel::Awake();
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (!canvas) canvas = gameObject->AddComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = SortingOrders::UI_Rank;
  TransContent = transform->Find("Content/Scroll View/Viewport/Content");
  TransGoogleConnect = transform->Find("Content/GoogleConnect");
  ImageLoading = Child(transform, "Content/GoogleConnect/ImageLoading");
  btnConnect = ChildComponent<engine::Button>(transform, "Content/GoogleConnect/Button");
  imageComingSoon = Child(transform, "Content/GoogleConnect/ImageComingSoon");
  playerRankItem = ChildComponent<UIRankItem>(transform, "Content/PlayerRankData");
  if (btnConnect) btnConnect->onClick.AddListener([this] { OnConnect(); }, this);
  SetActive(imageComingSoon.get(), false);
  SetActive(ImageLoading.get(), false);
}

void UIRank::Start() {
  BaseUIPanel::Start();
  GameDataManager* record = GameDataManager::Instance();
  if (!record || record->disableRank) {
    if (btnConnect) btnConnect->SetInteractable(false);
    SetActive(imageComingSoon.get(), true);
  }
  if (!rowTemplate_) rowTemplate_ = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(Configure::UIRankItem);
  // With an earlier connection new lists are asked for and the ones already held are shown at
  // once; a reply draws again through RefreshRank.
  if (record && record->isConnectedToGoogle) {
    SendRequests();
    RefreshRank();
  }
}

void UIRank::SendRequests() {
  GameDataManager* record = GameDataManager::Instance();
  SDKData score;
  score.ID = SDKID::submitHightLevelScore;
  score.intValue = record ? record->LevelProgress() : 0;
  AndroidSDKManager::CallSDK(SDKMsgInfo(SDKID::submitHightLevelScore, score));
  for (int id : {SDKID::loadPlayerLeaderboard, SDKID::loadGoogleleaderboard}) {
    SDKData d;
    d.ID = id;
    d.stringValue = kBoard;
    AndroidSDKManager::CallSDK(SDKMsgInfo(id, d));
  }
}

void UIRank::OnConnect() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record || record->disableRank) return;
  // The loading picture stays until RefreshRank hides the block it belongs to.
  SetActive(btnConnect.get(), false);
  SetActive(ImageLoading.get(), true);
  if (!AndroidSDKManager::Instance()->OnDevice()) {
    // Away from the device the board shows the test entries.
    record->isConnectedToGoogle = true;
    std::string why;
    if (auto text = ResMgr::GetInstance()->LoadAssetSync<engine::TextAsset>(kTestData)) {
      // A list that cannot be parsed leaves the held one as it was and logs why; the player's own
      // row is shown either way.
      if (auto list = ParseRankList(text->text, why)) record->RankDataList = std::move(*list);
      else engine::Log::Warning(std::string(kTestData) + ": " + why);
    }
    RankItemData own;
    own.rank = "50";
    own.score = "200";
    record->PlayerRankData = own;
    RefreshRank();
  }
  SendRequests();
}

void UIRank::RefreshRank() {
  GameDataManager* record = GameDataManager::Instance();
  if (!record) return;
  // With no list yet, the connect block and the old rows stay; the player's row below does not
  // depend on the list.
  if (record->RankDataList) {
    SetActive(TransGoogleConnect ? TransGoogleConnect->gameObject : nullptr, false);
    for (auto& row : rows_)
      if (row) engine::Destroy(row.get());
    rows_.clear();
    if (!rowTemplate_) rowTemplate_ = ResMgr::GetInstance()->LoadAssetSync<engine::Template>(Configure::UIRankItem);
    if (rowTemplate_ && TransContent)
      for (const RankItemData& e : *record->RankDataList) {
        engine::GameObject* row = engine::Instantiate(rowTemplate_, TransContent.get());
        if (auto* item = row->GetComponent<UIRankItem>()) item->SetData(0, e);
        rows_.emplace_back(row);
      }
  }
  if (record->PlayerRankData && playerRankItem) {
    playerRankItem->SetData(0, *record->PlayerRankData);
    playerRankItem->SetPlayerName("You");
    // The player's row is reused, and its Start may have run before there was an entry, so it has
    // to be drawn here.
    playerRankItem->Init();
  }
}

// ---------------------------------------------------------------- rating page

void RatePage::Awake() {
  BaseUIPanel::Awake();
  btnRate = ChildComponent<engine::Button>(transform, "Content/ButtonRate");
  if (btnRate) btnRate->onClick.AddListener([this] { OnRate(); }, this);
}

void RatePage::Start() {
  BaseUIPanel::Start();
  AnimShow();
}

void RatePage::OnRate() {
  AndroidSDKManager::CallSDK(SDKID::showMarket);
  InitScript::SetFirstShowRate();
  OnClose();
}

void RatePage::OnClose() {
  // With an animator the hide plays first and OnFrameCloseComplete follows at its end; without one
  // there is no animation to wait for, so it is called here.
  if (mAnimator) AnimHide();
  else OnFrameCloseComplete();
}

void RatePage::OnFrameCloseComplete() {
  // The end of the hide animation leaves for the map once.
  if (leaving_) return;
  // Set before AnimHide, which can lead back here.
  leaving_ = true;
  AnimHide();
  // The callback holds nothing of the page, which the scene change may have destroyed by then.
  LoadingManager::Instance()->LoadScene("LevelSelect", [](const std::string&, int) {
    if (auto* map = engine::GameObject::FindObjectOfType<LevelSelectSceneController>(true)) map->win = true;
  });
}

void RegisterRankComponents() {
  engine::ComponentRegistry::Register<UIRankItem>("UIRankItem");
  engine::ComponentRegistry::Register<UIRank>("UIRank");
  engine::ComponentRegistry::Register<RatePage>("RatePage");
  // A leaderboard that arrives while its panel is shut is read when the panel opens.
  AndroidSDKManager::screens.RefreshRank = [] {
    if (UIManager* ui = UIManager::Existing())
      if (engine::GameObject* go = ui->GetPanel(UIType::Rank))
        if (auto* rank = go->GetComponent<UIRank>()) rank->RefreshRank();
  };
}

}  // namespace game
