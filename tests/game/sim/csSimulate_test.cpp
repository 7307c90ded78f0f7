// The simulator as a designer runs it: the program with --simulate, on small slices.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the built program as a child process and judges it by its exit status, its output and the
// files it leaves. Most tests take a path from folder(), pass it as --out through simulate(), then
// read the results back with slurp(), lines() and field(). Many checks compare whole
// attempts.jsonl files byte for byte, so they rest on a run being repeatable. slurp() gives an
// empty string for a file that cannot be opened, which is why some tests also check that a file is
// not empty.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    std::string l;
    while (std::getline(s, l))
        if (!l.empty()) out.push_back(l);
    return out;
}

// A fresh folder under the test's temporary directory.
std::string folder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/berrywick-sim-" + std::to_string(getpid()) + "-" + name;
    // Removes what an earlier run under the same process id may have left. The folder is not made
    // here; the caller gets only a path.
    std::system(("rm -rf '" + dir + "'").c_str());
    return dir;
}

// The status stays -1 if the program could not be started or did not exit normally, so it never
// passes for an exit code. err holds standard output and standard error together.
struct SimRun {
    int status = -1;
    std::string err;
};

SimRun simulate(const std::string& args) {
    const std::string cmd = std::string(BERRYWICK_BINARY) + " --simulate " + args + " 2>&1";
    SimRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.err.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A field of a JSON line written by the simulator (numbers and bare words).
std::string field(const std::string& line, const std::string& key) {
    // The quotes and colon are part of the search, so "moves" does not match "movesUsed". The
    // value must follow the colon directly, as in attempts.jsonl; a missing key gives an empty
    // string.
    const std::string k = "\"" + key + "\":";
    const size_t at = line.find(k);
    if (at == std::string::npos) return {};
    size_t b = at + k.size(), e = b;
    if (line[b] == '"') {
        e = line.find('"', b + 1);
        return line.substr(b + 1, e - b - 1);
    }
    while (e < line.size() && line[e] != ',' && line[e] != '}') ++e;
    return line.substr(b, e - b);
}

TEST(Simulate, TheSameCommandGivesTheSameFilesForOneJobAndFourAndForTwoShards) {
    const std::string one = folder("j1"), four = folder("j4"), s1 = folder("s1"), s2 = folder("s2");
    const std::string what = "1-6 --seeds 2 --quiet";
    ASSERT_EQ(simulate(what + " --jobs 1 --out " + one).status, 0);
    ASSERT_EQ(simulate(what + " --jobs 4 --out " + four).status, 0);
    ASSERT_EQ(simulate(what + " --jobs 3 --shard 1/2 --out " + s1).status, 0);
    ASSERT_EQ(simulate(what + " --jobs 2 --shard 2/2 --out " + s2).status, 0);
    const std::string a1 = slurp(one + "/attempts.jsonl");
    EXPECT_EQ(lines(a1).size(), 2u * (1 + 4 * 4 + 5 * 1));  // level 1: one kind; 2..5: four; 6: five
    EXPECT_EQ(a1, slurp(four + "/attempts.jsonl"));
    EXPECT_EQ(slurp(one + "/summary.json"), slurp(four + "/summary.json"));
    // Shard 1 followed by shard 2 must give the whole file, although the two ran with different
    // job counts.
    EXPECT_EQ(a1, slurp(s1 + "/attempts.jsonl") + slurp(s2 + "/attempts.jsonl"));
    EXPECT_FALSE(slurp(s1 + "/attempts.jsonl").empty());
    // How the run went is kept apart from what it found.
    EXPECT_NE(slurp(four + "/run.json").find("\"jobs\": 4"), std::string::npos);
}

TEST(Simulate, EveryBotMakesOnlyMovesTheGameTakesAndEveryAttemptEnds) {
    for (const char* bot : {"random", "greedy", "goal", "lookahead"}) {
        const std::string out = folder(std::string("bot-") + bot);
        const SimRun r = simulate(std::string("30 --seeds 1 --quiet --jobs 5 --bot ") + bot + " --out " + out);
        ASSERT_EQ(r.status, 0) << bot << ": " << r.err;
        const std::vector<std::string> ls = lines(slurp(out + "/attempts.jsonl"));
        ASSERT_EQ(ls.size(), 5u) << bot;
        std::set<std::string> kinds;
        for (const std::string& l : ls) {
            kinds.insert(field(l, "kind"));
            EXPECT_EQ(field(l, "bot"), bot);
            EXPECT_EQ(field(l, "refused"), "0") << l;
            const std::string end = field(l, "end");
            // One seed at level 30 gives one attempt per kind, and each must end by reaching its
            // goals or running out of moves; any other ending fails here.
            EXPECT_TRUE(end == "goals" || end == "moves") << l;
            EXPECT_EQ(field(l, "won") == "true", end == "goals") << l;
            EXPECT_GT(std::stoi(field(l, "movesUsed")), 0) << l;
            if (end == "moves") {
                EXPECT_GE(std::stoi(field(l, "movesUsed")), std::stoi(field(l, "moves"))) << l;
            }
        }
        EXPECT_EQ(kinds.size(), 5u) << bot;
    }
}

// The [x, y] pairs of an attempt's leftCells.
std::vector<std::pair<int, int>> leftCells(const std::string& line) {
    std::vector<std::pair<int, int>> out;
    const size_t at = line.find("\"leftCells\":[");
    if (at == std::string::npos) return out;
    // Skips the 13 characters of the key and its opening bracket and stops before the closing
    // "]}". From "leftCells":[[1,2],[3,4]]} that leaves [1,2],[3,4], and from an empty list it
    // leaves nothing.
    std::stringstream s(line.substr(at + 13, line.find("]}", at) - at - 13));
    char ch;
    int x, y;
    while (s >> ch && ch == '[' && s >> x >> ch >> y >> ch) {
        out.emplace_back(x, y);
        // After the last pair this read fails, which leaves the stream in a failed state and ends
        // the loop.
        s >> ch;  // the comma between pairs
    }
    return out;
}

TEST(Simulate, TheCellsLeftAreWhereTheGoalStoodWhenTheAttemptEnded) {
    const std::string out = folder("left");
    ASSERT_EQ(simulate("10-14 --kinds food,mire,clear --seeds 2 --bot random --jobs 4 --quiet --out " + out).status, 0);
    int lostWithCells = 0;
    for (const std::string& l : lines(slurp(out + "/attempts.jsonl"))) {
        ASSERT_NE(l.find("\"leftCells\":["), std::string::npos) << l;
        const auto cells = leftCells(l);
        for (const auto& c : cells) {
            EXPECT_TRUE(c.first >= 0 && c.first < 9 && c.second >= 0 && c.second < 9) << l;
        }
        const std::string kind = field(l, "kind");
        if (field(l, "won") == "true" || kind == "0") {
            EXPECT_TRUE(cells.empty()) << l;
        } else {
            lostWithCells += !cells.empty();
        }
        // Every mire cell not broken, and nothing else.
        if (kind == "3") {
            EXPECT_EQ(static_cast<int>(cells.size()), std::stoi(field(l, "goalsLeft"))) << l;
        }
    }
    EXPECT_GT(lostWithCells, 0);  // the random bot loses some of these
}

TEST(Simulate, TheSummaryAddsUp) {
    const std::string out = folder("sum");
    ASSERT_EQ(simulate("10-12 --seeds 2 --quiet --out " + out).status, 0);
    const std::vector<std::string> ls = lines(slurp(out + "/attempts.jsonl"));
    int won = 0;
    std::map<std::string, int> kinds;
    for (const std::string& l : ls) {
        won += field(l, "won") == "true";
        kinds[field(l, "kind")]++;
    }
    const std::string s = slurp(out + "/summary.json");
    EXPECT_NE(s.find("\"attempts\": " + std::to_string(ls.size()) + ","), std::string::npos) << s.substr(0, 400);
    EXPECT_NE(s.find("\"won\": " + std::to_string(won) + ","), std::string::npos);
    EXPECT_NE(s.find("\"goals\": " + std::to_string(won)), std::string::npos);
    for (const auto& k : kinds) {
        const std::string entry = "\"kind\": " + k.first + ",";
        const size_t at = s.find(entry, s.find("\"byKind\""));
        ASSERT_NE(at, std::string::npos) << k.first;
        // Both searches start at this kind's entry and must land on the same place. A matching
        // count in a later entry would be found further on and fail.
        EXPECT_EQ(s.find("\"attempts\": " + std::to_string(k.second) + ",", at), s.find("\"attempts\"", at)) << k.first;
    }
}

TEST(Simulate, AKilledJobIsReportedAndItsAttemptPlayedAgain) {
    const std::string calm = folder("calm"), hit = folder("hit");
    const std::string what = "1-9 --seeds 2 --jobs 2 --out ";
    ASSERT_EQ(simulate(what + calm).status, 0);
    // Placed beside the output folder and not in it, since that folder does not exist yet when the
    // child opens its log.
    const std::string log = hit + ".log";
    // simulate() returns only when the program has ended; here its process id is needed while it
    // runs.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        execl(BERRYWICK_BINARY, BERRYWICK_BINARY, "--simulate", "1-9", "--seeds", "2", "--jobs", "2", "--out",
              hit.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl() fails. It ends the child at once, so the copied test program
        // does not go on to run tests.
        _exit(127);
    }
    // Once the first attempts are in, kill one job from outside.
    bool killed = false;
    for (int i = 0; i < 3000 && !killed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (lines(slurp(hit + "/attempts.jsonl")).empty()) continue;
        std::stringstream kids(slurp("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
        pid_t job = 0;
        // The check for a positive id matters: kill() with 0 would signal the test's own process
        // group.
        if (kids >> job && job > 0) killed = kill(job, SIGKILL) == 0;
    }
    int status = 0;
    // Waits before asserting that a job was killed, so a failed assertion does not leave the
    // simulator running.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(killed) << "no job to kill";
    ASSERT_TRUE(WIFEXITED(status));
    const std::string err = slurp(log);
    EXPECT_NE(err.find("was killed by signal 9"), std::string::npos) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_EQ(slurp(hit + "/attempts.jsonl"), slurp(calm + "/attempts.jsonl"));
    EXPECT_NE(slurp(hit + "/run.json").find("\"jobsKilled\": 1"), std::string::npos);
}

TEST(Simulate, EveryAttemptStartsFromTheFirstRunsMoveHistory) {
    // Level 60 is the level the jobs warm up on: what they learned there must not reach an attempt.
    const std::string out = folder("first-run");
    ASSERT_EQ(simulate("60 --kinds 0,1 --subkinds 4,7 --seeds 2 --jobs 2 --quiet --out " + out).status, 0);
    const std::string shipped = slurp(std::string(BERRYWICK_SOURCE_DIR) + "/assets/lastep.dat");
    ASSERT_EQ(shipped.size(), 16000u);
    const int L = 59, g = L / 2 + 20;  // clear-count and colour-collect keep the generator's budget
    const std::vector<std::string> ls = lines(slurp(out + "/attempts.jsonl"));
    ASSERT_EQ(ls.size(), 8u);
    for (const std::string& l : ls) {
        const int kind = std::stoi(field(l, "kind")), sub = std::stoi(field(l, "subKind"));
        // The cast keeps bytes above 127 positive where char is signed; 200 would otherwise read
        // as -56.
        const int byte = static_cast<uint8_t>(shipped[kind * 3200 + sub * 200 + L]);
        // A first run scales the shipped value up for early levels; the budget mixes it with the generator's.
        const int a = std::min(250, std::max(10, static_cast<int>(byte * (1.7f - 0.7f * L / 200))));
        // With L = 59 the factor is 1.4935 and g is 49. A shipped value of 40 gives a = 59, then
        // 41.3 + 14.7 + 0.5, cut to 56 moves. Both seeds must get the same budget.
        EXPECT_EQ(std::stoi(field(l, "moves")), static_cast<int>(a * 0.7f + g * 0.3f + 0.5f)) << l;
    }
}

TEST(Simulate, DrawingTheFramesChangesNothingInPlay) {
    // The simulator skips drawing; that is sound only while no draw changes the game.
    const std::string plain = folder("plain"), drawn = folder("drawn");
    ASSERT_EQ(simulate("4-6 --seeds 1 --jobs 4 --quiet --out " + plain).status, 0);
    ASSERT_EQ(simulate("4-6 --seeds 1 --jobs 4 --quiet --draw --out " + drawn).status, 0);
    // Two missing files would both read as empty and compare equal, so one must be shown to hold
    // attempts.
    EXPECT_FALSE(slurp(plain + "/attempts.jsonl").empty());
    EXPECT_EQ(slurp(plain + "/attempts.jsonl"), slurp(drawn + "/attempts.jsonl"));
}

TEST(Simulate, ABadCommandLineChangesNothing) {
    const std::string out = folder("bad");
    const SimRun r = simulate("1-3 --bot clever --out " + out);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("random, greedy, goal or lookahead"), std::string::npos) << r.err;
    EXPECT_TRUE(slurp(out + "/attempts.jsonl").empty());
    const SimRun noAssets = simulate("1-3 --assets " + out + "-nowhere --out " + out);
    EXPECT_EQ(noAssets.status, 2);
    EXPECT_NE(noAssets.err.find("holds no game assets"), std::string::npos) << noAssets.err;
}

}  // namespace
