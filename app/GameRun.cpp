#include "GameRun.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "AppDelegate.h"
#include "ZuRand.h"
#include "board/csBoard.h"
#include "board/csBoardHarness.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MemoryKeyValueStore.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WindowBackend.h"
#include "game/csGameLinks.h"
#include "game/csPlayHarness.h"
#include "screens/csMain.h"
#include "screens/csPictureWarmer.h"

namespace {
// What every run sets up before the application starts.
void prepareRun(const engine::LaunchOptions& launch, const GameOptions& game) {
    engine::LaunchOptions::setCurrent(launch);
    // The folders first: the store and the sounds resolve through them.
    if (!launch.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(launch.assetsDir);
    if (!launch.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(launch.dataDir);
    if (launch.hasSeed) zu_rand_fix_seed(launch.seed);
    zu_bridge_settings_set_overrides(game.settings);
    csGameLinks::share().budget = static_cast<unsigned>(game.budget);
    if (game.mute) {
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        ENGINE_LOGI("audio", "sound off for this run (--mute)");
    }
}

// Without the game's sheets every screen would come up empty: such a start is refused, and the
// run ends before anything started.
bool resourcesPresent(FILE* err) {
    std::string problem = AppDelegate::resourceProblem();
    if (problem.empty()) return true;
    std::fprintf(err, "berrywick: %s\n", problem.c_str());
    engine::shutdown();
    return false;
}
}  // namespace

int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game, FILE* out, FILE* err) {
    const bool board = game.mode == GameOptions::Mode::Board;
    engine::LaunchOptions launch = options;
    if (board) launch.headless = game.boardHeadless(options);
    // A player at a window wants a quiet terminal: warnings and errors only, unless asked
    // otherwise. Headless runs are tools and say what they do.
    const engine::LogLevel level = engine::logLevel();
    if (!launch.headless && !engine::logLevelFromEnvironment()) engine::setLogLevel(engine::LogLevel::Warn);
    prepareRun(launch, game);
    if (!resourcesPresent(err)) {
        engine::setLogLevel(level);
        return 2;
    }
    if (board) csBoardHarness::prepare(game.boardLevel);

    // The first screen's sheet decodes while the window and its GL context come up: the menu's,
    // or the level map's for a start at a level.
    const bool menuFirst = !board && game.startLevel <= 0;
    if (menuFirst) csPictureWarmer::start({"menu.png"});
    if (!board && !menuFirst) csPictureWarmer::start({"map.png", "p4.png", "font/d-32.png"});
    int code;
    {
        ZuScene* (*first)() = board ? &csBoard::__scene1 : &csMain::__scene1;
        if (!board && game.startLevel > 0) {
            csPlayHarness::prepareLevelStart(game.startLevel);
            first = csGameLinks::share().mapScene;
        }
        AppDelegate app(first);
        if (board && launch.headless) {
            csBoardHarnessOptions bot;
            bot.moves = game.boardMoves;
            bot.bot = game.bot;
            bot.json = game.json;
            bot.shot = game.boardShot;
            code = csBoardHarness::play(app, launch, bot, out, err);
        } else {
            code = engine::createWindowBackend(launch)->run(app);
        }
        // The framework's exit hooks first (they save the records), then the engine's services.
        engine::shutdown();
    }
    engine::setLogLevel(level);
    return code;
}

namespace {

// A bot's headless run: prepared as a game run; without --data-dir the record and the move
// history stay in memory. False, having said why, when the game's resources are missing.
bool prepareHeadlessRun(engine::LaunchOptions& options, const GameOptions& game, FILE* err) {
    options.headless = true;
    prepareRun(options, game);
    if (!resourcesPresent(err)) return false;
    if (options.dataDir.empty())
        engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
    return true;
}

}  // namespace

int playOneLevel(const engine::LaunchOptions& launch, const GameOptions& game, const csPlayOptions& play,
                 csPlayOutcome& outcome, FILE* err) {
    engine::LaunchOptions options = launch;
    if (!prepareHeadlessRun(options, game, err)) return 2;
    int code;
    {
        if (!play.fromMenu) csPlayHarness::prepareLevelStart(play.level);
        AppDelegate app(play.fromMenu ? &csMain::__scene1 : csGameLinks::share().mapScene);
        engine::HeadlessDriver driver(options);
        code = csPlayHarness::play(driver, app, play, outcome, err);
        engine::shutdown();
    }
    return code;
}

int runPlayLevel(const engine::LaunchOptions& options, const GameOptions& game, FILE* out, FILE* err) {
    csPlayOptions play;
    play.level = game.playLevel;
    play.hasSeed = options.hasSeed;
    play.seed = options.seed;
    play.bot = game.bot == "random" ? csPlayOptions::Bot::Random : csPlayOptions::Bot::Greedy;
    play.keepScript = !game.record.empty();
    play.fromMenu = game.fromMenu;
    csPlayOutcome outcome;
    const int code = playOneLevel(options, game, play, outcome, err);
    if (code == 2 || engine::StopSignals::caught()) return code;
    if (!game.record.empty()) {
        std::ofstream f(game.record, std::ios::binary);
        f << "# " << csPlayHarness::json(outcome) << "\n" << outcome.script;
        if (!f) {
            std::fprintf(err, "%s: cannot write %s\n", options.programName.c_str(), game.record.c_str());
            return 2;
        }
    }
    std::fprintf(out, "%s\n", (game.json ? csPlayHarness::json(outcome) : csPlayHarness::text(outcome)).c_str());
    std::fflush(out);
    return code;
}

int runSoak(const engine::LaunchOptions& launch, const GameOptions& game, FILE* out, FILE* err) {
    engine::LaunchOptions options = launch;
    if (!prepareHeadlessRun(options, game, err)) return 2;
    csSoakOptions soak;
    soak.seconds = game.soakSeconds;
    soak.hasSeed = options.hasSeed;
    soak.seed = options.seed;
    soak.bot = game.bot == "random" ? csPlayOptions::Bot::Random : csPlayOptions::Bot::Greedy;
    csSoakReport report;
    int code;
    {
        // Between levels the player goes back to the level map.
        csPlayHarness::prepareLevelStart(options.hasSeed ? static_cast<int>(options.seed % 200) + 1 : 1);
        AppDelegate app(csGameLinks::share().mapScene);
        engine::HeadlessDriver driver(options);
        code = csPlayHarness::soak(driver, app, soak, report, err);
        engine::shutdown();
    }
    std::fprintf(out, "%s", report.table().c_str());
    if (code != 0) return code;
    std::string why;
    if (!report.flat(soak, why)) {
        std::fprintf(out, "not flat:\n%s", why.c_str());
        std::fflush(out);
        return 1;
    }
    std::fprintf(out, "flat: resident memory within %lld KB + %.0f%%, live objects within %lld + %.0f%%, open files "
                      "unchanged (last quarter's highest against the first quarter's, after the first level)\n",
                 static_cast<long long>(soak.residentMarginKb), soak.residentMarginShare * 100,
                 static_cast<long long>(soak.liveMargin), soak.liveMarginShare * 100);
    std::fflush(out);
    return 0;
}
