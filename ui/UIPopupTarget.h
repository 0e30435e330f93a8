#pragma once
// The goal banner: the level's goals, shown once as the level opens. It slides down to its
// place, holds, slides out sideways and is gone 2.9 s after it opened.
//
// Settings (object paths): endPosTrans, outPosTrans, content, targetContainer, template.
#include <string>
#include <vector>

#include "board/Panels.h"
#include "engine/UI.h"

namespace game {

class UIPopupTarget : public IUIPopupTarget {
 public:
  engine::Ref<engine::Transform> endPosTrans, outPosTrans;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Transform> targetContainer;
  engine::Ref<engine::GameObject> itemTemplate;
  std::vector<engine::Ref<engine::GameObject>> targetItems;

  void Deserialize(const engine::Json& j) override;
  void Awake() override;
  void Show() override;
  // Builds one item per goal (a second opening rebuilds them).
  void Init();

 private:
  std::string paths_[5];
  engine::Vector3 contentStart_;
};

}  // namespace game
