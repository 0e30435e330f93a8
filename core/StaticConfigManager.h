#pragma once
// The store table "Config/SKUTable": what each in-app product costs and grants, read once on
// first use. A comma-separated text with a header row; columns may stand in any order and
// columns of other names are ignored.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SKUConfigData {
  std::string id;            // "SKUID"
  std::string name;          // "Name"
  float usd = 0;             // "USD"
  bool isPack = false;       // "IsPack": anything but "0" or empty is a pack
  int coinAmount = 0;        // "CoinAmount"
  int hammerAmount = 0;      // "Hammer"
  int same = 0;              // "Same"
  int bomb = 0;              // "BeforeBomb": the in-level bomb booster, whatever the name says
  int beforeRainbow = 0;     // "BeforeRainbow"
  int infiniteLifeTime = 0;  // "InfiniteLifeTime": hours; negative: no life limit for good
  bool operator==(const SKUConfigData&) const = default;
};

struct SKUTableParse {
  bool ok = false;                     // false: no header (an empty text)
  std::vector<SKUConfigData> rows;     // in table order
  std::vector<std::string> skipped;    // one line per skipped table line: "line N: why"
};

// Reads the table's text. A malformed line (a repeated or empty id, more cells than the
// header, a number that does not read) is skipped and reported; the rest stays usable.
// Numbers use "." whatever the locale; CR before a line end is not part of a cell.
SKUTableParse ParseSKUTable(std::string_view text);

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
