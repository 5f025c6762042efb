#pragma once
// Remote services: analytics and crash reporting for the game, as one SDK stand-in.
//
// What it is for: the asynchronous dependency check-and-fix (answered from a worker thread,
// back on the main thread; see DependencyCheck), the default app object, the SDK's log level,
// analytics events with text, integer and floating-point parameters (Analytics), and crash
// reports of the exceptions the engine catches at its callback boundaries (CrashReporter,
// installed with the default app through the engine's crash hook).
// It stands in for the services SDK's calls: check-and-fix dependencies, default app
// instance, set log level, log event with parameters, and its crash reporting.
// Depends on: engine (tasks, dispatcher, error guard, data directory, log).
// Records: events go to "analytics.jsonl" and crash reports to "crashes.jsonl" in the data
// directory, one JSON line each (time, name or place, details), appended; nothing is sent
// anywhere, that is what a server would receive.
// Limits: one default app per process; events are not batched, checked against quotas or
// kept across runs when they could not be written.
// It does not: retry a failed check (the caller decides), wait for anything on the main
// thread, or report exceptions nobody handed to the engine's crash hook.
#include <string>

#include "engine/core/Task.h"
#include "packages/remote_services/DependencyStatus.h"
#include "packages/remote_services/LogLevel.h"

namespace remote_services {

class RemoteApp {
public:
    // The check runs on a worker thread; the task completes on the main thread.
    static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // Made on first use; making it turns crash reporting on. Lives for the process.
    static RemoteApp* DefaultInstance();

    static void SetLogLevel(LogLevel level);
    static LogLevel GetLogLevel();

    // Joins the check's workers and turns crash reporting off; done before the engine goes.
    static void Shutdown();

    const std::string& Name() const { return _name; }
    static constexpr const char* DEFAULT_APP_NAME = "__DEFAULT__";

private:
    explicit RemoteApp(std::string name) : _name(std::move(name)) {}
    std::string _name;
};

}  // namespace remote_services
