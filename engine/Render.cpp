/*
 * Collects draw commands from the renderers once a frame, sorts them and hands them to the backend
 * if the picture changed. DrawFrame runs the layout passes, then lets each camera gather commands
 * into frame, which SortInto moves into last; the previous list waits in prev for comparison. All
 * of this, with the layer names and the backend, lives in the single RenderState behind RS(),
 * which the static functions of SortingLayers and DrawList also read and write. Layout has to come
 * before gathering, so that the commands show the new positions.
 */
#include "engine/Render.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace engine {
namespace {
struct RenderState {
  std::vector<std::string> layers{"Default", "UI"};
  // Starts at 1 because a new SortingLayerIndex holds 0, so its first lookup cannot be mistaken
  // for a current one.
  uint32_t layersVersion = 1;
  std::vector<DrawCommand> frame;  // this frame's, in submission order
  std::vector<DrawCommand> last;   // this frame's, sorted
  std::vector<DrawCommand> prev;   // the frame before's, sorted
  // The camera settings compared between frames: equal commands seen by a moved or resized camera
  // still need a new picture.
  struct View {
    int depth;
    Vector3 position;
    float size;
    Color background;
    bool operator==(const View&) const = default;
  };
  std::vector<View> views, prevViews;
  std::vector<Camera*> cams;
  std::vector<Renderer*> renderers;
  std::vector<Rect> maskRects;
  std::vector<void (*)()> layoutPasses;
  RenderBackend* backend = nullptr;
  bool recording = false;
  uint64_t seq = 0;
  uint64_t built = 0, unchanged = 0;
};
RenderState& RS() {
  static RenderState r;
  return r;
}
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Sorts by small keys and moves each command once, instead of moving whole commands about.
void SortInto(std::vector<DrawCommand>& from, std::vector<DrawCommand>& to) {
  struct Key {
    int depth, layer, order, sub;
    uint64_t sequence;
    uint32_t index;
  };
  // Static so that its storage is reused from frame to frame.
  static std::vector<Key> keys;
  keys.clear();
  keys.reserve(from.size());
  for (size_t i = 0; i < from.size(); ++i) {
    const DrawCommand& c = from[i];
    keys.push_back({c.cameraDepth, c.sortingLayer, c.sortingOrder, c.subOrder, c.sequence, static_cast<uint32_t>(i)});
  }
  // The sequence breaks every tie the way a stable sort in submission order would.
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.sub != b.sub) return a.sub < b.sub;
    return a.sequence < b.sequence;
  });
  // from and to must be different vectors, as to is emptied before the commands are moved over.
  to.clear();
  to.reserve(from.size());
  for (const Key& k : keys) to.push_back(std::move(from[k.index]));
  from.clear();
}

// Whether two commands put the same pixels on the screen.
bool SamePicture(const DrawCommand& a, const DrawCommand& b) {
  // Lists are compared entry by entry after sorting, so layer and order are already expressed by
  // the place in the list. The sequence is left out because it grows with every command and would
  // make each frame look new. The clip rectangle counts only when clipping is on.
  return a.kind == b.kind && a.position == b.position && a.size == b.size && a.pivot == b.pivot &&
         a.scale == b.scale && a.rotation == b.rotation && a.flipX == b.flipX && a.flipY == b.flipY &&
         a.color == b.color && a.sprite == b.sprite && a.filled == b.filled && a.fillMethod == b.fillMethod &&
         a.fillOrigin == b.fillOrigin && a.fillClockwise == b.fillClockwise && a.fillAmount == b.fillAmount &&
         a.fontSize == b.fontSize && a.alignment == b.alignment && a.clipped == b.clipped &&
         a.material == b.material &&
         (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                         a.clip.height == b.clip.height)) &&
         a.cameraDepth == b.cameraDepth && a.text == b.text && a.font == b.font;
}

// The command's rectangle in the world, turned with it (its bounds).
Rect Bounds(const DrawCommand& c) {
  // Rotates the four corners about the pivot and takes their extremes. A 2 by 1 command with a
  // centred pivot at the origin, turned 90 degrees, gives a rectangle from (-0.5, -1) that is 1
  // wide and 2 high.
  const float w = c.size.x * c.scale.x, h = c.size.y * c.scale.y;
  const float x0 = -c.pivot.x * w, y0 = -c.pivot.y * h;
  const float rad = c.rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (float cx : {x0, x0 + w})
    for (float cy : {y0, y0 + h}) {
      const float x = c.position.x + cx * cs - cy * sn, y = c.position.y + cx * sn + cy * cs;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Rectangles that only touch do not intersect, and out is then left as it was. The result is
// worked out in locals first, so out may be the same object as a or b; ClipToMasks relies on this.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// A renderer seen only inside the masks: each of its commands is drawn once per mask it meets,
// cut to that mask, so masks side by side show it whole and the area outside them not at all.
void ClipToMasks(std::vector<DrawCommand>& frame, size_t from, const std::vector<Rect>& masks) {
  static std::vector<DrawCommand> scratch;
  scratch.assign(std::make_move_iterator(frame.begin() + static_cast<std::ptrdiff_t>(from)),
                 std::make_move_iterator(frame.end()));
  // Drops the renderer's unclipped commands from the list; the loop puts back only the masked
  // parts. With no masks nothing comes back.
  frame.resize(from);
  for (DrawCommand& c : scratch) {
    const Rect b = Bounds(c);
    for (const Rect& m : masks) {
      Rect cut;
      if (!Intersect(b, m, cut)) continue;
      // A command that already has a clip keeps it: the part is cut to the mask and the old clip
      // together.
      if (c.clipped && !Intersect(cut, c.clip, cut)) continue;
      DrawCommand part = c;
      part.clipped = true;
      part.clip = cut;
      frame.push_back(std::move(part));
    }
  }
  scratch.clear();
}

// The draw phase: the layout passes, then, for a frame that someone looks at, every camera in
// depth order asks the renderers on the layers it draws.
void DrawFrame() {
  auto& r = RS();
  for (auto pass : r.layoutPasses) World::Guard("layout", nullptr, pass);
  if (!r.backend && !r.recording) {
    // Without a viewer the old list is dropped, so that Commands() does not return a stale frame.
    if (!r.last.empty()) r.last.clear();
    return;
  }
  ++r.built;
  r.frame.clear();
  r.cams = Camera::allCameras();
  World::Get().Live(EngineKind::Renderer, false, r.renderers);
  // The swap keeps the last drawn frame's views for the comparison below and reuses the older
  // storage.
  std::swap(r.views, r.prevViews);
  r.views.clear();
  SpriteMask::WorldRects(r.maskRects);
  for (Camera* cam : r.cams) {
    r.views.push_back({cam->depth, cam->transform->position(), cam->orthographicSize, cam->backgroundColor});
    for (Renderer* rd : r.renderers) {
      if (!rd->enabled() || !cam->Draws(rd->gameObject->layer)) continue;
      if (const Camera* only = rd->drawingCamera(); only && only != cam) continue;
      // An index, not a pointer or iterator, because Submit may make the vector grow and move.
      const size_t from = r.frame.size();
      rd->Submit(r.frame);
      if (rd->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) ClipToMasks(r.frame, from, r.maskRects);
      for (size_t i = from; i < r.frame.size(); ++i) {
        DrawCommand& c = r.frame[i];
        c.cameraDepth = cam->depth;
        c.owner = rd->gameObject;
        // An ownerRef that the renderer has set itself in Submit is kept.
        if (!c.ownerRef) c.ownerRef = rd->gameObject;
        // Numbered after clipping, so the parts of a masked command get sequences of their own and
        // sort in a fixed order.
        c.sequence = r.seq++;
      }
    }
  }
  // prev now holds the last drawn list; the older one in last is emptied and refilled by SortInto.
  std::swap(r.last, r.prev);
  SortInto(r.frame, r.last);
  if (!r.backend) return;
  // Taking the flag clears it, so one Invalidate forces one Present.
  const bool invalid = r.backend->TakeInvalid();
  if (!invalid && r.views == r.prevViews &&
      std::equal(r.last.begin(), r.last.end(), r.prev.begin(), r.prev.end(), SamePicture)) {
    ++r.unchanged;
    r.backend->Unchanged();
    return;
  }
  r.backend->Present(r.last);
}

// Its one static instance registers the draw system and the reset handler during static
// initialization. A reset ends recording and forgets the lists and views, but keeps the layers,
// layout passes and backend.
struct DrawSystemInit {
  DrawSystemInit() {
    Engine::AddSystem(EnginePhase::Draw, DrawFrame);
    Engine::AddResetHandler([] {
      auto& r = RS();
      r.recording = false;
      r.last.clear();
      r.prev.clear();
      r.views.clear();
      r.prevViews.clear();
    });
  }
} g_drawSystemInit;
}  // namespace

int SortingLayers::IndexOf(const std::string& name) {
  auto& l = RS().layers;
  for (size_t i = 0; i < l.size(); ++i)
    if (SameNoCase(l[i], name)) return static_cast<int>(i);
  // Index 0 is whichever layer stands first after Set.
  return 0;
}
void SortingLayers::Set(std::vector<std::string> names) {
  RS().layers = std::move(names);
  ++RS().layersVersion;
}
const std::vector<std::string>& SortingLayers::Names() { return RS().layers; }
uint32_t SortingLayers::version() { return RS().layersVersion; }

void DrawList::Submit(DrawCommand cmd) {
  // The command goes to the end of the current list unsorted; Sort puts it in place, and the next
  // DrawFrame replaces the list.
  cmd.sequence = RS().seq++;
  RS().last.push_back(std::move(cmd));
}
const std::vector<DrawCommand>& DrawList::Commands() { return RS().last; }
std::vector<const DrawCommand*> DrawList::CommandsOf(const std::string& objectPath) {
  // The pointers lead into the current list and are valid only until it is changed, by a new
  // frame, Submit, Sort or Clear.
  std::vector<const DrawCommand*> out;
  for (auto& c : RS().last)
    if (c.ownerPath() == objectPath) out.push_back(&c);
  return out;
}
void DrawList::Clear() { RS().last.clear(); }
void DrawList::Sort() {
  auto& r = RS();
  // SortInto needs a separate source, so the list is moved into frame first.
  r.frame.swap(r.last);
  SortInto(r.frame, r.last);
}
void DrawList::SetRecording(bool on) { RS().recording = on; }
bool DrawList::recording() { return RS().recording; }
void DrawList::AddLayoutPass(void (*pass)()) {
  auto& l = RS().layoutPasses;
  // Adding the same pass again does nothing; passes run in the order they were first added.
  if (std::find(l.begin(), l.end(), pass) == l.end()) l.push_back(pass);
}
uint64_t DrawList::builtFrames() { return RS().built; }
uint64_t DrawList::unchangedFrames() { return RS().unchanged; }

void Renderer::Deserialize(const Json& j) {
  sortingLayerName = j.value("sortingLayer", sortingLayerName);
  sortingOrder = j.value("sortingOrder", sortingOrder);
  if (auto it = j.find("maskInteraction"); it != j.end() && it->is_string()) {
    const std::string m = it->get<std::string>();
    if (m == "VisibleInsideMask") maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    else if (m == "None") maskInteraction = SpriteMaskInteraction::None;
    else Log::Warning("maskInteraction \"" + m + "\" is not known; drawn without masks");
  }
  // Unlike the layer and order keys, which keep their current values when absent, a missing
  // "enabled" turns the renderer on.
  SetEnabled(j.value("enabled", true));
}

// The backend is not owned: the caller keeps it alive until another or null is set. With null and
// no recording, frames run only the layout passes.
void SetRenderBackend(RenderBackend* backend) { RS().backend = backend; }
RenderBackend* GetRenderBackend() { return RS().backend; }

}  // namespace engine
