#include "core/IOHelper.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace game {
namespace {
std::string& CurrentKey() {
  static std::string key(IOHelper::kDefaultKey);
  return key;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
  void operator()(EVP_ENCODE_CTX* c) const { EVP_ENCODE_CTX_free(c); }
};

// libcrypto's calls take int lengths; long texts go through in pieces of this many bytes
// (a multiple of 3, so encoded pieces join without padding between them).
constexpr size_t kPiece = 3 << 20;

// One pass of AES-256-ECB with PKCS7 padding; none on any failure (a bad final block when
// deciphering under the wrong key or from damaged text).
std::optional<std::string> Cipher(std::string_view in, std::string_view key, bool encrypt) {
  if (key.size() != 32) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1) return std::nullopt;
  std::string out(in.size() + 16, '\0');
  int n = 0, total = 0;
  if (!in.empty()) {
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
      return std::nullopt;
    total = n;
  }
  if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &n) != 1) return std::nullopt;
  total += n;
  out.resize(static_cast<size_t>(total));
  return out;
}
}  // namespace

const char* SaveReadStatusText(SaveReadStatus s) {
  switch (s) {
    case SaveReadStatus::Ok: return "ok";
    case SaveReadStatus::Missing: return "missing";
    case SaveReadStatus::Unreadable: return "cannot be read";
    case SaveReadStatus::NotBase64: return "not Base64";
    case SaveReadStatus::NotDeciphered: return "does not decipher";
    case SaveReadStatus::NotParsed: return "not JSON";
    case SaveReadStatus::NotARecord: return "not a record";
  }
  return "?";
}

bool IOHelper::IsValidKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (unsigned char c : key)
    if (c >= 0x80 || c == 0) return false;
  return true;
}

bool IOHelper::SetKey(std::string_view key) {
  if (!IsValidKey(key)) {
    engine::Log::Error("save key refused: it must be exactly 32 ASCII characters, got " + std::to_string(key.size()) +
                       " bytes");
    return false;
  }
  CurrentKey() = std::string(key);
  return true;
}

const std::string& IOHelper::Key() { return CurrentKey(); }

std::string IOHelper::SerializeObject(const GameData& data) {
  // Texts from the Android side (player ids) may hold bytes that are not UTF-8; replacing
  // them beats a write that throws and loses the whole record.
  return GameDataToJson(data).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<GameData> IOHelper::DeserializeObject(std::string_view text, std::string* error) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  return GameDataFromJson(j, error);
}

std::string IOHelper::Base64Encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
  size_t written = 0;
  for (size_t at = 0; at < bytes.size(); at += kPiece) {
    const size_t n = std::min(kPiece, bytes.size() - at);
    written += static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                                   reinterpret_cast<const unsigned char*>(bytes.data()) + at, static_cast<int>(n)));
  }
  out.resize(written);
  return out;
}

std::optional<std::string> IOHelper::Base64Decode(std::string_view text) {
  // What an editor or a copy through a text tool leaves (a byte-order mark, blanks, line
  // breaks of any kind) is no part of the text; the decoder skips white space itself.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::unique_ptr<EVP_ENCODE_CTX, CtxFree> ctx(EVP_ENCODE_CTX_new());
  if (!ctx) return std::nullopt;
  EVP_DecodeInit(ctx.get());
  std::string out(text.size() / 4 * 3 + 80, '\0');
  int n = 0;
  size_t total = 0;
  for (size_t at = 0; at < text.size(); at += kPiece) {
    const size_t len = std::min(kPiece, text.size() - at);
    if (EVP_DecodeUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &n,
                         reinterpret_cast<const unsigned char*>(text.data()) + at, static_cast<int>(len)) < 0)
      return std::nullopt;
    total += static_cast<size_t>(n);
  }
  // A final group short of four characters (a cut-off file) fails here.
  if (EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &n) < 0) return std::nullopt;
  total += static_cast<size_t>(n);
  out.resize(total);
  return out;
}

std::optional<std::string> IOHelper::RijndaelEncrypt(std::string_view pString, std::string_view pKey) {
  auto bytes = Cipher(pString, pKey, true);
  if (!bytes) return std::nullopt;
  return Base64Encode(*bytes);
}

std::optional<std::string> IOHelper::RijndaelDecrypt(std::string_view pString, std::string_view pKey) {
  auto bytes = Base64Decode(pString);
  if (!bytes) return std::nullopt;
  return Cipher(*bytes, pKey, false);
}

std::optional<std::string> IOHelper::WriteText(const GameData& data, std::string_view key) {
  return RijndaelEncrypt(SerializeObject(data), key);
}

bool IOHelper::SetData(const std::string& fileName, const GameData& data) {
  auto text = WriteText(data, Key());
  if (!text) {
    engine::Log::Error("save file not written (no usable key): " + fileName);
    return false;
  }
  return engine::FileSystem::WriteFileAtomic(fileName, *text);
}

SaveReadResult IOHelper::ReadText(std::string_view fileText, std::string_view key) {
  SaveReadResult r;
  auto bytes = Base64Decode(fileText);
  if (!bytes) {
    r.status = SaveReadStatus::NotBase64;
    return r;
  }
  auto plain = Cipher(*bytes, key, false);
  if (!plain) {
    r.status = SaveReadStatus::NotDeciphered;
    return r;
  }
  auto j = nlohmann::json::parse(plain->begin(), plain->end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    r.status = SaveReadStatus::NotParsed;
    return r;
  }
  r.data = GameDataFromJson(j, &r.detail);
  r.status = r.data ? SaveReadStatus::Ok : SaveReadStatus::NotARecord;
  return r;
}

SaveReadResult IOHelper::GetData(const std::string& fileName) {
  SaveReadResult r;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    // Only a file that is not there is missing; a folder we may not look into is not.
    if (errno == ENOENT) return r;
    r.status = SaveReadStatus::Unreadable;
    r.detail = std::strerror(errno);
    return r;
  }
  auto text = engine::FileSystem::ReadFile(fileName, r.detail);
  if (!text) {
    r.status = SaveReadStatus::Unreadable;
    return r;
  }
  return ReadText(*text, Key());
}

bool IOHelper::CreateDirectory(const std::string& path) { return engine::FileSystem::CreateDirectories(path); }
bool IOHelper::IsFileExists(const std::string& fileName) {
  return engine::FileSystem::Exists(fileName) && !engine::FileSystem::IsDirectory(fileName);
}
bool IOHelper::IsDirectoryExists(const std::string& fileName) { return engine::FileSystem::IsDirectory(fileName); }
bool IOHelper::CreateFile(const std::string& fileName, std::string_view content) {
  return engine::FileSystem::WriteFileAtomic(fileName, content);
}

}  // namespace game
