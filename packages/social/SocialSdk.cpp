/*
 * Keeps one process-wide state that the static calls read and change, and appends a record of the
 * accepted calls to a log file. Init stores the hide callback at once but leaves the flag and the
 * completion callback to CompleteInit. HideGame and ShowGame both go through that one stored
 * callback and differ only in the value they pass.
 */
#include "packages/social/SocialSdk.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonLinesFile.h"

namespace social {
namespace {

struct SdkState {
    bool initialized = false;
    bool initSucceeds = true;
    SocialSdk::HideGameDelegate onHideGame;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void Record(nlohmann::ordered_json fields) { engine::JsonLinesFile::Append(SocialSdk::FILE_NAME, fields); }

void CompleteInit(const SocialSdk::InitDelegate& onInitComplete) {
    auto& state = State();
    // The flag is set before the callback runs, because the callback takes no argument and can
    // learn the outcome only from IsInitialized.
    state.initialized = state.initSucceeds;
    Record({{"call", "InitComplete"}, {"initialized", state.initialized}});
    if (onInitComplete) engine::Guard::Invoke("social SDK init callback", onInitComplete);
}

}  // namespace

bool SocialSdk::IsInitialized() { return State().initialized; }

void SocialSdk::Init(InitDelegate onInitComplete, HideGameDelegate onHideGame, std::optional<std::string> authResponse) {
    State().onHideGame = std::move(onHideGame);
    // The token itself is a secret: only whether one came is recorded.
    Record({{"call", "Init"}, {"authResponse", authResponse.has_value()}});
    // With a dispatcher the completion is posted; without one it runs before Init returns, so
    // callers must cope with both orders.
    if (auto* dispatcher = engine::Dispatcher::Current()) {
        dispatcher->Post([onInitComplete = std::move(onInitComplete)] { CompleteInit(onInitComplete); });
    } else {
        CompleteInit(onInitComplete);
    }
}

void SocialSdk::ActivateApp() {
    if (!State().initialized) {
        engine::Log::Error("Social SDK: ActivateApp before the SDK was initialised was ignored; initialise it first.");
        return;
    }
    Record({{"call", "ActivateApp"}});
}

void SocialSdk::HideGame() {
    Record({{"call", "HideGame"}});
    // The argument means "game is shown", hence false when hiding.
    if (auto& hide = State().onHideGame) engine::Guard::Invoke("social SDK hide callback", [&] { hide(false); });
}

void SocialSdk::ShowGame() {
    Record({{"call", "ShowGame"}});
    if (auto& hide = State().onHideGame) engine::Guard::Invoke("social SDK hide callback", [&] { hide(true); });
}

void SocialSdk::SetInitSucceeds(bool succeeds) { State().initSucceeds = succeeds; }

// Also drops the stored hide callback and makes the next initialisation succeed again.
void SocialSdk::Reset() { State() = SdkState{}; }

}  // namespace social
