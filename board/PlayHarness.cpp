/*
 * Opens one level in the play scene, feeds it injected input, steps the engine and reads the board
 * back. Open comes first: it prepares random numbers, level text and player record, then loads the
 * scene and runs one frame. Input methods run their own few frames, after which Settle advances
 * until the board waits for a swap or the level has ended. Board queries look the board up through
 * board() and give an empty or neutral answer when there is none.
 */
#include "board/PlayHarness.h"

#include <algorithm>

#include "board/Board.h"
#include "core/GameDataManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"

namespace game {

using engine::Engine;
using engine::Input;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

constexpr float kDrag = 0.3f;  // past the 0.1 world units a piece needs to pick its neighbour

Board* FindBoard() { return engine::GameObject::FindObjectOfType<Board>(true); }

// The piece's own position comes before its cell's, because a piece in motion can be away from the
// cell and the press has to land on the piece.
Vector3 CellWorld(Board* b, int row, int col) {
  if (Node* n = b->GetNode(row, col)) {
    if (ItemBase* p = n->item.get()) return p->transform->position();
    return n->transform->position();
  }
  // Off the grid: where such a cell would lie, so the press finds nothing, as a player's would.
  return b->transform->TransformPoint(b->NodeLocalPosition(row, col));
}

// World y grows upwards while rows count from the top, so Up is +y and leads to the row with the
// smaller number.
Vector3 DirVector(SwapDir d) {
  switch (d) {
    case SwapDir::Up: return {0, 1, 0};
    case SwapDir::Down: return {0, -1, 0};
    case SwapDir::Left: return {-1, 0, 0};
    default: return {1, 0, 0};
  }
}

}  // namespace

// Matches exact lower-case words; for other text `out` keeps its old value.
bool ParseSwapDir(const std::string& text, SwapDir& out) {
  if (text == "up") out = SwapDir::Up;
  else if (text == "down") out = SwapDir::Down;
  else if (text == "left") out = SwapDir::Left;
  else if (text == "right") out = SwapDir::Right;
  else return false;
  return true;
}

// Callers cast the board's GameState to int, so these numbers must stay in step with that enum's
// values.
const char* GameStateName(int state) {
  switch (state) {
    case 0: return "WaitUserSwap";
    case 1: return "NoMatchesRegenerate";
    case 2: return "BonusTime";
    case 3: return "GameFailed";
    case 4: return "GameWin";
    default: return "Unknown";
  }
}

bool PlayHarness::Open(const PlayOptions& options) {
  error_.clear();
  // Seeded before the level is read and the scene's first frame runs, so that what they draw at
  // random repeats. The test is for presence, so a seed of 0 counts too.
  if (options.seed) engine::Random::InitState(*options.seed);
  // The replacements must be in place before LoadLevel below reads these paths.
  if (options.levelText) {
    engine::Resources::OverrideText(ConfigReader::LevelPath(options.level), *options.levelText, options.levelFile);
    // A level given as text brings its own hidden layer or none, never the shipped one's.
    engine::Resources::OverrideText(ConfigReader::HidePath(options.level), options.hideText.value_or(""),
                                    options.levelFile.empty() ? "" : options.levelFile + ".hide");
  }

  // The record manager outlives scenes, as the game's does.
  GameDataManager* record = GameDataManager::Instance();
  // A later Open finds the record of the first one, so useSaveFile matters only to the call that
  // creates it.
  if (!record) {
    engine::GameObject* go = engine::GameObject::Create("GameDataManager");
    engine::Json settings = {{"useLocalSaveFile", options.useSaveFile}};
    auto c = engine::ComponentRegistry::Create("GameDataManager");
    // Settings go in before the component is attached, so that whatever attaching starts already
    // finds useLocalSaveFile set.
    c->Deserialize(settings);
    go->AttachComponent(std::move(c), true);
    record = GameDataManager::Instance();
  }
  if (record) {
    // Replaced on every Open, so an empty list clears the choices of the level before. The
    // progress is touched only when the options name one.
    record->tempData.magicSelectList = options.magicSelectList;
    if (options.levelProgress) record->SetLevelProgress(*options.levelProgress);
  }

  LevelLoader& level = LevelLoader::Instance();
  // Empties the log first, so that the errors gathered below come from this load alone.
  engine::Log::Take();
  if (!level.LoadLevel(options.level)) {
    for (auto& line : engine::Log::Take())
      if (line.level == engine::LogLevel::Error) error_ += (error_.empty() ? "" : "\n") + line.text;
    if (error_.empty()) error_ = "level " + std::to_string(options.level) + " cannot be read";
    return false;
  }
  engine::SceneManager::LoadScene("Play");
  // Carries out the requested load now instead of in a later frame, since the next line already
  // looks for the new scene's board.
  engine::SceneManager::ProcessPendingLoad();
  board_ = FindBoard();
  if (!board_) {
    error_ = "the play scene has no board";
    return false;
  }
  // Has to be set before the step below, in which the board builds its grid.
  board_->noMoveReshuffle = options.reshuffle;
  Engine::Step();  // the board's first frame builds the grid
  return true;
}

// Returns the remembered board until it is gone or its object is about to be destroyed, then
// searches again. A reloaded scene's board is thus picked up without another Open; the result is
// null when no board exists.
Board* PlayHarness::board() const {
  if (Board* b = board_.get(); b && !b->gameObject->destroyPending()) return b;
  board_ = FindBoard();
  return board_.get();
}

void PlayHarness::Swap(int row, int col, SwapDir dir) {
  Board* b = board();
  if (!b) return;
  // Worked out once, before any frame runs, so drag and release stay relative to the pressed point
  // even if the piece moves. From (1, 2) a swap to the right drags to (1.3, 2).
  const Vector3 from = CellWorld(b, row, col);
  Input::InjectPointerDownAtWorld(from);
  // Each event gets a frame of its own, so the game sees press, drag and release one after the
  // other.
  Engine::Step();
  Input::InjectPointerMoveAtWorld(from + DirVector(dir) * kDrag);
  Engine::Step();
  Input::InjectPointerUpAtWorld(from + DirVector(dir) * kDrag);
  Engine::Step();
}

void PlayHarness::Tap(int row, int col) {
  Board* b = board();
  if (!b) return;
  // Press and release share this point, so a piece that moves in between does not turn the tap
  // into a drag.
  const Vector3 at = CellWorld(b, row, col);
  Input::InjectPointerDownAtWorld(at);
  Engine::Step();
  Input::InjectPointerUpAtWorld(at);
  Engine::Step();
}

// An unknown name returns before any input is injected or any frame runs.
bool PlayHarness::Key(const std::string& name) {
  engine::KeyCode k;
  if (name == "escape") k = engine::KeyCode::Escape;
  else if (name == "r") k = engine::KeyCode::R;
  else if (name == "up") k = engine::KeyCode::UpArrow;
  else if (name == "space") k = engine::KeyCode::Space;
  else return false;
  // Two frames down: the space key is read in the physics step, which not every frame has.
  Input::InjectKeyDown(k);
  Engine::Step();
  Engine::Step();
  Input::InjectKeyUp(k);
  Engine::Step();
  return true;
}

bool PlayHarness::Click(const std::string& path) { return engine::EventSystem::ClickButton(path); }

// Zero or negative seconds run no frame.
void PlayHarness::Wait(float seconds) {
  if (seconds > 0) Engine::Advance(seconds);
}

// True when nothing on the board is still under way. Without a board there is nothing to wait for,
// so that counts as idle too, and Settle then ends at once.
bool PlayHarness::Idle() const {
  Board* b = board();
  if (!b) return true;
  // Any state but WaitUserSwap is busy, and so is a held swap lock, a piece still counted as
  // dropping, being destroyed or flying, or a running effect.
  if (b->state != GameState::WaitUserSwap || b->swapLock || b->DroppingItem() != 0 || b->DestroyingItem() != 0 ||
      b->FlyingItem() > 0 || !b->listFlyingCollectableItem.empty() || !b->collectingItemGoList.empty() ||
      b->inRainbowDestroy || b->inBreakerEffect || b->inMagicCharging || b->inBigCross || b->inLevelStart)
    return false;
  // Sequences that will still change the board (a sweep's closing match pass, the pass after a
  // landing ...), and a match pass called for later. The calls that repeat for the rest of a
  // completed level never end, so they do not count.
  if (b->pendingSequences > 0) return false;
  if (b->IsInvoking("FindMatches") && !b->findMatchesRepeating) return false;
  // A piece still on its way out, falling, swapping, or a second bomb yet to blast.
  for (Node* n : b->nodes) {
    // Missing nodes and cells without a piece do not hold up the result.
    const ItemBase* p = n ? n->item.get() : nullptr;
    if (p && (p->destroying || p->dropping || p->swapping || (p->IsBombBreaker() && p->isSecondBomb))) return false;
  }
  return true;
}

bool PlayHarness::Ended() const {
  Board* b = board();
  return b && (b->state == GameState::GameWin || b->state == GameState::GameFailed);
}

std::string PlayHarness::StateName() const {
  Board* b = board();
  return b ? GameStateName(static_cast<int>(b->state)) : "none";
}

// An ended level counts at once, even with pieces still moving. Otherwise the board must be idle
// with moves left and goals open: with moveLeft at 0 an idle board keeps running until it turns to
// GameWin or GameFailed, gains moves, or maxSeconds runs out and the result is empty.
std::optional<float> PlayHarness::Settle(float maxSeconds) {
  const double start = engine::Time::timeAsDouble;
  // Out of moves or with every goal met, the board is quiet only until its next win-or-failure
  // check: that is not waiting for a swap.
  auto settled = [this] {
    Board* b = board();
    return Ended() || (Idle() && !(b && (b->moveLeft <= 0 || b->IsLevelComplete())));
  };
  if (!Engine::AdvanceUntil(settled, maxSeconds)) return std::nullopt;
  // Subtracted as doubles and narrowed afterwards, so a long session's clock does not blur a short
  // interval.
  return static_cast<float>(engine::Time::timeAsDouble - start);
}

// Bars and panels are asked whether they show, while a buy dialog counts as shown by existing.
// Dialogs therefore come last in the list.
std::vector<std::string> ShownInLevelPanels() {
  std::vector<std::string> out;
  for (InLevelPanel* p : engine::GameObject::FindObjectsOfType<InLevelPanel>(true))
    if (!p->destroyPending() && p->IsShowing()) out.push_back(p->TypeName());
  for (BuyBoosterDialog* d : engine::GameObject::FindObjectsOfType<BuyBoosterDialog>())
    if (!d->destroyPending()) out.push_back(d->TypeName());
  return out;
}

bool PlayHarness::IsShown(const std::string& typeName) const {
  const std::vector<std::string> shown = Shown();
  return std::find(shown.begin(), shown.end(), typeName) != shown.end();
}

// Cells follow the order of the board's node list. Without a board the result has 0 rows, 0
// columns and an empty cell array.
json PlayHarness::BoardJson() const {
  json o;
  Board* b = board();
  const int rows = b ? b->Row() : 0, columns = b ? b->Column() : 0;
  o["rows"] = rows;
  o["columns"] = columns;
  json cells = json::array();
  if (b)
    for (Node* n : b->nodes) {
      json c;
      ItemBase* p = n->item.get();
      c["tile"] = static_cast<int>(n->type);
      // An absent piece or overlay is written as 0, so each cell has the same nine keys.
      c["type"] = p ? static_cast<int>(p->type) : 0;
      c["color"] = p ? p->color : 0;
      c["layer"] = p ? p->layerNumber : 0;
      c["next"] = p ? static_cast<int>(p->next) : 0;
      c["jelly"] = n->jelly ? static_cast<int>(n->jelly->type) : 0;
      c["lock"] = n->lockScript ? static_cast<int>(n->lockScript->type) : 0;
      c["oil"] = n->oil ? static_cast<int>(n->oil->type) : 0;
      c["footcloth"] = n->footcloth ? 1 : 0;
      cells.push_back(c);
    }
  o["cells"] = cells;
  return o;
}

// Without a board this is a JSON null, not an empty object.
json PlayHarness::StateJson() const {
  json o;
  Board* b = board();
  if (!b) return o;
  o["state"] = GameStateName(static_cast<int>(b->state));
  o["moveLeft"] = b->moveLeft;
  o["timeLeft"] = b->timeLeft;
  o["score"] = b->score;
  o["star"] = b->star;
  o["chargePoint"] = b->chargePoint;
  o["swapLock"] = b->swapLock;
  json goals = json::array();
  for (const GameTarget& g : b->GameTargets()) {
    json t;
    t["type"] = static_cast<int>(g.type);
    t["itemType"] = static_cast<int>(g.itemType);
    t["color"] = g.color;
    t["amount"] = g.amount;
    goals.push_back(t);
  }
  o["gameTargets"] = goals;
  return o;
}

// Taking empties the log, so a line is handed out once. Open drains the same log, so lines from
// before its level load do not turn up here.
std::vector<std::string> PlayHarness::TakeLog() {
  std::vector<std::string> out;
  for (auto& line : engine::Log::Take()) out.push_back(line.text);
  return out;
}

}  // namespace game
