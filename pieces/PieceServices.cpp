#include "pieces/PieceServices.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"

namespace game {
namespace {

std::vector<std::string>& Requests() {
  static std::vector<std::string> r;
  return r;
}

std::function<engine::Vector3()>& PointerSource() {
  static std::function<engine::Vector3()> f;
  return f;
}

void SetLayerRecursively(engine::Transform* t, const std::string& layer) {
  t->gameObject->layer = layer;
  for (engine::Transform* c : t->children()) SetLayerRecursively(c, layer);
}

}  // namespace

void PlaySound(const std::string& path) { Requests().push_back("sound " + path); }
void PlaySoundNoSwap() { PlaySound("Sound/sound_no_swap"); }

void SpawnParticle(const std::string& path, engine::Vector3, float) { Requests().push_back("particle " + path); }

void SpawnOneOffEffect(const std::string& path, engine::Vector3 position) {
  Requests().push_back("effect " + path);
  // Effect templates are art of a later drop; without one there is nothing to show.
  if (!engine::Resources::Exists(typeid(engine::Template), path)) return;
  auto t = engine::Resources::Load<engine::Template>(path);
  engine::GameObject* go = engine::Instantiate(t, position);
  SetLayerRecursively(go->transform, "FX");
  engine::Destroy(go, 3);
}

const std::vector<std::string>& ServiceRequests() { return Requests(); }
void ClearServiceRequests() { Requests().clear(); }
bool ServiceRequested(const std::string& line) {
  auto& r = Requests();
  return std::find(r.begin(), r.end(), line) != r.end();
}

engine::GameObject* GetSpineSymbol(const std::string& templatePath, const std::string& skin,
                                   const std::string& animation) {
  auto t = engine::Resources::Load<engine::Template>(templatePath);
  if (!t) return nullptr;
  engine::GameObject* go = engine::Instantiate(t);
  if (auto* sa = go->GetComponent<engine::SkeletonAnimation>()) {
    sa->SetSkin(skin);
    if (!animation.empty()) sa->SetAnimation(0, animation, true);
  }
  return go;
}

void RecircleSpineSymbol(engine::GameObject* symbol) {
  if (!symbol || symbol->destroyPending()) return;
  // No pool yet: the symbol goes with the frame.
  symbol->transform->SetParent(nullptr);
  symbol->SetActive(false);
  engine::Destroy(symbol);
}

engine::Vector3 GetMousePosition() {
  if (PointerSource()) return PointerSource()();
  engine::Camera* cam = engine::Camera::main();
  engine::Vector3 screen = engine::Input::mousePosition();
  if (!cam) return screen;
  engine::Vector3 w = cam->ScreenToWorldPoint(screen);
  w.z = 0;
  return w;
}

void SetPointerWorldSource(std::function<engine::Vector3()> source) { PointerSource() = std::move(source); }

}  // namespace game
