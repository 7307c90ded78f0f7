#include "GameRun.h"

#include "AppDelegate.h"
#include "ZuRand.h"
#include "board/csBoard.h"
#include "board/csBoardHarness.h"
#include "bridge/ZuBridgeSettings.h"
#include "csInterim.h"
#include "engine/core/Shutdown.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/WindowBackend.h"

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
    if (board) csBoardHarness::prepare(game.boardLevel);

    int code;
    {
        AppDelegate app(board ? &csBoard::__scene1 : &csInterim::__scene1);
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
    return code;
}
