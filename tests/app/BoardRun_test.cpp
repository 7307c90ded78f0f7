// One level's board as the program opens it: played by the bot headless, and in the window by
// mouse events as SDL delivers them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "base/POS.h"
#include "board/csBoard.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "level/csGD.h"
#include "tests/engine/io/TempDir.h"

namespace {

using engine::testing::TempDir;

// Each run gets the caller's temporary folder as its data folder, so the runs share no files,
// while the assets are read straight from the source tree.
engine::LaunchOptions launch(const TempDir& dir, uint64_t seed) {
    engine::LaunchOptions o;
    o.hasSeed = true;
    o.seed = seed;
    o.dataDir = dir.path();
    o.assetsDir = std::string(BERRYWICK_SOURCE_DIR) + "/assets";
    return o;
}

// The options are filled by hand rather than by GameOptions::parse, so boardBotSwitch has to be
// set here to hand the board to the bot. The mouse test builds its own options and leaves it
// unset.
GameOptions board(int level, int moves, bool json) {
    GameOptions g;
    g.mode = GameOptions::Mode::Board;
    g.boardLevel = level;
    g.boardMoves = moves;
    g.json = json;
    g.boardBotSwitch = true;
    return g;
}

// A run of the program with its output caught; returns the exit status.
int play(const engine::LaunchOptions& o, const GameOptions& g, std::string& out, std::string& err) {
    // runBerrywick writes to FILE handles, so temporary files stand in for stdout and stderr. Each
    // must be rewound before reading, because writing leaves the position at the end; closing
    // deletes it.
    FILE* o1 = std::tmpfile();
    FILE* e1 = std::tmpfile();
    int code = runBerrywick(o, g, o1, e1);
    for (auto [f, s] : {std::pair<FILE*, std::string*>{o1, &out}, {e1, &err}}) {
        std::rewind(f);
        // Clearing first lets a test pass the same strings to several runs and see only the latest
        // output.
        s->clear();
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s->append(buf, n);
        std::fclose(f);
    }
    return code;
}

}  // namespace

TEST(BoardRun, JsonGivesOneObjectPerMoveAndASeedReplaysInTheSameProcess) {
    std::string runs[2];
    for (std::string& out : runs) {
        // A new folder per run keeps the second from reading anything the first left on disk. What
        // remains in common is the seed and the state of the process, which is what the final
        // comparison is about.
        TempDir dir;
        std::string err;
        ASSERT_EQ(play(launch(dir, 3), board(5, 4, true), out, err), 0) << err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("userdefault.sqlite3")))
            << "a board run keeps nothing: the player's store stays untouched";
    }
    std::istringstream lines(runs[0]);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(line.find("{\"move\":" + std::to_string(count) + ","), 0u) << line;
        for (const char* key : {"\"swap\":[[", "\"board\":[", "\"movesUsed\":", "\"score\":", "\"chain\":",
                                "\"reshuffles\":", "\"frames\":", "\"cleared\":[[", "\"numbers\":["})
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    }
    EXPECT_EQ(count, 4);
    EXPECT_NE(runs[0].find("\"movesUsed\":4,"), std::string::npos);
    // The second run starts from the same process-wide board state as the first.
    EXPECT_EQ(runs[0], runs[1]) << "the same seed must replay the same game";
}

TEST(BoardRun, TextShowsEveryBoardWithItsCounters) {
    TempDir dir;
    std::string out, err;
    GameOptions g = board(1, 3, false);
    g.bot = "random";
    ASSERT_EQ(play(launch(dir, 11), g, out, err), 0) << err;
    for (const char* s : {"move 1: swap (", "move 2: swap (", "move 3: swap (", "  8 |", "  0 |", "movesUsed 3/",
                          "score ", "cleared "})
        EXPECT_NE(out.find(s), std::string::npos) << s << " in\n" << out;
    // Three moves were asked for, so a fourth heading would mean the bot ran past its limit.
    EXPECT_EQ(out.find("move 4:"), std::string::npos);
}

TEST(BoardRun, AShotIsWrittenOrTheRunFails) {
    // A shot goes through the offscreen renderer; a path that cannot be written is status 2.
    TempDir dir;
    engine::LaunchOptions o = launch(dir, 3);
    o.render = "offscreen";
    GameOptions g = board(1, 1, true);
    // The parent folders do not exist, so the write fails. The second run keeps all other options
    // and changes just the path, which pins the failure on the path.
    g.boardShot = dir.file("none/such/folder/shot.png");
    std::string out, err;
    EXPECT_EQ(play(o, g, out, err), 2);
    EXPECT_NE(err.find("shot.png"), std::string::npos) << err;
    g.boardShot = dir.file("shot.png");
    ASSERT_EQ(play(o, g, out, err), 0) << err;
    // A size floor rules out an empty or stub file; what the picture shows is not checked.
    EXPECT_GT(std::filesystem::file_size(g.boardShot), 10000u);
}

// A person's drag with the mouse in the window swaps two pieces and uses one move.
TEST(BoardRun, TheWindowBoardIsPlayedWithTheMouse) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen") << "tests must not open a real window";
    TempDir dir;
    engine::LaunchOptions o = launch(dir, 5);
    o.windowWidth = 384;
    o.windowHeight = 640;
    GameOptions g;
    g.mode = GameOptions::Mode::Board;
    g.boardLevel = 1;
    ASSERT_FALSE(g.boardHeadless(o));

    // The scheduled callback uses this by reference and its address is also the schedule's target,
    // so it must stay alive until runBerrywick returns.
    struct Drive {
        int frame = 0, step = 0, waited = 0;
        engine::Vec2 from, to;
        unsigned movesAfter = 0;
        bool sawBoard = false;
    } d;
    // A motion event carries the left-button mask, which marks it as a drag rather than a hover.
    // SDL copies the event into its queue, so the local may go out of scope.
    auto mouse = [](Uint32 type, const engine::Vec2& p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    };
    auto quit = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };
    // Scheduled before the run starts, because runBerrywick keeps control until the run ends. The
    // callback is how the test acts on the live board.
    engine::Director::getInstance()->getScheduler()->schedule(
        [&](float) {
            ++d.frame;
            csBoard* b = csBoard::oncep;
            // Tested before the board pointer, so a board that never opens or never settles still
            // ends the run; sawBoard or movesAfter then fails the test instead of hanging it.
            if (d.frame > 4000) return quit();  // never wait for ever
            // A step is taken only on a settled board and at most one per call, so press, half-way
            // motion and release are spread over separate calls.
            if (!b || !b->settled()) return;
            d.sawBoard = true;
            engine::View* view = engine::Director::getInstance()->getOpenGLView();
            switch (d.step) {
                case 0: {
                    csMover::cell_set cleared;
                    for (const auto& s : b->legal_swaps()) {
                        b->trial_swap(s.first, s.second, cleared);
                        csCandy* first = b->pieces[s.first].candy;
                        // Skips swaps that would clear fewer than three cells, and those whose
                        // first piece has flag 3.
                        if (cleared.size() < 3 || (first && first->flag == 3)) continue;
                        d.from = view->designToPixel(POS::_ptp(s.first));
                        d.to = view->designToPixel(POS::_ptp(s.second));
                        // Leaves the loop, not the switch, so the press below still goes out at
                        // the swap just found.
                        break;
                    }
                    mouse(SDL_MOUSEBUTTONDOWN, d.from);
                    ++d.step;
                    break;
                }
                case 1:
                    mouse(SDL_MOUSEMOTION, (d.from + d.to) * 0.5f);
                    ++d.step;
                    break;
                case 2:
                    mouse(SDL_MOUSEMOTION, d.to);
                    mouse(SDL_MOUSEBUTTONUP, d.to);
                    ++d.step;
                    break;
                default:
                    // Settled again after the move.
                    if (++d.waited < 3) break;
                    // Copied while the run is still going, so the check after it does not depend
                    // on what remains of the level data.
                    d.movesAfter = sharec_sgd()->movesUsed;
                    quit();
                    break;
            }
        },
        &d, 0, false, "drive-board");
    ASSERT_EQ(runBerrywick(o, g), 0);
    EXPECT_TRUE(d.sawBoard) << "the board screen did not open in the window";
    EXPECT_EQ(d.movesAfter, 1u) << "a matching drag with the mouse uses one move";
}
