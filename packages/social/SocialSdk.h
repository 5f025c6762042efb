#pragma once
// Social SDK: the social network's start-up for the game.
//
// What it is for: the SDK's initialised flag, initialisation with a completion callback and a
// hide/show callback (the SDK covering the game with its own screen and giving it back), and
// the report of the app's activation.
// It stands in for the social SDK's calls: IsInitialized, Init(onInitComplete, onHideUnity,
// authResponse), ActivateApp, and the SDK's own hide/show of the game.
// Depends on: engine (dispatcher, data directory).
// Records: every call is appended to "social.jsonl" in the data directory, one JSON line each
// ({"time", "call", ...}); nothing is sent anywhere.
// Limits: initialisation completes at the next dispatch on the main thread, with success
// unless a test says otherwise; the initialised flag is process-wide and never falls back.
// It does not: log users in, share, or show anything; ActivateApp before initialisation is
// refused with one error line, as the SDK refuses it.
#include <functional>
#include <optional>
#include <string>

namespace social {

class SocialSdk {
public:
    static constexpr const char* FILE_NAME = "social.jsonl";
    using InitDelegate = std::function<void()>;
    using HideGameDelegate = std::function<void(bool isGameShown)>;

    static bool IsInitialized();
    // Starts initialising; onInitComplete runs once it has finished, well or not.
    static void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame,
                     std::optional<std::string> authResponse = std::nullopt);
    static void ActivateApp();

    // The SDK putting its own screen over the game, and taking it away.
    static void HideGame();
    static void ShowGame();

    // Tests: how the next initialisation ends, and a fresh SDK.
    static void SetInitSucceeds(bool succeeds);
    static void Reset();
};

}  // namespace social
