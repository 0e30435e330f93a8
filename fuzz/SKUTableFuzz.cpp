// The store-table reader on any text: it never fails hard, and what it keeps has unique,
// non-empty ids.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/SKUConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  game::SKUTableParse p = game::ParseSKUTable(in);
  std::set<std::string> ids;
  for (const auto& row : p.rows)
    if (row.id.empty() || !ids.insert(row.id).second) std::abort();
  if (!p.ok && !p.rows.empty()) std::abort();
  return 0;
}
