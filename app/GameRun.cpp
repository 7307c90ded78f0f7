#include "GameRun.h"

#include "AppDelegate.h"
#include "ZuRand.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/core/Shutdown.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/WindowBackend.h"
#include "screens/csMain.h"

int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game) {
    engine::LaunchOptions::setCurrent(options);
    // The folders first: the store and the sounds resolve through them.
    if (!options.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (options.hasSeed) zu_rand_fix_seed(options.seed);
    zu_bridge_settings_set_overrides(game.settings);

    int code;
    {
        AppDelegate app(&csMain::__scene1);
        code = engine::createWindowBackend(options)->run(app);
        // The framework's exit hooks first (they save the records), then the engine's services.
        engine::shutdown();
    }
    return code;
}
