/*
 * Bodies of the helpers that need no template: a number-shaped text test, a layer change down an
 * object tree, rectangle centres and a random draw.
 */
#include "core/Util.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"

namespace game {

// Each step moves i past one optional part, and the text passes if nothing is left: "-1.5" ends at
// 4, its length, while "1.2.3" stops at 3, the second point.
bool Util::IsNumeric(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i < s.size() && s[i] == '.') ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  return i == s.size();
}

void Util::SetLayerRecursively(engine::GameObject* gameObject, const std::string& layer) {
  if (gameObject == nullptr) return;
  gameObject->layer = layer;
  for (engine::Transform* child : gameObject->transform->children())
    SetLayerRecursively(child->gameObject, layer);
}

// Adds half of two adjoining edges to the first corner: (0,0), (0,2), (4,2) give (2,1). The fourth
// corner is not read.
engine::Vector3 Util::GetCenterByWorldCorners(const std::array<engine::Vector3, 4>& c) {
  return c[0] + (c[1] - c[0]) / 2.0f + (c[2] - c[1]) / 2.0f;
}

engine::Vector3 Util::GetUIItemPosition(const engine::RectTransform* item) {
  if (item == nullptr) return engine::Vector3::zero();
  return GetCenterByWorldCorners(item->GetWorldCorners());
}

int Util::GetRandomInt(int min, int max) { return engine::Random::Range(min, max); }

void Util::WarnTooFewDifferent(std::size_t different, int count) {
  engine::Log::Warning("CreateRandomList: only " + std::to_string(different) +
                       " different items for a draw of " + std::to_string(count));
}

}  // namespace game
