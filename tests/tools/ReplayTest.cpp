// Drawing never changes the game. A recorded game (replays/: a level, a seed and the moves
// at their frames) is played three times in one process: headless as every test runs, with
// the draw list built every frame as for a window, and through a presenting backend that is
// handed the changed frames only. Board and counters must agree in every frame. Two runs of
// the same build are compared, so a change to the game's rules never breaks this test; a
// change that lets drawing touch the game does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/FileSystem.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "level/Node.h"
#include "level/Overlays.h"
#include "pieces/Item.h"
#include "tools/soak/Soak.h"

namespace {

// What the game is at the end of a frame: the clock, the random source, the counters, what
// is on its way, the goals, and every cell's piece (kind, colour, layer, place, scale) and
// overlays. Floats are written exactly.
std::string Fingerprint(engine::Ref<game::Board>& board) {
  std::string out;
  char buf[160];
  auto add = [&](const char* fmt, auto... v) {
    std::snprintf(buf, sizeof buf, fmt, v...);
    out += buf;
  };
  add("frame %d time %a random %llx\n", engine::Time::frameCount, engine::Time::timeAsDouble,
      static_cast<unsigned long long>(engine::Random::StateDigest()));
  if (!board) board = engine::GameObject::FindObjectOfType<game::Board>(true);
  game::Board* b = board.get();
  if (!b) return out + "no board\n";
  add("state %d moves %d time %d score %d star %d charge %d lock %d dropping %d destroying %d flying %d\n",
      static_cast<int>(b->state), b->moveLeft, b->timeLeft, b->score, b->star, b->chargePoint, b->swapLock ? 1 : 0,
      b->DroppingItem(), b->DestroyingItem(), b->FlyingItem());
  for (const game::GameTarget& g : b->GameTargets()) add("goal %d %d\n", static_cast<int>(g.type), g.amount);
  for (game::Node* n : b->nodes) {
    add("%d,%d:", n->i, n->j);
    if (const game::ItemBase* p = n->item.get()) {
      const engine::Vector3 at = p->transform->position();
      add(" %d/%d/%d/%d %a %a %a%s%s", static_cast<int>(p->type), p->color, p->layerNumber, static_cast<int>(p->next),
          at.x, at.y, p->transform->localScale().x, p->destroying ? " destroying" : "", p->dropping ? " dropping" : "");
    }
    add(" %d %d %d\n", n->jelly ? static_cast<int>(n->jelly->type) : 0,
        n->lockScript ? static_cast<int>(n->lockScript->type) : 0, n->oil ? static_cast<int>(n->oil->type) : 0);
  }
  return out;
}

// Takes every frame it is handed and draws nothing.
struct CountingBackend : engine::RenderBackend {
  int presented = 0, unchanged = 0;
  void Present(const std::vector<engine::DrawCommand>&) override { ++presented; }
  void Unchanged() override { ++unchanged; }
};

std::vector<std::string> Play(const soak::RecordedGame& game, const soak::LevelSource& level,
                              const std::function<void()>& switches) {
  std::vector<std::string> frames;
  std::string error;
  engine::Ref<game::Board> board;
  EXPECT_TRUE(soak::Replay(game, level, [&] { frames.push_back(Fingerprint(board)); }, error, switches)) << error;
  return frames;
}

// The first frame where two runs differ, shown whole.
void ExpectSameFrames(const std::vector<std::string>& want, const std::vector<std::string>& got, const char* run) {
  ASSERT_EQ(got.size(), want.size()) << run;
  for (size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(got[i], want[i]) << run << ": the game differs from the headless run in frame " << i;
}

class ReplayTest : public testing::TestWithParam<const char*> {};

TEST_P(ReplayTest, DrawingTheFramesChangesNothingInTheGame) {
  const std::string dir = std::string(MATCH3_TEST_DATA) + "/tools/replays/";
  auto text = engine::FileSystem::ReadFile(dir + GetParam());
  ASSERT_TRUE(text) << GetParam();
  std::string error;
  auto game = soak::RecordedGame::Parse(*text, error);
  ASSERT_TRUE(game) << error;
  soak::LevelSource level;
  level.name = game->file;
  level.level = 901;
  level.text = engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/" + game->file);
  level.hide = engine::FileSystem::ReadFile(std::string(MATCH3_TEST_DATA) + "/" + game->file + ".hide");
  ASSERT_TRUE(level.text) << game->file;

  const auto headless = Play(*game, level, [] { engine::DrawList::SetRecording(false); });
  ASSERT_EQ(static_cast<int64_t>(headless.size()), game->endFrame);

  const auto recorded = Play(*game, level, [] { engine::DrawList::SetRecording(true); });
  ExpectSameFrames(headless, recorded, "with the draw list");

  CountingBackend backend;
  const auto presented = Play(*game, level, [&] { engine::SetRenderBackend(&backend); });
  engine::SetRenderBackend(nullptr);
  ExpectSameFrames(headless, presented, "through a backend");
  EXPECT_EQ(backend.presented + backend.unchanged, game->endFrame);
  EXPECT_GT(backend.presented, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayTest, testing::Values("every_layer_seed_1.txt", "spawners_seed_2.txt"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           n = n.substr(0, n.find('.'));
                           return n;
                         });

TEST(RecordedGameText, BadLinesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"level 1\nseed 2\nat 10 swap 1 2 right\n", "no end line"},
      {"level 1\nat 10 swap 1 2 sideways\nend 20\n", "line 2: not a move"},
      {"level 1\nat 30 tap 1 1\nat 10 tap 1 1\nend 40\n", "line 3: moves go in frame order"},
      {"level 1\nat 30 tap 1 1\nend 20\n", "line 3: the end comes after the last move"},
      {"level 0\nend 1\n", "line 1: the level is a number from 1"},
      {"level 1\nend 5\nat 6 tap 1 1\n", "line 3: nothing may follow the end"},
      {"levels 1\nend 5\n", "line 1: unknown line"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(soak::RecordedGame::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  auto g = soak::RecordedGame::Parse("# a comment\nfile a/b\nseed 7\nat 5 tap 2 3\nat 9 swap 0 1 up\nend 12\n", error);
  ASSERT_TRUE(g) << error;
  EXPECT_EQ(g->Format(), "file a/b\nseed 7\nat 5 tap 2 3\nat 9 swap 0 1 up\nend 12\n");
}

}  // namespace
