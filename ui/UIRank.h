#pragma once
// The leaderboard (the map's third tab) and the rating page. The leaderboard shows the top
// list of level progress the host app delivers and the player's own row; it is off while the
// record manager's disableRank holds (its default) and then shows its coming-soon picture. The
// rating page, opened by the win panel on every 20th level until the player has rated, leads
// to the store's rating page and back to the map with the next level's start popup.
//
// Template settings: UIRankItem imageHeads (sprite paths).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RankItemData.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "ui/BaseUIPanel.h"

namespace game {

// A row's other kind of content (not the record manager's entry of the same name).
struct PlayerRankData {
  std::string name;
  int score = 0;
  int level = 0;
  int headImageIndex = 0;
};

class UIRankItem : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::Sprite>> imageHeads;
  engine::Ref<engine::Text> textName, textLevel, textStar, textRank;
  engine::Ref<engine::GameObject> imageRank1, imageRank2, imageRank3;
  engine::Ref<engine::Image> imageHead;
  std::optional<RankItemData> rankItemData;
  std::optional<PlayerRankData> data;
  int rankNum = 0;
  bool isLocalPlayer = false;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void SetData(int rankNum, const RankItemData& entry);
  void SetData(int rankNum, const PlayerRankData& entry);
  void SetPlayerName(const std::string& name);
  void Init();

 private:
  void ShowMedal();
};

class UIRank : public BaseUIPanel {
 public:
  static constexpr const char* kTestData = "Config/TestLeaderboardData";
  static constexpr const char* kBoard = "high_level";
  engine::Ref<engine::Transform> TransContent, TransGoogleConnect;
  engine::Ref<engine::GameObject> ImageLoading, imageComingSoon;
  engine::Ref<engine::Button> btnConnect;
  engine::Ref<UIRankItem> playerRankItem;

  void Awake() override;
  void Start() override;
  UIType GetUIType() const override { return UIType::Rank; }
  void RefreshRank();
  void OnConnect();

 private:
  void SendRequests();
  std::shared_ptr<engine::Template> rowTemplate_;
  std::vector<engine::Ref<engine::GameObject>> rows_;
};

class RatePage : public BaseUIPanel {
 public:
  engine::Ref<engine::Button> btnRate;
  void Awake() override;
  void Start() override;
  void OnClose() override;
  void OnFrameCloseComplete() override;
  UIType GetUIType() const override { return UIType::RatePage; }
  void OnRate();

 private:
  bool leaving_ = false;
};

void RegisterRankComponents();

}  // namespace game
