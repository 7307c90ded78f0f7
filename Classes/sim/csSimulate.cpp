/*
 * Turns the command line into a planned list of attempts, has csSimJobs run them, and writes three
 * files under the output folder. Control runs one way: parse() fills csSimOptions, csSimPlan()
 * expands its plan into tasks, and each result handed back is both appended to attempts.jsonl and
 * kept in memory for the summary. Checks that can fail cheaply (arguments, assets, folder,
 * attempts file) come before the first attempt is played. What depends on the machine or the clock
 * goes to run.json, apart from the summary. Write failures are gathered in one flag and turned
 * into the exit status at the end.
 */
#include "sim/csSimulate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Json.h"
#include "engine/platform/LaunchOptions.h"
#include "level/csGD.h"
#include "sim/csSimJobs.h"
#include "sim/csSimSummary.h"

namespace {

// The range is inclusive and is tested after the strict parse has filled `out`, so callers may use
// `out` only when this returns true.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    return engine::parseIntStrict(text, out) && out >= lo && out <= hi;
}

// Empty items are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty item. The
// caller's own check of each item therefore sees a stray comma instead of it vanishing here.
std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Accepts the number itself or either name of a row; the row's index is the kind, so the order of
// the table must not change. "food" and "food-drop" both give 2. `kind` is left alone when nothing
// matches.
bool kindFromText(const std::string& t, int& kind) {
    static const char* const names[][2] = {
        {"clear-count", "clear"}, {"colour-collect", "collect"}, {"food-drop", "food"}, {"mire", "mire"}, {"boss", "boss"}};
    long long n = 0;
    if (parseInt(t, 0, 4, n)) {
        kind = static_cast<int>(n);
        return true;
    }
    for (int k = 0; k < 5; ++k) {
        if (t == names[k][0] || t == names[k][1]) {
            kind = k;
            return true;
        }
    }
    return false;
}

// mkdir -p.
bool makeDirs(const std::string& path, std::string& error) {
    // `cur` grows by one part at a time: "a/b" makes "a", then "a/b". An absolute path needs its
    // "/" put in first, because the empty part before the leading slash is skipped below, as are
    // doubled slashes.
    std::string cur;
    std::stringstream in(path);
    std::string part;
    if (!path.empty() && path[0] == '/') cur = "/";
    while (std::getline(in, part, '/')) {
        if (part.empty()) continue;
        cur += part;
        // EEXIST is no error, since the output folder is often there from an earlier run.
        if (mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + cur + ": " + std::strerror(errno);
            return false;
        }
        // mkdir also answers EEXIST when a plain file has the name, so what stands there is
        // checked to be a folder.
        struct stat st {};
        if (stat(cur.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = cur + " is not a folder";
            return false;
        }
        cur += "/";
    }
    return true;
}

// Written as a negated test so that NaN, as well as a negative time, gives "--:--"; show() passes
// -1 while it has no rate. Otherwise the time is rounded to whole seconds: 75.6 becomes "1:16" and
// 3725.4 becomes "1:02:05".
std::string clockText(double seconds) {
    if (!(seconds >= 0) || seconds > 99 * 3600) return "--:--";
    const long s = static_cast<long>(seconds + 0.5);
    char t[32];
    if (s >= 3600) {
        std::snprintf(t, sizeof t, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(t, sizeof t, "%ld:%02ld", s / 60, s % 60);
    }
    return t;
}

// The progress bar on standard error: a redrawn line on a terminal, a line every few seconds
// otherwise (a log file).
class Progress {
public:
    // Whether `err` is a terminal is asked once here and decides both the redrawing in show() and
    // the line breaks in say().
    Progress(FILE* err, bool quiet) : err_(err), quiet_(quiet), tty_(isatty(fileno(err)) != 0) {
        start_ = std::chrono::steady_clock::now();
    }
    void show(int64_t done, int64_t total, bool last = false) {
        if (quiet_) return;
        const double t = elapsed();
        // Off a terminal a line is dropped if the previous one is under 5 seconds old, except the
        // last, which must show the final count.
        if (!tty_ && !last && t - lastLine_ < 5.0) return;
        lastLine_ = t;
        // With 50 of 200 attempts done after 10 s the rate is 5.0/s and 150 / 5 gives "0:30" left.
        // Before anything is done the rate is 0 and the time left is unknown.
        const double rate = t > 0 ? done / t : 0;
        const double left = rate > 0 ? (total - done) / rate : -1;
        const int width = 30;
        // Integer division rounds down, so 50 of 200 fills 30 * 50 / 200 = 7 cells, and the bar is
        // full only when all are done. An empty run shows a full bar instead of dividing by zero.
        // `done` must stay within 0..total, because both lengths are made unsigned below.
        const int fill = total > 0 ? static_cast<int>(width * done / total) : width;
        std::string bar(static_cast<size_t>(fill), '#');
        bar.append(static_cast<size_t>(width - fill), '.');
        // On a terminal the carriage return goes back over the previous bar, and only the last
        // call ends the line; in a log each call is a line of its own.
        std::fprintf(err_, "%s[%s] %lld/%lld attempts  %.1f/s  %s left%s", tty_ ? "\r" : "", bar.c_str(),
                     static_cast<long long>(done), static_cast<long long>(total), rate, clockText(left).c_str(),
                     tty_ && !last ? "" : "\n");
        std::fflush(err_);
    }
    // Messages are printed even when quiet. On a terminal with a bar showing, a line break comes
    // first so the text does not run on from the bar.
    void say(const std::string& line) {
        std::fprintf(err_, "%sberrywick: %s\n", tty_ && !quiet_ ? "\n" : "", line.c_str());
        std::fflush(err_);
    }
    double elapsed() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    FILE* err_;
    bool quiet_, tty_;
    std::chrono::steady_clock::time_point start_;
    // Far enough in the past that the first show() passes the 5 second test.
    double lastLine_ = -1e9;
};

// {0, 2, 4} gives "0,2,4"; an empty list gives an empty string, which main() replaces by words of
// its own.
std::string joinInts(const std::vector<int>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

}  // namespace

// Looks at every argument after the program's name, so --simulate need not come first. Nothing is
// checked here; parse() does that.
bool csSimulate::wanted(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--simulate") == 0) return true;
    return false;
}

const char* csSimulate::usage() {
    return "usage: berrywick --simulate FIRST-LAST [--kinds K,...] [--subkinds S,...|all] [--seeds N]\n"
           "                 [--seed BASE] [--bot random|greedy|goal|lookahead] [--jobs J] [--shard I/N]\n"
           "                 [--out DIR] [--real-time] [--free-moves] [--history shipped|formula]\n"
           "                 [--draw] [--quiet] [--assets DIR]\n"
           "  Plays levels FIRST..LAST (1..200) N times each (seeds 1..N) for each kind (0..4 or\n"
           "  clear, collect, food, mire, boss; all by default), and writes DIR/attempts.jsonl,\n"
           "  DIR/summary.json and DIR/run.json (default DIR runs/simulate). --subkinds plays each\n"
           "  sub-kind the generator can make instead of drawing one. --jobs defaults to every core;\n"
           "  --shard I/N plays only the I-th of N slices (the slices' attempts files concatenate).\n"
           "  --real-time steps 1/60 s frames instead of letting every animation end at the next\n"
           "  frame; --free-moves lifts the move budget so winning attempts are never cut short;\n"
           "  --history formula starts every attempt from the formula's move history, not the\n"
           "  shipped one; --draw draws every frame through the null renderer (slower, same play).\n";
}

// Starts from default options, so nothing is left from an earlier call. It stops at the first bad
// argument with `error` set, and `out` is then only partly filled. A switch given again overrides
// its earlier value.
bool csSimulate::parse(int argc, const char* const argv[], csSimOptions& out, std::string& error) {
    out = csSimOptions();
    bool haveRange = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i > 1) out.commandLine += " ";
        out.commandLine += a;
        // Takes the following argument as the value, whatever it looks like, and moves the loop's
        // own index past it. It also adds the value to commandLine, which would otherwise hold
        // only the switches.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            out.commandLine += " " + v;
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--simulate") {
            if (!next(v)) return false;
            const size_t dash = v.find('-');
            long long lo = 0, hi = 0;
            // A lone number is a range of one level: "5" gives lo = hi = 5, the comma expression
            // copying lo and yielding true. "3-7" is split at its first dash.
            const bool ok = dash == std::string::npos
                                ? parseInt(v, 1, 200, lo) && (hi = lo, true)
                                : parseInt(v.substr(0, dash), 1, 200, lo) && parseInt(v.substr(dash + 1), 1, 200, hi);
            if (!ok || lo > hi) {
                error = "--simulate: levels are FIRST-LAST with 1 <= FIRST <= LAST <= 200, not '" + v + "'";
                return false;
            }
            out.plan.first = static_cast<int>(lo);
            out.plan.last = static_cast<int>(hi);
            // Set only by a range that passed, so the check after the loop can tell a missing
            // --simulate from one that was given.
            haveRange = true;
        } else if (a == "--kinds") {
            if (!next(v)) return false;
            // A later --kinds replaces the list instead of adding to it.
            out.plan.kinds.clear();
            for (const std::string& t : splitList(v)) {
                int k = 0;
                if (!kindFromText(t, k)) {
                    error = "--kinds: a kind is 0..4 or clear, collect, food, mire, boss, not '" + t + "'";
                    return false;
                }
                // A kind named twice is kept once, at its first place: "clear,0,food" gives 0, 2.
                // Otherwise the same kind would be listed twice in the plan.
                bool seen = false;
                for (int x : out.plan.kinds) seen = seen || x == k;
                if (!seen) out.plan.kinds.push_back(k);
            }
        } else if (a == "--subkinds") {
            if (!next(v)) return false;
            out.plan.subKinds.clear();
            if (v == "all") {
                // 'all' is written out as the fifteen numbers 0..14, so later code sees a plain
                // list; the `continue` keeps the word from being parsed as a number.
                for (int s = 0; s <= 14; ++s) out.plan.subKinds.push_back(s);
                continue;
            }
            for (const std::string& t : splitList(v)) {
                if (!parseInt(t, 0, 14, n)) {
                    error = "--subkinds: a sub-kind is 0..14 (or 'all'), not '" + t + "'";
                    return false;
                }
                out.plan.subKinds.push_back(static_cast<int>(n));
            }
        } else if (a == "--seeds") {
            if (!next(v)) return false;
            if (!parseInt(v, 1, 1000000, n)) {
                error = "--seeds: N must be a whole number from 1 to 1000000, not '" + v + "'";
                return false;
            }
            out.plan.seeds = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!next(v)) return false;
            // The upper limit is the largest signed 64-bit value because the parse goes through
            // long long; the number is not negative, so the cast to unsigned keeps it.
            if (!parseInt(v, 0, 0x7FFFFFFFFFFFFFFFLL, n)) {
                error = "--seed: BASE must be a whole number, not '" + v + "'";
                return false;
            }
            out.plan.baseSeed = static_cast<uint64_t>(n);
        } else if (a == "--bot") {
            if (!next(v)) return false;
            if (!csSimBotFromName(v, out.world.bot)) {
                error = "--bot: the bot is random, greedy, goal or lookahead, not '" + v + "'";
                return false;
            }
        } else if (a == "--jobs") {
            if (!next(v)) return false;
            if (!parseInt(v, 1, 1024, n)) {
                error = "--jobs: J must be a whole number from 1 to 1024, not '" + v + "'";
                return false;
            }
            out.jobs = static_cast<int>(n);
        } else if (a == "--shard") {
            if (!next(v)) return false;
            const size_t slash = v.find('/');
            long long si = 0, sn = 0;
            if (slash == std::string::npos || !parseInt(v.substr(0, slash), 1, 100000, si) ||
                !parseInt(v.substr(slash + 1), 1, 100000, sn) || si > sn) {
                error = "--shard: I/N with 1 <= I <= N, not '" + v + "'";
                return false;
            }
            out.plan.shard = static_cast<int>(si);
            out.plan.shards = static_cast<int>(sn);
        } else if (a == "--out") {
            if (!next(v)) return false;
            // An empty name would put the files at the root of the file system, as main() appends
            // "/attempts.jsonl" to it.
            if (v.empty()) {
                error = "--out needs a folder";
                return false;
            }
            out.out = v;
        } else if (a == "--assets") {
            if (!next(v)) return false;
            out.world.assetsDir = v;
        } else if (a == "--real-time") {
            out.world.realTime = true;
        } else if (a == "--history") {
            if (!next(v)) return false;
            if (v != "shipped" && v != "formula") {
                error = "--history: shipped or formula, not '" + v + "'";
                return false;
            }
            out.world.formulaHistory = v == "formula";
        } else if (a == "--draw") {
            out.world.draw = true;
        } else if (a == "--free-moves") {
            out.world.freeMoves = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--headless") {
            // Always headless.
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    if (!haveRange) {
        error = "--simulate needs FIRST-LAST";
        return false;
    }
    return true;
}

// Returns the process's exit status: 2 for a bad command line or asset folder, 1 when the run, a
// write or an attempt failed, 0 otherwise.
int csSimulate::main(int argc, const char* const argv[], const csSimAppFactory& makeApp, FILE* err) {
    csSimOptions o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(err, "berrywick: %s\n%s", error.c_str(), usage());
        return 2;
    }
    // Checked only when a folder was named. One sheet stands for the whole set, so a mistyped path
    // is reported at once, before any output is touched.
    if (!o.world.assetsDir.empty()) {
        struct stat st {};
        const std::string sheet = o.world.assetsDir + "/p1.plist";
        if (stat(sheet.c_str(), &st) != 0) {
            std::fprintf(err, "berrywick: --assets: %s holds no game assets (no p1.plist)\n", o.world.assetsDir.c_str());
            return 2;
        }
    }
    const std::vector<csSimTask> tasks = csSimPlan(o.plan);
    if (!makeDirs(o.out, error)) {
        std::fprintf(err, "berrywick: %s\n", error.c_str());
        return 1;
    }
    const std::string attemptsPath = o.out + "/attempts.jsonl";
    // Opened before the run so that an unwritable folder is found before any attempt is played.
    // Opening also empties the file of an earlier run.
    std::ofstream attempts(attemptsPath, std::ios::binary | std::ios::trunc);
    if (!attempts) {
        std::fprintf(err, "berrywick: cannot write %s\n", attemptsPath.c_str());
        return 1;
    }
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    csSimJobsOptions jo;
    // sysconf gives -1 when it cannot tell the number of cores; the lower bound of 1 then still
    // leaves one job.
    jo.jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1L, cores));
    jo.world = o.world;

    Progress progress(err, o.quiet);
    std::vector<csSimResult> results;
    results.reserve(tasks.size());
    bool writeFailed = false;
    // The three callbacks receive a finished result, the progress count and a message line. All
    // three capture this function's locals by reference, so they are good only during the call.
    const csSimJobsOutcome run = csSimJobs::run(
        tasks, jo, makeApp,
        [&](const csSimResult& r) {
            results.push_back(r);
            attempts << csSimResultJson(r) << '\n';
            // A failed stream stays failed, and the flag remembers it; the run goes on, and the
            // exit status tells of it at the end.
            if (!attempts) writeFailed = true;
        },
        [&](int64_t done, int64_t total) { progress.show(done, total); },
        [&](const std::string& line) { progress.say(line); });
    // The last bar is drawn from the results received, with `last` set so that it is never held
    // back and ends its line.
    if (run.ok) progress.show(static_cast<int64_t>(results.size()), static_cast<int64_t>(tasks.size()), true);
    // Closing flushes the buffered tail, which can itself fail on a full disk, so the stream is
    // tested again afterwards.
    attempts.close();
    if (!attempts) writeFailed = true;
    // A run that failed as a whole ends here: attempts.jsonl keeps what was written, and no
    // summary is made from a partial set.
    if (!run.ok) {
        std::fprintf(err, "berrywick: %s\n", run.error.c_str());
        return 1;
    }

    const csSimSummary summary = csSimSummary::of(results);
    // The settings that shape the results, stored with them. The number of jobs and the times are
    // left out because the summary has to be the same whatever --jobs is; they go to run.json.
    std::vector<std::pair<std::string, std::string>> about = {
        {"levels", std::to_string(o.plan.first) + "-" + std::to_string(o.plan.last)},
        {"kinds", o.plan.kinds.empty() ? std::string("0,1,2,3,4") : joinInts(o.plan.kinds)},
        {"subKinds", o.plan.subKinds.empty() ? std::string("drawn") : joinInts(o.plan.subKinds)},
        {"seeds", std::to_string(o.plan.seeds)},
        {"seed", std::to_string(o.plan.baseSeed)},
        {"bot", csSimBotName(o.world.bot)},
        {"clock", o.world.realTime ? "real-time" : "collapsed"},
        {"budget", o.world.freeMoves ? "free" : "game"},
        {"history", o.world.formulaHistory ? "formula" : "shipped"},
        {"shard", std::to_string(o.plan.shard) + "/" + std::to_string(o.plan.shards)},
    };
    // No test is needed after opening: a stream that failed to open also fails on writing and
    // closing, and the test after close() catches all three.
    std::ofstream sf(o.out + "/summary.json", std::ios::binary | std::ios::trunc);
    sf << summary.json(about);
    sf.close();
    if (!sf) writeFailed = true;

    engine::JsonWriter w;
    w.beginObject();
    w.key("command").value(o.commandLine);
    w.key("jobs").value(jo.jobs);
    w.key("cores").value(static_cast<int>(cores));
    w.key("jobsStarted").value(run.jobsStarted);
    w.key("jobsKilled").value(run.jobsKilled);
    w.key("attempts").value(static_cast<int>(results.size()));
    // Rounded to milliseconds: 12.34567 is written as 12.346.
    w.key("wallSeconds").value(std::round(run.wallSeconds * 1000) / 1000);
    w.key("cpuSeconds").value(std::round(run.cpuSeconds * 1000) / 1000);
    // The count is 64-bit but is written as an int, so it is capped at INT32_MAX instead of
    // wrapping; the rates below use the full count.
    w.key("settledMoves").value(static_cast<int>(std::min<int64_t>(run.settledMoves, INT32_MAX)));
    // A time of zero gives a rate of 0, as a division by zero would give a value JSON cannot hold.
    const double perSecond = run.wallSeconds > 0 ? run.settledMoves / run.wallSeconds : 0;
    w.key("settledMovesPerSecond").value(std::round(perSecond));
    w.key("settledMovesPerCpuSecond").value(run.cpuSeconds > 0 ? std::round(run.settledMoves / run.cpuSeconds) : 0.0);
    // Kept to two decimals, since this rate can be small: 100 attempts in 7 s give 14.29.
    w.key("attemptsPerSecond").value(run.wallSeconds > 0 ? std::round(results.size() / run.wallSeconds * 100) / 100 : 0.0);
    w.endObject();
    std::ofstream rf(o.out + "/run.json", std::ios::binary | std::ios::trunc);
    rf << w.str() << "\n";
    rf.close();
    if (!rf) writeFailed = true;
    // Tested only now, so a failure in one file does not keep the others from being written.
    if (writeFailed) {
        std::fprintf(err, "berrywick: cannot write the results under %s\n", o.out.c_str());
        return 1;
    }
    // Lost attempts are counted after all files are written, so the rest of the results can still
    // be used although the status is 1.
    if (summary.ends[static_cast<int>(csSimEnd::lost)] > 0) {
        std::fprintf(err, "berrywick: %d attempts have no result (their jobs were killed)\n",
                     summary.ends[static_cast<int>(csSimEnd::lost)]);
        return 1;
    }
    return 0;
}
