#include "GameOptions.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>("report_url", "http://h/r?a=b")));
    EXPECT_EQ(o.settings[1].second, "");

    GameOptions play;
    ASSERT_TRUE(GameOptions::parse({"--play", "200", "--bot", "random", "--json", "--record", "r.txt"}, play, error))
        << error;
    EXPECT_EQ(play.mode, GameOptions::Mode::PlayLevel);
    EXPECT_EQ(play.playLevel, 200);
    EXPECT_EQ(play.bot, "random");
    EXPECT_TRUE(play.json);
    EXPECT_EQ(play.record, "r.txt");

    GameOptions start;
    ASSERT_TRUE(GameOptions::parse({"--level", "12", "--budget", "3"}, start, error)) << error;
    EXPECT_EQ(start.mode, GameOptions::Mode::Play);
    EXPECT_EQ(start.startLevel, 12);
    EXPECT_EQ(start.budget, 3);

    GameOptions plain;
    ASSERT_TRUE(GameOptions::parse({}, plain, error));
    EXPECT_EQ(plain.mode, GameOptions::Mode::Play);
    ASSERT_TRUE(GameOptions::parse({"--levels", "7"}, plain, error));
    EXPECT_EQ(plain.levelsFirst, 7);
    EXPECT_EQ(plain.levelsLast, 7);
}

TEST(GameOptions, RefusesWhatItDoesNotKnowOrCannotRead) {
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
        {{"--json"}, "--json needs --levels or --play"},
        {{"--bot", "greedy"}, "--bot needs --play"},
        {{"--play", "3", "--bot", "smart"}, "--bot: expected random or greedy, got smart"},
        {{"--play", "0"}, "--play: expected a level from 1 to 200, got 0"},
        {{"--play", "201"}, "--play: expected a level from 1 to 200, got 201"},
        {{"--play", "1x"}, "--play: expected a level from 1 to 200, got 1x"},
        {{"--play", "2", "--levels", "1-3"}, "--levels and --play cannot be combined"},
        {{"--level", "0"}, "--level: expected a level from 1 to 200, got 0"},
        {{"--budget", "0"}, "--budget: expected a move budget from 1 to 250, got 0"},
        {{"--budget", "251"}, "--budget: expected a move budget from 1 to 250, got 251"},
        {{"--levels", "1-2", "--budget", "5"}, "--budget cannot be used with --levels"},
        {{"--level", "5", "--play", "5"}, "--level cannot be used with --play"},
        // The engine took its own switches already: one left over here is not the game's.
        {{"--frames", "3"}, "unknown argument: --frames"},
    };
    for (const auto& c : cases) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(GameOptions::parse(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(GameOptions, UsageListsEverySwitch) {
    std::string usage = GameOptions::usage();
    for (const char* s : {"--levels FIRST-LAST", "--json", "--set KEY=VALUE", "--help", "--play LEVEL",
                          "--bot random|greedy", "--record FILE", "--level N", "--budget N"})
        EXPECT_NE(usage.find(s), std::string::npos) << s;
}
