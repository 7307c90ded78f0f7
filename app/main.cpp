// The program entry: `berrywick` opens the game in a window; `berrywick --headless` runs the
// same loop without one (see LaunchOptions for the switches).
#include <cstdio>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "EngineDemo.h"
#include "screens/csMain.h"
#include "level/csLevelInspector.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/LaunchOptions.h"

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    std::string error;
    if (!engine::LaunchOptions::parse(argc, argv, options, error)) {
        if (error == "help") {
            std::fputs(engine::LaunchOptions::usage(), stdout);
            return 0;
        }
        std::fprintf(stderr, "berrywick: %s\n%s", error.c_str(), engine::LaunchOptions::usage());
        return 2;
    }
    engine::LaunchOptions::setCurrent(options);
    if (options.levelsFirst > 0) {
        return csLevelInspector(options.levelsFirst, options.levelsLast, options.hasSeed, options.seed, options.json,
                                stdout);
    }

    if (!options.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    engine::MessageBox::setBackend(options.headless ? engine::MessageBox::Backend::Headless
                                                    : engine::MessageBox::Backend::Desktop);

    int code;
    {
        std::unique_ptr<engine::Application> app;
        if (options.gallery) {
            app = std::make_unique<engine::GalleryApp>();
        } else if (options.engineDemo) {
            app = std::make_unique<EngineDemoApp>();
        } else {
            app = std::make_unique<AppDelegate>(&csMain::__scene1);
        }
        if (options.headless) {
            engine::HeadlessDriver driver(options);
            code = driver.run(*app);
        } else {
            engine::DesktopWindow window(options);
            code = window.run(*app);
        }
        engine::Director::destroyInstance();
    }
    return code;
}
