#include "pieces/PieceServices.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "level/Effects.h"

namespace game {
namespace {

std::function<engine::Vector3()>& PointerSource() {
  static std::function<engine::Vector3()> f;
  return f;
}

}  // namespace

// The cells' service stand-ins already log and hand on each request; the pieces go the same way
// so that one place takes the real services later.
void PlaySound(const std::string& path) { PlayCellSound(path); }
void PlaySoundNoSwap() { PlaySound("Sound/sound_no_swap"); }

void SpawnParticle(const std::string& path, engine::Vector3 position, float destroyAfter) {
  SpawnCellEffect(path, position, nullptr, destroyAfter);
}

void SpawnOneOffEffect(const std::string& path, engine::Vector3 position) { CreateOneOffEffect(path, position, 3); }

engine::GameObject* GetSpineSymbol(const std::string& templatePath, const std::string& skin,
                                   const std::string& animation) {
  auto t = LoadCellTemplate(templatePath);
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
  // No pool yet: the symbol goes with the frame, hidden from now on.
  symbol->SetActive(false);
  engine::Destroy(symbol);
}

engine::Vector3 GetMousePosition() {
  if (PointerSource()) return PointerSource()();
  engine::Vector3 screen = engine::Input::mousePosition();
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return screen;
  engine::Vector3 w = cam->ScreenToWorldPoint(screen);
  w.z = 0;
  return w;
}

void SetPointerWorldSource(std::function<engine::Vector3()> source) { PointerSource() = std::move(source); }

}  // namespace game
