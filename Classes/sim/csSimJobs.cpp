/*
 * Plays a list of attempts on several forked jobs and delivers the results in list order, whatever
 * order they finish in. Each job sets up one world, reports ready, then reads task positions from
 * its command pipe and plays each attempt in a further fork, so its own world stays as set up. The
 * parent polls the result pipes, gives a job its next position when a result arrives, and treats a
 * closed pipe as the job's end. An attempt that loses its job is queued once more; a second loss
 * is recorded as its result. Closing every unused pipe end matters throughout, because end of file
 * is the signal both sides rely on.
 */
#include "sim/csSimJobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "engine/base/Log.h"

namespace {

// A job sends kReady once after set-up, then one kResult per attempt. kFailed replaces kReady and
// ends the whole run.
enum : int32_t { kReady = 1, kResult = 2, kFailed = 3 };

// The job's own pipes to the parent: an attempt's copy closes them, so that the parent sees a
// killed job's pipe close at once, not when the copy finishes.
int g_jobFds[2] = {-1, -1};

// One message from a job (or from an attempt's copy to its job).
struct Msg {
    // Messages travel as raw bytes between forks of one program, so both ends share the layout. A
    // member that owns heap memory, such as std::string, would arrive as a meaningless pointer.
    int32_t type = 0;
    int32_t pad = 0;
    csSimResult result;
    int64_t settled = 0;
    char text[240] = {};
};

bool writeAll(int fd, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        // A pipe may take only part of the data, so the loop goes on from where the last write
        // stopped.
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Reads exactly n bytes; false on end of file or error.
bool readAll(int fd, void* data, size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

double now() {
    using namespace std::chrono;
    // The steady clock is immune to changes of the system time; only differences between two calls
    // mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

csSimResult failedResult(const csSimTask& t, csSimBotKind bot, csSimEnd end, int signal) {
    // Copies what identifies the attempt, so a failure can be reported like a played result. The
    // remaining fields keep their defaults.
    csSimResult r;
    r.index = t.index;
    r.level = t.level;
    r.kind = t.kind;
    r.subKind = t.subKind;
    r.seed = t.seed;
    r.seedNumber = t.seedNumber;
    r.bot = bot;
    r.end = end;
    r.signal = signal;
    return r;
}

// Plays one attempt in a forked copy of this job and waits for its result.
Msg playInCopy(csSimWorld& world, const csSimTask& task, const csSimJobsOptions& o) {
    Msg m;
    m.type = kResult;
    int fd[2];
    if (pipe(fd) != 0) {
        m.result = failedResult(task, o.world.bot, csSimEnd::crashed, 0);
        return m;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fd[0]);
        close(fd[1]);
        m.result = failedResult(task, o.world.bot, csSimEnd::crashed, 0);
        return m;
    }
    if (pid == 0) {
        close(fd[0]);
        for (int& jf : g_jobFds)
            if (jf >= 0) close(jf);
        // A copy never outlives its job.
#if defined(__linux__)  // a job ends with its parent; elsewhere the parent reaps it
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // The copy inherits the job's count, so the difference is what this attempt alone settled.
        // The copy's counter dies with it, which is why the number goes into the message.
        const int64_t before = world.settledMoves();
        Msg out;
        out.type = kResult;
        out.result = world.play(task);
        out.settled = world.settledMoves() - before;
        writeAll(fd[1], &out, sizeof out);
        _exit(0);
    }
    // With the job's write end closed, the copy's death shows up as end of file instead of running
    // into the deadline.
    close(fd[1]);
    const double deadline = now() + o.attemptSeconds;
    Msg in;
    size_t got = 0;
    bool timedOut = false;
    while (got < sizeof in) {
        const double left = deadline - now();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fd[0], POLLIN, 0};
        // Waits at most about a second before the deadline is checked again: 0.4 s left gives 401
        // ms, 30 s left gives 1001 ms. The added millisecond keeps a tiny remainder from becoming
        // a zero timeout that spins.
        const int n = poll(&p, 1, static_cast<int>(std::min(left * 1000.0, 1000.0)) + 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        const ssize_t r = read(fd[0], reinterpret_cast<char*>(&in) + got, sizeof in - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd[0]);
    // The kill has to precede waitpid, which would otherwise block for as long as the stuck copy
    // runs.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A complete message counts however the copy ended afterwards.
    if (got == sizeof in) return in;
    if (timedOut) {
        m.result = failedResult(task, o.world.bot, csSimEnd::timeout, SIGKILL);
    } else {
        m.result = failedResult(task, o.world.bot, csSimEnd::crashed, WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    return m;
}

[[noreturn]] void jobMain(int cmdFd, int resFd, const std::vector<csSimTask>& tasks, const csSimJobsOptions& o,
                          const csSimAppFactory& makeApp) {
    // A job never outlives the run that started it.
#if defined(__linux__)  // a job ends with its parent; elsewhere the parent reaps it
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    // run() ignores SIGPIPE before forking and a child inherits that; the default is restored so
    // that a job writing to a vanished parent ends.
    signal(SIGPIPE, SIG_DFL);
    g_jobFds[0] = cmdFd;
    g_jobFds[1] = resFd;
    // Only errors reach standard error, past the progress bar; the framework's host channel
    // (the ad moments of every level start) is dropped, since no host is here to show them.
    engine::setLogLevel(engine::LogLevel::Error);
    engine::setLogSink([](engine::LogLevel level, const std::string& tag, const std::string& text) {
        if (level < engine::LogLevel::Error || tag == "ZUZU") return;
        std::fprintf(stderr, "[E/%s] %s\n", tag.c_str(), text.c_str());
    });
    // One world serves the job for its whole life. Attempts run in copies of it, so none sees what
    // an earlier one changed.
    csSimWorld world;
    std::string error;
    Msg m;
    if (!world.setUp(makeApp, o.world, error)) {
        m.type = kFailed;
        std::snprintf(m.text, sizeof m.text, "%s", error.c_str());
        writeAll(resFd, &m, sizeof m);
        _exit(3);
    }
    m.type = kReady;
    if (!writeAll(resFd, &m, sizeof m)) _exit(0);
    for (;;) {
        int64_t pos = -1;
        // A stop code of -1, a closed pipe and a position out of range all end the job normally.
        // The position is enough because the fork gave the job its own copy of the task list.
        if (!readAll(cmdFd, &pos, sizeof pos) || pos < 0 || pos >= static_cast<int64_t>(tasks.size())) _exit(0);
        const Msg r = playInCopy(world, tasks[static_cast<size_t>(pos)], o);
        if (!writeAll(resFd, &r, sizeof r)) _exit(0);
    }
}

struct Job {
    int number = 0;       // 1, 2, ... in order of starting
    pid_t pid = -1;
    int cmd = -1;         // parent writes task positions
    int res = -1;         // parent reads messages
    int64_t task = -1;    // position being played, -1 none
    bool ready = false;
    // Collects one message across several reads; got counts the bytes held so far.
    Msg buf;
    size_t got = 0;
};

}  // namespace

csSimJobsOutcome csSimJobs::run(const std::vector<csSimTask>& tasks, const csSimJobsOptions& o,
                                const csSimAppFactory& makeApp, const ResultFn& onResult, const ProgressFn& onProgress,
                                const ReportFn& onReport) {
    csSimJobsOutcome out;
    const double start = now();
    const int64_t total = static_cast<int64_t>(tasks.size());
    std::vector<std::unique_ptr<csSimResult>> results(tasks.size());
    std::vector<int> losses(tasks.size(), 0);
    std::deque<int64_t> queue;
    for (int64_t i = 0; i < total; ++i) queue.push_back(i);
    // nextOut is the first position not yet delivered; done counts finished attempts, including
    // those given up.
    int64_t nextOut = 0, done = 0;
    std::vector<std::unique_ptr<Job>> jobs;
    int started = 0;
    int startFailures = 0;
    // Writing to a dead job must return an error here, since the signal would end the whole run.
    signal(SIGPIPE, SIG_IGN);

    auto startJob = [&]() -> bool {
        int c[2], r[2];
        if (pipe(c) != 0) return false;
        if (pipe(r) != 0) {
            close(c[0]);
            close(c[1]);
            return false;
        }
        // Empties the stdio buffers, so the child holds no unwritten text that could come out
        // twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(c[0]);
            close(c[1]);
            close(r[0]);
            close(r[1]);
            return false;
        }
        if (pid == 0) {
            close(c[1]);
            close(r[0]);
            // The child inherits the pipe ends of the earlier jobs. If it kept their command ends,
            // those jobs would not see end of file when the parent closes its own.
            for (auto& j : jobs) {
                if (j->cmd >= 0) close(j->cmd);
                if (j->res >= 0) close(j->res);
            }
            jobMain(c[0], r[1], tasks, o, makeApp);
        }
        close(c[0]);
        close(r[1]);
        auto j = std::make_unique<Job>();
        j->number = ++started;
        j->pid = pid;
        j->cmd = c[1];
        j->res = r[0];
        jobs.push_back(std::move(j));
        return true;
    };
    auto flushOut = [&]() {
        // Stops at the first gap: with 0 and 2 finished and 1 still running, only 0 is delivered,
        // and 1 and 2 follow together once 1 arrives.
        while (nextOut < total && results[static_cast<size_t>(nextOut)]) {
            onResult(*results[static_cast<size_t>(nextOut)]);
            results[static_cast<size_t>(nextOut)].reset();
            ++nextOut;
        }
    };
    auto give = [&](Job& j) {
        if (queue.empty()) {
            const int64_t stop = -1;
            writeAll(j.cmd, &stop, sizeof stop);
            // No task on a ready job is how the loop below recognises a normal end when the pipe
            // closes.
            j.task = -1;
            return;
        }
        j.task = queue.front();
        queue.pop_front();
        if (!writeAll(j.cmd, &j.task, sizeof j.task)) {
            // The job is gone; its end is noticed on its result pipe.
        }
    };
    auto finish = [&](Job& j) {
        // Setting both to -1 takes the job out of polling and keeps its descriptors from being
        // closed again. The process itself still has to be waited for.
        if (j.cmd >= 0) close(j.cmd);
        if (j.res >= 0) close(j.res);
        j.cmd = j.res = -1;
    };

    // No more jobs than attempts: 8 asked for with 3 tasks starts 3. At least one starts, even for
    // an empty list.
    const int want = std::max(1, std::min<int>(o.jobs, static_cast<int>(std::max<int64_t>(total, 1))));
    for (int i = 0; i < want; ++i) {
        if (!startJob()) {
            out.error = std::string("cannot start a job: ") + std::strerror(errno);
            break;
        }
    }
    bool failed = !out.error.empty();
    double lastProgress = 0;
    while (!failed && done < total) {
        std::vector<pollfd> fds;
        // Runs parallel to fds. The pointers stay valid when a replacement is added to jobs below,
        // because each Job is allocated separately.
        std::vector<Job*> owners;
        for (auto& j : jobs) {
            if (j->res < 0) continue;
            fds.push_back(pollfd{j->res, POLLIN, 0});
            owners.push_back(j.get());
        }
        if (fds.empty()) {
            out.error = "no job is left to play the remaining attempts";
            failed = true;
            break;
        }
        // The 200 ms limit lets progress be reported while nothing arrives. An interrupted poll
        // gives a negative n, which skips the loop below.
        const int n = poll(fds.data(), fds.size(), 200);
        if (n < 0 && errno != EINTR) {
            out.error = std::string("poll: ") + std::strerror(errno);
            failed = true;
            break;
        }
        for (size_t k = 0; k < fds.size() && n > 0; ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Job& j = *owners[k];
            // Reads no further than the end of the current message; anything behind it stays in
            // the pipe for the next poll.
            const ssize_t r = read(j.res, reinterpret_cast<char*>(&j.buf) + j.got, sizeof j.buf - j.got);
            if (r < 0 && errno == EINTR) continue;
            if (r > 0) {
                j.got += static_cast<size_t>(r);
                if (j.got < sizeof j.buf) continue;
                j.got = 0;
                const Msg& m = j.buf;
                if (m.type == kFailed) {
                    out.error = std::string("a job could not start the game: ") + m.text;
                    failed = true;
                    break;
                }
                if (m.type == kReady) {
                    j.ready = true;
                    ++out.jobsStarted;
                    give(j);
                    continue;
                }
                if (m.type == kResult && j.task >= 0) {
                    // The slot is the position the parent handed out, which need not equal the
                    // task's own index.
                    const size_t pos = static_cast<size_t>(j.task);
                    results[pos] = std::make_unique<csSimResult>(m.result);
                    out.settledMoves += m.settled;
                    ++done;
                    // The job gets new work before the callbacks run, so a slow onResult does not
                    // keep it idle.
                    give(j);
                    flushOut();
                }
                continue;
            }
            // The job's pipe closed: it ended, or something killed it.
            int status = 0;
            while (waitpid(j.pid, &status, 0) < 0 && errno == EINTR) {
            }
            const int64_t lostTask = j.task;
            finish(j);
            j.pid = -1;
            if (lostTask < 0 && j.ready) continue;  // told to stop: a normal end
            ++out.jobsKilled;
            char text[320];
            const char* how = WIFSIGNALED(status) ? "was killed by signal" : "ended with status";
            const int code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
            if (lostTask >= 0) {
                const csSimTask& t = tasks[static_cast<size_t>(lostTask)];
                const size_t pos = static_cast<size_t>(lostTask);
                if (++losses[pos] >= 2) {
                    results[pos] = std::make_unique<csSimResult>(failedResult(t, o.world.bot, csSimEnd::lost, code));
                    ++done;
                    flushOut();
                    std::snprintf(text, sizeof text,
                                  "job %d %s %d while playing attempt %lld (level %d, kind %d, seed %d); "
                                  "it lost a job before, so it is given up",
                                  j.number, how, code, static_cast<long long>(t.index), t.level, t.kind, t.seedNumber);
                } else {
                    // It goes to the front because results after it cannot be delivered until it
                    // is finished.
                    queue.push_front(lostTask);
                    std::snprintf(text, sizeof text,
                                  "job %d %s %d while playing attempt %lld (level %d, kind %d, seed %d); "
                                  "a new job plays it again",
                                  j.number, how, code, static_cast<long long>(t.index), t.level, t.kind, t.seedNumber);
                }
            } else if (++startFailures >= 2) {
                // A job that cannot start the game will not start it the next time either.
                std::snprintf(text, sizeof text, "job %d %s %d before it was ready, and another before it", j.number,
                              how, code);
                out.error = std::string(text) + ": the game does not start";
                failed = true;
            } else {
                std::snprintf(text, sizeof text, "job %d %s %d before it was ready; a new job takes its place",
                              j.number, how, code);
            }
            if (failed) break;
            onReport(text);
            // A replacement starts only if an attempt is waiting; with an empty queue the running
            // jobs finish the rest.
            if (!queue.empty() && !startJob()) {
                out.error = std::string("cannot start a job: ") + std::strerror(errno);
                failed = true;
            }
        }
        const double t = now();
        // Reports at most about four times a second, plus once at the very end.
        if (t - lastProgress >= 0.25 || done == total) {
            lastProgress = t;
            onProgress(done, total);
        }
    }
    // Stop the jobs: an empty command line ends each one.
    for (auto& j : jobs) {
        if (j->pid < 0) continue;
        if (failed) kill(j->pid, SIGKILL);
        // The pipes are closed before waiting: a job blocked on its command pipe exits on end of
        // file, while waiting first would hang.
        finish(*j);
        int status = 0;
        while (waitpid(j->pid, &status, 0) < 0 && errno == EINTR) {
        }
        j->pid = -1;
    }
    // After a failure this still hands over results that continue the sequence without a gap.
    flushOut();
    rusage ru{};
    // Covers only children already waited for, so it must follow the loop above. The attempts'
    // copies are included through the jobs that reaped them.
    getrusage(RUSAGE_CHILDREN, &ru);
    out.cpuSeconds = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec / 1e6 + ru.ru_stime.tv_sec + ru.ru_stime.tv_usec / 1e6;
    out.wallSeconds = now() - start;
    out.ok = !failed;
    return out;
}
