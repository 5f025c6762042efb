#pragma once
// Starts the remote services (app object, analytics, crash reporting) once per run and lets
// the rest of the kit wait until they are ready. A singleton kept across scene loads, placed
// in the game scene; it lives until the app quits, and its going shuts the services down.
// Start-up either succeeds (app set) or fails (one error line, error set) for the whole run.
#include <memory>

#include "engine/core/Task.h"
#include "kit/Core/SingletonComponent.h"
#include "packages/remote_services/RemoteApp.h"

namespace OrvikGameKit::Firebase {

class FirebaseKit final : public Core::SingletonComponent<FirebaseKit> {
    JETLINE_COMPONENT("FirebaseKit")
public:
    static constexpr const char* DEPENDENCY_ERROR = "Could not resolve all Firebase dependencies";
    static constexpr const char* DEPENDENCY_ERROR_WITH_STATUS = "Could not resolve all Firebase dependencies: {}";

    // The services' default app, set when start-up succeeded.
    remote_services::RemoteApp* app = nullptr;

    // Complete once the kit is ready: within the call when it already is, else at the first
    // dispatch that finds it ready (one test per frame). Never complete after a failed start-up.
    engine::Task<remote_services::RemoteApp*> GetAppAsync();
    engine::Task<> WaitInitialization();

    bool IsReady() const { return app != nullptr && !_error; }
    bool HasFailed() const { return _error; }

protected:
    void SingletonAwake() override;
    void OnDestroy() override;

private:
    // A waiting operation holds its kit, so the kit outlives every wait still pending on it
    // (the dispatcher ends those at shutdown).
    std::shared_ptr<FirebaseKit> Self();
    engine::Task<> Initialize();

    bool _error = false;
};

}  // namespace OrvikGameKit::Firebase
