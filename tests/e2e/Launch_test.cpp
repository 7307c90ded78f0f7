#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace {

using e2e::slurp;
using Launch = e2e::GameRun;

// The game through its real launch sequence, headless.
Launch launch(const std::string& args) { return e2e::runGame("--headless " + args); }

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/berrywick-launch-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

}  // namespace

TEST_F(LaunchTest, TheFirstScreenComesUpWithTheDesignResolutionAndSheetPictures) {
    Launch r = launch("--frames 60 --seed 3 --data-dir " + dir_ + "/data --tree " + dir_ + "/t.json");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string tree = slurp(dir_ + "/t.json");
    EXPECT_NE(tree.find("\"scene\": \"csInterim\""), std::string::npos);
    EXPECT_NE(tree.find("\"design\": [768, 1280]"), std::string::npos);
    EXPECT_NE(tree.find("\"frame\": \"p1-01.png\""), std::string::npos) << "the background from the menu sheet";
    EXPECT_NE(tree.find("\"frame\": \"p1-02.png1\""), std::string::npos) << "the title at its designed place";
    EXPECT_NE(r.output.find("V2.168"), std::string::npos) << "the framework logs its version at launch";
}

// --assets taken from the folder the player started in, as a shell user writes it.
TEST_F(LaunchTest, ARelativeAssetsFolderIsTakenFromTheStartingFolder) {
    std::filesystem::create_directories(dir_ + "/empty");
    const struct {
        std::string from, assets;
    } cases[] = {
        {BERRYWICK_SOURCE_DIR, "assets"},
        {BERRYWICK_SOURCE_DIR "/tests", "../assets/"},
        {BERRYWICK_SOURCE_DIR "/assets", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " --assets " + c.assets);
        std::filesystem::remove(dir_ + "/t.json");
        Launch r = e2e::runProgram("cd '" + c.from + "' && " BERRYWICK_BINARY,
                                   "--headless --frames 30 --assets " + c.assets + " --data-dir " + dir_ +
                                       "/data --tree " + dir_ + "/t.json");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(slurp(dir_ + "/t.json").find("\"frame\": \"p1-01.png\""), std::string::npos) << r.output;
    }
}

// A resource folder without the game's sheets would show an empty screen: the start refuses it.
TEST_F(LaunchTest, AnAssetsFolderWithoutTheGamesSheetsIsAnErrorAtStart) {
    std::filesystem::create_directories(dir_ + "/empty");
    for (const std::string& assets : {dir_ + "/empty", dir_ + "/none"}) {
        SCOPED_TRACE(assets);
        Launch r = launch("--frames 5 --assets " + assets + " --data-dir " + dir_ + "/data");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(assets), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("p1.plist"), std::string::npos) << r.output;
    }
}

TEST_F(LaunchTest, ThePlayerRecordIsCreatedOnceAndFoundAgainOnTheNextStart) {
    Launch first = launch("--frames 5 --data-dir " + dir_ + "/data");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("starting a fresh one"), std::string::npos) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/data/userdefault.sqlite3"));
    Launch second = launch("--frames 5 --data-dir " + dir_ + "/data");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("starting a fresh one"), std::string::npos) << second.output;
}

TEST_F(LaunchTest, GoingToTheBackgroundStopsTheClockAndComingBackRestartsIt) {
    std::ofstream(dir_ + "/s.txt") << "wait 0.5\n"
                                      "background\n"
                                      "tree " << dir_ << "/left.json\n"
                                      "wait 1\n"
                                      "tree " << dir_ << "/away.json\n"
                                      "foreground\n"
                                      "wait 0.4\n"
                                      "tree " << dir_ << "/back.json\n";
    Launch r = launch("--data-dir " + dir_ + "/data --script " + dir_ + "/s.txt");
    ASSERT_EQ(r.status, 0) << r.output;
    // The title breathes (its scale, and so its world rectangle, keeps changing) except while
    // the app is away. The trees differ only in their frame counters then.
    auto scene = [&](const std::string& file) {
        std::string t = slurp(dir_ + "/" + file);
        return t.substr(t.find("\"scene\""));
    };
    EXPECT_EQ(scene("left.json"), scene("away.json")) << "nothing moves in the background";
    EXPECT_NE(scene("away.json"), scene("back.json")) << "the animation goes on after coming back";
}

// A long headless run with sound up (the dummy driver) ends promptly on SIGTERM or SIGINT, and
// the parent sees it end by that signal, as a shell expects.
TEST_F(LaunchTest, TerminationSignalsEndALongHeadlessRunPromptlyByThatSignal) {
    {
        std::ofstream script(dir_ + "/long.txt");
        for (int i = 0; i < 30; ++i) script << "wait 86400\n";
    }
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string data = dir_ + "/data-" + std::to_string(sig);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            freopen("/dev/null", "w", stdout);
            freopen((dir_ + "/err.txt").c_str(), "w", stderr);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(BERRYWICK_BINARY, BERRYWICK_BINARY, "--headless", "--script", (dir_ + "/long.txt").c_str(),
                  "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until the store exists the run is still starting.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(data + "/userdefault.sqlite3") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "still running 5 s after the signal";
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status) << "\n" << slurp(dir_ + "/err.txt");
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_FALSE(std::filesystem::exists(data + "/userdefault.sqlite3-wal")) << "the store was not closed";
    }
}
