// Building a screen of 200 buttons and sprites from the game's registered sheets, as a screen's
// init does: frames looked up by name, sheets already loaded, every node placed through zu_pos.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ZuInit.h"
#include "ZuMenu.h"
#include "ZuPlist.h"
#include "ZuSprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/formats/PlistReader.h"
#include "engine/scene/Layer.h"

namespace {

// Gives the buttons a target with a handler to point at; nothing in the benchmark taps them, so
// the handler is empty.
class Screen : public engine::Layer {
public:
    void onTap(ZuMenu*) {}
};

// Reads the sheet's plist directly and returns each key under "frames" with "1" appended, so a key
// "a.png" becomes "a.png1". These are the names the timed loop passes to the sprites and buttons.
std::vector<std::string> frameNames(const char* sheet) {
    std::vector<uint8_t> bytes;
    engine::FileUtils::getInstance()->readFile(sheet, bytes);
    engine::Value doc;
    engine::PlistReader::read(bytes.data(), bytes.size(), doc, sheet);
    std::vector<std::string> names;
    for (const auto& kv : engine::valueAt(doc.asMap(), "frames").asMap()) names.push_back(kv.first + "1");
    return names;
}

void BM_BuildScreenOf200ButtonsAndSprites(benchmark::State& state) {
    engine::FileUtils::getInstance()->setResourceRoot(BERRYWICK_BENCH_ASSETS);
    const char* sheets[] = {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"};
    for (const char* s : sheets) zu_reg_plist(s, -1, -1);
    zu_init();
    std::vector<std::string> names = frameNames("p1.plist");
    std::vector<std::string> more = frameNames("menu.plist");
    names.insert(names.end(), more.begin(), more.end());
    for (const char* s : sheets) zu_add_plist(s, -1, -1);  // sheets load on first use, not per screen
    for (auto _ : state) {
        // A pool for each pass, so autoreleased objects made while building one screen are let go
        // before the next begins.
        engine::AutoreleasePool::Scope pool;
        // Made with new, so this code owns one reference and gives it up with release() below,
        // before the pool closes.
        auto* screen = new Screen();
        screen->init();
        for (int i = 0; i < 100; ++i) {
            // Wraps around when there are fewer than 100 names: with 60, i = 75 takes names[15].
            // The list must not be empty, as the modulo would then divide by zero.
            const std::string& name = names[static_cast<size_t>(i) % names.size()];
            screen->addChild(ZuSprite::zucreate(nullptr, 0, nullptr, name.c_str()), i);
            ZuMenu* b = ZuMenu::create(nullptr, name.c_str(), screen,
                                       menu_new_selector(nullptr, 0, nullptr, zu_menu_selector(Screen::onTap)));
            // Sprites take orders 0 to 99 and buttons 100 to 199, so every button sorts after
            // every sprite.
            screen->addChild(b, 100 + i);
        }
        benchmark::DoNotOptimize(screen);
        screen->release();
    }
    engine::Director::destroyInstance();
}
BENCHMARK(BM_BuildScreenOf200ButtonsAndSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
