// The save-file reader on any bytes: as the file's text, and as the deciphered JSON (random
// bytes almost never decipher, so the JSON reader gets its own run). A record that reads
// must write and read back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/IOHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using game::IOHelper;
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  (void)IOHelper::ReadText(in, IOHelper::kDefaultKey);

  auto record = IOHelper::DeserializeObject(in);
  auto file = IOHelper::RijndaelEncrypt(in, IOHelper::kDefaultKey);
  if (!file) std::abort();
  auto read = IOHelper::ReadText(*file, IOHelper::kDefaultKey);
  if (read.data.has_value() != record.has_value()) std::abort();
  if (record) {
    if (!(*read.data == *record)) std::abort();
    auto again = IOHelper::DeserializeObject(IOHelper::SerializeObject(*record));
    if (!again || !(*again == *record)) std::abort();
  }
  return 0;
}
