// `engine-demo`: programs of the engine alone, run through the same window and headless back
// ends as the game. Without a switch of its own it shows the demo scene; `--gallery` shows one
// page per drawing feature.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EngineDemo.h"
#include "Gallery.h"
#include "engine/core/Shutdown.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WindowBackend.h"

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    std::vector<std::string> rest;
    std::string error;
    bool ok = engine::LaunchOptions::parse(argc, argv, options, rest, error);
    bool gallery = false, help = false;
    for (const std::string& a : rest) {
        if (!ok) break;
        if (a == "--gallery") {
            gallery = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else {
            error = "unknown argument: " + a;
            ok = false;
        }
    }
    if (!ok || help) {
        std::fprintf(help ? stdout : stderr, "%s%s%s", help ? "" : ("engine-demo: " + error + "\n").c_str(),
                     "usage: engine-demo [--gallery]\n", engine::LaunchOptions::usage());
        return help ? 0 : 2;
    }
    engine::LaunchOptions::setCurrent(options);
    if (!options.assetsDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.assetsDir);
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    int code;
    {
        std::unique_ptr<engine::Application> app;
        if (gallery) {
            app = std::make_unique<engine::GalleryApp>();
        } else {
            app = std::make_unique<EngineDemoApp>();
        }
        code = engine::createWindowBackend(options)->run(*app);
        engine::shutdown();
    }
    engine::StopSignals::endProcessIfCaught();
    return code;
}
