// The program entry: `berrywick` opens the game in a window; `berrywick --headless` runs the
// same loop without one (see LaunchOptions for the switches).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "EngineDemo.h"
#include "board/csBoardHarness.h"
#include "game/csPlayHarness.h"
#include "sim/csSimulate.h"
#include "panels/csMapStandIn.h"
#include "csInterim.h"
#include "level/csLevelInspector.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/LaunchOptions.h"

int main(int argc, char** argv) {
    if (csBoardHarness::wanted(argc, argv)) {
        return csBoardHarness::main(
            argc, argv, [](ZuScene* (*first)()) { return std::unique_ptr<engine::Application>(new AppDelegate(first)); },
            stdout, stderr);
    }
    if (csSimulate::wanted(argc, argv)) {
        return csSimulate::main(
            argc, argv, [](ZuScene* (*first)()) { return std::unique_ptr<engine::Application>(new AppDelegate(first)); },
            stderr);
    }
    if (csPlayHarness::wanted(argc, argv)) {
        return csPlayHarness::main(
            argc, argv, [](ZuScene* (*first)()) { return std::unique_ptr<engine::Application>(new AppDelegate(first)); },
            stdout, stderr);
    }
    // --level N opens the pre-level panel of level N first; the rest is the usual command line.
    std::vector<std::string> rest;
    int startLevel = 0;
    std::string error;
    if (!csPlayHarness::takeLevel(argc, argv, rest, startLevel, error)) {
        std::fprintf(stderr, "berrywick: %s\n", error.c_str());
        return 2;
    }
    std::vector<const char*> args;
    for (const std::string& a : rest) args.push_back(a.c_str());
    engine::LaunchOptions options;
    if (!engine::LaunchOptions::parse(static_cast<int>(args.size()), args.data(), options, error)) {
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
            if (startLevel > 0) csPlayHarness::prepareLevelStart(startLevel);
            app = std::make_unique<AppDelegate>(startLevel > 0 ? &csMapStandIn::__scene1 : &csInterim::__scene1);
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
