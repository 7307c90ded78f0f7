#pragma once
// Tagged log channel. Every line carries a level and a tag ("render", "store"...).
// The sink is replaceable so that tests can capture lines; the default writes to stderr.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;

// Installs a sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);
void logMessage(LogLevel level, const char* tag, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
// Lines below this level are dropped (default Info; BERRYWICK_LOG=debug lowers it).
void setLogLevel(LogLevel level);
LogLevel logLevel();
// Whether the level was chosen through BERRYWICK_LOG (a program then leaves it alone).
bool logLevelFromEnvironment();
const char* logLevelName(LogLevel level);

}  // namespace engine

#define ENGINE_LOGD(tag, ...) ::engine::logMessage(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOGI(tag, ...) ::engine::logMessage(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOGW(tag, ...) ::engine::logMessage(::engine::LogLevel::Warn, tag, __VA_ARGS__)
#define ENGINE_LOGE(tag, ...) ::engine::logMessage(::engine::LogLevel::Error, tag, __VA_ARGS__)
