#include "game/csPlayHarness.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

#include "base/zu_rand.h"
#include "board/csBoardState.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Script.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "level/csGD.h"
#include "panels/csMapStandIn.h"
#include "panels/csOver.h"
#include "panels/csPlay.h"

using engine::ScriptStep;
using engine::Vec2;

namespace {

bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    return engine::parseIntStrict(text, out) && out >= lo && out <= hi;
}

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
// cell counts, and cells that serve the goal count ten times more.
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

// The bot's next swap on a board at rest; false when none clears anything.
bool chooseSwap(csGame& g, const std::string& bot, std::mt19937_64& pick, h_pos& a, h_pos& b) {
    std::vector<std::pair<h_pos, h_pos>> good;
    std::vector<size_t> sizes;
    csMover::cell_set cleared;
    for (const auto& s : g.legal_swaps()) {
        g.trial_swap(s.first, s.second, cleared);
        if (cleared.size() < 3) continue;
        good.push_back(s);
        sizes.push_back(goalWeight(g, cleared));
    }
    if (good.empty()) return false;
    size_t chosen;
    if (bot == "random") {
        chosen = std::uniform_int_distribution<size_t>(0, good.size() - 1)(pick);
    } else {
        const size_t best = *std::max_element(sizes.begin(), sizes.end());
        std::vector<size_t> ties;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i] == best) ties.push_back(i);
        chosen = ties[std::uniform_int_distribution<size_t>(0, ties.size() - 1)(pick)];
    }
    a = good[chosen].first;
    b = good[chosen].second;
    return true;
}

Vec2 worldPos(engine::Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

}  // namespace

const char* csPlayHarness::usage() {
    return "usage: berrywick --play LEVEL [--seed N] [--bot random|greedy] [--json] [--record FILE]\n"
           "                 [--render null|offscreen] [--assets DIR]\n"
           "  LEVEL 1..200: plays the level from its pre-level panel to its end and prints the outcome.\n";
}

bool csPlayHarness::wanted(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--play") == 0) return true;
    return false;
}

bool csPlayHarness::parse(int argc, const char* const argv[], csPlayOptions& out, std::string& error) {
    out = csPlayOptions();
    bool haveLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--play") {
            if (!next(v)) return false;
            if (!parseInt(v, 1, csGD::maxLevel + 1, n)) {
                error = "--play: LEVEL must be a whole number from 1 to 200, not '" + v + "'";
                return false;
            }
            out.level = static_cast<int>(n);
            haveLevel = true;
        } else if (a == "--seed") {
            if (!next(v)) return false;
            if (!parseInt(v, 0, 0x7FFFFFFFFFFFFFFFLL, n)) {
                error = "--seed: N must be a whole number, not '" + v + "'";
                return false;
            }
            out.hasSeed = true;
            out.seed = static_cast<uint64_t>(n);
        } else if (a == "--bot") {
            if (!next(v)) return false;
            if (v != "random" && v != "greedy") {
                error = "--bot: the bot is random or greedy, not '" + v + "'";
                return false;
            }
            out.bot = v;
        } else if (a == "--json") {
            out.json = true;
        } else if (a == "--record") {
            if (!next(v)) return false;
            out.record = v;
        } else if (a == "--render") {
            if (!next(v)) return false;
            if (v != "null" && v != "offscreen") {
                error = "--render: null or offscreen, not '" + v + "'";
                return false;
            }
            out.render = v;
        } else if (a == "--assets") {
            if (!next(v)) return false;
            out.assetsDir = v;
        } else if (a == "--headless") {
            // Always headless.
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    if (!haveLevel) {
        error = "--play needs a LEVEL";
        return false;
    }
    return true;
}

std::string csPlayHarness::json(const csPlayOutcome& o) {
    std::string s = "{\"level\":" + std::to_string(o.level) + ",\"kind\":" + std::to_string(o.kind);
    s += std::string(",\"won\":") + (o.won ? "true" : "false");
    s += ",\"movesUsed\":" + std::to_string(o.movesUsed) + ",\"moves\":" + std::to_string(o.moves);
    s += ",\"stars\":" + std::to_string(o.stars) + ",\"score\":" + std::to_string(o.score);
    s += ",\"gold\":" + std::to_string(o.gold) + ",\"goalsLeft\":" + std::to_string(o.goalsLeft);
    s += ",\"bossLeft\":" + std::to_string(o.bossLeft) + ",\"frames\":" + std::to_string(o.frames);
    s += ",\"mode\":" + std::to_string(o.mode) + "}";
    return s;
}

int csPlayHarness::main(int argc, const char* const argv[], const csAppFactory& makeApp, FILE* out, FILE* err) {
    csPlayOptions options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        std::fprintf(err, "berrywick: %s\n%s", error.c_str(), usage());
        return 2;
    }
    csPlayOutcome o;
    const int code = run(options, makeApp, o, err);
    if (code == 2) return code;
    if (options.json) {
        std::fprintf(out, "%s\n", json(o).c_str());
    } else {
        static const char* const kinds[] = {"clear-count", "colour-collect", "food-drop", "mire", "boss"};
        std::fprintf(out, "level %d (%s): %s after %u of %u moves, %u stars, score %u, gold %u", o.level,
                     kinds[std::min(o.kind, 4u)], o.won ? "won" : "lost", o.movesUsed, o.moves, o.stars, o.score, o.gold);
        if (o.kind == csGD::kindBoss) {
            std::fprintf(out, ", boss lives left %u", o.bossLeft);
        } else {
            std::fprintf(out, ", goals left %u", o.goalsLeft);
        }
        std::fprintf(out, ", %d frames\n", o.frames);
    }
    std::fflush(out);
    return code;
}

int csPlayHarness::run(const csPlayOptions& o, const csAppFactory& makeApp, csPlayOutcome& outcome, FILE* err) {
    engine::LaunchOptions l;
    l.headless = true;
    l.hasSeed = o.hasSeed;
    l.seed = o.seed;
    l.render = o.render;
    l.assetsDir = o.assetsDir;
    engine::LaunchOptions::setCurrent(l);
    if (!o.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(o.assetsDir);
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    engine::MessageBox::setBackend(engine::MessageBox::Backend::Headless);
    csBoardState::reset();
    prepareLevelStart(o.level);

    int code = 0;
    std::unique_ptr<engine::Application> app = makeApp(&csMapStandIn::__scene1);
    engine::HeadlessDriver driver(l);
    std::string error;
    if (!driver.setUp(error)) {
        std::fprintf(err, "berrywick: %s\n", error.c_str());
        return 2;
    }
    if (!app->applicationDidFinishLaunching()) {
        std::fprintf(err, "berrywick: the application did not start\n");
        return 2;
    }
    driver.frame();
    Player player(driver, !o.record.empty());
    std::mt19937_64 pick(o.hasSeed ? o.seed : static_cast<uint64_t>(zu_now()));

    // The pre-level panel: wait for it to slide in, then tap its play button.
    while (!csPlay::oncep && player.frames() < 120) player.wait(1);
    engine::Node* play = csPlay::oncep && csPlay::oncep->content ? csPlay::oncep->content->getChildByName("play") : nullptr;
    if (!play) {
        std::fprintf(err, "berrywick: the pre-level panel did not open\n");
        engine::Director::destroyInstance();
        return 2;
    }
    player.wait(30);
    player.tap(worldPos(play));

    while (player.frames() < frameLimit) {
        if (csOver::oncep) break;
        csGame* g = csGame::oncep;
        if (!g) {
            player.wait(1);
            continue;
        }
        if (g->tutorialActive && g->delegate) {
            if (g->taughtProp == csGame::noProp && g->tutorialStep >= 3 && g->tutorialStep < 85) {
                player.drag(POS::_ptp(g->sourceCell), POS::_ptp(g->targetCell), 6);
                continue;
            }
            if (g->taughtProp != csGame::noProp && g->tutorialStep >= 6 && g->tutorialStep < 80 &&
                g->propButtons[g->taughtProp]) {
                player.drag(worldPos(g->propButtons[g->taughtProp]), POS::_ptp(g->targetCell), 12);
                continue;
            }
        }
        if (g->isTouchEnabled() && !g->over && g->settled() && !g->tutorialActive) {
            h_pos a, b;
            if (chooseSwap(*g, o.bot, pick, a, b)) {
                player.drag(POS::_ptp(a), POS::_ptp(b), 6);
                continue;
            }
        }
        player.wait(1);
    }
    // Let the panel finish opening so that its labels are final.
    if (csOver::oncep) player.wait(60);
    const csGD* gd = sharec_sgd();
    outcome.level = o.level;
    outcome.kind = gd->kind;
    outcome.movesUsed = gd->movesUsed;
    outcome.moves = gd->moves;
    outcome.frames = player.frames();
    if (csGame* g = csGame::oncep) {
        outcome.goalsLeft = g->goalsLeft();
        outcome.score = static_cast<unsigned>(g->score);
        outcome.stars = g->stars;
    }
    if (gd->kind == csGD::kindBoss) outcome.bossLeft = gd->goals[1][0] > gd->goals[2][0] ? gd->goals[1][0] - gd->goals[2][0] : 0;
    if (csOver* over = csOver::oncep) {
        outcome.mode = over->mode;
        outcome.won = over->mode == csGame::overPassed;
        outcome.gold = outcome.won ? gd->goldWon : 0;
        outcome.stars = gd->stars;
        outcome.score = gd->score;
    } else {
        std::fprintf(err, "berrywick: level %d did not end within %d frames\n", o.level, frameLimit);
        code = 1;
    }
    if (!o.record.empty()) {
        std::ofstream f(o.record, std::ios::binary);
        f << "# " << json(outcome) << "\n" << player.text();
        if (!f) {
            std::fprintf(err, "berrywick: cannot write %s\n", o.record.c_str());
            code = 2;
        }
    }
    engine::Director::destroyInstance();
    return code;
}

bool csPlayHarness::takeLevel(int argc, const char* const argv[], std::vector<std::string>& rest, int& level,
                              std::string& error) {
    level = 0;
    rest.clear();
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--level") == 0) {
            if (i + 1 >= argc) {
                error = "--level needs a value";
                return false;
            }
            long long n = 0;
            const std::string v = argv[++i];
            if (!parseInt(v, 1, csGD::maxLevel + 1, n)) {
                error = "--level: N must be a whole number from 1 to 200, not '" + v + "'";
                return false;
            }
            level = static_cast<int>(n);
            continue;
        }
        rest.emplace_back(argv[i]);
    }
    return true;
}

void csPlayHarness::prepareLevelStart(int level) {
    csGameLinks::reset();
    csPlay::need_sublives = 1;
    share_sgd()->level = static_cast<unsigned>(std::min(std::max(level, 1), csGD::maxLevel + 1) - 1);
    csGameLinks::share().mapNext = true;
}
