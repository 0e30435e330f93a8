// Sprite assets: the size comes from the PNG header alone, so the headless build never decodes
// a picture; the SDL backend loads the texture itself from textureFile.
#include <cmath>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Render.h"

namespace engine {
namespace {
constexpr std::string_view kPngExt = ".png";
constexpr std::string_view kSidecarExt = ".sprite.json";

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

uint32_t BigEndian32(std::string_view b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

bool ReadNumbers(const Json& j, const char* key, size_t count, float* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!(*it)[i].is_number()) return false;
    out[i] = (*it)[i].get<float>();
    if (!std::isfinite(out[i])) return false;
  }
  return true;
}
}  // namespace

bool Sprite::ReadPngSize(std::string_view b, int& width, int& height) {
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24) return false;
  for (size_t i = 0; i < 8; ++i)
    if (uint8_t(b[i]) != kSig[i]) return false;
  if (b.substr(12, 4) != "IHDR") return false;
  uint32_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = int(w);
  height = int(h);
  return true;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& file) {
  std::string base;
  if (EndsWith(file, kSidecarExt)) base = file.substr(0, file.size() - kSidecarExt.size());
  else if (EndsWith(file, kPngExt)) base = file.substr(0, file.size() - kPngExt.size());
  else return nullptr;

  Json side = Json::object();
  const std::string sideFile = base + std::string(kSidecarExt);
  if (FileSystem::Exists(sideFile)) {
    auto text = FileSystem::ReadFile(sideFile);
    Json j = text ? Json::parse(*text, nullptr, false) : Json();
    if (j.is_object()) side = std::move(j);
    else Log::Error("Sprite settings are not a JSON object, using the whole texture: " + sideFile);
  }

  std::string texture = base + std::string(kPngExt);
  if (auto it = side.find("texture"); it != side.end()) {
    std::string t = it->is_string() ? it->get<std::string>() : std::string();
    if (!Resources::IsSafePath(t)) {
      Log::Error("Sprite texture path refused: \"" + t + "\" in " + sideFile);
      return nullptr;
    }
    texture = Application::assetPath() + "/" + t + std::string(kPngExt);
  }
  if (!FileSystem::Exists(texture)) return nullptr;  // the caller logs the missing resource
  auto bytes = FileSystem::ReadFile(texture);
  int w = 0, h = 0;
  if (!bytes || !ReadPngSize(*bytes, w, h)) {
    Log::Error("Not a PNG picture: " + texture);
    return nullptr;
  }

  auto s = std::make_shared<Sprite>();
  s->textureFile = texture;
  s->textureWidth = w;
  s->textureHeight = h;
  s->rect = {0, 0, float(w), float(h)};
  if (side.contains("rect")) {
    float r[4];
    if (ReadNumbers(side, "rect", 4, r) && r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= float(w) &&
        r[1] + r[3] <= float(h))
      s->rect = {r[0], r[1], r[2], r[3]};
    else
      Log::Error("Sprite rect is not inside its texture, using the whole texture: " + sideFile);
  }
  if (side.contains("pivot")) {
    float p[2];
    if (ReadNumbers(side, "pivot", 2, p)) s->pivot = {p[0], p[1]};
    else Log::Error("Sprite pivot is not two numbers, using the centre: " + sideFile);
  }
  if (auto it = side.find("pixelsPerUnit"); it != side.end()) {
    float ppu = it->is_number() ? it->get<float>() : 0;
    if (std::isfinite(ppu) && ppu > 0) s->pixelsPerUnit = ppu;
    else Log::Error("Sprite pixelsPerUnit must be above zero, using 100: " + sideFile);
  }
  return s;
}

}  // namespace engine
