/*
 * Passes each message to standard error, unless that is silenced, and then to the sinks in the
 * order they were added, all before the logging call returns.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int token;
    Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
bool g_stderr = true;
int g_nextToken = 1;

}  // namespace

const char* Log::LevelName(LogLevel level) { return level == LogLevel::ERROR ? "error" : "info"; }

void Log::Info(std::string_view message) { Write(LogLevel::INFO, message); }
void Log::Error(std::string_view message) { Write(LogLevel::ERROR, message); }

void Log::Write(LogLevel level, std::string_view message) {
    if (g_stderr) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    // A sink must not add or remove sinks while it runs: that would invalidate this walk.
    for (auto& entry : Sinks()) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
    // Tokens count up and are not reused, so a stale one removes nothing.
    int token = g_nextToken++;
    Sinks().push_back({token, std::move(sink)});
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->token == token) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetStderrEnabled(bool enabled) { g_stderr = enabled; }

}  // namespace engine
