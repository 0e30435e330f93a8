/*
 * Holds the one store table, made on demand: Instance() creates the object and runs Init until a
 * read succeeds, and lookups return pointers into its map. Reset destroys the object, so
 * references and row pointers taken earlier end with it.
 */
#include "core/StaticConfigManager.h"

#include <memory>

#include "core/Configure.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {
namespace {
std::unique_ptr<StaticConfigManager>& Slot() {
  static std::unique_ptr<StaticConfigManager> s;
  return s;
}
}  // namespace

StaticConfigManager& StaticConfigManager::Instance() {
  auto& s = Slot();
  if (!s) s = std::make_unique<StaticConfigManager>();
  if (!s->loaded_) s->Init();
  return *s;
}

void StaticConfigManager::Reset() { Slot().reset(); }

const SKUConfigData* StaticConfigManager::GetSKUConfigData(const std::string& key) const {
  auto it = SKUDatas.find(key);
  return it == SKUDatas.end() ? nullptr : &it->second;
}

bool StaticConfigManager::Init() {
  const char* path = Configure::StaticConfigPath::SKU;
  auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) {
    engine::Log::Error(std::string("store table ") + path + " is missing; no product can be granted");
    loaded_ = false;
    return false;
  }
  SKUTableParse parse = ParseSKUTable(asset->text);
  if (!parse.ok) {
    engine::Log::Error(std::string("store table ") + path + " is empty; no product can be granted");
    loaded_ = false;
    return false;
  }
  for (const auto& why : parse.skipped) engine::Log::Error(std::string("store table ") + path + " " + why + "; line skipped");
  // A repeated id overwrites the earlier row, so the last one wins. The map is not cleared first:
  // a second Init keeps products the new text no longer lists.
  for (auto& row : parse.rows) SKUDatas[row.id] = std::move(row);
  loaded_ = true;
  engine::Log::Info("SKUTable loaded: " + std::to_string(SKUDatas.size()) + " products");
  return true;
}

}  // namespace game
