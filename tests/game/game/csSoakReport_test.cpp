// The soak's verdict: growth from the first quarter of the samples to the last, after the
// warm-up sample, within the stated margins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/csPlayHarness.h"

namespace {

// A report whose samples after the warm-up are `rss`, `live` and `fds`, one figure each.
csSoakReport report(const std::vector<int64_t>& rss, const std::vector<int64_t>& live,
                    const std::vector<int64_t>& fds) {
    csSoakReport r;
    csSoakSample warmUp;
    warmUp.stats.residentKb = 1;  // far below the rest: it must not count
    warmUp.stats.liveObjects = 1;
    warmUp.stats.openFiles = 1;
    r.samples.push_back(warmUp);
    for (size_t i = 0; i < rss.size(); ++i) {
        csSoakSample s;
        s.levels = static_cast<int>(i + 1);
        s.stats.residentKb = rss[i];
        s.stats.liveObjects = live[i];
        s.stats.openFiles = fds[i];
        r.samples.push_back(s);
    }
    return r;
}

}  // namespace

TEST(SoakVerdict, GrowthBeyondTheMarginOfAnyFigureFails) {
    csSoakOptions o;  // 2048 KB + 5 %, 64 objects + 1 %, no new files
    const struct {
        const char* name;
        std::vector<int64_t> rss, live, fds;
        bool flat;
        const char* grew;  // what the verdict names, when not flat
    } cases[] = {
        {"unchanged", {20000, 20000, 20000, 20000}, {2500, 2500, 2500, 2500}, {8, 8, 8, 8}, true, ""},
        {"noise within the margins", {20000, 21000, 20500, 23000}, {2500, 2530, 2490, 2580}, {8, 8, 8, 8}, true, ""},
        // A peak in the first quarter is what the last is held to, not its first value.
        {"a dip in the middle", {20000, 15000, 15000, 21000}, {2500, 2000, 2000, 2500}, {8, 6, 6, 8}, true, ""},
        {"memory grew", {20000, 21000, 22000, 24000}, {2500, 2500, 2500, 2500}, {8, 8, 8, 8}, false, "resident KB"},
        {"objects grew", {20000, 20000, 20000, 20000}, {2500, 2540, 2580, 2600}, {8, 8, 8, 8}, false, "live objects"},
        {"one file more", {20000, 20000, 20000, 20000}, {2500, 2500, 2500, 2500}, {8, 8, 8, 9}, false, "open files"},
        // Figures a platform cannot read are -1 and not judged.
        {"unreadable", {-1, -1, -1, -1}, {2500, 2500, 2500, 2500}, {-1, -1, -1, -1}, true, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(report(c.rss, c.live, c.fds).flat(o, why), c.flat) << c.name << ": " << why;
        if (!c.flat) {
            EXPECT_NE(why.find(std::string(c.grew) + " grew"), std::string::npos) << c.name << ": " << why;
        }
    }
}

TEST(SoakVerdict, TooFewSamplesAreNoVerdict) {
    std::string why;
    EXPECT_FALSE(report({1, 1, 1}, {1, 1, 1}, {1, 1, 1}).flat(csSoakOptions(), why));
    EXPECT_NE(why.find("too few samples"), std::string::npos) << why;
    EXPECT_FALSE(csSoakReport().flat(csSoakOptions(), why));
}
