/*
 * Plays a board without a window: a bot picks swaps, drags them in as touches and reports the
 * board after each move. prepare() sets the store and the level, then play() launches the
 * application, waits for the first board to rest and repeats choose, drag, settle and print. The
 * game advances through driver.frame(), so waiting means stepping frames and testing the board
 * between them. A non-zero code ends the move loop and skips the picture and tree output.
 */
#include "board/csBoardHarness.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "base/zu_rand.h"
#include "board/csBoard.h"
#include "engine/core/Application.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Script.h"
#include "engine/platform/StopSignals.h"
#include "helpers/hPick.h"
#include "level/csGD.h"

namespace {

constexpr int kStartFrames = 3000;   // frames the first board may take to come to rest
constexpr int kMoveFrames = 6000;    // frames a move may take to settle (100 s of play)


// One cell as two characters: type and class ('o' fruit, 'h' hard, 'f' food, 'm' mire piece,
// 'g' goal icon; upper case when the cell lies under mire); "##" a hole, ".." an empty cell.
std::string cellPair(csMover& b, const h_pos& c) {
    if (!b.exists(c)) return "##";
    csCandy* p = b.pieces[c].candy;
    const bool mire = b.overlay[c].candy != nullptr;
    if (!p) return mire ? ".M" : "..";
    char cls;
    switch (p->flag) {
        case 0: cls = 'o'; break;
        case 1: cls = 'h'; break;
        // Class 2 holds both food and mire pieces; type 7 tells them apart.
        case 2: cls = p->type == 7 ? 'm' : 'f'; break;
        default: cls = 'g'; break;
    }
    // Shifts the letter to upper case by the distance between the two alphabets: 'o' becomes 'O'.
    if (mire) cls = static_cast<char>(cls - 'a' + 'A');
    return std::string(1, static_cast<char>('0' + p->type)) + cls;
}

// What one move did, filled by play() and read by the two printers. a and b mean something when
// played is true; otherwise they stay (0, 0).
struct MoveReport {
    int move = 0;
    h_pos a, b;
    bool played = false;
    int frames = 0;
    int chain = 0;
};

void printText(FILE* out, csMover& b, const MoveReport& r) {
    const csGD* gd = sharec_sgd();
    if (r.played) {
        std::fprintf(out, "move %d: swap (%d,%d)-(%d,%d)\n", r.move, r.a.x, r.a.y, r.b.x, r.b.y);
    } else {
        std::fprintf(out, "move %d: no legal swap\n", r.move);
    }
    // Row 8 is the top of the board, so counting down prints the rows as they appear on screen.
    for (int y = 8; y >= 0; --y) {
        std::fprintf(out, "  %d |", y);
        for (int x = 0; x < 9; ++x) {
            csCandy* p = b.pieces[h_pos(x, y)].candy;
            // One character wide to keep the columns aligned; a piece without a number, or an
            // empty cell, gives a blank.
            char lt = p && p->lt ? static_cast<char>('0' + p->lt) : ' ';
            std::fprintf(out, " %s%c", cellPair(b, h_pos(x, y)).c_str(), lt);
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "     ");
    for (int x = 0; x < 9; ++x) std::fprintf(out, "  %d ", x);
    std::fputc('\n', out);
    std::fprintf(out, "  movesUsed %u/%u  score %d  chain %d  reshuffles %d  frames %d\n", gd->movesUsed, gd->moves,
                 b.score, r.chain, b.reshuffles(), r.frames);
    std::fprintf(out, "  cleared %d: fruit %d, hard %d, food and mire %d, icons %d; fruit by type", b.piecesCleared, b.cleared[0][0],
                 b.cleared[1][0], b.cleared[2][0], b.cleared[3][0]);
    // Classes 0 and 1 match each other, so both count as fruit of the same type here.
    for (int t = 1; t <= 7; ++t) std::fprintf(out, " %d", b.cleared[0][t] + b.cleared[1][t]);
    std::fputc('\n', out);
}

// Writes one object on one line per move, so a reader can split the output at line ends. The row
// strings need no escaping, as cellPair() yields digits, letters, '#' and '.'.
void printJson(FILE* out, csMover& b, const MoveReport& r) {
    const csGD* gd = sharec_sgd();
    std::string s = "{\"move\":" + std::to_string(r.move);
    // The level is stored from 0 and reported from 1, the way prepare() takes it.
    s += ",\"level\":" + std::to_string(gd->level + 1) + ",\"kind\":" + std::to_string(gd->kind);
    if (r.played) {
        s += ",\"swap\":[[" + std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "],[" + std::to_string(r.b.x) +
             "," + std::to_string(r.b.y) + "]]";
    } else {
        s += ",\"swap\":null";
    }
    s += ",\"board\":[";
    for (int y = 8; y >= 0; --y) {
        s += "\"";
        for (int x = 0; x < 9; ++x) s += cellPair(b, h_pos(x, y));
        s += y ? "\"," : "\"";
    }
    s += "],\"movesUsed\":" + std::to_string(gd->movesUsed) + ",\"moves\":" + std::to_string(gd->moves);
    s += ",\"score\":" + std::to_string(b.score) + ",\"chain\":" + std::to_string(r.chain);
    s += ",\"reshuffles\":" + std::to_string(b.reshuffles()) + ",\"frames\":" + std::to_string(r.frames);
    // cleared[class][type], type 0 holding the class total.
    s += ",\"cleared\":[";
    for (int f = 0; f < 4; ++f) {
        s += "[";
        for (int t = 0; t < 8; ++t) s += std::to_string(b.cleared[f][t]) + (t < 7 ? "," : "");
        s += f < 3 ? "]," : "]";
    }
    s += "],\"numbers\":[";
    bool first = true;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            csCandy* p = b.pieces[h_pos(x, y)].candy;
            if (!p || !p->lt) continue;
            if (!first) s += ",";
            first = false;
            s += "{\"cell\":[" + std::to_string(x) + "," + std::to_string(y) + "],\"value\":" + std::to_string(p->lt) +
                 "}";
        }
    }
    s += "]}\n";
    std::fputs(s.c_str(), out);
}

// Steps frames until the board rests (and has looked for its next move); false when it does not.
bool settle(engine::HeadlessDriver& driver, int limit, int& frames, int& chain) {
    frames = 0;
    chain = 0;
    for (; frames < limit && !engine::StopSignals::caught(); ++frames) {
        // Looked up anew each round, since a frame can replace or destroy the board. The test
        // comes before the frame, so a board already at rest costs 0 frames.
        csBoard* b = csBoard::oncep;
        if (b && b->settled()) return true;
        driver.frame();
        // Keeps the highest chain seen after any stepped frame, whatever the board's own counter
        // holds once it rests.
        if (csBoard::oncep) chain = std::max(chain, csBoard::oncep->chain);
    }
    // The loop can end right after its last allowed frame without testing the board, so it is
    // tested once more here.
    return csBoard::oncep && csBoard::oncep->settled();
}

// A drag from the centre of a to the centre of b, as a finger makes it.
void drag(engine::HeadlessDriver& driver, const h_pos& a, const h_pos& b) {
    const engine::Vec2 p0 = POS::_ptp(a), p1 = POS::_ptp(b);
    driver.touchDown(p0.x, p0.y);
    driver.frame();
    // Three moves, one frame each, at a third, two thirds and the full way. Between neighbours 80
    // units apart each step is about 26.7 units; with the press and the release a drag takes five
    // frames.
    for (int i = 1; i <= 3; ++i) {
        const float t = i / 3.0f;
        driver.touchMove(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t);
        driver.frame();
    }
    driver.touchUp(p1.x, p1.y);
    driver.frame();
}

}  // namespace

void csBoardHarness::prepare(int level) {
    // Stored values live in memory for this run, so playing leaves the saved ones on disk alone.
    // This has to come before play() launches the application, which may read them as it starts.
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    // Levels count from 1 here and from 0 in csBoard: 5 becomes 4, while 0 and negative numbers
    // become the first level.
    csBoard::setLevel(static_cast<unsigned>(std::max(level, 1) - 1));
}

// Returns 0 after a normal run, 1 when a board does not settle in time, 2 when set-up, the screen
// or an output fails, and 128 plus the signal number when stopped by a signal.
int csBoardHarness::play(engine::Application& app, const engine::LaunchOptions& l, const csBoardHarnessOptions& o,
                         FILE* out, FILE* err) {
    const char* program = l.programName.c_str();
    int code = 0;
    {
        engine::HeadlessDriver driver(l);
        std::string error;
        if (!driver.setUp(error)) {
            std::fprintf(err, "%s: %s\n", program, error.c_str());
            return 2;
        }
        // SIGTERM and SIGINT end the bot's run between frames, saved like a normal end.
        engine::StopSignals::Scope stopSignals;
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(err, "%s: the application did not start\n", program);
            return 2;
        }
        driver.frame();
        int frames = 0, chain = 0;
        if (!csBoard::oncep) {
            std::fprintf(err, "%s: the board screen did not open\n", program);
            code = 2;
        } else if (!settle(driver, kStartFrames, frames, chain)) {
            std::fprintf(err, "%s: the first board did not come to rest in %d frames\n", program, kStartFrames);
            code = 1;
        }
        // The bot has its own generator, so its choices take no draws from zu_rand() and do not
        // shift the pieces the game deals.
        std::mt19937_64 pick(l.hasSeed ? l.seed : static_cast<uint64_t>(zu_now()));
        for (int m = 1; code == 0 && m <= o.moves && !engine::StopSignals::caught(); ++m) {
            csBoard* b = csBoard::oncep;
            MoveReport r;
            r.move = m;
            // Every swap the board would accept, with what it clears at once.
            std::vector<std::pair<h_pos, h_pos>> good;
            std::vector<size_t> sizes;
            csMover::cell_set cleared;
            for (const auto& s : b->legal_swaps()) {
                b->trial_swap(s.first, s.second, cleared);
                // good and sizes grow together, so one index fits both; a pair skipped here must
                // enter neither.
                if (cleared.size() < 3) continue;
                good.push_back(s);
                sizes.push_back(cleared.size());
            }
            // With no swap to play, the move is still settled and reported, with played left
            // false, and the loop goes on to the next one.
            if (!good.empty()) {
                size_t chosen;
                // Every bot name other than "random" plays greedily.
                if (o.bot == "random") {
                    chosen = hPickIndex(pick, good.size());
                } else {
                    const size_t best = *std::max_element(sizes.begin(), sizes.end());
                    // Sizes 3, 5, 4, 5 give best = 5 and ties = {1, 3}; one of those two indices
                    // is then drawn, so equal swaps are not decided by list order.
                    std::vector<size_t> ties;
                    for (size_t i = 0; i < sizes.size(); ++i)
                        if (sizes[i] == best) ties.push_back(i);
                    chosen = ties[hPickIndex(pick, ties.size())];
                }
                r.a = good[chosen].first;
                r.b = good[chosen].second;
                // A touch that starts on a goal icon uses it instead of dragging: start from the fruit.
                csCandy* first = b->pieces[r.a].candy;
                if (first && first->flag == 3) std::swap(r.a, r.b);
                r.played = true;
                drag(driver, r.a, r.b);
            }
            // The frames and chain reported are counted from here, after the five frames of the
            // drag itself.
            if (!settle(driver, kMoveFrames, r.frames, r.chain)) {
                std::fprintf(err, "%s: move %d did not settle in %d frames\n", program, m, kMoveFrames);
                code = 1;
            }
            // The report is printed even when the move did not settle, which shows the state the
            // board was stuck in.
            if (o.json) {
                printJson(out, *csBoard::oncep, r);
            } else {
                printText(out, *csBoard::oncep, r);
            }
            // Flushed per move so that a program reading a pipe gets each report as it is made.
            std::fflush(out);
        }
        // Tested before code is used: a signal during settle() also sets code to 1, yet the result
        // must name the signal, such as 143 for SIGTERM (15).
        if (int sig = engine::StopSignals::caught()) {
            std::fprintf(err, "%s: stopped by signal %d (%s)\n", program, sig, strsignal(sig));
            return 128 + sig;
        }
        if (code == 0 && !o.shot.empty()) {
            engine::ScriptStep shot{engine::ScriptStep::Kind::Shot, 0, 0, 0, 0, 0, 0, o.shot};
            if (driver.execute(shot, error) != 0) {
                std::fprintf(err, "%s: %s\n", program, error.c_str());
                code = 2;
            }
        }
        // Runs after the picture, and a failed picture has set code by now, so the tree is then
        // not written.
        if (code == 0 && !l.treePath.empty() && !driver.writeTree(l.treePath, error)) {
            std::fprintf(err, "%s: %s\n", program, error.c_str());
            code = 2;
        }
    }
    return code;
}
