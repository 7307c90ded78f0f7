// Whole runs of the game in this process, started and ended as the program does it.
#include "GameRun.h"

#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZuData.h"
#include "level/LASTEP.h"
#include "player/PageData.h"
#include "player/csZuStepStore.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Shutdown.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SqliteKeyValueStore.h"
#include "tests/engine/io/TempDir.h"

namespace {

using engine::testing::TempDir;

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

engine::LaunchOptions headless(const TempDir& dir, int frames) {
    engine::LaunchOptions o;
    o.headless = true;
    o.frames = frames;
    o.hasSeed = true;
    o.seed = 7;
    o.dataDir = dir.path();
    o.assetsDir = std::string(BERRYWICK_SOURCE_DIR) + "/assets";
    return o;
}

// Values the run itself never writes, left unsaved in the records before the run starts.
constexpr int32_t kMapX = -4321;
constexpr int kHistoryEntry = 3 * 3200 + 2 * 200 + 17;
// The history is smoothed before it is stored, so the change is a small one.
uint32_t g_historyMoves = 0;

void leaveUnsavedChanges(const TempDir& dir) {
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    csInstallStores();  // as the launch does, before anything reads the history
    PageData::shareDatac()->mapX = kMapX;
    g_historyMoves = (shareTstep()[kHistoryEntry] & 0xFFFu) + 1;
    shareTstep()[kHistoryEntry] = g_historyMoves;
}

// A new launch on the same data folder reads what the last run left.
void expectSaved(const TempDir& dir) {
    EXPECT_FALSE(std::filesystem::exists(dir.file("userdefault.sqlite3-wal"))) << "the store was not closed";
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    csInstallStores();
    EXPECT_EQ(PageData::shareDatac()->mapX, kMapX) << "the player record was not saved at exit";
    engine::shutdown();
    // The history as stored (a load smooths outliers, so it is read raw).
    auto store = engine::SqliteKeyValueStore::open(dir.file("userdefault.sqlite3"));
    ASSERT_TRUE(store);
    std::string text = store->get(LASTEP::key).value_or("");
    std::vector<char> bytes(static_cast<size_t>(zu_base64_decode_len(text.c_str())) + 1);
    int n = zu_base64_decode(bytes.data(), text.c_str());
    ASSERT_EQ(n, LASTEP::recordSize) << "the move history was not saved at exit";
    EXPECT_EQ(static_cast<uint8_t>(bytes[kHistoryEntry]), g_historyMoves);
}

}  // namespace

TEST(GameRun, TwoWholeRunsInOneProcessBehaveTheSame) {
    std::string trees[2];
    for (std::string& tree : trees) {
        TempDir dir;
        engine::LaunchOptions o = headless(dir, 90);
        o.treePath = dir.file("tree.json");
        ASSERT_EQ(runBerrywick(o, GameOptions{}), 0);
        tree = slurp(o.treePath);
        ASSERT_NE(tree.find("\"scene\": \"csMain\""), std::string::npos) << tree.substr(0, 400);
        EXPECT_FALSE(PageData::exists()) << "the player record outlived its run";
    }
    EXPECT_EQ(trees[0], trees[1]);
}

TEST(GameRun, ARunThatEndsOnTheMapSavesItsPositionAndLeavesNoRecordBehind) {
    TempDir dir;
    engine::LaunchOptions o = headless(dir, 0);
    o.scriptPath = dir.file("s.txt");
    // Play on the menu, then a slow drag on the map's free right-hand column.
    std::ofstream(o.scriptPath) << "wait 1.5\ntap 384 555\nwait 2.5\nexpect-scene csMap\n"
                                   "drag 740 1100 740 300 1\nwait 0.5\n";
    ASSERT_EQ(runBerrywick(o, GameOptions{}), 0);
    EXPECT_FALSE(PageData::exists()) << "the map brought the record back after the run's end";
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    csInstallStores();
    EXPECT_EQ(PageData::shareDatac()->mapY, -800) << "where the map was when the run ended";
    engine::shutdown();
}

TEST(GameRun, TheRecordsAreSavedAtANormalExit) {
    TempDir dir;
    leaveUnsavedChanges(dir);
    ASSERT_EQ(runBerrywick(headless(dir, 10), GameOptions{}), 0);
    expectSaved(dir);
}

TEST(GameRun, TheRecordsAreSavedWhenTheWindowIsClosed) {
    ASSERT_STREQ(SDL_getenv("SDL_VIDEODRIVER"), "offscreen") << "tests must not open a real window";
    TempDir dir;
    leaveUnsavedChanges(dir);
    engine::LaunchOptions o = headless(dir, 0);
    o.headless = false;
    o.windowWidth = 384;
    o.windowHeight = 640;
    // A few frames in, the player closes the window: SDL's quit event, as the window manager
    // sends it. The timer rides on the director's first scheduler, which keeps ticking.
    int framesSeen = 0;
    engine::Director::getInstance()->getScheduler()->schedule(
        [&framesSeen](float) {
            if (++framesSeen != 5) return;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        },
        &framesSeen, 0, false, "close-window");
    ASSERT_EQ(runBerrywick(o, GameOptions{}), 0);
    EXPECT_GE(framesSeen, 5);
    expectSaved(dir);
}

// After a run under the usual umask, the data folder and every file the game left in it are the
// player's alone, and the store was closed (no -wal or -shm left beside it).
TEST(GameRun, TheDataFolderAndItsFilesAreOnlyThePlayersAfterARun) {
    namespace fs = std::filesystem;
    const mode_t previous = ::umask(022);
    TempDir dir;
    engine::LaunchOptions o = headless(dir, 30);
    o.dataDir = dir.file("data");
    ASSERT_EQ(runBerrywick(o, GameOptions{}), 0);
    ::umask(previous);
    EXPECT_EQ(fs::status(dir.file("data")).permissions() & fs::perms::all, fs::perms::owner_all);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.file("data"))) {
        SCOPED_TRACE(entry.path().string());
        ++files;
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.size() > 4 && (name.compare(name.size() - 4, 4, "-wal") == 0 ||
                                         name.compare(name.size() - 4, 4, "-shm") == 0))
            << "the store was not closed";
    }
    EXPECT_GE(files, 1) << "the store file is made at the first start";
}

namespace {
volatile sig_atomic_t g_foreignHandlerCalls = 0;
extern "C" void foreignHandler(int) { ++g_foreignHandlerCalls; }
}  // namespace

// SIGTERM or SIGINT in the middle of a long headless run ends it at once, as a normal end does
// (records saved, store closed), with 128 + the signal; also when a library put its own handler
// in place after the run started, as the audio library does once sound is up.
TEST(GameRun, ATerminationSignalEndsAHeadlessRunPromptlyAndSavesTheRecords) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        leaveUnsavedChanges(dir);
        {
            std::ofstream script(dir.file("long.txt"));
            for (int i = 0; i < 30; ++i) script << "wait 86400\n";  // a month of play
        }
        engine::LaunchOptions o = headless(dir, 0);
        o.scriptPath = dir.file("long.txt");
        int frames = 0;
        g_foreignHandlerCalls = 0;
        engine::Director::getInstance()->getScheduler()->schedule(
            [&frames, sig](float) {
                ++frames;
                if (frames == 5) std::signal(sig, foreignHandler);
                if (frames == 400) std::raise(sig);
            },
            &frames, 0, false, "signal-me");
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(runBerrywick(o, GameOptions{}), 128 + sig);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(g_foreignHandlerCalls, 0);
        EXPECT_LT(frames, 1000) << "the run went on after the signal";
        expectSaved(dir);
        // The handlers the process had before the run are back.
        struct sigaction now {};
        sigaction(sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}
