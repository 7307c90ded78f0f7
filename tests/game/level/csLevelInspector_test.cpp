/*
 * Runs the level inspector over ranges of levels and checks its return code and the text or JSON
 * it writes. inspect() captures the output through a temporary file; the helpers then cut it at a
 * level heading, read the kind of each level or compare it with a stored golden file. Most tests
 * pass a seed and rely on the same seed giving the same levels. The generator is restarted after
 * each test, so the draws of one test are not meant to carry over into the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "GameTestSupport.h"
#include "level/csLevelInspector.h"

namespace {

struct Output {
    int code = 0;
    std::string out;
};

// If no temporary file can be made, the default Output (code 0, no text) comes back and the test
// goes on. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
Output inspect(int first, int last, bool hasSeed, uint64_t seed, bool json) {
    Output r;
    FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f) return r;
    r.code = csLevelInspector(first, last, hasSeed, seed, json, f);
    // The writes leave the position at the end of the text; without the rewind the loop below
    // would read nothing.
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
    std::fclose(f);
    return r;
}

// The text of the levels from `level` on (without the header lines).
std::string fromLevel(const std::string& out, int level) {
    // The colon closes the number, so a search for level 1 does not stop at "level 10:".
    size_t at = out.find("level " + std::to_string(level) + ":");
    return at == std::string::npos ? std::string() : out.substr(at);
}

std::map<int, std::string> kindsByLevel(const std::string& out) {
    std::map<int, std::string> kinds;
    // Captures 6 and "boss" from a heading such as "level 6: boss,". The pattern needs a space
    // after the word, so the "level": keys of the JSON output do not match.
    std::regex line(R"(level (\d+): ([a-z-]+),)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        kinds[std::stoi((*it)[1])] = (*it)[2];
    }
    return kinds;
}

// When the variable is set, to whatever value, the golden file is rewritten and the comparison is
// skipped. A failed ASSERT leaves only this helper, not the test that called it.
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = gametest::dataPath(name);
    if (std::getenv("BERRYWICK_UPDATE_GOLDEN")) {
        ASSERT_TRUE(gametest::writeFile(path, actual)) << path;
        return;
    }
    std::string expected;
    ASSERT_TRUE(gametest::readFile(path, expected)) << path << " (BERRYWICK_UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(actual, expected) << "the generated levels differ from " << path;
}

class Inspector : public ::testing::Test {
protected:
    void TearDown() override { gametest::restartGenerator(); }
};

}  // namespace

TEST_F(Inspector, FixedSeedGivesTheGoldenDescriptions) {
    const struct {
        int first, last;
        bool json;
        const char* file;
    } goldens[] = {
        {1, 16, false, "levels-1-16-seed-7.txt"},
        {190, 200, false, "levels-190-200-seed-7.txt"},
        {5, 8, true, "levels-5-8-seed-7.json"},
    };
    std::set<std::string> kinds;
    for (const auto& g : goldens) {
        Output r = inspect(g.first, g.last, true, 7, g.json);
        ASSERT_EQ(r.code, 0);
        expectGolden(g.file, r.out);
        for (const auto& [level, kind] : kindsByLevel(r.out)) kinds.insert(kind);
    }
    // The goldens are worth keeping only while they show every kind.
    EXPECT_EQ(kinds, (std::set<std::string>{"clear-count", "colour-collect", "food-drop", "mire", "boss"}));
}

TEST_F(Inspector, ALevelDoesNotDependOnWhereTheRangeStarts) {
    Output all = inspect(1, 16, true, 7, false);
    Output tail = inspect(10, 12, true, 7, false);
    ASSERT_EQ(tail.code, 0);
    const std::string expected = fromLevel(all.out, 10);
    // The tail run ends with level 12 while the full run goes on to 16, so the full text is cut
    // before level 13. Both sides start at level 10, which leaves out the header naming the range.
    EXPECT_EQ(fromLevel(tail.out, 10), expected.substr(0, expected.find("level 13:")));
}

TEST_F(Inspector, OtherSeedsGiveOtherLevelsOfTheSameFamily) {
    std::set<std::string> outputs;
    // Covers the heading, the goal line and nine rows of nine plus signs. The four colour digits
    // are all that may vary from seed to seed.
    const std::regex first(R"(level 1: clear-count, sub-kind 0, 4 colours \(\d \d \d \d\), hard colours none, moves 20\n)"
                           R"(  goals: clear 90 pieces\n(  \+ \+ \+ \+ \+ \+ \+ \+ \+\n){9})");
    for (uint64_t seed = 100; seed < 120; ++seed) {
        Output r = inspect(1, 200, true, seed, false);
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(std::regex_search(fromLevel(r.out, 1), first)) << "seed " << seed;
        std::map<int, std::string> kinds = kindsByLevel(r.out);
        // Must come before the lookups below: operator[] would add an empty kind for a level that
        // is absent.
        ASSERT_EQ(kinds.size(), 200u) << "seed " << seed;
        EXPECT_EQ(kinds[6], "boss");  // levels 6 and 200 always carry a boss
        EXPECT_EQ(kinds[200], "boss");
        int bosses = 0;
        for (const auto& [level, kind] : kinds) bosses += kind == "boss";
        EXPECT_EQ(bosses, 40);
        outputs.insert(fromLevel(r.out, 1));
    }
    // Seeds 100 to 119 make 20 runs, so no two may give the same text. The header was cut off
    // before the insert, because the seed it names would make the texts differ by itself.
    EXPECT_EQ(outputs.size(), 20u);
}

// The seed is read back from the header as an unsigned 64-bit number and passed in explicitly. The
// whole output must then match, header included.
TEST_F(Inspector, WithoutASeedItPrintsTheSeedThatReplaysTheRun) {
    Output r = inspect(1, 5, false, 0, false);
    ASSERT_EQ(r.code, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(# levels 1-5, seed (\d+))")));
    Output again = inspect(1, 5, true, std::stoull(m[1]), false);
    EXPECT_EQ(again.out, r.out);
}

TEST_F(Inspector, JsonListsEveryLevelOfTheRange) {
    Output r = inspect(3, 9, true, 11, true);
    ASSERT_EQ(r.code, 0);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.front(), '{');
    // The quotes around 11 are part of the check: the seed is written as a string, not as a
    // number.
    EXPECT_NE(r.out.find("\"seed\": \"11\""), std::string::npos);
    size_t levels = 0;
    // Each search resumes one character past the last hit, so no key is counted twice. Levels 3 to
    // 9, both ends included, make 7.
    for (size_t at = r.out.find("\"level\":"); at != std::string::npos; at = r.out.find("\"level\":", at + 1)) ++levels;
    EXPECT_EQ(levels, 7u);
    EXPECT_NE(r.out.find("\"board\""), std::string::npos);
}

TEST_F(Inspector, RangesOutsideTheLevelsAreRefused) {
    // One range starts below level 1, one ends before it starts, one runs past level 200 and one
    // lies wholly beyond it. A refusal writes nothing at all, not even the header.
    const int ranges[][2] = {{0, 5}, {5, 4}, {1, 201}, {250, 300}};
    for (const auto& range : ranges) {
        Output r = inspect(range[0], range[1], true, 7, false);
        EXPECT_EQ(r.code, 2) << range[0] << "-" << range[1];
        EXPECT_TRUE(r.out.empty());
    }
}
