// Long headless runs with real rendering and no shots: the process must not grow with the
// number of frames (nothing reads pixels back, so nothing else makes the driver let go of
// each frame's work).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the engine's own program with `args`, output discarded; the peak resident size in KB, or -1.
long peakKilobytes(const std::vector<std::string>& args) {
    std::vector<std::string> all{BERRYWICK_DEMO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB, which reads as
        // growth: these runs measure the program's own use, so the quarantine is switched off.
        std::string asan = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

TEST(LongRun, OffscreenFramesWithoutShotsKeepMemoryFlat) {
    char tmpl[] = "/tmp/berrywick-longrun-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    auto run = [&](int frames) {
        return peakKilobytes({"--headless", "--render", "offscreen", "--gallery", "--data-dir", dir, "--frames",
                              std::to_string(frames)});
    };
    constexpr int kShort = 200, kLong = 1500;
    long shortRun = run(kShort);
    long longRun = run(kLong);
    ASSERT_GT(shortRun, 0) << "the short run failed";
    ASSERT_GT(longRun, 0) << "the long run failed";
    // Allocator and driver pools may still settle a little; a leak per frame shows as hundreds of MB.
    EXPECT_LT(longRun - shortRun, 24 * 1024) << shortRun << " KB after " << kShort << " frames, " << longRun
                                             << " KB after " << kLong;
    std::string rm = "rm -rf '" + dir + "'";
    (void)std::system(rm.c_str());
}

// The same in a window, paced at 60 frames a second: a software rasteriser behind a swap that
// does not wait would let finished frames pile up in the driver (about 35 MB here) unless each
// frame waits for the one before.
TEST(LongRun, WindowFramesDoNotPileUpInTheDriver) {
    char tmpl[] = "/tmp/berrywick-longrun-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    auto run = [&](int frames) {
        return peakKilobytes({"--gallery", "--window", "384x640", "--data-dir", dir, "--frames", std::to_string(frames)});
    };
    long shortRun = run(10);
    long longRun = run(300);
    ASSERT_GT(shortRun, 0) << "the short run failed";
    ASSERT_GT(longRun, 0) << "the long run failed";
    EXPECT_LT(longRun - shortRun, 12 * 1024) << shortRun << " KB after 10 frames, " << longRun << " KB after 300";
    std::string rm = "rm -rf '" + dir + "'";
    (void)std::system(rm.c_str());
}

}  // namespace
