#include "engine/Render.h"

#include <algorithm>
#include <cctype>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {
namespace {
struct RenderState {
  std::vector<std::string> layers{"Default", "UI"};
  std::vector<DrawCommand> frame;
  std::vector<DrawCommand> last;
  RenderBackend* backend = nullptr;
  uint64_t seq = 0;
};
RenderState& RS() {
  static RenderState r;
  return r;
}
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// The draw phase: every camera in depth order asks the renderers on the layers it draws.
void DrawFrame() {
  auto& r = RS();
  r.frame.clear();
  auto cams = Camera::allCameras();
  auto renderers = GameObject::FindObjectsOfType<Renderer>();
  std::vector<DrawCommand> out;
  for (Camera* cam : cams) {
    for (Renderer* rd : renderers) {
      if (!rd->enabled() || !cam->Draws(rd->gameObject->layer)) continue;
      if (const Camera* only = rd->drawingCamera(); only && only != cam) continue;
      out.clear();
      rd->Submit(out);
      for (auto& c : out) {
        c.cameraDepth = cam->depth;
        c.owner = rd->gameObject;
        if (!c.ownerRef) c.ownerRef = rd->gameObject;
        c.sequence = r.seq++;
        r.frame.push_back(std::move(c));
      }
    }
  }
  std::swap(r.last, r.frame);
  DrawList::Sort();
  if (r.backend) r.backend->Present(r.last);
}

struct DrawSystemInit {
  DrawSystemInit() { Engine::AddSystem(EnginePhase::Draw, DrawFrame); }
} g_drawSystemInit;
}  // namespace

int SortingLayers::IndexOf(const std::string& name) {
  auto& l = RS().layers;
  for (size_t i = 0; i < l.size(); ++i)
    if (SameNoCase(l[i], name)) return static_cast<int>(i);
  return 0;
}
void SortingLayers::Set(std::vector<std::string> names) { RS().layers = std::move(names); }
const std::vector<std::string>& SortingLayers::Names() { return RS().layers; }

void DrawList::Submit(DrawCommand cmd) {
  cmd.sequence = RS().seq++;
  RS().last.push_back(std::move(cmd));
}
const std::vector<DrawCommand>& DrawList::Commands() { return RS().last; }
std::vector<const DrawCommand*> DrawList::CommandsOf(const std::string& objectPath) {
  std::vector<const DrawCommand*> out;
  for (auto& c : RS().last)
    if (c.ownerPath() == objectPath) out.push_back(&c);
  return out;
}
void DrawList::Clear() { RS().last.clear(); }
void DrawList::Sort() {
  std::stable_sort(RS().last.begin(), RS().last.end(), [](const DrawCommand& a, const DrawCommand& b) {
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
    return a.sequence < b.sequence;
  });
}

void Renderer::Deserialize(const Json& j) {
  sortingLayerName = j.value("sortingLayer", sortingLayerName);
  sortingOrder = j.value("sortingOrder", sortingOrder);
  SetEnabled(j.value("enabled", true));
}

void SetRenderBackend(RenderBackend* backend) { RS().backend = backend; }
RenderBackend* GetRenderBackend() { return RS().backend; }

}  // namespace engine
