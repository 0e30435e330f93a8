#pragma once
// The UI: canvases, graphics (image, text), widgets (button, toggle, scroll view, input field),
// canvas groups, masks and layout groups.
//
// A root canvas is mapped into the world through its camera: its rectangle covers the camera's
// view, one canvas unit being 2 * orthographicSize * scaleFactor / Screen::height world units.
// So every UI element has a world position (GetWorldCorners), a sprite can fly to a counter,
// and UI draws in the same sorted list as sprites (sorting layer and order of the canvas that
// sorts it, then hierarchy order).
//
// Layout groups and canvases are brought up to date at the start of every frame's input phase,
// before the first draw of a frame, and on Canvas::ForceUpdateCanvases().
//
// Template properties (every key optional; paths are relative to the component's object):
//   Canvas        renderMode ("ScreenSpaceCamera", "ScreenSpaceOverlay", "WorldSpace"), camera
//                 (object name), planeDistance, referenceResolution [w, h], matchWidthOrHeight,
//                 scaleWithScreenSize, sortingLayer, sortingOrder, overrideSorting
//   CanvasScaler  uiScaleMode ("ScaleWithScreenSize", "ConstantPixelSize"), referenceResolution,
//                 matchWidthOrHeight, referencePixelsPerUnit (handed to the canvas)
//   CanvasGroup   alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Image         color [r, g, b, a], raycastTarget, enabled, sprite (resource path), imageType
//                 ("Simple", "Filled", ...), fillMethod ("Horizontal", "Vertical", "Radial90",
//                 "Radial180", "Radial360"), fillAmount, fillOrigin, fillClockwise, preserveAspect
//   Text          color, raycastTarget, text, font, fontSize, alignment ("MiddleCenter", ...),
//                 richText, lineSpacing
//   Mask          showMaskGraphic            RectMask2D   -
//   Button        interactable, transition ("None", "ColorTint")
//   Toggle        interactable, transition, isOn, group (true or "parent": the nearest group
//                 above; else a path), graphic (path of the check mark)
//   ToggleGroup   allowSwitchOff
//   ScrollRect    content, viewport (paths), horizontal, vertical, movementType ("Clamped",
//                 "Elastic" (kept inside like Clamped), "Unrestricted"), inertia, decelerationRate,
//                 scrollSensitivity
//   InputField    interactable, text; children "Text" and "Placeholder" are found by name
//   HorizontalLayoutGroup, VerticalLayoutGroup: padding [left, right, top, bottom] or
//                 {"left": ..}, childAlignment, spacing, childControlWidth/Height,
//                 childForceExpandWidth/Height
//   GridLayoutGroup  padding, childAlignment, cellSize [w, h], spacing [x, y], startCorner,
//                 startAxis ("Horizontal", "Vertical"), constraint ("Flexible",
//                 "FixedColumnCount", "FixedRowCount"), constraintCount
//   LayoutElement ignoreLayout, preferredWidth, preferredHeight
//   ContentSizeFitter  horizontalFit, verticalFit ("Unconstrained", "PreferredSize")
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/RectTransform.h"
#include "engine/Render.h"
#include "engine/Tween.h"

namespace engine {

// Runs fn inside the engine's catch-log-continue guard.
void RunGuarded(const char* what, const std::function<void()>& fn);
// "UpperLeft" ... "LowerRight" (text alignment, a layout's child alignment); else the fallback.
TextAnchor TextAnchorFrom(const std::string& name, TextAnchor fallback);

// Listeners of a widget event (onClick, onValueChanged). A listener added with an owner is
// dropped once its owner has been destroyed.
template <class... A>
class UIEvent {
 public:
  int AddListener(std::function<void(A...)> fn, const Object* owner = nullptr) {
    Entry e{next_++, std::move(fn), owner ? owner->lifeToken() : nullptr, owner != nullptr};
    entries_.push_back(std::move(e));
    return entries_.back().id;
  }
  void RemoveListener(int id) { std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }
  // Listeners added during the call wait for the next one.
  void Invoke(A... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && (!e.owner || !e.owner->alive); });
    auto copy = entries_;
    for (auto& e : copy) {
      if (e.owned && !e.owner->alive) continue;
      RunGuarded("UI event", [&] { e.fn(args...); });
    }
  }

 private:
  struct Entry {
    int id;
    std::function<void(A...)> fn;
    std::shared_ptr<LifeToken> owner;
    bool owned;
  };
  std::vector<Entry> entries_;
  int next_ = 1;
};

// ------------------------------------------------------------------ canvas

class Canvas : public UIBehaviour {
 public:
  Canvas();
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  // The camera that shows the canvas; none means Camera::main(). A template names it by object.
  Ref<Camera> worldCamera;
  std::string worldCameraName;
  float planeDistance = 100;
  // Scaling: canvas units per screen follow the reference resolution, blended in log space
  // between matching the width (0) and the height (1).
  bool scaleWithScreenSize = true;
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;
  float referencePixelsPerUnit = 100;
  // Sorting: a root canvas sorts its subtree; a nested one only with overrideSorting.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas whose sorting layer and order this canvas's graphics use.
  Canvas* sortingCanvas();
  int sortingLayerID() const;
  // The camera in effect for the root canvas (its own, else the main camera); may be none.
  Camera* camera();
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  Vector3 ScreenToWorld(Vector2 screen);
  Vector2 WorldToScreen(Vector3 world);

  // Fits a root canvas to the screen through its camera when something changed.
  void Refresh();
  // Refreshes the root canvas above a transform.
  static void RefreshFor(const Transform* t);
  // Canvases fitted and layout groups rebuilt, now.
  static void ForceUpdateCanvases();
  // The canvas nearest above (or on) a transform.
  static Canvas* Of(const Transform* t);
  // Active and enabled canvases, in the order they were made.
  static std::vector<Canvas*> allCanvases();

  void Awake() override;
  void OnEnable() override;
  void Deserialize(const Json& j) override;

 private:
  struct Fit {
    int w = -1, h = -1;
    Vector3 camPos;
    float ortho = 0;
    Vector2 ref;
    float match = -1;
    const Camera* cam = nullptr;
    bool valid = false;
  } fit_;
  int cameraLookupFrame_ = -1;  // a named camera not found is looked for once a frame
  Ref<Camera> mainCamera_;
  int mainFrame_ = -1;
  SortingLayerIndex layerIndex_;
};

// Alpha and input for a whole subtree.
class CanvasGroup : public UIBehaviour {
 public:
  CanvasGroup();
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups above (and on) a transform.
  static float AlphaFor(const Transform* t);
  static bool RaycastsAllowed(const Transform* t);
  static bool InteractionAllowed(const Transform* t);
  void Deserialize(const Json& j) override;
};

// ------------------------------------------------------------------ graphics

class Graphic : public Renderer, public IRectDimensionsHandler {
 public:
  Graphic();
  Color color = Color::white();
  bool raycastTarget = true;
  // Set by a selectable's colour transition; multiplies the colour when drawn.
  Color tint = Color::white();
  // None: the default look.
  std::shared_ptr<Material> material;

  RectTransform* rectTransform() const;
  Canvas* canvas() const { return Canvas::Of(transform); }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // The colour drawn: colour x tint x canvas-group alpha.
  Color drawnColor() const;
  // Is the screen point inside this graphic's rectangle (and inside every mask above it)?
  bool ContainsScreenPoint(Vector2 screen) const;
  // The same for a world point on the canvas's plane, with the canvas as it stands.
  bool ContainsWorldPoint(Vector3 world) const;
  void OnRectTransformDimensionsChange() override {}

  void Submit(std::vector<DrawCommand>& out) override;
  const Camera* drawingCamera() const override;
  void Deserialize(const Json& j) override;

  // Engine internals: what the frame's draw pass found for this graphic.
  struct Pass {
    int frame = -1;
    int order = 0;
    Canvas* sorting = nullptr;
    const Camera* camera = nullptr;
    bool clipped = false;
    Rect clip;
    float alpha = 1;
    bool hidden = false;  // under its own mask that hides it
  } pass_;

 protected:
  // Fills the kind-specific part of the command; false draws nothing.
  virtual bool Fill(DrawCommand& cmd) = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin360 { Bottom, Right, Top, Left };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // clamped to 0..1
  // Loads the sprite by path through Resources (none when missing; the load logs).
  void SetSprite(const std::string& path);
  // Size to the sprite's pixel size (at the canvas's reference pixels per unit).
  void SetNativeSize();

  void Deserialize(const Json& j) override;

 protected:
  bool Fill(DrawCommand& cmd) override;

 private:
  float fillAmount_ = 1;
};

// A picture without a sprite sheet cut; drawn like an image.
class RawImage : public Image {};

class Text : public Graphic {
 public:
  std::string text;  // kept raw: rich-text tags stay in it
  std::string font;
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;

  void Deserialize(const Json& j) override;

 protected:
  bool Fill(DrawCommand& cmd) override;
};

// Rectangular clipping of everything below. Mask also clips; its own graphic shows only with
// showMaskGraphic.
class RectMask2D : public UIBehaviour {
 public:
  RectMask2D();
};
class Mask : public UIBehaviour {
 public:
  Mask();
  bool showMaskGraphic = true;
  void Deserialize(const Json& j) override;
};

// ------------------------------------------------------------------ widgets

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // found on the object at Awake when not set

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and not switched off by a canvas group above.
  bool IsInteractable() const;
  bool isPointerInside() const { return inside_; }
  bool isPointerDown() const { return down_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void Deserialize(const Json& j) override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool inside_ = false;
  bool down_ = false;
  bool lastInteractable_ = true;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  // Clicks from code: the listeners run when the button is interactable and active.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark: shown while on
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);
  ToggleGroup* group() const { return group_.get(); }


  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;
  void Deserialize(const Json& j) override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  std::string groupPath_, graphicPath_;
};

class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  std::vector<Toggle*> toggles() const;
  void Deserialize(const Json& j) override;

 private:
  friend class Toggle;
  void NotifyToggleOn(Toggle* t);
  void Add(Toggle* t);
  void Remove(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
};

class ScrollRect : public UIBehaviour,
                   public IScrollHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60;  // view units per notch of the mouse wheel
  UIEvent<Vector2> onValueChanged;  // the normalized position; fired in LateUpdate after a change

  // 0 = left / bottom, 1 = right / top; a content no larger than the view reads 0 (1 vertically).
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }
  // Moves the content the least that shows the whole of the element (a cell of the list).
  void ScrollIntoView(RectTransform* element);

  void Start() override;
  void LateUpdate() override;
  void OnScroll(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Deserialize(const Json& j) override;

 private:
  RectTransform* View() const;
  // Content and view bounds in the view's local units (min x, min y, max x, max y).
  bool Bounds(Rect& view, Rect& contentRect) const;
  Vector2 ClampOffset(Vector2 delta) const;
  void ResolveRefs();
  bool dragging_ = false;
  Vector2 velocity_;
  Vector2 lastContentPos_{1e30f, 1e30f};
  Vector2 lastSizes_;
  Vector2 dragStartContent_;
  Vector2 dragStartPointerLocal_;
  std::string contentPath_, viewportPath_;
};

// A one-line text entry; the text is set by code or the backend (no on-screen editing here).
class InputField : public Selectable {
 public:
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  void EndEdit() { onEndEdit.Invoke(text_); }
  void Awake() override;
  void Deserialize(const Json& j) override;

 private:
  void Show();
  std::string text_;
};

// ------------------------------------------------------------------ layout

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public UIBehaviour {
 public:
  LayoutElement();
  // The enabled layout element of an object, or none.
  static LayoutElement* On(const GameObject* go);
  bool ignoreLayout = false;
  float preferredWidth = -1, preferredHeight = -1;
  void Deserialize(const Json& j) override;
};

class LayoutGroup : public UIBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Places the children now.
  virtual void Rebuild() = 0;
  // The size the children need, padding included.
  virtual Vector2 PreferredSize() = 0;
  LayoutGroup();
  void OnEnable() override { Rebuild(); }
  void Deserialize(const Json& j) override;
  // Every active layout group, parents before children.
  static void RebuildAll();

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  static Vector2 ChildSize(RectTransform* c);
  // Puts a child's rectangle with its top-left corner at (x, -y) of the parent's top-left.
  static void Place(RectTransform* parent, RectTransform* c, float x, float y, Vector2 size);
  float AlignX() const;  // 0 left, 0.5 centre, 1 right
  float AlignY() const;  // 0 top, 0.5 middle, 1 bottom
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  void Rebuild() override;
  Vector2 PreferredSize() override;
  void Deserialize(const Json& j) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  void Rebuild() override;
  Vector2 PreferredSize() override;
  void Deserialize(const Json& j) override;

 private:
  void Grid(int n, float width, int& cols, int& rows) const;
};

// Sizes its rectangle to the layout group on the same object (a scroll list's content).
class ContentSizeFitter : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  ContentSizeFitter();
  void Apply();
  void Deserialize(const Json& j) override;
};

// Template compatibility: scaling settings folded into the canvas on the same object, and the
// raycaster and event-system objects that scene files carry (every canvas is raycast).
class CanvasScaler : public UIBehaviour {
 public:
  void Deserialize(const Json& j) override;
  void Awake() override;

 private:
  Json settings_;
};
class GraphicRaycaster : public UIBehaviour {};
class EventSystemObject : public UIBehaviour {};

// ------------------------------------------------------------------ tweens
// The target is the graphic, group or rect transform: the tween stops when it goes.
Tween DOColor(Graphic* g, Color end, float duration);
// Alpha only (a colour change made meanwhile stays); kept in 0..1 under overshooting eases.
Tween DOFade(Graphic* g, float endAlpha, float duration);
Tween DOFade(CanvasGroup* g, float endAlpha, float duration);
Tween DOFillAmount(Image* img, float end, float duration);
Tween DOAnchorPos(RectTransform* rt, Vector2 end, float duration);
Tween DOAnchorPosY(RectTransform* rt, float end, float duration);
Tween DOSizeDelta(RectTransform* rt, Vector2 end, float duration);

// The UI component factories under their template type names ("Image", "Button", ...).
void AddUIComponents(std::map<std::string, std::function<std::unique_ptr<Component>()>>& f);

}  // namespace engine
