/*
 * Puts the interface's component types into the engine's registry under string names and gives the
 * board and the Android bridge callbacks that end in panels. The board can thus show or hide its
 * input mask, and the bridge list its rewards, by calling a stored function.
 * RegisterGameComponents chains the registrations of the folders and ends with the interface.
 * OpenPanelTypeNames reads the panel manager afterwards and changes nothing in it.
 */
#include "ui/Components.h"

#include <algorithm>
#include <map>

#include "board/Board.h"
#include "core/Components.h"
#include "engine/Scene.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "platform/AndroidSDKManager.h"
#include "platform/Components.h"
#include "ui/MenuComponents.h"
#include "ui/UIBoosterItem.h"
#include "ui/UIBottom.h"
#include "ui/UIBuyProps.h"
#include "ui/UIFailed.h"
#include "ui/UIManager.h"
#include "ui/UIOutOfMove.h"
#include "ui/UIPause.h"
#include "ui/UIPopupTarget.h"
#include "ui/UITarget.h"
#include "ui/UITipWord.h"
#include "ui/UITop.h"
#include "ui/UIVideoReward.h"
#include "ui/UIWin.h"
#include "ui/Widgets.h"

namespace game {

// The names are plain strings, so renaming a class does not rename its registration. The hooks are
// plain assignments: a later one replaces what is set here.
void RegisterUIComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIManager>("UIManager");
  RegisterWidgetComponents();
  // The board's input mask while a booster acts is the panel registry's RaycastMask.
  BoardPanelHooks::showInputMask = [] { UIManager::Instance()->ShowPanel(UIType::RaycastMask); };
  // Hiding goes through Existing, which may give null, so a mask taken down when there is no
  // manager does nothing.
  BoardPanelHooks::hideInputMask = [] {
    if (UIManager* m = UIManager::Existing()) m->HidePanel(UIType::RaycastMask, true);
  };
  ComponentRegistry::Register<UIVideoReward>("UIVideoReward");
  // The in-level bars and panels.
  ComponentRegistry::Register<UITop>("UITop");
  ComponentRegistry::Register<UIBottom>("UIBottom");
  ComponentRegistry::Register<UIBoosterItem>("UIBoosterItem");
  ComponentRegistry::Register<TipText>("TipText");
  ComponentRegistry::Register<FreeCoinItem>("FreeCoinItem");
  ComponentRegistry::Register<UITarget>("UITarget");
  ComponentRegistry::Register<UIPopupTarget>("UIPopupTarget");
  ComponentRegistry::Register<UITipWord>("UITipWord");
  ComponentRegistry::Register<UIBuyProps>("UIBuyProps");
  ComponentRegistry::Register<UIWin>("UIWin");
  ComponentRegistry::Register<FloatCoin>("FloatCoin");
  ComponentRegistry::Register<UIFailed>("UIFailed");
  ComponentRegistry::Register<UIOutOfMove>("UIOutOfMove");
  ComponentRegistry::Register<UIPause>("UIPause");
  // The screens around the levels.
  RegisterMenuComponents();
  // What the bridge has granted is listed for the player.
  AndroidSDKManager::screens.ShowRewardList = [](const RewardList& rewards) { return UIVideoReward::Open(rewards); };
}

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterPlatformComponents();
  RegisterLevelComponents();
  RegisterPieceComponents();
  RegisterBoardComponents();
  RegisterUIComponents();
}

}  // namespace game

namespace game {

// With no manager the result is empty. Entries whose panel object is gone are skipped.
std::vector<std::string> OpenPanelTypeNames() {
  std::vector<engine::GameObject*> open;
  // Sorting reorders the bare object pointers, so this map keeps each one's kind for the naming
  // loop at the end.
  std::map<const engine::GameObject*, UIType> kinds;
  if (UIManager* m = UIManager::Existing())
    for (auto& [type, panel] : m->OpenPanels())
      if (engine::GameObject* go = panel.get()) {
        open.push_back(go);
        kinds[go] = type;
      }
  // Objects are numbered as they are made: the oldest panel has the lowest number.
  std::sort(open.begin(), open.end(), [](auto* a, auto* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  std::vector<std::string> names;
  for (auto* go : open) names.push_back(UITypeName(kinds[go]));
  return names;
}

}  // namespace game
