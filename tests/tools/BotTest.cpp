// The bot: the moves it prefers on boards written in the test, whole games on small levels,
// the lesson of every tutorial level taken as the player is shown it, and the committed
// report that proves every shipped level winnable.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "level/LevelLoader.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "tests/board/PlayFixture.h"
#include "tools/bot/Bot.h"
#include "tools/design/LevelDesign.h"

namespace {

namespace fs = std::filesystem;
using game::SwapDir;
using playtest::Level;

class BotTest : public playtest::PlayTest {
 protected:
  // The moves the bot sees on the board the level starts with, best first.
  std::vector<bot::Move> Ranked(const Level& level) {
    Open(level);
    return bot::RankMoves(bot::Look(B()), {});
  }
};

TEST_F(BotTest, PrefersSpecialPiecesThenTheLinesThatMakeThem) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int goalColour;
    bot::Move best;
  };
  // Filler that cannot match: only the lines drawn in each board are there.
  const Case cases[] = {
      {"a four (a line breaker) before a three",
       {"3 4 5 3 4", "1 1 2 1 5", "4 5 1 4 3", "5 3 4 2 2", "3 4 5 4 2"}, 6, {1, 2, SwapDir::Down}},
      {"a five (a rainbow) before a four",
       {"3 4 5 3 4", "1 1 2 1 1", "4 5 1 4 3", "2 2 3 2 5", "4 3 2 5 4"}, 6, {1, 2, SwapDir::Down}},
      {"two special pieces together before any line",
       {"3 4 5 3 4", "1 1 2 1 5", "4 5 1 4 3", "5 -3 |4 3 5", "3 4 5 4 3"}, 6, {3, 1, SwapDir::Right}},
      {"a line of the goal's colour before another",
       {"3 4 5 3 4", "1 1 2 5 4", "4 5 1 4 3", "5 3 4 2 2", "3 4 2 5 2"}, 2, {3, 2, SwapDir::Down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto moves = Ranked(Level().Moves(20).Colours(5).ColourGoal(c.goalColour, 30).Board(c.board));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].row, c.best.row);
    EXPECT_EQ(moves[0].col, c.best.col);
    EXPECT_EQ(moves[0].dir, c.best.dir);
    EXPECT_FALSE(moves[0].tap);
    Clean();
  }
}

TEST_F(BotTest, TouchesABreakerThatHasNoPartnerAndNeverOffersAMoveThatDoesNothing) {
  // The breaker stands among stones: it can only be touched off.
  auto moves = Ranked(Level().Moves(20).Board({"S2 S2 S2", "S2 -1 S2", "S2 S2 S2", "1 2 3"}));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_TRUE(moves[0].tap);
  EXPECT_EQ(moves[0].row, 1);
  EXPECT_EQ(moves[0].col, 1);
  Clean();
  EXPECT_TRUE(Ranked(Level().Moves(20).Board({"1 2 3", "3 1 2", "2 3 1"})).empty());
}

// A small level the bot wins, and one it cannot: both end, and say how.
TEST_F(BotTest, PlaysALevelToItsEnd) {
  const Level easy = Level().Moves(25).Colours(4).ColourGoal(1, 8).Board({"? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?"});
  bot::PlayOptions o;
  o.level = playtest::kLevel;
  o.seed = 3;
  o.levelText = easy.Text();
  const bot::GameResult won = bot::Play(o, h);
  EXPECT_TRUE(won.won) << won.end;
  EXPECT_EQ(won.end, "GameWin");
  EXPECT_GT(won.movesLeft, 0);
  EXPECT_EQ(won.movesLeft + won.movesMade, 25) << "every move it made was counted once";

  o.levelText = Level().Moves(2).Colours(4).ColourGoal(1, 60).Board({"? ? ? ?", "? ? ? ?", "? ? ? ?", "? ? ? ?"}).Text();
  const bot::GameResult lost = bot::Play(o, h);
  EXPECT_FALSE(lost.won);
  EXPECT_EQ(lost.end, "GameFailed");
  EXPECT_EQ(lost.movesMade, 2);
}

// Cats on a timed level start a match pass every 0.6 s, each longer than that, so the board is
// never idle: the player moves as soon as the pieces stop, with the clock running.
TEST_F(BotTest, KeepsMovingOnATimedLevelWhoseBoardNeverRests) {
  const Level timed = Level().Time(60).Colours(4).Goal("target_s12", 2).ColourGoal(1, 30).Exit({4, 0}).Exit({4, 4}).Board({
      "X1 ? ? ? X1",
      "? ? ? ? ?",
      "? ? ? ? ?",
      "? ? ? ? ?",
      "? ? ? ? ?",
  });
  bot::PlayOptions o;
  o.level = playtest::kLevel;
  o.seed = 3;
  o.levelText = timed.Text();
  const bot::GameResult r = bot::Play(o, h);
  ASSERT_TRUE(r.won) << r.end << " after " << r.movesMade << " moves";
  EXPECT_LT(r.gameSeconds / r.movesMade, 5.0) << "game seconds a move";
  EXPECT_GT(r.movesLeft, 0) << "the seconds left";
  EXPECT_LE(r.movesLeft, 60);
}

std::string Asset(const std::string& rel) { return std::string(MATCH3_ASSETS) + "/" + rel; }

std::string LevelFile(int n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s = "0" + s;
  return Asset("Levels/Screens/level_001_" + s);
}

int ShippedLevels() {
  int n = 0;
  while (fs::exists(LevelFile(n + 1))) ++n;
  return n;
}

// The player who reaches a tutorial level is shown its lesson, and the lesson's swap is one
// the board takes: it makes its line, costs its move and closes the lesson.
TEST_F(BotTest, EveryTutorialLevelsLessonSwapIsTaken) {
  int lessons = 0;
  for (int n = 1; n <= ShippedLevels(); ++n) {
    if (engine::FileSystem::ReadFile(LevelFile(n)).value_or("").find("[help]") == std::string::npos) continue;
    SCOPED_TRACE("level " + std::to_string(n));
    ++lessons;
    Clean();
    game::PlayOptions o;
    o.level = n;
    o.seed = 7;
    o.levelProgress = n;
    ASSERT_TRUE(h.Open(o)) << h.error();
    h.Wait(2.7f);
    ASSERT_TRUE(B().inNewbieHelp) << "the lesson shows";
    ASSERT_TRUE(h.Settle(10));
    const auto& points = game::LevelLoader::Instance().helpPointsList;
    ASSERT_GE(points.size(), 2u);
    const game::GridPos to = points[0], from = points[1];
    const SwapDir d = to.row < from.row ? SwapDir::Up : to.row > from.row ? SwapDir::Down
                      : to.column < from.column ? SwapDir::Left : SwapDir::Right;
    const int before = B().moveLeft;
    h.Swap(from.row, from.column, d);
    h.Wait(0.5f);  // the swap, before any cascade or the level's end
    EXPECT_EQ(B().moveLeft, before - 1) << "the lesson's swap stands";
    EXPECT_FALSE(B().inNewbieHelp) << "and closes the lesson";
  }
  EXPECT_GE(lessons, 20);
}

struct ReportRow {
  int games = 0, wins = 0;
  std::string hash;
  bool waits = false;  // never won, in games that met a stand-in of the game
};

std::map<int, ReportRow> ReadReport(const std::string& text) {
  std::map<int, ReportRow> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream w(line);
    int level = 0;
    ReportRow r;
    std::string rate, left, failed, stuck, other;
    w >> level >> r.games >> r.wins >> rate >> left >> failed >> stuck >> other >> r.hash;
    r.waits = line.find("# waits for:") != std::string::npos;
    rows[level] = r;
  }
  return rows;
}

std::string HashOf(int level) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(bot::LevelHash(engine::FileSystem::ReadFile(LevelFile(level)).value_or(""),
                                                               engine::FileSystem::ReadFile(LevelFile(level) + ".hide").value_or(""))));
  return hex;
}

// The committed report was made on the files that ship: every level in it, its file the one
// the bot played, won at least once in 50 games.
TEST(BotReport, EveryShippedLevelIsWonOnTheFilesThatShip) {
  auto text = engine::FileSystem::ReadFile(std::string(MATCH3_SOURCE_DIR) + "/tools/design/report.txt");
  ASSERT_TRUE(text) << "tools/design/report.txt is missing: match3-bot report --out tools/design/report.txt";
  const auto rows = ReadReport(*text);
  const int shipped = ShippedLevels();
  ASSERT_GT(shipped, 0);
  // A level may wait for a mechanic the game does not have yet (the report names it); every
  // other one is won.
  std::vector<int> stale, neverWon;
  for (int n = 1; n <= shipped; ++n) {
    auto it = rows.find(n);
    if (it == rows.end() || it->second.hash != HashOf(n)) stale.push_back(n);
    else if (it->second.games < 50 || (it->second.wins < 1 && !it->second.waits)) neverWon.push_back(n);
  }
  auto list = [](const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += " " + std::to_string(n);
    return s;
  };
  EXPECT_TRUE(stale.empty()) << "the report is older than these levels:" << list(stale)
                             << "\n(rerun match3-bot report --out tools/design/report.txt)";
  EXPECT_TRUE(neverWon.empty()) << "never won by the bot in 50 games:" << list(neverWon);
}

// The report command on two levels: the same games give the same report on any number of jobs.
TEST(BotReport, TheReportIsTheSameOnOneJobAndOnTwo) {
  testsupport::TempDir dir;
  auto run = [&](const char* jobs, const std::string& out) {
    return testsupport::RunProgram({MATCH3_BOT, "report", "--levels", "1-2", "--seeds", "2", "--jobs", jobs, "--out", out});
  };
  const auto one = run("1", dir.file("one")), two = run("2", dir.file("two"));
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(two.status, 0) << two.err;
  const std::string a = engine::FileSystem::ReadFile(dir.file("one")).value_or("");
  EXPECT_EQ(a, engine::FileSystem::ReadFile(dir.file("two")).value_or(""));
  const auto rows = ReadReport(a);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.at(1).games, 2);
  EXPECT_EQ(rows.at(2).hash, HashOf(2));
  EXPECT_NE(one.err.find("4 games"), std::string::npos) << one.err;
}

}  // namespace
