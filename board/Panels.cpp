#include "board/Panels.h"

#include <algorithm>

#include "core/GameDataManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace game {

namespace {

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

engine::Button* ButtonAt(engine::Transform* root, const std::string& path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
}

engine::GameObject* ContentOf(engine::Transform* root) {
  engine::Transform* t = root ? root->Find("Content") : nullptr;
  return t ? t->gameObject : nullptr;
}

}  // namespace

bool PanelStandIn::Asked(const std::string& call) const {
  return std::find(asked.begin(), asked.end(), call) != asked.end();
}

int PanelStandIn::CountAsked(const std::string& call) const {
  return static_cast<int>(std::count(asked.begin(), asked.end(), call));
}

void PanelStandIn::Record(const std::string& call) {
  asked.push_back(call);
  engine::Log::Info(TypeName() + "." + call);
}

// ---- UITop

void UITop::Awake() {
  if (engine::Button* b = ButtonAt(transform, "ButtonPause")) b->onClick.AddListener([this] { OnPause(); }, this);
}
void UITop::IncreaseMoves(int amount) { Record("IncreaseMoves " + std::to_string(amount)); }
void UITop::UpdateTime() { Record("UpdateTime"); }
void UITop::ShowCoin() { Record("ShowCoin"); }
void UITop::CollectCoin() {
  ++cointCount;
  Record("CollectCoin");
}
engine::Vector3 UITop::GetCoinUIPosition() { return transform->position(); }
void UITop::OnPause() {
  Record("OnPause");
  if (UIPause* p = engine::GameObject::FindObjectOfType<UIPause>(true)) p->Show();
}

// ---- UITarget

void UITarget::Init() { Record("Init"); }
void UITarget::UpdateTargetAmount() { Record("UpdateTargetAmount"); }
void UITarget::UpdateTargetAmount(const GameTarget& target) {
  Record("UpdateTargetAmount " + std::to_string(static_cast<int>(target.type)) + " " + std::to_string(target.color));
}
engine::Vector3 UITarget::GetTargetItemPosition(const GameTarget&) { return transform->position(); }
void UITarget::Hide() { Record("Hide"); }

// ---- the rest

void UIBottom::Awake() {
  if (engine::Transform* t = transform->Find("Content/MagicTool")) imageMagicToolProgress = t->gameObject;
  if (engine::Transform* t = transform->Find("Content/MagicTool/EffectCenter")) effectCenter = t->gameObject;
}
void UIBottom::OnHit() { Record("OnHit"); }
void UIBottom::SetGiftbox(GiftBox* box) {
  giftBox = box;
  if (box) box->canClick = true;
  Record("SetGiftbox");
}
void UIBottom::ShowCoinTip() {
  Record("ShowCoinTip");
  if (GameDataManager* record = GameDataManager::Instance()) record->SetCoinCount(record->CoinCount() + 30);
}
void UIBottom::OnGiftBox() {
  Record("OnGiftBox");
  if (giftBox) giftBox->OnClick();
}
engine::Vector3 UIBottom::MagicToolPosition() const {
  return imageMagicToolProgress ? imageMagicToolProgress->transform->position() : transform->position();
}
engine::Vector3 UIBottom::EffectCenterPosition() const {
  return effectCenter ? effectCenter->transform->position() : MagicToolPosition();
}

void UIBottom::SetPercent(float value) {
  // Every scored group sets it: kept, not logged.
  percent = value;
  asked.push_back("SetPercent " + Num(value));
}

void UIWin::Show() { Record("Show"); }
void UIFailed::Show() { Record("Show"); }

void UIPause::Awake() {
  if (engine::Button* b = ButtonAt(transform, "Content/ButtonResume")) b->onClick.AddListener([this] { Close(); }, this);
}
void UIPause::Show() {
  Record("Show");
  if (engine::GameObject* c = ContentOf(transform)) c->SetActive(true);
}
void UIPause::Close() {
  Record("Close");
  if (engine::GameObject* c = ContentOf(transform)) c->SetActive(false);
}
bool UIPause::IsShowing() const {
  engine::GameObject* c = ContentOf(transform);
  return c && c->activeSelf();
}

void UIOutOfMove::Show() { Record("Show"); }
void UIOutOfMove::ShowNoMoreTime() { Record("ShowNoMoreTime"); }
void UIPopupTarget::Show() { Record("Show"); }
void UITipWord::Show(const std::string& path, float delay) { Record("Show " + path + " " + Num(delay)); }
void UINewbieHelp::Show() { Record("Show"); }
void UINewbieHelp::Close() { Record("Close"); }


void RegisterPanelComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UITop>("UITop");
  ComponentRegistry::Register<UITarget>("UITarget");
  ComponentRegistry::Register<UIBottom>("UIBottom");
  ComponentRegistry::Register<UIWin>("UIWin");
  ComponentRegistry::Register<UIFailed>("UIFailed");
  ComponentRegistry::Register<UIPause>("UIPause");
  ComponentRegistry::Register<UIOutOfMove>("UIOutOfMove");
  ComponentRegistry::Register<UIPopupTarget>("UIPopupTarget");
  ComponentRegistry::Register<UITipWord>("UITipWord");
  ComponentRegistry::Register<UINewbieHelp>("UINewbieHelp");
}

}  // namespace game
