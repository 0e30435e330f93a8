#include "core/Configure.h"

namespace game {

const char* Configure::GetSpineSymbolSkinName(ItemType type) {
  const char* const* skin = dictSpineSymbolSkinName.Find(type);
  return skin ? *skin : "default";
}

int Price::GetMagicPrice(BoosterType type) {
  return type == BoosterType::SingleDestroy ? MagicHammer : 500;
}

}  // namespace game
