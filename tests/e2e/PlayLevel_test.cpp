// `berrywick --play LEVEL`: a whole level played by a bot through the pre-level panel and the
// game screen, the outcome printed; bad values are refused with status 2; the run kept with
// --record is a script that the program replays to the same end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GameProcess.h"

namespace {

// The one line of stdout that holds the JSON outcome.
std::string jsonLine(const std::string& output) {
    // The object is recognised by its first key, so it has to open with "level". Without one the
    // result is empty, which callers check before reading fields. If no newline follows, the
    // length passed to substr is huge and gets clamped to the end of the output.
    size_t at = output.find("{\"level\":");
    if (at == std::string::npos) return std::string();
    return output.substr(at, output.find('\n', at) - at);
}

// A plain text lookup, enough for a flat object of numbers and booleans: the value runs to the
// next comma or closing brace, so a string holding either would be cut short. The key is matched
// with both quotes and the colon, so "moves" does not hit "movesUsed". In {"level":1,"won":true},
// "won" gives true.
std::string field(const std::string& json, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    size_t at = json.find(k);
    if (at == std::string::npos) return "(none)";
    at += k.size();
    return json.substr(at, json.find_first_of(",}", at) - at);
}

class PlayLevel : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/berrywick-play-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

}  // namespace

TEST_F(PlayLevel, TheFirstLevelEndsAndPrintsItsOutcome) {
    e2e::GameRun text = e2e::runGame("--play 1 --seed 1 --bot greedy");
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("level 1 (clear-count): won after"), std::string::npos) << text.output;

    e2e::GameRun json = e2e::runGame("--play 1 --seed 1 --bot greedy --json");
    ASSERT_EQ(json.status, 0) << json.output;
    const std::string o = jsonLine(json.output);
    ASSERT_FALSE(o.empty()) << json.output;
    EXPECT_EQ(field(o, "level"), "1");
    EXPECT_EQ(field(o, "kind"), "0");
    EXPECT_EQ(field(o, "won"), "true");
    EXPECT_EQ(field(o, "goalsLeft"), "0");
    EXPECT_EQ(field(o, "bossLeft"), "0");
    EXPECT_EQ(field(o, "mode"), "1");
    // These values depend on how the game went, so here they only have to be present.
    for (const char* k : {"movesUsed", "moves", "stars", "score", "gold", "frames"})
        EXPECT_NE(field(o, k), "(none)") << k;
    // std::stoi throws on "(none)", so a missing number also fails the test.
    EXPECT_GE(std::stoi(field(o, "gold")), 7);
    EXPECT_LE(std::stoi(field(o, "movesUsed")), std::stoi(field(o, "moves")));
    // The same seed plays the same game.
    EXPECT_EQ(jsonLine(e2e::runGame("--play 1 --seed 1 --bot greedy --json").output), o);
}

TEST_F(PlayLevel, ABudgetOfOneMoveEndsTheLevelAfterOneMove) {
    // One move rarely meets a goal: among a few seeds, some level is lost after its one move.
    bool lost = false;
    // Stops at the first lost level; ten wins in a row fail the check after the loop.
    for (int seed = 1; seed <= 10 && !lost; ++seed) {
        e2e::GameRun r = e2e::runGame("--play 2 --seed " + std::to_string(seed) + " --bot random --budget 1 --json");
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string o = jsonLine(r.output);
        EXPECT_EQ(field(o, "moves"), "1");
        EXPECT_EQ(field(o, "movesUsed"), "1");
        if (field(o, "won") == "true") continue;
        lost = true;
        EXPECT_EQ(field(o, "mode"), "0") << "out of moves: the continue offer";
        EXPECT_EQ(field(o, "gold"), "0");
        // The two counts are joined as text: "00" means nothing was left of either, while "3" and
        // "0" give "30" and pass.
        EXPECT_NE(field(o, "goalsLeft") + field(o, "bossLeft"), "00");
    }
    EXPECT_TRUE(lost);
}

TEST_F(PlayLevel, BadValuesAreRefusedWithStatusTwo) {
    // Covers values out of range, not a number, missing or unknown, and options that are refused
    // without --play or beside it.
    for (const char* args : {"--play 0", "--play 201", "--play one", "--play", "--play 3 --bot clever",
                             "--play 3 --seed -1", "--bot greedy", "--play 3 --levels 1-2", "--play 3 --budget 0",
                             "--from-menu"}) {
        e2e::GameRun r = e2e::runGame(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("berrywick: "), std::string::npos) << args << ": says why";
    }
}

TEST_F(PlayLevel, FromTheMenuOnlyAnOpenLevelIsReached) {
    e2e::GameRun locked = e2e::runGame("--play 5 --from-menu --seed 1");
    EXPECT_EQ(locked.status, 2);
    EXPECT_NE(locked.output.find("level 5 is locked on the map"), std::string::npos) << locked.output;
    // The text is matched only up to the colon, so a win and a loss both pass: reaching the level
    // is what counts.
    e2e::GameRun open = e2e::runGame("--play 1 --from-menu --seed 1");
    EXPECT_EQ(open.status, 0) << open.output;
    EXPECT_NE(open.output.find("level 1 (clear-count): "), std::string::npos) << open.output;
}

TEST_F(PlayLevel, TheRecordedRunReplaysFromThePreLevelPanel) {
    const std::string script = dir_ + "/level3.txt", tree = dir_ + "/tree.json";
    e2e::GameRun play = e2e::runGame("--play 3 --seed 5 --json --record " + script);
    ASSERT_EQ(play.status, 0) << play.output;
    const std::string o = jsonLine(play.output);
    // Level and seed must repeat those of the recorded run, or the scripted input would meet a
    // different board.
    e2e::GameRun replay = e2e::runGame("--headless --level 3 --seed 5 --script " + script + " --tree " + tree +
                                       " --data-dir " + dir_ + "/data");
    ASSERT_EQ(replay.status, 0) << replay.output;
    const std::string t = e2e::slurp(tree);
    EXPECT_NE(t.find("\"scene\": \"csGame\""), std::string::npos);
    EXPECT_NE(t.find("\"name\": \"csOver\""), std::string::npos) << "the result panel is open";
    EXPECT_NE(t.find("\"text\": \"" + field(o, "score") + "\""), std::string::npos) << "the same score";
    // The label reads used/total. The slash ends the match, so 9 moves look for "9/" and the total
    // is not compared.
    EXPECT_NE(t.find("\"text\": \"" + field(o, "movesUsed") + "/"), std::string::npos) << "the same moves";

    e2e::GameRun unwritable = e2e::runGame("--play 1 --seed 1 --record /nonexistent-dir/x.txt");
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.output.find("cannot write /nonexistent-dir/x.txt"), std::string::npos) << unwritable.output;
}
