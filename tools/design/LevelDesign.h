#pragma once
// The level designer's tool: turns the written plan of the game's levels (one line per level,
// board shapes drawn as pictures) into level files, byte for byte the same on every run. The
// bot's report feeds a tuning table of extra moves that keeps each level in its difficulty
// band; the files are made from the plan and that table alone.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace design {

// A board outline: '#' a cell, '.' a hole; the top row first.
struct Shape {
  std::string name;
  std::vector<std::string> rows;
};

struct LevelPlan {
  int number = 0;
  int line = 0;  // in the plan text, for messages
  std::vector<std::pair<std::string, std::string>> keys;

  const std::string* Find(const std::string& key) const;
};

struct Plan {
  std::map<std::string, Shape> shapes;
  std::vector<LevelPlan> levels;  // in level order, numbered 1 .. n without gaps
};

// False with "plan line N: why" in `error`.
bool ParsePlan(const std::string& text, Plan& plan, std::string& error);

// Extra moves per level (extra seconds on a timed level), found by tuning against the bot.
struct Tuning {
  std::map<int, int> extra;
};
bool ParseTuning(const std::string& text, Tuning& tuning, std::string& error);
std::string WriteTuning(const Tuning& tuning);

struct LevelFiles {
  std::string level;
  std::optional<std::string> hide;  // the hidden-layer file, when the level has one
};

// One level from its plan line; false with "plan line N: why" in `error`.
bool BuildLevel(const Plan& plan, const LevelPlan& level, int extra, LevelFiles& out, std::string& error);

// The help pictures the plan's lessons name ("Textures/help/<name>"), one per lesson kind.
std::vector<std::string> LessonNames();

// One line of the bot's report: games played, games won, the mean of the moves left on a win.
struct ReportLine {
  int level = 0;
  int games = 0;
  int wins = 0;
  double movesLeft = 0;
};
bool ParseReport(const std::string& text, std::map<int, ReportLine>& out, std::string& error);

// The tuning after one round against the report: a level the bot wins less often than its
// band wants gets more moves, one it wins too easily (with moves to spare) fewer. `changes`
// says what moved, one line a level.
Tuning Tune(const Plan& plan, const Tuning& before, const std::map<int, ReportLine>& report,
            std::vector<std::string>& changes);

// The difficulty band of a level: the win rates (of the bot) it should fall between, and the
// moves a win may leave over on average before the level counts as too easy.
struct Band {
  double low = 0, high = 1;
  double spare = 4;
};
Band BandOf(const LevelPlan& level);

}  // namespace design
