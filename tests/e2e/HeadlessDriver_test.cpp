/*
 * Runs the engine demo headless on small script files and checks the exit status, the printed
 * messages and the scene trees it writes. Each test puts its script in a new temporary folder,
 * starts the program and waits for its end before reading any tree. The tests pin three exit
 * statuses: 0 for a completed run, 1 for an expectation that does not hold, and 2 for a script
 * that cannot be read or carried out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "GameProcess.h"

namespace {

using e2e::GameRun;
using e2e::slurp;

// The engine demo, headless: the driver's own behaviour, apart from the game's screens.
GameRun runGame(const std::string& args) { return e2e::runProgram(BERRYWICK_DEMO_BINARY, "--headless " + args); }

// Falls back to /tmp itself when no folder can be created.
std::string tempDir() {
    char tmpl[] = "/tmp/berrywick-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is handed to the program.
std::string write(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}


// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
int count(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(HeadlessDriver, ScriptTapsTheDemoButtonAndTheTreeShowsIt) {
    std::string dir = tempDir();
    // The first tree is taken between the two taps that hit the button, the last one at the end of
    // the run, hence the counts 1 and 2 below. The third tap must add nothing.
    std::string script = write(dir, "s.txt",
                               "expect-scene EngineDemo\n"
                               "tap 384 300\n"
                               "wait 0.2\n"
                               "tree " + dir + "/mid.json\n"
                               "tap 384 300\n"
                               "tap 10 10   # misses the button\n");
    GameRun r = runGame("--frames 120 --script " + script + " --tree " + dir + "/out.json");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string mid = slurp(dir + "/mid.json"), out = slurp(dir + "/out.json");
    // The needle stops after the dash, so a node counts whatever follows "tap-" in its name.
    EXPECT_EQ(count(mid, "\"name\": \"tap-"), 1);
    EXPECT_EQ(count(out, "\"name\": \"tap-"), 2);
    EXPECT_NE(out.find("\"frame\": 120"), std::string::npos);
    EXPECT_NE(out.find("\"scene\": \"EngineDemo\""), std::string::npos);
    EXPECT_NE(out.find("\"name\": \"box\""), std::string::npos);
}

TEST(HeadlessDriver, BadScriptsExitWithStatusTwoAndNameTheLine) {
    std::string dir = tempDir();
    const struct {
        const char* what;
        std::string script;
        std::string message;
    } cases[] = {
        {"unknown step", "tap 1 1\nfly 2 2\n", "line 2: unknown step 'fly'"},
        {"bad number", "wait 0.1\nwait soon\n", "line 2: bad number 'soon'"},
        {"unwritable tree", "tree /nonexistent-dir/t.json\n", "line 1: cannot write /nonexistent-dir/t.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun r = runGame("--script " + write(dir, "bad.txt", c.script));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    GameRun missing = runGame("--script " + dir + "/missing.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read script"), std::string::npos) << missing.output;
}

TEST(HeadlessDriver, AFailedExpectationExitsWithStatusOne) {
    std::string dir = tempDir();
    // The script itself is well formed, so this ends with 1 and not 2.
    GameRun r = runGame("--script " + write(dir, "e.txt", "wait 0.1\nexpect-scene csMain\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 2: expected scene csMain, running scene is EngineDemo"), std::string::npos) << r.output;
}

TEST(HeadlessDriver, DragAcrossTheButtonEndsOffItAndDoesNotFire) {
    std::string dir = tempDir();
    // Starts on the point that hits the button in the tap test and ends 400 units further along y.
    std::string script = write(dir, "d.txt", "drag 384 300 384 700 0.3\n");
    GameRun r = runGame("--script " + script + " --tree " + dir + "/t.json");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(count(slurp(dir + "/t.json"), "\"name\": \"tap-"), 0);
}
