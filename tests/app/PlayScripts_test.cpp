// Whole levels played end to end as a player meets them: the pre-level panel opens the level, a
// bot plays it with drags in the game screen until it is won or lost, and choices of the result
// panel are tapped. Each run is kept as a headless script; the program then plays the script
// itself (--level, --script) on a copy of the same data folder, and the scene tree and the
// player record it leaves are what is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "ZuData.h"
#include "ZuRand.h"
#include "engine/core/Shutdown.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SqliteKeyValueStore.h"
#include "game/csPlayHarness.h"
#include "level/LASTEP.h"
#include "panels/csOver.h"
#include "player/PageData.h"
#include "player/csZuStepStore.h"
#include "tests/app/SceneTree.h"
#include "tests/engine/io/TempDir.h"

namespace {

using engine::testing::TempDir;
using Bot = csPlayOptions::Bot;

engine::LaunchOptions launch(const std::string& dataDir, uint64_t seed) {
    engine::LaunchOptions o;
    o.headless = true;
    o.hasSeed = true;
    o.seed = seed;
    o.dataDir = dataDir;
    o.assetsDir = std::string(BERRYWICK_SOURCE_DIR) + "/assets";
    o.programName = "berrywick";
    return o;
}

// A data folder holding a fresh player record with `gold`.
void prepare(const std::string& dir, uint64_t seed, int gold) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    zu_rand_fix_seed(seed);
    csInstallStores();
    PageData::shareDatac()->gold = gold;
    PageData::save();
    engine::shutdown();
}

pdata_type recordIn(const std::string& dir) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    csInstallStores();
    pdata_type r = *PageData::shareDatac();
    engine::shutdown();
    return r;
}

// The move history as stored in the folder's store.
std::string historyIn(const std::string& dir) {
    auto store = engine::SqliteKeyValueStore::open(dir + "userdefault.sqlite3");
    return store ? zu_base64_decode(store->get(LASTEP::key).value_or("")) : std::string();
}

struct PlayRun {
    int code = -1;
    csPlayOutcome outcome;
};

PlayRun playLevel(const std::string& dir, uint64_t seed, int level, Bot bot, std::vector<int> choices, int budget = 0,
                  bool peek = false) {
    csPlayOptions p;
    p.level = level;
    p.hasSeed = true;
    p.seed = seed;
    p.bot = bot;
    p.keepScript = true;
    p.stopAtStart = peek;
    p.resultChoices = std::move(choices);
    GameOptions game;
    game.budget = budget;
    PlayRun r;
    r.code = playOneLevel(launch(dir, seed), game, p, r.outcome, stderr);
    return r;
}

}  // namespace

namespace {

constexpr int kGold = 1000;  // enough for every continue and skip of these runs
constexpr int kClose1 = 1601, kClose0 = 1701, kClose2 = 1801;
constexpr int kAnyMode = 9;

struct Scenario {
    const char* name;
    unsigned kind;
    bool win;  // the first end: won (greedy bot) or lost (the bot doing least for the goal)
    std::vector<int> choices;
    int budget;  // 0: the level's own
    // Where the run ends: the scene and, on the game screen, the result panel's mode (-1 none;
    // kAnyMode when the second attempt may end either way).
    const char* scene;
    int mode;
    bool preLevel;  // the map shows the next level's pre-level panel
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class PlayScripts : public ::testing::TestWithParam<Scenario> {
protected:
    // A seed and level giving a level of the scenario's kind whose first end is as asked.
    bool find(uint64_t& seed, int& level) {
        const Scenario& c = GetParam();
        for (seed = 1; seed <= 60; ++seed) {
            level = c.kind == 0 ? 1 : c.kind == 4 ? 6 : 8;
            TempDir d;
            prepare(d.path(), seed, kGold);
            if (c.kind != 0 && c.kind != 4) {
                PlayRun peek = playLevel(d.path(), seed, level, Bot::Greedy, {}, 0, true);
                if (peek.code != 0 || peek.outcome.kind != c.kind) continue;
            }
            PlayRun r = playLevel(d.path(), seed, level, c.win ? Bot::Greedy : Bot::Least, {}, c.budget);
            if (r.code == 0 && r.outcome.kind == c.kind && r.outcome.won == c.win) return true;
        }
        return false;
    }
};

// The result panel's mode as its buttons tell it.
int modeOf(const scenetree::Node& over) {
    if (over.findTag(csOver::tagContinue)) return 0;
    if (over.findTag(csOver::tagNext)) return 1;
    if (over.findTag(csOver::tagRetry)) return 2;
    return -1;
}

}  // namespace

TEST_P(PlayScripts, TheRecordedPlayReplaysThroughTheProgram) {
    const Scenario& c = GetParam();
    uint64_t seed = 0;
    int level = 0;
    ASSERT_TRUE(find(seed, level)) << "no seed gives a " << (c.win ? "won" : "lost") << " level of kind " << c.kind;
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", level " << level);

    // The bot's run, kept as a script.
    TempDir prepared, played, replayed;
    prepare(prepared.path(), seed, kGold);
    for (const TempDir* d : {&played, &replayed})
        std::filesystem::copy(prepared.path(), d->path(), std::filesystem::copy_options::recursive);
    const pdata_type before = recordIn(prepared.path());
    PlayRun run = playLevel(played.path(), seed, level, c.win ? Bot::Greedy : Bot::Least, c.choices, c.budget);
    ASSERT_EQ(run.code, 0);
    const csPlayOutcome& o = run.outcome;
    const std::string script = replayed.file("play.txt");
    std::ofstream(script) << o.script;

    // The program plays the script from the pre-level panel of the level.
    engine::LaunchOptions options = launch(replayed.path(), seed);
    options.scriptPath = script;
    options.treePath = replayed.file("tree.json");
    GameOptions game;
    game.startLevel = level;
    game.budget = c.budget;
    ASSERT_EQ(runBerrywick(options, game), 0);
    std::ifstream treeFile(options.treePath);
    std::stringstream treeText;
    treeText << treeFile.rdbuf();
    const scenetree::Tree tree = scenetree::parse(treeText.str());
    ASSERT_TRUE(tree.ok);

    // Where the run ended.
    EXPECT_EQ(tree.scene, c.scene);
    const scenetree::Node* over = tree.root.find("csOver");
    EXPECT_EQ(over != nullptr, c.mode >= 0);
    if (over) {
        EXPECT_EQ(modeOf(*over), o.mode);
        if (c.mode != kAnyMode) { EXPECT_EQ(o.mode, c.mode); }
    }
    const scenetree::Node* panel = tree.root.find("csPlay");
    EXPECT_EQ(panel != nullptr, c.preLevel);
    if (std::string(c.scene) == "csGame") {
        // The HUD as the level ended: moves, score and the goal counts.
        const scenetree::Node* moves = tree.root.find("moves");
        ASSERT_NE(moves, nullptr);
        EXPECT_EQ(moves->text.substr(0, moves->text.find('/')), std::to_string(o.movesUsed));
        ASSERT_NE(tree.root.find("score"), nullptr);
        EXPECT_EQ(tree.root.find("score")->text, std::to_string(o.score));
        if (c.kind == 4) {
            EXPECT_NE(tree.root.find("boss"), nullptr);
        } else {
            const scenetree::Node* goal = tree.root.find("goal0");
            ASSERT_NE(goal, nullptr);
            const std::string& t = goal->text;
            const int shown = std::atoi(t.c_str()), target = std::atoi(t.c_str() + t.find('/') + 1);
            if (o.won) {
                EXPECT_EQ(shown, target) << t;
            } else if (c.kind == 0 || c.kind == 3) {
                EXPECT_LT(shown, target) << t;
            }
        }
    }

    // The player record: the replay left what the bot's run left, and what the choices cost.
    const pdata_type a = recordIn(played.path()), b = recordIn(replayed.path());
    // Going on after a level was opened: the map shows the newest open level's panel (the
    // next one, in play from the map; the bots here start some levels past it).
    if (panel && panel->find("level")) { EXPECT_EQ(panel->find("level")->text, std::to_string(b.levelReached + 1)); }
    EXPECT_EQ(b.lives, a.lives);
    EXPECT_EQ(b.gold, a.gold);
    EXPECT_EQ(b.levelReached, a.levelReached);
    EXPECT_EQ(std::memcmp(b.stars, a.stars, sizeof a.stars), 0);
    EXPECT_EQ(b.lives, before.lives - 1) << "one life for the start; replays, retries and a start after next are free";
    if (c.win) {
        EXPECT_GE(b.stars[level - 1], 1) << "a pass keeps its stars";
        EXPECT_EQ(b.levelReached, 1) << "the newest level was passed";
    } else if (!o.won) {
        EXPECT_EQ(b.stars[level - 1], 0) << "no stars are kept for a failure";
    }
    const bool skipped = std::find(c.choices.begin(), c.choices.end(), csOver::tagSkip) != c.choices.end();
    if (skipped) { EXPECT_EQ(b.levelReached, 1) << "a paid skip opens the next level"; }
    if (c.choices[0] == csOver::tagContinue) { EXPECT_LT(b.gold, before.gold) << "a continue is paid for"; }
    if (skipped) { EXPECT_LT(b.gold, before.gold) << "a skip is paid for"; }
    if (c.win && c.choices[0] != csOver::tagReplay) {
        EXPECT_EQ(b.gold, before.gold + static_cast<int>(o.gold)) << "one pass paid";
    }

    // The move history as stored at exit: the same as the bot's run left it.
    const std::string history = historyIn(replayed.path());
    ASSERT_EQ(history.size(), static_cast<size_t>(LASTEP::recordSize));
    EXPECT_EQ(history, historyIn(played.path()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlayScripts,
    ::testing::Values(
        Scenario{"ClearCountWonThenNext", 0, true, {csOver::tagNext}, 0, "csMap", -1, true},
        Scenario{"ClearCountLostThenRetry", 0, false, {kClose0, csOver::tagRetry}, 3, "csGame", kAnyMode, false},
        Scenario{"CollectWonThenReplay", 1, true, {csOver::tagReplay}, 0, "csGame", kAnyMode, false},
        Scenario{"CollectLostThenSkip", 1, false, {kClose0, csOver::tagSkip}, 3, "csMap", -1, true},
        Scenario{"FoodWonThenClose", 2, true, {kClose1}, 0, "csMap", -1, false},
        Scenario{"FoodLostThenContinue", 2, false, {csOver::tagContinue}, 0, "csGame", 0, false},
        Scenario{"MireWonThenNext", 3, true, {csOver::tagNext}, 0, "csMap", -1, true},
        Scenario{"MireLostThenClose", 3, false, {kClose0, kClose2}, 0, "csMap", -1, false},
        Scenario{"BossWonThenNext", 4, true, {csOver::tagNext}, 0, "csMap", -1, true},
        Scenario{"BossLostThenRetry", 4, false, {kClose0, csOver::tagRetry}, 0, "csGame", kAnyMode, false}),
    [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });
