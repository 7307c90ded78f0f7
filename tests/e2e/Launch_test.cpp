#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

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
    // Removes the whole directory with the player data, scripts and trees a test left in it.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

}  // namespace

TEST_F(LaunchTest, TheFirstScreenComesUpWithTheDesignResolutionAndSheetPictures) {
    Launch r = launch("--frames 60 --seed 3 --data-dir " + dir_ + "/data --tree " + dir_ + "/t.json");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string tree = slurp(dir_ + "/t.json");
    EXPECT_NE(tree.find("\"scene\": \"csMain\""), std::string::npos);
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

// Both launches share one data directory. The message must appear in the first run and be absent
// from the second, which is how the test knows that the record was found again.
TEST_F(LaunchTest, ThePlayerRecordIsCreatedOnceAndFoundAgainOnTheNextStart) {
    Launch first = launch("--frames 5 --data-dir " + dir_ + "/data");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("starting a fresh one"), std::string::npos) << first.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/data/userdefault.sqlite3"));
    Launch second = launch("--frames 5 --data-dir " + dir_ + "/data");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("starting a fresh one"), std::string::npos) << second.output;
}

// The one-second wait between left.json and away.json gives the animation time to move if the
// clock were still running; the 0.4 s wait after foreground gives it time to differ again.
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
        // Comparing from the "scene" key onwards leaves out the text before it. If the key is
        // absent, substr throws and the test fails instead of comparing empty strings.
        std::string t = slurp(dir_ + "/" + file);
        return t.substr(t.find("\"scene\""));
    };
    EXPECT_EQ(scene("left.json"), scene("away.json")) << "nothing moves in the background";
    EXPECT_NE(scene("away.json"), scene("back.json")) << "the animation goes on after coming back";
}

// A machine without a sound device (a server, a container): the sound library's own complaints
// stay off the terminal and the game says so in one line of its own. ALSA with a card number
// that no machine has stands for such a machine, and ALSA does complain about it.
TEST_F(LaunchTest, WithoutASoundDeviceTheStartSaysSoOnceAndNothingElse) {
    // This test reads the terminal. Under the sanitizers the leak check's own tracer has once
    // crashed at the exit of such a run (its fault, not the program's) and written over it, so
    // the leak check is left to the other window runs here.
    const std::string noDevice = "SDL_AUDIODRIVER=alsa AUDIODEV=hw:57 ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
    const struct {
        const char* what;
        std::string args;
        int deviceLines;  // "no audio device"
        bool onlyThat;    // nothing else on the terminal
    } cases[] = {
        {"window", "--window 384x640 --frames 10", 1, true},
        {"headless", "--headless --frames 10", 1, false},
        {"muted window", "--window 384x640 --frames 10 --mute", 0, true},
        {"muted headless", "--headless --frames 10 --mute", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::GameRun r = e2e::runProgram(noDevice + BERRYWICK_BINARY, c.args + " --data-dir " + dir_ + "/data");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("ALSA"), r.output.find("ALSA: ")) << "only inside the game's own line: " << r.output;
        EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
        int lines = 0;
        for (size_t p = r.output.find("no audio device"); p != std::string::npos; p = r.output.find("no audio device", p + 1)) ++lines;
        EXPECT_EQ(lines, c.deviceLines) << r.output;
        if (c.onlyThat) {
            std::string expected = c.deviceLines ? "[W/audio] no audio device" : "";
            EXPECT_EQ(r.output.substr(0, expected.size()), expected) << r.output;
            EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), c.deviceLines) << r.output;
        }
        if (c.args.find("--mute") != std::string::npos && c.args.find("--headless") != std::string::npos) {
            EXPECT_NE(r.output.find("sound off for this run (--mute)"), std::string::npos) << r.output;
        }
    }
}

// Long headless runs with sound up (the dummy driver), a script's and the board bot's, end
// promptly on SIGTERM or SIGINT, and the parent sees them end by that signal, as a shell expects.
TEST_F(LaunchTest, TerminationSignalsEndALongHeadlessRunPromptlyByThatSignal) {
    {
        std::ofstream script(dir_ + "/long.txt");
        for (int i = 0; i < 30; ++i) script << "wait 86400\n";
    }
    const std::string assets = std::string(BERRYWICK_SOURCE_DIR) + "/assets";
    const struct {
        const char* label;
        std::vector<std::string> args;
    } runs[] = {
        {"a month of scripted waits", {"--headless", "--script", dir_ + "/long.txt"}},
        {"a million bot moves", {"--assets", assets, "--board", "1", "--moves", "1000000"}},
    };
    for (const auto& run : runs) {
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(run.label) + ", " + strsignal(sig));
            std::vector<std::string> args{BERRYWICK_BINARY};
            args.insert(args.end(), run.args.begin(), run.args.end());
            args.push_back("--data-dir");
            args.push_back(dir_ + "/data-" + std::to_string(sig));
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            const std::string out = dir_ + "/out.txt", err = dir_ + "/err.txt";
            std::filesystem::remove(out);
            std::filesystem::remove(err);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                execv(argv[0], argv.data());
                _exit(127);
            }
            // Once it has said something the run is under way.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto said = [&] {
                std::error_code ec;
                return std::filesystem::file_size(out, ec) > 0 || std::filesystem::file_size(err, ec) > 0;
            };
            while (!said() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, sig);
            int status = 0;
            pid_t done = 0;
            until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "still running 5 s after the signal";
                continue;
            }
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
                << "status " << status << "\n" << slurp(err).substr(0, 2000);
            EXPECT_FALSE(std::filesystem::exists(args[args.size() - 1] + "/userdefault.sqlite3-wal"))
                << "the store was not closed";
        }
    }
}
