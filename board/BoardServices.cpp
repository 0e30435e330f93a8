#include "board/BoardServices.h"

#include "level/Effects.h"


namespace game {
namespace {

std::vector<std::string>& Requests() {
  static std::vector<std::string> r;
  return r;
}

}  // namespace

// Sounds, effects and sprites go through the cells' services, so that the real audio
// manager, effect pool and sprite factory take over in one place.
void PlayBoardSound(const std::string& path) {
  Requests().push_back("sound " + path);
  PlayCellSound(path);
}

void PlayBGMGame() { Requests().push_back("bgm Sound/music_gaming"); }

void ShowBanner() { Requests().push_back("host ShowBanner"); }

void ReportUse(const std::string& prop) { Requests().push_back("host Use " + prop); }

engine::GameObject* SpawnBoardEffect(const std::string& path, engine::Vector3 localPosition, engine::Transform* parent,
                                     float destroyAfter) {
  Requests().push_back("particle " + path);
  return SpawnCellEffect(path, parent ? parent->TransformPoint(localPosition) : localPosition, parent, destroyAfter);
}

engine::GameObject* CreateBoardSprite(const std::string& path, engine::Transform* parent, int order,
                                      const std::string& layer) {
  return CreateCellSprite(path, parent, order, layer);
}

const std::vector<std::string>& BoardServiceRequests() { return Requests(); }
void ClearBoardServiceRequests() { Requests().clear(); }

}  // namespace game
