#pragma once
// What the interface's components share: finding parts by path, the settings that name
// objects by path, the picture of a sprite object, texts that hold whole numbers, and the
// board of the scene.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "platform/SDKData.h"

namespace game {

class Board;

namespace ui_detail {

// The object at a path below root ("" is root itself), active or not; none when missing.
engine::GameObject* Child(engine::Transform* root, const std::string& path);
template <class T>
T* ChildComponent(engine::Transform* root, const std::string& path) {
  engine::GameObject* go = Child(root, path);
  return go ? go->GetComponent<T>() : nullptr;
}
// A setting that names an object: a path below the component's object, else a path from a
// scene root.
engine::GameObject* Setting(engine::Transform* root, const std::string& path);
template <class T>
T* SettingComponent(engine::Transform* root, const std::string& path) {
  engine::GameObject* go = Setting(root, path);
  return go ? go->GetComponent<T>() : nullptr;
}
std::string Text(const engine::Json& j, const char* key);
// The button at a path below root, its clicks calling fn while owner lives; none when missing.
engine::Button* WireButton(engine::Transform* root, const std::string& path, std::function<void()> fn,
                           const engine::Object* owner);

// The sprite of the object at path: the sprite renderer's picture of a template, else a
// sprite by that path. None, with one log line, when neither exists.
std::shared_ptr<const engine::Sprite> SpriteOfObject(const std::string& path);

void SetText(engine::Text* t, const std::string& text);
void SetText(engine::Text* t, int value);
// The whole number a text holds; false for anything else.
bool ReadWhole(const engine::Text* t, int& out);

void SetActive(engine::GameObject* go, bool on);
void SetActive(engine::Component* c, bool on);

// Adds to the player's coins (saved, "UI_Refresh"); the count never passes the largest int.
void AddCoins(int amount);
// The player's stock of a kind of reward: coins, a pre-level item or a booster; 0 for another.
int Stock(VideoRewardType kind);
// Adds to that stock (saved, "UI_Refresh"); nothing for another kind.
void AddStock(VideoRewardType kind, int amount);

// Replay of the level in play: its data read again and the level start popup opened over the
// play scene; where the popup cannot open, the level starts again at once. False when the
// level cannot be read (nothing opens).
bool ReplayLevel();
// Leaves the play scene for the map.
void LeaveForMap();
// Stops a board whose level is being left: no more checks, clock or input behind the panels.
void FreezeBoard(Board* board);

// The scene's board, or none.
Board* FindBoard();
// The board a component keeps, looked for when it has none yet: the board may come after the
// interface in the scene.
Board* BoardOf(engine::Ref<Board>& kept);

}  // namespace ui_detail
}  // namespace game
