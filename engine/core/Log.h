#pragma once
// The engine's info and error log: one plain line per message, "[info] ..." or "[error] ...",
// written to standard error and to any extra sinks (the log file, a test's capture).
// Process-wide; sinks are added and removed by their owners.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, ERROR };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns a token to pass to RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    // Standard error can be silenced (tests capture instead).
    static void SetStderrEnabled(bool enabled);

    static const char* LevelName(LogLevel level);
};

}  // namespace engine
