#include "game/csPlayHarness.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "ZuMenu.h"
#include "base/zu_rand.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Script.h"
#include "engine/platform/StopSignals.h"
#include "engine/scene/Scene.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "helpers/hPick.h"
#include "level/csGD.h"
#include "panels/csOver.h"
#include "panels/csPlay.h"
#include "screens/csMain.h"
#include "screens/csMap.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_prop.h"

using engine::ScriptStep;
using engine::Vec2;

namespace {

constexpr int kPanelSettle = 40;  // frames for a panel to slide in and its tap lock to pass

// Runs steps through the driver exactly as a script would, and keeps them as script text.
class Player {
public:
    Player(engine::HeadlessDriver& d, bool keep) : driver_(d), keep_(keep) {}

    int frames() const { return driver_.frameCount(); }
    void wait(int n) {
        if (n <= 0) return;
        pendingWait_ += n;
        driver_.frames(n);
    }
    void tap(const Vec2& p) { run(ScriptStep{ScriptStep::Kind::Tap, 0, p.x, p.y, 0, 0, 0, {}}); }
    void drag(const Vec2& a, const Vec2& b, int moveFrames) {
        run(ScriptStep{ScriptStep::Kind::Drag, 0, a.x, a.y, b.x, b.y, moveFrames / 60.0f, {}});
    }
    std::string text() {
        flushWait();
        return text_;
    }

private:
    void flushWait() {
        if (pendingWait_ == 0) return;
        char line[64];
        std::snprintf(line, sizeof line, "wait %.6f\n", pendingWait_ / 60.0);
        if (keep_) text_ += line;
        pendingWait_ = 0;
    }
    void run(const ScriptStep& s) {
        flushWait();
        std::string error;
        driver_.execute(s, error);
        if (!keep_) return;
        char line[128];
        if (s.kind == ScriptStep::Kind::Tap) {
            std::snprintf(line, sizeof line, "tap %.3f %.3f\n", s.x0, s.y0);
        } else {
            std::snprintf(line, sizeof line, "drag %.3f %.3f %.3f %.3f %.6f\n", s.x0, s.y0, s.x1, s.y1, s.seconds);
        }
        text_ += line;
    }

    engine::HeadlessDriver& driver_;
    bool keep_;
    int pendingWait_ = 0;
    std::string text_;
};

// How much a set of cleared cells does for the level's goal, as a player would judge it: every
// cell counts, and cells that serve the goal count ten times more (fruit on a clear-count level
// by the number it shows).
size_t goalWeight(csGame& g, const csMover::cell_set& cells) {
    const csGD* gd = sharec_sgd();
    size_t w = 0;
    for (const h_pos& c : cells) {
        w += 1;
        csCandy* p = g.pieces[c].candy;
        switch (g.levelKind) {
            case csGD::kindCollect:
            case csGD::kindBoss:
                if (p && p->type >= 1 && p->type <= 7 && gd->goals[0][p->type] != 0) w += 10;
                break;
            case csGD::kindMire:
                if (g.overlay[c].candy) w += 10;
                break;
            case csGD::kindClear:
                // Ordinary pieces count with their numbers; hard ones not at all.
                if (p && p->flag == 0) w += 10 * static_cast<size_t>(p->lt + 1);
                break;
            case csGD::kindFood:
                for (int y = c.y + 1; y < 9; ++y) {
                    csCandy* above = g.pieces[h_pos(c.x, y)].candy;
                    if (above && above->isFood()) w += 10;
                }
                break;
            default:
                break;
        }
    }
    return w;
}

// A move of the bot: a swap of two cells, or a tap on a goal-icon piece that acts by itself.
struct Move {
    h_pos a, b;
    bool tap = false;
};

// What a goal-icon piece's use is worth to the bot: about a clear of nine.
constexpr size_t kIconWeight = 9;

// The bot's next move on a board at rest; false when none acts.
bool chooseMove(csGame& g, csPlayOptions::Bot bot, std::mt19937_64& pick, Move& out) {
    std::vector<Move> moves;
    std::vector<size_t> weights;
    csMover::cell_set cleared;
    for (const auto& s : g.legal_swaps()) {
        csCandy* pa = g.pieces[s.first].candy;
        csCandy* pb = g.pieces[s.second].candy;
        // The icon that clears beside a fruit acts when swapped with one.
        const bool icon = (pa && pa->flag == 3 && pa->type == 3 && pb && pb->isCandy()) ||
                          (pb && pb->flag == 3 && pb->type == 3 && pa && pa->isCandy());
        if (icon) {
            moves.push_back(Move{s.first, s.second, false});
            weights.push_back(kIconWeight);
            continue;
        }
        g.trial_swap(s.first, s.second, cleared);
        if (cleared.size() < 3) continue;
        moves.push_back(Move{s.first, s.second, false});
        weights.push_back(goalWeight(g, cleared));
    }
    // The icons that act by a tap.
    for (int i = 0; i < g.cellOrder->size(); ++i) {
        const h_pos c = (*g.cellOrder)[i];
        csCandy* p = g.pieces[c].candy;
        if (p && p->flag == 3 && (p->type == 1 || p->type == 2)) {
            moves.push_back(Move{c, c, true});
            weights.push_back(kIconWeight);
        }
    }
    if (moves.empty()) return false;
    size_t chosen;
    if (bot == csPlayOptions::Bot::Random) {
        chosen = hPickIndex(pick, moves.size());
    } else {
        const size_t best = bot == csPlayOptions::Bot::Greedy ? *std::max_element(weights.begin(), weights.end())
                                                              : *std::min_element(weights.begin(), weights.end());
        std::vector<size_t> ties;
        for (size_t i = 0; i < weights.size(); ++i)
            if (weights[i] == best) ties.push_back(i);
        chosen = ties[hPickIndex(pick, ties.size())];
    }
    out = moves[chosen];
    return true;
}

Vec2 worldPos(engine::Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

// The result panel's button of `tag` (the close buttons are 1601, 1701, 1801), or null.
engine::Node* resultButton(int tag) {
    csOver* over = csOver::oncep;
    return over && over->content ? over->content->getChildByTag(tag) : nullptr;
}

// Fills what the level came to from the level description, the screen and the result panel.
void readOutcome(const csPlayOptions&, int frames, csPlayOutcome& out) {
    const csGD* gd = sharec_sgd();
    out.level = static_cast<int>(gd->level) + 1;
    out.kind = gd->kind;
    out.subKind = gd->subKind;
    out.movesUsed = gd->movesUsed;
    out.moves = gd->moves;
    out.frames = frames;
    if (csGame* g = csGame::oncep) {
        out.goalsLeft = g->goalsLeft();
        out.score = static_cast<unsigned>(g->score);
        out.stars = g->stars;
    }
    out.bossLeft = gd->kind == csGD::kindBoss && gd->goals[1][0] > gd->goals[2][0] ? gd->goals[1][0] - gd->goals[2][0] : 0;
    if (csOver* over = csOver::oncep) {
        out.mode = over->mode;
        out.won = over->mode == csGame::overPassed;
        out.gold = out.won ? gd->goldWon : 0;
        out.stars = gd->stars;
        out.score = gd->score;
    }
}

// The running screen's main layer of class T, or null.
template <class T>
T* screenLayer() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (engine::Node* c : s->getChildren())
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// From the main menu to the tapped stop of `level` (1-based) on the map, as a player goes.
bool reachFromMenu(Player& player, int level, FILE* err) {
    // The menu's buttons pop in after the title.
    int until = player.frames() + 180;
    engine::Node* play = nullptr;
    while (player.frames() < until) {
        csMain* menu = screenLayer<csMain>();
        play = menu ? menu->getChildByTag(csMain::tagPlay) : nullptr;
        if (play && play->getScale() >= 1 && play->getNumberOfRunningActions() <= 1) break;
        player.wait(1);
    }
    if (!play) {
        std::fprintf(err, "the main menu did not show its play button\n");
        return false;
    }
    player.wait(10);
    player.tap(worldPos(play));
    // The map builds its stops over its first frames.
    csMap* map = nullptr;
    until = player.frames() + 240;
    while (player.frames() < until) {
        map = screenLayer<csMap>();
        if (map && map->buildStep() > csMap::stepLabels) break;
        player.wait(1);
    }
    if (!map || map->buildStep() <= csMap::stepLabels) {
        std::fprintf(err, "the level map did not open\n");
        return false;
    }
    engine::Node* stop = map->mapLayer()->getChildByTag(csMap::tagLevel + level - 1);
    if (!dynamic_cast<ZuMenu*>(stop)) {
        std::fprintf(err, "level %d is locked on the map\n", level);
        return false;
    }
    // Slow drags (no fling) in a column without stops until the stop is between the bottom
    // buttons and the status bar, or the map's end stops it.
    const Vec2 free(740, 640);
    for (int i = 0; i < 20; ++i) {
        const float y = worldPos(stop).y;
        if (y > 130 && y < 1100) break;
        const float dy = std::max(-600.0f, std::min(600.0f, 640 - y));
        player.drag(free, free + Vec2(0, dy), 50);
        player.wait(5);
        if (worldPos(stop).y == y) break;
    }
    player.wait(kPanelSettle);
    player.tap(worldPos(stop));
    return true;
}

// One step of the bot in the game screen: closes the prop shop's introduction page, follows a
// tutorial's hand, or makes a move when the board is at rest; otherwise lets a frame pass.
void playStep(Player& player, csGame& game, csPlayOptions::Bot bot, std::mt19937_64& pick) {
    csGame* g = &game;
    // The prop tutorial starts with the shop's introduction page: close it.
    if (shop_prop* shop = shop_prop::prop_ct) {
        engine::Node* ok = shop->content() ? shop->content()->getChildByTag(shop_prop::tagUnlockOk) : nullptr;
        player.wait(kPanelSettle);
        if (ok && shop_prop::prop_ct == shop) player.tap(worldPos(ok));
        player.wait(kPanelSettle);
        return;
    }
    if (g->tutorialActive && g->delegate) {
        if (g->taughtProp == csGame::noProp && g->tutorialStep >= 3 && g->tutorialStep < 85) {
            player.drag(POS::_ptp(g->sourceCell), POS::_ptp(g->targetCell), 6);
            return;
        }
        if (g->taughtProp != csGame::noProp && g->tutorialStep >= 6 && g->tutorialStep < 80 &&
            g->propButtons[g->taughtProp]) {
            player.drag(worldPos(g->propButtons[g->taughtProp]), POS::_ptp(g->targetCell), 12);
            return;
        }
    }
    if (g->isTouchEnabled() && !g->over && g->settled() && !g->tutorialActive) {
        Move m;
        if (chooseMove(*g, bot, pick, m)) {
            if (m.tap) {
                player.tap(POS::_ptp(m.a));
            } else {
                player.drag(POS::_ptp(m.a), POS::_ptp(m.b), 6);
            }
            return;
        }
    }
    player.wait(1);
}

// Sets the driver up and launches the application; false, having said why, when either fails.
// The caller holds the run's stop signals around the launch.
bool setUpDriver(engine::HeadlessDriver& driver, FILE* err) {
    std::string error;
    if (driver.setUp(error)) return true;
    std::fprintf(err, "%s\n", error.c_str());
    return false;
}

bool launched(engine::Application& app, FILE* err) {
    if (app.applicationDidFinishLaunching()) return true;
    std::fprintf(err, "the application did not start\n");
    return false;
}

// Waits up to `patience` frames for the pre-level panel (the map opens it on arrival, or after
// the unlock's blinking when a level was just opened).
void awaitPanel(Player& player, int patience) {
    const int until = player.frames() + patience;
    while (!csPlay::oncep && player.frames() < until) player.wait(1);
}

// Waits for the pre-level panel, lets it slide in and taps its play button; false when no
// panel came.
bool startFromPanel(Player& player, int patience) {
    awaitPanel(player, patience);
    engine::Node* play =
        csPlay::oncep && csPlay::oncep->content ? csPlay::oncep->content->getChildByName("play") : nullptr;
    if (!play) return false;
    player.wait(kPanelSettle);
    player.tap(worldPos(play));
    return true;
}

}  // namespace

std::string csPlayHarness::json(const csPlayOutcome& o) {
    std::string s = "{\"level\":" + std::to_string(o.level) + ",\"kind\":" + std::to_string(o.kind);
    s += ",\"subKind\":" + std::to_string(o.subKind);
    s += std::string(",\"won\":") + (o.won ? "true" : "false");
    s += ",\"movesUsed\":" + std::to_string(o.movesUsed) + ",\"moves\":" + std::to_string(o.moves);
    s += ",\"stars\":" + std::to_string(o.stars) + ",\"score\":" + std::to_string(o.score);
    s += ",\"gold\":" + std::to_string(o.gold) + ",\"goalsLeft\":" + std::to_string(o.goalsLeft);
    s += ",\"bossLeft\":" + std::to_string(o.bossLeft) + ",\"frames\":" + std::to_string(o.frames);
    s += ",\"mode\":" + std::to_string(o.mode) + "}";
    return s;
}

std::string csPlayHarness::text(const csPlayOutcome& o) {
    static const char* const kinds[] = {"clear-count", "colour-collect", "food-drop", "mire", "boss"};
    char line[256];
    int n = std::snprintf(line, sizeof line, "level %d (%s): %s after %u of %u moves, %u stars, score %u, gold %u",
                          o.level, kinds[std::min(o.kind, 4u)], o.won ? "won" : "lost", o.movesUsed, o.moves, o.stars,
                          o.score, o.gold);
    if (o.kind == csGD::kindBoss) {
        n += std::snprintf(line + n, sizeof line - n, ", boss lives left %u", o.bossLeft);
    } else {
        n += std::snprintf(line + n, sizeof line - n, ", goals left %u", o.goalsLeft);
    }
    std::snprintf(line + n, sizeof line - n, ", %d frames", o.frames);
    return line;
}

int csPlayHarness::play(engine::HeadlessDriver& driver, engine::Application& app, const csPlayOptions& o,
                        csPlayOutcome& outcome, FILE* err) {
    outcome = csPlayOutcome();
    if (!setUpDriver(driver, err)) return 2;
    // SIGTERM and SIGINT end the level's run between frames, saved like a normal end.
    engine::StopSignals::Scope stopSignals;
    if (!launched(app, err)) return 2;
    driver.frame();
    Player player(driver, o.keepScript);
    std::mt19937_64 pick(o.hasSeed ? o.seed : static_cast<uint64_t>(zu_now()));

    constexpr int kPanelPatience = 150;
    auto startLevel = [&player] { return startFromPanel(player, kPanelPatience); };
    if (o.fromMenu && !reachFromMenu(player, o.level, err)) return 2;
    if (!startLevel()) {
        std::fprintf(err, "the pre-level panel did not open\n");
        return 2;
    }
    if (o.stopAtStart) {
        player.wait(kPanelSettle);
        readOutcome(o, player.frames(), outcome);
        outcome.script = player.text();
        if (csGame::oncep) return 0;
        std::fprintf(err, "level %d did not start\n", o.level);
        return 2;
    }

    size_t choice = 0;
    bool ended = false;
    while (player.frames() < frameLimit && !engine::StopSignals::caught()) {
        if (csOver::oncep) {
            ended = true;
            // Let the panel finish opening so that its labels are final.
            player.wait(kPanelSettle + 20);
            readOutcome(o, player.frames(), outcome);
            if (choice >= o.resultChoices.size()) break;
            engine::Node* button = resultButton(o.resultChoices[choice++]);
            if (!button) {
                std::fprintf(err, "the result panel (mode %d) has no button %d\n", outcome.mode,
                             o.resultChoices[choice - 1]);
                return 2;
            }
            player.tap(worldPos(button));
            player.wait(kPanelSettle);
            // A choice that leaves the game (next, skip, close) ends the run on the map, unless
            // the level the map opens is to be played.
            if (!csGame::oncep && !csOver::oncep) {
                const int chosen = o.resultChoices[choice - 1];
                const bool panelComes = chosen == csOver::tagNext || chosen == csOver::tagSkip;
                if (choice >= o.resultChoices.size() || o.resultChoices[choice] != choicePlay) {
                    if (panelComes) {
                        awaitPanel(player, kPanelPatience);
                        player.wait(kPanelSettle);
                    }
                    break;
                }
                ++choice;
                ended = false;
                if (!startLevel()) {
                    std::fprintf(err, "the next level's pre-level panel did not open\n");
                    return 2;
                }
            }
            continue;
        }
        csGame* g = csGame::oncep;
        if (!g) {
            player.wait(1);
            continue;
        }
        playStep(player, *g, o.bot, pick);
    }
    outcome.frames = player.frames();
    outcome.script = player.text();
    if (int sig = engine::StopSignals::caught()) {
        std::fprintf(err, "stopped by signal %d (%s)\n", sig, strsignal(sig));
        return 128 + sig;
    }
    if (!ended) {
        readOutcome(o, player.frames(), outcome);
        std::fprintf(err, "level %d did not end within %d frames\n", o.level, frameLimit);
        return 1;
    }
    return 0;
}

void csPlayHarness::prepareLevelStart(int level) {
    csPlay::need_sublives = 1;
    share_sgd()->level = static_cast<unsigned>(std::min(std::max(level, 1), csGD::maxLevel + 1) - 1);
    // Straight to that level's panel: no unlock is left over to be shown first.
    csGameLinks::share().mapNext = true;
    csGameLinks::share().mapUnlock = false;
}

namespace {

// The close button of the result panel in `mode` (continue offered, passed, failed).
int closeTag(int mode) {
    switch (mode) {
        case csGame::overContinue: return 1701;
        case csGame::overPassed: return 1601;
        default: return 1801;
    }
}

// Frames the map is given to come up before the next level is picked on it.
constexpr int kMapSettle = 60;

}  // namespace

int csPlayHarness::soak(engine::HeadlessDriver& driver, engine::Application& app, const csSoakOptions& o,
                        csSoakReport& report, FILE* err) {
    using Wall = std::chrono::steady_clock;
    report = csSoakReport();
    if (!setUpDriver(driver, err)) return 2;
    engine::StopSignals::Scope stopSignals;
    if (!launched(app, err)) return 2;
    // A player who has reached every level: any level can be picked, and the map holds the same
    // from the first level on (each level reached adds its button and stars to it).
    PageData::shareDatac()->levelReached = csGD::maxLevel;
    const Wall::time_point start = Wall::now();
    auto elapsed = [&start] { return std::chrono::duration<double>(Wall::now() - start).count(); };
    driver.frame();
    Player player(driver, false);
    std::mt19937_64 pick(o.hasSeed ? o.seed : static_cast<uint64_t>(zu_now()));
    // 53 is prime to 200: the levels go round all of them, from a starting point of the seed's.
    int level = static_cast<int>(share_sgd()->level) + 1;
    const int step = 53;

    auto startLevel = [&player] { return startFromPanel(player, 120); };
    auto sample = [&] {
        csSoakSample s;
        s.seconds = elapsed();
        s.levels = report.levels;
        s.frames = player.frames();
        s.stats = engine::ProcessStats::sample();
        report.samples.push_back(s);
    };

    const double interval = o.seconds / std::max(1, o.samples);
    double nextSample = 0;
    int code = 0;
    while (!engine::StopSignals::caught()) {
        if (!startLevel()) {
            std::fprintf(err, "level %d: the pre-level panel did not open\n", level);
            code = 2;
            break;
        }
        // Played until its result panel opens; a continue offer is declined, and the close
        // buttons lead back to the map.
        const int levelStart = player.frames();
        int mode = -1;
        bool counted = false;
        while (!engine::StopSignals::caught()) {
            if (player.frames() - levelStart > frameLimit) {
                std::fprintf(err, "level %d did not end within %d frames\n", level, frameLimit);
                code = 1;
                break;
            }
            if (csOver::oncep) {
                player.wait(kPanelSettle + 20);
                if (!csOver::oncep) continue;
                mode = csOver::oncep->mode;
                // A level counts once, at its first result panel (a declined continue offer is
                // followed by the failed one).
                if (!counted) {
                    counted = true;
                    const csGD* gd = sharec_sgd();
                    ++report.levels;
                    report.kinds[std::min(gd->kind, 4u)] += 1;
                    if (mode == csGame::overPassed) ++report.won;
                }
                engine::Node* button = resultButton(closeTag(mode));
                if (!button) {
                    std::fprintf(err, "level %d: the result panel (mode %d) has no close button\n", level, mode);
                    code = 2;
                    break;
                }
                player.tap(worldPos(button));
                player.wait(kPanelSettle);
                if (!csGame::oncep && !csOver::oncep) break;
                continue;
            }
            if (csGame* g = csGame::oncep) {
                playStep(player, *g, o.bot, pick);
            } else {
                player.wait(1);
            }
        }
        if (code != 0 || engine::StopSignals::caught()) break;
        // On the map.
        player.wait(kMapSettle);
        const bool done = elapsed() >= o.seconds;
        if (report.samples.empty() || done || elapsed() >= nextSample) {
            sample();
            nextSample = report.samples.back().seconds + interval;
        }
        if (done) break;
        // The next level, as the map's level button opens it.
        level = (level - 1 + step) % (csGD::maxLevel + 1) + 1;
        if (shop_lg::livesNum() < 1) shop_lg::add_lives(1);
        share_sgd()->setData(static_cast<unsigned>(level - 1));
        if (!csPlay::create()) {
            std::fprintf(err, "level %d: the pre-level panel could not be made\n", level);
            code = 2;
            break;
        }
    }
    report.frames = player.frames();
    report.seconds = elapsed();
    if (int sig = engine::StopSignals::caught()) {
        std::fprintf(err, "stopped by signal %d (%s)\n", sig, strsignal(sig));
        return 128 + sig;
    }
    return code;
}

bool csSoakReport::flat(const csSoakOptions& o, std::string& why) const {
    why.clear();
    // The first sample is the warm-up: caches fill as the first level's pictures load.
    const size_t n = samples.size() > 0 ? samples.size() - 1 : 0;
    if (n < 4) {
        why = "too few samples to judge (" + std::to_string(n) + " after the warm-up, 4 needed)\n";
        return false;
    }
    const size_t q = n / 4;
    auto highest = [this](size_t from, size_t count, int64_t engine::ProcessStats::*field) {
        int64_t m = samples[from].stats.*field;
        for (size_t i = from; i < from + count; ++i) m = std::max(m, samples[i].stats.*field);
        return m;
    };
    struct Figure {
        const char* name;
        int64_t engine::ProcessStats::*field;
        int64_t margin;
        double share;
    };
    const Figure figures[] = {
        {"resident KB", &engine::ProcessStats::residentKb, o.residentMarginKb, o.residentMarginShare},
        {"live objects", &engine::ProcessStats::liveObjects, o.liveMargin, o.liveMarginShare},
        {"open files", &engine::ProcessStats::openFiles, 0, 0.0},
    };
    for (const Figure& f : figures) {
        const int64_t first = highest(1, q, f.field), last = highest(samples.size() - q, q, f.field);
        if (first < 0 || last < 0) continue;  // not readable here
        const int64_t allowed = first + f.margin + static_cast<int64_t>(static_cast<double>(first) * f.share);
        if (last > allowed) {
            char line[160];
            std::snprintf(line, sizeof line, "%s grew: %lld in the first quarter, %lld in the last (allowed %lld)\n",
                          f.name, static_cast<long long>(first), static_cast<long long>(last),
                          static_cast<long long>(allowed));
            why += line;
        }
    }
    return why.empty();
}

std::string csSoakReport::table() const {
    std::string out = "   seconds  levels     frames  resident KB  (anonymous)  live objects  open files\n";
    char line[160];
    for (const csSoakSample& s : samples) {
        std::snprintf(line, sizeof line, "%10.1f %7d %10lld %12lld %12lld %13lld %11lld\n", s.seconds, s.levels,
                      static_cast<long long>(s.frames), static_cast<long long>(s.stats.residentKb),
                      static_cast<long long>(s.stats.anonymousKb), static_cast<long long>(s.stats.liveObjects),
                      static_cast<long long>(s.stats.openFiles));
        out += line;
    }
    static const char* const kinds[] = {"clear-count", "colour-collect", "food-drop", "mire", "boss"};
    std::snprintf(line, sizeof line, "%d levels (%d won) in %.1f s, %lld frames;", levels, won, seconds,
                  static_cast<long long>(frames));
    out += line;
    for (int k = 0; k < 5; ++k) {
        std::snprintf(line, sizeof line, " %s %u", kinds[k], this->kinds[k]);
        out += line;
    }
    out += "\n";
    return out;
}
