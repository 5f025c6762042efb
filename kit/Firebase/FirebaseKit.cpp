/*
 * Makes one start-up attempt from SingletonAwake, and Initialize records its outcome as either app
 * or _error. Waiting callers are not signalled: WaitInitialization and GetAppAsync test IsReady
 * and yield until it holds.
 */
#include "kit/Firebase/FirebaseKit.h"

#include <fmt/format.h>

#include "engine/core/Dispatcher.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace OrvikGameKit::Firebase {
namespace {

// Without a running engine there is no next frame to wait for.
void RequireEngine() {
    if (!engine::Dispatcher::Current()) {
        throw engine::InvalidOperationError("FirebaseKit can only be waited for while the engine runs.");
    }
}

}  // namespace

// Needs the kit to be owned by a shared_ptr already, since shared_from_this throws otherwise.
std::shared_ptr<FirebaseKit> FirebaseKit::Self() {
    return std::static_pointer_cast<FirebaseKit>(shared_from_this());
}

void FirebaseKit::SingletonAwake() { Initialize(); }

void FirebaseKit::OnDestroy() {
    // Only the winner owns the services; a removed copy never started them.
    if (Instance() == this) remote_services::RemoteApp::Shutdown();
}

engine::Task<> FirebaseKit::Initialize() {
    // Held in the coroutine's frame, this keeps the kit alive across the wait below, so writing
    // app or _error afterwards is valid.
    const auto self = Self();
    try {
        const auto status = co_await remote_services::RemoteApp::CheckAndFixDependenciesAsync();
        if (status == remote_services::DependencyStatus::AVAILABLE) {
            app = remote_services::RemoteApp::DefaultInstance();
        } else {
            _error = true;
            engine::Log::Error(fmt::format(fmt::runtime(DEPENDENCY_ERROR_WITH_STATUS),
                                           remote_services::DependencyStatusName(status)));
        }
    } catch (...) {
        // Exceptions from the check or from fetching the app end here, so they count as a failed
        // start-up too.
        _error = true;
        engine::Log::Error(DEPENDENCY_ERROR);
    }
}

engine::Task<> FirebaseKit::WaitInitialization() {
    const auto self = Self();
    while (!IsReady()) {
        // Tested on every pass but only while not ready, so a ready kit answers even without a
        // running engine.
        RequireEngine();
        co_await engine::Yield();
    }
}

engine::Task<remote_services::RemoteApp*> FirebaseKit::GetAppAsync() {
    const auto self = Self();
    while (!IsReady()) {
        RequireEngine();
        co_await engine::Yield();
    }
    // Not null here, because IsReady requires app to be set.
    co_return app;
}

}  // namespace OrvikGameKit::Firebase
