#pragma once
// One product of the store table, and the reader of the table's text.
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

}  // namespace game
