#include "GameRun.h"

#include "AppDelegate.h"
#include "ZuRand.h"
#include "board/csBoard.h"
#include "board/csBoardHarness.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/platform/WindowBackend.h"
#include "screens/csMain.h"
#include "screens/csPictureWarmer.h"

int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game, FILE* out, FILE* err) {
    const bool board = game.mode == GameOptions::Mode::Board;
    engine::LaunchOptions launch = options;
    if (board) launch.headless = game.boardHeadless(options);
    engine::LaunchOptions::setCurrent(launch);
    // The folders first: the store and the sounds resolve through them.
    if (!launch.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(launch.assetsDir);
    if (!launch.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(launch.dataDir);
    if (launch.hasSeed) zu_rand_fix_seed(launch.seed);
    zu_bridge_settings_set_overrides(game.settings);
    // A player at a window wants a quiet terminal: warnings and errors only, unless asked
    // otherwise. Headless runs are tools and say what they do.
    const engine::LogLevel level = engine::logLevel();
    if (!launch.headless && !engine::logLevelFromEnvironment()) engine::setLogLevel(engine::LogLevel::Warn);
    if (game.mute) {
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        ENGINE_LOGI("audio", "sound off for this run (--mute)");
    }
    if (board) csBoardHarness::prepare(game.boardLevel);

    // The first screen's sheet decodes while the window and its GL context come up.
    if (!board) csPictureWarmer::start({"menu.png"});
    int code;
    {
        AppDelegate app(board ? &csBoard::__scene1 : &csMain::__scene1);
        if (board && launch.headless) {
            csBoardHarnessOptions bot;
            bot.moves = game.boardMoves;
            bot.bot = game.boardBot;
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
