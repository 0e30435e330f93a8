#include "core/IOHelper.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace game {
namespace {
std::string& CurrentKey() {
  static std::string key(IOHelper::kDefaultKey);
  return key;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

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
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (const size_t rest = bytes.size() - i; rest > 0) {
    uint32_t v = uint32_t(b[i]) << 16;
    if (rest == 2) v |= uint32_t(b[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> IOHelper::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      if (c == '=' && last && k >= 2) {
        s[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // a letter after padding
      s[k] = Sextet(c);
      if (s[k] < 0) return std::nullopt;
    }
    const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) | uint32_t(s[3]);
    out += static_cast<char>(v >> 16);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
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
  if (!engine::FileSystem::Exists(fileName)) return {};
  auto text = engine::FileSystem::ReadFile(fileName);
  if (!text) {
    SaveReadResult r;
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
