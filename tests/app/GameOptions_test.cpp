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

    GameOptions plain;
    ASSERT_TRUE(GameOptions::parse({}, plain, error));
    EXPECT_EQ(plain.mode, GameOptions::Mode::Play);
    EXPECT_FALSE(plain.mute);
    ASSERT_TRUE(GameOptions::parse({"--mute"}, plain, error));
    EXPECT_TRUE(plain.mute);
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
        {{"--json"}, "--json needs --levels"},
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
    for (const char* s : {"--levels FIRST-LAST", "--json", "--set KEY=VALUE", "--mute", "--help"})
        EXPECT_NE(usage.find(s), std::string::npos) << s;
}
