// match3-sim soak [--seeds N] [--first-seed S] [--turns N] [--level N | --file PATH]
//                 [--fixtures DIR]... [--record FILE]: a bot plays every shipped level (or the
// one level named) and every level file of each fixture folder to its end, with random
// moves from each seed, checking the board after every turn (tools/soak/Soak.h). One line a
// game, then the figures. Status 1 when a check did not hold or a shipped level does not load.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/FileSystem.h"
#include "tools/sim/SimCommand.h"
#include "tools/soak/Soak.h"

namespace {

constexpr const char* kUsage =
    "soak [--seeds N] [--first-seed S] [--turns N] [--level N | --file PATH] [--fixtures DIR]... [--record FILE]";

// Returns whether the flag was there, even when its value is bad. `bad` is set but not cleared, so
// the caller can make several calls and test it once. Without the flag `out` keeps the caller's
// default; both bounds are allowed values.
bool TakeCount(sim::Args& args, const char* flag, long long lo, long long hi, long long& out, bool& bad) {
  std::string v;
  if (!sim::HasFlag(args, flag)) return false;
  if (!sim::TakeOption(args, flag, v) || !sim::ParseInt(v, out) || out < lo || out > hi) bad = true;
  return true;
}

int Run(const sim::Args& argsIn) {
  sim::Args args = argsIn;
  long long seeds = 3, firstSeed = 1, turns = 300, level = 0;
  bool bad = false;
  TakeCount(args, "--seeds", 1, 100000, seeds, bad);
  TakeCount(args, "--first-seed", 0, INT64_MAX, firstSeed, bad);
  TakeCount(args, "--turns", 1, 100000, turns, bad);
  const bool oneLevel = TakeCount(args, "--level", 1, 999, level, bad);
  if (bad) return sim::UsageError("--seeds, --first-seed, --turns and --level take a whole number in range", kUsage);
  std::string file, record;
  if (sim::HasFlag(args, "--file") && !sim::TakeOption(args, "--file", file))
    return sim::UsageError("--file takes a path", kUsage);
  if (sim::HasFlag(args, "--record") && !sim::TakeOption(args, "--record", record))
    return sim::UsageError("--record takes a path", kUsage);
  std::vector<std::string> folders;
  // Each round takes one --fixtures and its folder out of `args`; the loop ends when none is left.
  while (sim::HasFlag(args, "--fixtures")) {
    std::string dir;
    if (!sim::TakeOption(args, "--fixtures", dir)) return sim::UsageError("--fixtures takes a folder", kUsage);
    folders.push_back(dir);
  }
  // Has to follow every option taken above, because whatever is still in `args` counts as unknown.
  if (int rc = sim::RefuseUnknown(args, kUsage); rc >= 0) return rc;
  if (oneLevel && !file.empty()) return sim::UsageError("--level or --file, not both", kUsage);
  if (!sim::PrepareAssets()) return 1;

  // Shipped levels must load; a fixture the reader refuses is a test of the reader instead.
  struct Entry {
    soak::LevelSource source;
    bool shipped;
  };
  // --file replaces the shipped levels, while the --fixtures folders add to either choice.
  std::vector<Entry> levels;
  if (!file.empty()) {
    auto text = sim::ReadInput(file, "a level file");
    if (!text) return 1;
    soak::LevelSource s;
    s.name = file;
    // A filler number: the level is read from the text set on the next line. Format would print it
    // in a recording, which is why the file's path is put there further down.
    s.level = 901;
    s.text = std::move(*text);
    s.hide = engine::FileSystem::ReadFile(file + ".hide");
    levels.push_back({s, false});
  } else {
    for (auto& s : soak::ShippedLevels())
      if (!oneLevel || s.level == level) levels.push_back({s, true});
    // Numbers without a level file are missing from the shipped list, so asking for one leaves
    // `levels` empty.
    if (oneLevel && levels.empty()) return sim::UsageError("there is no level " + std::to_string(level), kUsage);
  }
  for (const std::string& dir : folders) {
    if (!engine::FileSystem::IsDirectory(dir)) return sim::UsageError(dir + " is not a folder", kUsage);
    for (auto& s : soak::FixtureLevels(dir)) levels.push_back({s, false});
  }
  // Checked once all the sources are gathered, since fixtures count as well. The default is three
  // seeds, so --record needs --seeds 1 spelled out.
  if (!record.empty() && (levels.size() != 1 || seeds != 1))
    return sim::UsageError("--record keeps one game: one level and --seeds 1", kUsage);

  soak::RunOptions options;
  options.maxTurns = static_cast<int>(turns);
  int runs = 0, failures = 0, refusedLevels = 0, won = 0, lost = 0, waiting = 0;
  long long allTurns = 0, refusedMoves = 0;
  double frames = 0, cpu = 0, longestBonus = 0;
  for (const Entry& e : levels) {
    for (long long k = 0; k < seeds; ++k) {
      // With --first-seed 10 and --seeds 3 the games use 10, 11 and 12.
      const uint64_t seed = static_cast<uint64_t>(firstSeed + k);
      soak::RunResult r = soak::Play(e.source, seed, options);
      if (!r.loaded) {
        if (e.shipped) {
          std::printf("FAIL %s: the shipped level does not load: %s\n", r.level.c_str(), r.error.c_str());
          ++failures;
        } else {
          std::printf("%s: refused by the reader, as a bad file should be\n", r.level.c_str());
          ++refusedLevels;
        }
        break;  // the same for every seed
      }
      // Counted after the load check, so refused levels are not among the games.
      ++runs;
      allTurns += r.turns;
      refusedMoves += r.refused;
      frames += static_cast<double>(r.frames);
      cpu += r.cpuSeconds;
      longestBonus = std::max(longestBonus, r.bonusSeconds);
      if (!r.failure.empty()) {
        ++failures;
        std::printf("FAIL %s seed %llu: %s (turn %d, frame %lld)\n", r.level.c_str(), static_cast<unsigned long long>(seed),
                    r.failure.c_str(), r.turns, static_cast<long long>(r.frames));
      } else {
        // Each comparison adds 0 or 1. When Play reports no failure, `end` is one of these three
        // states. A game stopped by the --turns limit counts as waiting if the board still expects
        // a swap.
        won += r.end == "GameWin";
        lost += r.end == "GameFailed";
        waiting += r.end == "WaitUserSwap";
        std::printf("%s seed %llu: %s after %d turns (%d moves refused), %lld frames, %.2f s CPU\n", r.level.c_str(),
                    static_cast<unsigned long long>(seed), r.end.c_str(), r.turns, r.refused,
                    static_cast<long long>(r.frames), r.cpuSeconds);
      }
      // Reached by failed games too, so the game that broke a check can be replayed.
      if (!record.empty()) {
        if (!file.empty()) r.game.file = file;
        if (!engine::FileSystem::WriteFileAtomic(record, r.game.Format())) {
          std::fprintf(stderr, "match3-sim: cannot write %s\n", record.c_str());
          return 1;
        }
      }
      std::fflush(stdout);
    }
  }
  std::printf("games %d: %d won, %d failed, %d waiting for the player; %d checks did not hold; %d level files refused\n",
              runs, won, lost, waiting, failures, refusedLevels);
  // Game time is taken at 60 frames a second: 18000 frames in 10 s of CPU print as 1800 frames per
  // CPU second and 30x real time. With no measurable CPU time the rates print as 0 instead of
  // dividing by zero.
  std::printf("turns %lld (%lld moves refused), frames %.0f (%.0f s of game time), CPU %.2f s: %.0f frames per CPU second, %.0fx real time; the longest bonus phase %.1f s\n",
              allTurns, refusedMoves, frames, frames / 60, cpu, cpu > 0 ? frames / cpu : 0, cpu > 0 ? frames / cpu / 60 : 0,
              longestBonus);
  // A refused fixture is counted in the figures but leaves the status at 0.
  return failures ? 1 : 0;
}

// Building this object at start-up is what makes the command known; Run is reached through the
// pointer stored with it.
const sim::Registrar reg{{"soak", kUsage, &Run}};

}  // namespace
