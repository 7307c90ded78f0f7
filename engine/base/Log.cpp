/*
 * Formats printf-style lines and hands them to the installed sink, or to stderr when there is
 * none. The starting level is read from the environment at static initialization, and lines below
 * the current level are dropped before the formatting work. One mutex guards the sink, both when
 * it is swapped and when it is called.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
LogSink g_sink;

LogLevel initialLevel() {
    const char* env = std::getenv("BERRYWICK_LOG");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    if (env && std::strcmp(env, "warn") == 0) return LogLevel::Warn;
    if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
    return LogLevel::Info;
}
LogLevel g_level = initialLevel();
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel logLevel() { return g_level; }
// True for any non-empty value, even one that initialLevel does not know and treats as Info.
bool logLevelFromEnvironment() {
    const char* env = std::getenv("BERRYWICK_LOG");
    return env && *env;
}

void logMessage(LogLevel level, const char* tag, const char* fmt, ...) {
    if (level < g_level) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);

    // Threads (the HTTP worker) may log too: the sink is called under the lock.
    std::lock_guard<std::mutex> lock(g_mutex);
    // The mutex is not recursive, so a sink must not log or call setLogSink itself.
    if (g_sink) {
        g_sink(level, tag ? tag : "", text);
    } else {
        std::fprintf(stderr, "[%s/%s] %s\n", logLevelName(level), tag ? tag : "", text.c_str());
    }
}

}  // namespace engine
