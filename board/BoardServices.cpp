#include "board/BoardServices.h"

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"

namespace game {
namespace {

std::vector<std::string>& Requests() {
  static std::vector<std::string> r;
  return r;
}

std::string LastPart(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

void PlayBoardSound(const std::string& path) {
  Requests().push_back("sound " + path);
  engine::Log::Info("PlaySound: " + path);
}

void PlayBGMGame() { Requests().push_back("bgm Sound/music_gaming"); }

void ShowBanner() { Requests().push_back("host ShowBanner"); }

void ReportUse(const std::string& prop) { Requests().push_back("host Use " + prop); }

engine::GameObject* SpawnBoardEffect(const std::string& path, engine::Vector3, engine::Transform*, float) {
  Requests().push_back("particle " + path);
  engine::Log::Info("SpawnParticle: " + path);
  return nullptr;
}

engine::GameObject* CreateBoardSprite(const std::string& path, engine::Transform* parent, int order) {
  engine::GameObject* go = engine::GameObject::Create(LastPart(path), parent);
  go->transform->SetLocalPosition({0, 0, 0});
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sortingOrder = order;
  if (engine::Resources::Exists(typeid(engine::Sprite), path)) r->sprite = engine::Resources::Load<engine::Sprite>(path);
  return go;
}

const std::vector<std::string>& BoardServiceRequests() { return Requests(); }
void ClearBoardServiceRequests() { Requests().clear(); }

}  // namespace game
