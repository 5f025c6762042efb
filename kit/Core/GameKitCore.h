#pragma once
// Counts the app's launches in the preference store ("APP_LAUNCHES"): the instance that
// wins, once per run, adds one when it starts and saves the store at once. A singleton kept
// across scene loads, placed in the game scene; it lives until the app quits.
#include "kit/Core/SingletonComponent.h"

namespace OrvikGameKit::Core {

class GameKitCore final : public SingletonComponent<GameKitCore> {
    JETLINE_COMPONENT("GameKitCore")
public:
    static constexpr const char* APP_LAUNCHES = "APP_LAUNCHES";

    // The stored count; 0 when none was stored yet.
    int GetAppLaunches() const;

protected:
    void Start() override;

private:
    void IncrementAppLaunches();
};

}  // namespace OrvikGameKit::Core
