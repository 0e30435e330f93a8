#pragma once
// Small components the screens and panels put on their objects: a press-feedback button with
// an on and an off look (EXButton), the pointer event hub it listens through
// (UUIEventListener), a popup animator with a fading backdrop (ExPanel), a two-state tab
// (ExToggle), a button animated by triggers (ButtonTransition), the edge fade of a vertical
// scroll view (VerticalSoftMaskScrollRect, attached by ExScrollRect), the loading overlay's own
// component (UICanvasLoading) and a timed scene switch (Transition).
//
// Template properties:
//   EXButton     OnSpriteSwap, OffSpriteSwap: {"NormalSprite": path, "PressedSprite": path}
//   ExPanel      FadePanel (bool)
//   ButtonTransition  Normal, Pressed, Clicked (trigger names)
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Coroutine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/UI.h"

namespace game {

struct EXSpriteSwap {
  std::shared_ptr<const engine::Sprite> NormalSprite;
  std::shared_ptr<const engine::Sprite> PressedSprite;
};

// One hub per object: the pointer events of that object, to any number of listeners.
class UUIEventListener : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler,
                         public engine::IDragHandler {
 public:
  using PointerEvent = engine::UIEvent<engine::GameObject*, engine::PointerEventData&>;
  PointerEvent OnDragEvent;
  PointerEvent OnPointDownEvent;
  PointerEvent OnPointUpEvent;
  PointerEvent OnPointExitEvent;
  std::string parameter;  // nothing reads it

  // The object's hub, added when it has none.
  static UUIEventListener* Get(engine::GameObject* go);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
};

// A button that shows a pressed look while held and flips between an on and an off look on
// every completed press. A press that leaves the button keeps its look and does not click,
// so the look always tells what the button last did.
class EXButton : public engine::Component {
 public:
  EXSpriteSwap OnSpriteSwap;
  EXSpriteSwap OffSpriteSwap;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Image> m_Image;
  std::function<void(engine::GameObject*, engine::PointerEventData&)> DragCallback;
  bool inDown = false;
  bool buttonOff = false;

  bool Interactable() const;
  void SetInteractable(bool on);

  void Awake() override;
  void Deserialize(const engine::Json& j) override;
  // Shows the off look (the pause panel's switches that start off).
  void SetOffSprite();

 private:
  void Hook();
  void OnDown(engine::PointerEventData& e);
  void OnUp(engine::PointerEventData& e);
  void OnExit(engine::PointerEventData& e);
  void ShowSprite(const std::shared_ptr<const engine::Sprite>& s);
  bool hooked_ = false;
};

// A popup whose "Content" child pops or slides in and out, over a backdrop (the root's
// image) that fades to black at 0.75 when FadePanel is set. Each call stops what an earlier
// one still had running, so a panel reopened while it closes is not switched off by the old
// close.
class ExPanel : public engine::Component {
 public:
  bool FadePanel = false;
  engine::Ref<engine::Animator> m_AnimatorContent;
  engine::Ref<engine::Transform> m_contentTrans;

  void Awake() override;
  void Deserialize(const engine::Json& j) override;
  void Show();
  void Show(engine::Vector3 endPos);
  void Hide();
  void Hide(engine::Vector3 endPos, std::function<void()> onComplete = nullptr);

 private:
  void FadeIn();
  void FadeOut();
  void StopRunning();
};

class ExToggle : public engine::Component {
 public:
  bool isOn = false;
  engine::Ref<engine::GameObject> goToggleOn, goToggleOff;
  void Awake() override;
  void ToggleOn();
  void ToggleOff();
};

class ButtonTransition : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  std::string m_Normal = "Normal";  // never fired
  std::string m_Pressed = "Pressed";
  std::string m_Clicked = "Clicked";
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Button> m_Button;
  void Deserialize(const engine::Json& j) override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

// The edge fade of a vertical list: every graphic under the content draws with a material
// whose bands fade out at the top and bottom of the view. The top band grows with the
// distance scrolled, up to its edge size.
class VerticalSoftMaskScrollRect : public engine::Component, public engine::IRectDimensionsHandler {
 public:
  static constexpr const char* kShader = "UI/VerticalSoftMaskScrollRectShader";
  engine::Ref<engine::ScrollRect> subscribedScrollRect;
  float defaultTopEdgeSize = 0;
  std::shared_ptr<engine::Material> mat;
  engine::Ref<engine::RectTransform> ClipRT;

  float TopEdgePixels() const { return _topPixels; }
  void SetTopEdgePixels(float v);
  float BottomEdgePixels() const { return _bottomPixels; }
  void SetBottomEdgePixels(float v);

  static VerticalSoftMaskScrollRect* Create(engine::ScrollRect* scroll, float edgeSize);
  static VerticalSoftMaskScrollRect* Create(engine::GameObject* content, engine::RectTransform* viewport,
                                            float edgeSize);
  void OnRectTransformDimensionsChange() override { UpdateMaterial(); }
  void OnScroll(engine::Vector2 position);
  void UpdateMaterial();
  // The screen rectangle of a rect transform in pixels, y measured down from the top.
  static engine::Rect ScreenRect(const engine::RectTransform* rt, float screenHeight);

 private:
  void SetUp(engine::RectTransform* viewport, float edgeSize);
  float _topPixels = 20;
  float _bottomPixels = 20;
};

class ExScrollRect : public engine::Component {
 public:
  void Start() override;
};

// The loading overlay: kept across the scene change it covers; hides the host's adverts.
class UICanvasLoading : public engine::Component {
 public:
  void Awake() override;
  void Close();
};

// A scene switch on its own object, kept across scenes until its last step.
class Transition : public engine::Component {
 public:
  static void LoadLevel(const std::string& sceneName, std::function<void()> onLoaded = nullptr);

 private:
  engine::Routine Run(std::string sceneName, std::function<void()> onLoaded);
};

void RegisterWidgetComponents();

}  // namespace game
