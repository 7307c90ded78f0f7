/*
 * Checks the text inputs of a headless run, the script parser and the command line parser, and
 * then the dispatch of the Escape and back keys. Both parsers return false and fill an error
 * string on bad input, and the tests compare that string in full, so a changed wording fails here.
 * Script steps carry the line they came from, which is also the number the parse errors show.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/Keypad.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Script.h"

using namespace engine;

TEST(Script, ParsesEveryStepWithCommentsAndBlankLines) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseScript("# start\n\ntap 10 20\ndrag 1 2 3 4 0.5  # swipe\nwait 1.5\nshot a.png\n"
                            "tree t.json\nexpect-scene csMain\n",
                            steps, error))
        << error;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[0].line, 3);
    // In "drag 1 2 3 4 0.5" the third number is the x of the end point and the fifth is the
    // duration. The comment after it on the same line must not count as arguments.
    EXPECT_FLOAT_EQ(steps[1].x1, 3);
    EXPECT_FLOAT_EQ(steps[1].seconds, 0.5f);
    EXPECT_FLOAT_EQ(steps[2].seconds, 1.5f);
    EXPECT_EQ(steps[5].text, "csMain");
}

TEST(Script, BadLinesAreRejectedWithTheirLineNumber) {
    // A number must use up its whole word, so "1s" is bad even though it starts with a digit.
    // Range checks come after that: 1e39 does not fit a float and is a bad number, while 1e30 fits
    // and is caught by the coordinate limit. The time limit of 86400 seconds is one day, so 86401
    // is the first whole second refused.
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"tap 1 2\njump 3", "line 2: unknown step 'jump'"},
        {"tap 1 x", "line 1: bad number 'x'"},
        {"tap 1", "line 1: tap takes 2 number(s), got 1"},
        {"\n\nwait 1s", "line 3: bad number '1s'"},
        {"wait -1", "line 1: wait must not be negative"},
        {"drag 0 0 1 1 nan", "line 1: bad number 'nan'"},
        {"tree", "line 1: tree takes one argument"},
        // Values that used to wrap to zero frames or run for years.
        {"wait 30000000", "line 1: wait is longer than 86400 seconds"},
        {"wait 1e39", "line 1: bad number '1e39'"},
        {"wait 86401", "line 1: wait is longer than 86400 seconds"},
        {"tap 1e39 1e39", "line 1: bad number '1e39'"},
        {"tap 1e30 5", "line 1: coordinate 1e30 is beyond +/-100000"},
        {"drag 0 0 -200000 5 1", "line 1: coordinate -200000 is beyond +/-100000"},
        {"drag 0 0 1 1 90000", "line 1: drag duration is longer than 86400 seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parseScript(c.script, steps, error));
        EXPECT_EQ(error, c.expected);
    }
}

TEST(LaunchOptions, ParsesTheHeadlessSwitchesAndHandsTheRestOnInOrder) {
    // Switches of the engine are mixed with foreign ones on purpose. The parser must take the
    // value along with each switch it knows, and pass on "--levels" and "--set" together with the
    // words after them, or the next parser would see values without their switches.
    const char* argv[] = {"berrywick", "--headless", "--frames", "120", "--levels", "3-4", "--seed", "7",
                          "--data-dir", "/tmp/d", "--script", "s.txt", "--tree", "t.json", "--render",
                          "offscreen", "--window", "480x800", "--set", "a=b", "--help"};
    LaunchOptions o;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(LaunchOptions::parse(static_cast<int>(std::size(argv)), argv, o, rest, error)) << error;
    EXPECT_EQ(rest, (std::vector<std::string>{"--levels", "3-4", "--set", "a=b", "--help"}));
    EXPECT_EQ(o.programName, "berrywick");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // The flag tells a seed that was given from one that was not, which the number alone could not
    // do.
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.render, "offscreen");
    EXPECT_EQ(o.windowWidth, 480);
    EXPECT_EQ(o.windowHeight, 800);
}

TEST(LaunchOptions, RejectsBadValues) {
    // The last row has the right form but is still refused, with the same message as a malformed
    // size, so the parser also sets a lower bound on the window.
    const struct {
        std::vector<const char*> argv;
        const char* error;
    } cases[] = {
        {{"b", "--frames", "ten"}, "--frames: not a frame count: ten"},
        {{"b", "--frames"}, "--frames needs a value"},
        {{"b", "--render", "gpu"}, "--render: expected null or offscreen, got gpu"},
        {{"b", "--window", "10x10"}, "--window: expected WIDTHxHEIGHT, got 10x10"},
    };
    for (const auto& c : cases) {
        LaunchOptions o;
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(LaunchOptions::parse(static_cast<int>(c.argv.size()), c.argv.data(), o, rest, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(Script, AppEventsAndKeysTakeNoArgument) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parseScript("background\nforeground\nescape\nback\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Background);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Foreground);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Escape);
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Back);
    // The extra word must fail the line and not be ignored, and the message names the step as it
    // was written.
    for (const char* bad : {"background", "escape", "back"}) {
        EXPECT_FALSE(parseScript(std::string(bad) + " now\n", steps, error));
        EXPECT_EQ(error, std::string("line 1: ") + bad + " takes no argument");
    }
}

TEST(Keypad, EscapeGoesToItsHandlerAndToTheBackKeyWithoutOne) {
    struct Counting : KeypadDelegate {
        int backs = 0;
        void keyBackClicked() override { ++backs; }
    } delegate;
    // The dispatcher is given the address of delegate, which is declared before it and so outlives
    // it.
    KeypadDispatcher keys;
    keys.addDelegate(&delegate);
    keys.dispatchEscape();
    EXPECT_EQ(delegate.backs, 1) << "no handler: Escape is the back key";
    int escapes = 0;
    // The lambda clears the very function object that is being called, so dispatchEscape has to
    // keep the callable alive until it returns. Calling the stored handler directly would destroy
    // it, and its captures, in mid-call.
    keys.setEscapeHandler([&] {
        ++escapes;
        keys.setEscapeHandler(nullptr);  // a handler may replace itself while it runs
    });
    keys.dispatchEscape();
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(delegate.backs, 1) << "with a handler the back key's delegates hear nothing";
    // The back key goes to the delegates directly, raising the count from 1 to 2.
    keys.dispatchBack();
    EXPECT_EQ(delegate.backs, 2);
    EXPECT_FALSE(keys.hasEscapeHandler());
}
