#pragma once
// The level map ("LevelSelect"): one cell per level in a scrolling list, a top bar with lives,
// coins, a free-coin video and the score submit, a bottom tab bar (store, map, leaderboard),
// and the controller that does the bookkeeping of each arrival (the first launch of a day, the
// daily reward) and opens the next level's start popup after a won level.
//
// Scene settings (object paths):
//   UISelectLevel       cellTemplate, gameLevelItemContainer, scrollRectLevelGroup,
//                       txtCointCount, btnBuyLife (optional)
//   UILevelItem3        imageLevelStarBGs (list of paths below the cell)
//   UIBottomLevelSelect toggles (list of three paths: store, map, leaderboard)
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "ui/UIType.h"
#include "ui/Widgets.h"

namespace game {

class LevelSelectSceneController : public engine::Component {
 public:
  // Set by the way back from a won level, after the map has loaded and before its first frame.
  bool win = false;
  // Set the same way to open the current level's start popup instead.
  bool onReplay = false;
  engine::Ref<engine::GameObject> goPanelDiscount;

  void Start() override;
  void Update() override;

  void LoadNextLevel();
  void ReplayLevel();
  void OnWin() { LoadNextLevel(); }
  void OnFail() {}
  // Picks one discount offer by what the player has paid and how far they are, and opens it.
  void OpenDiscountPanel();

  // The offer the pick opens for a draw (r from 0 to 9 after a payment of 4.99 or more, or
  // for progress 30 and above; from 0 to 4 below progress 30 without one).
  static UIType DiscountFor(double totalPay, int levelProgress, int draw);

 private:
  void DailyBookkeeping();
};

class UILevelItem3 : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> imageLevelOpen;
  engine::Ref<engine::Text> txtLevel;
  engine::Ref<engine::GameObject> imageStar1, imageStar2, imageStar3;
  std::vector<engine::Ref<engine::GameObject>> imageLevelStarBGs;
  int level = 0;
  bool isLock = false;
  int star = 0;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Set(int level);
  void Redraw();
  void OnClick();

 private:
  std::vector<std::string> starBGPaths_;
};

class UISelectLevel : public engine::Component {
 public:
  static constexpr int kColumns = 4;
  // The list's ends leave room for the two chests standing in the map's top corners.
  static constexpr float kCellWidth = 150, kRowHeight = 190, kPadding = 150;

  engine::Ref<engine::GameObject> cellTemplate;
  engine::Ref<engine::RectTransform> gameLevelItemContainer;
  engine::Ref<engine::ScrollRect> scrollRectLevelGroup;
  engine::Ref<engine::Text> txtCointCount;
  engine::Ref<engine::Button> btnBuyLife;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> btnGo, btnReturn, btnFreeCoin, btnBuyCoin;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void RefreshView();

  // The cell of a level, or none.
  UILevelItem3* Cell(int level) const;
  // The list's vertical position (1 at the top) that shows the row of a level progress.
  static float ScrollPositionFor(int levelProgress, int totalLevelNum);
  // Where a level's cell stands in the list (canvas units from the list's top centre): rows
  // of four run left to right and right to left in turn, so the road never jumps.
  static engine::Vector2 CellPosition(int level);

 private:
  void BuildCells();
  void OnLevelBox();
  std::vector<engine::Ref<UILevelItem3>> cells_;
  std::string templatePath_, containerPath_, scrollPath_, coinTextPath_, buyLifePath_;
};

class UITopLevelSelect : public engine::Component {
 public:
  engine::Ref<engine::Button> btnBuyLife, btnBuyCoin, btnFreeCoin, btnSubmitScore;
  engine::Ref<engine::Text> txtCointCount;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RefreshView();
  void OnFreeCoin();
};

class UIBottomLevelSelect : public engine::Component {
 public:
  std::vector<engine::Ref<ExToggle>> toggles;  // store, map, leaderboard
  int currentToogleIndex = 1;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void OnToggleClick(int index);

 private:
  std::vector<std::string> togglePaths_;
};

// A plain numbered level button that starts its level at once (developer scenes).
class UILevelItem : public engine::Component {
 public:
  void Start() override;
  void OnClick();
};

// The map's coin buttons: the store opens as the map's store tab when there is a tab bar.
void OpenStoreTab();
void RegisterLevelMapComponents();

}  // namespace game
