#pragma once
// What must hold for any bytes read as a level, as the game reads one: LevelLoader::LoadLevel
// with the bytes in place of the level's file (a NUL byte, when there is one, starts the
// hidden layer's file). A load either succeeds, with no error line and every per-cell list
// the size of the grid, or fails with exactly one error line. The fuzzer aborts on a broken
// rule; the tests replay what it found (tests/level/fuzz/).
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"

namespace fuzzcheck {

// The first rule broken, or empty.
inline std::string CheckLevelFile(std::string_view bytes) {
  constexpr int kLevel = 901;  // no shipped file has this number
  const size_t nul = bytes.find('\0');
  engine::Resources::ClearOverrides();
  engine::Resources::OverrideText(game::ConfigReader::LevelPath(kLevel), std::string(bytes.substr(0, nul)));
  engine::Resources::OverrideText(game::ConfigReader::HidePath(kLevel),
                                  nul == std::string_view::npos ? std::string() : std::string(bytes.substr(nul + 1)));
  engine::Random::InitState(1);
  engine::Log::Take();
  game::LevelLoader loader;
  const bool ok = loader.LoadLevel(kLevel);
  int errors = 0;
  for (const auto& line : engine::Log::Take()) errors += line.level == engine::LogLevel::Error;
  engine::Resources::ClearOverrides();
  if (!ok) return errors == 1 ? "" : "a refused level logged " + std::to_string(errors) + " error lines, not one";
  if (errors) return "a level that loaded logged an error";
  const size_t cells = static_cast<size_t>(loader.CellCount());
  auto sized = [&](size_t n) { return n == cells; };
  if (!sized(loader.tileLayerData.size()) || !sized(loader.itemLayerData.size()) ||
      !sized(loader.itemDetailedInfomation.size()) || !sized(loader.hideConfigItemLayerData.size()) ||
      !sized(loader.bRoadData.size()))
    return "a per-cell list is not the size of the grid";
  if ((!loader.lockLayerData.empty() && !sized(loader.lockLayerData.size())) ||
      (!loader.oilLayerData.empty() && !sized(loader.oilLayerData.size())))
    return "a layer is not the size of the grid";
  for (int s : loader.spawnerTileData)
    if (s < 0 || static_cast<size_t>(s) >= cells) return "a spawner lies outside the grid";
  return "";
}

}  // namespace fuzzcheck
