#pragma once
// Starts the social SDK once per run and reports the app's activation to it; while the SDK
// covers the game with its own screen, the game clock stands still. A singleton kept across
// scene loads, placed in the game scene; it lives until the app quits and keeps no state.
#include "kit/Core/SingletonComponent.h"

namespace OrvikGameKit::Facebook {

class FacebookKit final : public Core::SingletonComponent<FacebookKit> {
    JETLINE_COMPONENT("FacebookKit")
public:
    static constexpr const char* INIT_FAILED = "Failed to Initialize the Facebook SDK";

    // Called by the SDK when its initialisation has finished, well or not.
    void InitCallback();
    // Called by the SDK when it hides the game (false) and shows it again (true).
    void OnHideGame(bool isGameShown);

protected:
    void SingletonAwake() override;
};

}  // namespace OrvikGameKit::Facebook
