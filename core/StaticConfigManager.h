#pragma once
// The store table "Config/SKUTable": what each in-app product costs and grants, read once on
// first use. A comma-separated text with a header row; columns may stand in any order and
// columns of other names are ignored.
#include <map>
#include <string>

#include "core/SKUConfigData.h"

namespace game {

class StaticConfigManager {
 public:
  // The table; the first use reads the resource, and while the read fails (the resource is
  // missing or empty) every use tries again.
  static StaticConfigManager& Instance();
  // Forgets the table so that the next use reads it again (tests).
  static void Reset();

  std::map<std::string, SKUConfigData> SKUDatas;

  // The product's row, or null for an id the table does not know.
  const SKUConfigData* GetSKUConfigData(const std::string& key) const;
  // Reads the resource again into SKUDatas; false when it could not be read.
  bool Init();
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

}  // namespace game
