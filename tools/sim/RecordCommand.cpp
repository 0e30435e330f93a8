// match3-sim record: starts the record manager as the game does and prints the record.
// match3-sim save decode|encode FILE: a save file to its JSON on standard output, and back
// from JSON on standard input (support and tests).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "core/GameDataManager.h"
#include "core/IOHelper.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "tools/sim/SimCommand.h"

namespace sim {
namespace {

constexpr const char* kRecordUsage = "record [--data-dir DIR]";

int RunRecord(const Args& args) {
  if (int rc = RefuseUnknown(args, kRecordUsage); rc >= 0) return rc;
  if (!PrepareDataFolder()) return 1;
  engine::Log::Take();
  engine::GameObject* go = engine::GameObject::Create("GameDataManager");
  auto* manager = go->AddComponent<game::GameDataManager>();
  const bool written = manager->FlushPendingWrite() && manager->saveFileInUse();
  // What happened to the player's file (a damaged one moved aside, a write that failed)
  // is for the person at the terminal, whatever the record printed below says.
  if (!engine::Log::Enabled())
    for (auto& line : engine::Log::Take())
      if (line.level != engine::LogLevel::Info)
        std::fprintf(stderr, "%s%s\n", line.level == engine::LogLevel::Warning ? "warning: " : "error: ", line.text.c_str());
  std::printf("%s\n", game::IOHelper::SerializeObject(manager->gameData).c_str());
  if (!written) std::fprintf(stderr, "match3-sim: the record was not written to %s\n", manager->SaveFileFullPath().c_str());
  engine::DestroyImmediate(go);
  return written ? 0 : 1;
}

constexpr const char* kSaveUsage = "save decode|encode FILE [--key KEY]";

int RunSave(const Args& in) {
  Args args = in;
  std::string key(game::IOHelper::kDefaultKey);
  TakeOption(args, "--key", key);
  if (args.size() != 2 || (args[0] != "decode" && args[0] != "encode"))
    return UsageError("save takes decode or encode and a file", kSaveUsage);
  if (!game::IOHelper::IsValidKey(key)) return UsageError("--key takes exactly 32 ASCII characters", kSaveUsage);
  const std::string& file = args[1];
  if (args[0] == "decode") {
    auto text = ReadInput(file, "a save file");
    if (!text) return 1;
    game::SaveReadResult r = game::IOHelper::ReadText(*text, key);
    if (!r.data) {
      std::fprintf(stderr, "match3-sim: %s: %s%s%s\n", file.c_str(), game::SaveReadStatusText(r.status),
                   r.detail.empty() ? "" : ": ", r.detail.c_str());
      return 1;
    }
    std::printf("%s\n", game::IOHelper::SerializeObject(*r.data).c_str());
    return 0;
  }
  const std::string json((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string error;
  auto data = game::IOHelper::DeserializeObject(json, &error);
  if (!data) {
    std::fprintf(stderr, "match3-sim: standard input is not a record: %s\n", error.c_str());
    return 1;
  }
  auto text = game::IOHelper::WriteText(*data, key);
  if (!text || !engine::FileSystem::WriteFileAtomic(file, *text)) {
    std::fprintf(stderr, "match3-sim: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

Registrar recordReg{{"record", std::string(kRecordUsage) + "   start the record manager and print the record as JSON", &RunRecord}};
Registrar saveReg{{"save", std::string(kSaveUsage) + "   a save file to JSON (stdout) or from JSON (stdin)", &RunSave}};

}  // namespace
}  // namespace sim
