// match3-bot: the bot that proves the shipped levels winnable.
//   match3-bot play LEVEL [--seed N] [--seeds N]   plays the level and prints one line a game
//   match3-bot report [--seeds N] [--jobs N] [--levels A-B] [--out FILE]
//       plays every shipped level (or those of the range) with seeds 1 .. N on all cores and
//       writes the report: win rate per level, moves left on a win, the levels never won.
// Common options: --assets DIR, --verbose (the game's log on standard error).
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "tools/bot/Bot.h"
#include "ui/Components.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 for a wrong command line, so that a caller can tell it from the 1 of a run that
// failed.
int Usage(const std::string& why) {
  std::fprintf(stderr, "match3-bot: %s\n", why.c_str());
  std::fprintf(stderr,
               "usage: match3-bot play LEVEL [--seed N] [--seeds N]\n"
               "       match3-bot report [--seeds N] [--jobs N] [--levels A-B] [--out FILE]\n");
  return 2;
}

// Monotonic, and the same clock in each process, so the parent can subtract a start time that a
// worker wrote.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

std::string LevelFile(int level) {
  std::string n = std::to_string(level);
  while (n.size() < 3) n = "0" + n;
  return engine::Application::assetPath() + "/Levels/Screens/level_001_" + n;
}

uint64_t LevelHash(int level) {
  return bot::LevelHash(engine::FileSystem::ReadFile(LevelFile(level)).value_or(""),
                        engine::FileSystem::ReadFile(LevelFile(level) + ".hide").value_or(""));
}

// Counts up from 1 and stops at the first missing number, so levels after a gap are not counted.
int ShippedLevels() {
  int n = 0;
  while (fs::exists(LevelFile(n + 1))) ++n;
  return n;
}

std::string Describe(const bot::GameResult& r) {
  char line[200];
  std::snprintf(line, sizeof line, "level %d seed %" PRIu64 ": %s, %d moves made, %d left, %.1f s of game time", r.level,
                r.seed, r.end.c_str(), r.movesMade, r.movesLeft, r.gameSeconds);
  return line;
}

// One game of the report, in memory that the parent and its workers share.
struct Slot {
  // The handover between processes: a worker fills worker and started before it stores 1, and the
  // results before it stores 2, so whoever reads the state finds the fields that go with it.
  std::atomic<int> state;  // 0 waiting, 1 being played, 2 done
  int32_t level;
  int32_t seed;
  int32_t won;
  int32_t movesLeft;
  int32_t movesMade;
  pid_t worker;
  double started;
  double gameSeconds;
  // Fixed arrays, as a std::string could point into the heap of one process, which the others
  // cannot read.
  char end[16];
  char notYet[200];  // the game's stand-ins met in the game, one name a line
};

struct Shared {
  // The next slot to claim; it runs past total, as each worker that finds nothing left still adds
  // one.
  std::atomic<int> next;
  int total;
  Slot slots[1];
};

// The life of one child process: it claims slots until none are left and plays them on one
// harness, which Play opens anew for each game. It must not return, or the child would go on with
// the parent's loop in Report.
[[noreturn]] void Work(Shared* shared) {
  // Polite to the others on the machine: the report is never in a hurry.
  setpriority(PRIO_PROCESS, 0, 10);
  game::PlayHarness harness;
  while (true) {
    const int i = shared->next.fetch_add(1);
    if (i >= shared->total) break;
    Slot& s = shared->slots[i];
    s.worker = getpid();
    s.started = Now();
    s.state.store(1);
    bot::PlayOptions o;
    o.level = s.level;
    o.seed = static_cast<uint64_t>(s.seed);
    const bot::GameResult r = bot::Play(o, harness);
    s.won = r.won;
    s.movesLeft = r.movesLeft;
    s.movesMade = r.movesMade;
    s.gameSeconds = r.gameSeconds;
    std::snprintf(s.end, sizeof s.end, "%s", r.end.c_str());
    std::string names;
    for (const std::string& n : r.notYet) names += n + "\n";
    std::snprintf(s.notYet, sizeof s.notYet, "%s", names.c_str());
    s.state.store(2);
  }
  // _exit skips the exit handlers and static destructors copied from the parent, and with them the
  // flush of stdio, so that is done by hand.
  std::fflush(nullptr);
  _exit(0);
}

// The parent only deals out and watches; the games run in forked workers, so a crash costs one
// game and not the report. Once no worker is alive, the slots are summed up into one text, which
// goes to the file out, or to standard output if out is empty.
int Report(int first, int last, int seeds, int jobs, const std::string& out) {
  const int total = (last - first + 1) * seeds;
  const size_t bytes = sizeof(Shared) + sizeof(Slot) * static_cast<size_t>(total);
  // Mapped as shared before the first fork, so that what a worker writes shows up in the parent.
  void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) {
    std::perror("match3-bot: mmap");
    return 1;
  }
  auto* shared = new (mem) Shared{};
  shared->total = total;
  for (int i = 0; i < total; ++i) {
    Slot* s = new (&shared->slots[i]) Slot{};
    // Games of one level lie side by side, which the summary below counts on. With first 5 and 3
    // seeds, i = 4 is level 5 + 1 = 6 with seed 1 + 1 = 2.
    s->level = first + i / seeds;
    s->seed = 1 + i % seeds;
  }
  const double start = Now();
  std::map<pid_t, bool> alive;
  auto spawn = [&] {
    // Flushed before the fork, or text still buffered could be written by both processes.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) Work(shared);
    if (pid > 0) alive[pid] = true;
  };
  for (int j = 0; j < jobs; ++j) spawn();
  // A game that hangs or crashes its worker is recorded as such; a new worker takes over.
  constexpr double kGameWallLimit = 300;
  while (!alive.empty()) {
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      alive.erase(pid);
      // A worker that died during a game left its slot at 1. One that ran out of games left none,
      // and no replacement starts for it, as next has reached total by then.
      for (int i = 0; i < total; ++i) {
        Slot& s = shared->slots[i];
        if (s.state.load() == 1 && s.worker == pid) {
          std::snprintf(s.end, sizeof s.end, "%s", WIFSIGNALED(status) ? "crashed" : "lost");
          s.state.store(2);
        }
      }
      if (shared->next.load() < total) spawn();
      continue;
    }
    for (int i = 0; i < total; ++i) {
      Slot& s = shared->slots[i];
      if (s.state.load() == 1 && Now() - s.started > kGameWallLimit) {
        // The state changes before the kill: the branch above looks only for state 1, so reaping
        // the worker does not turn hung into crashed.
        std::snprintf(s.end, sizeof s.end, "hung");
        s.state.store(2);
        kill(s.worker, SIGKILL);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const double wall = Now() - start;

  std::string text;
  char line[256];
  std::snprintf(line, sizeof line,
                "# The bot's report: every shipped level played with seeds 1 to %d (match3-bot report).\n"
                "# level games wins rate moves-left(mean on a win; seconds on a timed level) failed stuck other file-hash\n",
                seeds);
  text += line;
  std::vector<int> never;
  int won = 0;
  // A stand-in met in a game the bot won cannot be what kept it from winning elsewhere.
  auto namesOf = [](const Slot& s) {
    std::set<std::string> out;
    std::istringstream in(s.notYet);
    for (std::string n; std::getline(in, n);)
      if (!n.empty()) out.insert(n);
    return out;
  };
  // Gathered from all games first, since a win on a late level rules a name out for the early ones
  // too.
  std::set<std::string> inWins;
  for (int i = 0; i < total; ++i)
    if (shared->slots[i].won)
      for (const std::string& n : namesOf(shared->slots[i])) inWins.insert(n);
  for (int level = first; level <= last; ++level) {
    int wins = 0, failed = 0, stuck = 0, other = 0;
    double left = 0;
    std::set<std::string> suspects;
    for (int k = 0; k < seeds; ++k) {
      const Slot& s = shared->slots[(level - first) * seeds + k];
      const std::string end = s.end;
      for (const std::string& n : namesOf(s))
        if (!inWins.count(n)) suspects.insert(n);
      if (s.won) {
        ++wins;
        left += s.movesLeft;
      } else if (end == "GameFailed") {
        ++failed;
      } else if (end == "stuck") {
        ++stuck;
      } else {
        ++other;
      }
    }
    won += wins;
    if (wins == 0) never.push_back(level);
    // Stays a dash without a win, where the mean would divide by zero.
    char moves[16] = "-";
    if (wins > 0) std::snprintf(moves, sizeof moves, "%.1f", left / wins);
    std::snprintf(line, sizeof line, "%d %d %d %.2f %s %d %d %d %016" PRIx64, level, seeds, wins,
                  static_cast<double>(wins) / seeds, moves, failed, stuck, other, LevelHash(level));
    text += line;
    // What the game does not do yet, that only the games it lost met.
    if (wins == 0 && !suspects.empty()) {
      text += "  # waits for:";
      for (const std::string& n : suspects) text += " " + n + ";";
    }
    text += "\n";
  }
  text += "# never won:";
  for (int l : never) text += " " + std::to_string(l);
  text += never.empty() ? " none\n" : "\n";
  std::snprintf(line, sizeof line, "# %d games, %d won\n", total, won);
  text += line;
  munmap(mem, bytes);

  if (out.empty()) std::fwrite(text.data(), 1, text.size(), stdout), std::fflush(stdout);
  else if (!engine::FileSystem::WriteFileAtomic(out, text)) {
    std::fprintf(stderr, "match3-bot: cannot write %s\n", out.c_str());
    return 1;
  }
  // On standard error, so that standard output carries the report alone.
  std::fprintf(stderr, "match3-bot: %d games in %.1f s of wall time on %d jobs (%.1f games a second); %zu levels never won\n",
               total, wall, jobs, total / wall, never.size());
  return 0;
}

// Takes the first such flag and its number out of args, so that what remains can be checked for
// strays. An absent flag is fine and leaves value at its default. On failure value may already
// have changed, so the caller must give up, as main does.
bool TakeInt(std::vector<std::string>& args, const std::string& flag, int& value, int lo, int hi, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != flag) continue;
    if (i + 1 >= args.size()) return error = flag + " needs a number", false;
    try {
      size_t used = 0;
      value = std::stoi(args[i + 1], &used);
      // The count in used catches a tail, as in 12x. The throw lands in the catch just below, so
      // that all bad numbers get the same message.
      if (used != args[i + 1].size() || value < lo || value > hi) throw std::out_of_range("");
    } catch (...) {
      return error = flag + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), false;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!engine::Application::ParseCommandLine(argc, argv, error)) return Usage(error);
  game::RegisterGameComponents();
  engine::Log::SetEnabled(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto it = args.begin(); it != args.end(); ++it)
    if (*it == "--verbose") {
      args.erase(it);
      engine::Log::SetEnabled(true);
      engine::Log::SetEchoLevel(engine::LogLevel::Info);
      break;
    }
  if (!engine::Application::CheckAssetFolder(error)) {
    std::fprintf(stderr, "match3-bot: %s\n", error.c_str());
    return 1;
  }
  if (args.empty()) return Usage("which command?");
  const std::string command = args[0];
  args.erase(args.begin());

  int seeds = 50, seed = 1, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string out, range;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--out" || args[i] == "--levels") {
      (args[i] == "--out" ? out : range) = args[i + 1];
      // The next argument moves into place i, so i steps back; at 0 it wraps round, and the loop's
      // ++i brings it to 0 again.
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      --i;
    }
  // Asked before TakeInt removes the flag. With --seeds, play uses seeds 1 to N and the value of
  // --seed has no effect.
  const bool manySeeds = std::find(args.begin(), args.end(), "--seeds") != args.end();
  if (!TakeInt(args, "--seeds", seeds, 1, 10000, error) || !TakeInt(args, "--seed", seed, 1, 1 << 30, error) ||
      !TakeInt(args, "--jobs", jobs, 1, 256, error))
    return Usage(error);

  if (command == "play") {
    if (args.size() != 1) return Usage(args.empty() ? "play which level?" : "unexpected argument " + args.back());
    int level = 0;
    try {
      level = std::stoi(args[0]);
    } catch (...) {
      return Usage("the level is a whole number");
    }
    game::PlayHarness harness;
    int wins = 0;
    const int count = manySeeds ? seeds : 1;
    for (int k = 0; k < count; ++k) {
      bot::PlayOptions o;
      o.level = level;
      o.seed = static_cast<uint64_t>(manySeeds ? 1 + k : seed);
      const bot::GameResult r = bot::Play(o, harness);
      wins += r.won;
      std::printf("%s\n", Describe(r).c_str());
      if (r.end == "cannot open") return 1;
    }
    if (count > 1) std::printf("won %d of %d\n", wins, count);
    return 0;
  }
  if (command == "report") {
    if (!args.empty()) return Usage("unexpected argument " + args[0]);
    const int shipped = ShippedLevels();
    int first = 1, last = shipped;
    if (!range.empty()) {
      // 5-9 fills both ends; 7 alone fills only one, so atoi then sets both to 7. Text without a
      // number gives 0, which the next test turns away.
      if (std::sscanf(range.c_str(), "%d-%d", &first, &last) != 2) first = last = std::atoi(range.c_str());
      if (first < 1 || last < first || last > shipped) return Usage("--levels A-B within 1-" + std::to_string(shipped));
    }
    if (shipped == 0) return Usage("no shipped levels under " + engine::Application::assetPath());
    return Report(first, last, seeds, jobs, out);
  }
  return Usage("unknown command " + command);
}
