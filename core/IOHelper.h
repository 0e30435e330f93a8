#pragma once
// The save file: the record's JSON, enciphered with AES-256 (ECB, PKCS7 padding, no IV) under
// a 32-character key and written as one line of Base64 text. Writes replace the file
// atomically, so a crash leaves either the old or the new record.
#include <optional>
#include <string>
#include <string_view>

#include "core/GameData.h"

namespace game {

enum class SaveReadStatus {
  Ok,
  Missing,      // no file
  Unreadable,   // there is something by that name, but it cannot be read: not damaged
  NotBase64,
  NotDeciphered,  // wrong key, cut short or damaged
  NotParsed,      // the text is not JSON
  NotARecord,     // JSON, but not a record (wrong types, not an object)
};
const char* SaveReadStatusText(SaveReadStatus s);

struct SaveReadResult {
  SaveReadStatus status = SaveReadStatus::Missing;
  std::optional<GameData> data;
  std::string detail;  // which field or step failed, or why the file could not be read
};

class IOHelper {
 public:
  // The built-in key. A build for players may set another through the record manager's
  // `saveKey` setting; files written under one key cannot be read under another.
  static constexpr std::string_view kDefaultKey = "Briarloop-Match3-SaveKey-2026!#@";
  static_assert(kDefaultKey.size() == 32);

  static bool IsValidKey(std::string_view key);  // exactly 32 ASCII characters
  // The key that SetData and GetData use. A key of another length is refused with a log
  // line and the previous key stays.
  static bool SetKey(std::string_view key);
  static const std::string& Key();

  // Serialise, encipher, encode and write atomically. False (and a log line) when the
  // record could not be written; the old file is then as it was.
  static bool SetData(const std::string& fileName, const GameData& data);
  static SaveReadResult GetData(const std::string& fileName);
  // The same read on the file's text (the runner and the fuzz target use it).
  static SaveReadResult ReadText(std::string_view fileText, std::string_view key);
  // The file's text for a record.
  static std::optional<std::string> WriteText(const GameData& data, std::string_view key);

  static std::string SerializeObject(const GameData& data);
  static std::optional<GameData> DeserializeObject(std::string_view text, std::string* error = nullptr);

  // UTF-8 bytes enciphered under the key's UTF-8 bytes, as Base64; none when the key is not
  // 32 bytes. Decrypt is the reverse and gives none for text that does not decode or decipher.
  static std::optional<std::string> RijndaelEncrypt(std::string_view pString, std::string_view pKey);
  static std::optional<std::string> RijndaelDecrypt(std::string_view pString, std::string_view pKey);

  // Standard alphabet, "=" padding, written without line breaks. Decoding skips white space
  // and a leading byte-order mark anywhere a text tool may have put them; any other stray
  // character, a short final group or text after the padding gives none.
  static std::string Base64Encode(std::string_view bytes);
  static std::optional<std::string> Base64Decode(std::string_view text);

  static bool CreateDirectory(const std::string& path);
  static bool IsFileExists(const std::string& fileName);
  static bool IsDirectoryExists(const std::string& fileName);
  static bool CreateFile(const std::string& fileName, std::string_view content);
};

}  // namespace game
