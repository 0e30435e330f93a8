// match3-design: writes the shipped level files from the written plan beside this source.
//   match3-design write   writes every level of the plan into assets/Levels/Screens
//   match3-design check   says whether the files there are what the plan makes, byte for byte
//   match3-design tune    moves the tuning table one step towards the bands, by the bot's
//                         report (tools/design/report.txt, or --report FILE)
//   match3-design show N  prints level N as the plan makes it
// Common options: --plan FILE, --tuning FILE, --out DIR (the level folder).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/ConfigReader.h"
#include "level/LevelLoader.h"
#include "tools/design/LevelDesign.h"

namespace fs = std::filesystem;

namespace {

// The default paths are fixed at build time from the source folder, so the tool finds its files
// from whatever directory it is started in. Only `show` reads `level`.
struct Options {
  std::string plan = MATCH3_SOURCE_DIR "/tools/design/plan.txt";
  std::string tuning = MATCH3_SOURCE_DIR "/tools/design/tuning.txt";
  std::string out = MATCH3_SOURCE_DIR "/assets/Levels/Screens";
  std::string report = MATCH3_SOURCE_DIR "/tools/design/report.txt";
  std::string command;
  int level = 0;
};

// Returns 2, so a caller can tell a wrong command line from a failed run or a difference, which
// give 1.
int Usage(const char* why) {
  std::fprintf(stderr, "match3-design: %s\n", why);
  std::fprintf(stderr,
               "usage: match3-design write|check|show N|tune [--report FILE] [--plan FILE] [--tuning FILE] [--out DIR]\n");
  return 2;
}

// With `mayBeMissing` a file that cannot be read counts as empty text and prints nothing. Run asks
// for that with the tuning table only, since levels can be built before any table exists.
bool Read(const std::string& path, std::string& text, bool mayBeMissing = false) {
  auto t = engine::FileSystem::ReadFile(path);
  if (!t) {
    if (mayBeMissing) {
      text.clear();
      return true;
    }
    std::fprintf(stderr, "match3-design: cannot read %s\n", path.c_str());
    return false;
  }
  text = *t;
  return true;
}

// Pads to three digits: 7 gives level_001_007, while 1000 is kept whole as level_001_1000. Both
// `write` and `check` name files through here, so they look at the same ones.
std::string FileName(int level) {
  std::string n = std::to_string(level);
  while (n.size() < 3) n = "0" + n;
  return "level_001_" + n;
}

// The level as the game reads it: a file the loader refuses is not a level.
bool Loads(int number, const design::LevelFiles& files, std::string& why) {
  engine::Resources::OverrideText(game::ConfigReader::LevelPath(number), files.level);
  engine::Resources::OverrideText(game::ConfigReader::HidePath(number), files.hide.value_or(""));
  // Empties the log first, so that the second Take holds this load's messages and not those of an
  // earlier level. If several errors come, `why` keeps the last.
  engine::Log::Take();
  game::LevelLoader loader;
  const bool ok = loader.LoadLevel(number);
  for (auto& line : engine::Log::Take())
    if (line.level == engine::LogLevel::Error) why = line.text;
  engine::Resources::ClearOverrides();
  return ok;
}

// Goes on after a bad level, so one run reports them all. The entry is pushed even for a level
// that failed, which keeps level N at index N - 1.
bool BuildAll(const Options& o, const design::Plan& plan, const design::Tuning& tuning,
              std::vector<design::LevelFiles>& out) {
  bool ok = true;
  for (const design::LevelPlan& l : plan.levels) {
    design::LevelFiles files;
    std::string error;
    auto it = tuning.extra.find(l.number);
    // A level without an entry in the tuning table is built with 0 extra.
    if (!design::BuildLevel(plan, l, it == tuning.extra.end() ? 0 : it->second, files, error)) {
      std::fprintf(stderr, "match3-design: %s\n", error.c_str());
      ok = false;
    } else if (std::string why; !Loads(l.number, files, why)) {
      std::fprintf(stderr, "match3-design: level %d does not load: %s\n", l.number, why.c_str());
      ok = false;
    }
    out.push_back(std::move(files));
  }
  (void)o;
  return ok;
}

int Run(const Options& o) {
  std::string planText, tuningText, error;
  if (!Read(o.plan, planText) || !Read(o.tuning, tuningText, true)) return 1;
  design::Plan plan;
  design::Tuning tuning;
  if (!design::ParsePlan(planText, plan, error) || !design::ParseTuning(tuningText, tuning, error)) {
    std::fprintf(stderr, "match3-design: %s\n", error.c_str());
    return 1;
  }

  // Tuning is done before any level is built, so it needs only a plan that parses. The table is
  // read and written back to the same path: a second run on the same report moves on from the
  // table the first one left.
  if (o.command == "tune") {
    std::string reportText;
    std::map<int, design::ReportLine> report;
    if (!Read(o.report, reportText)) return 1;
    if (!design::ParseReport(reportText, report, error)) {
      std::fprintf(stderr, "match3-design: %s\n", error.c_str());
      return 1;
    }
    std::vector<std::string> changes;
    design::Tuning after = design::Tune(plan, tuning, report, changes);
    for (auto& c : changes) std::printf("%s\n", c.c_str());
    std::printf("%zu levels retuned\n", changes.size());
    return engine::FileSystem::WriteFileAtomic(o.tuning, design::WriteTuning(after)) ? 0 : 1;
  }

  std::vector<design::LevelFiles> files;
  // Nothing is shown, compared or written unless every level both builds and loads.
  if (!BuildAll(o, plan, tuning, files)) return 1;

  if (o.command == "show") {
    if (o.level < 1 || o.level > static_cast<int>(files.size())) return Usage("no such level in the plan");
    std::fwrite(files[static_cast<size_t>(o.level - 1)].level.data(), 1, files[static_cast<size_t>(o.level - 1)].level.size(), stdout);
    return 0;
  }

  int differ = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    // Index 0 is level 1; this holds because the plan numbers its levels from 1 without gaps.
    const int number = static_cast<int>(i) + 1;
    const fs::path level = fs::path(o.out) / FileName(number);
    fs::path hide = level;
    // `+=` joins the suffix to the file name, where `/=` would make a folder of it:
    // level_001_007.hide.
    hide += ".hide";
    if (o.command == "write") {
      if (!engine::FileSystem::WriteFileAtomic(level.string(), files[i].level)) return 1;
      if (files[i].hide) {
        if (!engine::FileSystem::WriteFileAtomic(hide.string(), *files[i].hide)) return 1;
      } else {
        // A level that no longer has a hidden layer must not keep the old file, or `check` would
        // report it. With an error code passed, remove does not throw.
        std::error_code ec;
        fs::remove(hide, ec);
      }
      continue;
    }
    auto have = engine::FileSystem::ReadFile(level.string());
    auto haveHide = engine::FileSystem::ReadFile(hide.string());
    // The optionals are compared whole: a missing level file differs from any text, two absent
    // hide files are equal, and a hide file on one side only is a difference.
    if (have != files[i].level || haveHide != files[i].hide) {
      std::printf("%s differs from the plan\n", level.filename().string().c_str());
      ++differ;
    }
  }
  if (o.command == "write") {
    std::printf("wrote %zu levels into %s\n", files.size(), o.out.c_str());
    return 0;
  }
  // A shipped file beyond the plan is one the plan does not make.
  for (int n = static_cast<int>(files.size()) + 1; fs::exists(fs::path(o.out) / FileName(n)); ++n) {
    std::printf("%s is not in the plan\n", FileName(n).c_str());
    ++differ;
  }
  if (differ == 0) std::printf("all %zu levels are as the plan makes them\n", files.size());
  // The exit code carries the result too, so a script can stop on a difference.
  return differ == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEnabled(false);
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("which command?");
  o.command = args[0];
  size_t i = 1;
  if (o.command == "show") {
    if (args.size() < 2) return Usage("show which level?");
    try {
      // stoi throws both for text that is no number and for one too large for an int. Zero and
      // negative numbers pass here and are turned down in Run, which knows how many levels there
      // are.
      o.level = std::stoi(args[1]);
    } catch (...) {
      return Usage("the level is a whole number");
    }
    i = 2;
  } else if (o.command != "write" && o.command != "check" && o.command != "tune") {
    return Usage(("unknown command " + o.command).c_str());
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Points at the field of `o` to fill, so all four options share the check for a missing value.
    // An option given twice keeps its last value.
    std::string* target = a == "--plan" ? &o.plan : a == "--tuning" ? &o.tuning : a == "--out" ? &o.out : a == "--report" ? &o.report : nullptr;
    if (!target) return Usage(("unknown option " + a).c_str());
    if (i + 1 >= args.size()) return Usage((a + " needs a value").c_str());
    *target = args[++i];
  }
  return Run(o);
}
