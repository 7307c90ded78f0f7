#pragma once
// Plays a whole level headless, as a player meets it: the pre-level panel opens, its play button
// is tapped, and a bot makes moves in the real game screen (through the same touch steps a
// script uses) until the level ends; then the outcome is reported. The bot follows a
// tutorial's hand when one runs and closes the prop shop's introduction page. The run can be
// kept as a headless script (waits, taps and drags) that replays the same game under the same
// seed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/ProcessStats.h"

namespace engine {
class Application;
class HeadlessDriver;
}  // namespace engine

struct csPlayOptions {
    enum class Bot {
        Random,  // any swap that clears something
        Greedy,  // the swap that does most for the goal (goal pieces weigh ten times more)
        Least,   // the swap that does least for the goal: plays a level towards a loss
    };
    int level = 1;  // 1..200 as the map shows it
    bool hasSeed = false;
    uint64_t seed = 0;  // picks among equal moves; the game's own seed is the run's
    Bot bot = Bot::Greedy;
    bool keepScript = false;  // keep the run as script text (outcome.script)
    // The buttons to tap, in turn, each time the result panel opens (tags of csOver; the close
    // buttons are 1601, 1701 and 1801 by mode), and choicePlay for the play button of the
    // pre-level panel the map opens after next or skip. The run stops at a result panel once
    // they are used up, and on the map when a choice leaves the game and no play follows.
    std::vector<int> resultChoices;
    // Stop as soon as the game screen is up (the level as generated, nothing played).
    bool stopAtStart = false;
    // Start at the main menu and reach the level as a player does: the menu's play button, the
    // map (scrolled until the level's stop shows) and the stop. The level must be open.
    bool fromMenu = false;
};

// What a played level came to.
struct csPlayOutcome {
    int level = 0;  // 1..200
    unsigned kind = 0;
    unsigned subKind = 0;
    bool won = false;
    unsigned movesUsed = 0;
    unsigned moves = 0;  // the budget (after the adaptation at level start)
    unsigned stars = 0;
    unsigned score = 0;
    unsigned gold = 0;   // paid for a pass
    unsigned goalsLeft = 0;
    unsigned bossLeft = 0;
    int frames = 0;
    int mode = -1;  // the result panel's mode
    std::string script;
};

// A long run: level after level played in one application, as a player who keeps playing meets
// them (the pre-level panel, the game screen, the result panel's close button, the level map,
// the next level's panel), for a stated wall time, with samples of what the process holds.
struct csSoakOptions {
    double seconds = 60;  // wall time of play
    bool hasSeed = false;
    uint64_t seed = 0;    // picks the levels and among equal moves
    csPlayOptions::Bot bot = csPlayOptions::Bot::Greedy;
    int samples = 24;     // about this many samples over the run, taken between levels
    // Growth allowed from the first quarter's highest sample to the last quarter's: resident
    // memory by this many KB plus this share of the first figure, live objects by this many plus
    // this share, open files not at all.
    int64_t residentMarginKb = 2 * 1024;
    double residentMarginShare = 0.05;
    int64_t liveMargin = 64;
    double liveMarginShare = 0.01;
};

struct csSoakSample {
    double seconds = 0;  // since the run started
    int levels = 0;      // levels ended so far
    int64_t frames = 0;
    engine::ProcessStats stats;
};

struct csSoakReport {
    std::vector<csSoakSample> samples;  // the first is taken after the first level (the warm-up)
    int levels = 0, won = 0;
    int64_t frames = 0;
    double seconds = 0;
    unsigned kinds[5] = {};  // levels played by kind

    // Whether nothing grew: the highest of the last quarter of the samples after the warm-up
    // against the highest of the first quarter, within the options' margins. False with the
    // figures that grew in `why`; false too with fewer than four samples after the warm-up.
    bool flat(const csSoakOptions& o, std::string& why) const;
    std::string table() const;
};

class csPlayHarness {
public:
    static constexpr int frameLimit = 60 * 60 * 20;  // 20 minutes of play
    static constexpr int choicePlay = 208;           // the pre-level panel's play button

    // Launches `app` on `driver` (not yet set up) and plays. The first screen of `app` must be
    // the map's (prepareLevelStart done). Returns 0 when the level ended, 1 when it did not end
    // within the frame limit, 2 when it could not start; `err` gets the reason.
    static int play(engine::HeadlessDriver& driver, engine::Application& app, const csPlayOptions& options,
                    csPlayOutcome& outcome, FILE* err);
    static std::string json(const csPlayOutcome& o);
    static std::string text(const csPlayOutcome& o);

    // Plays level after level on `app` (launched here on `driver`, not yet set up; the first
    // screen the map's, as for play()) until `seconds` of wall time have passed, sampling between
    // levels. The player is given every level reached, and the levels go round all 200 in a
    // scattered order; a player out of lives is given one, as the lives shop would. Returns 0
    // when the run ended in time, 1 when a level did not end within the frame limit, 2 when a
    // level could not start, 128 + N when signal N stopped it; `report` holds what was played
    // and sampled.
    static int soak(engine::HeadlessDriver& driver, engine::Application& app, const csSoakOptions& options,
                    csSoakReport& report, FILE* err);

    // Makes the map's screen, when it is entered, generate `level` (1..200) and open its
    // pre-level panel, as the map does when the player picks the level.
    static void prepareLevelStart(int level);
};
