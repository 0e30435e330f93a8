/*
 * Builds one picture and amount for each goal of the level and runs the banner's slide. Awake
 * finds the objects from the paths Deserialize read; Show rebuilds the goals, puts the content
 * back and starts one sequence that ends by switching the banner off.
 */
#include "ui/UIPopupTarget.h"

#include "engine/Ease.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "ui/UIHelpers.h"

namespace game {

using namespace ui_detail;

namespace {
// The order is a contract: Awake picks paths_[0] to paths_[4] by position.
const char* const kSettings[5] = {"endPosTrans", "outPosTrans", "content", "targetContainer", "template"};
engine::Transform* TransformOf(engine::GameObject* go) { return go ? go->transform : nullptr; }
}  // namespace

void UIPopupTarget::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  for (int k = 0; k < 5; ++k) paths_[k] = ui_detail::Text(j, kSettings[k]);
}

void UIPopupTarget::Awake() {
  endPosTrans = TransformOf(Setting(transform, paths_[0]));
  outPosTrans = TransformOf(Setting(transform, paths_[1]));
  content = TransformOf(Setting(transform, paths_[2]));
  targetContainer = TransformOf(Setting(transform, paths_[3]));
  itemTemplate = Setting(transform, paths_[4]);
  // Kept because a finished run leaves the content at its outer place, and the next Show must
  // start from here.
  if (content) contentStart_ = content->localPosition();
}

void UIPopupTarget::Init() {
  for (auto& item : targetItems)
    if (item) engine::Destroy(item.get());
  targetItems.clear();
  if (!itemTemplate || !targetContainer || !LevelLoader::Instance().gameTargetData) return;
  for (const GameTarget& g : *LevelLoader::Instance().gameTargetData) {
    engine::GameObject* item = engine::Instantiate(itemTemplate.get(), targetContainer.get());
    if (!item) continue;
    item->SetActive(true);
    if (auto* img = item->GetComponent<engine::Image>()) img->sprite = SpriteOfObject(g.spritePath);
    if (g.type == GameTargetType::Bear)
      if (auto* rt = dynamic_cast<engine::RectTransform*>(item->transform)) rt->SetSizeDelta({35, 55});
    SetText(item->GetComponentInChildren<engine::Text>(true), g.amount);
    targetItems.emplace_back(item);
  }
}

void UIPopupTarget::Show() {
  gameObject->SetActive(true);
  Init();
  engine::Transform* c = content.get();
  if (!c) return;
  c->SetLocalPosition(contentStart_);
  // Stops a run still under way, whose last callback would otherwise switch off the banner just
  // reopened. SetTarget below is what ties the sequence to the content for this.
  engine::Tweens::Kill(c);
  // World positions, as the two markers may have another parent than the content; a missing marker
  // leaves that axis where it is.
  const float endY = endPosTrans ? endPosTrans->position().y : c->position().y;
  const float outX = outPosTrans ? outPosTrans->position().x : c->position().x;
  engine::Ref<engine::GameObject> self = gameObject;
  engine::Sequence::Create()
      .AppendInterval(0.5f)
      .Append(engine::DOMoveY(c, endY, 0.7f).SetEase(engine::Ease::OutQuint))
      .AppendInterval(0.7f)
      .Append(engine::DOMoveX(c, outX, 0.5f).SetEase(engine::Ease::OutSine))
      .AppendInterval(0.5f)
      .AppendCallback([self] {
        if (self) self->SetActive(false);
      })
      .SetTarget(c);
}

}  // namespace game
