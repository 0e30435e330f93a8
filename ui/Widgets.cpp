/*
 * Holds small reusable UI parts and the scene transition. UUIEventListener turns pointer calls
 * into events, which EXButton subscribes to in Hook to run a button that swaps between two looks.
 * ExPanel fades a backdrop and moves its content, stopping earlier tweens first.
 * VerticalSoftMaskScrollRect gives the graphics of a scroll list one shared material and updates
 * its edges as the list moves; ExScrollRect sets it up for its own object. Transition carries a
 * scene change in a coroutine on an object that outlives the old scene.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "engine/Application.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "level/LevelLoader.h"
#include "platform/AndroidSDKManager.h"

namespace game {

using engine::GameObject;
using engine::PointerEventData;

namespace {

std::shared_ptr<const engine::Sprite> SpriteAt(const engine::Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
  return engine::Resources::Load<engine::Sprite>(it->get<std::string>());
}

EXSpriteSwap SwapFrom(const engine::Json& j) {
  EXSpriteSwap s;
  if (!j.is_object()) return s;
  s.NormalSprite = SpriteAt(j, "NormalSprite");
  s.PressedSprite = SpriteAt(j, "PressedSprite");
  return s;
}

engine::Image* BackdropOf(GameObject* go) { return go ? go->GetComponent<engine::Image>() : nullptr; }

}  // namespace

// ------------------------------------------------------------------ UUIEventListener

UUIEventListener* UUIEventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (UUIEventListener* l = go->GetComponent<UUIEventListener>()) return l;
  return go->AddComponent<UUIEventListener>();
}

void UUIEventListener::OnPointerDown(PointerEventData& e) { OnPointDownEvent.Invoke(gameObject, e); }
void UUIEventListener::OnPointerUp(PointerEventData& e) { OnPointUpEvent.Invoke(gameObject, e); }
void UUIEventListener::OnPointerExit(PointerEventData& e) { OnPointExitEvent.Invoke(gameObject, e); }
void UUIEventListener::OnDrag(PointerEventData& e) { OnDragEvent.Invoke(gameObject, e); }

// ------------------------------------------------------------------ EXButton

bool EXButton::Interactable() const {
  engine::Button* b = GetComponent<engine::Button>();
  return b && b->interactable();
}

void EXButton::SetInteractable(bool on) {
  if (engine::Button* b = GetComponent<engine::Button>()) b->SetInteractable(on);
}

void EXButton::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  // An absent key keeps the swap already set, while a value that is not an object replaces it with
  // an empty one.
  if (auto it = j.find("OnSpriteSwap"); it != j.end()) OnSpriteSwap = SwapFrom(*it);
  if (auto it = j.find("OffSpriteSwap"); it != j.end()) OffSpriteSwap = SwapFrom(*it);
}

void EXButton::Awake() { Hook(); }

// Running the creation steps again must not add the handlers twice: a drag would reach
// DragCallback twice.
void EXButton::Hook() {
  m_Animator = GetComponent<engine::Animator>();
  m_Image = GetComponent<engine::Image>();
  if (hooked_) return;
  hooked_ = true;
  UUIEventListener* hub = UUIEventListener::Get(gameObject);
  hub->OnPointDownEvent.AddListener([this](GameObject*, PointerEventData& e) { OnDown(e); }, this);
  hub->OnPointUpEvent.AddListener([this](GameObject*, PointerEventData& e) { OnUp(e); }, this);
  hub->OnPointExitEvent.AddListener([this](GameObject*, PointerEventData& e) { OnExit(e); }, this);
  hub->OnDragEvent.AddListener(
      [this](GameObject* go, PointerEventData& e) {
        if (DragCallback) DragCallback(go, e);
      },
      this);
}

void EXButton::ShowSprite(const std::shared_ptr<const engine::Sprite>& s) {
  if (s && m_Image) m_Image->sprite = s;
}

void EXButton::SetOffSprite() {
  // May run before Awake; without Hook, m_Image could still be unset and ShowSprite would do
  // nothing.
  Hook();
  buttonOff = true;
  ShowSprite(OffSpriteSwap.PressedSprite ? OffSpriteSwap.PressedSprite : OnSpriteSwap.PressedSprite);
}

void EXButton::OnDown(PointerEventData&) {
  if (!Interactable()) return;
  inDown = true;
  if (m_Animator) m_Animator->CrossFade("ButtonDown", 0.1f);
  AudioMgr::GetInstance()->PlaySoundButtonClick();
  const EXSpriteSwap& now = buttonOff ? OffSpriteSwap : OnSpriteSwap;
  ShowSprite(now.PressedSprite ? now.PressedSprite : OnSpriteSwap.PressedSprite);
}

void EXButton::OnUp(PointerEventData&) {
  // A release counts only after an accepted press that did not leave the button, as OnExit clears
  // inDown.
  if (!Interactable() || !inDown) return;
  inDown = false;
  if (m_Animator) m_Animator->CrossFade("ButtonUp", 0.1f);
  // Picked before buttonOff flips: with buttonOff false the off picture is shown and the flag
  // turns true, and the next release goes back to the on picture. After the flip the choice would
  // be reversed.
  const EXSpriteSwap& other = buttonOff ? OnSpriteSwap : OffSpriteSwap;
  std::shared_ptr<const engine::Sprite> s = other.NormalSprite ? other.NormalSprite : OnSpriteSwap.NormalSprite;
  buttonOff = !buttonOff;
  ShowSprite(s);
}

void EXButton::OnExit(PointerEventData& e) {
  if (!Interactable() || !inDown) return;
  inDown = false;
  // The release that may follow over the button is no click: the look did not flip.
  e.eligibleForClick = false;
  if (m_Animator) m_Animator->CrossFade("ButtonUp", 0.1f);
  ShowSprite(OnSpriteSwap.NormalSprite);
}

// ------------------------------------------------------------------ ExPanel

void ExPanel::Deserialize(const engine::Json& j) {
  if (j.is_object()) FadePanel = j.value("FadePanel", FadePanel);
}

void ExPanel::Awake() {
  if (engine::Transform* c = transform->Find("Content")) {
    m_contentTrans = c;
    m_AnimatorContent = c->gameObject->GetComponent<engine::Animator>();
  }
}

// Leftover tweens would pull against the next Show or Hide on the same targets. A hide cut short
// can leave the content half faded, so its alpha returns to 1 here.
void ExPanel::StopRunning() {
  if (engine::Image* img = BackdropOf(gameObject)) engine::Tweens::Kill(img);
  if (engine::Transform* c = m_contentTrans.get()) {
    engine::Tweens::Kill(c);
    if (auto* g = c->gameObject->GetComponent<engine::CanvasGroup>()) {
      engine::Tweens::Kill(g);
      g->alpha = 1;
    }
  }
}

void ExPanel::FadeIn() {
  if (!FadePanel) return;
  if (engine::Image* img = BackdropOf(gameObject)) {
    img->color = {0, 0, 0, 0};
    engine::DOFade(img, 0.75f, 0.35f);
  }
}

void ExPanel::FadeOut() {
  if (!FadePanel) return;
  if (engine::Image* img = BackdropOf(gameObject)) engine::DOFade(img, 0, 0.35f);
}

void ExPanel::Show() {
  StopRunning();
  FadeIn();
  if (m_AnimatorContent) m_AnimatorContent->CrossFade("PanelContentPopShow", 0.05f);
}

// Only endPos.y is used, and the slide starts where the content stands, so a caller that wants it
// to come in from outside must place it there first.
void ExPanel::Show(engine::Vector3 endPos) {
  StopRunning();
  FadeIn();
  if (engine::Transform* c = m_contentTrans.get())
    engine::DOLocalMoveY(c, endPos.y, 0.6f).SetEase(engine::Ease::OutQuint);
}

void ExPanel::Hide() {
  StopRunning();
  FadeOut();
  if (m_AnimatorContent) m_AnimatorContent->CrossFade("PanelContentPopOut", 0.05f);
}

void ExPanel::Hide(engine::Vector3 endPos, std::function<void()> onComplete) {
  StopRunning();
  FadeOut();
  engine::Transform* c = m_contentTrans.get();
  // With nothing to slide the callback runs at once, so a caller waiting for the end still gets
  // it; the backdrop may still be fading.
  if (!c) {
    if (onComplete) onComplete();
    return;
  }
  engine::CanvasGroup* g = c->gameObject->GetComponent<engine::CanvasGroup>();
  if (!g) g = c->gameObject->AddComponent<engine::CanvasGroup>();
  engine::DOFade(g, 0, 0.49f);
  // Tested again after onComplete, because that callback may destroy the panel and the group with
  // it.
  engine::Ref<engine::CanvasGroup> group = g;
  // The content's alpha comes back once the panel is away, not a frame before it goes.
  engine::DOLocalMoveY(c, endPos.y, 0.5f).SetEase(engine::Ease::OutQuad).OnComplete([group, onComplete] {
    if (onComplete) onComplete();
    if (group) group->alpha = 1;
  });
}

// ------------------------------------------------------------------ ExToggle

void ExToggle::Awake() {
  if (engine::Transform* t = transform->Find("ToggleOn")) goToggleOn = t->gameObject;
  if (engine::Transform* t = transform->Find("ToggleOff")) goToggleOff = t->gameObject;
}

void ExToggle::ToggleOn() {
  isOn = true;
  if (goToggleOff) goToggleOff->SetActive(false);
  if (goToggleOn) goToggleOn->SetActive(true);
}

void ExToggle::ToggleOff() {
  isOn = false;
  if (goToggleOff) goToggleOff->SetActive(true);
  if (goToggleOn) goToggleOn->SetActive(false);
}

// ------------------------------------------------------------------ ButtonTransition

void ButtonTransition::Deserialize(const engine::Json& j) {
  if (!j.is_object()) return;
  m_Normal = j.value("Normal", m_Normal);
  m_Pressed = j.value("Pressed", m_Pressed);
  m_Clicked = j.value("Clicked", m_Clicked);
}

void ButtonTransition::Start() {
  if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
  if (!m_Button) m_Button = GetComponent<engine::Button>();
}

void ButtonTransition::OnPointerDown(PointerEventData&) {
  if (m_Animator) m_Animator->SetTrigger(m_Pressed);
}

void ButtonTransition::OnPointerUp(PointerEventData&) {
  if (m_Animator) m_Animator->SetTrigger(m_Clicked);
}

// ------------------------------------------------------------------ VerticalSoftMaskScrollRect

void VerticalSoftMaskScrollRect::SetTopEdgePixels(float v) {
  defaultTopEdgeSize = v;
  _topPixels = v;
  UpdateMaterial();
}

// Unlike the top, the bottom edge does not follow the scroll; it keeps this value until set again.
void VerticalSoftMaskScrollRect::SetBottomEdgePixels(float v) {
  _bottomPixels = v;
  UpdateMaterial();
}

VerticalSoftMaskScrollRect* VerticalSoftMaskScrollRect::Create(engine::ScrollRect* scroll, float edgeSize) {
  if (!scroll) return nullptr;
  engine::RectTransform* viewport = scroll->viewport.get();
  if (!viewport) viewport = dynamic_cast<engine::RectTransform*>(scroll->transform);
  engine::RectTransform* content = scroll->content.get();
  if (!viewport || !content) {
    engine::Log::Warning("VerticalSoftMaskScrollRect: " + scroll->transform->Path() + " has no viewport or content");
    return nullptr;
  }
  // The soft fade replaces a hard stencil mask; the viewport still clips to its rectangle.
  if (auto* m = viewport->gameObject->GetComponent<engine::Mask>()) {
    engine::Destroy(m);
    if (auto* img = viewport->gameObject->GetComponent<engine::Image>()) {
      // The image that gave the mask its shape would show as a plain picture without it, so it is
      // made clear.
      img->color = {0, 0, 0, 0};
      img->sprite = nullptr;
    }
  }
  if (!viewport->gameObject->GetComponent<engine::RectMask2D>()) viewport->gameObject->AddComponent<engine::RectMask2D>();
  VerticalSoftMaskScrollRect* s = Create(content->gameObject, viewport, edgeSize);
  // Create can run again for the same content and finds the same component; a second subscription
  // would run OnScroll twice per change.
  if (!s->subscribedScrollRect) {
    s->subscribedScrollRect = scroll;
    scroll->onValueChanged.AddListener([s](engine::Vector2 p) { s->OnScroll(p); }, s);
  }
  s->OnScroll({0, 0});
  return s;
}

VerticalSoftMaskScrollRect* VerticalSoftMaskScrollRect::Create(engine::GameObject* content,
                                                               engine::RectTransform* viewport, float edgeSize) {
  if (!content) return nullptr;
  auto* s = content->GetComponent<VerticalSoftMaskScrollRect>();
  if (!s) s = content->AddComponent<VerticalSoftMaskScrollRect>();
  s->SetUp(viewport, edgeSize);
  return s;
}

void VerticalSoftMaskScrollRect::SetUp(engine::RectTransform* viewport, float edgeSize) {
  ClipRT = viewport;
  // The edge values are set on the material, so lists sharing one would all show the edges of the
  // last one updated.
  mat = std::make_shared<engine::Material>(kShader);
  defaultTopEdgeSize = edgeSize;
  // Children's subtrees first, then the object itself.
  std::vector<engine::Graphic*> all = gameObject->GetComponentsInChildren<engine::Graphic>(true);
  // GetComponentsInChildren also returns the object's own graphics, hence the second list to tell
  // them apart. Inactive children are covered, but graphics added later do not get the material
  // until SetUp runs again.
  std::vector<engine::Graphic*> own = gameObject->GetComponents<engine::Graphic>();
  for (engine::Graphic* g : all)
    if (std::find(own.begin(), own.end(), g) == own.end()) g->material = mat;
  for (engine::Graphic* g : own) g->material = mat;
  UpdateMaterial();
}

void VerticalSoftMaskScrollRect::OnScroll(engine::Vector2) {
  float y = 0;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform)) y = rt->anchoredPosition().y;
  // The top fades no deeper than the list has scrolled. With a limit of 40, a y of 0 gives 0, 15
  // gives 15 and 100 gives 40; a list pulled below its start gives 0 too, not a negative depth.
  _topPixels = std::min(defaultTopEdgeSize, std::max(0.0f, y));
  UpdateMaterial();
}

// The canvas maps its units into the world through its camera, so the rectangle's corners go
// through that mapping to reach screen pixels.
engine::Rect VerticalSoftMaskScrollRect::ScreenRect(const engine::RectTransform* rt, float h) {
  if (engine::Canvas* cv = engine::Canvas::Of(rt)) {
    // c[0] is the lower left corner and c[2] the upper right. Screen y grows upwards but the
    // result counts from the top: at h 1000, with the rectangle from 200 to 700, y is 300 and the
    // height 500.
    const auto c = rt->GetWorldCorners();
    const engine::Vector2 lo = cv->WorldToScreen(c[0]), hi = cv->WorldToScreen(c[2]);
    return {lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y};
  }
  // With no canvas the position is taken as pixels. At h 1000, p.y 450, height 500 and pivot 0.5
  // the top is 550 - 250 = 300.
  const engine::Vector3 s = rt->lossyScale();
  const engine::Vector2 size{rt->rect().width * s.x, rt->rect().height * s.y};
  const engine::Vector3 p = rt->position();
  const engine::Vector2 pivot = rt->pivot();
  return {p.x - pivot.x * size.x, (h - p.y) - (1 - pivot.y) * size.y, size.x, size.y};
}

void VerticalSoftMaskScrollRect::UpdateMaterial() {
  engine::RectTransform* clip = ClipRT.get();
  if (!mat || !clip) return;
  const float h = static_cast<float>(std::max(1, engine::Screen::height));
  const engine::Rect r = ScreenRect(clip, h);
  // Fractions of the screen height, counted from the top. At h 1000, with y 300, height 500 and
  // fades of 40 and 0, _yMin is 0.34, _yMax 0.8 and _yRangeTop 0.04. They are worked out only
  // here, so a moved viewport or a new screen size shows after the next scroll or setter call.
  mat->SetFloat("_yMin", (r.y + _topPixels) / h);
  mat->SetFloat("_yMax", (r.y + r.height - _bottomPixels) / h);
  mat->SetFloat("_yRangeTop", _topPixels / h);
  mat->SetFloat("_yRangeBottom", _bottomPixels / h);
}

void ExScrollRect::Start() {
  // With so high a limit the top fade is as deep as the scrolled distance, up to 2000: at y 300 it
  // is 300.
  if (auto* s = GetComponent<engine::ScrollRect>()) VerticalSoftMaskScrollRect::Create(s, 2000);
}

// ------------------------------------------------------------------ UICanvasLoading, Transition

void UICanvasLoading::Awake() {
  engine::DontDestroyOnLoad(gameObject);
  AndroidSDKManager* sdk = AndroidSDKManager::Instance();
  sdk->HideNative();
  sdk->HideBanner();
}

// The object is gone at once rather than at the end of the frame, so nothing may use it after this
// call.
void UICanvasLoading::Close() { engine::DestroyImmediate(gameObject); }

void Transition::LoadLevel(const std::string& sceneName, std::function<void()> onLoaded) {
  GameObject* go = GameObject::Create("Transition");
  // The coroutine lives on this object, so the object must survive the load that Run itself
  // starts.
  engine::DontDestroyOnLoad(go);
  Transition* t = go->AddComponent<Transition>();
  t->StartCoroutine(t->Run(sceneName, std::move(onLoaded)));
}

// Both arguments are taken by value: the coroutine goes on after LoadLevel has returned, when
// references to the caller's objects could dangle.
engine::Routine Transition::Run(std::string sceneName, std::function<void()> onLoaded) {
  co_await engine::WaitForSeconds(0.5f);
  engine::SceneManager::LoadScene(sceneName);
  co_await engine::WaitForSeconds(0.2f);
  if (onLoaded) onLoaded();
  co_await engine::WaitForSeconds(0.5f);
  LevelLoader::Instance().loading = false;
  co_await engine::EndOfFrame();
  engine::Destroy(gameObject);
}

// The strings are the keys the components are registered under; changing one cuts off data that
// uses the old name.
void RegisterWidgetComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UUIEventListener>("UUIEventListener");
  ComponentRegistry::Register<EXButton>("EXButton");
  ComponentRegistry::Register<ExPanel>("ExPanel");
  ComponentRegistry::Register<ExToggle>("ExToggle");
  ComponentRegistry::Register<ButtonTransition>("ButtonTransition");
  ComponentRegistry::Register<VerticalSoftMaskScrollRect>("VerticalSoftMaskScrollRect");
  ComponentRegistry::Register<ExScrollRect>("ExScrollRect");
  ComponentRegistry::Register<UICanvasLoading>("UICanvasLoading");
  ComponentRegistry::Register<Transition>("Transition");
}

}  // namespace game
