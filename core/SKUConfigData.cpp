/*
 * Turns the store table's text into product rows. The header line decides which field each cell
 * fills, so columns may stand in any order and unknown ones are ignored. Each later line passes a
 * chain of checks; the first that fails adds one message to skipped, and only a line that passes
 * them all reaches rows.
 */
#include "core/SKUConfigData.h"

#include <charconv>
#include <cmath>
#include <set>

#include "core/StringExtension.h"

namespace game {
namespace {
bool ReadInt(std::string_view cell, int& out) {
  if (cell.empty()) return false;
  const char* b = cell.data();
  const char* e = b + cell.size();
  // from_chars takes a minus sign but no plus, so the plus is stepped over: "+5" reads as 5. "5x"
  // fails because reading stops before the end, and a number too large for int fails through ec.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

bool ReadFloat(std::string_view cell, float& out) {
  if (cell.empty()) return false;
  const char* b = cell.data();
  const char* e = b + cell.size();
  // The fixed format stops at the "e" of "1e3", so that cell is refused. from_chars also accepts
  // "inf" and "nan", which isfinite turns away.
  auto r = std::from_chars(b, e, out, std::chars_format::fixed);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

}  // namespace

SKUTableParse ParseSKUTable(std::string_view raw) {
  SKUTableParse result;
  std::string text;
  text.reserve(raw.size());
  for (char c : StringExtension::Trim(raw))
    if (c != '\r') text += c;
  if (text.empty()) return result;
  auto lines = StringExtension::Split(text, '\n');
  auto header = StringExtension::Split(lines[0], ',');
  result.ok = true;
  std::set<std::string, std::less<>> ids;
  for (size_t n = 1; n < lines.size(); ++n) {
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    auto skip = [&](const std::string& why) { result.skipped.push_back(where + why); };
    if (lines[n].empty()) {
      skip("empty");
      continue;
    }
    auto cells = StringExtension::Split(lines[n], ',');
    // This keeps header[i] in range below. Fewer cells than the header are fine: the fields left
    // over keep their defaults.
    if (cells.size() > header.size()) {
      skip("more cells than the header");
      continue;
    }
    SKUConfigData row;
    std::string bad;
    for (size_t i = 0; i < cells.size() && bad.empty(); ++i) {
      const std::string_view col = header[i];
      const std::string_view cell = cells[i];
      // An empty cell means 0 for these columns, while an empty USD or CoinAmount cell makes the
      // whole line bad.
      auto count = [&](int& field) {
        if (cell.empty()) field = 0;
        else if (!ReadInt(cell, field)) bad = std::string(col) + " \"" + std::string(cell) + "\" is not a whole number";
      };
      if (col == "SKUID") row.id = cell;
      else if (col == "Name") row.name = cell;
      else if (col == "USD") {
        if (!ReadFloat(cell, row.usd)) bad = "USD \"" + std::string(cell) + "\" is not a price";
      } else if (col == "IsPack") row.isPack = !(cell.empty() || cell == "0");
      else if (col == "CoinAmount") {
        if (!ReadInt(cell, row.coinAmount)) bad = "CoinAmount \"" + std::string(cell) + "\" is not a whole number";
      } else if (col == "InfiniteLifeTime") count(row.infiniteLifeTime);
      else if (col == "Hammer") count(row.hammerAmount);
      else if (col == "BeforeRainbow") count(row.beforeRainbow);
      else if (col == "Same") count(row.same);
      else if (col == "BeforeBomb") count(row.bomb);
    }
    if (!bad.empty()) {
      skip(bad);
      continue;
    }
    if (row.id.empty()) {
      skip("no product id");
      continue;
    }
    // Ids are recorded only after the other checks, so a line skipped for a bad number does not
    // block a later good line with the same id.
    if (!ids.insert(row.id).second) {
      skip("product id \"" + row.id + "\" repeats an earlier line");
      continue;
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace game
