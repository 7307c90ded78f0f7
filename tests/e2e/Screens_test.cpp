// The screens around play as a player meets them, through the headless game: main menu, level
// map and help, back and forth; a level reached from the menu, won, and the map unlocking and
// scrolling to the next one; checked on the scene tree and the player record. The map's
// position kept between runs; golden pictures of the menu and of the map at its start and end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "GameRecord.h"
#include "engine/render/Image.h"

namespace {

using e2e::GameRecord;
using e2e::slurp;

// Where the screens put their buttons on a 768 x 1280 window (design units, y up).
constexpr const char* kPlay = "384 555";      // main menu, play
constexpr const char* kMapHome = "77 60";     // map, first bottom button
constexpr const char* kMapHelp = "691 60";    // map, fifth bottom button
constexpr const char* kHelpBack = "384 190";  // help, the back button at the foot of the page
constexpr const char* kResultNext = "522 335";  // the result panel of a pass, next
// A drag on the map must start off the level stops: this column has none.
constexpr const char* kFreeColumn = "740";

int count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/berrywick-screens-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    e2e::GameRun play(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir_ + "/s.txt") << script;
        return e2e::runGame("--headless --seed 3 --data-dir " + dir_ + "/data --script " + dir_ + "/s.txt " + extra);
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(ScreensTest, MenuToMapToHelpAndBackAgain) {
    std::string s;
    s += "wait 1.5\nexpect-scene csMain\ntree " + file("menu.json") + "\n";
    s += std::string("tap ") + kPlay + "\nwait 2.5\nexpect-scene csMap\ntree " + file("map.json") + "\n";
    s += std::string("tap ") + kMapHelp + "\nwait 0.5\nexpect-scene csHelp\ntree " + file("help.json") + "\n";
    s += std::string("tap ") + kHelpBack + "\nwait 2.5\nexpect-scene csMap\n";
    s += std::string("tap ") + kMapHome + "\nwait 0.5\nexpect-scene csMain\ntree " + file("menu2.json") + "\n";
    e2e::GameRun r = play(s);
    ASSERT_EQ(r.status, 0) << r.output;

    std::string menu = slurp(file("menu.json"));
    EXPECT_NE(menu.find("\"scene\": \"csMain\""), std::string::npos);
    for (const char* frame : {"p1-01.png", "p1-02.png1", "p1-03.png1", "p1-04.png1", "p1-05.png1"}) {
        EXPECT_GE(count(menu, std::string("\"frame\": \"") + frame + "\""), 1) << frame;
    }

    // A fresh player: level 1 open with no stars, the other 199 locked, every number shown.
    std::string map = slurp(file("map.json"));
    EXPECT_NE(map.find("\"scene\": \"csMap\""), std::string::npos);
    EXPECT_EQ(count(map, "\"class\": \"csMap\""), 1);
    EXPECT_EQ(count(map, "\"frame\": \"p27-05.png\""), 3) << "one button: normal, pressed, disabled pictures";
    EXPECT_EQ(count(map, "\"frame\": \"p27-06.png\"") + count(map, "\"frame\": \"p27-08.png\""), 199);
    EXPECT_GE(count(map, "\"frame\": \"p27-08.png\""), 35) << "boss levels have their own stops";
    EXPECT_EQ(count(map, "\"class\": \"ZuLabelBMFont\""), 202) << "200 level numbers and the bar's two counts";
    EXPECT_EQ(count(map, "\"class\": \"shop_lg\""), 1) << "the lives-and-gold bar";
    for (const char* frame : {"p4-10.png1", "p4-11.png1"}) {
        EXPECT_GE(count(map, std::string("\"frame\": \"") + frame + "\""), 1) << frame;
    }
    EXPECT_EQ(count(map, "\"text\": \"200\""), 2) << "the label and the engine label inside it";
    EXPECT_EQ(count(map, "\"frame\": \"p26-06.png\""), 1) << "no stars yet under level 1";
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(count(map, "\"tag\": " + std::to_string(2600 + n) + ","), 1) << "bottom button " << n;
    }

    std::string help = slurp(file("help.json"));
    EXPECT_NE(help.find("\"scene\": \"csHelp\""), std::string::npos);
    EXPECT_EQ(count(help, "\"class\": \"ZuScrollView\""), 1);
    for (const char* frame : {"p25-02.png", "p25-03.png", "p25-04.png"}) {
        EXPECT_GE(count(help, std::string("\"frame\": \"") + frame + "\""), 1) << frame;
    }
    EXPECT_NE(slurp(file("menu2.json")).find("\"scene\": \"csMain\""), std::string::npos);
}

TEST_F(ScreensTest, EscapeGoesBackWhereThePhonesBackKeyDoesNothing) {
    std::string s;
    s += std::string("wait 1.5\ntap ") + kPlay + "\nwait 2.5\nexpect-scene csMap\n";
    s += "back\nwait 0.5\nexpect-scene csMap\n";
    s += std::string("tap ") + kMapHelp + "\nwait 0.5\nexpect-scene csHelp\n";
    s += "back\nwait 0.5\nexpect-scene csHelp\n";
    s += "escape\nwait 2.5\nexpect-scene csMap\n";
    s += "escape\nwait 0.5\nexpect-scene csMain\n";
    s += "escape\nwait 0.5\nexpect-scene csMain\n";
    e2e::GameRun r = play(s);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScreensTest, TheMapOpensWhereThePlayerLeftItOnTheNextRun) {
    // Left for the menu, or the run ends with the map on screen (the record's exit hook saves it).
    for (bool endOnMap : {false, true}) {
        SCOPED_TRACE(endOnMap ? "run ends on the map" : "back to the menu");
        std::filesystem::remove_all(file("data"));
        std::string s;
        s += std::string("wait 1.5\ntap ") + kPlay + "\nwait 2.5\nexpect-scene csMap\n";
        // Slow drags (a second each) move the map by the finger's way and do not fling it.
        s += std::string("drag ") + kFreeColumn + " 1100 " + kFreeColumn + " 300 1\n";
        s += std::string("drag ") + kFreeColumn + " 1000 " + kFreeColumn + " 700 1\nwait 0.5\n";
        if (!endOnMap) s += std::string("tap ") + kMapHome + "\nwait 0.5\nexpect-scene csMain\n";
        e2e::GameRun first = play(s);
        ASSERT_EQ(first.status, 0) << first.output;

        e2e::GameRun second = play(std::string("wait 1.5\ntap ") + kPlay + "\nwait 0.5\nexpect-scene csMap\ntree " +
                                   file("map.json") + "\n");
        ASSERT_EQ(second.status, 0) << second.output;
        std::string map = slurp(file("map.json"));
        size_t layer = map.find("\"class\": \"Layer\"");
        ASSERT_NE(layer, std::string::npos);
        EXPECT_NE(map.find("\"position\": [0, -1100]", layer), std::string::npos) << map.substr(layer, 200);
    }
}

// A node's place on screen as the tree gives it (x, y, width, height), found by its tag; all
// zero when there is none.
std::array<float, 4> worldOfTag(const std::string& tree, int tag) {
    std::array<float, 4> w{};
    const size_t at = tree.find("\"tag\": " + std::to_string(tag) + ",");
    if (at == std::string::npos) return w;
    const size_t open = tree.find("\"world\": [", at);
    if (open == std::string::npos) return w;
    std::sscanf(tree.c_str() + open + 10, "%f, %f, %f, %f", &w[0], &w[1], &w[2], &w[3]);
    return w;
}

// The class of the node with that tag ("" when none).
std::string classOfTag(const std::string& tree, int tag) {
    const size_t at = tree.find("\"tag\": " + std::to_string(tag) + ",");
    if (at == std::string::npos) return "";
    const size_t cls = tree.rfind("\"class\": \"", at);
    const size_t from = cls + 10;
    return tree.substr(from, tree.find('"', from) - from);
}

TEST_F(ScreensTest, AWonLevelFromTheMenuOpensTheNextOneOnTheMapScrolledToIt) {
    // A player well into the game, the map left at its start: level 24 is the newest.
    const int level = 24;
    std::ofstream(file("empty.txt")) << "wait 0.1\n";
    ASSERT_EQ(e2e::runGame("--headless --data-dir " + file("fresh") + " --script " + file("empty.txt")).status, 0);
    GameRecord rec = GameRecord::load(file("fresh"));
    ASSERT_TRUE(rec.ok());
    rec.setI32(GameRecord::kReached, level - 1);
    for (int i = 0; i < level - 1; ++i) rec.setU8(GameRecord::kStars + static_cast<size_t>(i), 2);
    rec.setI32(GameRecord::kMapX, 0);
    rec.setI32(GameRecord::kMapY, 0);
    rec.setU8(GameRecord::kFirstGameDone, 1);
    rec.setU8(GameRecord::kPropUnlocked, 1);  // the prop introduction is behind them too
    ASSERT_TRUE(rec.save(file("fresh")));
    const int gold = rec.i32(GameRecord::kGold), lives = rec.lives();

    // A bot plays it from the main menu through the map (scrolled to the level) to a win; its
    // run, kept as a script, is what the player does here.
    std::string script;
    int seed = 0;
    for (int s = 1; s <= 8 && script.empty(); ++s) {
        std::filesystem::remove_all(file("bot"));
        std::filesystem::copy(file("fresh"), file("bot"), std::filesystem::copy_options::recursive);
        e2e::GameRun bot = e2e::runGame("--play " + std::to_string(level) + " --from-menu --seed " + std::to_string(s) +
                                        " --data-dir " + file("bot") + " --record " + file("won.txt"));
        ASSERT_EQ(bot.status, 0) << bot.output;
        if (bot.output.find(": won after") == std::string::npos) continue;
        script = slurp(file("won.txt"));
        seed = s;
    }
    ASSERT_FALSE(script.empty()) << "no seed of eight gives the bot a won level " << level;

    std::filesystem::copy(file("fresh"), file("data"), std::filesystem::copy_options::recursive);
    script += "tree " + file("over.json") + "\n";
    script += std::string("tap ") + kResultNext + "\nwait 0.5\ntree " + file("unlocking.json") + "\n";
    script += "wait 2.5\nexpect-scene csMap\ntree " + file("map.json") + "\n";
    std::ofstream(file("s.txt")) << script;
    e2e::GameRun r = e2e::runGame("--headless --seed " + std::to_string(seed) + " --data-dir " + file("data") +
                                  " --script " + file("s.txt"));
    ASSERT_EQ(r.status, 0) << r.output;

    const std::string over = slurp(file("over.json"));
    EXPECT_NE(over.find("\"scene\": \"csGame\""), std::string::npos);
    EXPECT_EQ(classOfTag(over, 1603), "ZuMenu") << "the result panel of a pass, with its next button";
    const std::array<float, 4> next = worldOfTag(over, 1603);
    EXPECT_TRUE(522 > next[0] && 522 < next[0] + next[2] && 335 > next[1] && 335 < next[1] + next[3])
        << "where the script taps it";

    // Back on the map: the new stop is a button, centred on, and its pre-level panel opens once
    // its lock has blinked away.
    const std::string unlocking = slurp(file("unlocking.json")), map = slurp(file("map.json"));
    EXPECT_NE(unlocking.find("\"scene\": \"csMap\""), std::string::npos);
    EXPECT_EQ(count(unlocking, "\"class\": \"csPlay\""), 0) << "not before the lock is gone";
    EXPECT_EQ(classOfTag(map, 8192 + level), "ZuMenu") << "level " << level + 1 << " is open";
    EXPECT_NE(classOfTag(map, 8192 + level + 1), "ZuMenu") << "and only that one";
    const std::array<float, 4> stop = worldOfTag(map, 8192 + level);
    EXPECT_NEAR(stop[1] + stop[3] / 2, 640, 2) << "the map is scrolled to the new level";
    EXPECT_EQ(count(map, "\"class\": \"csPlay\""), 1);
    EXPECT_NE(map.find("\"text\": \"" + std::to_string(level + 1) + "\""), std::string::npos);
    EXPECT_EQ(count(map, "\"frame\": \"p26-06.png\""), 1) << "no stars yet under level " << level + 1;

    // The record: the next level reached, the won one's stars kept, its gold paid, one life
    // spent, and the map saved where it now shows.
    GameRecord after = GameRecord::load(file("data"));
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.i32(GameRecord::kReached), level);
    EXPECT_GE(after.u8(GameRecord::kStars + level - 1), 1);
    EXPECT_GT(after.i32(GameRecord::kGold), gold);
    EXPECT_EQ(after.lives(), lives - 1);
    EXPECT_LT(after.i32(GameRecord::kMapY), 0) << "the map was left scrolled up to the new level";
}

// --- golden pictures -------------------------------------------------------------------------

std::string goldenPath(const std::string& name) {
    return std::string(BERRYWICK_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".png";
}

// Half size, each pixel the mean of four: small files, and blind to single-pixel rounding.
engine::Image halfSize(const engine::Image& in) {
    engine::Image out;
    out.width = in.width / 2;
    out.height = in.height / 2;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        sum += in.rgba[(static_cast<size_t>(2 * y + dy) * static_cast<size_t>(in.width) +
                                        static_cast<size_t>(2 * x + dx)) * 4 + static_cast<size_t>(c)];
                    }
                }
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

bool readPng(const std::string& path, engine::Image& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return engine::decodeImage(bytes.data(), bytes.size(), out, error);
}

// The shot against its golden picture (BERRYWICK_UPDATE_GOLDEN=1 writes it instead): at most
// 0.5 % of the pixels may differ by more than 12 in a channel.
::testing::AssertionResult matchesGolden(const std::string& shot, const std::string& name) {
    engine::Image full, expected;
    std::string error;
    if (!readPng(shot, full, error)) return ::testing::AssertionFailure() << error;
    engine::Image actual = halfSize(full);
    const char* update = std::getenv("BERRYWICK_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(goldenPath(name)).parent_path());
        if (!engine::writePngFile(actual, goldenPath(name), error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    if (!readPng(goldenPath(name), expected, error)) {
        return ::testing::AssertionFailure() << error << " (BERRYWICK_UPDATE_GOLDEN=1 makes it)";
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                             << ", golden " << expected.width << "x" << expected.height;
    }
    size_t bad = 0, n = static_cast<size_t>(actual.width) * static_cast<size_t>(actual.height);
    int worst = 0;
    for (size_t i = 0; i < n * 4; i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > 12) ++bad;
    }
    if (static_cast<double>(bad) > 0.005 * static_cast<double>(n)) {
        std::string kept = name + ".actual.png";
        engine::writePngFile(actual, kept, error);
        return ::testing::AssertionFailure() << name << ": " << bad << " of " << n
                                             << " pixels differ (worst channel difference " << worst
                                             << "); the picture is in " << kept;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ScreensTest, AWindowOfNoPhoneShapeShowsTheWholeDesignBetweenBars) {
    const struct {
        const char* window;
        const char* visible;
        bool bars;
    } cases[] = {
        {"1000x600", "\"visibleSize\": [768, 1280]", true},  // landscape: all of it, bars at the sides
        {"600x1000", "\"visibleSize\": [768, 1280]", false},  // the design's own shape
        {"768x1024", "\"visibleSize\": [768, 1024]", false},  // 4:3, as on a tablet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        e2e::GameRun r = play("wait 1.5\ntree " + file("t.json") + "\nshot " + file("s.png") + "\n",
                              std::string("--render offscreen --window ") + c.window);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(slurp(file("t.json")).find(c.visible), std::string::npos) << slurp(file("t.json")).substr(0, 300);
        engine::Image shot;
        std::string error;
        ASSERT_TRUE(readPng(file("s.png"), shot, error)) << error;
        auto px = [&](int x, int y) {
            const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4];
            return p[0] + p[1] + p[2];
        };
        EXPECT_EQ(px(5, shot.height / 2) == 0, c.bars) << "the left edge";
        EXPECT_GT(px(shot.width / 2, 3), 300) << "the sky at the top, not cut off";
    }
}

TEST_F(ScreensTest, TheMenuAndTheMapAtItsStartAndItsEndLookAsRecorded) {
    std::string s;
    s += "wait 1.5\nshot " + file("menu.png") + "\n";
    s += std::string("tap ") + kPlay + "\nwait 2.5\nshot " + file("map-start.png") + "\n";
    // Seven slow drags (over 44 frames each: no fling) of 1000 units reach the top of the 8000-unit map.
    for (int i = 0; i < 7; ++i) s += std::string("drag ") + kFreeColumn + " 1150 " + kFreeColumn + " 150 0.8\n";
    s += "wait 0.5\nshot " + file("map-end.png") + "\ntree " + file("map-end.json") + "\n";
    e2e::GameRun r = play(s, "--render offscreen");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(matchesGolden(file("menu.png"), "main-menu"));
    EXPECT_TRUE(matchesGolden(file("map-start.png"), "map-start"));
    EXPECT_TRUE(matchesGolden(file("map-end.png"), "map-end"));
    EXPECT_NE(slurp(file("map-end.json")).find("\"position\": [0, -6720]"), std::string::npos)
        << "the map's top edge at the window's";
}

}  // namespace
