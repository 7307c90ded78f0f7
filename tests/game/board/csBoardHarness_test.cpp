/*
 * Checks the board harness from two sides: its argument parser is called in process over a table
 * of command lines, and the built binary is started through a shell to judge exit status and
 * standard output. The parser cases need no assets or window, while the run cases need the binary
 * at BERRYWICK_BINARY and the assets in the source tree.
 */
#include "board/csBoardHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Owns the words that argv() points into, so it must outlive the returned vector and its words
// must not change meanwhile.
struct Args {
    std::vector<std::string> words;
    std::vector<const char*> argv() const {
        // Slot 0 is the program name, as in main, so the words "--board", "1" give a count of 3.
        std::vector<const char*> v{"berrywick"};
        for (const std::string& w : words) v.push_back(w.c_str());
        return v;
    }
};

TEST(BoardHarnessArguments, GoodAndBadLines) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        bool headless;
        // Matched as a substring, so the rest of the wording is free to change; rows with ok set
        // leave it unused.
        const char* error;  // part of the message for a bad line
    } cases[] = {
        {{"--board", "1"}, true, false, ""},
        {{"--board", "200", "--seed", "3"}, true, false, ""},
        {{"--board", "1", "--moves", "20", "--bot", "greedy"}, true, true, ""},
        {{"--board", "7", "--json"}, true, true, ""},
        {{"--board", "7", "--render", "offscreen", "--shot", "x.png"}, true, true, ""},
        {{"--board", "0"}, false, false, "LEVEL"},
        {{"--board", "201"}, false, false, "LEVEL"},
        {{"--board", "one"}, false, false, "LEVEL"},
        {{"--board"}, false, false, "needs a value"},
        {{"--board", "3", "--moves", "-1"}, false, false, "K"},
        {{"--board", "3", "--moves", "2x"}, false, false, "K"},
        {{"--board", "3", "--bot", "smart"}, false, false, "random or greedy"},
        {{"--board", "3", "--shot", "x.png"}, false, false, "offscreen"},
        {{"--board", "3", "--frobnicate"}, false, false, "unknown"},
    };
    for (const Case& c : cases) {
        // A named copy rather than a temporary, because the pointers in v are read by parse()
        // below.
        Args a{c.words};
        std::vector<const char*> v = a.argv();
        csBoardHarnessOptions o;
        std::string error;
        bool ok = csBoardHarness::parse(static_cast<int>(v.size()), v.data(), o, error);
        std::string line;
        for (const std::string& w : c.words) line += w + " ";
        EXPECT_EQ(ok, c.ok) << line << error;
        if (ok) {
            EXPECT_EQ(o.headless, c.headless) << line;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << line << ": " << error;
        }
    }
}

// Runs the program; returns its exit status and fills `out` with its standard output.
int run(const std::string& args, std::string& out) {
    // The arguments go in unquoted and the shell splits them at spaces. Standard error is dropped,
    // so messages there never reach `out`.
    std::string cmd = std::string(BERRYWICK_BINARY) + " --assets " + BERRYWICK_SOURCE_DIR + "/assets " + args +
                      " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    out.clear();
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // Closed only after reading to end of file, so the child cannot block on a full pipe; pclose
    // then waits for its status.
    int status = ::pclose(p);
    // -1 lies outside the 0 to 255 range of real exit statuses, so it cannot pass for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BoardHarnessRuns, JsonGivesOneObjectPerMoveAndASeedReplays) {
    std::string a, b;
    ASSERT_EQ(run("--board 5 --seed 3 --moves 4 --bot greedy --json", a), 0);
    std::istringstream lines(a);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // Position 0 means the line starts with its move number, counted from 1: the third line
        // must begin {"move":3,.
        EXPECT_EQ(line.find("{\"move\":" + std::to_string(count) + ","), 0u) << line;
        for (const char* key : {"\"swap\":[[", "\"board\":[", "\"movesUsed\":", "\"score\":", "\"chain\":",
                                "\"reshuffles\":", "\"frames\":", "\"cleared\":[[", "\"numbers\":["})
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    }
    EXPECT_EQ(count, 4);
    // The trailing comma keeps a count such as 40 from matching.
    EXPECT_NE(a.find("\"movesUsed\":4,"), std::string::npos);
    ASSERT_EQ(run("--board 5 --seed 3 --moves 4 --bot greedy --json", b), 0);
    EXPECT_EQ(a, b) << "the same seed must replay the same game";
}

TEST(BoardHarnessRuns, BadArgumentsExitWithStatusTwo) {
    std::string out;
    EXPECT_EQ(run("--board 0 --moves 1", out), 2);
    EXPECT_EQ(run("--board 3 --moves many", out), 2);
    EXPECT_EQ(run("--board 3 --bot smart", out), 2);
    EXPECT_TRUE(out.empty());
}

}  // namespace
