// `berrywick --soak SECONDS`: level after level in one process, sampled; a short run here so that
// a leak in play (memory, engine objects, open files) shows in every test run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "GameProcess.h"

TEST(Soak, LevelAfterLevelLeavesTheProcessFlat) {
    char tmpl[] = "/tmp/berrywick-soak-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The real store in a data folder: its files count among the open ones. Under
    // AddressSanitizer freed blocks wait in a quarantine that reads as growth: off for this run,
    // which measures the program's own use.
    std::string asan = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    e2e::GameRun r = e2e::runProgram("ASAN_OPTIONS='" + asan + "' " + BERRYWICK_BINARY,
                                     "--soak 12 --seed 4 --data-dir " + dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\nflat: "), std::string::npos) << r.output;
    // The summary line: levels of more than one kind were played.
    std::istringstream lines(r.output);
    std::string line;
    int levels = 0, samples = 0;
    while (std::getline(lines, line)) {
        if (line.find(" levels (") != std::string::npos) levels = std::stoi(line);
        double seconds;
        long long n[6];
        if (std::sscanf(line.c_str(), "%lf %lld %lld %lld %lld %lld %lld", &seconds, &n[0], &n[1], &n[2], &n[3], &n[4],
                        &n[5]) == 7)
            ++samples;
    }
    EXPECT_GE(levels, 5) << r.output;
    EXPECT_GE(samples, 5) << r.output;
}

TEST(Soak, BadDurationsAreRefused) {
    for (const char* bad : {"0", "-3", "ten", "604801"}) {
        e2e::GameRun r = e2e::runGame(std::string("--soak ") + bad);
        EXPECT_EQ(r.status, 2) << bad << ": " << r.output;
        EXPECT_NE(r.output.find("--soak: SECONDS must be"), std::string::npos) << r.output;
    }
}
