#pragma once
// The goal bar: one counter per goal for the whole level. A counter counts down as pieces
// are collected, turns into a check mark once its goal is met, and is where a collected
// piece or bear flies to. Counters are kept in goal-list order: a reload of the level data
// replaces the goals in place, so a goal is found by its place in the list, else by its kind.
#include <memory>
#include <vector>

#include "board/Panels.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace game {

class UITarget : public IUITarget {
 public:
  static constexpr const char* kItemTemplate = "Prefabs/UI/TargetItem";
  static constexpr float itemSize = 45;
  static constexpr float itemSpace = 19;

  engine::Ref<engine::GameObject> targetContainer;
  engine::Ref<engine::GameObject> itemContainer;
  std::shared_ptr<engine::Template> itemTemplate;
  std::vector<engine::Ref<engine::GameObject>> targetItems;
  std::vector<engine::Ref<engine::Text>> dictTargetText;
  std::vector<int> dictTargetCount;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool hide = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool IsShowing() const override;

  void Init() override;
  void UpdateTargetAmount() override;
  void UpdateTargetAmount(const GameTarget& target) override;
  engine::Vector3 GetTargetItemPosition(const GameTarget& target) override;
  void Hide() override;

 private:
  int IndexOf(const GameTarget& target) const;
  void Complete(size_t i);
  engine::Vector3 containerStart_;
  bool built_ = false;
};

}  // namespace game
