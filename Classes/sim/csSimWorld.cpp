#include "sim/csSimWorld.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuScene.h"
#include "ZuSprite.h"
#include "base/zu_rand.h"
#include "board/csBoardState.h"
#include "csRun.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/MessageBox.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "game/csGameRules.h"
#include "helpers/hNode.h"
#include "level/LASTEP.h"
#include "level/csBossTable.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "player/shop_lg.h"

namespace {

// The screen between attempts: the game's background and its helper node, and nothing that
// acts on arrival (the level map would open panels, check the daily bonus and write the
// record; none of that belongs to a measured attempt).
class csSimRest : public engine::Layer {
public:
    static ZuScene* __scene1() {
        PageData::shareInstance();
        return zu_build_scene<csSimRest>("csSimRest", &csSimRest::__scene1);
    }
    bool init() override {
        if (!Layer::init()) return false;
        if (ZuSprite* background = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p1-01.png")) {
            zu_anchor_mb(background);
            background->setPosition(zu_pos_mb(0, 0));
            addChild(background, -9988);
        }
        addChild(hNode::create(PageData::shareDatac()->soundOn != 0));
        return true;
    }
    void onEnter() override {
        Layer::onEnter();
        zu_setNewestSceneForMenu(getParent());
    }
    const char* className() const override { return "csSimRest"; }
};

// A fixed epoch for the run's clock, so that nothing an attempt does depends on the day it runs.
constexpr int64_t kEpochMicros = 1700000000LL * 1000000LL;
constexpr float kFrame = engine::HeadlessDriver::kFrameTime;
// Actions with more time left than this do not set the step. Every animation of play (swaps,
// falls, clears, flights to the HUD, the 1.8 s clean-up of a cleared piece) is shorter and ends
// at its next step; the only longer ones are idle waits that restart themselves (the food's
// wiggle every 3 to 6.5 s), which run down at the pace the other actions set and end at the
// next step once they are this near their end.
constexpr float kLongestStep = 2.0f;

// Only the level being played carries a boss.
class csOneBoss : public csBossSource {
public:
    unsigned level = 0;
    bool isBossLevel(unsigned l) const override { return l == level; }
};
csOneBoss g_oneBoss;
// A history store with no shipped file: the first-run record comes from the formula.
csMemoryStepStore g_formulaStore;

uint64_t mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Moves as the move history counts a pass, before its scaling by level: each assist weighs three
// moves, twice over on food-drop and mire levels.
int effectiveMoves(unsigned movesUsed, int assists, unsigned kind) {
    long e = static_cast<long>(movesUsed) + 3L * assists;
    if ((kind == csGD::kindFood || kind == csGD::kindMire) && assists != 0) e += 3L * assists;
    return static_cast<int>(e);
}

int goalAtStart(const csGD* gd) {
    switch (gd->kind) {
        case csGD::kindClear: return static_cast<int>(gd->goals[0][0]);
        case csGD::kindCollect: {
            int s = 0;
            for (int t = 1; t <= 7; ++t) s += static_cast<int>(gd->goals[0][t]);
            return s;
        }
        case csGD::kindFood: {
            int s = 0;
            for (int t = 1; t <= 5; ++t) s += static_cast<int>(gd->goals[2][t]);
            return s;
        }
        case csGD::kindMire: return static_cast<int>(gd->goals[2][csGD::mireType]);
        default: return static_cast<int>(gd->goals[1][0]);
    }
}

}  // namespace

uint32_t csSimAttemptSeed(uint64_t base, int level, int kind, int subKind, int seedNumber) {
    uint64_t z = mix(base);
    z = mix(z ^ static_cast<uint64_t>(level));
    z = mix(z ^ static_cast<uint64_t>(kind + 1));
    z = mix(z ^ static_cast<uint64_t>(subKind + 2));
    z = mix(z ^ static_cast<uint64_t>(seedNumber));
    return static_cast<uint32_t>(z & 0x7FFFFFFFu);
}

csSimWorld::csSimWorld() = default;

csSimWorld::~csSimWorld() {
    engine::Clock::setSource(nullptr);
}

bool csSimWorld::setUp(const csSimAppFactory& makeApp, const csSimWorldOptions& options, std::string& error) {
    options_ = options;
    engine::LaunchOptions l;
    l.headless = true;
    l.hasSeed = true;
    l.seed = 0;
    l.render = "null";
    l.assetsDir = options.assetsDir;
    engine::LaunchOptions::setCurrent(l);
    if (!options.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    engine::MessageBox::setBackend(nullptr);
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    zu_rand_reset();
    zu_rand_fix_seed(0);
    csBoardState::reset();
    csGameLinks::reset();

    app_ = makeApp(&csSimRest::__scene1);
    driver_ = std::make_unique<engine::HeadlessDriver>(l);
    if (!driver_->setUp(error)) return false;
    engine::Clock::setSource([this] { return kEpochMicros + clockMicros_; });
    engine::Director::getInstance()->setDrawing(options.draw);
    if (!app_->applicationDidFinishLaunching()) {
        error = "the application did not start";
        return false;
    }
    step();
    // A player who has seen the tutorials: the bots play the level, not the lessons.
    pdata_type* record = PageData::shareDatac();
    record->firstGameDone = 1;
    for (int i = 0; i < pdata_type::propCount; ++i) shop_lg::ulock_props(i);
    // One whole attempt of every kind, so that what the screens and panels load (pictures,
    // fonts, particle templates) is in the caches before the copies are made.
    const csSimBotKind bot = options_.bot;
    const bool freeMoves = options_.freeMoves;
    options_.bot = csSimBotKind::greedy;
    options_.freeMoves = false;
    for (int kind = 0; kind <= static_cast<int>(csGD::kindBoss); ++kind) {
        csSimTask warm;
        warm.level = 60;
        warm.kind = kind;
        warm.seed = 1;
        play(warm);
        for (int i = 0; i < 4; ++i) step();
    }
    options_.bot = bot;
    options_.freeMoves = freeMoves;
    zu_goto_scene("csSimRest", &csSimRest::__scene1);
    for (int i = 0; i < 4; ++i) step();
    csGD::setPick(csGD::pick_type());
    // The warm-up changed what a run keeps (the history it taught, the HUD's tick count, the
    // generator's permutations, the particles' seed order): every attempt starts from a fresh
    // run's state instead, whatever the warm-up did.
    csStepStore* store = options.formulaHistory ? &g_formulaStore : LASTEP::store();
    csEndRun();
    engine::ParticleSystem::restartSeeds();
    csGameLinks::reset();
    LASTEP::setStore(store);
    shareTstep();
    // Nothing here draws a texture's pixels: without them every copy of the process is smaller.
    if (!options_.draw) {
        engine::TextureCache::getInstance()->dropAllPixels();
#if defined(__GLIBC__)
        malloc_trim(0);  // hand the freed pixels back to the system now
#endif
    }
    return true;
}

void csSimWorld::step() {
    engine::Director* d = engine::Director::getInstance();
    float scale = 1;
    if (!options_.realTime) {
        const float left = d->getActionManager()->longestTimeLeft(kLongestStep);
        if (left > kFrame) scale = left / kFrame;
    }
    d->getScheduler()->setTimeScale(scale);
    clockMicros_ += static_cast<int64_t>(std::llround(static_cast<double>(scale) * engine::HeadlessDriver::kFrameMicros));
    driver_->frame();
    ++frames_;
}

csGame* csSimWorld::game() { return csGame::oncep; }

bool csSimWorld::ready() const {
    const csGame* g = csGame::oncep;
    return g && g->isTouchEnabled() && !g->over && g->overMode < 0 && g->settled() && !g->tutorialActive;
}

bool csSimWorld::toRest(int frames) {
    for (int i = 0; i < frames; ++i) {
        const csGame* g = csGame::oncep;
        if (!g || g->overMode >= 0) return true;
        if (ready()) return true;
        step();
    }
    return false;
}

bool csSimWorld::apply(const csSimMove& m) {
    csGame* g = csGame::oncep;
    if (!g) return false;
    const unsigned before = sharec_sgd()->movesUsed;
    const engine::Vec2 a = POS::_ptp(m.a), b = POS::_ptp(m.b);
    const unsigned version = g->boardVersion();
    if (m.kind == csSimMove::tap) {
        driver_->touchDown(a.x, a.y);
        step();
        driver_->touchUp(a.x, a.y);
        step();
    } else {
        driver_->touchDown(a.x, a.y);
        step();
        driver_->touchMove(b.x, b.y);
        step();
        driver_->touchUp(b.x, b.y);
        step();
    }
    bool ok;
    if (m.icon) {
        ok = csGame::oncep == g && g->boardVersion() != version;
        if (ok) ++propsUsed_;
    } else {
        ok = sharec_sgd()->movesUsed == before + 1;
    }
    if (!ok) ++refused_;
    return ok;
}

void csSimWorld::enterLevel(const csSimTask& task) {
    zu_rand_reset();
    zu_rand_fix_seed(task.seed);
    zu_srand_now();
    csBoardState::reset();
    csGD::lastKind = 0;
    const unsigned L = static_cast<unsigned>(std::min(std::max(task.level, 1), csGD::maxLevel + 1) - 1);
    g_oneBoss.level = L;
    csGD::setBossSource(&g_oneBoss);
    csGD::pick_type pick;
    pick.kind = task.kind;
    pick.subKind = task.subKind;
    csGD::setPick(pick);
    csGD* gd = share_sgd();
    gd->level = L;
    gd->setData(L);
    zu_goto_scene("csGame", &csGame::__scene1);
    step();
}

csSimResult csSimWorld::play(const csSimTask& task) {
    csSimResult r;
    r.index = task.index;
    r.level = task.level;
    r.kind = task.kind;
    r.seed = task.seed;
    r.seedNumber = task.seedNumber;
    r.bot = options_.bot;
    frames_ = 0;
    propsUsed_ = 0;
    refused_ = 0;
    enterLevel(task);
    const csGD* gd = sharec_sgd();
    r.subKind = static_cast<int>(gd->subKind);
    r.colours = gd->colourCount;
    r.cells = gd->cellCount();
    r.goal = goalAtStart(gd);

    std::unique_ptr<csSimBot> bot =
        csSimMakeBot(options_.bot, mix(task.seed ^ 0xB07B07ull), this, options_.lookahead);
    std::vector<csSimMove> moves;
    bool budgetTaken = false;
    int idle = 0;
    r.end = csSimEnd::frames;
    while (frames_ < options_.frameLimit) {
        csGame* g = csGame::oncep;
        if (g && !budgetTaken && g->started) {
            // The budget as the game adapted it at the level's start.
            r.moves = static_cast<int>(gd->moves);
            if (options_.freeMoves) share_sgd()->moves = std::max<unsigned>(gd->moves, freeMoveBudget);
            budgetTaken = true;
        }
        if (g && g->overMode >= 0) {
            r.end = g->overMode == csGame::overPassed ? csSimEnd::goals : csSimEnd::moves;
            break;
        }
        if (!ready()) {
            step();
            continue;
        }
        csSimMoves(*g, moves);
        if (moves.empty()) {
            if (++idle > options_.stuckFrames) {
                r.end = csSimEnd::stuck;
                break;
            }
            step();
            continue;
        }
        idle = 0;
        const size_t i = bot->choose(*g, moves);
        if (apply(moves[i]) && !moves[i].icon) ++settledMoves_;
    }
    csGame* g = csGame::oncep;
    r.won = r.end == csSimEnd::goals;
    r.movesUsed = static_cast<int>(gd->movesUsed);
    if (!budgetTaken) r.moves = static_cast<int>(gd->moves);
    r.frames = frames_;
    r.propsUsed = propsUsed_;
    r.refused = refused_;
    if (g) {
        r.stars = static_cast<int>(g->stars);
        r.score = g->score;
        r.goalsLeft = static_cast<int>(g->goalsLeft());
        r.reshuffles = g->reshuffles();
        r.assists = g->assists;
    }
    if (g && gd->kind == csGD::kindMire) {
        for (const h_pos& c : g->mireCells) r.leftCells[c.x + 9 * c.y] = 1;
    } else if (g && gd->kind == csGD::kindFood) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const csCandy* p = g->pieces[h_pos(x, y)].candy;
                if (p && p->isFood() && g->cleared[2][p->type] < static_cast<int>(gd->goals[2][p->type]))
                    r.leftCells[x + 9 * y] = 1;
            }
        }
    }
    if (gd->kind == csGD::kindBoss) r.bossLeft = r.goalsLeft;
    r.effectiveMoves = effectiveMoves(gd->movesUsed, r.assists, gd->kind);
    return r;
}
