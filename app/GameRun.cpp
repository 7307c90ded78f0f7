#include "GameRun.h"

#include "AppDelegate.h"
#include "ZuRand.h"
#include "bridge/ZuBridgeSettings.h"
#include "engine/base/Log.h"
#include "engine/core/Shutdown.h"
#include "engine/io/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/platform/WindowBackend.h"
#include "screens/csMain.h"
#include "screens/csPictureWarmer.h"

int runBerrywick(const engine::LaunchOptions& options, const GameOptions& game) {
    engine::LaunchOptions::setCurrent(options);
    // The folders first: the store and the sounds resolve through them.
    if (!options.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (options.hasSeed) zu_rand_fix_seed(options.seed);
    zu_bridge_settings_set_overrides(game.settings);
    // A player at a window wants a quiet terminal: warnings and errors only, unless asked
    // otherwise. Headless runs are tools and say what they do.
    const engine::LogLevel level = engine::logLevel();
    if (!options.headless && !engine::logLevelFromEnvironment()) engine::setLogLevel(engine::LogLevel::Warn);
    if (game.mute) {
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        ENGINE_LOGI("audio", "sound off for this run (--mute)");
    }

    // The first screen's sheet decodes while the window and its GL context come up.
    csPictureWarmer::start({"menu.png"});
    int code;
    {
        AppDelegate app(&csMain::__scene1);
        code = engine::createWindowBackend(options)->run(app);
        // The framework's exit hooks first (they save the records), then the engine's services.
        engine::shutdown();
    }
    engine::setLogLevel(level);
    return code;
}
