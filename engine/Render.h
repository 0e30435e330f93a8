#pragma once
// What gets drawn. The draw phase asks each active renderer for its draw commands; the list
// is sorted (camera, then canvas or sorting layer, then order, then submission) and handed to
// the backend. Only a frame that someone looks at builds it: a presenting backend (the
// window, a screenshot) or DrawList::SetRecording (tests that ask what is shown). Every
// frame runs the layout passes of the draw phase all the same, so a headless frame and a
// drawn one leave the game in the same state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class Camera;

// A picture cut from a texture file (PNG under assets/). Resources::Load<Sprite>("Textures/x")
// reads "Textures/x.png": the whole texture, pivot in the centre, 100 pixels per unit. A sheet
// names its piece in "Textures/x.sprite.json":
//   {"texture": "Textures/sheet", "rect": [x, y, w, h], "pivot": [px, py], "pixelsPerUnit": 100}
// every key optional; "texture" (a PNG by asset path) defaults to the sprite's own PNG, so a
// sidecar alone can cut several sprites from one sheet.
class Sprite : public Asset {
 public:
  std::string textureFile;      // full file path of the texture
  Rect rect;                    // pixel rectangle in the texture (origin bottom-left)
  Vector2 pivot{0.5f, 0.5f};    // in 0..1 of the rectangle
  float pixelsPerUnit = 100;
  int textureWidth = 0, textureHeight = 0;
  Vector2 sizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // Width and height from a PNG file's header; false when the bytes are no PNG.
  static bool ReadPngSize(std::string_view bytes, int& width, int& height);
  // The loader behind Resources::Load<Sprite>: file is the PNG or the sidecar found for the path.
  static std::shared_ptr<Sprite> LoadFile(const std::string& file);
};

// Sorting layers, in draw order. Names compare without case ("default" is "Default").
class SortingLayers {
 public:
  static int IndexOf(const std::string& name);  // unknown names sort as "Default"
  static void Set(std::vector<std::string> namesInOrder);
  static const std::vector<std::string>& Names();
  static uint32_t version();  // changes with every Set
};

// A sorting layer's index for a name that rarely changes: looked up again only when the
// name or the layers change, not for every command of every frame.
class SortingLayerIndex {
 public:
  int Of(const std::string& name) const {
    if (version_ != SortingLayers::version() || name != name_) {
      name_ = name;
      version_ = SortingLayers::version();
      index_ = SortingLayers::IndexOf(name);
    }
    return index_;
  }

 private:
  mutable std::string name_;
  mutable uint32_t version_ = 0;
  mutable int index_ = 0;
};

// A shader by name with named float settings. Backends draw the shaders they know; every
// other shader draws as plain.
class Material {
 public:
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
  std::string shader;
  std::map<std::string, float> floats;
  void SetFloat(const std::string& key, float v) { floats[key] = v; }
  // 0 for a name never set.
  float GetFloat(const std::string& key) const {
    auto it = floats.find(key);
    return it == floats.end() ? 0 : it->second;
  }
  bool HasProperty(const std::string& key) const { return floats.count(key) > 0; }
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct DrawCommand {
  enum class Kind { Sprite, Rect, Text } kind = Kind::Sprite;
  // Geometry in world units: the world point of the pivot, the size before scale, the scale and
  // the z rotation.
  // Screen-space canvases are mapped into the world through their camera, so one space serves.
  Vector3 position;
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  Vector2 scale{1, 1};
  float rotation = 0;  // degrees about z
  bool flipX = false, flipY = false;
  Color color = Color::white();
  std::shared_ptr<const Sprite> sprite;  // Kind::Sprite
  // Filled images.
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  // Text.
  std::string text;
  std::string font;
  int fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Clipping rectangle in world units (UI masks and sprite masks); empty when none.
  bool clipped = false;
  Rect clip;
  // A UI graphic's own material, when it has one.
  std::shared_ptr<const Material> material;
  // Sort keys.
  int cameraDepth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  int subOrder = 0;  // within one canvas: the element's place in the hierarchy
  uint64_t sequence = 0;
  const GameObject* owner = nullptr;  // for queries only; never kept
  Ref<GameObject> ownerRef;
  // "Board/Piece": worked out on request, so drawing a frame builds no strings.
  std::string ownerPath() const {
    const GameObject* g = ownerRef.get();
    return g ? g->transform->Path() : std::string();
  }
};

class DrawList {
 public:
  static void Submit(DrawCommand cmd);
  static const std::vector<DrawCommand>& Commands();  // sorted, of the last drawn frame
  // The commands of the last frame drawn for one object, by its path ("Board/Cell 3 4/Item").
  static std::vector<const DrawCommand*> CommandsOf(const std::string& objectPath);
  static void Clear();
  static void Sort();
  // Builds the list every frame without a backend (off again after Engine::Reset).
  static void SetRecording(bool on);
  static bool recording();
  // Work of the draw phase that changes what the game sees (the interface's layout), run
  // first in every frame's draw phase, whether or not the list is built.
  static void AddLayoutPass(void (*pass)());
  // Frames whose list was built, and those of them that drew the same as the one before.
  static uint64_t builtFrames();
  static uint64_t unchangedFrames();
};

// How a renderer meets the sprite masks: not at all, or shown only where a mask covers it.
enum class SpriteMaskInteraction { None, VisibleInsideMask };

// Base of everything that draws: sprites, images, texts, particles, skeletal animations.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  int sortingLayerIndex() const { return layerIndex_.Of(sortingLayerName); }
  // Adds this renderer's commands for the camera; called only while active and enabled.
  virtual void Submit(std::vector<DrawCommand>& out) = 0;
  // The one camera that may draw this renderer (a UI graphic: its canvas's camera), or none:
  // then every camera whose culling mask takes the object's layer draws it.
  virtual const Camera* drawingCamera() const { return nullptr; }
  void Deserialize(const Json& j) override;

 private:
  SortingLayerIndex layerIndex_;
};

// Drawing backends (the SDL window) take the sorted list once a frame. A frame that would
// draw exactly what the last one drew (the same commands through the same cameras) is not
// presented: the backend hears Unchanged instead, unless it asked for a fresh picture.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Present(const std::vector<DrawCommand>& commands) = 0;
  virtual void Unchanged() {}
  // The next frame is presented whatever it holds (the window was exposed or resized, or
  // its picture is about to be read).
  void Invalidate() { invalid_ = true; }
  bool TakeInvalid() {
    bool was = invalid_;
    invalid_ = false;
    return was;
  }

 private:
  bool invalid_ = true;
};
void SetRenderBackend(RenderBackend* backend);
RenderBackend* GetRenderBackend();

}  // namespace engine
