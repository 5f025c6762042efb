/*
 * Hands dependency checks to DependencyCheck, ties crash reporting to the default app, and holds
 * the log level that ServiceRecord reads.
 */
#include "packages/remote_services/RemoteApp.h"

#include <memory>

#include "packages/remote_services/CrashReporter.h"
#include "packages/remote_services/DependencyCheck.h"

namespace remote_services {
namespace {
LogLevel g_logLevel = LogLevel::INFO;
}

engine::Task<DependencyStatus> RemoteApp::CheckAndFixDependenciesAsync() { return DependencyCheck::Start(); }

RemoteApp* RemoteApp::DefaultInstance() {
    static std::unique_ptr<RemoteApp> app(new RemoteApp(DEFAULT_APP_NAME));
    // Runs on every call, unlike the line above, so asking for the app after Shutdown installs the
    // reporter again.
    CrashReporter::Install();
    return app.get();
}

void RemoteApp::SetLogLevel(LogLevel level) { g_logLevel = level; }
LogLevel RemoteApp::GetLogLevel() { return g_logLevel; }

void RemoteApp::Shutdown() {
    DependencyCheck::Shutdown();
    CrashReporter::Uninstall();
    g_logLevel = LogLevel::INFO;
}

}  // namespace remote_services
