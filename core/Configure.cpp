/*
 * Looks up a skin or a booster price, with a fallback for unlisted values.
 */
#include "core/Configure.h"

namespace game {

const char* Configure::GetSpineSymbolSkinName(ItemType type) {
  return dictSpineSymbolSkinName.GetValueOrDefault(type, "default");
}

int Price::GetMagicPrice(BoosterType type) {
  return type == BoosterType::SingleDestroy ? MagicHammer : 500;
}

}  // namespace game
