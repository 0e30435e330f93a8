/*
 * Offers a way on when a level runs out of moves or time, or its timebomb is spent. Show or
 * ShowNoMoreTime put up a word and, 2.5 seconds later, Show2 slides the offer in; OnBuy takes the
 * coins and repairs the board, and OnClose slides the panel out. AfterClose then judges by the
 * board whether play goes on or the failure panel opens, so a purchase must have changed the board
 * before the panel has gone. The flags pending_, open_, hiding_ and bought_ keep a step from
 * running twice.
 */
#include "ui/UIOutOfMove.h"

#include "board/Board.h"
#include "core/Configure.h"
#include "core/GameDataManager.h"
#include "engine/Ease.h"
#include "engine/Messenger.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"
#include "ui/UIHelpers.h"
#include "ui/UIManager.h"

namespace game {

using namespace ui_detail;

UIOutOfMove::UIOutOfMove() {
  // Invoke finds its target by these strings, so they must match the names passed in Show,
  // ShowNoMoreTime and OnBuy.
  RegisterMethod("Show2", [this] { Show2(); });
  RegisterMethod("OnClose", [this] { OnClose(); });
}

int UIOutOfMove::PriceOf(int offer) {
  return offer <= 0 ? Price::OutOfMove1 : offer == 1 ? Price::OutOfMove2 : Price::OutOfMove3;
}

void UIOutOfMove::Deserialize(const engine::Json& j) {
  if (j.is_object()) failedPath_ = ui_detail::Text(j, "failedUI");
}

void UIOutOfMove::Awake() {
  failedUI = SettingComponent<IUIFailed>(transform, failedPath_);
  btnClose = WireButton(transform, "Content/ButtonClose", [this] { OnClose(); }, this);
  btnBuy = WireButton(transform, "Content/ButtonBuy", [this] { OnBuy(); }, this);
  btnWatchVideo = ChildComponent<engine::Button>(transform, "Content/ButtonWatchVideo");
  if (engine::Button* v = btnWatchVideo.get()) {
    v->SetInteractable(false);
    v->gameObject->SetActive(false);
  }
  contentGo = Child(transform, "Content");
  if (engine::GameObject* go = Child(transform, "StartPos")) startPosTrans = go->transform;
  if (engine::GameObject* go = Child(transform, "EndPos")) endPosTrans = go->transform;
  imageContentOutOfMove = Child(transform, "Content/ImageContentOutOfMove");
  SetActive(imageContentOutOfMove.get(), false);
  titleOutOfMove_ = Child(transform, "Content/ImageTitleOutOfMove");
  titleOutOfTime_ = Child(transform, "Content/ImageTitleOutOfTime");
  contentOutOfTime_ = Child(transform, "Content/ImageContentOutOfTime");
  panelRaycastMask = Child(transform, "PanelRaycastMask");
  SetActive(panelRaycastMask.get(), false);
  textCoinCount = ChildComponent<engine::Text>(transform, "Content/ButtonCoin/Text");
  textPirce = ChildComponent<engine::Text>(transform, "Content/ButtonBuy/Price/Text");
  SetText(textPirce.get(), Price::OutOfMove1);
}

void UIOutOfMove::Start() {
  RefreshView();
  engine::Messenger::AddListener(MessageEvents::UI_Refresh, this, [this] { RefreshView(); });
}

void UIOutOfMove::OnDestroy() { engine::Messenger::RemoveListener(MessageEvents::UI_Refresh, this); }

void UIOutOfMove::RefreshView() {
  if (GameDataManager* record = GameDataManager::Instance()) SetText(textCoinCount.get(), record->CoinCount());
}

void UIOutOfMove::Show() {
  // A second call is dropped both while the word is up and while the offer is open; otherwise a
  // second Show2 would be queued.
  if (pending_ || open_) return;
  Board* b = BoardOf(board);
  if (b && !b->alreadyAnalyticsLevelFailed) {
    AndroidSDKManager::Instance()->AnalyticsLevelFailed(LevelLoader::Instance().level);
    b->alreadyAnalyticsLevelFailed = true;
  }
  if (b && b->tipWordUI) b->tipWordUI->Show("Textures/word/word_no_more_move", 0);
  pending_ = true;
  Invoke("Show2", 2.5f);
}

void UIOutOfMove::ShowNoMoreTime() {
  if (pending_ || open_) return;
  Board* b = BoardOf(board);
  if (b && b->tipWordUI) b->tipWordUI->Show("Textures/word/word_no_more_time", 0);
  pending_ = true;
  Invoke("Show2", 2.5f);
}

void UIOutOfMove::ShowPictures() {
  Board* b = BoardOf(board);
  // The choice follows the board's mode, not the word shown before, and a missing board counts as
  // a moves level.
  const bool time = b && b->timeMode;
  SetActive(titleOutOfMove_.get(), !time);
  SetActive(imageContentOutOfMove.get(), !time);
  SetActive(titleOutOfTime_.get(), time);
  SetActive(contentOutOfTime_.get(), time);
}

void UIOutOfMove::Show2() {
  pending_ = false;
  if (open_) return;
  open_ = true;
  hiding_ = bought_ = false;
  gameObject->SetActive(true);
  // The first offer gets n = 0 and the counter moves on at once, so the next one is priced with n
  // = 1.
  const int n = outOfMoveTime++;
  SetText(textPirce.get(), PriceOf(n));
  RefreshView();
  ShowPictures();
  engine::Transform* c = contentGo ? contentGo->transform : nullptr;
  // An earlier slide still running would go on moving the content after it is put back at its
  // start.
  if (c) engine::Tweens::Kill(c);
  if (c && startPosTrans) c->SetLocalPosition(startPosTrans->localPosition());
  if (auto* img = GetComponent<engine::Image>()) {
    engine::Tweens::Kill(img);
    img->color = {0, 0, 0, 0};
    engine::DOFade(img, 0.75f, 0.6f);
  }
  if (c && endPosTrans) engine::DOLocalMoveY(c, endPosTrans->localPosition().y, 0.6f).SetEase(engine::Ease::OutQuint);
}

void UIOutOfMove::OnBuy() {
  if (!open_ || hiding_ || bought_) return;
  GameDataManager* record = GameDataManager::Instance();
  int price = 0;
  // The price is read back from the label, so the player pays the number on show; a label that
  // cannot be read as a number sells nothing.
  if (!record || !ReadWhole(textPirce.get(), price) || price < 0) return;
  if (record->CoinCount() < price) {
    UIManager::Instance()->ShowPanel(UIType::Store);
    return;
  }
  bought_ = true;
  record->SetCoinCount(record->CoinCount() - price);
  // Whatever ended the level, the continue undoes it: coins never buy a level that fails
  // again at once.
  if (Board* b = BoardOf(board)) {
    const bool timebomb = b->TimeBombTimeOver();
    if (timebomb) b->SetTimeBombTimeOver(false);
    // A bomb that ended a timed level with 12 seconds left adds no time, since the clock was not
    // the cause; with the clock at 0 the player goes on with 20.
    if (b->timeMode && (!timebomb || b->TimeLeft() <= 0)) b->SetTimeLeft(b->TimeLeft() + kSeconds);
    if (b->MoveLeft() <= 0) b->SetMoveLeft(b->MoveLeft() + kMoves);
    b->state = GameState::WaitUserSwap;
    b->swapLock = false;
    b->findMatchesCauseBySwap = false;
  }
  AndroidSDKManager::Instance()->BuyProp("prop_five_move");
  SetActive(panelRaycastMask.get(), true);
  Invoke("OnClose", 0.1f);
}

void UIOutOfMove::OnClose() {
  if (!open_ || hiding_) return;
  hiding_ = true;
  const engine::Vector3 start = startPosTrans ? startPosTrans->localPosition() : engine::Vector3{};
  // The hide may outlive the panel, so the callback holds a reference it can test and not a bare
  // pointer.
  engine::Ref<UIOutOfMove> self = this;
  auto done = [self] {
    if (UIOutOfMove* p = self.get()) p->AfterClose();
  };
  if (auto* panel = GetComponent<ExPanel>()) panel->Hide(start, done);
  else done();
}

void UIOutOfMove::AfterClose() {
  gameObject->SetActive(false);
  if (contentGo && startPosTrans) contentGo->transform->SetLocalPosition(startPosTrans->localPosition());
  open_ = hiding_ = bought_ = false;
  if (Board* b = BoardOf(board)) {
    // The same test serves a purchase and a refusal: 0 moves plus 5 gives 5 and play goes on,
    // while an untouched board still meets one of these three conditions and fails.
    if (b->MoveLeft() <= 0 || (b->timeMode && b->TimeLeft() <= 0) || b->TimeBombTimeOver()) {
      IUIFailed* failed = failedUI ? failedUI.get() : b->failedUI.get();
      if (failed) failed->Show();
    } else {
      b->FindMatches();
      if (b->timeMode) b->stopTimer = false;
    }
  }
  SetActive(panelRaycastMask.get(), false);
}

}  // namespace game
