// The board's state, its first frame, the frame loop with input, the win-or-failure check and
// the clock of timed levels.
#include "board/Board.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/Configure.h"
#include "core/ParticleManager.h"
#include "core/ResourceManager.h"
#include "platform/AndroidSDKManager.h"
#include "board/BoardHelpers.h"
#include "core/GameDataManager.h"
#include "core/SaveManager.h"
#include "engine/Application.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Messenger.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Time;

namespace {

// A null item, or one whose node is gone, counts as not being at the cell, so callers need no null
// test of their own.
bool AtCell(const ItemBase* item, const GridPos& p) {
  const Node* n = item ? item->node.get() : nullptr;
  return n && n->i == p.row && n->j == p.column;
}

bool InHelpPoints(const ItemBase* item) {
  for (const GridPos& p : LevelLoader::Instance().helpPointsList)
    if (AtCell(item, p)) return true;
  return false;
}

// Scene reference keys, in the order of Board::refPaths_.
const char* const kRefKeys[12] = {"tipWordUI", "topUI",         "targetUI",      "failedUI",
                                  "winUI",     "pauseUI",       "bottomUI",      "outofmoveUI",
                                  "popupTargetUI", "newbieHelpUI", "uiCamera", "giftboxSpawnPoint"};

// A reference that is already set is kept, which lets Awake and Start both run this. The path is
// tried first. A path that finds no object, or an object without a T, falls through to a search by
// type, and if that finds nothing the reference stays null, so users of these references test
// them.
template <class T>
void Resolve(engine::Ref<T>& ref, const std::string& path) {
  if (ref) return;
  if (!path.empty()) {
    if (engine::GameObject* go = engine::EventSystem::FindByPath(path)) {
      if (T* c = go->GetComponent<T>()) {
        ref = c;
        return;
      }
    }
  }
  if (T* c = engine::GameObject::FindObjectOfType<T>(true)) ref = c;
}

}  // namespace

Board::Board() {
  // Invoke and InvokeRepeating find these methods by string. A name used in such a call must match
  // one registered here, as "FindMatches" in TutorialInput does.
  RegisterMethod("StartGame", [this] { StartGame(); });
  RegisterMethod("StartNewbieHelp", [this] { StartNewbieHelp(); });
  RegisterMethod("TimeModeTimer", [this] { TimeModeTimer(); });
  RegisterMethod("FindMatches", [this] { FindMatches(); });
}

void Board::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // The index ties a key to its path, and ResolveReferences reads the same slots by number, so a
  // reordered key needs the same change there. A missing key leaves an empty path.
  for (int k = 0; k < 12; ++k) refPaths_[k] = j.value(kRefKeys[k], std::string());
  // Each tuning value passes itself as the default, so a key absent from the data keeps the value
  // the member already had.
  nodeSize = j.value("nodeSize", nodeSize);
  targetScore = j.value("targetScore", targetScore);
  speed = j.value("speed", speed);
  gravity = j.value("gravity", gravity);
  itemArriveDistance = j.value("itemArriveDistance", itemArriveDistance);
  shotTime = j.value("shotTime", shotTime);
  bombDestroyAfterTime = j.value("bombDestroyAfterTime", bombDestroyAfterTime);
  waitTime = j.value("waitTime", waitTime);
  waitTime02 = j.value("waitTime02", waitTime02);
  waitTime04 = j.value("waitTime04", waitTime04);
  rainbowDestroyDelay = j.value("rainbowDestroyDelay", rainbowDestroyDelay);
  rainbowDestroyDelay2 = j.value("rainbowDestroyDelay2", rainbowDestroyDelay2);
  fxWaitTime_effect_xiaochu_hengshuxiao_top =
      j.value("fxWaitTime_effect_xiaochu_hengshuxiao_top", fxWaitTime_effect_xiaochu_hengshuxiao_top);
  bombPower = j.value("bombPower", bombPower);
}

void Board::ResolveReferences() {
  Resolve(tipWordUI, refPaths_[0]);
  Resolve(topUI, refPaths_[1]);
  Resolve(targetUI, refPaths_[2]);
  Resolve(failedUI, refPaths_[3]);
  Resolve(winUI, refPaths_[4]);
  Resolve(pauseUI, refPaths_[5]);
  Resolve(bottomUI, refPaths_[6]);
  Resolve(outofmoveUI, refPaths_[7]);
  Resolve(popupTargetUI, refPaths_[8]);
  Resolve(newbieHelpUI, refPaths_[9]);
  // The camera and the gift box point have no search by type: without a usable path they stay
  // null. TutorialInput then uses the main camera.
  if (!uiCamera && !refPaths_[10].empty())
    if (engine::GameObject* go = engine::EventSystem::FindByPath(refPaths_[10])) uiCamera = go->GetComponent<engine::Camera>();
  if (!giftboxSpawnPoint && !refPaths_[11].empty()) giftboxSpawnPoint = engine::EventSystem::FindByPath(refPaths_[11]);
}

void Board::Awake() {
  if (!boosterUI_)
    if (engine::GameObject* go = engine::GameObject::Find("Booster")) boosterUI_ = go->GetComponent<Booster>();
  // This search by type comes before ResolveReferences, so the panel's own path is tried only when
  // no such panel was found here.
  if (!newbieHelpUI)
    if (IUINewbieHelp* h = engine::GameObject::FindObjectOfType<IUINewbieHelp>(true)) newbieHelpUI = h;
  ResolveReferences();
}

void Board::Start() {
  // Objects that came after the board in the scene file exist by now.
  ResolveReferences();
  if (!boosterUI_)
    if (engine::GameObject* go = engine::GameObject::Find("Booster")) boosterUI_ = go->GetComponent<Booster>();

  AudioMgr::GetInstance()->PlayBGMGame();
  AndroidSDKManager::Instance()->ShowBanner();

  LevelLoader& level = LevelLoader::Instance();
  // The level's numbers are copied into the board before the grid is built and the goal panel set
  // up. timeMode is read again below to decide whether the clock runs.
  SetMoveLeft(level.moves);
  timeMode = level.timeMode;
  SetTimeLeft(level.timeTotal);
  MagicChargeNeed = level.magicChargePoint;

  GenerateBoard();
  InitProperties();
  GenerateNoMatches();

  if (targetUI) targetUI->Init();
  bombPunch = TweenPunchStruct(0.56f, 3);
  bombPower = 1;
  // The first tick comes after 1 s and then one each second, so the clock has ticked at 1 s and 2
  // s when StartGame is called at 2.2 s.
  if (timeMode) InvokeRepeating("TimeModeTimer", 1, 1);
  GameDataManager* record = GameDataManager::Instance();
  // The lesson runs only on the level the player's progress stands at, so a replay of an earlier
  // level goes without it. At 2.6 s it comes 0.4 s after StartGame has begun the level start.
  if (level.hasHelp && record && level.level == record->LevelProgress()) Invoke("StartNewbieHelp", 2.6f);
  Invoke("StartGame", 2.2f);
  if (popupTargetUI) popupTargetUI->Show();
  playingHintAnim = false;
  nextHintTime = Time::time + hintInterval;
}

// ---- the frame loop

void Board::Update() {
  const float dt = Time::deltaTime;
  // The result is checked about every 2 s, not each frame, so a win or loss can be noticed up to
  // that much later than it happens.
  checkMissionResultTimer += dt;
  if (checkMissionResultTimer > CheckMissionResultInterval) {
    MissionResultCheck();
    checkMissionResultTimer = 0;
  }
  if (Input::multiTouchEnabled) Input::multiTouchEnabled = false;

  // This timer also runs in states where nothing is collected, so the first frame back in a moving
  // state may collect at once.
  timerCollectCollectable += dt;
  // Pieces move only in these three states. Movement is stepped every frame, unless the magic
  // charge holds it, while collecting is tried at most once per 0.6 s.
  if (state == GameState::WaitUserSwap || state == GameState::NoMatchesRegenerate || state == GameState::BonusTime) {
    if (!inMagicCharging) UpdateItemsPosition(dt);
    if (timerCollectCollectable > intervalCollectCollectable) {
      CollectCollectable();
      timerCollectCollectable = 0;
    }
  }

  if (LevelLoader::Instance().hasHelp && inNewbieHelp) {
    // A click the tutorial took is not seen again by the normal input below; the booster
    // lesson would otherwise fire its booster twice.
    if (TutorialInput()) return;
  }

  // With no moves left, or while a rainbow clears, hints, the back key and board input are all
  // off. The result check and the falling above still run, which is what lets a last move finish
  // and be judged.
  if (inRainbowDestroy || MoveLeft() < 1) return;
  if (Time::time >= nextHintTime) PlayHintAnim();

  // The back key comes before the interface test: on the desktop the pointer hovers over
  // some panel most of the time, and the key would then never open the pause panel.
  if (Input::GetKeyDown(KeyCode::Escape) && !inNewbieHelp) {
    if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
    if (pauseUI && !pauseUI->isShow) pauseUI->Show(&SaveMgr::AudioSettingData());
  }

  if (engine::Application::platform() == engine::RuntimePlatform::Phone) {
    // Only the start of a single touch is tested against the interface. A finger lifted over a
    // panel still reaches FrameInput, which then ends the drag.
    if (Input::touchCount() == 1) {
      engine::Touch t = Input::GetTouch(0);
      if (t.phase == engine::TouchPhase::Began && engine::EventSystem::IsPointerOverGameObject(t.fingerId)) return;
    }
  } else if (FrameHasInput() && engine::EventSystem::IsPointerOverGameObject()) {
    // The interface test walks every panel: a frame without input for the board skips it, as
    // the board's input would do nothing then anyway.
    return;
  }

  FrameInput();
}

// Every input FrameInput acts on.
bool Board::FrameHasInput() const {
  // Keep this in step with FrameInput: an input handled there but not listed here would skip the
  // interface test and act through an open panel.
  return Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::GetKeyDown(KeyCode::R) ||
         Input::GetKeyDown(KeyCode::UpArrow);
}

// Without an armed booster a press clicks, shakes or starts to drag a piece. With one armed, the
// press goes to the booster alone and none of the normal handling runs.
void Board::FrameInput() {
  const float now = Time::time;
  Booster* booster = boosterUI_.get();
  if (!booster || booster->boosterType == BoosterType::None) {
    if (state != GameState::WaitUserSwap || IsTargetsComplete()) return;
    if (Input::GetMouseButtonDown(0)) {
      Item* item = ItemUnderPointer(engine::Camera::main());
      // A second press within 0.39 s is a double click and calls OnClick even on a piece that a
      // single click does not trigger. Presses at 10.0 s and 10.3 s qualify, at 10.0 s and 10.5 s
      // they do not. Only the time is compared, not the piece.
      if (now - clickTime < clickInterval && item && item->Movable() && !item->movableOil && !item->dropping &&
          !item->destroying) {
        SetNextHintTime();
        item->OnClick();
      } else if (item) {
        if (item->Movable()) {
          ShakeItemScale(item);
        } else {
          AudioMgr::GetInstance()->PlaySoundNoSwap();
          ShakeItemPosition(item);
        }
        // Unlike the double click test above, this one also refuses a piece that is being swapped,
        // so a new drag cannot begin in the middle of a swap.
        const bool free = item->Movable() && !item->movableOil && !item->dropping && !item->destroying && !item->swapping;
        if (free && item->CanSingleClick()) {
          item->OnClick();
        } else if (free && item->CanSwap() && !Contains(roadMoveItemList, item) && !item->prepareToMove) {
          // The piece is remembered because the release may come over another cell. The pointer
          // position stored with it is where the drag began.
          previourClickItem = item;
          SetNextHintTime();
          item->drag = true;
          item->mousePosition = GetMousePosition();
        }
      }
      clickTime = now;
    }
    if (Input::GetMouseButtonUp(0)) {
      // The release clears the flag on the piece that was pressed, wherever the pointer is now,
      // and then on the piece under the pointer.
      if (previourClickItem) previourClickItem->drag = false;
      Item* item = ItemUnderPointer(engine::Camera::main());
      if (item && item->Movable() && !item->movableOil) item->drag = false;
    }
    if (Input::GetKeyDown(KeyCode::R)) NoMatchesRegenerateGuard();
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
      SetMoveLeft(MoveLeft() + 5);
      if (topUI) topUI->IncreaseMoves(5);
    }
    return;
  }

  // A booster is armed; one at a time acts.
  if (boosterInUse_) return;
  GameDataManager* record = GameDataManager::Instance();
  const bool testMode = record && record->TestMode;
  // Outside test mode a booster waits until no piece is falling or being destroyed, so its target
  // is not moving away under the touch.
  if (!testMode && (DroppingItem() != 0 || DestroyingItem() != 0)) return;
  if (state != GameState::WaitUserSwap || IsTargetsComplete() || !Input::GetMouseButtonDown(0)) return;
  Item* item = ItemUnderPointer(engine::Camera::main());
  if (!item) return;
  switch (booster->boosterType) {
    case BoosterType::SingleDestroy:
      // Leaving here keeps the booster armed and the hint timer untouched, as does a press on a
      // piece that the tests below refuse.
      if (item->IsCollectable()) return;
      // The single-piece booster also takes a cookie rainbow by name, which the bomb case does
      // not. The two lists are separate on purpose of each case and must be edited separately.
      if (item->Destroyable() || item->IsCookieRainbow() || item->IsFireflyBox() || item->IsFactory()) {
        SetNextHintTime();
        StopHintAnim();
        OnMagicHammer(item);
      }
      break;
    case BoosterType::BombDestroy:
      if (item->IsCollectable() || item->destroying) return;
      if (item->Destroyable() || item->IsFireflyBox() || item->IsFactory()) {
        SetNextHintTime();
        StopHintAnim();
        OnMagicBomb(item);
      }
      break;
    case BoosterType::SameDestroy:
      if (item->IsFruit() || item->IsTimebomb()) {
        SetNextHintTime();
        StopHintAnim();
        AndroidSDKManager::Instance()->Use(Configure::PROP_SAME);
        OnMagicSame(item);
      }
      break;
    default: break;
  }
}

// True means the press is used up and Update ends the frame. A press on any other piece, an empty
// spot or a release gives false and goes on to the normal checks.
bool Board::TutorialInput() {
  // Called every frame of the lesson, whether or not there is input, so the idle hint keeps being
  // put off while the player reads.
  SetNextHintTime();
  LevelLoader& level = LevelLoader::Instance();
  engine::Camera* cam = uiCamera ? uiCamera.get() : engine::Camera::main();
  if (Input::GetMouseButtonDown(0)) {
    Item* item = ItemUnderPointer(cam);
    if (!item) return false;
    Booster* booster = boosterUI_.get();
    const bool armed = booster && booster->boosterType != BoosterType::None;
    const bool still = !item->movableOil && !item->dropping && !item->destroying && !item->swapping;
    // The magic lesson needs the piece on the lesson's cell, at rest, and either clickable by
    // itself or aimed at with an armed booster.
    if (item->Movable() && (item->CanSingleClick() || armed) && !level.helpMagic.empty() &&
        AtCell(item, level.helpMagicPoint) && still) {
      // Until the panel reports clickedMagic, the press is swallowed without effect, so the normal
      // input cannot set the piece off early.
      if (!newbieHelpUI || !newbieHelpUI->clickedMagic) return true;
      // The lesson is ended before the action starts, so from the next frame Update no longer
      // routes input here.
      inNewbieHelp = false;
      newbieHelpUI->Close();
      // Any type other than the two tested, including None when the piece is simply clickable,
      // ends in OnMagicHammer.
      const BoosterType type = booster ? booster->boosterType : BoosterType::None;
      if (type == BoosterType::SameDestroy) OnMagicSame(item);
      else if (type == BoosterType::BombDestroy) OnMagicBomb(item);
      else OnMagicHammer(item);
      Invoke("FindMatches", 0.3f);
      return true;
    } else if (item->Movable() && still && !item->GetNextNodeContainer() && item->CanSwap() && InHelpPoints(item)) {
      // The drag begins as in FrameInput, but only from the lesson's cells. Returning true skips
      // the shake and leaves clickTime alone, so this press cannot count as half of a double
      // click.
      previourClickItem = item;
      item->drag = true;
      item->mousePosition = GetMousePosition();
      return true;
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    Item* item = ItemUnderPointer(cam);
    // Only the piece under the pointer is handled here. The false returned below lets the same
    // release reach FrameInput, which clears the remembered piece.
    if (item && item->Movable() && !item->movableOil) item->drag = false;
  }
  return false;
}

void Board::FixedUpdate() {
  if (Input::GetKeyDown(KeyCode::Space)) OnMagicChargeComplete();
}

// The pointer is turned into a world point and its depth dropped for the 2D test. The collider may
// sit on a child object, so the piece is looked for up the parents. No camera, no hit or no piece
// gives null.
Item* Board::ItemUnderPointer(engine::Camera* camera) const {
  if (!camera) return nullptr;
  engine::Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  if (!hit) return nullptr;
  ItemBase* base = hit->gameObject->GetComponentInParent<ItemBase>();
  return base ? ToItem(base) : nullptr;
}

void Board::ShakeItemScale(Item* item) {
  if (!item || item->inShakeScale) return;
  // Both shakes share this flag, so a piece in one of them starts neither again until the tween's
  // end clears it.
  item->inShakeScale = true;
  // The piece may be destroyed before the tween ends. The callback therefore holds a Ref and tests
  // it instead of keeping the raw pointer.
  engine::Ref<Item> ref(item);
  engine::DOPunchScale(item->transform, {-0.2f, -0.2f, -0.2f}, 0.35f, 10, 1).OnComplete([ref] {
    if (Item* it = ref.get()) {
      it->transform->SetLocalScale({1, 1, 1});
      it->inShakeScale = false;
    }
  });
}

void Board::ShakeItemPosition(Item* item) {
  if (!item || item->inShakeScale) return;
  item->inShakeScale = true;
  engine::Ref<Item> ref(item);
  // Taken before the shake starts, so the piece returns to its exact place. FrameInput uses this
  // shake only for pieces that are not movable, so the place is still right when it ends.
  const engine::Vector3 back = item->transform->position();
  const TweenPunchStruct& s = itemShakePosition;
  engine::DOShakePosition(item->transform, s.duration, s.strength, s.vibrato, s.randomness, s.snapping, true)
      .OnComplete([ref, back] {
        if (Item* it = ref.get()) {
          it->transform->SetPosition(back);
          it->inShakeScale = false;
        }
      });
}

// ---- counters and checks

void Board::SetTimeLeft(int v) {
  timeLeft = v;
  engine::Messenger::Broadcast("UI_Refresh");
}

void Board::FindMatches() {
  if (inBreakerEffect) return;
  // Raised before the coroutine starts, so MissionResultCheck already sees a pass under way and
  // does not fail a level that has run out of moves.
  swapLock = true;
  StartCoroutine(DestroyMatches());
}

void Board::AddScore(int addAmount) {
  score += addAmount;
  // The casts keep the fraction: 50 of 100 gives 0.5, where whole numbers would give 0. The value
  // is not capped, so 150 of 100 sends 1.5.
  if (bottomUI) bottomUI->SetPercent(static_cast<float>(score) / static_cast<float>(targetScore));
}

void Board::MissionResultCheck() {
  // A decided level is not judged again: once the clock has set GameFailed, goals met afterwards
  // no longer win it.
  if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
  if (moveLeft <= 0) {
    // A cascade between two of its passes is quiet for a frame or two; swapLock keeps the
    // check from failing a level that the running cascade is about to win.
    // A freed bear counts when it lands; its flight counts as in the air from the start.
    if (!listFlyingCollectableItem.empty() || !collectingItemGoList.empty() || DroppingItem() > 0 ||
        DestroyingItem() > 0 || flyingItem > 0 ||
        HasItemCanFill() || inRainbowDestroy || swapLock)
      return;
    if (IsLevelComplete()) OnLevelComplete();
    else OnLevelFailed();
    return;
  }
  // With moves left the level can only be won here, never lost. It waits for pieces being
  // destroyed but not for falling ones.
  if (DestroyingItem() == 0 && IsLevelComplete()) OnLevelComplete();
}

// The tick that reaches zero is also the one that fails the level: from 2 the clock shows 1 and
// returns, from 1 it drops to 0 and goes on to the failure below. A level that starts at 0 fails
// on its first tick.
void Board::TimeModeTimer() {
  if (stopTimer) return;
  if (timeLeft > 0) {
    SetTimeLeft(TimeLeft() - 1);
    if (timeLeft > 0) {
      if (topUI) topUI->UpdateTime(timeLeft);
      return;
    }
  }
  // The repeating call is not cancelled here. The flag makes its later ticks return at once, so
  // the panel opens only once.
  stopTimer = true;
  state = GameState::GameFailed;
  if (outofmoveUI) outofmoveUI->ShowNoMoreTime();
  // The failing tick skipped the update above, so the display is brought to 0 here.
  if (topUI) topUI->UpdateTime(timeLeft);
}

void Board::StartNewbieHelp() {
  // Together with the level's hasHelp this sends Update through TutorialInput and blocks the back
  // key. It is raised even when there is no panel to show.
  inNewbieHelp = true;
  if (newbieHelpUI) newbieHelpUI->Show();
}

void Board::CloseNewbieHelp() {
  if (newbieHelpUI) newbieHelpUI->Close();
}

// A plain method around the coroutine, so that Invoke can start it by name after its delay.
void Board::StartGame() { StartCoroutine(LevelStart()); }

void RegisterBoardComponents() {
  engine::ComponentRegistry::Register<Board>("Board");
}

}  // namespace game
