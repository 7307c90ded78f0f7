/*
 * Turns lists of command-line words into GameOptions through parse and compares the resulting
 * fields, or the exact error text, with what is expected. No game is started. The words are those
 * left once the engine has taken its own switches, so parse judges them alone. Rules that also
 * depend on the engine's options are checked afterwards, by passing a LaunchOptions to
 * boardHeadless and agreesWith.
 */
#include "GameOptions.h"

#include <gtest/gtest.h>

#include "engine/platform/LaunchOptions.h"

TEST(GameOptions, ReadsTheGameSwitchesTheEngineHandedOn) {
    GameOptions o;
    std::string error;
    ASSERT_TRUE(GameOptions::parse({"--levels", "5-8", "--json", "--set", "report_url=http://h/r?a=b", "--set", "x="},
                                   o, error))
        << error;
    EXPECT_EQ(o.mode, GameOptions::Mode::Levels);
    EXPECT_EQ(o.levelsFirst, 5);
    EXPECT_EQ(o.levelsLast, 8);
    EXPECT_TRUE(o.json);
    // Repeated --set switches add up in the order given; a later one does not replace an earlier
    // one with another key.
    ASSERT_EQ(o.settings.size(), 2u);
    // The split is at the first equals sign, so the value keeps the one inside it. Splitting at
    // the last would cut the value short.
    EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>("report_url", "http://h/r?a=b")));
    // An empty value is accepted, whereas an empty key is refused in the table of the next test.
    EXPECT_EQ(o.settings[1].second, "");

    GameOptions play;
    ASSERT_TRUE(GameOptions::parse({"--play", "200", "--bot", "random", "--json", "--record", "r.txt"}, play, error))
        << error;
    EXPECT_EQ(play.mode, GameOptions::Mode::PlayLevel);
    EXPECT_EQ(play.playLevel, 200);
    EXPECT_EQ(play.bot, "random");
    EXPECT_TRUE(play.json);
    EXPECT_EQ(play.record, "r.txt");

    GameOptions soak;
    ASSERT_TRUE(GameOptions::parse({"--soak", "3600", "--bot", "random", "--budget", "9"}, soak, error)) << error;
    EXPECT_EQ(soak.mode, GameOptions::Mode::Soak);
    EXPECT_EQ(soak.soakSeconds, 3600);
    EXPECT_EQ(soak.bot, "random");
    EXPECT_EQ(soak.budget, 9);

    GameOptions start;
    ASSERT_TRUE(GameOptions::parse({"--level", "12", "--budget", "3"}, start, error)) << error;
    // --level only chooses where normal play starts, so the mode stays Play, unlike --play, which
    // selects PlayLevel.
    EXPECT_EQ(start.mode, GameOptions::Mode::Play);
    EXPECT_EQ(start.startLevel, 12);
    EXPECT_EQ(start.budget, 3);

    GameOptions plain;
    ASSERT_TRUE(GameOptions::parse({}, plain, error));
    EXPECT_EQ(plain.mode, GameOptions::Mode::Play);
    EXPECT_FALSE(plain.mute);
    ASSERT_TRUE(GameOptions::parse({"--mute"}, plain, error));
    EXPECT_TRUE(plain.mute);
    ASSERT_TRUE(GameOptions::parse({"--levels", "7"}, plain, error));
    // A single number is a range of one level: 7 gives first 7 and last 7.
    EXPECT_EQ(plain.levelsFirst, 7);
    EXPECT_EQ(plain.levelsLast, 7);
}

TEST(GameOptions, RefusesWhatItDoesNotKnowOrCannotRead) {
    // Each row pairs arguments with the whole message, so rewording an error means changing its
    // row. Numeric rows sit just outside the limits, such as 0 and 201 for a level from 1 to 200,
    // or are not whole numbers, such as 2x and 1.5. The rows that combine two modes also fix the
    // order of the names: --levels followed by --board is reported as "--board and --levels".
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown argument: --bogus"},
        {{"--levels"}, "--levels needs a value"},
        {{"--levels", "9-3"}, "--levels: expected FIRST-LAST, got 9-3"},
        {{"--levels", "0-3"}, "--levels: expected FIRST-LAST, got 0-3"},
        {{"--set", "novalue"}, "--set: expected KEY=VALUE, got novalue"},
        {{"--set", "=x"}, "--set: expected KEY=VALUE, got =x"},
        {{"--json"}, "--json needs --levels or --board or --play"},
        {{"--board"}, "--board needs a value"},
        {{"--board", "0"}, "--board: LEVEL must be a whole number from 1 to 200, not '0'"},
        {{"--board", "201"}, "--board: LEVEL must be a whole number from 1 to 200, not '201'"},
        {{"--board", "one"}, "--board: LEVEL must be a whole number from 1 to 200, not 'one'"},
        {{"--board", "3", "--moves", "-1"}, "--moves: K must be a whole number from 0 to 1000000, not '-1'"},
        {{"--board", "3", "--moves", "2x"}, "--moves: K must be a whole number from 0 to 1000000, not '2x'"},
        {{"--board", "3", "--bot", "smart"}, "--bot: the bot is random or greedy, not 'smart'"},
        {{"--moves", "3"}, "--moves needs --board"},
        {{"--levels", "1-3", "--bot", "random"}, "--bot needs --board or --play or --soak"},
        {{"--levels", "1-3", "--board", "3"}, "--board and --levels cannot be combined"},
        {{"--play", "3", "--bot", "smart"}, "--bot: the bot is random or greedy, not 'smart'"},
        {{"--play", "0"}, "--play: LEVEL must be a whole number from 1 to 200, not '0'"},
        {{"--play", "201"}, "--play: LEVEL must be a whole number from 1 to 200, not '201'"},
        {{"--play", "1x"}, "--play: LEVEL must be a whole number from 1 to 200, not '1x'"},
        {{"--play", "2", "--levels", "1-3"}, "--levels and --play cannot be combined"},
        {{"--play", "2", "--moves", "3"}, "--moves needs --board"},
        {{"--record", "x.txt"}, "--record needs --play"},
        {{"--soak", "0"}, "--soak: SECONDS must be a whole number from 1 to 604800, not '0'"},
        {{"--soak", "604801"}, "--soak: SECONDS must be a whole number from 1 to 604800, not '604801'"},
        {{"--soak", "1.5"}, "--soak: SECONDS must be a whole number from 1 to 604800, not '1.5'"},
        {{"--soak", "10", "--play", "3"}, "--play and --soak cannot be combined"},
        {{"--soak", "10", "--record", "r.txt"}, "--record needs --play"},
        {{"--level", "0"}, "--level: LEVEL must be a whole number from 1 to 200, not '0'"},
        {{"--budget", "0"}, "--budget: N must be a whole number from 1 to 250, not '0'"},
        {{"--budget", "251"}, "--budget: N must be a whole number from 1 to 250, not '251'"},
        {{"--levels", "1-2", "--budget", "5"}, "--budget cannot be used with --levels"},
        {{"--level", "5", "--play", "5"}, "--level cannot be used with --play"},
        {{"--board", "5", "--level", "5"}, "--level cannot be used with --board"},
        // The engine took its own switches already: one left over here is not the game's.
        {{"--frames", "3"}, "unknown argument: --frames"},
    };
    for (const auto& c : cases) {
        // New objects for each row, so no mode or message from one refusal can influence the next.
        GameOptions o;
        std::string error;
        EXPECT_FALSE(GameOptions::parse(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(GameOptions, BoardSwitchesAndWhenTheBotPlaysHeadless) {
    // The first is left at its defaults and the other three change one field each, so headless,
    // offscreen rendering and a tree path are each shown to be enough on their own to make the bot
    // play.
    engine::LaunchOptions window, headless, offscreen, tree;
    headless.headless = true;
    offscreen.render = "offscreen";
    tree.treePath = "t.json";
    const struct {
        std::vector<std::string> args;
        // A reference, so the rows point at the four locals above, which must outlive the table.
        const engine::LaunchOptions& engine;
        bool botPlays;
    } cases[] = {
        {{"--board", "1"}, window, false},  // a person plays it in the window
        {{"--board", "200", "--set", "a=b"}, window, false},
        {{"--board", "1", "--moves", "20", "--bot", "greedy"}, window, true},
        {{"--board", "7", "--json"}, window, true},
        {{"--json", "--board", "7"}, window, true},
        {{"--board", "7", "--bot", "random"}, window, true},
        {{"--board", "7"}, headless, true},
        {{"--board", "7"}, offscreen, true},
        {{"--board", "7"}, tree, true},
    };
    for (const auto& c : cases) {
        GameOptions o;
        std::string error, line;
        // The joined words label the row in failure messages, since the loop gives it no other
        // name.
        for (const std::string& w : c.args) line += w + " ";
        ASSERT_TRUE(GameOptions::parse(c.args, o, error)) << line << error;
        EXPECT_EQ(o.mode, GameOptions::Mode::Board) << line;
        // With the default engine options, --moves with --bot, --json, or --bot alone hands the
        // board to the bot, and --json does so on either side of --board. A --set does not, so the
        // level stays with the person in the window.
        EXPECT_EQ(o.boardHeadless(c.engine), c.botPlays) << line;
        EXPECT_TRUE(o.agreesWith(c.engine, error)) << line << error;
    }

    GameOptions o;
    std::string error;
    ASSERT_TRUE(GameOptions::parse({"--board", "12", "--moves", "0", "--bot", "random", "--shot", "s.png"}, o, error));
    EXPECT_EQ(o.boardLevel, 12);
    // Zero moves is a valid request and must not be taken for "not given", which would yield the
    // default of 10.
    EXPECT_EQ(o.boardMoves, 0);
    EXPECT_EQ(o.bot, "random");
    EXPECT_EQ(o.boardShot, "s.png");
    // A picture needs the engine to draw.
    EXPECT_FALSE(o.agreesWith(window, error));
    // parse accepted --shot above; the refusal appears only once the switches are held against an
    // engine that renders to a window.
    EXPECT_EQ(error, "--shot needs --render offscreen");
    EXPECT_TRUE(o.agreesWith(offscreen, error));

    // A separate object, because the one above already holds 0 moves and the random bot and would
    // hide the defaults.
    GameOptions defaults;
    ASSERT_TRUE(GameOptions::parse({"--board", "1"}, defaults, error));
    EXPECT_EQ(defaults.boardMoves, 10);
    EXPECT_EQ(defaults.bot, "greedy");
}

// Switches that take a value are searched for together with its placeholder, so renaming one, for
// example K in --moves K, fails here as well.
TEST(GameOptions, UsageListsEverySwitch) {
    std::string usage = GameOptions::usage();
    for (const char* s : {"--levels FIRST-LAST", "--json", "--set KEY=VALUE", "--mute", "--help", "--board LEVEL", "--moves K",
                          "--bot random|greedy", "--shot FILE.png", "--play LEVEL", "--record FILE", "--level N",
                          "--budget N"})
        EXPECT_NE(usage.find(s), std::string::npos) << s;
}
